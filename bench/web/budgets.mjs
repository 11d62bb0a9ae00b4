// The phone's budgets for the web version, measured in Debian's headless Chromium on
// a 390 x 844 page at device scale 3 with touch (a phone), the CPU throttled as a
// phone's is slower than this machine's:
//   - every animation frame of the walks of bench/walks (every room, dialog and
//     transition, the hub's wheel and the colour square dragged), played in real
//     time with real touches: the page's main-thread time per frame at 4x and 6x
//     throttling, with raster and the GPU process (SwiftShader here) apart;
//   - start to title, unthrottled and at 4x, on a first visit;
//   - the first download of a 3x and of a 2x phone: the files the page and its
//     service worker fetch on a first visit, gzipped as a web host serves them.
// Each walk is played --runs times (default 3) after a warm-up, and each frame keeps
// its cheapest run; start-up keeps the fastest of --runs. Prints a table, writes the
// figures to build-web/bench/web-budgets.json and a summary to docs/web/budgets.md,
// and exits 1 when a figure misses its goal.
//
//   node bench/web/budgets.mjs [--runs N] [--only WALK[,WALK]] [--rates 4,6] [--parallel]
//
// --parallel plays each throttling rate in a browser of its own at the same time:
// quicker, and noisier. The summary in docs/web/ is written only when every walk was
// played.
import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';
import zlib from 'node:zlib';

import { CHROMIUM, PHONE, ROOT, SITE, startServer, waitReady, waitRoom } from '../../tests/web/lib.mjs';
import { bestOf, framesOf, keyFrames, PAGE_PROBE, percentile, TRACE_CATEGORIES } from './trace.mjs';
import { FIGURES, fmt, verdict, writeSummary } from './summary.mjs';
import { playWalk, readWalks, walkFrames } from './walk.mjs';

const GOALS = {
  p99At4: 16.7,        // ms, the 99th percentile of the frames at 4x
  worstAt4: 33,        // ms, any frame at 4x but those that hand out a design picture
  pictureAt4: 100,     // ms, the frame that hands out a design picture, at 4x
  p95At6: 16.7,        // ms, the 95th percentile at 6x
  titleAt1: 3000,      // ms, start to title unthrottled
  titleAt4: 6000,      // ms, start to title at 4x
  download3x: 20e6,    // bytes gzipped, a 3x phone's first download
  download2x: 12e6,    // bytes gzipped, a 2x phone's first download
};
const SEED = 1;              // the headless runner's, for which the walks were written
const CHUNK_FRAMES = 1500;   // a trace per this many game frames, so no trace grows too big

const { values: opts } = parseArgs({
  options: {
    runs: { type: 'string', default: '3' }, only: { type: 'string' }, rates: { type: 'string', default: '4,6' },
    parallel: { type: 'boolean', default: false },
  },
});
const RUNS = Math.max(1, Number(opts.runs) || 3);
const RATES = opts.rates.split(',').map(Number).filter((r) => r >= 1);
const walks = readWalks(opts.only ? opts.only.split(',') : null);
if (!walks.length) throw new Error(`no walk named ${opts.only}`);

const require = createRequire(path.join(ROOT, 'tests/web/package.json'));
const driver = await import(pathToFileURL(require.resolve('puppeteer-core')).href);
const puppeteer = driver.default?.launch ? driver.default : driver.default.default;

// WebGL2 stays on: the GPU process draws with SwiftShader.
async function launch(profile) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--mute-audio',
    '--disable-dev-shm-usage'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: CHROMIUM, headless: true, userDataDir: profile, args });
}

async function newPhone(browser, { rate = 1, dpr = 3, probe = false } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ ...PHONE, deviceScaleFactor: dpr });
  page.on('pageerror', (e) => console.error(`page error: ${e.message}`));
  if (probe) await page.evaluateOnNewDocument(PAGE_PROBE);
  if (rate > 1) await page.emulateCPUThrottling(rate);
  return { context, page };
}

const mb = (b) => `${(b / 1e6).toFixed(2)} MB`;

function stats(frames) {
  const spread = (field) => {
    const v = frames.map((f) => f[field]);
    return { p50: percentile(v, 50), p95: percentile(v, 95), p99: percentile(v, 99), max: Math.max(...v) };
  };
  return { frames: frames.length, main: spread('main'), cpu: spread('cpu'), raster: spread('raster'), worker: spread('worker') };
}

