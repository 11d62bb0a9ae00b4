// The frame loop. The game steps exactly once per 1/60 s of real time, whatever the
// display's pace; it pauses, and its sound with it, while the page is hidden.
import { closeAudio, pauseAudio } from './audio.js';
import { game, H, log, page, W } from './page.js';
import { present } from './screen.js';
import { flush, flushBusy } from './storage.js';

const TICK_MS = 1000 / 60;
let pending = 0, last = null, paused = document.hidden;

function end() {
  page.ended = true;
  flush();
  closeAudio();
  document.title = 'Silkward Studio';
  document.body.innerHTML =
    '<div class="thanks"><h1>Thanks for playing</h1><p><a href="">Play again</a></p></div>';
  document.querySelector('.thanks a').href = location.pathname;
}

function showFrame() {
  const ptr = game._sw_web_frame_rgba();
  if (ptr) present(new Uint8ClampedArray(game.HEAPU8.buffer, ptr, W * H * 4));
}

function tick(ts) {
  if (page.ended) return;
  requestAnimationFrame(tick);
  if (paused || last === null) {
    last = ts;
    return;
  }
  pending = Math.min(pending + (ts - last), 250);
  last = ts;
  let stepped = false;
  while (pending >= TICK_MS && !flushBusy()) {
    pending -= TICK_MS;
    stepped = true;
    const ended = game._sw_web_step();
    if (game._sw_web_storage_changed()) flush();
    if (ended) {
      end();
      return;
    }
  }
  if (flushBusy()) pending = Math.min(pending, TICK_MS);
  if (stepped) {
    showFrame();
    if (page.titleAt === null && page.room() === 'room_start') page.titleAt = performance.now();
  }
}

export function startLoop() {
  requestAnimationFrame(tick);
}

document.addEventListener('visibilitychange', () => {
  paused = document.hidden;
  last = null;
  pauseAudio(paused);
});
window.addEventListener('pagehide', () => { if (game) flush(); });
window.addEventListener('online', () => log('network: online'));
window.addEventListener('offline', () => log('network: offline'));
