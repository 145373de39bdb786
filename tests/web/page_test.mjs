// The page's whole job in one engine (chromium, firefox or webkit): one table of cases, each on
// a fresh page, each failing on any console error, failed request, request to another origin or
// CSP violation. A row an engine cannot play names the engine and the reason, and is reported so.
//   node page_test.mjs ENGINE SITE_DIR [SCREENSHOT_DIR] [case name filter]
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { DefaultViewport, Engines, launch, ready, serve, Unsupported } from './harness.mjs';

const [engine, site, shots = '', only = ''] = process.argv.slice(2);
if (!Engines.includes(engine)) throw new Error(`the engine is one of ${Engines.join(', ')}`);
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

// What the engines' protocols lack, for the rows that need it.
const NoInsertion = 'its protocol has no text insertion without keys (CDP\'s Input.insertText)';
const NoComposition = 'its protocol has no input method composition (CDP\'s Input.imeSetComposition); '
  + 'real dead keys are played by web_keys';
const NoFirefoxComposition = NoComposition.replace('web_keys', 'web_keys in Chromium and WebKit: Firefox here composes no dead key');
const NoCompositions = { firefox: NoFirefoxComposition, webkit: NoComposition };
const NoImeKeys = 'its protocol sends no key as the input method reports it (key "Process", keyCode 229)';
const NoTouch = 'WebDriver emulates no touch screen';
const NoFirefoxTouch = 'its protocol\'s touch emulation leaves the page a fine pointer (no "pointer: coarse", '
  + 'no touch points)';
const NoScale = 'WebDriver sets no pixel ratio, and MiniBrowser takes GTK\'s, which is whole (GDK_SCALE)';
const NoInstallability = 'only CDP says what keeps a page from being installed (Page.getInstallabilityErrors)';
const NoForcedColours = 'its protocol emulates no forced colours (CDP\'s Emulation.setEmulatedMedia)';
const NoTree = { firefox: 'puppeteer reads the accessibility tree over CDP only', webkit: 'WebDriver reads no accessibility tree' };

// --- what a user does ---

const Modifier = { Alt: 1, Ctrl: 2, Shift: 8 };

// A key as a keyboard sends it, with its text; modifiers from Modifier.
async function key(t, which, modifiers = 0) {
  await t.press(which, modifiers);
  await settle(t);
}

const alt = (t, letter) => key(t, letter.toLowerCase(), Modifier.Alt);
const type = async (t, text) => {
  for (const c of text) await key(t, c);
};
const insertText = async (t, text) => {
  await t.insertText(text);
  await settle(t);
};
// A composition as an input method makes it: unfinished text, then the committed text.
async function compose(t, unfinished, committed) {
  await t.setComposition(unfinished);
  await settle(t);
  const during = await field(t, 'EdtZahlwert');
  await t.commitComposition(committed);
  await settle(t);
  return during;
}
async function paste(t, text) {
  await t.paste(text);
  await settle(t);
}
async function click(t, id) {
  await t.click('#' + id);
  await settle(t);
}
// Two animation frames: the page has handled what came before.
const settle = (t) => t.evaluate(() => new Promise((resolve) =>
  requestAnimationFrame(() => requestAnimationFrame(() => resolve()))));

// --- what the page shows ---

