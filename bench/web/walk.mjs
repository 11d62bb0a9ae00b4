// The walks of bench/walks played on the page in real time, as a player's finger
// would: touches at the game's points, the back key, the system question answered
// on the page's own dialog, and waits counted in the game's frames. Screenshots are
// the headless runner's business and are skipped here.
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';

import { ROOT } from '../../tests/web/lib.mjs';

export const WALKS = path.join(ROOT, 'bench/walks');

// The walks a browser can play: all but those that need the SD card to be missing
// (a page's pictures are downloads, which cannot be).
export function readWalks(only = null) {
  return readdirSync(WALKS).filter((f) => f.endsWith('.txt')).sort().map((f) => {
    const text = readFileSync(path.join(WALKS, f), 'utf8');
    const marks = text.split('\n').filter((l) => l.startsWith('#@ ')).map((l) => l.slice(3).trim().split(/\s+/));
    const save = marks.find(([what]) => what === 'save');
    return {
      name: f.replace(/\.txt$/, ''),
      lines: text.split('\n'),
      save: save ? readFileSync(path.join(WALKS, save[1]), 'utf8') : null,
      playable: !marks.some(([what, arg]) => what === 'pictures' && arg === 'missing'),
    };
  }).filter((w) => w.playable && (!only || only.includes(w.name)));
}

export function walkFrames(walk) {
  return walk.lines.reduce((n, l) => n + (/^wait\s+(\d+)/.exec(l)?.[1] | 0), 0);
}

// Waits until the game has drawn `n` more frames.
async function waitGame(page, n, timeout = 120000) {
  let timer;
  try {
    await Promise.race([
      page.evaluate((k) => window.silkwardBenchWait(k), n),
      new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`no ${n} frames in ${timeout} ms`)), timeout); }),
    ]);
  } finally {
    clearTimeout(timer);
  }
}

// Plays `walk` on a page whose game is running. `chunk(framesSoFar)` is called
// between lines, so the caller can cut a long walk into pieces (a trace each).
export async function playWalk(page, walk, chunk = async () => {}) {
  const box = await page.evaluate(() => {
    const b = window.silkward.gameRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  const at = (x, y) => [box.left + (x * box.width) / 480, box.top + (y * box.height) / 800];
  // A test ad over the game is closed as a player closes it, before the next touch.
  const clearAd = () => page.evaluate(() => {
    const ad = document.getElementById('interstitial');
    if (ad && !ad.hidden) document.getElementById('interstitial-close').click();
  });
  let played = 0;
  for (const raw of walk.lines) {
    const [cmd, ...args] = raw.replace(/#.*/, '').trim().split(/\s+/);
    if (!cmd) continue;
    const [x, y] = args.map(Number);
    if (cmd === 'wait') {
      await waitGame(page, x);
      played += x;
      await chunk(played);
    } else if (cmd === 'tap') {
      await clearAd();
      await page.touchscreen.tap(...at(x, y));
    } else if (cmd === 'press') {
      await clearAd();
      await page.touchscreen.touchStart(...at(x, y));
    } else if (cmd === 'move') {
      await page.touchscreen.touchMove(...at(x, y));
    } else if (cmd === 'release') {
      await page.touchscreen.touchEnd();
    } else if (cmd === 'back') {
      await page.keyboard.press('Escape');
    } else if (cmd === 'answer') {
      await page.waitForFunction(() => document.getElementById('question').open, { timeout: 10000 });
      await page.click(args[0] === 'yes' ? '#question-yes' : '#question-no');
    } else if (cmd !== 'shot') {
      throw new Error(`${walk.name}: "${raw}" is not played on the page`);
    }
  }
  return played;
}
