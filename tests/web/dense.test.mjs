// The dense art in Debian's headless Chromium (WebGL2 on SwiftShader): a phone at
// device scale 3 with the GPU drawing the canvas fetches the 3x art alone, and the
// 1x art's frames only once the player first touches the game, which then acts on
// that touch; once the dense frames are decoded the canvas is the native game's own
// 3x frame.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { launch, NATIVE, phonePage, startServer, tapRoom, waitFrames, waitReady, waitRoom } from './lib.mjs';

// Levels of a channel the GPU's blending may round differently from the software.
const TOLERANCE = 3;
// The promotion screen, still once it has come in, and the same whatever the seed.
const TO_PROMOTION = 'wait 330\ntap 240 500\nwait 60\n';

let browser, site, dir;

before(async () => {
  dir = mkdtempSync(path.join(os.tmpdir(), 'silkward-dense-'));
  writeFileSync(path.join(dir, 'script.txt'), TO_PROMOTION);
  const r = spawnSync(NATIVE, ['--headless', '--density', '3', '--data', path.join(dir, 'data'),
    '--pictures', path.join(dir, 'pictures'), '--script', path.join(dir, 'script.txt'),
    '--shot', path.join(dir, 'shot.png')], { encoding: 'utf8', env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
  if (r.status !== 0) throw new Error(`the native game at 3x failed (${r.status}): ${r.stderr}`);
  site = await startServer({ '/native/': dir });
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  if (site) await site.stop();
  if (dir) rmSync(dir, { recursive: true, force: true });
});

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
    const f = await page.evaluate(async (tolerance) => {
      const { gpu: g } = await window.silkward.frames();
      if (!g) return { gpu: window.silkward.gpu };
      const shot = await createImageBitmap(await (await fetch('/native/shot.png')).blob(),
        { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
      const canvas = new OffscreenCanvas(shot.width, shot.height);
      const ctx = canvas.getContext('2d');
      ctx.drawImage(shot, 0, 0);
      const want = ctx.getImageData(0, 0, shot.width, shot.height).data;
      let over = 0, max = 0, first = -1;
      if (want.length === g.rgba.length) {
        for (let i = 0; i < want.length; ++i) {
          const d = Math.abs(g.rgba[i] - want[i]);
          if (d > max) max = d;
          if (d > tolerance && ++over === 1) first = i >> 2;
        }
      }
      return { gpu: window.silkward.gpu, size: [g.width, g.height], native: [shot.width, shot.height], over, max,
        first: first < 0 ? null : [first % shot.width, Math.floor(first / shot.width)],
        waiting: await window.silkward.artWaiting() };
    }, TOLERANCE);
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
