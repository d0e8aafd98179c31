// Shared by the browser build's tests and its frame-rate bench: Debian's
// Chromium, headless, drawing WebGL2 on SwiftShader, and the page served
// from build-web/ on the loopback address.
import { chromium } from 'playwright-core';
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../web/serve.mjs';

export const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const buildDir = process.env.TR_WEB_BUILD || join(root, 'build-web');

// The objects a player's taps go to ("Window/Button": the button somewhere
// in that window). `start`: the lobby's run button, then the start screen's.
export const flow = {
  start: ['WindowLobby/Button_RunGame', 'WindowStart/SkipWindow'],
  share: 'WindowShare/Close',  // over the lobby from the second launch on
  driveOn: 'WindowCrash/ButtonOk',
  steerLeft: 'ButtonLeft',
  steerRight: 'ButtonRight',
};

export function chromiumPath() {
  for (const p of [process.env.TR_CHROMIUM, '/usr/lib/chromium/chromium', '/usr/bin/chromium'])
    if (p && existsSync(p)) return p;
  return null;
}

export async function launch(extraArgs = []) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    // As on a phone: sound waits for the player's first gesture.
    '--autoplay-policy=user-gesture-required', ...extraArgs];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args });
}

export async function startServer() { return serve(buildDir, 0); }

// A phone held upright unless told otherwise.
export async function newPhone(browser, o = {}) {
  return browser.newContext({
    viewport: o.viewport || { width: 390, height: 844 },
    deviceScaleFactor: o.scale || 1,
    hasTouch: o.touch !== false,
    isMobile: o.touch !== false,
  });
}

// Opens the page and waits until the game runs. `faults` gathers console
// errors and uncaught exceptions; a test ends by checking it is empty.
export async function openGame(context, url, args = '--seed 7') {
  const page = await context.newPage();
  page.faults = [];
  page.on('console', (m) => { if (m.type() === 'error') page.faults.push(m.text()); });
  page.on('pageerror', (e) => page.faults.push(String(e)));
  await page.goto(url + '?args=' + encodeURIComponent(args));
  await waitReady(page);
  return page;
}

export async function waitReady(page) {
  await page.waitForFunction(() => window.tarmac && window.tarmac.ready(), null, { timeout: 60000 });
}

export const state = (page) => page.evaluate(() => window.tarmac.state());
export const rect = (page, path) => page.evaluate((p) => window.tarmac.rect(p), path);
export const command = (page, line) => page.evaluate((l) => window.tarmac.command(l), line);

export async function waitFor(page, fn, arg, timeout = 30000) {
  await page.waitForFunction(fn, arg, { timeout, polling: 50 });
}

// Game time, so that a slow software renderer waits longer rather than fails.
export async function waitGameSeconds(page, seconds) {
  const start = (await state(page)).game_seconds;
  await waitFor(page, (t) => window.tarmac.state().game_seconds >= t, start + seconds, 60000);
}

export async function centre(page, path) {
  const r = await rect(page, path);
  if (!r) throw new Error(`${path} is not on the screen`);
  return { x: r.x + r.w / 2, y: r.y + r.h / 2 };
}

// A finger's tap on a phone, a click where the page has no touch screen.
export async function tap(page, path) {
  const c = await centre(page, path);
  try {
    await page.touchscreen.tap(c.x, c.y);
  } catch (e) {
    if (!String(e).includes('hasTouch')) throw e;
    await page.mouse.click(c.x, c.y);
  }
}

// A finger held on an object for `seconds` of game time.
export async function hold(page, path, seconds) {
  const c = await centre(page, path);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: c.x, y: c.y, id: 1 }] });
  await waitGameSeconds(page, seconds);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}
