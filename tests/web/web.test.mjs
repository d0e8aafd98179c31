// The browser build in headless Chromium, touched as a phone's player would:
// every tap and hold goes through the page's touch events to the game.
// ./test.sh runs these when build-web/ exists (./web.sh builds it).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  command, flow, hold, launch, newPhone, openGame, rect, startServer, state, tap, waitFor,
  waitGameSeconds, waitReady,
} from './page.mjs';

let browser, server, url;
before(async () => {
  ({ server, url } = await startServer());
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

// From the page's first frame to a running road, through the start window once there is one.
async function toTheRun(page) {
  await waitFor(page, (p) => !!window.tarmac.rect(p), flow.start[0]);
  // From the second launch on the share window opens over the lobby.
  if (await rect(page, flow.share)) await tap(page, flow.share);
  for (const button of flow.start) {
    await waitFor(page, (p) => !!window.tarmac.rect(p), button);
    await tap(page, button);
  }
  await waitGameSeconds(page, 0.5);
}

// An "Enemy" box across the lane ahead: the car drives into it within a second.
async function crash(page) {
  const s = await state(page);
  const crashes = s.crashes;
  assert.equal(await command(page, `obstacle ${s.x.toFixed(2)} ${(s.z + 20).toFixed(2)}`), '');
  await waitFor(page, (n) => window.tarmac.state().crashes > n, crashes);
}

function noFaults(page) {
  assert.deepEqual(page.faults, [], 'the console shows no errors');
}

describe('the page on a phone', () => {
  test('fills the screen upright and sideways, with the steering zones under the thumbs', async () => {
    const ctx = await newPhone(browser, { scale: 2 });
    const fetched = [];
    ctx.on('request', (r) => fetched.push(new URL(r.url()).pathname));
    const page = await openGame(ctx, url);
    await toTheRun(page);
    assert.ok(fetched.includes('/index.data'), 'the fonts come packed');
    assert.deepEqual(fetched.filter((p) => p.startsWith('/fonts/')), [], 'no CJK font for an English game');
    for (const size of [{ width: 390, height: 844 }, { width: 844, height: 390 }]) {
      await page.setViewportSize(size);
      await waitFor(page, (w) => document.getElementById('canvas').width === w * 2, size.width);
      const canvas = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        const r = c.getBoundingClientRect();
        return { w: r.width, h: r.height, pw: c.width, ph: c.height };
      });
      assert.deepEqual(canvas, { w: size.width, h: size.height, pw: size.width * 2, ph: size.height * 2 });
      await waitGameSeconds(page, 0.2);  // laid out for the new size
      const left = await rect(page, flow.steerLeft);
      const right = await rect(page, flow.steerRight);
      assert.ok(left && right, 'both steering zones are shown');
      assert.ok(left.x + left.w <= size.width / 2 + 1 && right.x >= size.width / 2 - 1, 'left half, right half');
      assert.ok(left.y + left.h >= size.height * 0.9 && right.y + right.h >= size.height * 0.9, 'at the bottom');
    }
    noFaults(page);
    await ctx.close();
  });

  test('keeps the browser\'s own gestures off the game and asks for fullscreen on the first tap', async () => {
    const ctx = await newPhone(browser);
    await ctx.addInitScript(() => {
      window.fullscreenAsks = 0;
      const ask = Element.prototype.requestFullscreen;
      Element.prototype.requestFullscreen = function (...a) { window.fullscreenAsks++; return ask.apply(this, a); };
    });
    const page = await openGame(ctx, url);
    const css = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const s = getComputedStyle(c), b = getComputedStyle(document.body);
      const e = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      c.dispatchEvent(e);
      return { touch: s.touchAction, overscroll: b.overscrollBehaviorY, select: b.userSelect, menu: e.defaultPrevented,
        zoom: document.querySelector('meta[name=viewport]').content.includes('user-scalable=no') };
    });
    assert.deepEqual(css, { touch: 'none', overscroll: 'none', select: 'none', menu: true, zoom: true });
    assert.equal(await page.evaluate(() => window.fullscreenAsks), 0);
    await page.touchscreen.tap(200, 300);
    await page.touchscreen.tap(200, 300);
    assert.equal(await page.evaluate(() => window.fullscreenAsks), 1, 'asked once, on the first tap');
    noFaults(page);
    await ctx.close();
  });
});

