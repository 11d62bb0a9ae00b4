// The site's files as a phone meets them before the game runs: the home-screen
// icons, drawn sharp at each of their sizes, and the dense art, the title's frames
// first.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';

import { decodePng, NATIVE, SITE } from './lib.mjs';

// The 10-90 % widths, in pixels, of the strong edges along a line of luminances: each
// run that keeps rising (or falling) by at least `least` in all.
function edgeWidths(line, least = 60) {
  const widths = [];
  let i = 0;
  while (i < line.length - 1) {
    const dir = Math.sign(line[i + 1] - line[i]);
    if (dir === 0) { ++i; continue; }
    let j = i + 1;
    while (j < line.length - 1 && Math.sign(line[j + 1] - line[j]) === dir) ++j;
    const from = line[i], to = line[j];
    if (Math.abs(to - from) >= least) {
      const at = (level) => {
        const target = from + level * (to - from);
        for (let k = i; k < j; ++k) {
          const a = line[k], b = line[k + 1];
          if ((target - a) * (target - b) <= 0 && a !== b) return k + (target - a) / (b - a);
        }
        return j;
      };
      widths.push(Math.abs(at(0.9) - at(0.1)));
    }
    i = j;
  }
  return widths;
}

function median(values) {
  const s = [...values].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

describe('the home-screen icons', () => {
  for (const [name, size] of [['icon-192.png', 192], ['icon-512.png', 512], ['icon-maskable-512.png', 512]]) {
    test(`${name} is ${size} px and its edges are sharp`, () => {
      const png = decodePng(readFileSync(path.join(SITE, 'icons', name)));
      assert.deepEqual([png.width, png.height], [size, size]);
      const lum = (x, y) => {
        const o = (y * size + x) * 4;
        return 0.299 * png.rgba[o] + 0.587 * png.rgba[o + 1] + 0.114 * png.rgba[o + 2];
      };
      const widths = [];
      for (const f of [0.35, 0.5, 0.65]) {
        const at = Math.round(size * f);
        widths.push(...edgeWidths(Array.from({ length: size }, (_, x) => lum(x, at))));
        widths.push(...edgeWidths(Array.from({ length: size }, (_, y) => lum(at, y))));
      }
      assert.ok(widths.length >= 12, `the art has edges to measure (${widths.length})`);
      // Drawn at its size, an edge rises within about a pixel and a half; the art
      // enlarged from its 104 px picture rose over six.
      assert.ok(median(widths) <= 2, `median edge width ${median(widths).toFixed(2)} px`);
    });
  }

  test('the maskable icon keeps the art within the circle every phone shape keeps', () => {
    const png = decodePng(readFileSync(path.join(SITE, 'icons', 'icon-maskable-512.png')));
    // The button's white rim and dark face are lighter and darker than any of the
    // pink background, so every such pixel is art, and all of it lies within the
    // middle 80 % circle.
    let art = 0, farthest = 0;
    for (let y = 0; y < 512; ++y) {
      for (let x = 0; x < 512; ++x) {
        const o = (y * 512 + x) * 4;
        const lum = 0.299 * png.rgba[o] + 0.587 * png.rgba[o + 1] + 0.114 * png.rgba[o + 2];
        if (lum > 240 || lum < 90) {
          ++art;
          farthest = Math.max(farthest, Math.hypot(x + 0.5 - 256, y + 0.5 - 256));
        }
      }
    }
    assert.ok(art > 10000, `the art is there (${art} pixels)`);
    assert.ok(farthest <= 0.4 * 512, `the art reaches ${farthest.toFixed(1)} px from the centre`);
  });
});

// Where each frame's bytes lie in a dense art file: "sprite frame" -> [offset, size].
function artFrames(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const frames = new Map();
  let at = 16;
  for (let s = view.getUint32(12, true); s > 0; --s) {
    const length = view.getUint32(at, true);
    const name = new TextDecoder().decode(bytes.subarray(at + 4, at + 4 + length));
    at += 4 + ((length + 3) & ~3);
    const count = view.getUint32(at, true);
    at += 4;
    for (let f = 0; f < count; ++f, at += 28) {
      frames.set(`${name} ${f}`, [view.getUint32(at + 20, true), view.getUint32(at + 24, true)]);
    }
  }
  return frames;
}

test("the dense art's first bytes are the frames the title draws, so a slow phone shows it soonest", () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'silkward-order-'));
  try {
    writeFileSync(path.join(dir, 'title.txt'), 'wait 330\n');
    mkdirSync(path.join(dir, 'pictures'));
    const r = spawnSync(NATIVE, ['--headless', '--data', path.join(dir, 'data'), '--pictures', path.join(dir, 'pictures'),
      '--script', path.join(dir, 'title.txt'), '--art-order', path.join(dir, 'order.txt')],
    { encoding: 'utf8', env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
    assert.equal(r.status, 0, r.stderr);
    const title = readFileSync(path.join(dir, 'order.txt'), 'utf8').split('\n').filter(Boolean);
    assert.ok(title.includes('bg_start 0') && title.includes('spr_logo 0'), `the title's frames: ${title.join(', ')}`);
    const build = JSON.parse(readFileSync(path.join(SITE, 'build.json'), 'utf8'));
    for (const [density, url] of Object.entries(build.art)) {
      const bytes = readFileSync(path.join(SITE, url));
      const frames = artFrames(bytes);
      const titleEnd = Math.max(...title.map((k) => frames.get(k)[0] + frames.get(k)[1]));
      const others = [...frames].filter(([k, [, size]]) => size > 0 && !title.includes(k)).map(([, [at]]) => at);
      assert.ok(titleEnd <= Math.min(...others), `${density}x: a frame the title does not draw comes before its own`);
      assert.ok(titleEnd < bytes.length / 4, `${density}x: the title's frames end at ${titleEnd} of ${bytes.length}`);
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
