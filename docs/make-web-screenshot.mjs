// The README's picture of the web page: the page in headless Chromium after evaluating 42.
//   node docs/make-web-screenshot.mjs build/web/site     (writes docs/web.png)
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, ready, serve } from '../tests/web/harness.mjs';

const site = process.argv[2] || 'build/web/site';
const output = path.join(path.dirname(fileURLToPath(import.meta.url)), 'web.png');
const server = await serve(site);
const chromium = await launch();
try {
  const { page } = await chromium.session(server.origin, { width: 360, height: 430, deviceScaleFactor: 1 });
  await page.goto(server.origin + '/');
  await ready(page);
  await page.keyboard.type('42');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('EdtAuswertung').value !== '');
  await page.screenshot({ path: output });
  console.log(output);
} finally {
  await chromium.close();
  server.stop();
}
