// The frame loop. The game steps once per 1/60 s of real time, whatever the
// display's pace, and pauses while the page is hidden. A display slower than the
// game gets a few steps a frame; after a longer stall (a slow phone, a busy tab) the
// time that was lost is dropped rather than replayed at once, which would only make
// the next frame slower still.
import { game } from './game.js';
import { post } from './link.js';
import { present } from './screen.js';
import { flush, flushBusy } from './storage.js';

const TICK_MS = 1000 / 60;
const MAX_STEPS = 3;
const STATE_MS = 100;
let toldRoom = null, toldAt = -Infinity;
let pending = 0, last = null, paused = false, ended = false, driven = false, titled = false;

const nextFrame = self.requestAnimationFrame
  ? (fn) => self.requestAnimationFrame(fn)
  : (fn) => setTimeout(() => fn(performance.now()), TICK_MS);

export const room = () => game.UTF8ToString(game._sw_web_room());

function end() {
  ended = true;
  flush();
  post('ended');
}

// One display frame at time `ts`.
export function tick(ts) {
  if (ended) return;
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
    const done = game._sw_web_step();
    if (game._sw_web_storage_changed()) flush();
    if (done) {
      end();
      return;
    }
  }
  pending = Math.min(pending, TICK_MS);
  if (steps) {
    present();
    const where = room();
    // The page hears of a new room at once, and of the game's frame every tenth of a
    // second: a message every frame would cost its thread a task a frame, a good part
    // of a slow phone's frame. (Its `settle` asks for both exactly.)
    const now = performance.now();
    if (where !== toldRoom || now - toldAt >= STATE_MS) {
      post('state', { frame: game._sw_web_frame(), room: where });
      toldRoom = where;
      toldAt = now;
    }
    if (!titled && where === 'room_start') {
      titled = true;
      post('title', performance.timeOrigin + performance.now());
    }
  }
}

function onFrame(ts) {
  if (driven || ended) return;
  nextFrame(onFrame);
  tick(ts);
}

export function startLoop() { nextFrame(onFrame); }

export function setVisible(visible) {
  paused = !visible;
  last = null;
}

// From now on the frames come only when `tick` is called (the tests' display), the
// first of them setting the clock.
export function driveFrames() {
  driven = true;
  last = null;
}
