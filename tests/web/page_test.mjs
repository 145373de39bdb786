// The page's whole job in headless Chromium: one table of cases, each on a fresh page, each
// failing on any console error, failed request, request to another origin or CSP violation.
//   node page_test.mjs SITE_DIR [SCREENSHOT_DIR] [case name filter]
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { launch, openPage, ready, serve } from './harness.mjs';

const [site, shots = '', only = ''] = process.argv.slice(2);

const Even = 'Die Zahl ist gerade.';
const Odd = 'Die Zahl ist ungerade.';
const RangeText = 'Fehlerhafte Eingabe.\nBitte geben Sie einen Wert zwischen 0 und 100 ein.';
const report = (text) => `'${text}' ist kein g\u00fcltiger Integerwert.`;

// The design's geometry (uZarvel.ui), relative to the form or to the group box.
const Design = {
  Form1: [0, 0, 241, 378],
  PnlUeberschrift: [8, 8, 225, 40],
  LblUeberschrift: [8, 65, 225, 32],
  BitBtnAuswerten: [8, 300, 95, 28],
  BitBtnErneut: [112, 300, 95, 28],
  BitBtnInformation: [8, 340, 95, 28],
  BitBtnSchliessen: [112, 340, 95, 28],
  GrpBoxEingabe: [8, 120, 225, 78],
  EdtZahlwert: [152, 41, 65, 24],
  GrpBoxAusgabe: [8, 216, 225, 62],
  EdtAuswertung: [85, 25, 132, 24],
};
const Parents = { EdtZahlwert: 'GrpBoxEingabe', EdtAuswertung: 'GrpBoxAusgabe' };

// --- what a user does ---

