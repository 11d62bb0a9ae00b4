// The frame loop. The game steps once per 1/60 s of real time, whatever the
// display's pace, and pauses, and its sound with it, while the page is hidden. A
// display slower than the game gets a few steps a frame; after a longer stall (a
// slow phone, a busy tab) the time that was lost is dropped rather than replayed at
// once, which would only make the next frame slower still.
import { closeAudio, pauseAudio } from './audio.js';
import { game, H, log, page, W } from './page.js';
import { present } from './screen.js';
import { flush, flushBusy } from './storage.js';

const TICK_MS = 1000 / 60;
const MAX_STEPS = 3;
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
  present(() => {
    const ptr = game._sw_web_frame_rgba();
    return ptr ? new Uint8ClampedArray(game.HEAPU8.buffer, ptr, W * H * 4) : null;
  });
}

function tick(ts) {
  if (page.ended) return;
  requestAnimationFrame(tick);
  if (paused || last === null) {
    last = ts;
    return;
  }
  pending += ts - last;
  last = ts;
  let steps = 0;
  while (pending >= TICK_MS && steps < MAX_STEPS && !flushBusy()) {
    pending -= TICK_MS;
    ++steps;
    const ended = game._sw_web_step();
    if (game._sw_web_storage_changed()) flush();
    if (ended) {
      end();
      return;
    }
  }
  pending = Math.min(pending, TICK_MS);
  if (steps) {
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
