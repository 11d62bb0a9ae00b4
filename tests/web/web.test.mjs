// The web version in Debian's headless Chromium, on a phone-sized viewport with
// touch: it starts and reaches the title; real taps walk from the title to a
// purchase and back; the purchase outlives a reload and the server going away; the
// back gesture asks the quit question; and its replay mode draws the very same
// frames and dumps the very same state as the native headless game.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { serve } from '../../tools/web/serve.mjs';
import {
  catchDownloads, decodePng, launch, PHONE, phonePage, playScript, readSave, runNative, runWeb, SITE, startServer, tapRoom, waitFrames,
  waitReady, waitRoom, withPhone,
} from './lib.mjs';

let browser, site;

before(async () => {
  site = await startServer();
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  if (site) await site.stop();
});

// A save the player brought along: diamonds to spend and the gift already taken.
const STORED_SAVE = '[player]\ncoins=1000\nfirst=0\n';

function iniValue(text, section, key) {
  let current = '';
  for (const line of (text || '').split('\n')) {
    const s = line.match(/^\[(.*)\]$/);
    if (s) current = s[1];
    else if (current === section && line.startsWith(`${key}=`)) return line.slice(key.length + 1);
  }
  return undefined;
}

// From the stored save of 1000 diamonds, through the menu to the hijab room, where
// the 200-diamond hijab is bought.
async function buyAHijab(page) {
  await page.goto(site.url);
  await waitReady(page);
  await storeSave(page, STORED_SAVE);
  await page.reload();
  await waitReady(page);
  await playScript(page, 'wait 330\ntap 240 500\nwait 30\ntap 392 64\nwait 40\ntap 210 316\nwait 45\n' +
    'tap 60 336\nwait 60\ntap 90 590\nwait 10\ntap 120 420');
  await page.waitForFunction(async () => (await window.silkward.dump()).globals.coin < 1000, { polling: 'raf', timeout: 10000 });
}

async function storeSave(page, text) {
  await page.evaluate(async (t) => {
    window.silkward.FS.writeFile('/data/gamedata.ini', t);
    await window.silkward.flush();
  }, text);
}

