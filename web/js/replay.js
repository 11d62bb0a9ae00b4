// The replay mode (?report=1): an input script run as fast as it can, as the
// headless runner does, with the state dump and the last frame written into the page.
import { startModule } from './loader.js';
import { log, page, params } from './page.js';
import { presentImage } from './screen.js';
import { hooks } from './services.js';

export async function replay(build) {
  const m = await startModule(build, hooks, log);
  let script = '';
  if (params.get('script')) {
    const r = await fetch(params.get('script'));
    if (!r.ok) throw new Error(`script ${params.get('script')}: ${r.status}`);
    script = await r.text();
  }
  for (const dir of ['/report/data', '/report/pictures']) m.FS.mkdirTree(dir);
  m.FS.writeFile('/report/script.txt', script);
  const network = params.get('network') === 'off' ? 0 : 1;
  const frames = parseInt(params.get('frames') || '0', 10) || 0;
  const t0 = performance.now();
  const rc = m.ccall('sw_web_report', 'number',
    ['string', 'string', 'string', 'string', 'string', 'number', 'string', 'number', 'string', 'string'],
    ['/report/data', '/report/pictures', build.pack, params.get('seed') || '', params.get('clock') || '', network,
      '/report/script.txt', frames, '/report/shot.png', '/report/dump.json']);
  page.reportMs = performance.now() - t0;
  page.reportCode = rc;
  if (rc !== 0) throw new Error(`the replay stopped with code ${rc}`);
  const dump = m.FS.readFile('/report/dump.json', { encoding: 'utf8' });
  const shot = m.FS.readFile('/report/shot.png');
  let binary = '';
  for (let i = 0; i < shot.length; i += 0x8000) binary += String.fromCharCode.apply(null, shot.subarray(i, i + 0x8000));
  const base64 = btoa(binary);
  const image = new Image();
  image.onload = () => presentImage(image);
  image.src = `data:image/png;base64,${base64}`;
  for (const [id, text] of [['silkward-dump', dump], ['silkward-shot', base64]]) {
    const pre = document.createElement('pre');
    pre.id = id;
    pre.hidden = true;
    pre.textContent = text;
    document.body.appendChild(pre);
  }
  document.title = 'silkward:done';
}
