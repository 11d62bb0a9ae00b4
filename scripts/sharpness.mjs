#!/usr/bin/env node
// How sharp the game looks where a player reads it: the median 10-90 % width of the
// edges of the hub's diamond counter digits and of the label of its Done button, in
// device pixels, beside the same art rendered straight from its SVG sources at the
// same scale and measured the same way. A benchmark, not a test.
//
// An edge is a rise (or fall) of brightness from a glyph's white fill into its dark
// outline, found along the rows and the columns of the glyphs' boxes; its width is
// the distance between the points where it has risen by 10 % and by 90 % of its
// height, interpolated between pixels and turned to the width across the edge by the
// edge's own direction (edges more than 30 degrees off the row or column are left to
// the other direction). A perfectly drawn edge measures 0.8 to 1.6 px, by where it
// falls on the pixel grid; blur adds to that.
//
//   node scripts/sharpness.mjs SHOT [--area X,Y,W,H] [--digits 500]
//       a screenshot (PNG, or xwd) of the hub, whose 480 x 800 game area lies at
//       X,Y,W,H in it (default: the whole picture), showing that balance
//   node scripts/sharpness.mjs --all [--desktop DIR] [--only headless,desktop,web] [--out DIR]
//       the headless runner at density 1, 2 and 3, the desktop window's shots in DIR
//       (scripts/sharpness.sh takes them under Xvfb) and the web page at 390 x 844 x 3,
//       as a phone's GPU draws it, as it draws by default here and with ?gpu=0; writes docs/web/sharpness.md and the
//       crops beside their references in docs/web/sharpness/ (a partial run: only to --out)
//   node scripts/sharpness.mjs --walk     the input script from the title to the hub
// It exits 1 when a figure at three device pixels a CSS pixel misses its goal.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

import { decodePng, launch, phonePage, playScript, startServer, waitReady, waitRoom } from '../tests/web/lib.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const NATIVE = path.resolve(process.env.SILKWARD_NATIVE || path.join(ROOT, 'build/silkward'));

// From the title to the hub with the first day's gift opened, as a player taps it.
export const TO_HUB = 'wait 330\ntap 240 500\nwait 30\ntap 392 64\nwait 30\ntap 120 672\nwait 30\n' +
  'tap 240 420\nwait 60\ntap 210 316\nwait 150';

// Where the hub draws what is measured, in the game's 480 x 800 coordinates. The
// counter's digits end at x = 164 with their tops at y = 12 (`interface_draw_at`,
// src/game/state/control.cpp) and stand 36 high; the Done button (`obj_mbtn_confirm`,
// at (400, 730) in src/game/dressup/rooms.cpp) has its origin at (68, 50) of its
// 136 x 106 canvas and its label's baseline at y = 79 of it, 27 px high
// (`done_button`, assets/gen/dressup_ui.py): the boxes hold the glyphs, not the
// diamond before the digits nor the tick above the label.
const COUNTER_END = [164, 12];
const DONE_AT = [400 - 68, 730 - 50];
export const TARGETS = [
  { key: 'counter', name: 'diamond counter digits', box: [64, 10, 168, 50] },
  { key: 'label', name: 'Done label', box: [DONE_AT[0] + 26, DONE_AT[1] + 54, DONE_AT[0] + 110, DONE_AT[1] + 86] },
];

const BRIGHT = 200;  // the white side of an edge reaches at least this (of 255)
const MIN_RISE = 80;  // and it rises at least this much
const MAX_TILT = Math.cos((30 * Math.PI) / 180);
// The goal at three device pixels a CSS pixel: every median at most this, and within
// this ratio of the same art drawn from its SVG.
const GOAL_PX = 1.5;
const GOAL_RATIO = 1.1;

// PNG's CRC-32 (zlib has one only from Node 20.15 on; Debian 12's Node is 18).
const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = CRC_TABLE[(c ^ b) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(kind, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(kind, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, crc]);
}

