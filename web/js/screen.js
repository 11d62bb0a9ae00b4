// The screen: the game's 480 x 800 frame letterboxed into the page at 3:5, drawn at
// the device's pixel ratio so it is as sharp as the screen allows. Everything that
// draws on the canvas is here: `present` takes each frame, `layout` the page's size.
import { H, W } from './page.js';

const canvas = document.getElementById('screen');
const loading = document.getElementById('loading');
const hint = document.getElementById('turn-hint');
// With ?gpu=1 the game's own GPU compositor draws the canvas through WebGL2 at its
// backing size, where the browser has WebGL2; a canvas has one kind of context, so
// the 2D one is made only when the software frame is shown.
export const wantGpu = new URLSearchParams(location.search).get('gpu') === '1';
let gpuGame = null;  // the game's module, while its GPU compositor draws the canvas
let ctx2d = null;
const context2d = () => ctx2d || (ctx2d = canvas.getContext('2d', { alpha: false }));
const frameCanvas = document.createElement('canvas');
frameCanvas.width = W;
frameCanvas.height = H;
const frameCtx = frameCanvas.getContext('2d');
let haveFrame = false;

export { canvas };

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
  if (canvas.width !== box.w || canvas.height !== box.h) {
    canvas.width = box.w;
    canvas.height = box.h;
  }
  // Sideways, the game stands upright in the middle; a quiet word says that it is
  // bigger the other way up, where the bars beside it leave room for one.
  hint.hidden = !(vw > vh && (vw - box.w / dpr) / 2 >= 120);
  if (gpuGame) {
    if (haveFrame) gpuGame._sw_web_gl_present(canvas.width, canvas.height, 0);
    return;
  }
  if (wantGpu && !haveFrame) return;  // the game may yet draw it with WebGL2
  const ctx = context2d();
  ctx.imageSmoothingEnabled = true;
  ctx.imageSmoothingQuality = 'high';
  if (haveFrame) ctx.drawImage(frameCanvas, 0, 0, canvas.width, canvas.height);
}
window.addEventListener('resize', layout);
if (window.visualViewport) window.visualViewport.addEventListener('resize', layout);
layout();

function shown() {
  if (!haveFrame) {
    haveFrame = true;
    loading.hidden = true;
  }
}

// From now on the game draws the canvas itself (`game` is its module).
export function drawWithGpu(game) {
  gpuGame = game;
}

// The game's last frame: drawn by its GPU compositor, or given as 480 x 800 RGBA
// bytes by `rgba()`.
export function present(rgba) {
  if (gpuGame) {
    gpuGame._sw_web_gl_present(canvas.width, canvas.height, 0);
  } else {
    const bytes = rgba();
    if (!bytes) return;
    frameCtx.putImageData(new ImageData(bytes, W, H), 0, 0);
    context2d().drawImage(frameCanvas, 0, 0, canvas.width, canvas.height);
  }
  shown();
}

// A finished frame as a picture (the replay's last frame).
export function presentImage(image) {
  frameCtx.drawImage(image, 0, 0);
  shown();
  layout();
}

// A point of the page in the game's 480 x 800 coordinates.
export function roomPoint(e) {
  const r = canvas.getBoundingClientRect();
  return [((e.clientX - r.left) * W) / r.width, ((e.clientY - r.top) * H) / r.height];
}
