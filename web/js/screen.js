// The screen: the game's 480 x 800 frame letterboxed into the page at 3:5, drawn at
// the device's pixel ratio so it is as sharp as the screen allows. `layout` sizes and
// places the canvas; the game's worker draws on it (worker/screen.js), here only
// where the browser cannot hand a canvas to a worker, and for the replay's picture.
import { send } from './bridge.js';
import { H, page, W } from './page.js';

const canvas = document.getElementById('screen');
const loading = document.getElementById('loading');
const hint = document.getElementById('turn-hint');
let haveFrame = false;

export { canvas };

function onPage() {
  const ctx = canvas.getContext('2d', { alpha: false });
  const frameCanvas = document.createElement('canvas');
  frameCanvas.width = W;
  frameCanvas.height = H;
  const frameCtx = frameCanvas.getContext('2d');
  const draw = () => {
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'high';
    ctx.drawImage(frameCanvas, 0, 0, canvas.width, canvas.height);
  };
  return {
    resize(w, h) {
      canvas.width = w;
      canvas.height = h;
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
    resize(w, h) { send('size', [w, h]); },
  };
}

let target = null;
let shownSize = [0, 0];

// The canvas for the game's worker to draw on, if the browser can hand it over
// (`mine`: the page draws it itself, as for the replay).
export function handOver(mine) {
  if (mine || !canvas.transferControlToOffscreen || !window.OffscreenCanvas) {
    target = onPage();
    target.resize(...shownSize);
    return null;
  }
  target = byWorker();
  return canvas.transferControlToOffscreen();
}

// The backing store's size in device pixels.
page.store = () => shownSize.slice();

// The largest picture of exactly 3:5 that fits the page, in whole device pixels
// (480 x 800 times a whole number of fifths), centred on a whole device pixel: the
// browser then shows the backing store as it is, without resampling it again.
export function fit(vw, vh, dpr) {
  const k = Math.max(1, Math.floor(Math.min((vw * dpr) / 3, (vh * dpr) / 5) + 1e-6));
  const w = 3 * k, h = 5 * k;
  return {
    w, h,
    left: Math.max(0, Math.floor((vw * dpr - w) / 2)), top: Math.max(0, Math.floor((vh * dpr - h) / 2)),
  };
}


export function layout() {
  const vw = window.innerWidth, vh = window.innerHeight;
  const dpr = window.devicePixelRatio || 1;
  const box = fit(vw, vh, dpr);
  canvas.style.width = `${box.w / dpr}px`;
  canvas.style.height = `${box.h / dpr}px`;
  canvas.style.left = `${box.left / dpr}px`;
  canvas.style.top = `${box.top / dpr}px`;
  if (shownSize[0] !== box.w || shownSize[1] !== box.h) {
    shownSize = [box.w, box.h];
    if (target) target.resize(box.w, box.h);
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
  const r = canvas.getBoundingClientRect();
  return [((e.clientX - r.left) * W) / r.width, ((e.clientY - r.top) * H) / r.height];
}
