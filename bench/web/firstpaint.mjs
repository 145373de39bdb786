// How fast the page paints and takes input, against a plain page of the same controls, pictures
// and stylesheets with a few lines of JavaScript doing the same job (reference.js). Both are
// served by one local server and loaded alternately in one headless Chromium, each load in a
// fresh context (nothing cached), unthrottled and on an emulated slow connection with a slowed
// CPU; on the slow connection also as a web server that compresses would send it (brotli, from a
// small server of the benchmark's own in this process). Prints the medians, their ratios against
// the goals, and the site's size under brotli.
//   node bench/web/firstpaint.mjs SITE_DIR [RUNS]
import { execFileSync } from 'node:child_process';
import http from 'node:http';
import zlib from 'node:zlib';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { PredefinedNetworkConditions, launch, serve } from '../../tests/web/harness.mjs';

const [site, runsArgument = '15'] = process.argv.slice(2);
const runs = Number(runsArgument);
const here = path.dirname(fileURLToPath(import.meta.url));

// The page as built, and the plain page beside it: the same HTML without the program.
const root = mkdtempSync(path.join(os.tmpdir(), 'zarvel-bench-'));
cpSync(site, path.join(root, 'page'), { recursive: true });
cpSync(site, path.join(root, 'plain'), { recursive: true });
for (const file of readdirSync(path.join(root, 'plain')))
  if (file.startsWith('pZarvel.')) rmSync(path.join(root, 'plain', file));
cpSync(path.join(here, 'reference.js'), path.join(root, 'plain', 'reference.js'));
const plainHtml = path.join(root, 'plain', 'index.html');
writeFileSync(plainHtml, readFileSync(plainHtml, 'utf8').replace('pZarvel.js', 'reference.js'));

// Ready for input: the form takes keys (no longer inert) and the number field has the focus.
function watchReady() {
  const check = () => {
    const form = document.getElementById('Form1');
    if (window.readyAt === undefined && form && !form.inert &&
        document.activeElement && document.activeElement.id === 'EdtZahlwert')
      window.readyAt = performance.now();
  };
  document.addEventListener('focusin', check, true);
  new MutationObserver(check).observe(document, { attributes: true, subtree: true, attributeFilter: ['inert'] });
}

async function load(browser, url, slow) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 640, height: 520 });
    await page.evaluateOnNewDocument(watchReady);
    if (slow) {
      await page.emulateNetworkConditions(PredefinedNetworkConditions['Fast 3G']);
      await page.emulateCPUThrottling(4);
    }
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.readyAt !== undefined &&
      performance.getEntriesByName('first-contentful-paint').length > 0, { timeout: 60000 });
    return await page.evaluate(() => ({
      paint: performance.getEntriesByName('first-contentful-paint')[0].startTime,
      ready: window.readyAt,
    }));
  } finally {
    await context.close();
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

function brotliSize(dir) {
  let total = 0;
  for (const entry of readdirSync(dir)) {
    const file = path.join(dir, entry);
    if (statSync(file).isDirectory()) total += brotliSize(file);
    else total += execFileSync('brotli', ['-c', '-q', '11', file]).length;
  }
  return total;
}

// The same files, brotli-compressed as a compressing web server sends them.
const types = { '.html': 'text/html; charset=utf-8', '.css': 'text/css', '.js': 'text/javascript',
  '.wasm': 'application/wasm', '.png': 'image/png', '.svg': 'image/svg+xml' };
const compressing = http.createServer((request, response) => {
  let file = path.join(root, decodeURIComponent(new URL(request.url, 'http://x').pathname));
  if (file.endsWith('/')) file += 'index.html';
  if (!file.startsWith(root + path.sep)) return response.writeHead(404).end();
  let body;
  try {
    body = readFileSync(file);
  } catch {
    return response.writeHead(404).end();
  }
  const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' };
  if (/\bbr\b/.test(request.headers['accept-encoding'] || '')) {
    body = zlib.brotliCompressSync(body);
    headers['Content-Encoding'] = 'br';
  }
  response.writeHead(200, headers).end(body);
});
await new Promise((resolve) => compressing.listen(0, '127.0.0.1', resolve));
const compressedOrigin = `http://127.0.0.1:${compressing.address().port}`;

const server = await serve(root, '/page/index.html');
const chromium = await launch();
try {
  const goals = { paint: 1.1, ready: 1.5 };
  for (const [slow, origin, served] of [[false, server.origin, 'plain files'],
    [true, server.origin, 'plain files'], [true, compressedOrigin, 'brotli-compressed']]) {
    const figures = { page: { paint: [], ready: [] }, plain: { paint: [], ready: [] } };
    // One load of each first, not counted: the server's and the browser's first start.
    await load(chromium.browser, `${origin}/page/`, slow);
    await load(chromium.browser, `${origin}/plain/`, slow);
    for (let run = 0; run < runs; ++run) {
      for (const which of run % 2 ? ['plain', 'page'] : ['page', 'plain']) {
        const result = await load(chromium.browser, `${origin}/${which}/`, slow);
        figures[which].paint.push(result.paint);
        figures[which].ready.push(result.ready);
      }
    }
    const condition = `${slow ? 'emulated Fast 3G, CPU slowed 4x' : 'unthrottled'}, ${served}`;
    console.log(`\n${condition}, median of ${runs} loads each:`);
    for (const measure of ['paint', 'ready']) {
      const page = median(figures.page[measure]);
      const plain = median(figures.plain[measure]);
      const ratio = page / plain;
      const goal = measure === 'paint' || slow ? goals[measure] : null;
      const label = measure === 'paint' ? 'first contentful paint' : 'ready for input';
      console.log(`  ${label.padEnd(24)} page ${page.toFixed(0).padStart(5)} ms   plain ${plain.toFixed(0).padStart(5)} ms` +
        `   ratio ${ratio.toFixed(2)}${goal ? `  (goal at most ${goal.toFixed(2)}: ${ratio <= goal ? 'met' : 'missed'})` : ''}`);
    }
  }
  const bytes = brotliSize(site);
  console.log(`\nthe site under brotli -q 11: ${bytes} bytes (${(bytes / 1024).toFixed(1)} KB; goal at most 40 KB: ${bytes <= 40 * 1024 ? 'met' : 'missed'})`);
  for (const file of ['pZarvel.wasm', 'pZarvel.js'])
    console.log(`  ${file}: ${statSync(path.join(site, file)).size} bytes, ${execFileSync('brotli', ['-c', '-q', '11', path.join(site, file)]).length} under brotli`);
} finally {
  await chromium.close();
  server.stop();
  compressing.close();
  rmSync(root, { recursive: true, force: true });
}
