// The screen: the game's 480 x 800 frame letterboxed into the page at 3:5, drawn at
// the device's pixel ratio so it is as sharp as the screen allows. Everything that
// draws on the canvas is here.
import { H, W } from './page.js';

const canvas = document.getElementById('screen');
const loading = document.getElementById('loading');
const ctx = canvas.getContext('2d', { alpha: false });
const frameCanvas = document.createElement('canvas');
frameCanvas.width = W;
frameCanvas.height = H;
const frameCtx = frameCanvas.getContext('2d');
let haveFrame = false;

export { canvas };

export function layout() {
  const vw = window.innerWidth, vh = window.innerHeight;
  const cssW = Math.min(vw, (vh * W) / H), cssH = (cssW * H) / W;
  canvas.style.width = `${cssW}px`;
  canvas.style.height = `${cssH}px`;
  const dpr = window.devicePixelRatio || 1;
  canvas.width = Math.max(1, Math.round(cssW * dpr));
  canvas.height = Math.max(1, Math.round(cssH * dpr));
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

// The game's last frame, as 480 x 800 RGBA bytes.
export function present(rgba) {
  frameCtx.putImageData(new ImageData(rgba, W, H), 0, 0);
  ctx.drawImage(frameCanvas, 0, 0, canvas.width, canvas.height);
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
