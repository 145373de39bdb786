// The page's whole job in headless Chromium: one table of cases, each on a fresh page, each
// failing on any console error, failed request, request to another origin or CSP violation.
//   node page_test.mjs SITE_DIR [SCREENSHOT_DIR] [case name filter]
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, openPage, ready, serve } from './harness.mjs';

const [site, shots = '', only = ''] = process.argv.slice(2);
const sitecache = fileURLToPath(new URL('../../scripts/sitecache.py', import.meta.url));
const sworker = fileURLToPath(new URL('../../src/platform/web/sw.js.in', import.meta.url));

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
    const announced = await t.page.$eval('#announcement', (e) => e.textContent);
    if (expected.auswertung) assert.equal(announced, expected.auswertung);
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

  ['Schlie\u00dfen ends the program and leaves the tab, which a script could close, with a notice and a new start', async (t) => {
    // A tab a script opened, with one entry in its history: window.close() would close it.
    const opened = new Promise((resolve) => t.page.once('popup', resolve));
    await t.page.evaluate((url) => window.open(url), t.origin + '/');
    const tab = { page: await opened };
    tab.cdp = await tab.page.createCDPSession();
    await ready(tab.page);
    await alt(tab, 'S');
    assert.equal(tab.page.isClosed(), false, 'the tab is still open');
    const ended = await tab.page.evaluate(() => ({
      form: document.getElementById('Form1')?.hidden,
      notice: !document.getElementById('ended').hidden,
      text: document.getElementById('ended').textContent.replace(/\s+/g, ' ').trim(),
      history: history.length,
    }));
    assert.deepEqual(ended, { form: true, notice: true, text: 'Das Programm wurde beendet. Neu starten', history: 1 });
    // The notice is a landmark of its own, named by its text.
    const tree = await tab.page.accessibility.snapshot();
    const regions = [];
    const walk = (node) => { if (node.role === 'region') regions.push(node.name); (node.children || []).forEach(walk); };
    walk(tree);
    assert.deepEqual(regions, ['Das Programm wurde beendet.']);
    // Nothing reaches the ended program.
    await alt(tab, 'E');
    assert.equal(await tab.page.$eval('#ended', (e) => e.hidden), false);
    await Promise.all([tab.page.waitForNavigation(), tab.page.click('#ended a')]);
    await ready(tab.page);
    await expectState(tab, input('0', { focus: 'EdtZahlwert' }));
    await tab.page.close();
  }],

  ['what a screen reader gets: roles, names, shortcuts, the alert dialog with OK focused', async (t) => {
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
    // The panel's caption heads the page, in the design's font; the page describes itself.
    assert.equal(find('heading', 'Zarvel (V1.0)')?.level, 1);
    const heading = await t.page.evaluate(() => {
      const [h1, ...more] = document.querySelectorAll('h1');
      const style = getComputedStyle(h1);
      return { more: more.length, font: [style.fontSize, style.fontWeight, style.color, style.margin],
        description: document.querySelector('meta[name=description]')?.content.length > 0 };
    });
    assert.deepEqual(heading, { more: 0, font: ['21px', '700', 'rgb(0, 0, 128)', '0px'], description: true });
    const live = await t.page.$eval('#announcement', (e) => e.getAttribute('aria-live'));
    assert.equal(live, 'polite');
    await type(t, '200');
    await key(t, Keys.Enter);
    const boxTree = await t.page.accessibility.snapshot({ interestingOnly: true });
    const dialog = [];
    const walkDialog = (node) => { if (node.role === 'alertdialog') dialog.push(node); (node.children || []).forEach(walkDialog); };
    walkDialog(boxTree);
    assert.equal(dialog.length, 1);
    assert.equal(dialog[0].name, 'Fehler');
    assert.equal(dialog[0].modal, true);
    assert.ok(JSON.stringify(dialog[0]).includes('"focused":true'), 'OK has the focus');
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

  ['the policy is there and refuses injected script and style, eval and any frame around the page', async (t) => {
    const refused = await t.page.evaluate(async () => {
      const script = document.createElement('script');
      script.textContent = 'window.injected = "script"';
      document.body.append(script);
      const handler = document.createElement('div');
      handler.setAttribute('onclick', 'window.injected = "handler"');
      document.body.append(handler);
      handler.click();
      const style = document.createElement('style');
      style.textContent = '#Form1 { visibility: hidden; }';
      document.head.append(style);
      setTimeout('window.injected = "eval"');
      await new Promise((resolve) => setTimeout(resolve, 100));
      return { injected: window.injected ?? null, form: getComputedStyle(document.getElementById('Form1')).visibility,
        violations: window.cspViolations.splice(0).map((v) => v.split(' ')[0]).sort() };
    });
    // Each refused by both policies, the header's and the page's own.
    assert.deepEqual(refused, { injected: null, form: 'visible',
      violations: ['script-src', 'script-src-attr', 'script-src-elem', 'style-src-elem'].flatMap((v) => [v, v]) });
    // What the browser said about it, as expected.
    t.problems = t.problems.filter((problem) => !/Content Security Policy/.test(problem));
    // The page's own policy, for a host that sends none, is the header's without what only a
    // header can say.
    const response = await fetch(t.origin + '/');
    const header = response.headers.get('content-security-policy');
    const meta = await t.page.$eval('meta[http-equiv=Content-Security-Policy]', (e) => e.content);
    assert.equal(header, meta + "; frame-ancestors 'none'");
    const framing = await t.context.newPage();
    // Loaded, or refused, with the frame's page.
    await framing.setContent(`<iframe src="${t.origin}/"></iframe>`);
    const frame = framing.frames().find((f) => f !== framing.mainFrame());
    const shown = await frame.evaluate(() => !!document.getElementById('Form1')).catch(() => false);
    assert.equal(shown, false, 'the page shows in a frame');
    await framing.close();
  }],

  ['every file is served with the headers its host is to send, and fetched once; the module under its hash', async (t) => {
    const loaded = await t.page.evaluate(() => performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname));
    const modules = loaded.filter((file) => file.endsWith('.wasm'));
    assert.equal(modules.length, 1, `the module fetched once: ${loaded}`);
    assert.match(modules[0], /^\/pZarvel\.[0-9a-f]{12}\.wasm$/);
    for (const file of ['/', ...new Set(loaded), '/sw.js', '/manifest.webmanifest']) {
      const response = await fetch(t.origin + file);
      const headers = Object.fromEntries(['x-content-type-options', 'cache-control', 'content-security-policy']
        .map((name) => [name, response.headers.get(name)]));
      assert.equal(response.status, 200, file);
      assert.equal(headers['x-content-type-options'], 'nosniff', file);
      assert.match(headers['content-security-policy'] || '', /frame-ancestors 'none'/, file);
      assert.equal(headers['cache-control'], file.endsWith('.wasm') ? 'public, max-age=31536000, immutable' : null, file);
    }
    assert.equal((await fetch(t.origin + '/_headers')).status, 404);
  }],

  ['installable: a German manifest, standalone, with the icon at the sizes asked for and a maskable one', async (t) => {
    const manifest = await (await fetch(t.origin + '/manifest.webmanifest')).json();
    assert.deepEqual([manifest.name, manifest.lang, manifest.display, manifest.start_url], ['Zarvel', 'de', 'standalone', './']);
    const icons = {};
    for (const icon of manifest.icons) {
      const response = await fetch(new URL(icon.src, t.origin + '/'));
      assert.equal(response.headers.get('content-type'), icon.type, icon.src);
      const data = Buffer.from(await response.arrayBuffer());
      const size = icon.type === 'image/png' ? pngSize(data) : null;
      if (size) assert.equal(`${size.width}x${size.height}`, icon.sizes, icon.src);
      icons[`${icon.sizes} ${icon.purpose || 'any'}`] = icon.type;
    }
    assert.deepEqual(icons, { '192x192 any': 'image/png', '512x512 any': 'image/png',
      '512x512 maskable': 'image/png', 'any any': 'image/svg+xml' });
    // Chromium's own judgement, in the browser's own profile (a fresh context is incognito).
    const page = await t.context.browser().defaultBrowserContext().newPage();
    try {
      await page.goto(t.origin + '/');
      await ready(page);
      await page.evaluate(() => navigator.serviceWorker.ready);
      const cdp = await page.createCDPSession();
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
    } finally {
      await page.close();
    }
  }],

  ['offline after one visit, boxes and pictures too; an update replaces the kept files at the next start', async (t) => {
    // A copy of the site on a server of the case's own, which it stops and changes.
    const copy = mkdtempSync(path.join(os.tmpdir(), 'zarvel-site-'));
    cpSync(site, copy, { recursive: true });
    let own = await serve(copy);
    t.origin = own.origin;
    try {
      await t.page.goto(own.origin + '/');
      await ready(t.page);
      await t.page.evaluate(() => navigator.serviceWorker.ready);
      const kept = () => t.page.evaluate(() => caches.keys());
      const [first] = await kept();
      own.stop();
      await t.page.reload();
      await ready(t.page);
      await type(t, '42');
      await key(t, Keys.Enter);
      await expectState(t, evaluated('42', Even));
      await alt(t, 'I');
      await expectBox(t, 'Informationen', undefined, 'information');
      assert.equal(await t.page.$eval('dialog.box .icon', (i) => i.complete && i.naturalWidth), 32);
      await key(t, Keys.Enter);
      // A changed site, with its worker written again as the build writes it.
      const index = path.join(copy, 'index.html');
      writeFileSync(index, readFileSync(index, 'utf8').replace('</body>', '<p id="changed"></p></body>'));
      execFileSync('python3', [sitecache, copy, sworker, path.join(copy, 'sw.js'), '--leave', '_headers',
        ...JSON.parse(readFileSync(path.join(copy, 'manifest.webmanifest'), 'utf8')).icons.map((i) => i.src)]);
      own = await serve(copy);
      t.origin = own.origin;
      await t.page.goto(own.origin + '/');
      await ready(t.page);
      await t.page.waitForFunction((first) => caches.keys().then((names) =>
        names.length === 1 && names[0] !== first), {}, first);
      await t.page.reload();
      await ready(t.page);
      assert.ok(await t.page.$('#changed'), 'the changed page at the start after');
    } finally {
      own.stop();
      rmSync(copy, { recursive: true, force: true });
    }
  }],

  ['forced colours: every control, picture and the box\'s close cross stay visible', async (t) => {
    await t.cdp.send('Emulation.setEmulatedMedia', { features: [{ name: 'forced-colors', value: 'active' }] });
    await type(t, '4');
    await alt(t, 'I');
    // The colours an element shows, inside its border when asked.
    const colours = async (selector, inset = 0) => {
      const box = await (await t.page.$(selector)).boundingBox();
      const shot = await t.page.screenshot({ encoding: 'base64', clip: { x: box.x + inset, y: box.y + inset,
        width: box.width - 2 * inset, height: box.height - 2 * inset } });
      return t.page.evaluate(async (data) => {
        const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
        const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
        const canvas = Object.assign(document.createElement('canvas'), { width: image.width, height: image.height });
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const pixels = context.getImageData(0, 0, image.width, image.height).data;
        const seen = new Set();
        for (let i = 0; i < pixels.length; i += 4) seen.add(pixels.slice(i, i + 3).join());
        return seen.size;
      }, shot);
    };
    assert.ok(await colours('dialog.box .close', 2) > 1, 'the close button shows its cross');
    assert.ok(await colours('dialog.box .icon') > 1, 'the box\'s icon');
    assert.ok(await colours('dialog.box .ok', 2) > 1, 'OK');
    await key(t, Keys.Enter);
    for (const id of ['PnlUeberschrift', 'LblUeberschrift', 'GrpBoxEingabe', 'GrpBoxAusgabe', 'LblZahlwert',
      'EdtZahlwert', 'EdtAuswertung', 'LblAuswertung', ...Object.keys(Design).filter((id) => id.startsWith('BitBtn'))])
      assert.ok(await colours('#' + id) > 1, id);
    for (const id of Object.keys(Design).filter((id) => id.startsWith('BitBtn')))
      assert.ok(await colours(`#${id} img`) > 1, `${id}'s picture`);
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
