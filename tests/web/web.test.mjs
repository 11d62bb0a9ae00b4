// The web version in Debian's headless Chromium, on a phone-sized viewport with
// touch: it starts and reaches the title; real taps walk from the title to a
// purchase and back; the purchase outlives a reload and the server going away; the
// back gesture asks the quit question; and its replay mode draws the very same
// frames and dumps the very same state as the native headless game.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import {
  decodePng, launch, phonePage, readSave, runNative, runWeb, startServer, tapRoom, waitFrames, waitReady, waitRoom,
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

async function storeSave(page, text) {
  await page.evaluate(async (t) => {
    window.silkward.FS.writeFile('/data/gamedata.ini', t);
    await window.silkward.flush();
  }, text);
}

describe('the game in a phone browser', () => {
  test('loads, fills the screen at 3:5 and reaches the title', async () => {
    const { context, page } = await phonePage(browser);
    try {
      await page.goto(site.url);
      await waitReady(page);
      await waitRoom(page, 'room_start');
      await waitFrames(page, 10);
      const box = await page.evaluate(() => {
        const c = document.getElementById('screen');
        const r = c.getBoundingClientRect();
        return { w: r.width, h: r.height, left: r.left, top: r.top, pw: c.width, ph: c.height,
          vw: innerWidth, vh: innerHeight, scroll: document.scrollingElement.scrollHeight,
          touch: getComputedStyle(c).touchAction, loading: document.getElementById('loading').hidden };
      });
      assert.equal(box.w, box.vw, 'the width fills a portrait phone');
      assert.ok(Math.abs(box.h - (box.w * 5) / 3) < 0.5, `3:5, not ${box.w} x ${box.h}`);
      assert.ok(box.top >= 0 && box.top + box.h <= box.vh + 0.5, 'letterboxed inside the viewport');
      assert.equal(box.pw, Math.round(box.w * 3), 'drawn at the device pixel ratio');
      assert.equal(box.scroll, box.vh, 'nothing to scroll');
      assert.equal(box.touch, 'none');
      assert.ok(box.loading, 'the loading notice is gone');
      // The canvas shows the game's picture, not a blank.
      const colours = await page.evaluate(() => {
        const c = document.getElementById('screen');
        const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        const seen = new Set();
        for (let i = 0; i < d.length; i += 4 * 997) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
        return seen.size;
      });
      assert.ok(colours > 20, `the title has colours (${colours})`);
    } finally {
      await context.close();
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
      assert.equal((await page.evaluate(() => window.silkward.dump().globals.coin)), 1000, 'the stored save is read');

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
      await page.waitForFunction(() => window.silkward.dump().globals.coin < 1000, { timeout: 10000 });
      const coins = await page.evaluate(() => window.silkward.dump().globals.coin);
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
      assert.equal(await page.evaluate(() => window.silkward.dump().globals.coin), 800);
      assert.equal(await readSave(page), saved);

      // With the server gone, the service worker still starts the game, save and all.
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
      await page.evaluate(() => navigator.serviceWorker.ready);
      await site.stop();
      await assert.rejects(fetch(site.url), 'the server is gone');
      await page.reload();
      await waitReady(page);
      await waitRoom(page, 'room_start');
      assert.equal(await page.evaluate(() => window.silkward.dump().globals.coin), 800);
      assert.equal(await readSave(page), saved);
    } finally {
      await context.close();
      site = await startServer();
    }
  });

  test('the back gesture in the first room asks whether to quit, and yes ends the game', async () => {
    const { context, page } = await phonePage(browser);
    try {
      await page.goto(site.url);
      await waitReady(page);
      await waitRoom(page, 'room_start');
      await waitFrames(page, 30);
      await page.goBack();
      await page.waitForFunction(() => document.getElementById('question').open, { timeout: 5000 });
      assert.equal(await page.$eval('#question-text', (e) => e.textContent), 'Do you really want to quit?');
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
const SCRIPTS = ['menu.txt', 'hub.txt', 'dialog.txt', 'colour.txt', 'finish.txt', 'puzzle.txt'];

describe('native and web agree', () => {
  for (const script of SCRIPTS) {
    test(`${script}: the same last frame and the same dump`, async () => {
      const native = runNative(script, { frames: 0 });
      const web = await runWeb(browser, site.url, script, { frames: 0 });
      const a = decodePng(native.png), b = decodePng(web.png);
      assert.deepEqual([b.width, b.height], [a.width, a.height]);
      let differing = 0;
      for (let i = 0; i < a.rgba.length; i += 4) if (a.rgba.readUInt32LE(i) !== b.rgba.readUInt32LE(i)) ++differing;
      assert.equal(differing, 0, `${differing} pixels differ`);
      // The dumps name the data folder, which is a different place in each.
      const nativeDump = JSON.parse(native.dump.split(native.dataDir).join('DATA'));
      const webDump = JSON.parse(web.dump.split(web.dataDir).join('DATA'));
      assert.deepEqual(webDump, nativeDump);
    });
  }
});
