// Screenshots of the web version as a player sees it on a phone (390 x 844 CSS
// pixels, touch), played with real taps: the title, the dress-up hub, the finish
// screen and the sliding puzzle at two device pixels a CSS pixel, the hub again at
// three (a phone's own density, from its 3x art), and the title on a phone turned
// sideways at three. Writes docs/web/*.png (the title and the hub are also the
// install sheet's screenshots). Each is taken once every frame of the dense art the
// game has asked for is in.
//
//   node tests/web/screenshots.mjs      (after scripts/web.sh --no-serve)
import { mkdirSync } from 'node:fs';
import path from 'node:path';

import { launch, phonePage, playScript, ROOT, startServer, waitReady, waitRoom } from './lib.mjs';

const OUT = path.join(ROOT, 'docs/web');
const TO_HUB = 'wait 330\ntap 240 500\nwait 30\ntap 392 64\nwait 30\ntap 120 672\nwait 30\ntap 240 420\nwait 60\ntap 210 316\nwait 60';
const SHOTS = [
  ['title.png', 'wait 330'],
  ['hub.png', TO_HUB],
  ['finish.png', `${TO_HUB}\ntap 400 730\nwait 60`],
  ['puzzle.png', 'wait 420\ntap 240 500\nwait 40\ntap 392 64\nwait 40\ntap 210 150\nwait 40\ntap 240 500\nwait 320\n' +
    'tap 239 465\nwait 14\ntap 239 332\nwait 14\ntap 372 332\nwait 20'],
  ['hub-3x.png', TO_HUB, { deviceScaleFactor: 3 }],
  ['landscape.png', 'wait 330', { width: 844, height: 390, deviceScaleFactor: 3 }],
];

mkdirSync(OUT, { recursive: true });
const site = await startServer();
const browser = await launch();
try {
  for (const [name, script, viewport = { deviceScaleFactor: 2 }] of SHOTS) {
    const { context, page } = await phonePage(browser, viewport);
    await page.goto(site.url);
    await waitReady(page);
    await waitRoom(page, 'room_start');
    await playScript(page, script);
    await page.waitForFunction(async () => (await window.silkward.artWaiting()) <= 0, { timeout: 60000 });
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    await page.screenshot({ path: path.join(OUT, name) });
    console.log(`${name}: ${await page.evaluate(() => window.silkward.room())}`);
    await context.close();
  }
} finally {
  await browser.close();
  await site.stop();
}