// An opaque RGB PNG of the picture.
export function encodePng(img) {
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(img.width, 0);
  ihdr.writeUInt32BE(img.height, 4);
  ihdr[8] = 8;
  ihdr[9] = 2;
  const raw = Buffer.alloc((img.width * 3 + 1) * img.height);
  for (let y = 0, o = 0; y < img.height; y++) {
    raw[o++] = 0;
    for (let x = 0; x < img.width; x++) {
      const i = (y * img.width + x) * 4;
      raw[o++] = img.rgba[i];
      raw[o++] = img.rgba[i + 1];
      raw[o++] = img.rgba[i + 2];
    }
  }
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 13, 10, 26, 10]), chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(raw, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

// `xwd -root` of a 24-bit TrueColor screen (32 bits a pixel).
export function decodeXwd(buf) {
  const h = (i) => buf.readUInt32BE(i * 4);
  const [headerSize, width, height, bpp, bpl, ncolors] = [h(0), h(4), h(5), h(11), h(12), h(19)];
  if (bpp !== 32) throw new Error(`xwd with ${bpp} bits a pixel is not read here`);
  const msb = h(7) === 1;
  const off = headerSize + ncolors * 12;
  const masks = [h(14), h(15), h(16)];
  const shift = masks.map((m) => Math.log2(m & -m));
  const rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const p = off + y * bpl + x * 4;
      const v = msb ? buf.readUInt32BE(p) : buf.readUInt32LE(p);
      const i = (y * width + x) * 4;
      for (let c = 0; c < 3; c++) rgba[i + c] = (v & masks[c]) >>> shift[c];
      rgba[i + 3] = 255;
    }
  }
  return { width, height, rgba };
}

export function readPicture(file) {
  const buf = readFileSync(file);
  return buf.readUInt32BE(0) === 0x89504e47 ? decodePng(buf) : decodeXwd(buf);
}

function crop(img, [x0, y0, x1, y1]) {
  const width = x1 - x0, height = y1 - y0, rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; y++) {
    img.rgba.copy(rgba, y * width * 4, ((y0 + y) * img.width + x0) * 4, ((y0 + y) * img.width + x1) * 4);
  }
  return { width, height, rgba };
}

function lumaOf(img) {
  const L = new Float32Array(img.width * img.height);
  for (let i = 0; i < L.length; i++) {
    L[i] = 0.2126 * img.rgba[i * 4] + 0.7152 * img.rgba[i * 4 + 1] + 0.0722 * img.rgba[i * 4 + 2];
  }
  return L;
}

// Where a profile first reaches `level` between samples a and b (a rising run).
function crossing(p, a, b, level) {
  for (let k = a + 1; k <= b; k++) if (p[k] >= level) return k - 1 + (level - p[k - 1]) / (p[k] - p[k - 1]);
  return b;
}

// The 10-90 % widths of the glyph edges along one profile: each maximal rising or
// falling run (steps of one level the other way count as flat) from a dark outline
// to a white fill. Each width comes with the sample nearest its middle.
export function profileEdges(p) {
  const out = [];
  const n = p.length;
  let i = 0;
  while (i < n - 1) {
    const d = Math.sign(p[i + 1] - p[i]);
    if (Math.abs(p[i + 1] - p[i]) <= 1) { i++; continue; }
    let j = i + 1;
    while (j < n - 1 && (p[j + 1] - p[j]) * d >= -1) j++;
    while (j > i + 1 && Math.abs(p[j] - p[j - 1]) <= 1) j--;
    const lo = Math.min(p[i], p[j]), hi = Math.max(p[i], p[j]);
    if (i > 0 && j < n - 1 && hi >= BRIGHT && hi - lo >= MIN_RISE) {
      const q = d > 0 ? p.slice(i, j + 1) : p.slice(i, j + 1).reverse();
      const at10 = crossing(q, 0, q.length - 1, lo + 0.1 * (hi - lo));
      const at90 = crossing(q, 0, q.length - 1, lo + 0.9 * (hi - lo));
      const mid = crossing(q, 0, q.length - 1, lo + 0.5 * (hi - lo));
      out.push({ width: at90 - at10, at: d > 0 ? i + Math.round(mid) : j - Math.round(mid) });
    }
    i = j;
  }
  return out;
}

