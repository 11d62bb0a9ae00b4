// The dense art in Debian's headless Chromium (WebGL2 on SwiftShader): a phone at
// device scale 3 with the GPU drawing the canvas fetches the 3x art alone, and the
// 1x art's frames only once the player first touches the game, which then acts on
// that touch; once the dense frames are decoded the canvas is the native game's own
// 3x frame.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  catchDownloads, decodePng, gameWorker, inGameWorker, launch, NATIVE, phonePage, playScript, runNative, startServer,
  tapRoom, waitFrames, waitReady, waitRoom,
} from './lib.mjs';

// Levels of a channel the GPU's blending may round differently from the software.
const TOLERANCE = 3;
// The promotion screen, still once it has come in, and the same whatever the seed.
const TO_PROMOTION = 'wait 330\ntap 240 500\nwait 60\n';
// To the finish screen, the daily gift taken on the way, and the design saved there:
// the game's text (the gift's dialog, the counter) and its art in one picture.
const TO_FINISH = 'wait 330\ntap 240 500\nwait 30\ntap 392 64\nwait 30\ntap 120 672\nwait 30\ntap 240 420\n' +
  'wait 60\ntap 210 316\nwait 60\ntap 400 730\nwait 60\n';
const SAVE = 'tap 60 420\nwait 30\n';
// The daily gift's dialog, the game's text on it.
const TO_GIFT = 'wait 330\ntap 240 500\nwait 30\ntap 392 64\nwait 30\ntap 120 672\nwait 60\n';

