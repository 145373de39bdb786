// Dead keys, Compose and Shift+Tab as a keyboard sends them: real X input by key code (xdotool)
// on a German layout, into a headed browser (chromium, firefox or webkit) on an Xvfb of the
// test's own.
// Real input shows event orders that a protocol's synthetic compositions never produce, so each
// row is played several times and must pass every time.
//   node realkeys_test.mjs ENGINE SITE_DIR [ROUNDS]
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { Engines, launch, ready, serve, startXvfb } from './harness.mjs';

const [engine, site, rounds = '5'] = process.argv.slice(2);
if (!Engines.includes(engine)) throw new Error(`the engine is one of ${Engines.join(', ')}`);

// Key codes under `setxkbmap de -option compose:menu`.
const Code = {
  deadCircumflex: 49, deadAcute: 21, one: 10, two: 11, eight: 17, space: 65, e: 26, i: 31,
  compose: 135, enter: 36, tab: 23, shift: 50, alt: 64,
};
const chord = (modifier, key) => ['keydown', modifier, 'key', key, 'keyup', modifier];

const Even = 'Die Zahl ist gerade.';
const untouched = { zahlwert: '0', auswertung: '', box: null, focus: 'EdtZahlwert' };

const NoDeadKeys = { firefox: 'Firefox here composes no dead key or Compose sequence: the dead key\'s keydown '
  + 'comes, then the next key\'s own character' };

const rows = [
  ['dead ^ then 2 types nothing', ['key', Code.deadCircumflex, Code.two], untouched, NoDeadKeys],
  ['dead ^ then space types nothing', ['key', Code.deadCircumflex, Code.space], untouched, NoDeadKeys],
  ['dead \u00b4 then e types nothing', ['key', Code.deadAcute, Code.e], untouched, NoDeadKeys],
  ['Compose 1 2 types nothing', ['key', Code.compose, Code.one, Code.two], untouched, NoDeadKeys],
  ['8, dead ^, Enter evaluates 8', ['key', Code.eight, Code.deadCircumflex, Code.enter],
    { zahlwert: '8', auswertung: Even, box: null }, NoDeadKeys],
  ['Shift+Tab goes back from the field', chord(Code.shift, Code.tab), { zahlwert: '0', box: null, focus: 'EdtAuswertung' }],
  ['Shift+Tab in a box stays on OK', [...chord(Code.alt, Code.i), ...chord(Code.shift, Code.tab)],
    { zahlwert: '0', box: 'Informationen', focus: 'ok' }],
];

const Delay = Number(process.env.KEY_DELAY || 60);
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function xdotool(display, ...args) {
  const run = spawnSync('xdotool', args.map(String), { env: { ...process.env, DISPLAY: display } });
  if (run.status !== 0) throw new Error('xdotool ' + args.join(' ') + ': ' + run.stderr);
}

function state(t) {
  return t.evaluate(() => {
    const box = document.querySelector('dialog.box[open]');
    return {
      zahlwert: document.getElementById('EdtZahlwert').value,
      auswertung: document.getElementById('EdtAuswertung').value,
      box: box && box.querySelector('.title').textContent,
      focus: document.activeElement.id || document.activeElement.className,
    };
  });
}

// The page fresh, the keyboard's focus in its view (a real click on the page beside the form),
// then the field focused with its text selected, as at the start.
async function start(t, display, origin) {
  await t.goto(origin + '/');
  await ready(t);
  const [x, y] = await t.evaluate(() => [window.screenX + 10, window.screenY + window.outerHeight - window.innerHeight + 10]);
  xdotool(display, 'mousemove', x, y, 'click', 1);
  await pause(200);
  await t.evaluate(() => {
    const field = document.getElementById('EdtZahlwert');
    field.focus();
    field.select();
    // What the browser sent, shown when a row fails.
    window.events = [];
    for (const type of ['keydown', 'keyup', 'compositionstart', 'compositionend', 'beforeinput', 'input'])
      field.addEventListener(type, (e) => window.events.push([type, e.key, e.code, e.keyCode, e.inputType, e.data]
        .filter((v) => v !== undefined).join(' ')), true);
  });
}

const xvfb = await startXvfb();
const layout = spawnSync('setxkbmap', ['-display', xvfb.display, 'de', '-option', 'compose:menu']);
if (layout.status !== 0) throw new Error('setxkbmap: ' + layout.stderr);
const server = await serve(site);
const browser = await launch(engine, { headed: true, display: xvfb.display });
let failed = 0;
try {
  const t = await browser.session(server.origin, null);
  try {
    for (const [name, keys, expected, cannot = {}] of rows) {
      if (cannot[engine]) {
        console.log(`mark [${engine}, real keys] ${name}: ${cannot[engine]}`);
        continue;
      }
      const outcomes = [];
      for (let round = 0; round < Number(rounds); ++round) {
        await start(t, xvfb.display, server.origin);
        xdotool(xvfb.display, ...keys.flatMap((k) => (/^key/.test(k) ? [k, '--delay', Delay] : [k])));
        await pause(300);
        const actual = await state(t);
        try {
          for (const [what, value] of Object.entries(expected)) assert.deepEqual(actual[what], value, what);
          outcomes.push('ok');
        } catch {
          outcomes.push(JSON.stringify(actual) + (process.env.EVENTS ? '\n     ' + (await t.evaluate(() => window.events)).join(', ') : ''));
        }
      }
      const passed = outcomes.filter((o) => o === 'ok').length;
      if (passed < outcomes.length) ++failed;
      console.log(`${passed === outcomes.length ? 'ok  ' : 'FAIL'} [${engine}, real keys] ${name}: ${passed} of ${outcomes.length}`);
      for (const o of new Set(outcomes.filter((o) => o !== 'ok'))) console.log('     got ' + o);
    }
  } finally {
    await t.close();
  }
} finally {
  await browser.close();
  server.stop();
  xvfb.stop();
}
console.log(failed ? `${engine}: ${failed} row(s) failed` : `${engine}: all rows passed every time`);
process.exit(failed ? 1 : 0);