describe('playing', () => {
  test('holding a steering zone steers that way', async () => {
    const ctx = await newPhone(browser);
    const page = await openGame(ctx, url, '--seed 7 --empty-road');
    await toTheRun(page);
    await waitGameSeconds(page, 1.5);  // up to speed
    // The heading answers the wheel at once (x lags behind it): degrees,
    // 0 along the road, growing to the right.
    const heading = async () => ((await state(page)).yaw + 540) % 360 - 180;
    const h0 = await heading();
    await hold(page, flow.steerRight, 0.5);
    const h1 = await heading();
    assert.ok(h1 > h0 + 3, `right turns the car right (heading ${h0} -> ${h1})`);
    await hold(page, flow.steerLeft, 1);
    const h2 = await heading();
    assert.ok(h2 < h1 - 3, `left turns it left (heading ${h1} -> ${h2})`);
    noFaults(page);
    await ctx.close();
  });

  test('after a crash the drive-on tap starts a new run, and the best survives a reload', async () => {
    const ctx = await newPhone(browser);
    const page = await openGame(ctx, url, '--seed 7 --empty-road');
    await toTheRun(page);
    await waitGameSeconds(page, 3);
    await crash(page);
    await waitFor(page, (p) => !!window.tarmac.rect(p), flow.driveOn);
    const wreck = await state(page);
    assert.ok(wreck.distance > 0, `the run went somewhere (${JSON.stringify(wreck)})`);
    assert.ok(wreck.best > 0, 'a first run sets the best');

    await tap(page, flow.driveOn);
    await waitFor(page, (p) => !window.tarmac.rect(p), flow.driveOn);
    await waitGameSeconds(page, 1.5);  // from rest, through neutral into first
    const fresh = await state(page);
    assert.ok(fresh.distance < wreck.distance && fresh.speed_kmh > 5, 'a new run from the start');
    assert.equal(fresh.best, wreck.best);

    // Written through to IndexedDB by now: the reload reads it back.
    await waitFor(page, () => window.tarmac.storeSyncs() > 0 && !window.tarmac.storeSyncing());
    await page.reload();
    await waitReady(page);
    assert.equal((await state(page)).best, wreck.best, 'the best distance is still there');
    noFaults(page);
    await ctx.close();
  });

  test('choosing Japanese fetches the CJK font, and the game goes on', async () => {
    const ctx = await newPhone(browser);
    const page = await openGame(ctx, url);
    await toTheRun(page);
    const cjk = page.waitForResponse((r) => r.url().endsWith('/fonts/NotoSansCJK-Regular.ttc') && r.ok());
    assert.equal(await command(page, 'language Japanese'), '');
    await cjk;
    await waitGameSeconds(page, 0.5);
    noFaults(page);
    await ctx.close();
  });

  test('Escape leaves the game running: a page cannot close its tab', async () => {
    const ctx = await newPhone(browser, { touch: false, viewport: { width: 1280, height: 720 } });
    const page = await openGame(ctx, url);
    await toTheRun(page);
    await page.keyboard.press('Escape');
    await waitGameSeconds(page, 0.5);
    noFaults(page);
    await ctx.close();
  });

  test('sound starts with the first tap', async () => {
    const ctx = await newPhone(browser);
    const page = await openGame(ctx, url);
    // The sound device opens a few frames into the start-up.
    await waitFor(page, () => window.tarmac.soundState() !== 'none');
    await waitGameSeconds(page, 0.5);
    assert.equal(await page.evaluate(() => window.tarmac.soundState()), 'suspended', 'silent before a gesture');
    // The taps through the lobby and the start screen are the first gestures.
    await toTheRun(page);
    await waitFor(page, () => window.tarmac.soundState() === 'running');
    await waitFor(page, () => window.tarmac.playingSources() > 0);
    noFaults(page);
    await ctx.close();
  });
});
