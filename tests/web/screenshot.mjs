// A picture of the browser build on a phone held upright (390x844 at device
// scale 3), a few seconds into a run with the autopilot steering.
//   node tests/web/screenshot.mjs docs/web-phone.png
import { launch, newPhone, openGame, startServer, waitGameSeconds } from './page.mjs';

const out = process.argv[2] || 'web-phone.png';
const browser = await launch();
const { server, url } = await startServer();
const ctx = await newPhone(browser, { scale: 3 });
const page = await openGame(ctx, url, '--seed 7 --autopilot');
await waitGameSeconds(page, 6);
await page.screenshot({ path: out });
await browser.close();
server.close();
console.log(`wrote ${out}`);
