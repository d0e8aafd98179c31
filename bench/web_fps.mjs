// Frames per second of the browser build in headless Chromium (SwiftShader
// WebGL2), at a desktop's 1280x720 and a phone's 390x844 upright at device
// scale 3, on maps 1, 5 and 10, beside a page that only clears. The frame
// rate is not capped at the display's (--disable-frame-rate-limit).
//   ./web.sh && node bench/web_fps.mjs [SECONDS] [GAME FLAGS]
// e.g. node bench/web_fps.mjs 8 --render-scale 0.5
import { command, launch, startServer, state, waitReady } from '../tests/web/page.mjs';

const seconds = Number(process.argv[2] || 6);
const flags = ['--seed 7 --autopilot', ...process.argv.slice(3)].join(' ');
const sizes = [
  { name: '1280x720', viewport: { width: 1280, height: 720 }, scale: 1 },
  { name: '390x844 @3', viewport: { width: 390, height: 844 }, scale: 3 },
];

const clearPage = `<!doctype html><body style="margin:0;overflow:hidden">
<canvas id=c style="width:100vw;height:100vh;display:block"></canvas><script>
const c = document.getElementById('c');
c.width = innerWidth * devicePixelRatio; c.height = innerHeight * devicePixelRatio;
const gl = c.getContext('webgl2', { antialias: false });
window.frames_ = 0;
(function f() { gl.clearColor(0.3, 0.5, 0.8, 1); gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT); window.frames_++; requestAnimationFrame(f); })();
</script>`;

async function rate(page, frames) {
  const f0 = await frames(), t0 = Date.now();
  await page.waitForTimeout(seconds * 1000);
  return ((await frames()) - f0) / ((Date.now() - t0) / 1000);
}

const browser = await launch(['--disable-frame-rate-limit', '--disable-gpu-vsync']);
const { server, url } = await startServer();
const rows = [];
for (const s of sizes) {
  const ctx = await browser.newContext({ viewport: s.viewport, deviceScaleFactor: s.scale });
  const clear = await ctx.newPage();
  await clear.setContent(clearPage);
  const row = { size: s.name, clear: await rate(clear, () => clear.evaluate(() => window.frames_)) };
  await clear.close();
  for (const map of [1, 5, 10]) {
    const page = await ctx.newPage();
    await page.goto(url + '?args=' + encodeURIComponent(flags));
    await waitReady(page);
    const wrong = await command(page, `map ${map}`);
    if (wrong) throw new Error(wrong);
    await page.waitForTimeout(3000);  // past the new map's first uploads
    row[`map ${map}`] = await rate(page, async () => (await state(page)).frames);
    const shown = (await state(page)).map;
    if (shown !== map) throw new Error(`map ${map} asked, map ${shown} shown`);
    await page.close();
  }
  await ctx.close();
  rows.push(row);
}
await browser.close();
server.close();
const cols = ['size', 'clear', 'map 1', 'map 5', 'map 10'];
console.log('| ' + cols.join(' | ') + ' |');
console.log('|' + cols.map(() => '---').join('|') + '|');
for (const r of rows) console.log('| ' + cols.map((c) => (typeof r[c] === 'number' ? r[c].toFixed(1) : r[c])).join(' | ') + ' |');
