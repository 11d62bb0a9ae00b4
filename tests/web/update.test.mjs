// A new version of the site reaching a player who keeps the game in an ordinary,
// persistent browser profile: built as one version and visited, built again as the
// next, visited again (it is fetched and installed behind the running game), and
// started once more, when the next version runs, with the save kept.
//
// The browser is driven over its own DevTools connection to the page alone: a
// driver that attaches itself to every service worker holds back the new worker it
// starts, and the update would wait for it for ever.
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync, cpSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import WebSocket from 'ws';

import { serve } from '../../tools/web/serve.mjs';
import { CHROMIUM, NATIVE, ROOT, SITE } from './lib.mjs';

const scratch = mkdtempSync(path.join(os.tmpdir(), 'silkward-update-'));
const root = path.join(scratch, 'site'), profile = path.join(scratch, 'profile');
let server, url;

// The site as scripts/web.sh builds it (from the game it built beside the site), from
// page sources that say which build they are.
function buildSite(name) {
  const page = path.join(scratch, `page-${name}`);
  cpSync(path.join(ROOT, 'web'), page, { recursive: true });
  const html = path.join(page, 'index.html');
  writeFileSync(html, readFileSync(html, 'utf8').replace('<title>', `<meta name="build" content="${name}"><title>`));
  const r = spawnSync('python3', [path.join(ROOT, 'tools/web/make_site.py'), '--page', page, '--game', path.dirname(SITE),
    '--native', path.dirname(NATIVE), '--assets', path.join(ROOT, 'assets'), '--out', root,
    '--esbuild', path.join(ROOT, 'tools/web/node_modules/.bin/esbuild')], { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`make_site: ${r.stderr}`);
  return JSON.parse(readFileSync(path.join(root, 'build.json'), 'utf8')).version;
}

// One start of the browser on the profile, with a DevTools connection to its page.
async function openBrowser() {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--mute-audio', `--user-data-dir=${profile}`,
    '--remote-debugging-port=0', 'about:blank'];
  if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
  const proc = spawn(CHROMIUM, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  const endpoint = await new Promise((resolve, reject) => {
    let text = '';
    proc.stderr.on('data', (d) => {
      text += d;
      const m = text.match(/DevTools listening on (ws:\/\/\S+)/);
      if (m) resolve(m[1]);
    });
    proc.once('exit', () => reject(new Error(`the browser ended: ${text}`)));
  });
  const port = new URL(endpoint).port;
  const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
  const ws = new WebSocket(targets.find((t) => t.type === 'page').webSocketDebuggerUrl);
  await new Promise((resolve, reject) => { ws.once('open', resolve); ws.once('error', reject); });
  let next = 0;
  const waiting = new Map();
  ws.on('message', (data) => {
    const msg = JSON.parse(data);
    const w = waiting.get(msg.id);
    if (!w) return;
    waiting.delete(msg.id);
    if (msg.error) w.reject(new Error(msg.error.message));
    else w.resolve(msg.result);
  });
  const send = (method, params = {}) => new Promise((resolve, reject) => {
    const id = ++next;
    waiting.set(id, { resolve, reject });
    ws.send(JSON.stringify({ id, method, params }));
  });
  const evaluate = async (expression) => {
    const r = await send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) throw new Error(r.exceptionDetails.exception?.description || r.exceptionDetails.text);
    return r.result.value;
  };
  const until = async (expression, what, ms = 30000) => {
    const end = Date.now() + ms;
    for (;;) {
      let value;
      try { value = await evaluate(expression); } catch (e) { value = undefined; }
      if (value) return value;
      if (Date.now() > end) throw new Error(`waited ${ms} ms for ${what}`);
      await new Promise((r) => setTimeout(r, 100));
    }
  };
  const visit = async () => {
    await send('Page.navigate', { url });
    await until('document.readyState === "complete" && window.silkward && window.silkward.ready', 'the game');
  };
  const close = async () => {
    const browser = new WebSocket(endpoint);
    await new Promise((resolve) => browser.once('open', resolve));
    browser.send(JSON.stringify({ id: 1, method: 'Browser.close' }));
    await new Promise((resolve) => proc.once('exit', resolve));
    ws.terminate();
    browser.terminate();
  };
  return { evaluate, until, visit, close };
}

const RUNNING_BUILD = 'document.querySelector("meta[name=build]").content';
const COINS = 'window.silkward.dump().then((d) => d.globals.coin)';

before(async () => {
  server = await serve(scratch, 0, '127.0.0.1', { '/game/': root });
  url = `http://127.0.0.1:${server.address().port}/game/`;
});

after(async () => {
  if (server) {
    server.closeAllConnections();
    await new Promise((r) => server.close(r));
  }
  rmSync(scratch, { recursive: true, force: true });
});

test('in a persistent profile the next version arrives on the next visit and runs at the start after', async () => {
  const first = buildSite('one');
  let b = await openBrowser();
  try {
    await b.visit();
    assert.equal(await b.evaluate(RUNNING_BUILD), 'one');
    await b.evaluate(`(async () => {
      window.silkward.FS.writeFile('/data/gamedata.ini', '[player]\\ncoins=1000\\nfirst=0\\n');
      return window.silkward.flush();
    })()`);
    await b.until('navigator.serviceWorker.controller !== null', 'the worker to take the page');
    assert.equal(await b.evaluate('navigator.serviceWorker.ready.then((r) => r.update()).then(() => "updated")'),
      'updated', 'asking for an update settles');
  } finally {
    await b.close();
  }

  const second = buildSite('two');
  assert.notEqual(second, first);
  b = await openBrowser();
  try {
    await b.visit();
    assert.equal(await b.evaluate(RUNNING_BUILD), 'one', 'the visit starts the version it has');
    await b.until(`caches.keys().then((k) => k.includes('silkward-${second}'))`, 'the next version to be fetched');
    await b.until(`navigator.serviceWorker.getRegistration().then((r) => !!r && !r.installing && !r.waiting &&
      r.active.state === 'activated')`, 'the next version to be installed');
    assert.equal(await b.evaluate(COINS), 1000);
  } finally {
    await b.close();
  }

  b = await openBrowser();
  try {
    await b.visit();
    assert.equal(await b.evaluate(RUNNING_BUILD), 'two', 'the start after runs the next version');
    assert.equal(await b.evaluate(COINS), 1000, 'with the save');
    assert.deepEqual(await b.evaluate('caches.keys()'), [`silkward-${second}`], 'the old version is gone');
  } finally {
    await b.close();
  }
});