// Every glyph edge's width across it, in pixels of the picture, inside a box of it.
export function edgeWidths(img, box) {
  const [x0, y0, x1, y1] = box.map(Math.round);
  const L = lumaOf(img);
  const W = img.width;
  const at = (x, y) => L[Math.min(img.height - 1, Math.max(0, y)) * W + Math.min(W - 1, Math.max(0, x))];
  const gradient = (x, y) => {
    const gx = at(x + 1, y - 1) + 2 * at(x + 1, y) + at(x + 1, y + 1) - at(x - 1, y - 1) - 2 * at(x - 1, y) - at(x - 1, y + 1);
    const gy = at(x - 1, y + 1) + 2 * at(x, y + 1) + at(x + 1, y + 1) - at(x - 1, y - 1) - 2 * at(x, y - 1) - at(x + 1, y - 1);
    return [Math.abs(gx), Math.abs(gy)];
  };
  const widths = [];
  const keep = (width, along, across) => {
    const cos = along / (Math.hypot(along, across) || 1);
    if (cos >= MAX_TILT) widths.push(width * cos);
  };
  for (let y = y0; y < y1; y++) {
    const p = Array.from({ length: x1 - x0 }, (_, k) => at(x0 + k, y));
    for (const e of profileEdges(p)) {
      const [gx, gy] = gradient(x0 + e.at, y);
      keep(e.width, gx, gy);
    }
  }
  for (let x = x0; x < x1; x++) {
    const p = Array.from({ length: y1 - y0 }, (_, k) => at(x, y0 + k));
    for (const e of profileEdges(p)) {
      const [gx, gy] = gradient(x, y0 + e.at);
      keep(e.width, gy, gx);
    }
  }
  return widths;
}

export function median(v) {
  if (!v.length) return NaN;
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}

// A target's box in the picture's pixels, for a game area at [x, y, w, h] of it.
function inArea(box, [ax, ay, aw]) {
  const s = aw / 480;
  return [ax + box[0] * s, ay + box[1] * s, ax + box[2] * s, ay + box[3] * s].map(Math.round);
}

// The median edge width of each target in a screenshot, and the boxes measured.
export function measure(img, area = [0, 0, img.width, img.height]) {
  return TARGETS.map((t) => {
    const box = inArea(t.box, area);
    const widths = edgeWidths(img, box);
    return { key: t.key, name: t.name, box, edges: widths.length, median: median(widths) };
  });
}

function run(cmd, args, opts = {}) {
  const r = spawnSync(cmd, args, { encoding: 'utf8', maxBuffer: 1 << 28, ...opts });
  if (r.status !== 0) throw new Error(`${cmd} ${args.join(' ')} failed (${r.status}): ${r.stderr}`);
  return r;
}

function rsvg(svgFile, zoom, outFile) {
  run('rsvg-convert', ['--zoom', String(zoom), svgFile, '-o', outFile]);
  return decodePng(readFileSync(outFile));
}

// The columns of a picture that hold any opaque pixel, as the art's bake crops a frame.
function opaqueColumns(img) {
  let left = img.width, right = 0;
  for (let y = 0; y < img.height; y++) {
    for (let x = 0; x < img.width; x++) {
      if (img.rgba[(y * img.width + x) * 4 + 3]) {
        left = Math.min(left, x);
        right = Math.max(right, x + 1);
      }
    }
  }
  return [left, right];
}

const svgBody = (file) => readFileSync(file, 'utf8').replace(/<\?xml[^>]*>/, '');

// The counter showing `digits` and the Done button, laid out as the hub lays them out,
// as one SVG of the game's screen rendered at `zoom` device pixels a game pixel.
export function reference(zoom, digits, work) {
  const gen = path.join(work, 'gen');
  if (!existsSync(gen)) {
    for (const g of ['diamond_font.py', 'dressup_ui.py']) run('python3', [path.join(ROOT, 'assets/gen', g), gen]);
  }
  const glyph = (ch) => path.join(gen, 'font_diamond', `${ch.charCodeAt(0) - 47}.svg`);
  const spans = [...digits].map((ch) => opaqueColumns(rsvg(glyph(ch), 1, path.join(work, 'glyph.png'))));
  let pen = COUNTER_END[0] - spans.reduce((w, [l, r]) => w + r - l, 0);
  const parts = [svgBody(path.join(ROOT, 'assets/sprites/spr_diamond_back/0.svg')).replace('<svg', '<svg x="0" y="0"')];
  [...digits].forEach((ch, k) => {
    parts.push(svgBody(glyph(ch)).replace('<svg', `<svg x="${pen - spans[k][0]}" y="${COUNTER_END[1]}"`));
    pen += spans[k][1] - spans[k][0];
  });
  parts.push(svgBody(path.join(gen, 'spr_mbtn_confirm/0.svg')).replace('<svg', `<svg x="${DONE_AT[0]}" y="${DONE_AT[1]}"`));
  const file = path.join(work, `reference-${zoom}.svg`);
  writeFileSync(file, '<svg xmlns="http://www.w3.org/2000/svg" width="480" height="800" viewBox="0 0 480 800">\n' +
    `<rect width="480" height="800" fill="#000"/>\n${parts.join('\n')}\n</svg>\n`);
  return rsvg(file, zoom, path.join(work, `reference-${zoom}.png`));
}

