// Draws the game's frames on the page's canvas away from the page's own thread:
// enlarging 480 x 800 to a phone's 1170 x 1950 with smoothing costs more than a
// game frame on a phone's CPU, and here it holds up neither the game nor a touch.
let canvas = null, ctx = null;
const frame = new OffscreenCanvas(480, 800);
const frameCtx = frame.getContext('2d');

function draw() {
  ctx.imageSmoothingEnabled = true;
  ctx.imageSmoothingQuality = 'high';
  ctx.drawImage(frame, 0, 0, canvas.width, canvas.height);
}

self.onmessage = (e) => {
  const m = e.data;
  if (m.canvas) {
    canvas = m.canvas;
    ctx = canvas.getContext('2d', { alpha: false });
  } else if (m.size) {
    [canvas.width, canvas.height] = m.size;
    draw();
  } else if (m.rgba) {
    frameCtx.putImageData(new ImageData(new Uint8ClampedArray(m.rgba), 480, 800), 0, 0);
    draw();
    self.postMessage('drawn');
  } else if (m.image) {
    frameCtx.drawImage(m.image, 0, 0);
    m.image.close();
    draw();
    self.postMessage('drawn');
  }
};
