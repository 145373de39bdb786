// The page's first paint and readiness in WebKitGTK, for the benchmark: each load in a session of
// its own (a fresh MiniBrowser, nothing cached), driven over plain W3C WebDriver by
// WebKitWebDriver on an Xvfb display of its own; both are ended by process id.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { freePort } from '../../tests/web/harness.mjs';

const driverPath = '/usr/bin/WebKitWebDriver';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export const webkitPresent = () => existsSync(driverPath) && existsSync('/usr/bin/Xvfb');

async function freeDisplay() {
  for (let number = 90; number < 200; ++number)
    if (!existsSync(`/tmp/.X11-unix/X${number}`) && !existsSync(`/tmp/.X${number}-lock`)) return number;
  throw new Error('no free X display');
}

// What the page reports once ready (its copy with the benchmark's watch, which sets readyAt).
const probe = `
  const paint = performance.getEntriesByName('first-contentful-paint')[0];
  return window.readyAt === undefined || !paint ? null : { paint: paint.startTime, ready: window.readyAt };`;

export async function webkitLoads(url, runs) {
  const display = await freeDisplay();
  const xvfb = spawn('Xvfb', [`:${display}`, '-noreset', '-nolisten', 'tcp', '-screen', '0', '1024x768x24'], { stdio: 'ignore' });
  const port = await freePort();
  let driver;
  try {
    for (let wait = 0; wait < 50 && !existsSync(`/tmp/.X11-unix/X${display}`); ++wait) await sleep(100);
    driver = spawn(driverPath, [`--port=${port}`], { stdio: 'ignore', env: { ...process.env, DISPLAY: `:${display}` } });
    const call = async (method, path, body) => {
      const response = await fetch(`http://127.0.0.1:${port}${path}`, { method,
        headers: { 'Content-Type': 'application/json' }, body: body && JSON.stringify(body) });
      return (await response.json()).value;
    };
    for (let wait = 0; wait < 50; ++wait) {
      if (await call('GET', '/status').then(() => true, () => false)) break;
      await sleep(100);
    }
    const figures = { paint: [], ready: [] };
    // One load first, not counted: the browser's first start.
    for (let run = -1; run < runs; ++run) {
      const { sessionId } = await call('POST', '/session', { capabilities: { alwaysMatch: {} } });
      try {
        await call('POST', `/session/${sessionId}/url`, { url });
        let result = null;
        for (let wait = 0; wait < 300 && !result; ++wait) {
          result = await call('POST', `/session/${sessionId}/execute/sync`, { script: probe, args: [] });
          if (!result) await sleep(20);
        }
        if (run >= 0 && result) {
          figures.paint.push(result.paint);
          figures.ready.push(result.ready);
        }
      } finally {
        await call('DELETE', `/session/${sessionId}`);
      }
    }
    return figures;
  } finally {
    if (driver) process.kill(driver.pid);
    process.kill(xvfb.pid);
  }
}
