// What the page's tests share: the site served from 127.0.0.1 on a free port by the project's
// server (with the headers a host is to send), which they start and stop by process id, a browser
// of one of three engines (Debian's Chromium and Firefox ESR through puppeteer-core, WebKitGTK
// through WebKitWebDriver under an Xvfb of its own), and a fresh session per case that records
// console errors, failed requests, requests to other origins and CSP violations. Each engine's
// driver offers the same calls; a call an engine's protocol does not have throws Unsupported, and
// a case table marks the rows that need one.
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer, { PredefinedNetworkConditions } from 'puppeteer-core';

export { PredefinedNetworkConditions };

export const Engines = ['chromium', 'firefox', 'webkit'];

export class Unsupported extends Error {}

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

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const serveScript = fileURLToPath(new URL('../../scripts/serve-web.py', import.meta.url));

// The site on http://127.0.0.1:PORT/, with the headers its host is to send (serve-web.py); stop()
// ends the server by its process id, once however often it is called. With a port, on that one.
export async function serve(site, probe = '/index.html', fixedPort = null) {
  for (let attempt = 0; attempt < 5; ++attempt) {
    const port = fixedPort || await freePort();
    const server = spawn('python3', [serveScript, '--port', String(port), '--bind', '127.0.0.1',
      site], { stdio: 'ignore' });
    const origin = `http://127.0.0.1:${port}`;
    for (let wait = 0; wait < 50 && server.exitCode === null; ++wait) {
      if (await answers(origin + probe)) {
        let stopped = false;
        const stop = () => {
          if (!stopped && server.exitCode === null) stopProcess(server.pid);
          stopped = true;
        };
        return { origin, stop };
      }
      await pause(100);
    }
    if (server.exitCode === null) process.kill(server.pid);
  }
  throw new Error('the web server did not start');
}

function stopProcess(pid) {
  try {
    process.kill(pid);
  } catch {}
}

// An X server of its own on a free display, kept from resetting (and losing its keyboard layout)
// when its last client leaves; stop() ends it by its process id.
export async function startXvfb() {
  for (let display = 90 + (process.pid % 400); ; ++display) {
    if (existsSync(`/tmp/.X11-unix/X${display}`) || existsSync(`/tmp/.X${display}-lock`)) continue;
    const server = spawn('Xvfb', [`:${display}`, '-screen', '0', '1024x768x24', '-noreset', '-nolisten', 'tcp'],
      { stdio: 'ignore' });
    for (let wait = 0; wait < 50 && server.exitCode === null; ++wait) {
      if (existsSync(`/tmp/.X11-unix/X${display}`)) return { display: `:${display}`, stop: () => stopProcess(server.pid) };
      await pause(100);
    }
    stopProcess(server.pid);
  }
}

// --- Chromium and Firefox, through puppeteer-core ---

