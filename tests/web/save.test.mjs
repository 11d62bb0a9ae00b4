// The save of the web version when the browser will not keep it: IndexedDB
// missing, blocked, erroring, failing one read, aborting writes as on a full disk,
// or cleared mid-game. The game never freezes, never writes a fresh game over a
// save it could not read, shows nothing as bought that is not kept, and says so.
// Two tabs never both play on one save.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import {
  gameWorker, inGameWorker, PHONE, phonePage, playScript, readSave, siteAndBrowser, waitFrames, waitReady, waitRoom,
} from './lib.mjs';

const shared = siteAndBrowser();

const STORED_SAVE = '[player]\ncoins=1000\nfirst=0\ngame_record1=420\n';
const TO_HIJABS = 'wait 330\ntap 240 500\nwait 30\ntap 392 64\nwait 40\ntap 210 316\nwait 45\ntap 60 336\nwait 60';
const TO_HUB = 'wait 330\ntap 240 500\nwait 30\ntap 392 64\nwait 30\ntap 120 672\nwait 30\ntap 240 420\nwait 60\n' +
  'tap 210 316\nwait 60';
const BUY = 'tap 90 590\nwait 10\ntap 120 420\nwait 20';

function dump(page) {
  return page.evaluate(() => window.silkward.dump());
}

// Another tab of the phone's browser, in front.
async function newTab(context) {
  const page = await context.newPage();
  await page.setViewport(PHONE);
  await page.bringToFront();
  return page;
}

// A context whose IndexedDB already holds the player's save.
async function withStoredSave(fn) {
  const { context, page } = await phonePage(shared.browser);
  try {
    await page.goto(shared.site.url);
    await waitReady(page);
    await page.evaluate(async (t) => {
      window.silkward.FS.writeFile('/data/gamedata.ini', t);
      await window.silkward.flush();
    }, STORED_SAVE);
    await page.close();
    return await fn(context);
  } finally {
    await context.close();
  }
}

// What a later visit with a browser that works finds in the save.
async function storedSave(context) {
  const page = await newTab(context);
  await page.goto(shared.site.url);
  await waitReady(page);
  const text = await readSave(page);
  await page.close();
  return text;
}

// Each runs in the game's worker before the game's own script.
const UNREADABLE = [
  ['IndexedDB is missing', () => {
    Object.defineProperty(self, 'indexedDB', { value: undefined, configurable: true });
  }],
  ['opening IndexedDB is blocked and never answers', () => {
    IDBFactory.prototype.open = function () { return {}; };
  }],
  ['opening IndexedDB fails', () => {
    IDBFactory.prototype.open = function () {
      const req = { error: new DOMException('refused', 'UnknownError') };
      setTimeout(() => req.onerror && req.onerror({ target: req, preventDefault() {} }));
      return req;
    };
  }],
  ['every read of the save fails', () => {
    const get = IDBObjectStore.prototype.get;
    IDBObjectStore.prototype.get = function (...args) {
      const req = get.apply(this, args);
      this.transaction.abort();
      return req;
    };
  }],
];

describe('a save the browser cannot read', () => {
  for (const [name, fault] of UNREADABLE) {
    test(`${name}: the game plays on, shows and keeps nothing new, says so, and the save is untouched`, async () => {
      await withStoredSave(async (context) => {
        const page = await newTab(context);
        inGameWorker(page, fault);
        await page.goto(shared.site.url);
        await waitReady(page, 30000);
        await waitRoom(page, 'room_start');
        assert.match(await page.evaluate(() => window.silkward.notice()), /could not be read/);
        // A new player's game: the day's gift, which cannot be kept, is not credited,
        // the game goes on to the hub, and nothing reaches the data folder.
        await playScript(page, TO_HUB);
        await waitRoom(page, 'room_dressup_main');
        assert.equal((await dump(page)).globals.coin, 0, 'no diamonds shown that were not kept');
        assert.equal(await readSave(page), null);
        await waitFrames(page, 30);
        await page.close();
        assert.equal(await storedSave(context), STORED_SAVE, 'the stored save is as it was');
      });
    });
  }

  test('one read that fails at the start is tried again, and the game goes on from the save', async () => {
    await withStoredSave(async (context) => {
      const page = await newTab(context);
      inGameWorker(page, () => {
        const cursor = IDBIndex.prototype.openKeyCursor;
        let failed = false;
        IDBIndex.prototype.openKeyCursor = function (...args) {
          const req = cursor.apply(this, args);
          if (!failed) {
            failed = true;
            this.objectStore.transaction.abort();
          }
          return req;
        };
      });
      await page.goto(shared.site.url);
      await waitReady(page);
      assert.equal((await dump(page)).globals.coin, 1000);
      assert.equal(await page.evaluate(() => window.silkward.notice()), '');
      await playScript(page, `${TO_HIJABS}\n${BUY}`);
      assert.equal((await dump(page)).globals.coin, 800);
      await page.close();
      assert.match(await storedSave(context), /coins=800/);
    });
  });
});

