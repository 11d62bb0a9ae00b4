// The web version against the native game, in one run on this machine:
//   - the first download (the files the service worker keeps),
//   - start to title in headless Chromium from a local server, on a first visit and
//     on a later one (from the service worker's cache),
//   - the cost of one frame in the heaviest rooms, web and native, each measured as
//     the difference between a replay that stays 1200 frames longer in the room and
//     one that does not (so start-up, loading and the walk there cancel out).
//
//   node bench/web/frame_cost.mjs        (after scripts/web.sh --no-serve; build/silkward for native)
import { mkdtempSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {
  launch, phonePage, runNative, runWeb, SCRIPTS, SITE, startServer, waitReady, waitRoom,
} from '../../tests/web/lib.mjs';

const STAY = 1200, REPEAT = 3;

// A finger held down and moved every frame, to and fro between two points.
function drag(x0, y0, x1, y1) {
  const lines = [`press ${x0} ${y0}`];
  for (let i = 0; i < STAY; ++i) {
    const t = (i % 120) / 60, k = t <= 1 ? t : 2 - t;
    lines.push(`move ${Math.round(x0 + (x1 - x0) * k)} ${Math.round(y0 + (y1 - y0) * k)}`, 'wait 1');
  }
  return `${lines.join('\n')}\nrelease\n`;
}

// Each room with what is done there for the measured frames: nothing (the room's own
// animation), or a finger dragging the hub's wheel or across the colour room's shade box.
const ROOMS = [
  ['main menu', 'menu.txt', `wait ${STAY}\n`],
  ['dress-up hub', 'hub.txt', `wait ${STAY}\n`],
  ['hub, wheel dragged', 'hub.txt', drag(60, 300, 60, 600)],
  ['colour room', 'colour.txt', `wait ${STAY}\n`],
  ['colour, shade dragged', 'colour.txt', drag(300, 440, 420, 540)],
  ['finish screen', 'finish.txt', `wait ${STAY}\n`],
  ['sliding puzzle', 'puzzle.txt', `wait ${STAY}\n`],
];

function downloadBytes() {
  const worker = readFileSync(path.join(SITE, 'sw.js'), 'utf8');
  const files = JSON.parse(worker.match(/const FILES = (\[.*\]);/)[1]).filter((f) => f !== './');
  return files.reduce((sum, f) => sum + statSync(path.join(SITE, f)).size, 0);
}

const tmp = mkdtempSync(path.join(os.tmpdir(), 'silkward-bench-'));
ROOMS.forEach(([, script, stay], n) => {
  const text = readFileSync(path.join(SCRIPTS, script), 'utf8');
  writeFileSync(path.join(tmp, `${n}.txt`), text);
  writeFileSync(path.join(tmp, `long-${n}.txt`), `${text}\n${stay}`);
});
const site = await startServer({ '/bench/': tmp });
const browser = await launch();
try {
  console.log(`first download: ${(downloadBytes() / 1e6).toFixed(1)} MB`);

  const { context, page } = await phonePage(browser);
  for (const visit of ['first visit', 'later visit']) {
    if (visit === 'first visit') await page.goto(site.url);
    else {
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
      await page.reload();
    }
    await waitReady(page, 30000);
    await waitRoom(page, 'room_start');
    await page.waitForFunction(() => window.silkward.titleAt !== null);
    const ms = await page.evaluate(() => window.silkward.titleAt);
    console.log(`start to title, ${visit}: ${ms.toFixed(0)} ms`);
  }
  await context.close();

  console.log(`\nframe cost (ms per frame, fastest of ${REPEAT} runs each; ${STAY} frames in the room)`);
  console.log('room                    native    web   web/native');
  for (const [n, [room]] of ROOMS.entries()) {
    const best = async (run) => {
      let long = Infinity, short = Infinity;
      for (let i = 0; i < REPEAT; ++i) {
        long = Math.min(long, await run(`long-${n}.txt`));
        short = Math.min(short, await run(`${n}.txt`));
      }
      return (long - short) / STAY;
    };
    const native = await best(async (s) => runNative(path.join(tmp, s)).ms);
    const web = await best(async (s) => (await runWeb(browser, site.url, `bench/${s}`)).ms);
    console.log(`${room.padEnd(22)} ${native.toFixed(3).padStart(7)} ${web.toFixed(3).padStart(7)} ` +
      `${(web / native).toFixed(2).padStart(8)}x`);
  }
} finally {
  await browser.close();
  await site.stop();
}
