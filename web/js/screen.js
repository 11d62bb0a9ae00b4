// The screen: the canvas covers the whole page at the device's pixel ratio, and
// the game's 480 x 800 frame stands in it at 3:5, as large as fits, on whole device
// pixels; the bars beside it show the room's backdrop, extended and dimmed.
// `layout` sizes the canvas and places the game; the game's worker draws on it
// (worker/screen.js), here only where the browser cannot hand a canvas to a
// worker, and for the replay's picture.
import { send } from './bridge.js';
import { H, page, W } from './page.js';
import { drawSoftwareFrame } from './software_frame.js';

const canvas = document.getElementById('screen');
const touch = document.getElementById('touch');
const loading = document.getElementById('loading');
const hint = document.getElementById('turn-hint');
let haveFrame = false;

export { canvas, touch };

function onPage() {
  const ctx = canvas.getContext('2d', { alpha: false });
  const frameCanvas = document.createElement('canvas');
  frameCanvas.width = W;
  frameCanvas.height = H;
  const frameCtx = frameCanvas.getContext('2d');
  const draw = () => drawSoftwareFrame(ctx, frameCanvas, page.place().box);
  return {
    resize() {
      [canvas.width, canvas.height] = shownSize;
      if (haveFrame) draw();
    },
    frame(rgba) {
      frameCtx.putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), W, H), 0, 0);
      draw();
    },
    image(image) {
      frameCtx.drawImage(image, 0, 0);
      draw();
    },
  };
}

// The canvas in the worker's hands: the page only says how big it is to be.
function byWorker() {
  return {
    resize() { send('size', page.place()); },
  };
}

let target = null;
let shownSize = [0, 0];  // the canvas's backing store, in device pixels
let box = { w: W, h: H, left: 0, top: 0 };  // the game in it

// The canvas for the game's worker to draw on, if the browser can hand it over
// (`mine`: the page draws it itself, as for the replay).
export function handOver(mine) {
  if (mine || !canvas.transferControlToOffscreen || !window.OffscreenCanvas) {
    target = onPage();
    target.resize();
    return null;
  }
  target = byWorker();
  return canvas.transferControlToOffscreen();
}

// The backing store's size, and where the game is in it, in device pixels.
page.store = () => shownSize.slice();
page.place = () => ({ size: shownSize.slice(), box: [box.left, box.top, box.w, box.h] });
// Where the game is on the page, in CSS pixels.
page.gameRect = () => {
  const r = canvas.getBoundingClientRect(), dpr = window.devicePixelRatio || 1;
  return { left: r.left + box.left / dpr, top: r.top + box.top / dpr, width: box.w / dpr, height: box.h / dpr };
};

// The largest picture of exactly 3:5 that fits a store of w x h device pixels (480 x
// 800 times a whole number of fifths), centred on a whole device pixel: the browser
// then shows the backing store as it is, without resampling it again.
export function fit(w, h) {
  const k = Math.max(1, Math.floor(Math.min(w / 3, h / 5) + 1e-6));
  const gw = 3 * k, gh = 5 * k;
  return { w: gw, h: gh, left: Math.max(0, Math.floor((w - gw) / 2)), top: Math.max(0, Math.floor((h - gh) / 2)) };
}

export function layout() {
  const vw = window.innerWidth, vh = window.innerHeight;
  const dpr = window.devicePixelRatio || 1;
  // Whole device pixels from the page's corner: the last fraction of one is left out.
  const w = Math.max(1, Math.floor(vw * dpr + 1e-6)), h = Math.max(1, Math.floor(vh * dpr + 1e-6));
  const placed = fit(w, h);
  canvas.style.width = `${w / dpr}px`;
  canvas.style.height = `${h / dpr}px`;
  Object.assign(touch.style, { left: `${placed.left / dpr}px`, top: `${placed.top / dpr}px`,
    width: `${placed.w / dpr}px`, height: `${placed.h / dpr}px` });
  if (shownSize[0] !== w || shownSize[1] !== h || placed.w !== box.w || placed.left !== box.left || placed.top !== box.top) {
    shownSize = [w, h];
    box = placed;
    if (target) target.resize();
  }
  // Sideways, the game stands upright in the middle; a quiet word says that it is
  // bigger the other way up, where the bars beside it leave room for one.
  hint.hidden = !(vw > vh && (vw - box.w / dpr) / 2 >= 120);
}
window.addEventListener('resize', layout);
if (window.visualViewport) window.visualViewport.addEventListener('resize', layout);
layout();

// The canvas shows from its first frame on, already at its size and place, so
// nothing on the page moves as the game comes in.
export function shown() {
  if (!haveFrame) {
    haveFrame = true;
    loading.hidden = true;
    canvas.classList.add('shown');
  }
}

// A frame the worker could not draw itself, as 480 x 800 RGBA bytes.
export function presentBytes(rgba) {
  target.frame(rgba);
  shown();
}

// A finished frame as a picture (the replay's last frame).
export function presentImage(image) {
  target.image(image);
  shown();
}

// A point of the page in the game's 480 x 800 coordinates.
export function roomPoint(e) {
  const r = page.gameRect();
  return [((e.clientX - r.left) * W) / r.width, ((e.clientY - r.top) * H) / r.height];
}