const field = (t, id) => t.evaluate((id) => document.getElementById(id).value, id);
function state(t) {
  return t.evaluate(() => {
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
    const start = await t.evaluate(() => {
      const edit = document.getElementById('EdtZahlwert');
      return [edit.selectionStart, edit.selectionEnd, document.title,
        [...document.querySelectorAll('button.default')].map((b) => b.id)];
    });
    assert.deepEqual(start, [0, 1, 'Zarvel (V1.0)', ['BitBtnAuswerten']]);
  }],

  // The handlers' state table: each row from the start, what is done, where it ends.
  ...[
    ['42 and Enter is even, locks the field, disables Auswerten', async (t) => { await type(t, '42'); await key(t, 'Enter'); },
      evaluated('42', Even)],
    ['7 and a click on Auswerten is odd', async (t) => { await type(t, '7'); await click(t, 'BitBtnAuswerten'); },
      evaluated('7', Odd, { focus: 'Form1' })],
    ['100 is the upper bound', async (t) => { await type(t, '100'); await key(t, 'Enter'); }, evaluated('100', Even)],
    ['leading zeros stay in the field', async (t) => { await type(t, '007'); await key(t, 'Enter'); }, evaluated('007', Odd)],
    ['backspace takes back a digit', async (t) => { await type(t, '12'); await key(t, 'Backspace'); await type(t, '3'); await key(t, 'Enter'); },
      evaluated('13', Odd)],
    ['Erneut after a verdict empties both fields and unlocks', async (t) => { await type(t, '8'); await key(t, 'Enter'); await alt(t, 'E'); },
      input('', { focus: 'EdtZahlwert' })],
  ].map(([name, act, expected]) => [`state table: ${name}`, async (t) => {
    await act(t);
    await expectState(t, expected);
    const announced = await t.evaluate(() => document.getElementById('announcement').textContent);
    // The live region holds the verdict (with or without a no-break space), or nothing.
    assert.equal(announced.replace(/\u00a0$/, ''), expected.auswertung);
  }]),

  ['out of range: the error box, then an empty field that takes the next number', async (t) => {
    await type(t, '150');
    await key(t, 'Enter');
    await expectBox(t, 'Fehler', RangeText, 'error');
    await key(t, 'Enter');
    await expectState(t, input('', { focus: 'EdtZahlwert' }));
    await type(t, '5');
    await key(t, 'Enter');
    await expectState(t, evaluated('5', Odd));
  }],

  ['the box\'s parts are where the core lays them out for its text', async (t) => {
    await type(t, '150');
    await key(t, 'Enter');
    await expectBox(t, 'Fehler', RangeText, 'error');
    const parts = await t.evaluate(() => {
      const content = document.querySelector('dialog.box .content').getBoundingClientRect();
      const at = (selector) => {
        const r = document.querySelector('dialog.box ' + selector).getBoundingClientRect();
        return [r.left - content.left, r.top - content.top, r.width, r.height];
      };
      return { icon: at('.icon'), text: at('.text'), ok: at('.ok'), size: [content.width, content.height] };
    });
    // As the core's layout for the measured text: icon, text beside it, OK centred below.
    const [, , textWidth, textHeight] = parts.text;
    const textTop = 16 + Math.max(0, Math.trunc((32 - textHeight) / 2));
    const width = Math.max(64 + textWidth + 16, 107);
    const okTop = Math.max(48, textTop + textHeight) + 16;
    assert.deepEqual(parts.icon, [16, 16, 32, 32]);
    assert.deepEqual(parts.text, [64, textTop, textWidth, textHeight]);
    assert.deepEqual(parts.ok, [Math.trunc((width - 75) / 2), okTop, 75, 23]);
    assert.deepEqual(parts.size, [width, okTop + 23 + 12]);
  }],

  ['an empty field is reported under the application title, pzarvel', async (t) => {
    await alt(t, 'E');
    await key(t, 'Enter');
    await expectBox(t, 'pzarvel', report(''), 'error');
    await key(t, 'Escape');
    await expectState(t, input('', { focus: 'EdtZahlwert' }));
  }],

  ['typed keys: only digits reach the field, at most three', async (t) => {
    await type(t, 'a-+ $\u00e4e');
    await expectState(t, input('0'));
    await type(t, '1x2y34');
    await expectState(t, input('123'));
    // Ctrl+V gives its control code, which the field's handler refuses: nothing is pasted.
    await t.copy('9');
    await key(t, 'v', Modifier.Ctrl);
    await expectState(t, input('123'));
  }],

  ['inserted text without keys is filtered character by character', async (t) => {
    await insertText(t, '4x\u03bb2');
    await expectState(t, input('42'));
  }, { cannot: { firefox: NoInsertion, webkit: NoInsertion } }],

  ['compositions: the committed text is filtered when the composition ends', async (t) => {
    assert.equal(await compose(t, '^', '\u00b2'), '^');
    await expectState(t, input('0'));
    await compose(t, '\u00b4', '\u00e9');
    await expectState(t, input('0'));
    await compose(t, '1', '1');
    await expectState(t, input('1'));
    await compose(t, '\u4e2d', '\u4e2d\u6587');
    await expectState(t, input('1'));
  }, { cannot: NoCompositions }],

  ['Enter during a pending dead key evaluates once the composition ends', async (t) => {
    await type(t, '8');
    await t.setComposition('^');
    await t.pressEnterWhileComposing();
    await t.commitComposition('^');
    await settle(t);
    await expectState(t, evaluated('8', Even));
  }, { cannot: NoCompositions }],

  ['Enter after a dead key that started no composition evaluates', async (t) => {
    await type(t, '8');
    await t.pressDeadKey();
    await t.pressEnterWhileComposing();
    await settle(t);
    await expectState(t, evaluated('8', Even));
  }, { cannot: { firefox: NoImeKeys, webkit: NoImeKeys } }],

  ['the locked field takes no key or paste', async (t) => {
    await type(t, '6');
    await key(t, 'Enter');
    await t.focus('#EdtZahlwert');
    await type(t, '5');
    await paste(t, '5');
    await expectState(t, evaluated('6', Even));
  }],

  ['the locked field takes no inserted text or composition', async (t) => {
    await type(t, '6');
    await key(t, 'Enter');
    await t.focus('#EdtZahlwert');
    await insertText(t, '5');
    await compose(t, '5', '5');
    await expectState(t, evaluated('6', Even));
  }, { cannot: { firefox: NoInsertion, webkit: NoInsertion } }],

  // Paste is not filtered, as on the desktop; the field keeps three characters and the report
  // shows them as text.
  ...[
    ['markup', '<b>x</b>', '<b>'], ['a format', '%s%n', '%s%'], ['a NUL', '1\u00002', '1\u00002', {
      firefox: 'Firefox takes a NUL out of pasted text, so none reaches the field',
      webkit: 'WebKitGTK ends the text it pastes from the X clipboard at a NUL',
    }],
    ['right-to-left marks', '\u200f12\u200f', '\u200f12'], ['non-Latin letters', '\u05d0\u05d1\u05d2\u05d3', '\u05d0\u05d1\u05d2'],
    ['5 MB', '9'.repeat(2) + 'x'.repeat(5 * 1024 * 1024), '99x'],
  ].map(([name, pasted, kept, cannot]) => [`paste of ${name} reaches the conversion cut to three`, async (t) => {
    await paste(t, pasted);
    await expectState(t, input(kept));
    await key(t, 'Enter');
    await expectBox(t, 'pzarvel', report(kept), 'error');
    const markup = await t.evaluate(() => document.querySelector('dialog.box .text').children.length);
    assert.equal(markup, 0, 'the report holds text only');
    await key(t, 'Enter');
    await expectState(t, input(kept, { focus: 'EdtZahlwert' }));
    await alt(t, 'E');
    await type(t, '3');
    await key(t, 'Enter');
    await expectState(t, evaluated('3', Odd));
  }, { cannot }]),

  ['access keys: Alt with the letter anywhere, the letter alone on a button, not in the field', async (t) => {
    // Every Alt with a letter is taken from the browser, whose menu would otherwise open.
    await t.evaluate(() => window.addEventListener('keydown', (event) => {
      if (event.altKey) setTimeout(() => { window.altTaken = event.defaultPrevented; });
    }, true));
    await alt(t, 'F');
    assert.equal(await t.evaluate(() => window.altTaken), true, 'Alt+F taken');
    await expectState(t, input('0', { focus: 'EdtZahlwert' }));
    await type(t, '9');
    await alt(t, 'a');
    await expectState(t, evaluated('9', Odd));
    await alt(t, 'E');
    await expectState(t, input(''));
    await type(t, 'i');
    await expectState(t, input(''));
    await key(t, 'Tab');
    await key(t, 'i');
    await expectBox(t, 'Informationen', undefined, 'information');
    await key(t, 'Enter');
    await expectState(t, { box: null, focus: 'BitBtnAuswerten' });
    await alt(t, 'I');
    await expectBox(t, 'Informationen');
  }],

  // At each pixel ratio on a page of its own: a page keeps the pictures it has loaded.
  ...[1, 2].map((scale) => [`a disabled button's picture is embossed by the rule from the rendition shown, at ${scale}`, async (t) => {
    await type(t, '42');
    await key(t, 'Enter');
    const size = 18 * scale;
    const shown = await t.evaluate(async () => {
      const button = document.getElementById('BitBtnAuswerten');
      const image = button.querySelector('img');
      const canvas = button.querySelector('canvas');
      const pixels = (from, size) => {
        const context = Object.assign(document.createElement('canvas'), { width: size, height: size }).getContext('2d');
        context.drawImage(from, 0, 0);
        return context.getImageData(0, 0, size, size).data;
      };
      const source = Object.assign(new Image(), { src: image.currentSrc });
      await source.decode();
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
    if (shots) await t.screenshot('#Form1', path.join(shots, `${engine}-disabled-at-${scale}.png`));
    await alt(t, 'E');
    const enabled = await t.evaluate(() => ['img', 'canvas'].map((part) =>
      getComputedStyle(document.querySelector(`#BitBtnAuswerten > ${part}`)).display));
    assert.deepEqual(enabled, ['block', 'none']);
  }, { viewport: { width: 800, height: 600, deviceScaleFactor: scale } }]),

  ['Tab cycles the tab stops in the design\'s order and wraps; Shift+Tab goes back', async (t) => {
    const order = ['BitBtnAuswerten', 'BitBtnErneut', 'BitBtnInformation', 'BitBtnSchliessen', 'EdtAuswertung', 'EdtZahlwert'];
    for (const id of order) {
      await key(t, 'Tab');
      await expectState(t, { focus: id });
    }
    await key(t, 'Tab', Modifier.Shift);
    await expectState(t, { focus: 'EdtAuswertung' });
    // The default frame follows the focused button.
    await key(t, 'Tab', Modifier.Shift);
    const framed = await t.evaluate(() => [...document.querySelectorAll('button.default')].map((e) => e.id));
    assert.deepEqual(framed, ['BitBtnSchliessen']);
  }],

  ['a disabled button is passed over, and the focus rests on the form when it had it', async (t) => {
    await type(t, '2');
    await key(t, 'Tab');
    await key(t, 'Enter');
    await expectState(t, evaluated('2', Even, { focus: 'Form1' }));
    await key(t, 'Tab');
    await expectState(t, { focus: 'EdtZahlwert' });
    await key(t, 'Tab');
    await expectState(t, { focus: 'BitBtnErneut' });
  }],

  ['a box is modal: no click, script click or key reaches the form, and the program goes on', async (t) => {
    await type(t, '4');
    await alt(t, 'I');
    await expectBox(t, 'Informationen');
    await t.evaluate(() => document.getElementById('BitBtnAuswerten').click());
    // Information lies outside the box: a click there would open a second one.
    await t.clickAt(...(await center(t, 'BitBtnInformation')));
    await settle(t);
    assert.equal(await t.evaluate(() => document.querySelectorAll('dialog').length), 1);
    await alt(t, 'A');
    await key(t, 'Tab');
    await key(t, 'Tab', Modifier.Shift);
    await expectBox(t, 'Informationen');
    await expectState(t, { zahlwert: '4', auswertung: '' });
    // Enter dismisses it also when the box itself has the focus.
    await t.evaluate(() => { const box = document.querySelector('dialog.box'); box.tabIndex = -1; box.focus(); });
    await key(t, 'Enter');
    await expectState(t, input('4', { focus: 'EdtZahlwert' }));
    await key(t, 'Enter');
    await expectState(t, evaluated('4', Even));
    // A click on the box's close button dismisses it too.
    await alt(t, 'I');
    await t.click('dialog.box .close');
    await settle(t);
    await expectState(t, { box: null });
  }],

  ['Schlie\u00dfen ends the program and leaves the tab, which a script could close, with a notice and a new start', async (t) => {
    // A tab a script opened, with one entry in its history: window.close() would close it.
    const tab = await t.openTab(t.origin + '/');
    try {
      await ready(tab);
      await tab.loaded();
      await alt(tab, 'S');
      assert.equal(await tab.isClosed(), false, 'the tab is still open');
      const ended = await tab.evaluate(() => ({
        form: document.getElementById('Form1')?.hidden ?? null,
        notice: !document.getElementById('ended').hidden,
        text: document.getElementById('ended').textContent.replace(/\s+/g, ' ').trim(),
        history: history.length,
      }));
      assert.deepEqual(ended, { form: true, notice: true, text: 'Das Programm wurde beendet. Neu starten', history: 1 });
      // Nothing reaches the ended program.
      await alt(tab, 'E');
      assert.equal(await tab.evaluate(() => document.getElementById('ended').hidden), false);
      await tab.evaluate(() => { window.before = true; });
      await click(tab, 'ended a');
      await newDocument(tab);
      await ready(tab);
      await expectState(tab, input('0', { focus: 'EdtZahlwert' }));
    } finally {
      await tab.close();
    }
  }],

  ['the ended page\'s notice is a landmark of its own, named by its text', async (t) => {
    await alt(t, 'S');
    const regions = [];
    const walk = (node) => { if (node.role === 'region') regions.push(node.name); (node.children || []).forEach(walk); };
    walk(await t.accessibilityTree(true));
    assert.deepEqual(regions, ['Das Programm wurde beendet.']);
  }, { cannot: NoTree }],

  ['what a screen reader gets: roles, names, shortcuts, the box an alert with OK focused and nothing beside it', async (t) => {
    const tree = await t.accessibilityTree(false);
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
    assert.equal(find('heading', 'Zarvel (V1.0)')?.level, 1, 'the panel\'s caption heads the page');
    const live = await t.evaluate(() => document.getElementById('announcement').getAttribute('aria-live'));
    assert.equal(live, 'polite');
    await type(t, '200');
    await key(t, 'Enter');
    const boxTree = await t.accessibilityTree(true);
    const alerts = [];
    const walkBox = (node) => { if (node.role === 'alert') alerts.push(node); (node.children || []).forEach(walkBox); };
    walkBox(boxTree);
    assert.equal(alerts.length, 1);
    assert.equal(alerts[0].name, 'Fehler');
    assert.equal(alerts[0].description, RangeText.replace('\n', ' '));
    assert.ok(JSON.stringify(alerts[0]).includes('"focused":true'), 'OK has the focus');
    // Modal for the page: nothing beside the box is there for a screen reader.
    assert.deepEqual(boxTree.children.map((node) => node.role), ['alert']);
  }, { cannot: NoTree }],

  ['the panel\'s caption is the page\'s one h1, in the design\'s font; the page describes itself', async (t) => {
    const heading = await t.evaluate(() => {
      const [h1, ...more] = document.querySelectorAll('h1');
      const style = getComputedStyle(h1);
      return { text: h1.textContent, more: more.length,
        font: [style.fontSize, style.fontWeight, style.color, style.marginTop, style.marginBottom],
        description: document.querySelector('meta[name=description]')?.content.length > 0 };
    });
    assert.deepEqual(heading, { text: 'Zarvel (V1.0)', more: 0, font: ['21px', '700', 'rgb(0, 0, 128)', '0px', '0px'],
      description: true });
  }],

  ['a verdict equal to the last is announced as a new text; nothing is left to read after Erneut or a box', async (t) => {
    const announced = () => t.evaluate(() => document.getElementById('announcement').textContent);
    await type(t, '8');
    await key(t, 'Enter');
    const first = await announced();
    await alt(t, 'E');
    assert.equal(await announced(), '');
    await type(t, '8');
    await key(t, 'Enter');
    const second = await announced();
    assert.notEqual(second, first);
    assert.deepEqual([first, second].map((text) => text.replace(/\u00a0$/, '')), [Even, Even]);
    await alt(t, 'I');
    assert.equal(await announced(), '');
    const inert = await t.evaluate(() => [...document.body.children].filter((e) => !e.inert).map((e) => e.localName));
    assert.deepEqual(inert, ['dialog']);
    await key(t, 'Enter');
    assert.equal(await announced(), '');
    const live = await t.evaluate(() => [...document.body.children].filter((e) => e.inert).map((e) => e.localName));
    assert.deepEqual(live, []);
  }],

  // Loaded first with the script held back (a page loaded before would have it at hand): what
  // the page paints first.
  ['the form before the program loads is the form the program shows, or builds itself', async (t) => {
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    let bare = null;
    await t.intercept(async (url) => {
      if (url.endsWith('.js')) await held;
      return bare && url === t.origin + '/' ? bare : undefined;
    });
    // Parsed and styled, its form not yet taken over by the program.
    await t.goto(t.origin + '/', { until: () => document.readyState !== 'loading' && document.getElementById('Form1')?.inert
      && [...document.styleSheets].length === 1 });
    const before = await layout(t);
    release();
    await t.loading;
    await ready(t);
    assert.deepEqual(await layout(t), before);
    // A page without the form: the program makes the same one, its fields named by their labels.
    bare = (await (await fetch(t.origin + '/index.html')).text()).replace(/<form[\s\S]*<\/form>/, '');
    await t.goto(t.origin + '/');
    await ready(t);
    const built = await layout(t);
    for (const id of Object.keys(before))
      assert.deepEqual(built[id], before[id], `${id} as the program builds it: ${JSON.stringify([built[id], before[id]]).slice(0, 400)}`);
    const named = await t.evaluate(() => [...document.querySelectorAll('input')].map((f) => f.labels[0]?.textContent));
    assert.deepEqual(named, ['Geben Sie einen Wert zwischen 0 und 100 ein:', 'Auswertung:']);
    await type(t, '64');
    await key(t, 'Enter');
    await expectState(t, evaluated('64', Even));
  }, { loaded: false, cannot: { webkit: 'WebDriver intercepts no requests' } }],

  ...[1, 1.5, 2].map((scale) => [`the geometry is the design's in CSS pixels, and pictures are crisp at ${scale}`, async (t) => {
    const rects = await layout(t);
    for (const [id, [x, y, w, h]] of Object.entries(Design)) {
      const [px, py] = Parents[id] ? Design[Parents[id]] : [0, 0];
      assert.deepEqual(rects[id].rect, [px + x, py + y, w, h], `${id} at ${scale}`);
    }
    // The rendition drawn for the screen's pixels, never one scaled up.
    const pictures = await t.evaluate(() => [...document.querySelectorAll('button img')].map((i) =>
      [i.complete && i.naturalWidth > 0, i.currentSrc]));
    for (const [loaded, source] of pictures) {
      assert.ok(loaded);
      assert.match(source, new RegExp(`-${{ 1: 18, 1.5: 27, 2: 36 }[scale]}\\.png$`));
    }
    const shot = await t.screenshot('#Form1', shots ? path.join(shots, `${engine}-page-at-${scale}.png`) : undefined);
    // A form of half a device pixel is cut either way.
    const { width, height } = pngSize(shot);
    assert.ok([Math.floor, Math.ceil].some((whole) => width === whole(241 * scale)) && height === 378 * scale,
      `the screenshot is ${width}x${height}`);
  }, { viewport: { ...DefaultViewport, deviceScaleFactor: scale }, cannot: Number.isInteger(scale) ? {} : { webkit: NoScale } }]),

  // Between whole ratios the browser would draw an 18 CSS pixel picture at 22.5 or 31.5 device
  // pixels, cut at a half pixel; the page draws the core's 23 and 32.
  ...[[1.25, 23], [1.75, 32]].map(([scale, pixels]) => [`pictures are whole device pixels at ${scale}`, async (t) => {
    await until(t, () => [...document.querySelectorAll('button img')].every((i) => i.complete && i.currentSrc));
    const shown = await t.evaluate(() => [...document.querySelectorAll('button img')].map((i) =>
      [i.getBoundingClientRect().width * devicePixelRatio, i.getBoundingClientRect().height * devicePixelRatio, i.currentSrc]));
    for (const [width, height, source] of shown) {
      // Layout keeps 1/64 of a CSS pixel.
      assert.ok(Math.abs(width - pixels) < 0.05 && Math.abs(height - pixels) < 0.05, `${width}x${height} device pixels`);
      assert.match(source, new RegExp(`-${pixels}\\.png$`));
    }
  }, { viewport: { ...DefaultViewport, deviceScaleFactor: scale }, cannot: { webkit: NoScale } }]),

  // On a touch screen the core lays the form out as at higher pixels per inch: the fewest that
  // make the 28 px buttons 44 high, or the most that fit the width.
  ...[
    [375, 667, 2, 149], [320, 568, 1, 127], [800, 600, 1, 150],
  ].map(([width, height, ratio, pixelsPerInch]) => [`a ${width}x${height} touch screen: a digit keypad, the form at ${pixelsPerInch} pixels per inch, taps work, nothing overflows`, async (t) => {
    const keypad = await t.evaluate(() => { const e = document.getElementById('EdtZahlwert'); return [e.inputMode, e.enterKeyHint]; });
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
    await until(t, () => [...document.querySelectorAll('button img')].every((i) => i.complete && i.currentSrc));
    const sources = await t.evaluate(() => [...document.querySelectorAll('button img')].map((i) => i.currentSrc));
    for (const source of sources) assert.match(source, new RegExp(`-${rendition}\\.png$`));
    await t.tap('#EdtZahlwert');
    await insertText(t, '7');
    await t.tap('#BitBtnAuswerten');
    await settle(t);
    await expectState(t, evaluated('7', Odd, { focus: 'Form1' }));
    const overflow = () => t.evaluate((width) => [document.documentElement.scrollWidth > width &&
      'the page scrolls sideways', ...[...document.querySelectorAll('#Form1, #Form1 *, dialog.box *')].flatMap((e) => {
      const r = e.getBoundingClientRect();
      return [(r.left < 0 || r.right > width) && `${e.id || e.className} outside the width`,
        e.scrollWidth > e.clientWidth && `${e.id || e.className} cuts its text`];
    })].filter(Boolean), width);
    assert.deepEqual(await overflow(), []);
    await t.tap('#BitBtnInformation');
    await settle(t);
    await expectBox(t, 'Informationen');
    assert.deepEqual(await overflow(), []);
    if (shots) await t.screenshot(null, path.join(shots, `${engine}-touch-${width}.png`));
    await t.tap('dialog.box .ok');
    await settle(t);
    await expectState(t, { box: null });
  }, { viewport: { width, height, deviceScaleFactor: ratio, hasTouch: true, isMobile: true },
    cannot: { firefox: `${NoFirefoxTouch}, and ${NoInsertion}, which a phone's keypad types by`, webkit: NoTouch } }]),

  ['a phone turned: the form follows the width, with its text', async (t) => {
    const buttonHeight = () => t.evaluate(() => document.getElementById('BitBtnAuswerten').getBoundingClientRect().height);
    await type(t, '12');
    assert.equal(await buttonHeight(), 37);
    await t.setViewport({ width: 568, height: 320, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    await until(t, () => document.getElementById('BitBtnAuswerten').getBoundingClientRect().height === 44);
    await expectState(t, input('12', { focus: 'EdtZahlwert' }));
  }, { viewport: { width: 320, height: 568, deviceScaleFactor: 2, hasTouch: true, isMobile: true },
    cannot: { firefox: NoFirefoxTouch, webkit: NoTouch } }],

  ['every caption and text fits its control, as on the desktop, in each state the program shows', async (t) => {
    const unfit = () => t.evaluate(() => {
      const controls = [...document.querySelectorAll('#Form1 [id], #Form1 legend, #Form1 button > span, dialog.box .title, dialog.box .text, dialog.box .ok')];
      return controls.filter((e) => e.scrollWidth > e.clientWidth || e.scrollHeight > e.clientHeight)
        .map((e) => `${e.id || e.className || e.localName} ${e.scrollWidth}x${e.scrollHeight} in ${e.clientWidth}x${e.clientHeight}: ${e.value ?? e.textContent}`);
    });
    const seen = {};
    const look = async (what) => { seen[what] = await unfit(); };
    await look('at start');
    for (const [number, verdict] of [['7', Odd], ['42', Even]]) {
      await type(t, number);
      await key(t, 'Enter');
      await expectState(t, { auswertung: verdict });
      await look(verdict);
      await alt(t, 'E');
    }
    await type(t, '999');
    await key(t, 'Enter');
    await look('the error box');
    await key(t, 'Enter');
    await alt(t, 'I');
    await look('the information box');
    await key(t, 'Enter');
    await type(t, '9');
    await key(t, 'Enter');
    await look('disabled Auswerten');
    assert.deepEqual(seen, Object.fromEntries(Object.keys(seen).map((what) => [what, []])));
  }],

  ['the policy is there and refuses injected script and style, eval and any frame around the page', async (t) => {
    const refused = await t.evaluate(async () => {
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
      try {
        setTimeout('window.injected = "eval"');
      } catch {}
      await new Promise((resolve) => setTimeout(resolve, 100));
      return { injected: window.injected ?? null, form: getComputedStyle(document.getElementById('Form1')).visibility,
        violations: [...new Set(window.cspViolations.splice(0).map((v) => v.split(' ')[0].replace(/-(elem|attr)$/, '')))].sort() };
    });
    assert.deepEqual(refused, { injected: null, form: 'visible', violations: ['script-src', 'style-src'] });
    // The page's own policy, for a host that sends none, is the header's without what only a
    // header can say.
    const header = (await fetch(t.origin + '/')).headers.get('content-security-policy');
    const meta = await t.evaluate(() => document.querySelector('meta[http-equiv=Content-Security-Policy]').content);
    assert.equal(header, meta + "; frame-ancestors 'none'");
    // Not even the page's own site may frame it.
    const framed = await t.evaluate((url) => new Promise((resolve) => {
      const frame = Object.assign(document.createElement('iframe'), { src: url });
      const look = () => {
        let shown = false;
        try {
          shown = !!frame.contentDocument?.getElementById('Form1');
        } catch {}
        frame.remove();
        resolve(shown);
      };
      frame.addEventListener('load', () => setTimeout(look, 500));
      setTimeout(look, 3000);
      document.body.append(frame);
    }), t.origin + '/index.html');
    assert.equal(framed, false, 'the page shows in a frame');
    await t.evaluate(() => window.cspViolations.splice(0));
    // What the browser said about it, as expected (Firefox, the frame's load refused through the
    // site's worker, as the worker's failure).
    const expected = [/Content.Security.Policy|frame-ancestors/i, /request failed: .*\/index\.html\b/,
      /A ServiceWorker intercepted the request and encountered an unexpected error/];
    t.problems.splice(0, t.problems.length, ...t.problems.filter((problem) => !expected.some((e) => e.test(problem))));
  }],

  ['every file is served with the headers its host is to send, and fetched once; the module under its hash', async (t) => {
    const loaded = await t.evaluate(() => performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname));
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
      if (icon.type === 'image/png') {
        const { width, height } = pngSize(data);
        assert.equal(`${width}x${height}`, icon.sizes, icon.src);
      }
      icons[`${icon.sizes} ${icon.purpose || 'any'}`] = icon.type;
    }
    assert.deepEqual(icons, { '192x192 any': 'image/png', '512x512 any': 'image/png',
      '512x512 maskable': 'image/png', 'any any': 'image/svg+xml' });
    const linked = await t.evaluate(() => document.querySelector('link[rel=manifest]')?.getAttribute('href'));
    assert.equal(linked, 'manifest.webmanifest');
  }],

  ['the browser finds the page installable', async (t) => {
    assert.deepEqual(await t.installabilityErrors(t.origin + '/'), []);
  }, { cannot: { firefox: NoInstallability, webkit: NoInstallability } }],

  ['offline after one visit, boxes and pictures too; an update replaces the kept files at the next start', async (t) => {
    // A copy of the site on a server of the case's own, which it stops and changes.
    const copy = mkdtempSync(path.join(os.tmpdir(), 'zarvel-site-'));
    cpSync(site, copy, { recursive: true });
    let own = await serve(copy);
    t.origin = own.origin;
    const start = async () => {
      await t.goto(t.origin + '/');
      await ready(t);
    };
    try {
      await start();
      await t.evaluate(() => navigator.serviceWorker.ready.then(() => null));
      const [first] = await t.evaluate(() => caches.keys());
      own.stop();
      await start();
      await type(t, '42');
      await key(t, 'Enter');
      await expectState(t, evaluated('42', Even));
      await alt(t, 'I');
      await expectBox(t, 'Informationen', undefined, 'information');
      await until(t, () => { const i = document.querySelector('dialog.box .icon'); return i.complete && i.naturalWidth === 32; });
      await key(t, 'Enter');
      // A changed site, with its worker written again as the build writes it.
      const index = path.join(copy, 'index.html');
      writeFileSync(index, readFileSync(index, 'utf8').replace('</body>', '<p id="changed"></p></body>'));
      execFileSync('python3', [sitecache, copy, sworker, path.join(copy, 'sw.js'), '--leave', '_headers',
        ...JSON.parse(readFileSync(path.join(copy, 'manifest.webmanifest'), 'utf8')).icons.map((i) => i.src)]);
      // Later than the visit by whole seconds, which is all the server's Last-Modified tells.
      const later = new Date(Date.now() + 5000);
      for (const file of [index, path.join(copy, 'sw.js')]) utimesSync(file, later, later);
      // On the same address: the kept files belong to the origin.
      own = await serve(copy, '/index.html', new URL(own.origin).port);
      await start();
      await until(t, (first) => caches.keys().then((names) => names.length === 1 && names[0] !== first), first);
      await start();
      assert.ok(await t.evaluate(() => !!document.getElementById('changed')), 'the changed page at the start after');
    } finally {
      own.stop();
      rmSync(copy, { recursive: true, force: true });
    }
  }, { loaded: false }],

  ['forced colours: every control, picture and the box\'s close cross stay visible', async (t) => {
    await t.forceColours();
    await type(t, '4');
    await alt(t, 'I');
    // How many colours an element shows, inside its border when asked.
    const colours = async (selector, inset = 0) => t.evaluate(async (data, inset) => {
      const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
      const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const [width, height] = [image.width - 2 * inset, image.height - 2 * inset];
      const context = Object.assign(document.createElement('canvas'), { width, height }).getContext('2d');
      context.drawImage(image, -inset, -inset);
      const pixels = context.getImageData(0, 0, width, height).data;
      const seen = new Set();
      for (let i = 0; i < pixels.length; i += 4) seen.add(pixels.slice(i, i + 3).join());
      return seen.size;
    }, (await t.screenshot(selector)).toString('base64'), inset);
    assert.ok(await colours('dialog.box .close', 2) > 1, 'the close button shows its cross');
    assert.ok(await colours('dialog.box .icon') > 1, 'the box\'s icon');
    assert.ok(await colours('dialog.box .ok', 2) > 1, 'OK');
    await key(t, 'Enter');
    const buttons = Object.keys(Design).filter((id) => id.startsWith('BitBtn'));
    for (const id of ['PnlUeberschrift', 'LblUeberschrift', 'GrpBoxEingabe', 'GrpBoxAusgabe', 'LblZahlwert',
      'EdtZahlwert', 'EdtAuswertung', 'LblAuswertung', ...buttons])
      assert.ok(await colours('#' + id) > 1, id);
    for (const id of buttons) assert.ok(await colours(`#${id} img`) > 1, `${id}'s picture`);
  }, { cannot: { firefox: NoForcedColours, webkit: NoForcedColours } }],
];

async function center(t, id) {
  return t.evaluate((id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return [r.x + r.width / 2, r.y + r.height / 2];
  }, id);
}

// Until that holds on the page.
async function until(t, condition, ...args) {
  for (let wait = 0; wait < 100; ++wait) {
    if (await t.evaluate(condition, ...args)) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error('not so: ' + condition);
}

// After a click that loads the page again: the new document (the old one set window.before).
async function newDocument(t) {
  for (let wait = 0; wait < 100; ++wait) {
    if (await t.evaluate(() => document.readyState !== 'loading' && !window.before).catch(() => false))
      return t.loaded();
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error('no new document');
}

// Every control's place relative to the form, and its text.
function layout(t) {
  return t.evaluate(() => {
    const form = document.getElementById('Form1').getBoundingClientRect();
    const result = {};
    for (const e of document.querySelectorAll('#Form1, #Form1 [id]')) {
      const r = e.getBoundingClientRect();
      result[e.id] = {
        rect: [r.x - form.x, r.y - form.y, r.width, r.height].map((v) => Math.round(v * 100) / 100),
        // Without the blanks between elements, which the pre-written HTML has and a built one lacks.
        text: e.value ?? e.textContent.replace(/\s+/g, ''),
        picture: e.querySelector(':scope > img')?.getAttribute('srcset') ?? null,
      };
    }
    return result;
  });
}

function pngSize(buffer) {
  return { width: buffer.readUInt32BE(16), height: buffer.readUInt32BE(20) };
}

// --- running them ---

// One case on a fresh session: the page loaded, the case played, then what went wrong on it.
async function play(browser, origin, name, run, viewport, loaded) {
  const t = await browser.session(origin, viewport);
  try {
    if (loaded) {
      await t.goto(origin + '/');
      await ready(t);
    }
    await run(t);
    const csp = await t.evaluate(() => window.cspViolations);
    assert.deepEqual(csp, [], 'CSP violations');
    await t.close();
    assert.deepEqual(t.problems, [], 'console errors and failed requests');
  } catch (error) {
    if (shots) {
      await t.screenshot(null, path.join(shots, `${engine}-failed-` + name.replace(/\W+/g, '-').slice(0, 60) + '.png')).catch(() => {});
    }
    await t.close();
    if (t.problems.length) error.message += '\n' + t.problems.join('\n');
    throw error;
  }
}

if (shots) mkdirSync(shots, { recursive: true });
const server = await serve(site);
const browser = await launch(engine);
const counts = { ok: 0, failed: 0, marked: 0 };
try {
  for (const [name, run, { viewport = DefaultViewport, cannot = {}, loaded = true } = {}] of cases) {
    if (only && !name.includes(only)) continue;
    if (cannot[engine]) {
      ++counts.marked;
      console.log(`mark [${engine}] ${name}: ${cannot[engine]}`);
      continue;
    }
    const started = Date.now();
    try {
      await play(browser, server.origin, name, run, viewport, loaded);
      ++counts.ok;
      console.log(`ok   [${engine}] ${name} (${Date.now() - started} ms)`);
    } catch (error) {
      ++counts.failed;
      const unmarked = error instanceof Unsupported ? ' (a row the engine cannot play is marked in the table)' : '';
      console.log(`FAIL [${engine}] ${name}${unmarked}\n     ${String(error.stack || error).split("\n").filter((line) => !/^\w*@|node_modules/.test(line)).slice(0, 8).join("\n     ")}`);
    }
  }
} finally {
  await browser.close();
  server.stop();
}
console.log(`${engine}: ${counts.ok} passed, ${counts.failed} failed, ${counts.marked} marked`);
process.exit(counts.failed ? 1 : 0);