// One play of a walk in a fresh browser context, traced in pieces.
async function traceWalk(browser, site, walk, rate) {
  const { context, page } = await newPhone(browser, { rate, probe: true });
  try {
    if (walk.save) {
      await page.goto(`${site.url}?seed=${SEED}`);
      await waitReady(page, 60000);
      await page.evaluate(async (t) => {
        window.silkward.FS.writeFile('/data/gamedata.ini', t);
        await window.silkward.flush();
      }, walk.save);
    }
    const frames = [];
    const stop = async () => {
      const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString('utf8'));
      frames.push(...framesOf(trace.traceEvents));
    };
    // The document the page held before (the blank one a new page opens with) is torn
    // down a second after the page leaves it, on the main thread the game then has
    // (44-176 ms at 4x, the browser's work and not the game's): the game is opened
    // from a page of another site, which another renderer holds, as a player's
    // browser opens it from wherever the link was.
    await page.goto(`${site.url.replace('127.0.0.1', 'localhost')}build.json`);
    await new Promise((r) => setTimeout(r, 1500));
    await page.tracing.start({ categories: TRACE_CATEGORIES });
    await page.goto(`${site.url}?seed=${SEED}`);
    await waitReady(page, 60000);
    let cut = CHUNK_FRAMES;
    await playWalk(page, walk, async (played) => {
      if (played < cut) return;
      cut = played + CHUNK_FRAMES;
      await stop();
      await page.tracing.start({ categories: TRACE_CATEGORIES });
    });
    await stop();
    return keyFrames(frames);
  } finally {
    await context.close();
  }
}

async function measureFrames(browser, site, rate) {
  const warmUp = [...walks].sort((a, b) => walkFrames(a) - walkFrames(b))[0];
  await traceWalk(browser, site, warmUp, rate);
  const perWalk = {};
  for (const walk of walks) {
    const runs = [];
    for (let i = 0; i < RUNS; ++i) runs.push(await traceWalk(browser, site, walk, rate));
    const frames = bestOf(runs);
    perWalk[walk.name] = { frames, played: walkFrames(walk), measuredPerRun: runs.map((r) => r.length),
      rooms: [...new Set(runs[0].map((f) => f.room).filter(Boolean))] };
    const s = stats(frames);
    console.log(`  ${rate}x ${walk.name.padEnd(18)} ${String(s.frames).padStart(6)} frames  main p50 ${fmt(s.main.p50)}` +
      `  p95 ${fmt(s.main.p95)}  p99 ${fmt(s.main.p99)}  max ${fmt(s.main.max)}   cpu p99 ${fmt(s.cpu.p99)}   raster p50 ${fmt(s.raster.p50)}` +
      `  p95 ${fmt(s.raster.p95)}  max ${fmt(s.raster.max)}   worker p95 ${fmt(s.worker.p95)}`);
  }
  const all = Object.values(perWalk).flatMap((w) => w.frames);
  const pictures = all.filter((f) => f.picture);
  const others = all.filter((f) => !f.picture);
  const worst = [...others].sort((a, b) => b.main - a.main).slice(0, 8)
    .map((f) => ({ walk: Object.keys(perWalk).find((k) => perWalk[k].frames.includes(f)), frame: f.key, room: f.room, main: f.main, raster: f.raster, gc: f.gc }));
  return {
    rate,
    all: stats(all),
    worstOther: others.length ? Math.max(...others.map((f) => f.main)) : NaN,
    // The same with each frame's garbage collections taken out: what the page's own code
    // and the browser's handling of it cost (the game keeps drawing in its worker meanwhile).
    worstOtherWithoutGc: others.length ? Math.max(...others.map((f) => f.main - f.gc)) : NaN,
    pictureFrames: pictures.map((f) => ({ frame: f.key, room: f.room, main: f.main, raster: f.raster })),
    worst,
    walks: Object.fromEntries(Object.entries(perWalk).map(([k, w]) => [k, {
      ...stats(w.frames), gameFrames: w.played, measuredPerRun: w.measuredPerRun, rooms: w.rooms,
    }])),
  };
}

async function startToTitle(browser, site, rate) {
  let best = Infinity;
  for (let i = 0; i < RUNS; ++i) {
    const { context, page } = await newPhone(browser, { rate });
    try {
      await page.goto(site.url);
      await waitReady(page, 60000);
      await waitRoom(page, 'room_start', 60000);
      await page.waitForFunction(() => window.silkward.titleAt !== null, { timeout: 60000 });
      best = Math.min(best, await page.evaluate(() => window.silkward.titleAt));
    } finally {
      await context.close();
    }
  }
  return best;
}

// What a first visit fetches (the page and its service worker), once nothing more
// has been asked for two seconds after the worker took charge.
async function firstDownload(browser, site, dpr) {
  const asked = new Set();
  let lastAsk = Date.now();
  const onRequest = (req) => {
    asked.add(new URL(req.url, 'http://localhost').pathname);
    lastAsk = Date.now();
  };
  site.server.on('request', onRequest);
  const { context, page } = await newPhone(browser, { dpr });
  try {
    await page.goto(site.url);
    await waitReady(page, 60000);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 60000 });
    while (Date.now() - lastAsk < 2000) await new Promise((r) => setTimeout(r, 250));
  } finally {
    await context.close();
    site.server.off('request', onRequest);
  }
  const files = [...asked].map((p) => (p.endsWith('/') ? `${p}index.html` : p))
    .map((p) => path.join(SITE, decodeURIComponent(p)))
    .filter((f) => f.startsWith(SITE + path.sep) && statSync(f, { throwIfNoEntry: false })?.isFile());
  const unique = [...new Set(files)];
  const gzipped = unique.reduce((n, f) => n + zlib.gzipSync(readFileSync(f), { level: 9 }).length, 0);
  const raw = unique.reduce((n, f) => n + statSync(f).size, 0);
  return { dpr, files: unique.map((f) => path.relative(SITE, f)).sort(), raw, gzipped };
}

