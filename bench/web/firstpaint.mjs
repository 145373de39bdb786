// How fast the page paints and takes input, against a plain page as one would write it by hand:
// the same form and pictures, one stylesheet of the same look, and a few lines of JavaScript doing
// the same job (reference.html, .js). Both are served by one local server and loaded alternately
// in one headless Chromium, each load in a fresh context (nothing cached, no service worker yet),
// unthrottled and on an emulated slow connection with a slowed CPU; on the slow connection also as
// a web server that compresses would send it (brotli, from a small server of the benchmark's own
// in this process). Prints the medians, their ratios against the goals, what a first visit
// transfers under brotli (the service worker's fetches included, the icons only an install takes
// not), and the site's size under brotli; where WebKitGTK's WebDriver is installed, also the
// page's first paint and readiness in WebKit against Chromium's (webkit.mjs).
//   node bench/web/firstpaint.mjs SITE_DIR [RUNS]
import { execFileSync } from 'node:child_process';
import http from 'node:http';
import zlib from 'node:zlib';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { PredefinedNetworkConditions, launch, serve } from '../../tests/web/harness.mjs';
import { webkitLoads, webkitPresent } from './webkit.mjs';

const [site, runsArgument = '15'] = process.argv.slice(2);
const runs = Number(runsArgument);
const here = path.dirname(fileURLToPath(import.meta.url));

// The page as built, and the plain page beside it: the page's form and pictures in reference.html,
// with the page's stylesheet as its one.
const root = mkdtempSync(path.join(os.tmpdir(), 'zarvel-bench-'));
const plain = path.join(root, 'plain');
cpSync(site, path.join(root, 'page'), { recursive: true });
cpSync(path.join(site, 'bitbtn'), path.join(plain, 'bitbtn'), { recursive: true });
cpSync(path.join(site, 'zarvel.css'), path.join(plain, 'reference.css'));
cpSync(path.join(here, 'reference.js'), path.join(plain, 'reference.js'));
const form = readFileSync(path.join(site, 'index.html'), 'utf8').match(/<form[\s\S]*<\/form>/)[0];
writeFileSync(path.join(plain, 'index.html'),
  readFileSync(path.join(here, 'reference.html'), 'utf8').replace('@FORM@', form));
// For WebKit against Chromium: the page with the readiness watch run first, as its own script.
const watched = path.join(root, 'watched');
cpSync(site, watched, { recursive: true });
writeFileSync(path.join(watched, 'watch.js'), `(${watchReady})();\n`);
writeFileSync(path.join(watched, 'index.html'), readFileSync(path.join(site, 'index.html'), 'utf8')
  .replace('<link rel="stylesheet"', '<script src="watch.js"></script>\n  <link rel="stylesheet"'));