// The native game on a script at 3x, its screenshot (and saved designs) in `out`.
function native(script, out) {
  writeFileSync(path.join(dir, `${out}.txt`), script);
  mkdirSync(path.join(dir, out, 'pictures'), { recursive: true });
  const r = spawnSync(NATIVE, ['--headless', '--density', '3', '--seed', '1', '--data', path.join(dir, out, 'data'),
    '--pictures', path.join(dir, out, 'pictures'), '--script', path.join(dir, `${out}.txt`),
    '--shot', path.join(dir, `${out}.png`)], { encoding: 'utf8', env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
  if (r.status !== 0) throw new Error(`the native game at 3x failed (${r.status}): ${r.stderr}`);
}

let browser, site, dir;

before(async () => {
  dir = mkdtempSync(path.join(os.tmpdir(), 'silkward-dense-'));
  native(TO_PROMOTION, 'shot');
  native(TO_FINISH + SAVE, 'design');
  native(TO_GIFT, 'gift');
  site = await startServer({ '/native/': dir });
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  if (site) await site.stop();
  if (dir) rmSync(dir, { recursive: true, force: true });
});

// The GPU's canvas against a screenshot of the native game the server has at `url`,
// within `box` ([x0, y0, x1, y1] of its pixels; all of it by default), and with
// `bright` only at the pixels that are bright (above half) in both.
function againstNative(page, url, box = null, tolerance = TOLERANCE, bright = false) {
  return page.evaluate(async (url, box, tolerance, bright) => {
    const { gpu: g } = await window.silkward.frames();
    if (!g) return { gpu: window.silkward.gpu };
    const shot = await createImageBitmap(await (await fetch(url)).blob(),
      { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
    const canvas = new OffscreenCanvas(shot.width, shot.height);
    const ctx = canvas.getContext('2d');
    ctx.drawImage(shot, 0, 0);
    const want = ctx.getImageData(0, 0, shot.width, shot.height).data;
    const [x0, y0, x1, y1] = box || [0, 0, shot.width, shot.height];
    const lum = (px, at) => 0.299 * px[at] + 0.587 * px[at + 1] + 0.114 * px[at + 2];
    let over = 0, max = 0, first = null, compared = 0;
    if (want.length === g.rgba.length) {
      for (let y = y0; y < y1; ++y) {
        for (let i = (y * shot.width + x0) * 4; i < (y * shot.width + x1) * 4; ++i) {
          const at = i & ~3;
          if (bright && (lum(want, at) <= 128 || lum(g.rgba, at) <= 128)) continue;
          ++compared;
          const d = Math.abs(g.rgba[i] - want[i]);
          if (d > max) max = d;
          if (d > tolerance && ++over === 1) first = [(i >> 2) % shot.width, y];
        }
      }
    }
    return { gpu: window.silkward.gpu, size: [g.width, g.height], native: [shot.width, shot.height], over, max, first,
      compared, waiting: await window.silkward.artWaiting() };
  }, url, box, tolerance, bright);
}

test('at device scale 3 the GPU draws the 3x art, fetched alone, as the native game draws it at 3x', async () => {
  const frames1x = (list) => list.filter((p) => /\/silkward-frames\.[0-9a-f]+\.pak(\.gz)?$/.test(p));
  // A page of 480 x 800 CSS pixels at 3 device pixels each: the canvas is 1440 x 2400.
  const { context, page } = await phonePage(browser, { width: 480, height: 800, deviceScaleFactor: 3 });
  // What the server is asked for, by the page and by the game's worker alike.
  const asked = [];
  const onRequest = (req) => asked.push(new URL(req.url, 'http://localhost').pathname);
  site.server.on('request', onRequest);
  try {
    await page.goto(site.url);
    await waitReady(page);
    await waitRoom(page, 'room_start');
    await waitFrames(page, 330);
    assert.deepEqual(frames1x(asked), [], 'the title needs no 1x frames');
    assert.ok(await page.evaluate(() => document.getElementById('screen').classList.contains('shown')));
    await tapRoom(page, 240, 500);
    await waitRoom(page, 'room_ads');
    await waitFrames(page, 60);
    await page.waitForFunction(async () => (await window.silkward.artWaiting()) === 0, { timeout: 60000 });
    const f = await againstNative(page, '/native/shot.png');
    assert.ok(f.gpu, 'the browser gave the page a WebGL2 context');
    assert.deepEqual(f.size, [1440, 2400]);
    assert.deepEqual(f.native, [1440, 2400]);
    assert.equal(f.waiting, 0);
    assert.equal(f.over, 0, `${f.over} channels off by more than ${TOLERANCE} (at most ${f.max}), the first at ${f.first}`);
    assert.equal(frames1x(asked).length, 1, 'the first touch brings the 1x frames');
    const art = asked.filter((p) => p.endsWith('.art'));
    assert.equal(art.length, 1, `the dense art fetched: ${art.join(', ')}`);
    assert.match(art[0], /\/silkward@3x\.[0-9a-f]+\.art$/);
  } finally {
    site.server.off('request', onRequest);
    await context.close();
  }
});

// The first picture under a folder, found wherever the game keeps its designs.
function firstPng(folder) {
  for (const e of readdirSync(folder, { withFileTypes: true, recursive: true })) {
    if (e.isFile() && e.name.endsWith('.png')) return path.join(e.parentPath || e.path, e.name);
  }
  return null;
}

test('at device scale 3 a saved design is the native game\'s 3x design', async () => {
  const { context, page } = await phonePage(browser, { width: 480, height: 800, deviceScaleFactor: 3 });
  const { folder, done, close } = await catchDownloads(browser, context);
  try {
    await page.goto(`${site.url}?seed=1`);
    await waitReady(page);
    await playScript(page, TO_FINISH);
    await waitRoom(page, 'room_finish');
    await page.waitForFunction(async () => (await window.silkward.artWaiting()) === 0, { timeout: 60000 });
    await tapRoom(page, 60, 420);  // Save
    await done;
    const got = decodePng(readFileSync(firstPng(folder)));
    const want = decodePng(readFileSync(firstPng(path.join(dir, 'design', 'pictures'))));
    assert.deepEqual([got.width, got.height], [1440, 2400]);
    assert.deepEqual([want.width, want.height], [1440, 2400]);
    let over = 0, max = 0, first = -1;
    for (let i = 0; i < want.rgba.length; ++i) {
      const d = Math.abs(got.rgba[i] - want.rgba[i]);
      max = Math.max(max, d);
      if (d > TOLERANCE && ++over === 1) first = i >> 2;
    }
    assert.equal(over, 0, `${over} channels off by more than ${TOLERANCE} (at most ${max}), the first at ` +
      `${first % 1440},${Math.floor(first / 1440)}`);
  } finally {
    await context.close();
    await close();
  }
});

test("at device scale 3 the game's text is drawn from the 3x fonts, as the native game draws it at 3x", async () => {
  const { context, page } = await phonePage(browser, { width: 480, height: 800, deviceScaleFactor: 3 });
  try {
    await page.goto(`${site.url}?seed=1`);
    await waitReady(page);
    await playScript(page, TO_GIFT);
    await page.waitForFunction(async () => (await window.silkward.artWaiting()) === 0, { timeout: 60000 });
    await waitFrames(page, 2);
    // The dialog's two lines, "Congratulations! You got" and "500 diamonds", over the
    // veil and the dialog's panel: one more translucent layer, rounded once more. The
    // text alone, where both are bright (the 1x text enlarged is off there by up to 136):
    // the hub's glints go on twinkling under the veil in their own time on each side,
    // and one may shine through beside a letter on one side only.
    const tolerance = TOLERANCE + 1;
    const f = await againstNative(page, '/native/gift.png', [3 * 90, 3 * 250, 3 * 395, 3 * 298], tolerance, true);
    assert.ok(f.gpu, 'the browser gave the page a WebGL2 context');
    assert.deepEqual(f.size, [1440, 2400]);
    assert.ok(f.compared > 4 * 12000, `the lines' pixels were compared (${f.compared / 4})`);
    // A glint behind a letter's edge on one side only brightens a few of them, by
    // a little (14 channels by at most 11 here); the 1x text is off in 30,000 and more.
    assert.ok(f.over <= f.compared / 1000,
      `${f.over} channels off by more than ${tolerance} (at most ${f.max}), the first at ${f.first}`);
  } finally {
    await context.close();
  }
});

// The 1x frames held back on their way, as on a slow link, until the test lets them
// through; the game's worker notes that it asked for them.
function slowFrames() {
  const fetch = self.fetch;
  self.framesGate = new Promise((resolve) => { self.openFramesGate = resolve; });
  self.fetch = (url, ...rest) => {
    if (!String(url).includes('silkward-frames')) return fetch(url, ...rest);
    self.framesAsked = true;
    return self.framesGate.then(() => fetch(url, ...rest));
  };
}

test('while the 1x frames are on their way the game plays on the dense art, and waits for them to pick colours', async () => {
  const script = readFileSync(new URL('./scripts/colour.txt', import.meta.url), 'utf8');
  const enter = script.lastIndexOf('tap 90 590');  // the colour room's button
  const native = decodePng(runNative('colour.txt').png);
  const { context, page } = await phonePage(browser);
  try {
    inGameWorker(page, slowFrames);
    await page.goto(`${site.url}?seed=1`);
    await waitReady(page);
    // The title, the promotion, the gift, the hub and a purchase, all without them.
    await playScript(page, script.slice(0, enter + 'tap 90 590'.length));
    await waitRoom(page, 'room_dressup_hijab_c');
    const worker = gameWorker(page);
    assert.ok(await worker.evaluate(() => self.framesAsked), 'the colour room asked for the 1x frames');
    const stood = await page.evaluate(() => window.silkward.frame());
    await new Promise((resolve) => setTimeout(resolve, 1500));
    assert.equal(await page.evaluate(() => window.silkward.frame()), stood, 'the game stands still until they are in');
    await worker.evaluate(() => self.openFramesGate());
    await playScript(page, script.slice(enter + 'tap 90 590'.length));
    const soft = await page.evaluate(async () => Array.from((await window.silkward.frames()).soft));
    for (const [cx, cy] of [[320, 196], [424, 196]]) {
      for (let y = cy - 4; y <= cy + 4; ++y) {
        for (let x = cx - 4; x <= cx + 4; ++x) {
          const i = 4 * (y * 480 + x);
          assert.deepEqual(soft.slice(i, i + 3), [...native.rgba.subarray(i, i + 3)], `the swatch at ${x},${y}`);
        }
      }
    }
  } finally {
    await context.close();
  }
});