function headlessShot(density, work) {
  const dir = path.join(work, `headless-${density}`);
  mkdirSync(dir, { recursive: true });
  writeFileSync(path.join(dir, 'hub.txt'), `${TO_HUB}\n`);
  run(NATIVE, ['--headless', '--data', path.join(dir, 'data'), '--pictures', path.join(dir, 'pictures'),
    '--script', path.join(dir, 'hub.txt'), '--frames', '1', '--density', String(density),
    '--shot', path.join(dir, 'hub.png'), '--dump', path.join(dir, 'dump.json')],
  { env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
  const dump = JSON.parse(readFileSync(path.join(dir, 'dump.json'), 'utf8'));
  if (dump.room !== 'room_dressup_main') throw new Error(`the walk to the hub ended in ${dump.room}`);
  return { img: decodePng(readFileSync(path.join(dir, 'hub.png'))), digits: String(dump.globals.coin_display) };
}

// The web page as a 390 x 844 phone at three device pixels a CSS pixel shows the hub,
// once for each query (the page's own drawing choices).
async function webShots(query) {
  const site = await startServer();
  const browser = await launch();
  try {
    const out = [];
    for (const q of query) {
      const { context, page } = await phonePage(browser);
      await page.goto(`${site.url}${q}`);
      await waitReady(page);
      await waitRoom(page, 'room_start');
      await playScript(page, TO_HUB);
      const { room, coins } = await page.evaluate(async () => ({
        room: window.silkward.room(), coins: (await window.silkward.dump()).globals.coin_display }));
      if (room !== 'room_dressup_main') throw new Error(`the web walk to the hub ended in ${room}`);
      const png = await page.screenshot({ type: 'png' });
      // The page says where in its canvas (which covers the page) the game stands.
      const { area, gpu, store } = await page.evaluate(() => ({
        area: window.silkward.place().box, gpu: Boolean(window.silkward.gpu), store: window.silkward.store() }));
      out.push({ img: decodePng(Buffer.from(png)), area, digits: String(coins),
        notes: [`the canvas drawn by ${gpu ? 'the game\'s GPU compositor' : 'enlarging the game\'s 480 x 800 frame'}, ` +
          `its backing store ${store.join(' x ')}`] });
      await context.close();
    }
    return out;
  } finally {
    await browser.close();
    await site.stop();
  }
}

// The game's area in a screen's rectangle [x, y, w, h]: the largest 3:5 picture of
// whole device pixels that fits, centred, as the window and the page letterbox it.
function centredArea([x, y, width, height]) {
  const k = Math.floor(Math.min(width / 3, height / 5) + 1e-6);
  return [x + Math.floor((width - 3 * k) / 2), y + Math.floor((height - 5 * k) / 2), 3 * k, 5 * k];
}

const fmt = (v) => (Number.isFinite(v) ? v.toFixed(2) : 'none');

// A screenshot's figures beside its SVG's; `scale` is the device's pixels a CSS or
// window pixel, which the goal is set for.
function compare({ name, img, area, digits, scale, notes = [] }, work, refs) {
  const zoom = area[2] / 480;
  const key = `${zoom.toFixed(4)} ${digits}`;
  if (!refs.has(key)) refs.set(key, reference(zoom, digits, work));
  const ref = refs.get(key);
  const got = measure(img, area);
  const want = measure(ref);
  const rows = got.map((g, i) => ({ ...g, reference: want[i] }));
  const met = rows.every((r) => r.median <= GOAL_PX && r.median <= GOAL_RATIO * r.reference.median);
  return { name, zoom, digits, area, img, ref, rows, notes, goal: scale === 3 ? (met ? 'met' : 'missed') : '' };
}

function printResult(r) {
  for (const row of r.rows) {
    const ratio = row.median / row.reference.median;
    console.log(`${r.name}: ${row.name} ${fmt(row.median)} px over ${row.edges} edges ` +
      `(SVG at ${fmt(r.zoom)}x: ${fmt(row.reference.median)} px, ${row.reference.edges} edges; ${fmt(ratio)}x)`);
  }
  for (const n of r.notes) console.log(`${r.name}: ${n}`);
  if (r.goal) console.log(`${r.name}: goal (at most ${GOAL_PX} px, within ${fmt(GOAL_RATIO)}x the SVG) ${r.goal}`);
}

function writeReport(results, outDir) {
  const crops = path.join(outDir, 'sharpness');
  rmSync(crops, { recursive: true, force: true });
  mkdirSync(crops, { recursive: true });
  const git = (...a) => spawnSync('git', ['-C', ROOT, ...a], { encoding: 'utf8' }).stdout.trim();
  const commit = git('log', '-1', '--format=%h %cs') + (git('status', '--porcelain', '--untracked-files=no') ? ' with changes' : '');
  const lines = [
    '# Sharpness of the counter and the button labels',
    '',
    'The median 10-90 % width of the edges of the hub\'s diamond counter digits and of its Done',
    'label, in device pixels, each beside the same art rendered straight from its SVG sources at',
    'the same scale (the counter\'s badge and glyphs and the Done button, laid out as the hub lays',
    'them out) and measured the same way. An edge is the rise from a glyph\'s white fill into its',
    'dark outline, along rows and columns, taken across the edge; a perfectly drawn one measures',
    '0.8 to 1.6 px by where it falls on the pixel grid, and blur adds to that. The goal at three',
    `device pixels a CSS or window pixel: at most ${GOAL_PX} px, within ${Math.round((GOAL_RATIO - 1) * 100)} % of the SVG.`,
    '',
    `Written by \`scripts/sharpness.sh\` (rerun it after a change to the drawing) at ${commit}.`,
    '',
    '| where | device px a game px | counter | its SVG | label | its SVG | goal |',
    '|---|---|---|---|---|---|---|',
  ];
  for (const r of results) {
    const [c, l] = r.rows;
    lines.push(`| ${r.name} | ${fmt(r.zoom)} | ${fmt(c.median)} | ${fmt(c.reference.median)} | ${fmt(l.median)} | ` +
      `${fmt(l.reference.median)} | ${r.goal || '-'} |`);
  }
  const notes = results.filter((r) => r.notes.length);
  if (notes.length) {
    lines.push('', 'What drew each:', '');
    for (const r of notes) lines.push(`- ${r.name}: ${r.notes.join('; ')}`);
  }
  lines.push('', 'Crops at their own device pixels, each screenshot beside its SVG reference:', '',
    '| where | counter | its SVG | label | its SVG |', '|---|---|---|---|---|');
  for (const r of results) {
    const slug = r.name.replace(/[^a-z0-9]+/gi, '-').replace(/^-|-$/g, '').toLowerCase();
    const cells = [];
    for (const row of r.rows) {
      // The label's reference is the same whatever the balance.
      const ref = `svg-${fmt(r.zoom)}x${row.key === 'counter' ? `-${r.digits}` : ''}-${row.key}.png`;
      for (const [img, box, file] of [[r.img, row.box, `${slug}-${row.key}.png`], [r.ref, row.reference.box, ref]]) {
        writeFileSync(path.join(crops, file), encodePng(crop(img, box)));
        cells.push(`![](sharpness/${file})`);
      }
    }
    lines.push(`| ${r.name} | ${cells.join(' | ')} |`);
  }
  writeFileSync(path.join(outDir, 'sharpness.md'), `${lines.join('\n')}\n`);
}

function parse(argv) {
  const opt = { area: null, digits: '500', all: false, desktop: null, only: null, out: null, walk: false, files: [] };
  const value = (i, what) => {
    if (i >= argv.length) throw new Error(`${argv[i - 1]} wants ${what}`);
    return argv[i];
  };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === '--area') opt.area = value(++i, 'X,Y,W,H').split(',').map(Number);
    else if (a === '--digits') opt.digits = value(++i, 'the number the counter shows');
    else if (a === '--all') opt.all = true;
    else if (a === '--desktop') opt.desktop = value(++i, 'a folder');
    else if (a === '--only') opt.only = new Set(value(++i, 'headless, desktop or web').split(','));
    else if (a === '--out') opt.out = path.resolve(value(++i, 'a folder'));
    else if (a === '--walk') opt.walk = true;
    else if (a === '-h' || a === '--help') opt.help = true;
    else if (a.startsWith('--')) throw new Error(`unknown option ${a}`);
    else opt.files.push(a);
  }
  if (opt.area && (opt.area.length !== 4 || opt.area.some((v) => !Number.isFinite(v)))) throw new Error('--area wants X,Y,W,H');
  if (!/^[0-9]+$/.test(opt.digits)) throw new Error('--digits wants the number the counter shows');
  for (const o of opt.only || []) if (!['headless', 'desktop', 'web'].includes(o)) throw new Error(`--only: no ${o}`);
  if (!opt.all && !opt.walk && !opt.help && !opt.files.length) throw new Error('a screenshot, or --all (see --help)');
  return opt;
}

