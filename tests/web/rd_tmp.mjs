import { cpSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { launch, serve, PredefinedNetworkConditions } from './harness.mjs';
const site = process.argv[2];
const root = mkdtempSync('/tmp/wt-web-site-rd-');
const html = readFileSync(path.join(site, 'index.html'), 'utf8');
const js = readFileSync(path.join(site, 'pZarvel.js'), 'utf8');
const variants = {
  built: [(h) => h, (j) => j],
  nosw: [(h) => h, (j) => j.replace('navigator.serviceWorker)', 'navigator.serviceWorkerX)')],
  nolinks: [(h) => h.replace(/  <link rel="icon"[^\n]*\n/, '').replace(/  <link rel="manifest"[^\n]*\n/, '').replace(/  <meta name="description"[^\n]*\n/, ''), (j) => j],
  built2: [(h) => h, (j) => j],
};
for (const [name, [h, j]] of Object.entries(variants)) {
  cpSync(site, path.join(root, name), { recursive: true });
  writeFileSync(path.join(root, name, 'index.html'), h(html));
  writeFileSync(path.join(root, name, 'pZarvel.js'), j(js));
}
function watchReady() {
  const check = () => {
    const form = document.getElementById('Form1');
    if (window.readyAt === undefined && form && !form.inert && document.activeElement && document.activeElement.id === 'EdtZahlwert') window.readyAt = performance.now();
  };
  document.addEventListener('focusin', check, true);
  new MutationObserver(check).observe(document, { attributes: true, subtree: true, attributeFilter: ['inert'] });
}
const server = await serve(root, '/built/index.html');
const c = await launch();
const times = Object.fromEntries(Object.keys(variants).map((n) => [n, []]));
for (let run = 0; run < Number(process.argv[3] || 7); ++run) for (const name of Object.keys(variants)) {
  const ctx = await c.browser.createBrowserContext();
  const page = await ctx.newPage();
  await page.evaluateOnNewDocument(watchReady);
  await page.emulateNetworkConditions(PredefinedNetworkConditions['Fast 3G']); await page.emulateCPUThrottling(4);
  await page.goto(`${server.origin}/${name}/`, { waitUntil: 'load' });
  await page.waitForFunction(() => window.readyAt !== undefined, { timeout: 60000 });
  times[name].push(await page.evaluate(() => [window.readyAt, ...performance.getEntriesByType('resource').filter((e) => /\.js|wasm/.test(e.name)).map((e) => e.responseEnd)]));
  await ctx.close();
}
for (const [name, t] of Object.entries(times)) { t.sort((a, b) => a[0] - b[0]); console.log(name.padEnd(10), t[t.length >> 1].map((v) => v.toFixed(0)).join(' ')); }
await c.close(); server.stop();
