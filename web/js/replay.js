// The replay mode (?report=1): the game's worker runs an input script as fast as it
// can, as the headless runner does; the state dump and the last frame are written
// into the page for the tests.
import { on } from './bridge.js';
import { fail, page } from './page.js';
import { presentImage } from './screen.js';

export function showReport() {
  on('report', ({ code, ms, dump, shot }) => {
    page.reportMs = ms;
    page.reportCode = code;
    if (code !== 0) {
      fail(`Silkward Studio: the replay stopped with code ${code}`);
      return;
    }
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
  });
}