// The places a player sees the game, each as a screenshot of the hub to compare.
async function shots(opt, work) {
  const want = (what) => !opt.only || opt.only.has(what);
  const out = [];
  if (want('headless')) {
    for (const d of [1, 2, 3]) {
      const shot = headlessShot(d, work);
      out.push({ name: `headless runner, --density ${d}`, img: shot.img, area: [0, 0, 480 * d, 800 * d],
        digits: shot.digits, scale: d });
    }
  }
  if (want('desktop') && opt.desktop) {
    // The window's shots: RENDERER.xwd (RENDERER+artN: with SILKWARD_ART_DENSITY=N), with
    // the balance it shows in RENDERER.coins and the window's lines of the debug log in
    // RENDERER.log.
    for (const f of readdirSync(opt.desktop).filter((n) => n.endsWith('.xwd')).sort()) {
      const base = path.join(opt.desktop, f.replace(/\.xwd$/, ''));
      const img = readPicture(`${base}.xwd`);
      const area = centredArea([0, 0, img.width, img.height]);
      const log = existsSync(`${base}.log`) ? readFileSync(`${base}.log`, 'utf8').trim().split('\n').filter(Boolean) : [];
      const [renderer, art] = path.basename(base).split('+art');
      const env = `SILKWARD_RENDERER=${renderer}${art ? ` SILKWARD_ART_DENSITY=${art}` : ''}`;
      out.push({ name: `desktop window ${img.width}x${img.height}, ${env}`, img, area,
        digits: readFileSync(`${base}.coins`, 'utf8').trim(), scale: area[2] / 480, notes: log });
    }
  }
  if (want('web')) {
    // By default the page leaves the bicubic pass out on this machine's GPU, which is
    // the CPU (SwiftShader); ?bicubic=1 draws as a phone's GPU does.
    const names = ['web page 390x844x3, ?bicubic=1, as a phone\'s GPU draws it',
      'web page 390x844x3, as it draws by default on SwiftShader', 'web page 390x844x3, ?gpu=0'];
    (await webShots(['?bicubic=1', '', '?gpu=0'])).forEach((s, i) => out.push({ name: names[i], ...s, scale: 3 }));
  }
  return out;
}