const profile = mkdtempSync(path.join(os.tmpdir(), 'silkward-bench-profile-'));
const site = await startServer();
const browser = await launch(profile);
const loadBefore = os.loadavg();
let result;
try {
  const version = await browser.version();
  const gl = await (async () => {
    const { context, page } = await newPhone(browser);
    try {
      await page.goto(site.url);
      return await page.evaluate(() => {
        const g = document.createElement('canvas').getContext('webgl2');
        const info = g && g.getExtension('WEBGL_debug_renderer_info');
        return g ? (info ? g.getParameter(info.UNMASKED_RENDERER_WEBGL) : 'webgl2') : null;
      });
    } finally {
      await context.close();
    }
  })();
  console.log(`${version}, WebGL2: ${gl || 'none'}; load average ${loadBefore.map((l) => l.toFixed(1)).join(' ')}` +
    ` on ${os.cpus().length} cores`);

  const download = [await firstDownload(browser, site, 3), await firstDownload(browser, site, 2)];
  for (const d of download) console.log(`first download at ${d.dpr}x: ${mb(d.gzipped)} gzipped (${mb(d.raw)}, ${d.files.length} files)`);
  const title = { 1: await startToTitle(browser, site, 1), 4: await startToTitle(browser, site, 4) };
  console.log(`start to title: ${title[1].toFixed(0)} ms unthrottled, ${title[4].toFixed(0)} ms at 4x`);

  console.log(`\nframes (${RUNS} runs of each walk after a warm-up; each frame its cheapest run)`);
  const frames = {};
  if (opts.parallel) {
    const own = await Promise.all(RATES.map(async (rate) => {
      const dir = mkdtempSync(path.join(os.tmpdir(), 'silkward-bench-profile-'));
      const b = await launch(dir);
      try {
        return await measureFrames(b, site, rate);
      } finally {
        await b.close();
        rmSync(dir, { recursive: true, force: true });
      }
    }));
    for (const f of own) frames[f.rate] = f;
  } else {
    for (const rate of RATES) frames[rate] = await measureFrames(browser, site, rate);
  }

  const checks = [
    ['first download, 3x phone', download[0].gzipped, GOALS.download3x, mb],
    ['first download, 2x phone', download[1].gzipped, GOALS.download2x, mb],
    ['start to title, unthrottled', title[1], GOALS.titleAt1, (v) => `${v.toFixed(0)} ms`],
    ['start to title, 4x', title[4], GOALS.titleAt4, (v) => `${v.toFixed(0)} ms`],
  ];
  if (frames[4]) {
    checks.push(['frame p99 at 4x', frames[4].all.main.p99, GOALS.p99At4, (v) => `${fmt(v)} ms`]);
    checks.push(['worst frame at 4x (no picture)', frames[4].worstOther, GOALS.worstAt4, (v) => `${fmt(v)} ms`]);
    checks.push(['worst frame at 4x without collections', frames[4].worstOtherWithoutGc, GOALS.worstAt4, (v) => `${fmt(v)} ms`]);
    for (const p of frames[4].pictureFrames) {
      checks.push([`picture frame at 4x (${p.room})`, p.main, GOALS.pictureAt4, (v) => `${fmt(v)} ms`]);
    }
  }
  if (frames[6]) checks.push(['frame p95 at 6x', frames[6].all.main.p95, GOALS.p95At6, (v) => `${fmt(v)} ms`]);
  const rows = checks.map(([name, value, goal, show]) => ({ name, value, goal, shown: show(value), goalShown: show(goal), met: value <= goal }));

  console.log('\nfigure                                  today          goal        ');
  for (const r of rows) console.log(`${r.name.padEnd(38)} ${r.shown.padStart(10)}  <= ${r.goalShown.padStart(10)}  ${verdict(r.met)}`);
  for (const f of Object.values(frames)) {
    console.log(`\nworst frames at ${f.rate}x (main, of it garbage collections, raster ms):`);
    for (const w of f.worst) {
      console.log(`  ${fmt(w.main).padStart(6)} ${fmt(w.gc).padStart(6)} ${fmt(w.raster).padStart(6)}  ${w.walk}, ${w.room}, game frame ${w.frame}`);
    }
  }

  result = {
    date: new Date().toISOString(), chromium: version, webgl2: gl, cores: os.cpus().length,
    loadAverage: { before: loadBefore, after: os.loadavg() }, runs: RUNS, parallel: opts.parallel, seed: SEED,
    walks: walks.map((w) => w.name),
    viewport: PHONE, download, startToTitleMs: title, frames, checks: rows,
  };
} finally {
  await browser.close();
  await site.stop();
  rmSync(profile, { recursive: true, force: true });
}

mkdirSync(path.dirname(FIGURES), { recursive: true });
writeFileSync(FIGURES, `${JSON.stringify(result, null, 1)}\n`);

if (!opts.only) writeSummary(result);
process.exit(result.checks.every((r) => r.met) ? 0 : 1);
