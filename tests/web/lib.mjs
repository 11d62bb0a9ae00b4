// Shared pieces of the web tests, screenshots and benchmark: the site and the native
// game to compare with, a server on 127.0.0.1, Debian's Chromium through
// puppeteer-core with a phone's viewport and touch, taps in the game's coordinates,
// and a PNG reader for comparing frames pixel by pixel.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import { after, before } from 'node:test';
import puppeteer from 'puppeteer-core';

import { serve } from '../../tools/web/serve.mjs';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const SITE = path.resolve(process.env.SILKWARD_SITE || path.join(ROOT, 'build-web/site'));
export const NATIVE = path.resolve(process.env.SILKWARD_NATIVE || path.join(ROOT, 'build/silkward'));
export const SCRIPTS = path.join(ROOT, 'tests/web/scripts');
export const CHROMIUM = process.env.SILKWARD_CHROMIUM || '/usr/bin/chromium';

// A phone: 390 x 844 CSS pixels at three device pixels each, with touch.
export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Serves the site, and the test scripts under /scripts/ (and any other folders
// under paths of their own), on a free port of 127.0.0.1.
export async function startServer(mounts = {}) {
  const server = await serve(SITE, 0, '127.0.0.1', { '/scripts/': SCRIPTS, ...mounts });
  const url = `http://127.0.0.1:${server.address().port}/`;
  return { server, url, stop: () => new Promise((r) => { server.closeAllConnections(); server.close(r); }) };
}

// The site's server and a browser for the tests of one file: `shared.site` and
// `shared.browser` once its tests run.
export function siteAndBrowser() {
  const shared = { site: null, browser: null };
  before(async () => {
    shared.site = await startServer();
    shared.browser = await launch();
  });
  after(async () => {
    if (shared.browser) await shared.browser.close();
    if (shared.site) await shared.site.stop();
  });
  return shared;
}

export function launch() {
  return puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--disable-dev-shm-usage', '--no-first-run', '--mute-audio'],
  });
}

// A page of its own browser context (its own IndexedDB, storage and service worker).
export async function phonePage(browser, viewport = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ ...PHONE, ...viewport });
  page.on('pageerror', (e) => console.error(`page error: ${e.message}`));
  return { context, page };
}

// Runs `fn` with a page of its own browser context, closed afterwards.
export async function withPhone(browser, fn, viewport = {}) {
  const { context, page } = await phonePage(browser, viewport);
  try {
    return await fn({ context, page });
  } finally {
    await context.close();
  }
}

export async function waitReady(page, timeout = 20000) {
  await page.waitForFunction(() => window.silkward && window.silkward.ready, { timeout });
}

export async function waitRoom(page, room, timeout = 20000) {
  await page.waitForFunction((r) => window.silkward.room && window.silkward.room() === r, { timeout }, room);
}

export function frame(page) {
  return page.evaluate(() => window.silkward.frame());
}

// Waits until the game has run `n` more frames.
export async function waitFrames(page, n, timeout = 30000) {
  const target = (await frame(page)) + n;
  await page.waitForFunction((t) => window.silkward.frame() >= t, { timeout, polling: 16 }, target);
}

