// What the page's tests share: the site served from 127.0.0.1 on a free port by the project's
// server, which they start and stop by process id, headless Chromium (Debian's), and a fresh
// context per case that records console errors, failed requests, requests to other origins and
// CSP violations.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer, { PredefinedNetworkConditions } from 'puppeteer-core';

export { PredefinedNetworkConditions };

export function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

async function answers(url) {
  try {
    return (await fetch(url)).ok;
  } catch {
    return false;
  }
}

const serveScript = fileURLToPath(new URL('../../scripts/serve-web.py', import.meta.url));

// The site on http://127.0.0.1:PORT/, with the headers its host is to send (serve-web.py); stop()
// ends the server by its process id.
export async function serve(site, probe = '/index.html') {
  for (let attempt = 0; attempt < 5; ++attempt) {
    const port = await freePort();
    const server = spawn('python3', [serveScript, '--port', String(port), '--bind', '127.0.0.1',
      site], { stdio: 'ignore' });
    const origin = `http://127.0.0.1:${port}`;
    for (let wait = 0; wait < 50 && server.exitCode === null; ++wait) {
      if (await answers(origin + probe))
        return { origin, stop: () => server.exitCode === null && !server.killed && server.kill() };
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    if (server.exitCode === null) process.kill(server.pid);
  }
  throw new Error('the web server did not start');
}

export async function launch() {
  const profile = mkdtempSync(path.join(os.tmpdir(), 'zarvel-chromium-'));
  const args = ['--disable-gpu', '--no-first-run', '--lang=de-DE', '--font-render-hinting=none'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args,
  });
  const pid = browser.process().pid;
  return {
    browser,
    async close() {
      await browser.close().catch(() => {});
      try {
        process.kill(pid);
      } catch {}
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A fresh context and page on the site, with what went wrong on it collected in problems.
export async function openPage(browser, origin, { viewport, beforeLoad } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  // The site's origin, which a case may move to a server of its own.
  const t = { context, page, problems: [], origin };
  await page.setViewport(viewport || { width: 640, height: 520, deviceScaleFactor: 1 });
  page.on('console', (message) => {
    if (message.type() === 'error') t.problems.push('console error: ' + message.text());
  });
  page.on('pageerror', (error) => t.problems.push('page error: ' + error.message));
  page.on('requestfailed', (request) => t.problems.push('request failed: ' + request.url()));
  page.on('request', (request) => {
    if (!request.url().startsWith(t.origin + '/') && !request.url().startsWith('data:'))
      t.problems.push('request to another origin: ' + request.url());
  });
  await page.evaluateOnNewDocument(() => {
    window.cspViolations = [];
    document.addEventListener('securitypolicyviolation', (event) =>
      window.cspViolations.push(event.violatedDirective + ' ' + event.blockedURI));
  });
  if (beforeLoad) await beforeLoad(page);
  t.cdp = await page.createCDPSession();
  return t;
}

export async function ready(page) {
  await page.waitForFunction(() => {
    const form = document.querySelector('form.TForm');
    return form && !form.inert && document.activeElement !== document.body;
  }, { timeout: 10000 });
}