const CdpModifiers = { 1: 'Alt', 2: 'Control', 8: 'Shift' };
const ChromiumKeys = {
  Enter: { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r' },
  Tab: { key: 'Tab', code: 'Tab', windowsVirtualKeyCode: 9 },
  Escape: { key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 },
  Backspace: { key: 'Backspace', code: 'Backspace', windowsVirtualKeyCode: 8 },
};

// A key as a keyboard sends it over CDP, with its text (which access keys need).
function cdpStroke(which) {
  if (ChromiumKeys[which]) return ChromiumKeys[which];
  const letterOrDigit = /^[a-z0-9]$/i.test(which);
  return {
    key: which,
    code: !letterOrDigit ? '' : /[0-9]/.test(which) ? 'Digit' + which : 'Key' + which.toUpperCase(),
    windowsVirtualKeyCode: letterOrDigit ? which.toUpperCase().charCodeAt(0) : 0,
    text: which,
  };
}

// Puppeteer sends a screen orientation with every viewport, a command Firefox ESR has only since
// 141: on an older one the viewport alone is set, as no case needs an orientation.
async function setPageViewport(page, viewport) {
  try {
    await page.setViewport(viewport);
  } catch (error) {
    if (!/setScreenOrientationOverride/.test(error.message)) throw error;
    await page.mainFrame().browsingContext.setViewport({
      viewport: { width: viewport.width, height: viewport.height },
      devicePixelRatio: viewport.deviceScaleFactor ?? null,
    });
  }
}

class PuppeteerSession {
  constructor(engine, context, page, origin) {
    this.engine = engine;
    this.context = context;
    this.page = page;
    this.origin = origin;
    this.problems = [];
  }

  async open(viewport) {
    const { page, origin, problems } = this;
    if (viewport) await setPageViewport(page, viewport);
    // The session's origin as it is when the request is made: a case may move to a server of its own.
    page.on('console', (message) => {
      if (message.type() === 'error') problems.push('console error: ' + message.text());
    });
    page.on('pageerror', (error) => problems.push('page error: ' + error.message));
    // A request the browser itself gives up for a better one (a picture whose rendition changed,
    // as Firefox ESR 140 reports it) is no failure of the site.
    page.on('requestfailed', (request) => {
      if (!/ABORTED/.test(request.failure()?.errorText || ''))
        problems.push(`request failed: ${request.url()} (${request.failure()?.errorText})`);
    });
    page.on('request', (request) => {
      if (!request.url().startsWith(this.origin + '/') && !request.url().startsWith('data:'))
        problems.push('request to another origin: ' + request.url());
    });
    await page.evaluateOnNewDocument(recordViolations);
    if (this.engine === 'chromium') {
      this.cdp = await page.createCDPSession();
      await this.context.overridePermissions(origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    }
  }

  // With until, returns once that holds in the new document, not waiting for its load.
  async goto(url, { until } = {}) {
    if (!until) return this.page.goto(url);
    this.loading = this.page.goto(url).catch(() => {});
    for (let wait = 0; wait < 100; ++wait) {
      if (await this.page.evaluate(until).catch(() => false)) return;
      await pause(50);
    }
    throw new Error('the new document did not get there');
  }
  // A document the page itself loaded (by a link).
  async loaded() {}
  evaluate(fn, ...args) { return this.page.evaluate(fn, ...args); }
  setViewport(viewport) { return setPageViewport(this.page, viewport); }

  async press(which, modifiers = 0) {
    if (this.cdp) {
      const { text, ...rest } = cdpStroke(which);
      await this.cdp.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', modifiers, text, unmodifiedText: text, ...rest });
      await this.cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', modifiers, ...rest });
      return;
    }
    const held = Object.entries(CdpModifiers).filter(([bit]) => modifiers & bit).map(([, name]) => name);
    for (const name of held) await this.page.keyboard.down(name);
    await this.page.keyboard.press(which);
    for (const name of held.reverse()) await this.page.keyboard.up(name);
  }

  // Text as an input method inserts it, with no key.
  insertText(text) {
    if (!this.cdp) throw new Unsupported('no text insertion without keys');
    return this.cdp.send('Input.insertText', { text });
  }

  // A composition: its unfinished text shown, then the committed text.
  async setComposition(unfinished) {
    if (!this.cdp) throw new Unsupported('no input method composition');
    await this.cdp.send('Input.imeSetComposition', { text: unfinished, selectionStart: unfinished.length, selectionEnd: unfinished.length });
  }
  commitComposition(text) { return this.insertText(text); }

  // Enter as a keyboard sends it while a dead key is pending: the input method's "Process".
  async pressEnterWhileComposing() {
    if (!this.cdp) throw new Unsupported('no input method composition');
    await this.cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Process', code: 'Enter', windowsVirtualKeyCode: 229 });
    await this.cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13 });
  }

  // A dead key as the input method reports it when it starts no composition.
  async pressDeadKey() {
    if (!this.cdp) throw new Unsupported('no input method composition');
    await this.cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Process', code: 'Backquote', windowsVirtualKeyCode: 229 });
    await this.cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Dead', code: 'Backquote', windowsVirtualKeyCode: 220 });
  }

  // A paste from the clipboard, as the edit field's context menu or Shift+Insert makes it.
  copy(text) { return this.page.evaluate((text) => navigator.clipboard.writeText(text), text); }

  async paste(text) {
    await this.copy(text);
    if (this.cdp) await this.page.keyboard.press('F13', { commands: ['paste'] });
    else await this.press('Insert', 8);
  }

  async click(selector) { await this.page.click(selector); }
  async clickAt(x, y) { await this.page.mouse.click(x, y); }
  async tap(selector) { await this.page.tap(selector); }
  async focus(selector) { await this.page.focus(selector); }

  async screenshot(selector, file) {
    const target = selector ? await this.page.$(selector) : this.page;
    return Buffer.from(await target.screenshot({ path: file || undefined }));
  }

  accessibilityTree(interestingOnly) {
    if (!this.cdp) throw new Unsupported('the accessibility tree is read over CDP');
    return this.page.accessibility.snapshot({ interestingOnly });
  }

  // A tab the page opens by script (window.open), as a session of its own sharing this one's
  // problems; isClosed() says whether it is gone.
  async openTab(url) {
    const opened = new Promise((resolve) => this.page.once('popup', resolve));
    await this.page.evaluate((url) => { window.open(url); }, url);
    const tab = new PuppeteerSession(this.engine, this.context, await opened, this.origin);
    tab.problems = this.problems;
    await tab.open();
    tab.isClosed = async () => tab.page.isClosed();
    tab.close = () => tab.page.close().catch(() => {});
    return tab;
  }

  // What keeps the page at url from being installed, as Chromium judges it in the browser's own
  // profile (a fresh context is incognito, where nothing installs), once its worker is running.
  async installabilityErrors(url) {
    if (!this.cdp) throw new Unsupported('only CDP says what keeps a page from being installed');
    const page = await this.context.browser().defaultBrowserContext().newPage();
    try {
      await page.goto(url);
      await ready(page);
      await page.evaluate(() => navigator.serviceWorker.ready);
      const cdp = await page.createCDPSession();
      return (await cdp.send('Page.getInstallabilityErrors')).installabilityErrors;
    } finally {
      await page.close();
    }
  }

  // The page in forced colours, as Windows' high contrast gives them.
  async forceColours() {
    if (!this.cdp) throw new Unsupported('no emulated forced colours');
    await this.cdp.send('Emulation.setEmulatedMedia', { features: [{ name: 'forced-colors', value: 'active' }] });
  }

  // Requests answered by the handler: held back, answered with a body, or let through.
  async intercept(handler) {
    await this.page.setRequestInterception(true);
    // A request may be gone before its answer: one of the site's worker, whose page has closed.
    this.page.on('request', async (request) => {
      const answer = await handler(request.url());
      if (answer === undefined) await request.continue().catch(() => {});
      else await request.respond({ status: 200, contentType: 'text/html; charset=utf-8', body: answer }).catch(() => {});
    });
  }

  close() { return this.context.close().catch(() => {}); }
}

