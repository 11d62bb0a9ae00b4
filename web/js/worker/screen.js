// The canvas, drawn from the game's worker: by the game's GPU compositor through
// WebGL2 at the canvas's own size where the browser has it, so the game is as
// sharp as the screen; else the game's 480 x 800 frame enlarged with smoothing. A
// browser that cannot hand the canvas to a worker gets each frame's bytes to draw.
import { game, H, W } from './game.js';
import { drawSoftwareFrame } from '../software_frame.js';
import { log, post } from './link.js';

let canvas = null, ctx = null, frame = null, frameCtx = null, drawn = false;
let box = [0, 0, W, H];  // where the game is on the canvas: left, top, width, height
export let gpu = false;

// The canvas the page handed over (none if it could not), its size and the game's place on it.
export function useCanvas(c, { size, box: b }) {
  canvas = c;
  box = b;
  if (canvas) [canvas.width, canvas.height] = size;
}

const drawGpu = (read) => game._sw_web_gl_present(canvas.width, canvas.height, box[0], box[1], box[2], read);

// Whether the WebGL context is drawn by the CPU (SwiftShader, llvmpipe): a browser
// without a GPU it may use.
function drawnByTheCpu(gl) {
  const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
  return /swiftshader|llvmpipe|softpipe|software/i.test(info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : '');
}

// Takes the canvas for the game, on the GPU when asked and possible; whether it is.
// `bicubic` ('1', '0' or null to choose by the GPU): whether a game shown smaller than
// its art is drawn at the art's size and scaled down bicubic, sharper but a costly
// pair of passes where the GPU is the CPU.
export function takeCanvas(m, wantGpu, bicubic = null) {
  if (!canvas) return false;
  if (wantGpu) {
    m.canvas = canvas;
    gpu = m.ccall('sw_web_gl_start', 'number', ['string'], ['#screen']) === 1;
    if (gpu) {
      const on = bicubic === null ? !drawnByTheCpu(canvas.getContext('webgl2')) : bicubic !== '0';
      m._sw_web_gl_bicubic(on ? 1 : 0);
      if (!on && bicubic === null) log('screen: scaled down without the bicubic pass (the GPU here is the CPU)');
    }
  }
  if (!gpu) {
    ctx = canvas.getContext('2d', { alpha: false });
    frame = new OffscreenCanvas(W, H);
    frameCtx = frame.getContext('2d');
    if (!ctx) log('screen: the canvas has no context left to draw the software frame on');
  }
  return gpu;
}

function rgba() {
  const ptr = game._sw_web_frame_rgba();
  return ptr ? new Uint8ClampedArray(game.HEAPU8.buffer, ptr, W * H * 4) : null;
}

// The game's last frame on the screen.
export function present() {
  if (gpu) {
    // Not drawn while the dense art lacks some of the frame and nothing may stand in.
    if (!drawGpu(0)) return;
  } else {
    const bytes = rgba();
    if (!bytes) return;
    if (!canvas) {
      const copy = bytes.slice();
      post('frame', copy, [copy.buffer]);
    } else if (ctx) {
      frameCtx.putImageData(new ImageData(bytes, W, H), 0, 0);
      drawSoftwareFrame(ctx, frame, box);
    }
  }
  if (!drawn) {
    drawn = true;
    post('shown');
  }
}

export function resize(place) {
  if (!canvas) return;
  useCanvas(canvas, place);
  if (drawn && game) present();
}

// For the tests: the frame as the GPU draws it on the whole canvas, and the
// software's 480 x 800 frame, as RGBA bytes.
export function gpuFrame() {
  if (!gpu) return null;
  const ptr = drawGpu(1);
  return ptr ? { width: canvas.width, height: canvas.height,
    rgba: game.HEAPU8.slice(ptr, ptr + canvas.width * canvas.height * 4) } : null;
}

export function softFrame() {
  const ptr = game._sw_web_frame_rgba();
  return ptr ? game.HEAPU8.slice(ptr, ptr + W * H * 4) : null;
}