async function main(argv) {
  const opt = parse(argv);
  if (opt.help) {
    const head = readFileSync(fileURLToPath(import.meta.url), 'utf8').split('\n').slice(1);
    console.log(head.slice(0, head.findIndex((l) => !l.startsWith('//'))).join('\n'));
    return 0;
  }
  if (opt.walk) {
    console.log(TO_HUB);
    return 0;
  }
  const work = mkdtempSync(path.join(os.tmpdir(), 'silkward-sharpness-'));
  const refs = new Map();
  try {
    const results = [];
    for (const f of opt.files) {
      const img = readPicture(f);
      results.push(compare({ name: f, img, area: opt.area || [0, 0, img.width, img.height], digits: opt.digits },
        work, refs));
      printResult(results.at(-1));
    }
    if (opt.all) {
      for (const shot of await shots(opt, work)) {
        results.push(compare(shot, work, refs));
        printResult(results.at(-1));
      }
      // A partial run leaves the page of the whole run alone unless told where to write.
      const out = opt.out || (opt.only ? null : path.join(ROOT, 'docs/web'));
      if (out) {
        writeReport(results, out);
        console.log(`wrote ${path.relative(process.cwd(), path.join(out, 'sharpness.md'))}`);
      }
    }
    return results.some((r) => r.goal === 'missed') ? 1 : 0;
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  main(process.argv.slice(2)).then((code) => process.exit(code), (e) => {
    console.error(`sharpness: ${e.message}`);
    process.exit(2);
  });
}
