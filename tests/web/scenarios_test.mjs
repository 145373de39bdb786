// The scenario table (tests/scenarios/scenarios.json) played on the page in headless Chromium over
// CDP, each row on a fresh page, with one line of result for each row; a row marked for the page
// is listed with its reason. Any console error, failed request or CSP violation fails a row.
//   node scenarios_test.mjs SITE_DIR SCENARIOS_JSON [row name filter]
import { readFileSync } from 'node:fs';
import { DefaultViewport, launch, ready, serve } from './harness.mjs';

const [site, table, only = ''] = process.argv.slice(2);
const { keys: KeyTable, rows } = JSON.parse(readFileSync(table, 'utf8'));

// --- keys ---

// CDP's modifier bits.
const Modifiers = { alt: 1, ctrl: 2, super: 4, shift: 8 };
const NamedKeys = {
  Return: { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r' },
  Tab: { key: 'Tab', code: 'Tab', windowsVirtualKeyCode: 9 },
  Escape: { key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 },
  BackSpace: { key: 'Backspace', code: 'Backspace', windowsVirtualKeyCode: 8 },
  Insert: { key: 'Insert', code: 'Insert', windowsVirtualKeyCode: 45 },
};
// The virtual-key code of a place, as Windows numbers it on a US keyboard.
const SignKeyCodes = { Minus: 189, Period: 190, Space: 32, Quote: 222, Backquote: 192, Equal: 187 };
// Where a layout puts a Latin letter elsewhere than a US keyboard does.
const MovedLetters = { de: { y: 'KeyZ', z: 'KeyY' } };
// What a dead key and the next key compose to, where they compose.
const Composed = { '^2': '\u00b2', '\u00b4e': '\u00e9' };

function keyCodeOf(code) {
  const place = /^(?:Key|Digit)(.)$/.exec(code);
  return place ? place[1].charCodeAt(0) : SignKeyCodes[code] || 0;
}

// A key by its xdotool name: the DOM's key, code, virtual-key code and text.
function keyOf(name, layout) {
  if (NamedKeys[name]) return { ...NamedKeys[name] };
  const entry = KeyTable[name];
  if (entry)
    return { key: entry.dead ? 'Dead' : entry.text, code: entry.code, windowsVirtualKeyCode: keyCodeOf(entry.code),
      text: entry.dead ? '' : entry.text, dead: entry.dead ? entry.text : null };
  if (!/^[a-zA-Z0-9]$/.test(name)) throw new Error(`no key named ${name}`);
  const code = MovedLetters[layout]?.[name.toLowerCase()] ||
    (/[0-9]/.test(name) ? 'Digit' + name : 'Key' + name.toUpperCase());
  return { key: name, code, windowsVirtualKeyCode: keyCodeOf(code), text: name };
}

// A chord such as "alt+e": its key, with Shift applied to a letter, and CDP's modifiers.
function chordOf(chord, layout) {
  const parts = chord.split('+');
  const names = parts.slice(0, -1);
  const stroke = keyOf(parts[parts.length - 1], layout);
  const modifiers = names.reduce((bits, name) => bits | Modifiers[name], 0);
  if (names.includes('shift') && /^[a-z]$/.test(stroke.key)) stroke.key = stroke.text = stroke.key.toUpperCase();
  // Ctrl and Super chords carry no text; Alt chords do, which an access key needs.
  if (names.includes('ctrl') || names.includes('super')) stroke.text = '';
  return { stroke, modifiers };
}

async function send(t, type, stroke, modifiers) {
  const { dead, text, ...rest } = stroke;
  await t.cdp.send('Input.dispatchKeyEvent', { type, modifiers, ...rest,
    ...(type === 'keyDown' ? { text, unmodifiedText: text } : {}) });
}

// A key pressed and released. A dead key and the key after it come as Chromium gives them with
// real X input: the dead key as a key the input method takes ("Process") that opens a composition
// of its sign; the next key as "Process" too, then the input method's commit (what the two compose
// to, or the sign), then the key's release. Chromium passes no event at all for a chord with Alt
// or Ctrl while a dead key is pending, which the page therefore cannot play.
async function press(t, chord, layout) {
  const { stroke, modifiers } = chordOf(chord, layout);
  const taken = { key: 'Process', code: stroke.code, windowsVirtualKeyCode: 229 };
  if (stroke.dead) {
    await send(t, 'rawKeyDown', taken, modifiers);
    await t.cdp.send('Input.imeSetComposition', { text: stroke.dead, selectionStart: 1, selectionEnd: 1 });
    await send(t, 'keyUp', stroke, modifiers);
    t.pendingDead = stroke.dead;
  } else if (t.pendingDead) {
    if (modifiers & (Modifiers.alt | Modifiers.ctrl | Modifiers.super))
      throw new Error(`Chromium gives no event for ${chord} while a dead key is pending`);
    const dead = t.pendingDead;
    t.pendingDead = null;
    await send(t, 'rawKeyDown', taken, modifiers);
    const plain = stroke.text && stroke.text !== '\r';
    await t.cdp.send('Input.insertText', { text: (plain && Composed[dead + stroke.text]) || dead });
    await send(t, 'keyUp', stroke, modifiers);
  } else {
    await send(t, stroke.text ? 'keyDown' : 'rawKeyDown', stroke, modifiers);
    await send(t, 'keyUp', stroke, modifiers);
  }
  await settle(t);
}

// --- clicks ---

// A point of the named part where a click lands on it: its centre, or else the first point of a
// grid over it that hits it and no other control ("Page": beside the form; "OK": the box's OK).
function pointOf(t, name) {
  return t.page.evaluate((name) => {
    const form = document.querySelector('form.TForm');
    const controlAt = (x, y) => {
      const hit = document.elementFromPoint(x, y);
      if (!hit) return null;
      if (!form.contains(hit)) return hit.closest('dialog.box') ? hit.closest('button') || hit : 'Page';
      return hit.closest('[id]').id;
    };
    const target = name === 'Form' ? form.id : name;
    const element = name === 'Page' ? document.documentElement
      : name === 'OK' ? document.querySelector('dialog.box[open] button.ok') : document.getElementById(target);
    if (!element) return null;
    const r = element.getBoundingClientRect();
    const hits = (x, y) => name === 'OK' ? controlAt(x, y) === element : controlAt(x, y) === target;
    const centre = [r.x + r.width / 2, r.y + r.height / 2];
    if (hits(...centre)) return centre;
    for (let y = r.y + 2; y < r.bottom; y += 4)
      for (let x = r.x + 2; x < r.right; x += 4)
        if (hits(x, y)) return [x, y];
    return null;
  }, name);
}

async function click(t, name) {
  const point = await pointOf(t, name);
  if (!point) throw new Error(`no point to click on ${name}`);
  await t.page.mouse.click(...point);
  await settle(t);
}

// --- the other steps ---

async function paste(t, text) {
  await t.page.evaluate((text) => navigator.clipboard.writeText(text), text);
  await t.page.keyboard.press('F13', { commands: ['paste'] });
  await settle(t);
}

async function commit(t, text) {
  await t.cdp.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
  await t.cdp.send('Input.insertText', { text });
  await settle(t);
}

// Another tab takes the focus, then this one gets it back.
async function reactivate(t) {
  const other = await t.context.newPage();
  await other.bringToFront();
  await settle({ page: other });
  t.deactivated = await t.page.evaluate(() => !document.hasFocus());
  await t.page.bringToFront();
  await other.close();
  await settle(t);
}

// Two animation frames: the page has handled what came before.
const settle = (t) => t.page.evaluate(() => new Promise((resolve) =>
  requestAnimationFrame(() => requestAnimationFrame(resolve))));

async function play(t, step, layout) {
  const [verb, ...rest] = step.split(' ');
  const argument = rest.join(' ');
  if (verb === 'type') for (const character of argument) await press(t, character, layout);
  else if (verb === 'key') await press(t, argument, layout);
  else if (verb === 'click') await click(t, argument);
  else if (verb === 'paste') await paste(t, argument);
  else if (verb === 'commit') await commit(t, argument);
  else if (verb === 'reactivate') await reactivate(t);
  else throw new Error(`the page has no way to play "${step}"`);
}

// --- the state ---

function state(t) {
  return t.page.evaluate(() => {
    const $ = (id) => document.getElementById(id);
    const form = document.querySelector('form.TForm');
    const focused = document.activeElement;
    const box = document.querySelector('dialog.box[open]');
    return {
      Zahlwert: $('EdtZahlwert').value,
      Auswertung: $('EdtAuswertung').value,
      ReadOnly: $('EdtZahlwert').readOnly,
      AuswertenEnabled: !$('BitBtnAuswerten').disabled,
      focus: focused === form ? 'Form' : form.contains(focused) ? focused.id
        : focused === document.body ? 'the page' : focused.localName + '.' + focused.className,
      box: box && { title: box.querySelector('.title').textContent, text: box.querySelector('.text').textContent },
      ended: !$('ended').hidden,
    };
  });
}

// What a row expects, with the table's defaults; a box's lines compared whatever ends them.
function expected(row) {
  const { focus, box, ended = false, ...fields } = row.expect;
  if (ended) return { ended };
  const lines = (text) => text.split(/\r\n?|\n/).join('\n');
  return {
    Auswertung: '', ReadOnly: false, AuswertenEnabled: true, ...fields,
    box: box ? { title: box.title, text: lines(box.text) } : null, ended,
    ...(focus && !box ? { focus } : {}),
  };
}

function differences(want, got) {
  const lines = (value) => value && value.text ? { ...value, text: value.text.split(/\r\n?|\n/).join('\n') } : value;
  return Object.entries(want)
    .filter(([name, value]) => JSON.stringify(lines(got[name])) !== JSON.stringify(value))
    .map(([name, value]) => `${name} ${JSON.stringify(got[name])}, expected ${JSON.stringify(value)}`);
}

// --- running them ---

const server = await serve(site);
const chromium = await launch();
const counts = { ok: 0, failed: 0, marked: 0 };
try {
  for (const row of rows) {
    if (only && !row.name.includes(only)) continue;
    if (row.marks?.web) {
      ++counts.marked;
      console.log(`mark ${row.name}: ${row.marks.web}`);
      continue;
    }
    const t = await chromium.session(server.origin, DefaultViewport);
    try {
      await t.context.overridePermissions(server.origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
      await t.page.goto(server.origin + '/');
      await ready(t.page);
      for (const step of row.steps) await play(t, step, row.layout || 'us');
      const faults = differences(expected(row), await state(t));
      if (t.deactivated === false) faults.push('the other tab did not take the focus');
      const csp = await t.page.evaluate(() => window.cspViolations);
      faults.push(...csp.map((violation) => 'CSP violation: ' + violation), ...t.problems);
      if (faults.length) throw new Error(faults.join('\n     '));
      ++counts.ok;
      console.log(`ok   ${row.name}`);
    } catch (error) {
      ++counts.failed;
      console.log(`FAIL ${row.name}\n     ${error.message}`);
    } finally {
      await t.context.close().catch(() => {});
    }
  }
} finally {
  await chromium.close();
  server.stop();
}
console.log(`${counts.ok} passed, ${counts.failed} failed, ${counts.marked} marked for the page`);
process.exit(counts.failed ? 1 : 0);