function recordViolations() {
  window.cspViolations = [];
  document.addEventListener('securitypolicyviolation', (event) =>
    window.cspViolations.push(event.violatedDirective + ' ' + event.blockedURI));
}

async function launchPuppeteer(engine, { headed, display } = {}) {
  const profile = mkdtempSync(path.join(os.tmpdir(), `zarvel-${engine}-`));
  const env = { ...process.env, ...(display ? { DISPLAY: display } : {}) };
  let browser;
  if (engine === 'chromium') {
    const args = ['--disable-gpu', '--no-first-run', '--lang=de-DE', '--font-render-hinting=none'];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    if (headed) args.push('--window-position=0,0', '--window-size=800,700');
    browser = await puppeteer.launch({
      executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: !headed, userDataDir: profile, args, env,
      defaultViewport: headed ? null : undefined,
    });
  } else {
    browser = await puppeteer.launch({
      browser: 'firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr', headless: !headed,
      userDataDir: profile, env, extraPrefsFirefox: { 'intl.accept_languages': 'de-DE', 'intl.locale.requested': 'de-DE' },
    });
  }
  const pid = browser.process().pid;
  return {
    browser,
    async session(origin, viewport) {
      const context = headed ? browser.defaultBrowserContext() : await browser.createBrowserContext();
      const page = headed ? (await browser.pages())[0] : await context.newPage();
      const session = new PuppeteerSession(engine, context, page, origin);
      if (headed) session.close = async () => {};
      await session.open(viewport);
      return session;
    },
    async close() {
      await browser.close().catch(() => {});
      stopProcess(pid);
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// --- WebKitGTK, through WebKitWebDriver: plain W3C WebDriver ---

const WebDriverKeys = {
  Enter: '\uE007', Tab: '\uE004', Escape: '\uE00C', Backspace: '\uE003', Insert: '\uE016',
};
const WebDriverModifiers = { 1: '\uE00A', 2: '\uE009', 8: '\uE008' };
const ElementKey = 'element-6066-11e4-a52e-4f735466cecf';

class WebDriverSession {
  constructor(driver, id, origin, display) {
    this.engine = 'webkit';
    this.driver = driver;
    this.path = '/session/' + id;
    this.origin = origin;
    this.display = display;
    this.problems = [];
  }

  command(method, where, body) { return this.driver.command(method, this.path + where, body); }

  // The page's errors and CSP violations, recorded once it has loaded: WebDriver has no console
  // and runs no script before the page's own; a fault while loading shows as a form that never
  // gets ready or a case that fails.
  async watch() {
    await this.evaluate(() => {
      if (window.cspViolations) return;
      window.cspViolations = [];
      window.pageErrors = [];
      document.addEventListener('securitypolicyviolation', (event) =>
        window.cspViolations.push(event.violatedDirective + ' ' + event.blockedURI));
      window.addEventListener('error', (event) => window.pageErrors.push('page error: ' + event.message));
      window.addEventListener('unhandledrejection', (event) => window.pageErrors.push('page error: ' + event.reason));
    });
  }

  async collectProblems() {
    const found = await this.evaluate((origin) => [...(window.pageErrors || []),
      ...performance.getEntriesByType('resource').map((entry) => entry.name)
        .filter((name) => !name.startsWith(origin + '/') && !name.startsWith('data:'))
        .map((name) => 'request to another origin: ' + name)], this.origin).catch(() => []);
    this.problems.push(...found);
  }

  async goto(url) {
    await this.collectProblems();
    await this.command('POST', '/url', { url });
    await this.watch();
  }
  async loaded() { await this.watch(); }

  async evaluate(fn, ...args) {
    const script = `const done = arguments[arguments.length - 1];
      const args = Array.prototype.slice.call(arguments, 0, -1);
      Promise.resolve().then(() => (${fn})(...args)).then(
        (value) => done({ value: value === undefined ? null : value }),
        (error) => done({ error: String(error && error.stack || error) }));`;
    const result = await this.command('POST', '/execute/async', { script, args });
    if (result.error) throw new Error(result.error);
    return result.value;
  }

  // The window is sized so that its page has the viewport's size; the pixel ratio is the
  // driver's (WebDriver sets none).
  async setViewport({ width, height, deviceScaleFactor = 1 }) {
    const ratio = await this.evaluate(() => devicePixelRatio);
    if (deviceScaleFactor !== ratio) throw new Unsupported(`a pixel ratio of ${deviceScaleFactor} in a session at ${ratio}`);
    const rect = await this.command('POST', '/window/rect', { width, height });
    const [innerWidth, innerHeight] = await this.evaluate(() => [innerWidth, innerHeight]);
    await this.command('POST', '/window/rect', { width: 2 * width - innerWidth, height: rect.height + height - innerHeight });
  }

  actions(actions) { return this.command('POST', '/actions', { actions }); }

  async press(which, modifiers = 0) {
    const value = WebDriverKeys[which] || which;
    const held = Object.entries(WebDriverModifiers).filter(([bit]) => modifiers & bit).map(([, key]) => key);
    await this.actions([{ type: 'key', id: 'keyboard', actions: [
      ...held.map((key) => ({ type: 'keyDown', value: key })),
      { type: 'keyDown', value }, { type: 'keyUp', value },
      ...held.reverse().map((key) => ({ type: 'keyUp', value: key })),
    ] }]);
  }

  insertText() { throw new Unsupported('no text insertion without keys'); }
  setComposition() { throw new Unsupported('no input method composition'); }
  commitComposition() { throw new Unsupported('no input method composition'); }
  pressEnterWhileComposing() { throw new Unsupported('no input method composition'); }
  pressDeadKey() { throw new Unsupported('no input method composition'); }

  // The X clipboard of the browser's display, then Shift+Insert.
  copy(text) {
    if (this.clipboard) stopProcess(this.clipboard.pid);
    // xclip stays to serve the selection until another client takes it.
    this.clipboard = spawn('xclip', ['-selection', 'clipboard', '-i', '-quiet'],
      { env: { ...process.env, DISPLAY: this.display }, stdio: ['pipe', 'ignore', 'ignore'] });
    this.clipboard.stdin.end(text);
    return pause(200);
  }

  // Shift+Insert as real X input: WebKit pastes on no key that WebDriver synthesizes.
  async paste(text) {
    await this.copy(text);
    spawnSync('xdotool', ['mousemove', '2', '2', 'key', 'shift+Insert'], { env: { ...process.env, DISPLAY: this.display } });
  }

  async element(selector) {
    const found = await this.command('POST', '/element', { using: 'css selector', value: selector });
    return found[ElementKey];
  }
  async click(selector) { await this.command('POST', `/element/${await this.element(selector)}/click`, {}); }
  async clickAt(x, y) {
    await this.actions([{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [
      { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
      { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }] }]);
  }
  async focus(selector) { await this.evaluate((selector) => document.querySelector(selector).focus(), selector); }
  tap() { throw new Unsupported('WebDriver emulates no touch screen'); }

  async screenshot(selector, file) {
    const where = selector ? `/element/${await this.element(selector)}/screenshot` : '/screenshot';
    const png = Buffer.from(await this.command('GET', where), 'base64');
    if (file) writeFileSync(file, png);
    return png;
  }

  accessibilityTree() { throw new Unsupported('the accessibility tree is read over CDP'); }
  intercept() { throw new Unsupported('WebDriver intercepts no requests'); }
  installabilityErrors() { throw new Unsupported('only CDP says what keeps a page from being installed'); }
  forceColours() { throw new Unsupported('no emulated forced colours'); }

  // A window of its own with one entry in its history, the session switched to it until it is
  // closed, when it goes back to the page's. WebDriver's own: WebKit opens none for the page's
  // script without a user's gesture, and none for a link WebDriver clicks.
  async openTab(url) {
    const home = await this.command('GET', '/window');
    const { handle } = await this.command('POST', '/window/new', { type: 'window' });
    await this.command('POST', '/window', { handle });
    // In place of its blank page, which would stay in its history.
    await this.evaluate((url) => { setTimeout(() => location.replace(url)); }, url);
    const tab = new WebDriverSession(this.driver, this.path.slice('/session/'.length), this.origin, this.display);
    tab.problems = this.problems;
    tab.isClosed = async () => !(await this.command('GET', '/window/handles')).includes(handle);
    tab.close = async () => {
      if (!(await tab.isClosed())) await this.command('DELETE', '/window').catch(() => {});
      await this.command('POST', '/window', { handle: home });
    };
    return tab;
  }

  async close() {
    if (this.clipboard) stopProcess(this.clipboard.pid);
    await this.collectProblems();
    await this.command('DELETE', '').catch(() => {});
  }
}

// A WebKitWebDriver on the display, its MiniBrowser at that whole pixel ratio (GTK's scale).
async function startWebDriver(display, scale) {
  const port = await freePort();
  const driver = spawn(process.env.WEBKITWEBDRIVER || 'WebKitWebDriver', [`--port=${port}`],
    { stdio: 'ignore', env: { ...process.env, DISPLAY: display, GDK_SCALE: String(scale) } });
  const base = `http://127.0.0.1:${port}`;
  const command = async (method, where, body) => {
    const response = await fetch(base + where, {
      method, headers: { 'content-type': 'application/json' }, body: body && JSON.stringify(body),
    });
    const { value } = await response.json();
    if (value && value.error) throw new Error(`${where}: ${value.error} ${value.message}`);
    return value;
  };
  for (let wait = 0; wait < 50 && !(await answers(base + '/status')); ++wait) await pause(100);
  return { command, stop: () => stopProcess(driver.pid) };
}

async function launchWebKit({ display } = {}) {
  const xvfb = display ? null : await startXvfb();
  const screen = display || xvfb.display;
  // One driver for each pixel ratio, started when a case first asks for it.
  const drivers = new Map();
  return {
    display: screen,
    // One session at a time: a driver refuses a second.
    async session(origin, viewport) {
      const scale = viewport ? viewport.deviceScaleFactor ?? 1 : 1;
      if (!Number.isInteger(scale)) throw new Unsupported('GTK scales by whole numbers only');
      if (!drivers.has(scale)) drivers.set(scale, await startWebDriver(screen, scale));
      const driver = drivers.get(scale);
      const { sessionId } = await driver.command('POST', '/session', { capabilities: { alwaysMatch: {} } });
      const session = new WebDriverSession(driver, sessionId, origin, screen);
      await session.command('POST', '/url', { url: 'about:blank' });
      if (viewport) await session.setViewport(viewport);
      return session;
    },
    async close() {
      for (const driver of drivers.values()) driver.stop();
      if (xvfb) xvfb.stop();
    },
  };
}

// A browser of that engine; session(origin, viewport) gives a fresh one for each case.
export function launch(engine = 'chromium', options = {}) {
  if (engine === 'webkit') return launchWebKit(options);
  return launchPuppeteer(engine, options);
}

export const DefaultViewport = { width: 640, height: 520, deviceScaleFactor: 1 };

export async function ready(t) {
  for (let wait = 0; wait < 100; ++wait) {
    const done = await t.evaluate(() => {
      const form = document.querySelector('form.TForm');
      return Boolean(form && !form.inert && document.activeElement !== document.body);
    }).catch(() => false);
    if (done) return;
    await pause(100);
  }
  throw new Error('the form did not get ready');
}
