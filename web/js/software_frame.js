// The game's 480 x 800 software frame on a canvas, enlarged with smoothing into the
// game's place and the bars around it in the page's own colour: what the worker
// draws without a GPU, and the page where the canvas could not go to the worker.
const BARS = '#2b1630';

// `box` is [left, top, width, height] in the canvas's pixels.
export function drawSoftwareFrame(ctx, frame, box) {
  ctx.fillStyle = BARS;
  ctx.fillRect(0, 0, ctx.canvas.width, ctx.canvas.height);
  ctx.imageSmoothingEnabled = true;
  ctx.imageSmoothingQuality = 'high';
  ctx.drawImage(frame, box[0], box[1], box[2], box[3]);
}
