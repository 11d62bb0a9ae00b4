// The screen: the game's 480 x 800 frame letterboxed into the page at 3:5, drawn at
// the device's pixel ratio so it is as sharp as the screen allows. Everything that
// draws on the canvas is here: `present` takes each frame, `layout` the page's size.
//
// Where the browser lets a worker draw on the canvas, the enlarging happens there
// (present_worker.js) and the page only hands over each frame's bytes; a frame that
// comes while the worker is still drawing waits, and only the newest is drawn.
//
// With ?gpu=1 the game's own GPU compositor draws the canvas through WebGL2 at its
// backing size instead, where the browser has WebGL2 (else the page draws as above).
import { H, page, reportMode, W } from './page.js';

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
      frameCtx.putImageData(new ImageData(rgba, W, H), 0, 0);
      draw();
    },
    image(image) {
      frameCtx.drawImage(image, 0, 0);
      draw();
    },
  };
}

function inWorker(url) {
  const worker = new Worker(url);
  const offscreen = canvas.transferControlToOffscreen();
  worker.postMessage({ canvas: offscreen }, [offscreen]);
  let busy = false, waiting = null;
  const send = (message, transfer) => {
    if (busy) {
      waiting = [message, transfer];
      return;
    }
    busy = true;
    worker.postMessage(message, transfer);
  };
  worker.onmessage = () => {
    busy = false;
    if (waiting) {
      const [message, transfer] = waiting;
      waiting = null;
      send(message, transfer);
    }
  };
  let size = [0, 0];
  return {
    resize(w, h) {
      size = [w, h];
      worker.postMessage({ size });
    },
    size: () => size,
    frame(rgba) {
      const copy = rgba.slice().buffer;
      send({ rgba: copy }, [copy]);
    },
    image(image) {
      createImageBitmap(image).then((bitmap) => send({ image: bitmap }, [bitmap]));
    },
  };
}

// The game draws the canvas itself; a canvas has one kind of context, so nothing
// else takes one until the game says whether it has WebGL2.
function byGame() {
  let game = null;
  return {
    gpu: true,
    resize(w, h) {
      canvas.width = w;
      canvas.height = h;
      if (game && haveFrame) game._sw_web_gl_present(w, h, 0);
    },
    // Whether the frame was drawn: the dense art may not have all of it yet.
    frame() {
      return !!game && game._sw_web_gl_present(canvas.width, canvas.height, 0) !== 0;
    },
    use(m) {
      game = m;
    },
  };
}

export const wantGpu = !reportMode && new URLSearchParams(location.search).get('gpu') === '1';
const worker = document.querySelector('script[data-present]');
const softTarget = () => (worker && canvas.transferControlToOffscreen && window.Worker && window.OffscreenCanvas
  ? inWorker(worker.dataset.present) : onPage());
let target = wantGpu ? byGame() : softTarget();

// Whether the game's GPU compositor draws the canvas from now on (`game` is its
// module, null when it cannot); without it the page draws the frames itself.
export function drawWithGpu(game) {
  if (!target.gpu) return;
  if (game) {
    target.use(game);
    return;
  }
  target = softTarget();
  target.resize(canvas.width, canvas.height);
}

// The backing store's size in device pixels.
page.store = () => (target.size ? target.size() : [canvas.width, canvas.height]);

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

let shownSize = [0, 0];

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
    target.resize(box.w, box.h);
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
function shown() {
  if (!haveFrame) {
    haveFrame = true;
    loading.hidden = true;
    canvas.classList.add('shown');
  }
}

// The game's last frame: drawn by the game's GPU compositor, or given as 480 x 800
// RGBA bytes by `rgba()`.
export function present(rgba) {
  if (target.gpu) {
    if (!target.frame()) return;
  } else {
    const bytes = rgba();
    if (!bytes) return;
    target.frame(bytes);
  }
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