const installIcons = JSON.parse(readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8')).icons
  .map((icon) => '/page/' + icon.src);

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

// The same files, brotli-compressed as a compressing web server sends them, answering a
// revalidation of an unchanged file with 304; what it sends is counted by path.
const types = { '.html': 'text/html; charset=utf-8', '.css': 'text/css', '.js': 'text/javascript',
  '.wasm': 'application/wasm', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json' };
const sent = new Map();
const compressing = http.createServer((request, response) => {
  const pathname = decodeURIComponent(new URL(request.url, 'http://x').pathname);
  let file = path.join(root, pathname);
  if (file.endsWith('/')) file += 'index.html';
  if (!file.startsWith(root + path.sep)) return response.writeHead(404).end();
  let body;
  try {
    body = readFileSync(file);
  } catch {
    return response.writeHead(404).end();
  }
  const modified = statSync(file).mtime.toUTCString();
  const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
    'Last-Modified': modified };
  if (request.headers['if-modified-since'] === modified) body = Buffer.alloc(0);
  else if (/\bbr\b/.test(request.headers['accept-encoding'] || '')) {
    body = zlib.brotliCompressSync(body);
    headers['Content-Encoding'] = 'br';
  }
  sent.set(pathname, (sent.get(pathname) || 0) + body.length);
  response.writeHead(body.length ? 200 : 304, headers).end(body);
});
await new Promise((resolve) => compressing.listen(0, '127.0.0.1', resolve));
const compressedOrigin = `http://127.0.0.1:${compressing.address().port}`;

const server = await serve(root, '/page/index.html');
const chromium = await launch();
try {
  const goals = { paint: 1.1, ready: { plain: 1.4, brotli: 1.25 } };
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
      const goal = measure === 'paint' ? goals.paint
        : slow ? goals.ready[origin === compressedOrigin ? 'brotli' : 'plain'] : null;
      const label = measure === 'paint' ? 'first contentful paint' : 'ready for input';
      console.log(`  ${label.padEnd(24)} page ${page.toFixed(0).padStart(5)} ms   plain ${plain.toFixed(0).padStart(5)} ms` +
        `   ratio ${ratio.toFixed(2)}${goal ? `  (goal at most ${goal.toFixed(2)}: ${ratio <= goal ? 'met' : 'missed'})` : ''}`);
    }
  }
  // WebKit against Chromium, unthrottled (WebKitGTK's WebDriver throttles nothing).
  if (webkitPresent()) {
    const webkit = await webkitLoads(`${server.origin}/watched/`, runs);
    const chromiumFigures = { paint: [], ready: [] };
    for (let run = 0; run < runs; ++run) {
      const context = await chromium.browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: 640, height: 520 });
      await page.goto(`${server.origin}/watched/`, { waitUntil: 'load' });
      await page.waitForFunction(() => window.readyAt !== undefined &&
        performance.getEntriesByName('first-contentful-paint').length > 0);
      const result = await page.evaluate(() => ({
        paint: performance.getEntriesByName('first-contentful-paint')[0].startTime, ready: window.readyAt }));
      chromiumFigures.paint.push(result.paint);
      chromiumFigures.ready.push(result.ready);
      await context.close();
    }
    console.log(`\nWebKitGTK against Chromium, the page unthrottled, median of ${webkit.paint.length} and ${runs} loads:`);
    for (const [measure, label] of [['paint', 'first contentful paint'], ['ready', 'ready for input']]) {
      const ours = median(webkit[measure]);
      const theirs = median(chromiumFigures[measure]);
      console.log(`  ${label.padEnd(24)} WebKit ${ours.toFixed(0).padStart(5)} ms   Chromium ${theirs.toFixed(0).padStart(5)} ms   ratio ${(ours / theirs).toFixed(2)}`);
    }
  }

  // A first visit under brotli, until the service worker has kept the site.
  sent.clear();
  const context = await chromium.browser.createBrowserContext();
  const visit = await context.newPage();
  await visit.goto(`${compressedOrigin}/page/`, { waitUntil: 'load' });
  await visit.evaluate(() => navigator.serviceWorker.ready);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  await context.close();
  let visited = 0;
  for (const [file, size] of sent) if (file.startsWith('/page/') && !installIcons.includes(file)) visited += size;
  console.log(`\na first visit under brotli, the service worker's files included: ${visited} bytes ` +
    `(${(visited / 1024).toFixed(1)} KB; goal at most 40 KB: ${visited <= 40 * 1024 ? 'met' : 'missed'}) in ${sent.size} files`);
  const bytes = brotliSize(site);
  console.log(`the whole site under brotli -q 11: ${bytes} bytes (${(bytes / 1024).toFixed(1)} KB)`);
  for (const file of [readdirSync(site).find((name) => name.endsWith('.wasm')), 'pZarvel.js'])
    console.log(`  ${file}: ${statSync(path.join(site, file)).size} bytes, ${execFileSync('brotli', ['-c', '-q', '11', path.join(site, file)]).length} under brotli`);
} finally {
  await chromium.close();
  server.stop();
  compressing.close();
  rmSync(root, { recursive: true, force: true });
}