describe('a save the browser stops keeping', () => {
  test('writes aborted as on a full disk: the game goes back to what was kept and says so', async () => {
    await withStoredSave(async (context) => {
      const page = await newTab(context);
      inGameWorker(page, () => {
        const transaction = IDBDatabase.prototype.transaction;
        IDBDatabase.prototype.transaction = function (stores, mode, ...rest) {
          const tx = transaction.call(this, stores, mode, ...rest);
          if (mode === 'readwrite' && self.diskFull) queueMicrotask(() => { try { tx.abort(); } catch (e) { /* done */ } });
          return tx;
        };
      });
      await page.goto(shared.site.url);
      await waitReady(page);
      await playScript(page, TO_HIJABS);
      await gameWorker(page).evaluate(() => { self.diskFull = true; });
      await playScript(page, BUY);
      await page.waitForFunction(() => window.silkward.notice() !== '', { timeout: 15000 });
      assert.match(await page.evaluate(() => window.silkward.notice()), /stopped keeping your progress/);
      await waitRoom(page, 'room_start');
      await waitFrames(page, 30);
      assert.equal((await dump(page)).globals.coin, 1000, 'the diamonds that were kept');
      await page.close();
      assert.equal(await storedSave(context), STORED_SAVE);
    });
  });

  test('IndexedDB cleared mid-game: the next purchase stores the whole save again', async () => {
    await withStoredSave(async (context) => {
      const page = await newTab(context);
      await page.goto(shared.site.url);
      await waitReady(page);
      await playScript(page, TO_HIJABS);
      const cdp = await page.createCDPSession();
      await cdp.send('Storage.clearDataForOrigin', { origin: new URL(shared.site.url).origin, storageTypes: 'indexeddb' });
      await cdp.detach();
      await playScript(page, BUY);
      await page.waitForFunction(async () => (await window.silkward.dump()).globals.coin === 800, { timeout: 10000 });
      await waitFrames(page, 30);
      assert.equal(await page.evaluate(() => window.silkward.notice()), '');
      await page.close();
      const stored = await storedSave(context);
      assert.match(stored, /coins=800/);
      assert.match(stored, /game_record1=420/, 'the rest of the save came back with it');
    });
  });
});

describe('two tabs of the game', () => {
  test('the second tab waits, saying why, and plays once the first has closed', async () => {
    await withStoredSave(async (context) => {
      const first = await newTab(context);
      await first.goto(shared.site.url);
      await waitReady(first);
      await playScript(first, `${TO_HIJABS}\n${BUY}`);
      const second = await newTab(context);
      await second.goto(shared.site.url);
      await second.waitForFunction(() => /open in another tab/.test(document.getElementById('loading').textContent),
        { timeout: 20000 });
      await new Promise((r) => setTimeout(r, 1000));
      assert.equal(await second.evaluate(() => window.silkward.ready), false, 'it does not start meanwhile');
      await first.close();
      await second.bringToFront();
      await waitReady(second);
      assert.equal((await dump(second)).globals.coin, 800, 'it reads what the first tab kept');
    });
  });
});
