#!/usr/bin/env node
// The phone page's Lighthouse benchmark: Lighthouse 12 with its mobile defaults
// (a mid-range phone on a slow 4G link, simulated) against the built site, served
// as a plain static host would, in Debian's headless Chromium. Writes the report to
// docs/web/lighthouse.html and the scores to docs/web/lighthouse.json, and exits 1
// when a score is under its budget.
//
//   node tools/web/lighthouse.mjs [SITE]      (SITE: build-web/site)
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';

import { serve } from './serve.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const SITE = path.resolve(process.argv[2] || path.join(ROOT, 'build-web/site'));
const OUT = path.join(ROOT, 'docs/web');
const BUDGETS = { performance: 90, accessibility: 95, 'best-practices': 100, seo: 95 };

const server = await serve(SITE, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
// chrome-launcher gives the browser a fresh profile of its own.
const chrome = await chromeLauncher.launch({ chromePath: process.env.SILKWARD_CHROMIUM || '/usr/bin/chromium',
  chromeFlags: flags });
let failed = false;
try {
  const result = await lighthouse(url, { port: chrome.port, output: ['html', 'json'], logLevel: 'error' });
  const lhr = result.lhr;
  mkdirSync(OUT, { recursive: true });
  writeFileSync(path.join(OUT, 'lighthouse.html'), result.report[0].split(url).join('http://127.0.0.1/'));
  const scores = Object.fromEntries(Object.entries(lhr.categories).map(([k, c]) => [k, Math.round(c.score * 100)]));
  const metrics = Object.fromEntries(['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time',
    'cumulative-layout-shift', 'speed-index'].map((id) => [id, lhr.audits[id].displayValue]));
  writeFileSync(path.join(OUT, 'lighthouse.json'), `${JSON.stringify({ lighthouse: lhr.lighthouseVersion,
    browser: lhr.environment.hostUserAgent, scores, metrics }, null, 1)}\n`);
  for (const [k, budget] of Object.entries(BUDGETS)) {
    const ok = scores[k] >= budget;
    failed ||= !ok;
    console.log(`${k.padEnd(15)} ${String(scores[k]).padStart(3)}  (budget ${budget})${ok ? '' : '  UNDER BUDGET'}`);
  }
  for (const [k, v] of Object.entries(metrics)) console.log(`  ${k}: ${v}`);
  const lcp = JSON.stringify(lhr.audits['largest-contentful-paint-element'].details || {}).match(/"snippet":"((?:[^"\\]|\\.)*)"/);
  if (lcp) console.log(`  largest contentful paint: ${lcp[1]}`);
  for (const t of (lhr.audits['long-tasks'].details?.items || []).slice(0, 5)) console.log(`  long task: ${t.url} ${Math.round(t.duration)} ms at ${Math.round(t.startTime)} ms`);
  if (process.env.SILKWARD_LIGHTHOUSE_DETAILS) {
    for (const id of ['mainthread-work-breakdown', 'bootup-time', 'long-tasks', 'largest-contentful-paint-element']) {
      console.log(id, String(JSON.stringify(lhr.audits[id].details)).slice(0, 1500));
    }
  }
  for (const a of Object.values(lhr.audits)) {
    if (a.score !== null && a.score < 0.9 && a.scoreDisplayMode !== 'informative' && a.scoreDisplayMode !== 'manual')
      console.log(`  to look at: ${a.id} (${a.score}) ${a.displayValue || ''}`);
  }
} finally {
  await chrome.kill();
  server.closeAllConnections();
  server.close();
}
process.exit(failed ? 1 : 0);