// Plays an input script (the headless runner's commands) with real touches in real time.
export async function playScript(page, text) {
  for (const raw of text.split('\n')) {
    const [cmd, ...args] = raw.replace(/#.*/, '').trim().split(/\s+/);
    const [x, y] = args.map(Number);
    if (!cmd) continue;
    if (cmd === 'wait') await waitFrames(page, x);
    else if (cmd === 'tap') await tapRoom(page, x, y);
    else if (cmd === 'back') await page.keyboard.press('Escape');
    else if (cmd === 'press' || cmd === 'release') {
      const r = await page.evaluate(() => {
        const b = window.silkward.gameRect();
        return { left: b.left, top: b.top, width: b.width, height: b.height };
      });
      if (cmd === 'press') {
        page.lastPress = [r.left + (x * r.width) / 480, r.top + (y * r.height) / 800];
        await page.touchscreen.touchStart(...page.lastPress);
      } else {
        await page.touchscreen.touchEnd();
      }
    } else throw new Error(`playScript: ${cmd} is not played here`);
  }
}

// A real touch at a point of the game's 480 x 800 screen.
export async function tapRoom(page, x, y) {
  const r = await page.evaluate(() => {
    const b = window.silkward.gameRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  await page.touchscreen.tap(r.left + (x * r.width) / 480, r.top + (y * r.height) / 800);
}

export function readSave(page, name = 'gamedata.ini') {
  return page.evaluate(async (n) => {
    try {
      return new TextDecoder().decode(await window.silkward.FS.readFile(`/data/${n}`));
    } catch (e) {
      return null;
    }
  }, name);
}

// The native headless game on a script (a name in tests/web/scripts, or a path);
// returns the PNG bytes, the dump and the time the run took.
export function runNative(script, { frames = 0, seed = 1, clock = '', network = 'on' } = {}) {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'silkward-native-'));
  try {
    const args = ['--headless', '--data', path.join(dir, 'data'), '--pictures', path.join(dir, 'pictures'),
      '--seed', String(seed), '--network', network, '--script', path.resolve(SCRIPTS, script),
      '--frames', String(frames), '--shot', path.join(dir, 'shot.png'), '--dump', path.join(dir, 'dump.json')];
    if (clock) args.push('--clock', clock);
    const t0 = process.hrtime.bigint();
    const r = spawnSync(NATIVE, args, { encoding: 'utf8', env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
    const ms = Number(process.hrtime.bigint() - t0) / 1e6;
    if (r.status !== 0) throw new Error(`native run of ${script} failed (${r.status}): ${r.stderr}`);
    return { png: readFileSync(path.join(dir, 'shot.png')), dump: readFileSync(path.join(dir, 'dump.json'), 'utf8'),
      dataDir: path.join(dir, 'data'), ms };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// The web build's replay mode on a script (a name in tests/web/scripts, or a path
// the server serves).
export async function runWeb(browser, url, script, { frames = 0, seed = 1, clock = '', network = 'on' } = {}) {
  const { context, page } = await phonePage(browser);
  try {
    const q = new URLSearchParams({ seed: String(seed), network, script: script.includes('/') ? script : `scripts/${script}`, frames: String(frames),
      report: '1' });
    if (clock) q.set('clock', clock);
    await page.goto(`${url}?${q}`);
    await page.waitForFunction(() => document.title.startsWith('silkward:'), { timeout: 120000 });
    const title = await page.title();
    if (title !== 'silkward:done') throw new Error(`the web replay of ${script} ended as ${title}`);
    const out = await page.evaluate(() => ({
      dump: document.getElementById('silkward-dump').textContent,
      shot: document.getElementById('silkward-shot').textContent,
      ms: window.silkward.reportMs,
    }));
    return { png: Buffer.from(out.shot, 'base64'), dump: out.dump, dataDir: '/report/data', ms: out.ms };
  } finally {
    await context.close();
  }
}

// Decodes an 8-bit RGB or RGBA PNG into RGBA bytes.
export function decodePng(buf) {
  if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let pos = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const kind = buf.toString('latin1', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('only 8-bit, non-interlaced PNGs');
      type = data[9];
    } else if (kind === 'IDAT') {
      idat.push(data);
    }
    pos += 12 + len;
  }
  const channels = type === 6 ? 4 : type === 2 ? 3 : 0;
  if (!channels) throw new Error(`PNG colour type ${type} is not read here`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const cur = Buffer.alloc(stride), prev = Buffer.alloc(stride);
  const out = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? cur[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let p = 0;
      if (f === 1) p = a;
      else if (f === 2) p = b;
      else if (f === 3) p = (a + b) >> 1;
      else if (f === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      cur[i] = (line[i] + p) & 255;
    }
    for (let x = 0; x < width; ++x) {
      const o = (y * width + x) * 4;
      out[o] = cur[x * channels];
      out[o + 1] = cur[x * channels + 1];
      out[o + 2] = cur[x * channels + 2];
      out[o + 3] = channels === 4 ? cur[x * channels + 3] : 255;
    }
    cur.copy(prev);
  }
  return { width, height, rgba: out };
}

// Downloads of a browser context land in a folder of their own; `done` waits for the
// first to finish.
export async function catchDownloads(browser, context) {
  const folder = mkdtempSync(path.join(os.tmpdir(), 'silkward-downloads-'));
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior',
    { behavior: 'allow', downloadPath: folder, browserContextId: context.id, eventsEnabled: true });
  const done = new Promise((resolve) => cdp.on('Browser.downloadProgress', (e) => {
    if (e.state === 'completed') resolve();
  }));
  const close = async () => {
    await cdp.detach();
    rmSync(folder, { recursive: true, force: true });
  };
  return { folder, done, close };
}

// `fault` runs in the game's worker as it starts, before the game's own script.
export function inGameWorker(page, fault) {
  page.on('workercreated', (worker) => {
    if (/\/game\.[0-9a-f]+\.js$/.test(new URL(worker.url()).pathname)) {
      worker.client.send('Runtime.evaluate', { expression: `(${fault})()` }).catch(() => {});
    }
  });
}

export const gameWorker = (page) => page.workers().find((w) => /\/game\.[0-9a-f]+\.js$/.test(new URL(w.url()).pathname));
