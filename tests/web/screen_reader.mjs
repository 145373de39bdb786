// What Orca says of the page, in a headed Chromium or Firefox on the X display, typed into with
// real X input (xdotool), which Orca sees as a user's keys: in its browse mode digits would be its
// own commands and never reach the field. Run by screen_reader_test.sh, which starts Orca.
//   node screen_reader.mjs chromium|firefox SITE_DIR ORCA_DEBUG_FILE
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import puppeteer from 'puppeteer-core';
import { serve } from './harness.mjs';

const [browserName, site, orcaLog] = process.argv.slice(2);

const Even = 'Die Zahl ist gerade.';
const Odd = 'Die Zahl ist ungerade.';
const InformationLines = ['Kleines Demonstrationsprogramm zu grundlegendem Zarvel.', 'Kontakt: zarvel@example.org'];
const RangeLines = ['Fehlerhafte Eingabe.', 'Bitte geben Sie einen Wert zwischen 0 und 100 ein.'];

function launch() {
  if (browserName === 'firefox')
    return puppeteer.launch({ browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: false,
      defaultViewport: null, args: ['--width=800', '--height=640'] });
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: false,
    defaultViewport: null,
    args: ['--force-renderer-accessibility', '--no-sandbox', '--disable-gpu', '--no-first-run',
      '--disable-features=Translate', '--disable-crash-reporter', '--lang=de-DE', '--window-size=800,640',
      '--window-position=0,0'] });
}

// Orca's utterances, one string each (a long one spans lines), from a byte offset of its file.
const logSize = () => readFileSync(orcaLog).length;
function saidSince(offset) {
  const text = readFileSync(orcaLog).subarray(offset).toString();
  return [...text.matchAll(/SPEECH OUTPUT: '([\s\S]*?)' ?[{[]'?\{?'established'/g)].map((m) => m[1]);
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const keys = (...names) => execFileSync('xdotool', ['key', '--delay', '60', ...names]);

// Presses the keys, waits until Orca has said every text (each within one utterance), then a
// little longer for anything it says after.
async function hears(what, keyNames, texts, { settle = 800 } = {}) {
  const from = logSize();
  keys(...keyNames);
  const deadline = Date.now() + 6000;
  let said = [];
  while (Date.now() < deadline) {
    said = saidSince(from);
    if (texts.every((text) => said.some((utterance) => utterance.includes(text)))) break;
    await sleep(100);
  }
  await sleep(settle);
  said = saidSince(from);
  heard = said;
  const missing = texts.filter((text) => !said.some((utterance) => utterance.includes(text)));
  assert.deepEqual(missing, [], `${what}: Orca said ${JSON.stringify(said)}`);
  return said;
}

const server = await serve(site);
const browser = await launch();
let failed = 0;
let heard = [];
const check = async (what, run) => {
  try {
    heard = [];
    await run();
    console.log(`ok   ${browserName}: ${what}\n     # Orca said ${JSON.stringify(heard)}`);
  } catch (error) {
    ++failed;
    console.log(`FAIL ${browserName}: ${what}\n     ${String(error.message).split('\n').join('\n     ')}`);
  }
};
try {
  const [page] = await browser.pages();
  await page.goto(server.origin + '/');
  // Polled by evaluating: an older Firefox runs the function waitForFunction makes under the
  // page's policy, which allows no eval.
  for (let waited = 0; ; waited += 100) {
    const ready = await page.evaluate(() => {
      const form = document.querySelector('form.TForm');
      return !!form && !form.inert && document.activeElement !== document.body;
    });
    if (ready) break;
    if (waited > 15000) throw new Error('the form did not get ready within 15 s');
    await sleep(100);
  }
  const field = () => page.$eval('#EdtZahlwert', (e) => e.value);
  const verdicts = (said) => said.filter((utterance) => utterance.startsWith('Die Zahl ist')).length;
  // A click into the field, as a user gives the page the keys; the browser's toolbars lie above.
  const [x, y] = await page.$eval('#EdtZahlwert', (e) => {
    const r = e.getBoundingClientRect();
    return [Math.round(screenX + (outerWidth - innerWidth) / 2 + r.x + r.width / 2),
      Math.round(screenY + outerHeight - innerHeight + r.y + r.height / 2)];
  });
  await sleep(1000);
  execFileSync('xdotool', ['mousemove', String(x), String(y), 'click', '1']);
  await sleep(1000);

  await check('4, Enter: the verdict is read', async () => {
    await hears('4 Enter', ['4', 'Return'], [Even]);
  });
  await check('Erneut, 4, Enter: the same verdict is read again, once', async () => {
    const said = await hears('Erneut 4 Enter', ['alt+e', '4', 'Return'], [Even]);
    assert.equal(verdicts(said), 1, JSON.stringify(said));
  });
  await check('Alt+I: the information box is read with its text', async () => {
    await hears('Alt+I', ['alt+i'], ['Informationen', ...InformationLines]);
  });
  await check('Enter closes the box, and nothing of before is read again', async () => {
    const said = await hears('Enter', ['Return'], [], { settle: 1500 });
    assert.equal(verdicts(said), 0, JSON.stringify(said));
    assert.equal(await page.$$eval('dialog', (d) => d.length), 0);
  });
  await check('Erneut, 5, Enter after the box: the digit reaches the field, the verdict is read', async () => {
    await hears('Erneut 5 Enter', ['alt+e', '5', 'Return'], [Odd]);
    assert.equal(await field(), '5');
  });
  await check('Erneut, 150, Enter: the range error is read with its text', async () => {
    await hears('Erneut 150 Enter', ['alt+e', '1', '5', '0', 'Return'], ['Fehler', ...RangeLines]);
  });
  await check('Enter, then 7, Enter: the digit reaches the field, the verdict equal to the last is read', async () => {
    const said = await hears('Enter 7 Enter', ['Return', '7', 'Return'], [Odd]);
    assert.equal(verdicts(said), 1, JSON.stringify(said));
    assert.equal(await field(), '7');
  });
} finally {
  await browser.close().catch(() => {});
  server.stop();
}
console.log(failed ? `${failed} case(s) failed` : 'all cases passed');
process.exit(failed ? 1 : 0);
