// The short summary of a run of the phone's budgets (bench/web/budgets.mjs) that
// docs/web/budgets.md keeps. Run by itself, it writes the summary again from the
// figures of the last run, build-web/bench/web-budgets.json.
//
//   node bench/web/summary.mjs
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const FIGURES = path.join(ROOT, 'build-web/bench/web-budgets.json');
export const SUMMARY = path.join(ROOT, 'docs/web/budgets.md');

export const fmt = (ms) => (Number.isFinite(ms) ? ms.toFixed(1) : '-');
export const verdict = (ok) => (ok ? 'met' : 'MISSED');

export function writeSummary(result) {
  const load = (l) => l.map((x) => x.toFixed(0)).join(', ');
  const md = [
    '# The phone\'s budgets, as measured',
    '',
    `Measured ${result.date.slice(0, 16).replace('T', ' ')} UTC by \`scripts/bench_web.sh\` (${result.chromium}, ` +
      `WebGL2 on ${result.webgl2 || 'nothing'}), on a 390 x 844 page at device scale 3 with touch. The machine was ` +
      `shared: load average ${load(result.loadAverage.before)} before and ${load(result.loadAverage.after)} after, ` +
      `on ${result.cores} cores, so the times are noisy. Each walk was played ${result.runs === 1 ? 'once' : `${result.runs} times`} after a warm-up and ` +
      'each frame keeps its cheapest run; start to title is the fastest of as many first visits.' +
      (result.parallel ? ' The throttling rates were played at the same time, each in a browser of its own.' : ''),
    '',
    `Walks of \`bench/walks\` played: ${result.walks.join(', ')} (each with the seed the headless runner uses; ` +
      'the one that needs the SD card missing is left out, as a page\'s pictures are downloads). The frames that hand ' +
      'out a picture of the design (save and share) are held to their own goal.',
    '',
    '| Figure | Today | Goal | |',
    '|---|---:|---:|---|',
    ...result.checks.map((r) => `| ${r.name} | ${r.shown} | ${r.goalShown} | ${verdict(r.met)} |`),
    '',
    'Main-thread time per animation frame (ms, wall time; CPU: the time the thread itself ran, without the waits for',
    'a core on the shared machine nor the throttling\'s pauses; raster and the GPU process, SwiftShader here, and the',
    'page\'s workers apart):',
    '',
    '| Throttling | Frames | p50 | p95 | p99 | max | CPU p95 | CPU p99 | raster p50 | raster p95 | raster max | workers p95 |',
    '|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|',
    ...Object.values(result.frames).map((f) => `| ${f.rate}x | ${f.all.frames} | ${fmt(f.all.main.p50)} | ` +
      `${fmt(f.all.main.p95)} | ${fmt(f.all.main.p99)} | ${fmt(f.all.main.max)} | ${fmt(f.all.cpu?.p95)} | ` +
      `${fmt(f.all.cpu?.p99)} | ${fmt(f.all.raster.p50)} | ` +
      `${fmt(f.all.raster.p95)} | ${fmt(f.all.raster.max)} | ${fmt(f.all.worker?.p95)} |`),
    '',
    'Walk by walk (main-thread ms per frame):',
    '',
    `| Walk | ${Object.keys(result.frames).map((r) => `${r}x p50 | ${r}x p95 | ${r}x p99 | ${r}x max`).join(' | ')} |`,
    `|---|${Object.keys(result.frames).map(() => '---:|---:|---:|---:').join('|')}|`,
    ...result.walks.map((w) => `| ${w} | ${Object.values(result.frames).map((f) => {
      const m = f.walks[w].main;
      return `${fmt(m.p50)} | ${fmt(m.p95)} | ${fmt(m.p99)} | ${fmt(m.max)}`;
    }).join(' | ')} |`),
    '',
    `The figures in full, with the worst frames and the rooms each walk went through, are in \`build-web/bench/web-budgets.json\`.`,
    '',
  ];
  mkdirSync(path.dirname(SUMMARY), { recursive: true });
  writeFileSync(SUMMARY, md.join('\n'));
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  writeSummary(JSON.parse(readFileSync(FIGURES, 'utf8')));
}