describe('the game in a phone browser', () => {
  test('loads, fills the screen at 3:5 and reaches the title', async () => {
    await withPhone(browser, async ({ page }) => {
      await page.goto(site.url);
      await waitReady(page);
      await waitRoom(page, 'room_start');
      await waitFrames(page, 10);
      const box = await page.evaluate(() => {
        const r = window.silkward.gameRect();
        const [pw, ph] = window.silkward.store();
        return { w: r.width, h: r.height, left: r.left, top: r.top, pw, ph,
          vw: innerWidth, vh: innerHeight, scroll: document.scrollingElement.scrollHeight,
          touch: getComputedStyle(document.getElementById('touch')).touchAction,
          loading: document.getElementById('loading').hidden };
      });
      assert.equal(box.w, box.vw, 'the width fills a portrait phone');
      assert.ok(Math.abs(box.h - (box.w * 5) / 3) < 0.5, `3:5, not ${box.w} x ${box.h}`);
      assert.ok(box.top >= 0 && box.top + box.h <= box.vh + 0.5, 'letterboxed inside the viewport');
      assert.deepEqual([box.pw, box.ph], [box.vw * 3, box.vh * 3], 'the whole page drawn at the device pixel ratio');
      assert.equal(box.scroll, box.vh, 'nothing to scroll');
      assert.equal(box.touch, 'none');
      assert.ok(box.loading, 'the loading notice is gone');
      // The canvas shows the game's picture, not a blank.
      const shot = decodePng(Buffer.from(await page.screenshot({ clip: { x: box.left, y: box.top, width: box.w, height: box.h } })));
      const seen = new Set();
      for (let i = 0; i < shot.rgba.length; i += 4 * 997) seen.add(shot.rgba.readUInt32BE(i) >>> 8);
      const colours = seen.size;
      assert.ok(colours > 20, `the title has colours (${colours})`);
      // Once the phone's own art is in (on a busy machine it may still be decoding):
      await page.waitForFunction(async () => (await window.silkward.artWaiting()) <= 0, { timeout: 30000 });
      await waitFrames(page, 3);
      // The bars above and below show the room's backdrop, mirrored and dimmed: the
      // rows beside the game's edge are its own colours, darker (left of the test banner).
      const from = 55, strip = decodePng(Buffer.from(await page.screenshot(
        { clip: { x: 0, y: from, width: 60, height: box.top - from + 4 } })));
      const edge = Math.round((box.top - from) * 3);
      const light = (rows) => {
        let sum = 0, n = 0;
        const kinds = new Set();
        for (const y of rows) {
          for (let x = 0; x < strip.width; ++x) {
            const i = 4 * (y * strip.width + x);
            sum += strip.rgba[i] + strip.rgba[i + 1] + strip.rgba[i + 2];
            kinds.add(strip.rgba.readUInt32BE(i) >>> 8);
            ++n;
          }
        }
        return { mean: sum / n, kinds: kinds.size };
      };
      const range = (a, b) => Array.from({ length: b - a }, (_, i) => a + i);
      assert.ok(light(range(0, edge - 1)).kinds > 20, 'the bar is not one flat colour');
      const bar = light(range(edge - 6, edge - 1)), game = light(range(edge + 1, edge + 6));
      assert.ok(bar.mean < game.mean * 0.9 && bar.mean > game.mean * 0.2, `dimmed: ${bar.mean} beside ${game.mean}`);
      // Turned sideways or on a tablet, the picture keeps 3:5, whole and centred.
      for (const viewport of [{ width: 844, height: 390 }, { width: 820, height: 1180 }]) {
        await page.setViewport({ ...viewport, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
        await waitFrames(page, 2);
        const r = await page.evaluate(() => {
          const b = window.silkward.gameRect();
          return { w: b.width, h: b.height, cx: b.left + b.width / 2, cy: b.top + b.height / 2 };
        });
        assert.ok(Math.abs(r.h - (r.w * 5) / 3) < 0.5 && r.w <= viewport.width && r.h <= viewport.height + 0.5,
          `3:5 inside ${viewport.width} x ${viewport.height}: ${r.w} x ${r.h}`);
        assert.ok(Math.abs(r.cx - viewport.width / 2) < 1 && Math.abs(r.cy - viewport.height / 2) < 1, 'centred');
        assert.ok(r.w === viewport.width || Math.abs(r.h - viewport.height) < 0.5, 'as large as it fits');
      }
      await page.setViewport(PHONE);
      await waitFrames(page, 2);
      // The labelled test banner comes in at the top right of the display, as the game places it.
      await waitFrames(page, 140);
      const banner = await page.$eval('#banner', (b) => ({ hidden: b.hidden, text: b.textContent,
        right: b.getBoundingClientRect().right, top: b.getBoundingClientRect().top, vw: innerWidth }));
      assert.equal(banner.hidden, false);
      assert.match(banner.text, /Test Ad/);
      assert.deepEqual([banner.right, banner.top], [banner.vw, 0]);
    });
  });

  test('turned either way at any density, the game stands upright, whole, centred and on whole device pixels', async () => {
    // What the page shows: the canvas in device pixels, its backing store, the hint
    // to turn the phone and the test banner.
    const look = (page) => page.evaluate(() => {
      const c = document.getElementById('screen');
      const r = window.silkward.gameRect(), s = c.getBoundingClientRect(), dpr = devicePixelRatio;
      const b = document.getElementById('banner').getBoundingClientRect();
      return { left: r.left * dpr, top: r.top * dpr, w: r.width * dpr, h: r.height * dpr, store: window.silkward.store(),
        canvas: [s.left * dpr, s.top * dpr, s.width * dpr, s.height * dpr],
        cw: r.width, ch: r.height, cx: r.left + r.width / 2, cy: r.top + r.height / 2, vw: innerWidth, vh: innerHeight,
        transform: getComputedStyle(c).transform, hint: !document.getElementById('turn-hint').hidden,
        banner: { left: b.left, right: b.right, top: b.top, bottom: b.bottom,
          hidden: document.getElementById('banner').hidden } };
    });
    const whole = (v) => Math.abs(v - Math.round(v)) < 0.05;
    for (const phone of [{ width: 390, height: 844, deviceScaleFactor: 3 }, { width: 412, height: 915, deviceScaleFactor: 2.625 }]) {
      await withPhone(browser, async ({ page }) => {
        await page.goto(site.url);
        await waitReady(page);
        await waitRoom(page, 'room_start');
        await page.waitForFunction(() => !document.getElementById('banner').hidden, { timeout: 20000 });
        const turned = { ...phone, width: phone.height, height: phone.width };
        for (const [viewport, sideways] of [[phone, false], [turned, true], [phone, false]]) {
          const name = `${viewport.width} x ${viewport.height} x ${viewport.deviceScaleFactor}`;
          await page.setViewport({ ...viewport, isMobile: true, hasTouch: true });
          await waitFrames(page, 3);
          const v = await look(page);
          assert.ok([v.left, v.top, v.w, v.h].every(whole), `${name}: on whole device pixels (${JSON.stringify(v)})`);
          assert.ok(v.canvas.every(whole), `${name}: the canvas on whole device pixels (${v.canvas})`);
          assert.deepEqual(v.store, [Math.round(v.canvas[2]), Math.round(v.canvas[3])], `${name}: the store is the shown size`);
          assert.equal(Math.round(v.w) * 5, Math.round(v.h) * 3, `${name}: exactly 3:5`);
          assert.equal(v.transform, 'none', `${name}: upright`);
          assert.ok(Math.abs(v.cx - v.vw / 2) < 1 && Math.abs(v.cy - v.vh / 2) < 1, `${name}: centred`);
          const spare = sideways ? v.vh * viewport.deviceScaleFactor - v.h : v.vw * viewport.deviceScaleFactor - v.w;
          assert.ok(spare >= 0 && spare < 5, `${name}: as large as fits (${spare} device pixels spare)`);
          assert.equal(v.hint, sideways, `${name}: the hint to turn the phone only when it is sideways`);
          // The banner keeps to the display's top right corner, where the game put it;
          // sideways that is beside the game, not over it.
          assert.equal(v.banner.hidden, false);
          assert.deepEqual([v.banner.right, v.banner.top], [v.vw, 0], `${name}: the banner went along`);
          if (sideways) assert.ok(v.banner.left >= v.cx + v.cw / 2 - 0.5, `${name}: the banner is beside the game`);
        }
      }, phone);
    }
  });

  test('with ?gpu=0 the worker draws the software frame, enlarged into the same place', async () => {
    await withPhone(browser, async ({ page }) => {
      await page.goto(`${site.url}?gpu=0`);
      await waitReady(page);
      await waitRoom(page, 'room_start');
      await waitFrames(page, 200);
      const r = await page.evaluate(() => ({ gpu: window.silkward.gpu, rect: window.silkward.gameRect() }));
      assert.equal(r.gpu, false);
      const shot = decodePng(Buffer.from(await page.screenshot({ clip: { x: r.rect.left, y: r.rect.top,
        width: r.rect.width, height: r.rect.height } })));
      const seen = new Set();
      for (let i = 0; i < shot.rgba.length; i += 4 * 997) seen.add(shot.rgba.readUInt32BE(i) >>> 8);
      assert.ok(seen.size > 20, `the title has colours (${seen.size})`);
      // The bars are the page's own colour (below the game, where no banner comes), once
      // the canvas has taken the page's size.
      const barColour = async () => decodePng(Buffer.from(await page.screenshot({ clip: { x: 0,
        y: r.rect.top + r.rect.height + 20, width: 40, height: 20 } }))).rgba.readUInt32BE(0) >>> 8;
      let bar = await barColour();
      for (let tries = 0; bar !== 0x2b1630 && tries < 20; ++tries) {
        await new Promise((done) => setTimeout(done, 250));
        bar = await barColour();
      }
      assert.equal(bar, 0x2b1630);
    });
  });

  test('the site works from any folder of a host, its service worker kept to that folder', async () => {
    const empty = mkdtempSync(path.join(os.tmpdir(), 'silkward-host-'));
    const server = await serve(empty, 0, '127.0.0.1', { '/games/silkward/': SITE });
    const url = `http://127.0.0.1:${server.address().port}/games/silkward/`;
    try {
      await withPhone(browser, async ({ page }) => {
        await page.goto(url);
        await waitReady(page);
        await waitRoom(page, 'room_start');
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
        const scope = await page.evaluate(() => navigator.serviceWorker.ready.then((r) => r.scope));
        assert.equal(scope, url);
      });
    } finally {
      server.closeAllConnections();
      await new Promise((r) => server.close(r));
      rmSync(empty, { recursive: true, force: true });
    }
  });

  test('taps walk from the title to a purchase and back, and a reload keeps it, with or without the server', async () => {
    const { context, page } = await phonePage(browser);
    try {
      await page.goto(site.url);
      await waitReady(page);
      await storeSave(page, STORED_SAVE);
      await page.reload();
      await waitReady(page);
      await waitRoom(page, 'room_start');
      assert.equal((await page.evaluate(async () => (await window.silkward.dump()).globals.coin)), 1000, 'the stored save is read');

      await waitFrames(page, 330);
      await tapRoom(page, 240, 500);  // Start
      await waitRoom(page, 'room_ads');
      await waitFrames(page, 30);
      await tapRoom(page, 392, 64);  // past the promotion
      await waitRoom(page, 'room_menu');
      await waitFrames(page, 40);
      await tapRoom(page, 210, 316);  // Dress Up
      await waitRoom(page, 'room_dressup_main');
      await waitFrames(page, 45);
      await tapRoom(page, 60, 336);  // the hijab
      await waitRoom(page, 'room_dressup_hijab');
      await waitFrames(page, 60);
      await tapRoom(page, 90, 590);  // a priced hijab: the buy dialog
      await waitFrames(page, 10);
      await tapRoom(page, 120, 420);  // Yes
      await page.waitForFunction(async () => (await window.silkward.dump()).globals.coin < 1000, { timeout: 10000 });
      const coins = await page.evaluate(async () => (await window.silkward.dump()).globals.coin);
      assert.equal(coins, 800, 'the hijab cost 200 diamonds');
      await waitFrames(page, 60);
      await page.keyboard.press('Escape');  // back to the hub
      await waitRoom(page, 'room_dressup_main');

      const saved = await readSave(page);
      assert.equal(iniValue(saved, 'player', 'coins'), '800');
      const owned = (saved.split('[hijab]')[1] || '').split('[')[0].trim();
      assert.notEqual(owned, '', 'the hijab section records the purchase');

      // A reload continues from IndexedDB: the same balance and the same item owned.
      await page.reload();
      await waitReady(page);
      await waitRoom(page, 'room_start');
      assert.equal(await page.evaluate(async () => (await window.silkward.dump()).globals.coin), 800);
      assert.equal(await readSave(page), saved);

      // With the server gone, the service worker still starts the game, save and all.
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
      await page.evaluate(() => navigator.serviceWorker.ready);
      await site.stop();
      await assert.rejects(fetch(site.url), 'the server is gone');
      await page.reload();
      await waitReady(page);
      await waitRoom(page, 'room_start');
      assert.equal(await page.evaluate(async () => (await window.silkward.dump()).globals.coin), 800);
      assert.equal(await readSave(page), saved);
    } finally {
      await context.close();
      site = await startServer();
    }
  });

  test('a tab closed right after a purchase keeps the purchase', async () => {
    await withPhone(browser, async ({ context, page }) => {
      await buyAHijab(page);
      await page.close();
      const next = await context.newPage();
      await next.goto(site.url);
      await waitReady(next);
      assert.equal(await next.evaluate(async () => (await window.silkward.dump()).globals.coin), 800);
    });
  });

  test('a purchase is copied to IndexedDB at once, not only when the tab goes', async () => {
    await withPhone(browser, async ({ page }) => {
      await buyAHijab(page);
      // The page stays open: what IndexedDB holds is what a crash of the browser would keep.
      const stored = await page.waitForFunction(() => new Promise((resolve) => {
        const open = indexedDB.open('/data');
        open.onerror = () => resolve(null);
        open.onsuccess = () => {
          const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/gamedata.ini');
          get.onerror = () => resolve(null);
          get.onsuccess = () => {
            const text = get.result ? new TextDecoder().decode(get.result.contents) : '';
            open.result.close();
            resolve(/^coins=800$/m.test(text) ? text : null);
          };
        };
      }), { polling: 100, timeout: 5000 });
      assert.equal(iniValue(await stored.jsonValue(), 'player', 'coins'), '800');
    });
  });

  test('a new version of the site replaces the cached one on the next visit, and the save stays', async () => {
    const root = mkdtempSync(path.join(os.tmpdir(), 'silkward-site-'));
    cpSync(SITE, root, { recursive: true });
    const server = await serve(root, 0);
    const url = `http://127.0.0.1:${server.address().port}/`;
    const { context, page } = await phonePage(browser);
    try {
      await page.goto(url);
      await waitReady(page);
      await storeSave(page, STORED_SAVE);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
      const oldCaches = await page.evaluate(() => caches.keys());
      assert.equal(oldCaches.length, 1);

      // The next version: another page and another worker, as a new build would be.
      const worker = readFileSync(path.join(root, 'sw.js'), 'utf8');
      const version = worker.match(/const VERSION = '([^']+)'/)[1];
      writeFileSync(path.join(root, 'sw.js'), worker.replace(`'${version}'`, `'${version}next'`));
      const html = readFileSync(path.join(root, 'index.html'), 'utf8');
      writeFileSync(path.join(root, 'index.html'), html.replace('<title>', '<meta name="next-version" content="1"><title>'));

      await page.reload();  // still the cached version; the new worker installs meanwhile
      await waitReady(page);
      await page.waitForFunction((c) => caches.keys().then((k) => k.length === 1 && k[0] === c),
        { timeout: 20000, polling: 100 }, `silkward-${version}next`);
      await page.reload();
      await waitReady(page);
      assert.equal(await page.$$eval('meta[name="next-version"]', (m) => m.length), 1, 'the new version runs');
      assert.equal(await page.evaluate(async () => (await window.silkward.dump()).globals.coin), 1000, 'the save is still there');
    } finally {
      await context.close();
      server.closeAllConnections();
      await new Promise((r) => server.close(r));
      rmSync(root, { recursive: true, force: true });
    }
  });

  test('the back gesture in the first room asks whether to quit, and yes ends the game', async () => {
    const { context, page } = await phonePage(browser);
    try {
      await page.goto(site.url);
      await waitReady(page);
      await waitRoom(page, 'room_start');
      await waitFrames(page, 30);
      // The closed question is laid out ahead of time: it must stay out of sight and let
      // touches through to the game beneath it.
      const closed = await page.evaluate(() => {
        const d = document.getElementById('question'), b = document.getElementById('question-yes').getBoundingClientRect();
        const under = document.elementFromPoint(b.left + b.width / 2, b.top + b.height / 2);
        return { seen: d.checkVisibility({ visibilityProperty: true }), laidOut: b.width > 0, touches: d.contains(under) };
      });
      assert.deepEqual(closed, { seen: false, laidOut: true, touches: false });
      await page.goBack();
      await page.waitForFunction(() => document.getElementById('question').open, { timeout: 5000 });
      assert.equal(await page.$eval('#question-text', (e) => e.textContent), 'Do you really want to quit?');
      assert.equal(await page.evaluate(() => document.getElementById('question').checkVisibility({ visibilityProperty: true })), true);
      assert.equal(new URL(page.url()).origin + '/', site.url, 'the page is still the game');

      // "No" goes back to the game; asking again and answering "Yes" ends it.
      const no = await page.$('#question-no');
      await no.tap();
      await page.waitForFunction(() => !document.getElementById('question').open);
      await waitFrames(page, 10);
      assert.equal(await page.evaluate(() => window.silkward.ended), false);
      await page.goBack();
      await page.waitForFunction(() => document.getElementById('question').open, { timeout: 5000 });
      const yes = await page.$('#question-yes');
      await yes.tap();
      await page.waitForFunction(() => window.silkward.ended, { timeout: 5000 });
      assert.match(await page.evaluate(() => document.body.textContent), /Thanks for playing/);
      await page.reload();
      await waitReady(page);
      await waitRoom(page, 'room_start');
    } finally {
      await context.close();
    }
  });
});

// Every kind of drawing: sparkles on the menu, the character on the hub, a dialog
// over a snapshot, the colour room's ring and shade box, the finish screen's
// watermarks, a mini-game.
// The last case sets every setting of the replay: seed, clock, network and frames.
const SCRIPTS = [['menu.txt', {}], ['hub.txt', {}], ['dialog.txt', {}], ['colour.txt', {}], ['finish.txt', {}],
  ['puzzle.txt', {}], ['menu.txt', { seed: 7, clock: '2027-01-05 21:30:00', network: 'off', frames: 700 }]];

describe('the GPU compositor in the browser (WebGL2, SwiftShader here)', () => {
  // Levels of a channel the GPU's blending may round differently from the software.
  const TOLERANCE = 3;
  test('the canvas is drawn by WebGL2 from the game\'s worker, like the software frame, and the game plays alike', async () => {
    // A page whose canvas is the game's own 480 x 800 device pixels, so the two
    // frames compare pixel by pixel.
    await withPhone(browser, async ({ page }) => {
      await page.goto(site.url);
      await waitReady(page);
      await waitRoom(page, 'room_start');
      await waitFrames(page, 330);  // the logo, then the title's start button
      const frames = [];
      for (const [x, y, room] of [[null, null, null], [240, 500, 'room_ads'], [392, 64, 'room_menu']]) {
        if (x !== null) {
          await tapRoom(page, x, y);
          await waitRoom(page, room);
          await waitFrames(page, 40);
        }
        frames.push(await page.evaluate(async (tolerance) => {
          const { gpu: g, soft: s } = await window.silkward.frames();
          if (!g) return { gpu: window.silkward.gpu };
          let over = 0, max = 0;
          for (let i = 0; i < s.length; ++i) {
            const d = Math.abs(g.rgba[i] - s[i]);
            if (d > max) max = d;
            if (d > tolerance) ++over;
          }
          return { gpu: window.silkward.gpu, width: g.width, height: g.height, over, max, room: window.silkward.room() };
        }, TOLERANCE));
      }
      for (const f of frames) {
        assert.ok(f.gpu, 'the browser gave the page a WebGL2 context');
        assert.deepEqual([f.width, f.height], [480, 800]);
        assert.equal(f.over, 0, `${f.room}: ${f.over} channels off by more than ${TOLERANCE} (at most ${f.max})`);
      }
    }, { width: 480, height: 800, deviceScaleFactor: 1 });
  });
});

describe('the colour under the finger', () => {
  test('played by touch on the GPU page at device scale 3, the colour room picks what the native game picks', async () => {
    const native = decodePng(runNative('colour.txt').png);
    await withPhone(browser, async ({ page }) => {
      await page.goto(`${site.url}?seed=1`);
      await waitReady(page);
      await playScript(page, readFileSync(new URL('./scripts/colour.txt', import.meta.url), 'utf8'));
      const { gpu, room, soft } = await page.evaluate(async () => ({ gpu: window.silkward.gpu,
        room: window.silkward.room(), soft: Array.from((await window.silkward.frames()).soft) }));
      assert.ok(gpu, 'drawn by the GPU compositor');
      assert.equal(room, 'room_dressup_hijab_c');
      // The two colour swatches the picks went into, as the game's own 1x frame shows them.
      for (const [cx, cy] of [[320, 196], [424, 196]]) {
        for (let y = cy - 4; y <= cy + 4; ++y) {
          for (let x = cx - 4; x <= cx + 4; ++x) {
            const i = 4 * (y * 480 + x);
            assert.deepEqual(soft.slice(i, i + 3), [...native.rgba.subarray(i, i + 3)], `the swatch at ${x},${y}`);
          }
        }
      }
    });
  });
});

describe('native and web agree', () => {
  for (const [script, options] of SCRIPTS) {
    test(`${script} ${JSON.stringify(options)}: the same last frame and the same dump`, async () => {
      const native = runNative(script, options);
      const web = await runWeb(browser, site.url, script, options);
      const a = decodePng(native.png), b = decodePng(web.png);
      assert.deepEqual([b.width, b.height], [a.width, a.height]);
      let differing = 0;
      for (let i = 0; i < a.rgba.length; i += 4) if (a.rgba.readUInt32LE(i) !== b.rgba.readUInt32LE(i)) ++differing;
      assert.equal(differing, 0, `${differing} pixels differ`);
      // The dumps name the data folder, which is a different place in each.
      const nativeDump = JSON.parse(native.dump.split(native.dataDir).join('DATA'));
      const webDump = JSON.parse(web.dump.split(web.dataDir).join('DATA'));
      assert.deepEqual(webDump, nativeDump);
      if (options.frames) assert.equal(webDump.frame, options.frames);
    });
  }

  test('a replay that cannot run says so in the title', async () => {
    await withPhone(browser, async ({ page }) => {
      await page.goto(`${site.url}?report=1&clock=${encodeURIComponent('24.12.2026 8:00')}&script=scripts/menu.txt`);
      await page.waitForFunction(() => document.title.startsWith('silkward:'), { timeout: 60000 });
      assert.equal(await page.title(), 'silkward:failed');
      assert.equal(await page.$('#silkward-dump'), null);
    });
  });
});

// From a fresh start to the dress-up hub and to the finish screen, taking the daily gift on the way.
const TO_HUB = 'wait 330\ntap 240 500\nwait 30\ntap 392 64\nwait 30\ntap 120 672\nwait 30\ntap 240 420\nwait 60\n' +
  'tap 210 316\nwait 60';
const TO_FINISH = `${TO_HUB}\ntap 400 730\nwait 60`;

function instanceTypes(dump) {
  return dump.instances.map((i) => i.type);
}

describe("the phone's services in the browser", () => {
  test('a saved design is a PNG download named as on the phone, and only then is it called saved', async () => {
    const { context, page } = await phonePage(browser);
    const { folder, done, close } = await catchDownloads(browser, context);
    try {
      await page.goto(site.url);
      await waitReady(page);
      await playScript(page, TO_FINISH);
      await waitRoom(page, 'room_finish');
      await tapRoom(page, 60, 420);  // Save
      await done;
      await waitFrames(page, 20);
      const dump = await page.evaluate(() => window.silkward.dump());
      const scan = dump.platform.find((l) => l.startsWith('media.scan '));
      assert.ok(scan, 'the game told the media scanner of the design');
      const name = path.basename(scan.slice('media.scan '.length));
      assert.match(name, /^Design\d{8,14}\.png$/);
      assert.deepEqual(readdirSync(folder), [name], 'the download has the phone name');
      // Drawn from the 3x art the phone's screen draws from.
      const png = decodePng(readFileSync(path.join(folder, name)));
      assert.deepEqual([png.width, png.height], [1440, 2400]);
      assert.ok(instanceTypes(dump).includes('obj_pause_save'), 'the saved dialog shows');
      assert.ok(!instanceTypes(dump).includes('obj_pause_save_fail'));
    } finally {
      await context.close();
      await close();
    }
  });

  test('where the browser cannot download, saving shows that the design was not saved', async () => {
    await withPhone(browser, async ({ page }) => {
      await page.evaluateOnNewDocument(() => { delete HTMLAnchorElement.prototype.download; });
      await page.goto(site.url);
      await waitReady(page);
      await playScript(page, TO_FINISH);
      await tapRoom(page, 60, 420);  // Save
      await waitFrames(page, 30);
      const types = instanceTypes(await page.evaluate(() => window.silkward.dump()));
      assert.ok(types.includes('obj_pause_save_fail'), 'the save-failed dialog shows');
      assert.ok(!types.includes('obj_pause_save'));
    });
  });

  test("sharing hands the picture and the text to the phone's share sheet", async () => {
    await withPhone(browser, async ({ page }) => {
      // The share sheet is the phone's: here it only records what it was handed.
      await page.evaluateOnNewDocument(() => {
        window.shared = [];
        navigator.canShare = (data) => !!data && Array.isArray(data.files);
        navigator.share = async (data) => {
          window.shared.push({ text: data.text, files: await Promise.all((data.files || []).map(async (f) => ({
            name: f.name, type: f.type, png: Array.from(new Uint8Array(await f.arrayBuffer()).subarray(0, 8)) }))) });
        };
      });
      await page.goto(site.url);
      await waitReady(page);
      await playScript(page, TO_FINISH);
      await tapRoom(page, 60, 300);  // Share
      await page.waitForFunction(() => window.shared.length > 0, { timeout: 10000 });
      const [shared] = await page.evaluate(() => window.shared);
      assert.match(shared.text, /^Let's play and be a hijab and abaya designer! https:\/\//);
      assert.equal(shared.files.length, 1);
      assert.equal(shared.files[0].name, 'myhijab.png');
      assert.equal(shared.files[0].type, 'image/png');
      assert.deepEqual(shared.files[0].png, [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    });
  });

  test('without a share sheet for files, the text goes on the clipboard and the picture is downloaded', async () => {
    const { context, page } = await phonePage(browser);
    const { folder, done, close } = await catchDownloads(browser, context);
    try {
      await context.overridePermissions(site.url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
      await page.evaluateOnNewDocument(() => {
        delete Navigator.prototype.canShare;
        delete Navigator.prototype.share;
      });
      await page.goto(site.url);
      await waitReady(page);
      await playScript(page, TO_FINISH);
      await tapRoom(page, 60, 300);  // Share
      await done;
      assert.deepEqual(readdirSync(folder), ['myhijab.png']);
      const text = await page.evaluate(() => navigator.clipboard.readText());
      assert.match(text, /^Let's play and be a hijab and abaya designer! https:\/\//);
    } finally {
      await context.close();
      await close();
    }
  });

  test('links open in a new tab without a way back, store links as their web pages', async () => {
    await withPhone(browser, async ({ page }) => {
      // Nothing leaves this machine: the tab the game asks for is only recorded.
      await page.evaluateOnNewDocument(() => {
        window.opened = [];
        window.open = (url, target, features) => {
          window.opened.push({ url, target, features });
          return null;
        };
      });
      await page.goto(site.url);
      await waitReady(page);
      await waitRoom(page, 'room_start');
      await waitFrames(page, 330);
      await tapRoom(page, 80, 765);  // More Games
      await page.waitForFunction(() => window.opened.length > 0, { timeout: 5000 });
      const [opened] = await page.evaluate(() => window.opened);
      assert.equal(opened.url, 'https://play.google.com/store/search?q=pub:tallowfynch&c=apps');
      assert.equal(opened.target, '_blank');
      assert.match(opened.features, /\bnoopener\b/);
    });
  });

  test('notification permission is asked once, when the first reminder is set, and a refusal costs nothing', async () => {
    await withPhone(browser, async ({ page }) => {
      await page.evaluateOnNewDocument(() => {
        Object.defineProperty(Notification, 'permission', { get: () => 'default' });
        Notification.requestPermission = () => {
          localStorage.setItem('asked', String(Number(localStorage.getItem('asked') || 0) + 1));
          return Promise.resolve('denied');
        };
      });
      await page.goto(site.url);
      await waitReady(page);
      await waitFrames(page, 60);
      assert.equal(await page.evaluate(() => localStorage.getItem('asked')), null, 'not asked at the start');
      await playScript(page, TO_FINISH);  // the gift sets the reminder for tomorrow
      const dump = await page.evaluate(() => window.silkward.dump());
      assert.ok(dump.platform.some((l) => l.startsWith('notify.schedule ')), 'a reminder was set');
      assert.equal(await page.evaluate(() => localStorage.getItem('asked')), '1');
      assert.equal(dump.room, 'room_finish', 'the game went on');
      await page.reload();
      await waitReady(page);
      await waitFrames(page, 60);
      assert.equal(await page.evaluate(() => localStorage.getItem('asked')), '1', 'not asked again');
    });
  });

  test('sound starts with the first touch, plays the music loop, and stops while the page is hidden', async () => {
    await withPhone(browser, async ({ context, page }) => {
      await page.goto(site.url);
      await waitReady(page);
      await waitRoom(page, 'room_start');
      await page.waitForFunction(() => window.silkward.audio().decoded.includes('snd_music0'), { timeout: 10000 });
      const before = await page.evaluate(() => window.silkward.audio());
      assert.notEqual(before.state, 'running', 'no sound before a touch');
      assert.deepEqual(before.playing, []);
      await tapRoom(page, 240, 100);
      await page.waitForFunction(() => window.silkward.audio().state === 'running', { timeout: 5000 });
      assert.ok((await page.evaluate(() => window.silkward.audio())).playing.includes('snd_music0'));
      // Another tab in front hides the game: it pauses and its sound stops.
      const other = await context.newPage();
      await other.bringToFront();
      await page.waitForFunction(() => document.hidden, { timeout: 5000 });
      await page.waitForFunction(() => window.silkward.audio().state === 'suspended', { timeout: 5000 });
      const frameHidden = await page.evaluate(() => window.silkward.frame());
      await new Promise((r) => setTimeout(r, 300));
      assert.equal(await page.evaluate(() => window.silkward.frame()), frameHidden, 'no frames while hidden');
      await page.bringToFront();
      await page.waitForFunction(() => window.silkward.audio().state === 'running', { timeout: 5000 });
      await waitFrames(page, 10);
    });
  });

  // The music is decoded in a worker of its own and played on the audio thread: its
  // samples are the reference decoder's (opusdec), the encoder's priming and the last
  // page's end cut as the file says, and the track plays, aloud, from the first touch.
  test('the music is decoded off the page to the reference decoder\'s samples and plays from its worklet', async () => {
    const build = JSON.parse(readFileSync(path.join(SITE, 'build.json'), 'utf8'));
    const track = build.sounds.find((s) => s.name === 'snd_music0');
    const dir = mkdtempSync(path.join(os.tmpdir(), 'silkward-music-'));
    try {
      const wav = path.join(dir, 'music.wav');
      execFileSync('opusdec', ['--quiet', '--rate', '48000', '--no-dither', path.join(SITE, track.url), wav]);
      const ref = readFileSync(wav);
      const data = ref.indexOf('data', 12);
      const samples = new Int16Array(ref.buffer.slice(ref.byteOffset + data + 8, ref.byteOffset + data + 8 + ref.readUInt32LE(data + 4)));
      await withPhone(browser, async ({ page }) => {
        await page.goto(site.url);
        await waitReady(page);
        const STEP = 97;
        const got = await page.evaluate((music, url, step) => new Promise((resolve) => {
          const decoder = new Worker(music.decoder);
          const line = new MessageChannel();
          line.port1.onmessage = (e) => {
            decoder.terminate();
            if (e.data.error) return resolve({ error: e.data.error });
            const pcm = new Int16Array(e.data.samples, e.data.offset * 2, e.data.frames * e.data.channels);
            resolve({ frames: e.data.frames, channels: e.data.channels, every: Array.from(pcm.filter((_, i) => i % step === 0)) });
          };
          decoder.postMessage({ url: new URL(url, location.href).href, version: '', port: line.port2 }, [line.port2]);
        }), build.music, track.url, STEP);
        assert.equal(got.error, undefined);
        assert.equal(got.channels, 2);
        assert.equal(got.frames * 2, samples.length, 'as many samples as the reference decoder gives');
        let worst = 0;
        got.every.forEach((v, k) => { worst = Math.max(worst, Math.abs(v - samples[k * STEP])); });
        assert.ok(worst <= 2, `within 2 of the reference decoder's samples (off by ${worst})`);

        await waitRoom(page, 'room_start');
        await page.waitForFunction(() => window.silkward.audio().decoded.includes('snd_music0'), { timeout: 10000 });
        await tapRoom(page, 240, 100);
        await page.waitForFunction(() => window.silkward.audio().state === 'running', { timeout: 5000 });
        const first = (await page.evaluate(() => window.silkward.music())).snd_music0;
        await new Promise((r) => setTimeout(r, 400));
        const then = (await page.evaluate(() => window.silkward.music())).snd_music0;
        assert.equal(then.frames, got.frames);
        assert.ok(then.playing && then.pos > first.pos + 4800, `the track goes on (${first.pos} then ${then.pos})`);
        assert.ok(then.peak > 0.05, `and is heard (peak ${then.peak})`);
      });
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });

  test('where the music\'s worklet cannot be had, the music plays from its file', async () => {
    await withPhone(browser, async ({ page }) => {
      await page.setRequestInterception(true);
      page.on('request', (r) => (/music-worklet\./.test(r.url()) ? r.abort() : r.continue()));
      await page.goto(site.url);
      await waitReady(page);
      await waitRoom(page, 'room_start');
      await page.waitForFunction(() => window.silkward.audio().decoded.includes('snd_music0'), { timeout: 10000 });
      assert.deepEqual(await page.evaluate(() => window.silkward.music()), {}, 'no track in a worklet');
      await tapRoom(page, 240, 100);
      await page.waitForFunction(() => window.silkward.audio().playing.includes('snd_music0'), { timeout: 5000 });
    });
  });

  test('the test interstitial covers the game when the game shows it, and closes with its button', async () => {
    await withPhone(browser, async ({ page }) => {
      await page.goto(site.url);
      await waitReady(page);
      await playScript(page, 'wait 330\ntap 240 500\nwait 30\ntap 392 64\nwait 30');
      await waitRoom(page, 'room_menu');
      // The game lets an interstitial show once 2000 frames have passed since it loaded one.
      await page.waitForFunction(() => window.silkward.frame() > 2140, { timeout: 150000, polling: 200 });
      assert.equal(await page.$eval('#interstitial', (e) => e.hidden), true);
      await tapRoom(page, 210, 150);  // Play: the mini-game menu
      await waitRoom(page, 'room_game_menu');
      await page.waitForFunction(() => !document.getElementById('interstitial').hidden, { timeout: 5000 });
      const box = await page.$eval('#interstitial', (e) => ({ text: e.textContent, r: e.getBoundingClientRect().toJSON(),
        vw: innerWidth, vh: innerHeight }));
      assert.match(box.text, /Test Ad/);
      assert.match(box.text, /Test interstitial/);
      assert.deepEqual([box.r.width, box.r.height], [box.vw, box.vh], 'it covers the whole page');
      const close = await page.$('#interstitial-close');
      await close.tap();
      await page.waitForFunction(() => document.getElementById('interstitial').hidden, { timeout: 5000 });
      await waitFrames(page, 2);
      const dump = await page.evaluate(() => window.silkward.dump());
      assert.ok(dump.platform.includes('ads.show_interstitial'));
      assert.ok(dump.platform.includes('log ads: test interstitial closed'));
    });
  });

  test('a second finger is ignored while the first one is down', async () => {
    await withPhone(browser, async ({ page }) => {
      await page.goto(site.url);
      await waitReady(page);
      await playScript(page, TO_HUB);
      await waitRoom(page, 'room_dressup_main');
      const r = await page.evaluate(() => {
        const b = window.silkward.gameRect();
        return { left: b.left, top: b.top, sx: b.width / 480, sy: b.height / 800 };
      });
      const at = (x, y, id) => ({ x: r.left + x * r.sx, y: r.top + y * r.sy, id });
      const cdp = await page.createCDPSession();
      const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
      const wheel = () => page.evaluate(async () => (await window.silkward.dump()).instances
        .filter((i) => i.type.startsWith('obj_mbtn_') && i.type !== 'obj_mbtn_confirm').map((i) => i.y));
      // One finger holds the wheel still while another drags across the screen.
      const before = await wheel();
      await touch('touchStart', [at(60, 448, 1)]);
      await waitFrames(page, 2);
      await touch('touchStart', [at(60, 448, 1), at(300, 300, 2)]);
      for (let y = 320; y <= 600; y += 20) {
        await touch('touchMove', [at(60, 448, 1), at(300, y, 2)]);
        await waitFrames(page, 1);
      }
      await touch('touchEnd', [at(60, 448, 1)]);
      await waitFrames(page, 20);
      await touch('touchEnd', []);
      await waitFrames(page, 30);
      assert.deepEqual(await wheel(), before, 'the wheel did not follow the second finger');
      // The same drag as the only finger does turn it.
      await touch('touchStart', [at(60, 448, 3)]);
      for (let y = 468; y <= 648; y += 20) {
        await touch('touchMove', [at(60, y, 3)]);
        await waitFrames(page, 1);
      }
      await touch('touchEnd', []);
      await waitFrames(page, 30);
      assert.notDeepEqual(await wheel(), before, 'a drag of the one finger turns the wheel');
      await cdp.detach();
    });
  });

  test('a reminder that fell due while the game was closed is delivered at the next start', async () => {
    await withPhone(browser, async ({ page }) => {
      await page.goto(site.url);
      await waitReady(page);
      await storeSave(page, STORED_SAVE);
      await page.evaluate(async () => {
        window.silkward.FS.writeFile('/data/notifications.txt', '1000000000\tSalaam!\tA present\tdaily_reward\n');
        await window.silkward.flush();
      });
      await page.reload();
      await waitReady(page);
      await waitFrames(page, 10);
      const dump = await page.evaluate(() => window.silkward.dump());
      assert.ok(dump.platform.includes('log notifications: delivering "Salaam!": A present'));
      assert.equal(dump.globals.first, 1, 'the gift is waiting again');
      const kept = (await readSave(page, 'notifications.txt')).split('\n').filter((l) => l && !l.startsWith('#'));
      assert.deepEqual(kept, [], 'delivered once');
    });
  });

  test("the game's network is the browser's: offline, the prompts wait; online, they go on", async () => {
    await withPhone(browser, async ({ page }) => {
      const lines = [];
      page.on('console', (m) => lines.push(m.text()));
      await page.goto(site.url);
      await waitReady(page);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
      // The prompt counter where the main menu asks whether the phone is online.
      const popups = '[section]\nkey=2\nquestion=0\n';
      await page.evaluate(async (t) => {
        window.silkward.FS.writeFile('/data/popup.ini', t);
        await window.silkward.flush();
      }, popups);
      await page.setOfflineMode(true);
      await page.waitForFunction(() => navigator.onLine === false);
      assert.ok(lines.includes('network: offline'), 'the offline event was heard');
      const toMenu = 'wait 330\ntap 240 500\nwait 30\ntap 392 64\nwait 10';  // the menu counts the prompts
      await page.reload();  // from the service worker
      await waitReady(page);
      await playScript(page, toMenu);
      let dump = await page.evaluate(() => window.silkward.dump());
      assert.ok(dump.platform.includes('network.connected no'));
      assert.match(await readSave(page, 'popup.ini'), /key=2/, 'offline, the counter waits');
      await page.setOfflineMode(false);
      await page.reload();
      await waitReady(page);
      await playScript(page, toMenu);
      dump = await page.evaluate(() => window.silkward.dump());
      assert.ok(dump.platform.includes('network.connected yes'));
      assert.match(await readSave(page, 'popup.ini'), /key=0/, 'online, the counter starts again');
    });
  });

  test('analytics stay on the device in a bounded log', async () => {
    await withPhone(browser, async ({ page }) => {
      await page.goto(site.url);
      await waitReady(page);
      await page.evaluate(() => localStorage.setItem('silkward.analytics',
        JSON.stringify(Array.from({ length: 600 }, (_, i) => `old ${i}`))));
      await page.reload();
      await waitReady(page);
      await waitFrames(page, 5);
      const lines = await page.evaluate(() => JSON.parse(localStorage.getItem('silkward.analytics')));
      assert.equal(lines.length, 500);
      assert.match(lines[lines.length - 1], /screen_view GameStart$/);
      assert.match(lines[lines.length - 2], /init UA-/);
    });
  });
});

describe('the frame loop', () => {
  test('a slow display gets a few steps a frame, and a long stall is dropped', async () => {
    const { context, page } = await phonePage(browser);
    try {
      // The software frame, which every frame can show: on the GPU the game stands
      // still while frames of its dense art are being decoded, which the display
      // frames the test sends all at once would not leave time for.
      await page.goto(`${site.url}?gpu=0`);
      await page.waitForFunction(() => window.silkward.ready && window.silkward.frame() > 0, { polling: 50, timeout: 20000 });
      const steps = await page.evaluate(async () => {
        const s = window.silkward;
        // The display's frames come when the test says, at the times it says.
        s.driveFrames();
        let ts = performance.now();
        s.displayFrame(ts);
        await new Promise((r) => setTimeout(r, 500));  // no save is on its way
        const out = {};
        let start = await s.settle();
        for (let i = 0; i < 30; ++i) s.displayFrame((ts += 1000 / 30));
        out.at30 = (await s.settle()) - start;
        start = await s.settle();
        for (let i = 0; i < 20; ++i) s.displayFrame((ts += 1000 / 20));
        out.at20 = (await s.settle()) - start;
        start = await s.settle();
        s.displayFrame((ts += 2000));
        out.stall = (await s.settle()) - start;
        start = await s.settle();
        s.displayFrame((ts += 1000 / 60));
        out.after = (await s.settle()) - start;
        return out;
      });
      assert.ok(Math.abs(steps.at30 - 60) <= 1, `a 30 Hz display keeps 60 steps a second (${steps.at30})`);
      assert.ok(Math.abs(steps.at20 - 60) <= 1, `a 20 Hz display keeps 60 steps a second (${steps.at20})`);
      assert.equal(steps.stall, 3, 'two seconds of stall are not replayed');
      assert.ok(steps.after <= 2, `the frame after is an ordinary one (${steps.after})`);
    } finally {
      await context.close();
    }
  });

  test('the game goes on in its worker while the page itself is busy', async () => {
    const { context, page } = await phonePage(browser);
    try {
      await page.goto(site.url);
      await waitReady(page);
      await waitRoom(page, 'room_start');
      // Past the first frames: until the browser has the handed-over canvas on the
      // screen, the game's frames there still wait on the page's thread.
      await waitFrames(page, 60);
      // The page's thread held for most of a second, as a long garbage collection
      // of a slow phone's would: the game's own frames must not wait for it (a game
      // that did would have its stall dropped, a few steps in all).
      const steps = await page.evaluate(async () => {
        const s = window.silkward;
        const start = await s.settle();
        const until = performance.now() + 800;
        while (performance.now() < until) { /* busy */ }
        return (await s.settle()) - start;
      });
      assert.ok(steps >= 24, `the game stepped ${steps} times in 0.8 s of a busy page`);
    } finally {
      await context.close();
    }
  });
});