const Keys = {
  Enter: { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r' },
  Tab: { key: 'Tab', code: 'Tab', windowsVirtualKeyCode: 9 },
  Escape: { key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 },
};

// A key as a keyboard sends it, with its text: modifiers 1 Alt, 2 Ctrl, 8 Shift.
async function key(t, which, modifiers = 0) {
  const letterOrDigit = typeof which === 'string' && /^[a-z0-9]$/i.test(which);
  const stroke = typeof which === 'string'
    ? { key: which, code: !letterOrDigit ? '' : /[0-9]/.test(which) ? 'Digit' + which : 'Key' + which.toUpperCase(),
        windowsVirtualKeyCode: letterOrDigit ? which.toUpperCase().charCodeAt(0) : 0, text: which }
    : which;
  const { text, ...rest } = stroke;
  await t.cdp.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', modifiers, text, unmodifiedText: text, ...rest });
  await t.cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', modifiers, ...rest });
  await settle(t);
}

const alt = (t, letter) => key(t, letter.toLowerCase(), 1);
const type = async (t, text) => {
  for (const c of text) await key(t, c);
};
const insertText = async (t, text) => {
  await t.cdp.send('Input.insertText', { text });
  await settle(t);
};
// A composition as an input method makes it: unfinished text, then the committed text.
async function compose(t, unfinished, committed) {
  await t.cdp.send('Input.imeSetComposition', { text: unfinished, selectionStart: unfinished.length, selectionEnd: unfinished.length });
  await settle(t);
  const during = await field(t, 'EdtZahlwert');
  await t.cdp.send('Input.insertText', { text: committed });
  await settle(t);
  return during;
}
async function paste(t, text) {
  await t.page.evaluate((text) => navigator.clipboard.writeText(text), text);
  await t.page.keyboard.press('F13', { commands: ['paste'] });
  await settle(t);
}
async function click(t, id) {
  await t.page.click('#' + id);
  await settle(t);
}
// Two animation frames: the page has handled what came before.
const settle = (t) => t.page.evaluate(() => new Promise((resolve) =>
  requestAnimationFrame(() => requestAnimationFrame(resolve))));

// --- what the page shows ---

const field = (t, id) => t.page.$eval('#' + id, (e) => e.value);
function state(t) {
  return t.page.evaluate(() => {
    const $ = (id) => document.getElementById(id);
    const box = document.querySelector('dialog.box[open]');
    return {
      zahlwert: $('EdtZahlwert').value,
      auswertung: $('EdtAuswertung').value,
      locked: $('EdtZahlwert').readOnly,
      auswerten: !$('BitBtnAuswerten').disabled,
      focus: document.activeElement.id || document.activeElement.className || document.activeElement.localName,
      box: box && {
        title: box.querySelector('.title').textContent,
        text: box.querySelector('.text').textContent,
        icon: box.querySelector('.icon').getAttribute('src'),
      },
    };
  });
}
const input = (zahlwert, extra = {}) => ({ zahlwert, auswertung: '', locked: false, auswerten: true, box: null, ...extra });
const evaluated = (zahlwert, verdict, extra = {}) =>
  ({ zahlwert, auswertung: verdict, locked: true, auswerten: false, box: null, ...extra });
async function expectState(t, expected) {
  const actual = await state(t);
  for (const [name, value] of Object.entries(expected))
    assert.deepEqual(actual[name], value, `${name}: ${JSON.stringify(actual)}`);
}
async function expectBox(t, title, text, icon) {
  const { box } = await state(t);
  assert.ok(box, 'a box is shown');
  assert.equal(box.title, title);
  if (text !== undefined) assert.equal(box.text, text);
  if (icon) assert.match(box.icon, new RegExp(icon));
  await expectState(t, { focus: 'ok' });
}

// --- the cases ---

const cases = [
  ['at start the field has the focus with its 0 selected, the default frame on Auswerten', async (t) => {
    await expectState(t, input('0', { focus: 'EdtZahlwert' }));
    const start = await t.page.evaluate(() => {
      const edit = document.getElementById('EdtZahlwert');
      return [edit.selectionStart, edit.selectionEnd, document.title,
        [...document.querySelectorAll('button.default')].map((b) => b.id)];
    });
    assert.deepEqual(start, [0, 1, 'Zarvel (V1.0)', ['BitBtnAuswerten']]);
  }],

  // The handlers' state table: each row from the start, what is done, where it ends.
  ...[
    ['42 and Enter is even, locks the field, disables Auswerten', async (t) => { await type(t, '42'); await key(t, Keys.Enter); },
      evaluated('42', Even)],
    ['7 and a click on Auswerten is odd', async (t) => { await type(t, '7'); await click(t, 'BitBtnAuswerten'); },
      evaluated('7', Odd, { focus: 'Form1' })],
    ['100 is the upper bound', async (t) => { await type(t, '100'); await key(t, Keys.Enter); }, evaluated('100', Even)],
    ['leading zeros stay in the field', async (t) => { await type(t, '007'); await key(t, Keys.Enter); }, evaluated('007', Odd)],
    ['backspace takes back a digit', async (t) => { await type(t, '12'); await key(t, { key: 'Backspace', code: 'Backspace', windowsVirtualKeyCode: 8 }); await type(t, '3'); await key(t, Keys.Enter); },
      evaluated('13', Odd)],
    ['Erneut after a verdict empties both fields and unlocks', async (t) => { await type(t, '8'); await key(t, Keys.Enter); await alt(t, 'E'); },
      input('', { focus: 'EdtZahlwert' })],
  ].map(([name, act, expected]) => [`state table: ${name}`, async (t) => {
    await act(t);
    await expectState(t, expected);
    // The live region holds the verdict (with or without a no-break space), or nothing.
    const announced = await t.page.$eval('#announcement', (e) => e.textContent);
    assert.equal(announced.replace(/\u00a0$/, ''), expected.auswertung);
  }]),

  ['out of range: the error box, then an empty field that takes the next number', async (t) => {
    await type(t, '150');
    await key(t, Keys.Enter);
    await expectBox(t, 'Fehler', RangeText, 'error');
    await key(t, Keys.Enter);
    await expectState(t, input('', { focus: 'EdtZahlwert' }));
    await type(t, '5');
    await key(t, Keys.Enter);
    await expectState(t, evaluated('5', Odd));
  }],

  ['an empty field is reported under the application title, pzarvel', async (t) => {
    await alt(t, 'E');
    await key(t, Keys.Enter);
    await expectBox(t, 'pzarvel', report(''), 'error');
    await key(t, Keys.Escape);
    await expectState(t, input('', { focus: 'EdtZahlwert' }));
  }],

  ['typed keys: only digits reach the field, at most three', async (t) => {
    await type(t, 'a-+ $\u00e4e');
    await expectState(t, input('0'));
    await type(t, '1x2y34');
    await expectState(t, input('123'));
    // Ctrl+V gives its control code, which the field's handler refuses: nothing is pasted.
    await t.page.evaluate(() => navigator.clipboard.writeText('9'));
    await key(t, { key: 'v', code: 'KeyV', windowsVirtualKeyCode: 86 }, 2);
    await expectState(t, input('123'));
  }],

  ['inserted text without keys is filtered character by character', async (t) => {
    await insertText(t, '4x\u03bb2');
    await expectState(t, input('42'));
  }],

  ['compositions: the committed text is filtered when the composition ends', async (t) => {
    assert.equal(await compose(t, '^', '\u00b2'), '^');
    await expectState(t, input('0'));
    await compose(t, '\u00b4', '\u00e9');
    await expectState(t, input('0'));
    await compose(t, '1', '1');
    await expectState(t, input('1'));
    await compose(t, '\u4e2d', '\u4e2d\u6587');
    await expectState(t, input('1'));
  }],

  ['Enter during a pending dead key evaluates once the composition ends', async (t) => {
    await type(t, '8');
    await t.cdp.send('Input.imeSetComposition', { text: '^', selectionStart: 1, selectionEnd: 1 });
    await t.cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Process', code: 'Enter', windowsVirtualKeyCode: 229 });
    await t.cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13 });
    await t.cdp.send('Input.insertText', { text: '^' });
    await settle(t);
    await expectState(t, evaluated('8', Even));
  }],

  ['the locked field takes no key, text or composition', async (t) => {
    await type(t, '6');
    await key(t, Keys.Enter);
    await t.page.focus('#EdtZahlwert');
    await type(t, '5');
    await insertText(t, '5');
    await compose(t, '5', '5');
    await paste(t, '5');
    await expectState(t, evaluated('6', Even));
  }],

  // Paste is not filtered, as on the desktop; the field keeps three characters and the report
  // shows them as text.
  ...[
    ['markup', '<b>x</b>', '<b>'], ['a format', '%s%n', '%s%'], ['a NUL', '1\u00002', '1\u00002'],
    ['right-to-left marks', '\u200f12\u200f', '\u200f12'], ['non-Latin letters', '\u05d0\u05d1\u05d2\u05d3', '\u05d0\u05d1\u05d2'],
    ['5 MB', '9'.repeat(2) + 'x'.repeat(5 * 1024 * 1024), '99x'],
  ].map(([name, pasted, kept]) => [`paste of ${name} reaches the conversion cut to three`, async (t) => {
    await paste(t, pasted);
    await expectState(t, input(kept));
    await key(t, Keys.Enter);
    await expectBox(t, 'pzarvel', report(kept), 'error');
    const markup = await t.page.$eval('dialog.box .text', (e) => e.children.length);
    assert.equal(markup, 0, 'the report holds text only');
    await key(t, Keys.Enter);
    await expectState(t, input(kept, { focus: 'EdtZahlwert' }));
    await alt(t, 'E');
    await type(t, '3');
    await key(t, Keys.Enter);
    await expectState(t, evaluated('3', Odd));
  }]),

  ['access keys: Alt with the letter anywhere, the letter alone on a button, not in the field', async (t) => {
    // Every Alt with a letter is taken from the browser, whose menu would otherwise open.
    await t.page.evaluate(() => window.addEventListener('keydown', (event) => {
      if (event.altKey) setTimeout(() => { window.altTaken = event.defaultPrevented; });
    }, true));
    await alt(t, 'F');
    assert.equal(await t.page.evaluate(() => window.altTaken), true, 'Alt+F taken');
    await expectState(t, input('0', { focus: 'EdtZahlwert' }));
    await type(t, '9');
    await alt(t, 'a');
    await expectState(t, evaluated('9', Odd));
    await alt(t, 'E');
    await expectState(t, input(''));
    await type(t, 'i');
    await expectState(t, input(''));
    await key(t, Keys.Tab);
    await key(t, 'i');
    await expectBox(t, 'Informationen', undefined, 'information');
    await key(t, Keys.Enter);
    await expectState(t, { box: null, focus: 'BitBtnAuswerten' });
    await alt(t, 'I');
    await expectBox(t, 'Informationen');
  }],

  ['a disabled button\'s picture is embossed by the rule from the rendition shown, at 1 and 2', async (t) => {
    for (const scale of [1, 2]) {
      await t.page.setViewport({ width: 800, height: 600, deviceScaleFactor: scale });
      await t.page.reload();
      await ready(t.page);
      await type(t, '42');
      await key(t, Keys.Enter);
      const size = 18 * scale;
      const shown = await t.page.$eval('#BitBtnAuswerten', (button) => {
        const image = button.querySelector('img');
        const canvas = button.querySelector('canvas');
        const pixels = (from, size) => {
          const context = Object.assign(document.createElement('canvas'), { width: size, height: size }).getContext('2d');
          context.drawImage(from, 0, 0);
          return context.getImageData(0, 0, size, size).data;
        };
        const source = Object.assign(new Image(), { src: image.currentSrc });
        const size = source.naturalWidth;
        const picture = pixels(source, size);
        const embossed = pixels(canvas, size);
        // The shape (over half opaque) in the dark shadow over itself in white, moved down and
        // right by a pixel for each whole 18 pixels.
        const offset = Math.max(1, Math.floor(size / 18));
        const inShape = (x, y) => x >= 0 && y >= 0 && x < size && y < size && picture[4 * (y * size + x) + 3] > 127;
        const count = { shadow: 0, light: 0, wrong: 0 };
        for (let y = 0; y < size; ++y) {
          for (let x = 0; x < size; ++x) {
            const expected = inShape(x, y) ? 'shadow' : inShape(x - offset, y - offset) ? 'light' : 'clear';
            const colour = { shadow: '128,128,128,255', light: '255,255,255,255', clear: '0,0,0,0' }[expected];
            if (embossed.slice(4 * (y * size + x), 4 * (y * size + x) + 4).join() !== colour) ++count.wrong;
            else if (expected !== 'clear') ++count[expected];
          }
        }
        const box = canvas.getBoundingClientRect();
        return { size, ...count, box: [box.width, box.height], image: getComputedStyle(image).display };
      });
      assert.equal(shown.size, size);
      assert.equal(shown.wrong, 0, JSON.stringify(shown));
      assert.ok(shown.shadow > 0 && shown.light > 0, JSON.stringify(shown));
      assert.deepEqual([shown.box, shown.image], [[18, 18], 'none']);
      if (shots) await (await t.page.$('#Form1')).screenshot({ path: path.join(shots, `disabled-at-${scale}.png`) });
    }
    await alt(t, 'E');
    const enabled = await t.page.$eval('#BitBtnAuswerten', (button) =>
      [getComputedStyle(button.querySelector('img')).display, getComputedStyle(button.querySelector('canvas')).display]);
    assert.deepEqual(enabled, ['block', 'none']);
  }],

  ['Tab cycles the tab stops in the design\'s order and wraps; Shift+Tab goes back', async (t) => {
    const order = ['BitBtnAuswerten', 'BitBtnErneut', 'BitBtnInformation', 'BitBtnSchliessen', 'EdtAuswertung', 'EdtZahlwert'];
    for (const id of order) {
      await key(t, Keys.Tab);
      await expectState(t, { focus: id });
    }
    await key(t, Keys.Tab, 8);
    await expectState(t, { focus: 'EdtAuswertung' });
    // The default frame follows the focused button.
    await key(t, Keys.Tab, 8);
    const framed = await t.page.$$eval('button.default', (b) => b.map((e) => e.id));
    assert.deepEqual(framed, ['BitBtnSchliessen']);
  }],

  ['a disabled button is passed over, and the focus rests on the form when it had it', async (t) => {
    await type(t, '2');
    await key(t, Keys.Tab);
    await key(t, Keys.Enter);
    await expectState(t, evaluated('2', Even, { focus: 'Form1' }));
    await key(t, Keys.Tab);
    await expectState(t, { focus: 'EdtZahlwert' });
    await key(t, Keys.Tab);
    await expectState(t, { focus: 'BitBtnErneut' });
  }],

  ['a box is modal: no click, script click or key reaches the form, and the program goes on', async (t) => {
    await type(t, '4');
    await alt(t, 'I');
    await expectBox(t, 'Informationen');
    await t.page.evaluate(() => document.getElementById('BitBtnAuswerten').click());
    // Information lies outside the box: a click there would open a second one.
    await t.page.mouse.click(...(await center(t, 'BitBtnInformation')));
    assert.equal(await t.page.$$eval('dialog', (d) => d.length), 1);
    await alt(t, 'A');
    await key(t, Keys.Tab);
    await key(t, Keys.Tab, 8);
    await expectBox(t, 'Informationen');
    await expectState(t, { zahlwert: '4', auswertung: '' });
    // Enter dismisses it also when the box itself has the focus.
    await t.page.$eval('dialog.box', (box) => { box.tabIndex = -1; box.focus(); });
    await key(t, Keys.Enter);
    await expectState(t, input('4', { focus: 'EdtZahlwert' }));
    await key(t, Keys.Enter);
    await expectState(t, evaluated('4', Even));
    // A click on the box's close button dismisses it too.
    await alt(t, 'I');
    await t.page.click('dialog.box .close');
    await expectState(t, { box: null });
  }],

  ['Schlie\u00dfen ends the program: the page says so and offers a new start', async (t) => {
    await alt(t, 'S');
    const ended = await t.page.evaluate(() => ({
      form: document.getElementById('Form1')?.hidden,
      notice: !document.getElementById('ended').hidden,
      text: document.getElementById('ended').textContent.replace(/\s+/g, ' ').trim(),
    }));
    assert.deepEqual(ended, { form: true, notice: true, text: 'Das Programm wurde beendet. Neu starten' });
    // Nothing reaches the ended program.
    await alt(t, 'E');
    assert.equal(await t.page.$eval('#ended', (e) => e.hidden), false);
    await Promise.all([t.page.waitForNavigation(), t.page.click('#ended a')]);
    await ready(t.page);
    await expectState(t, input('0', { focus: 'EdtZahlwert' }));
  }],

  ['what a screen reader gets: roles, names, shortcuts, the box an alert with OK focused and nothing beside it', async (t) => {
    const tree = await t.page.accessibility.snapshot({ interestingOnly: false });
    const flat = [];
    const walk = (node) => { flat.push(node); (node.children || []).forEach(walk); };
    walk(tree);
    const find = (role, name) => flat.find((n) => n.role === role && n.name === name);
    for (const [role, name, shortcuts] of [['button', 'Auswerten', 'Alt+A'], ['button', 'Erneut', 'Alt+E'],
      ['button', 'Information', 'Alt+I'], ['button', 'Schlie\u00dfen', 'Alt+S']]) {
      const node = find(role, name);
      assert.ok(node, `${role} ${name}`);
      assert.equal(node.keyshortcuts, shortcuts);
    }
    assert.ok(find('textbox', 'Geben Sie einen Wert zwischen 0 und 100 ein:'), 'the number field is named by its label');
    assert.ok(find('textbox', 'Auswertung:'), 'the output field is named by its label');
    assert.ok(find('group', 'Eingabe') && find('group', 'Ausgabe'), 'group boxes');
    assert.ok(find('form', 'Zarvel (V1.0)'), 'the form');
    const live = await t.page.$eval('#announcement', (e) => e.getAttribute('aria-live'));
    assert.equal(live, 'polite');
    await type(t, '200');
    await key(t, Keys.Enter);
    const boxTree = await t.page.accessibility.snapshot({ interestingOnly: true });
    const alerts = [];
    const walkBox = (node) => { if (node.role === 'alert') alerts.push(node); (node.children || []).forEach(walkBox); };
    walkBox(boxTree);
    assert.equal(alerts.length, 1);
    assert.equal(alerts[0].name, 'Fehler');
    assert.equal(alerts[0].description, RangeText.replace('\n', ' '));
    assert.ok(JSON.stringify(alerts[0]).includes('"focused":true'), 'OK has the focus');
    // Modal for the page: nothing beside the box is there for a screen reader.
    assert.deepEqual(boxTree.children.map((node) => node.role), ['alert']);
  }],

  ['a verdict equal to the last is announced as a new text; nothing is left to read after Erneut or a box', async (t) => {
    const announced = () => t.page.$eval('#announcement', (e) => e.textContent);
    await type(t, '8');
    await key(t, Keys.Enter);
    const first = await announced();
    await alt(t, 'E');
    assert.equal(await announced(), '');
    await type(t, '8');
    await key(t, Keys.Enter);
    const second = await announced();
    assert.notEqual(second, first);
    assert.deepEqual([first, second].map((text) => text.replace(/\u00a0$/, '')), [Even, Even]);
    await alt(t, 'I');
    assert.equal(await announced(), '');
    const inert = await t.page.evaluate(() => [...document.body.children].filter((e) => !e.inert).map((e) => e.localName));
    assert.deepEqual(inert, ['dialog']);
    await key(t, Keys.Enter);
    assert.equal(await announced(), '');
    const live = await t.page.evaluate(() => [...document.body.children].filter((e) => e.inert).map((e) => e.localName));
    assert.deepEqual(live, []);
  }],

  ['the form before the program loads is the form the program shows, or builds itself', async (t) => {
    // Loaded again with the script held back: what the page paints first.
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    let bare = null;
    await t.page.setRequestInterception(true);
    t.page.on('request', async (request) => {
      if (request.url().endsWith('.js')) await held;
      if (bare && request.url() === t.origin + '/')
        request.respond({ status: 200, contentType: 'text/html; charset=utf-8', body: bare });
      else
        request.continue();
    });
    await t.page.goto(t.origin + '/', { waitUntil: 'domcontentloaded' });
    const before = await layout(t);
    release();
    await ready(t.page);
    assert.deepEqual(await layout(t), before);
    // A page without the form: the program makes the same one, its fields named by their labels.
    bare = (await (await fetch(t.origin + '/index.html')).text()).replace(/<form[\s\S]*<\/form>/, '');
    await t.page.goto(t.origin + '/');
    await ready(t.page);
    const built = await layout(t);
    for (const id of Object.keys(before))
      assert.deepEqual(built[id], before[id], `${id} as the program builds it: ${JSON.stringify([built[id], before[id]]).slice(0, 400)}`);
    const named = await t.page.$$eval('input', (fields) => fields.map((f) => f.labels[0]?.textContent));
    assert.deepEqual(named, ['Geben Sie einen Wert zwischen 0 und 100 ein:', 'Auswertung:']);
    await type(t, '64');
    await key(t, Keys.Enter);
    await expectState(t, evaluated('64', Even));
  }],

  // On a touch screen the core lays the form out as at higher pixels per inch: the fewest that
  // make the 28 px buttons 44 high, or the most that fit the width.
  ...[
    [375, 667, 2, 149], [320, 568, 1, 127], [800, 600, 1, 150],
  ].map(([width, height, ratio, pixelsPerInch]) => [`a ${width}x${height} touch screen: a digit keypad, the form at ${pixelsPerInch} pixels per inch, taps work, nothing overflows`, async (t) => {
    await t.page.setViewport({ width, height, deviceScaleFactor: ratio, hasTouch: true, isMobile: true });
    await t.page.reload();
    await ready(t.page);
    const keypad = await t.page.$eval('#EdtZahlwert', (e) => [e.inputMode, e.enterKeyHint]);
    assert.deepEqual(keypad, ['numeric', 'go']);
    const scaled = (value) => Math.round(value * pixelsPerInch / 96);
    const rects = await layout(t);
    for (const [id, [x, y, w, h]] of Object.entries(Design)) {
      const [px, py] = Parents[id] ? Design[Parents[id]] : [0, 0];
      assert.deepEqual(rects[id].rect, [scaled(px) + scaled(x), scaled(py) + scaled(y), scaled(w), scaled(h)], id);
    }
    // The rendition for the picture's size in device pixels, as the core picks it.
    const glyph = scaled(18) * ratio;
    const rendition = [18, 23, 27, 32, 36].find((size) => size >= glyph) || 36;
    const sources = await t.page.$$eval('button img', (images) => images.map((i) => i.currentSrc));
    for (const source of sources) assert.match(source, new RegExp(`-${rendition}\\.png$`));
    await t.page.tap('#EdtZahlwert');
    await insertText(t, '7');
    await t.page.tap('#BitBtnAuswerten');
    await settle(t);
    await expectState(t, evaluated('7', Odd, { focus: 'Form1' }));
    const overflow = () => t.page.evaluate((width) => [document.documentElement.scrollWidth > width &&
      'the page scrolls sideways', ...[...document.querySelectorAll('#Form1, #Form1 *, dialog.box *')].flatMap((e) => {
      const r = e.getBoundingClientRect();
      return [(r.left < 0 || r.right > width) && `${e.id || e.className} outside the width`,
        e.scrollWidth > e.clientWidth && `${e.id || e.className} cuts its text`];
    })].filter(Boolean), width);
    assert.deepEqual(await overflow(), []);
    await t.page.tap('#BitBtnInformation');
    await settle(t);
    await expectBox(t, 'Informationen');
    assert.deepEqual(await overflow(), []);
    if (shots) await t.page.screenshot({ path: path.join(shots, `touch-${width}.png`) });
    await t.page.tap('dialog.box .ok');
    await settle(t);
    await expectState(t, { box: null });
  }]),

  ['a phone turned: the form follows the width, with its text', async (t) => {
    const buttonHeight = () => t.page.$eval('#BitBtnAuswerten', (e) => e.getBoundingClientRect().height);
    await t.page.setViewport({ width: 320, height: 568, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    await t.page.reload();
    await ready(t.page);
    await type(t, '12');
    assert.equal(await buttonHeight(), 37);
    await t.page.setViewport({ width: 568, height: 320, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    await t.page.waitForFunction(() => document.getElementById('BitBtnAuswerten').getBoundingClientRect().height === 44);
    await expectState(t, input('12', { focus: 'EdtZahlwert' }));
  }],

  ['the geometry is the design\'s in CSS pixels, and pictures are crisp at 1, 1.5 and 2', async (t) => {
    for (const scale of [1, 1.5, 2]) {
      // A page of its own for each: a page keeps the pictures it has loaded.
      const page = await t.context.newPage();
      page.on('console', (message) => {
        if (message.type() === 'error') t.problems.push('console error: ' + message.text());
      });
      await page.setViewport({ width: 640, height: 520, deviceScaleFactor: scale });
      await page.goto(t.origin + '/');
      await ready(page);
      const rects = await layout({ page });
      for (const [id, [x, y, w, h]] of Object.entries(Design)) {
        const [px, py] = Parents[id] ? Design[Parents[id]] : [0, 0];
        assert.deepEqual(rects[id].rect, [px + x, py + y, w, h], `${id} at ${scale}`);
      }
      // The rendition drawn for the screen's pixels, never one scaled up.
      const pictures = await page.$$eval('button img', (images) =>
        images.map((i) => [i.complete && i.naturalWidth > 0, i.currentSrc]));
      for (const [loaded, source] of pictures) {
        assert.ok(loaded);
        assert.match(source, new RegExp(`-${{ 1: 18, 1.5: 27, 2: 36 }[scale]}\\.png$`));
      }
      const form = await page.$('#Form1');
      const shot = await form.screenshot({ path: shots ? path.join(shots, `page-at-${scale}.png`) : undefined });
      const { width, height } = pngSize(shot);
      assert.deepEqual([width, height], [Math.round(241 * scale), Math.round(378 * scale)]);
      await page.close();
    }
  }],
];

async function center(t, id) {
  return t.page.$eval('#' + id, (e) => {
    const r = e.getBoundingClientRect();
    return [r.x + r.width / 2, r.y + r.height / 2];
  });
}

// Every control's place relative to the form, and its text.
function layout(t) {
  return t.page.evaluate(() => {
    const form = document.getElementById('Form1').getBoundingClientRect();
    const result = {};
    for (const e of document.querySelectorAll('#Form1, #Form1 [id]')) {
      const r = e.getBoundingClientRect();
      result[e.id] = {
        rect: [r.x - form.x, r.y - form.y, r.width, r.height].map((v) => Math.round(v * 100) / 100),
        // Without the blanks between elements, which the pre-written HTML has and a built one lacks.
        text: e.value ?? e.textContent.replace(/\s+/g, ''),
        picture: e.querySelector(':scope > img')?.getAttribute('srcset'),
      };
    }
    return result;
  });
}

function pngSize(buffer) {
  return { width: buffer.readUInt32BE(16), height: buffer.readUInt32BE(20) };
}

// --- running them ---

if (shots) mkdirSync(shots, { recursive: true });
const server = await serve(site);
const chromium = await launch();
let failed = 0;
try {
  for (const [name, run] of cases) {
    if (only && !name.includes(only)) continue;
    const t = await openPage(chromium.browser, server.origin);
    t.origin = server.origin;
    const started = Date.now();
    try {
      await t.context.overridePermissions(server.origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
      await t.page.goto(server.origin + '/');
      await ready(t.page);
      await run(t);
      const csp = await t.page.evaluate(() => window.cspViolations);
      assert.deepEqual(csp, [], 'CSP violations');
      assert.deepEqual(t.problems, [], 'console errors and failed requests');
      console.log(`ok   ${name} (${Date.now() - started} ms)`);
    } catch (error) {
      ++failed;
      console.log(`FAIL ${name}\n     ${String(error.stack || error).split('\n').slice(0, 6).join('\n     ')}`);
      if (t.problems.length) console.log('     ' + t.problems.join('\n     '));
      if (shots) await t.page.screenshot({ path: path.join(shots, 'failed-' + name.replace(/\W+/g, '-').slice(0, 60) + '.png') }).catch(() => {});
    } finally {
      await t.context.close().catch(() => {});
    }
  }
} finally {
  await chromium.close();
  server.stop();
}
console.log(failed ? `${failed} case(s) failed` : 'all cases passed');
process.exit(failed ? 1 : 0);
