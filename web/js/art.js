// The dense art: on a screen of more than one device pixel to a CSS pixel, the game's
// GPU compositor draws its sprites from the art baked for that density, which comes
// as one file (silkward@2x.art or @3x.art) of WebP lossless frames. The file streams
// in; a frame the game asks for is decoded by the browser as soon as its bytes are
// there, laid into the texture the game made for it, and the game is told. Until
// then the game draws that frame from its 1x art. Only the one file of the device's
// density is fetched. Nothing here needs the page's document, so it runs in a
// worker as well.
//
// The file (made by tools/pack): "SWDA", u32 version, u32 density, u32 sprite count;
// per sprite u32 name length, the name padded to 4 bytes, u32 frame count; per frame
// i32 crop x, y, width, height, u32 opaque, u32 offset, u32 size; then the frames'
// bytes. Little-endian; sprites in the game's own order.

const VERSION = 1;
// Decodes at once; more wait their turn, so a room's worth of frames does not hold
// dozens of decoded pictures at the same time.
const DECODING = 4;

// The art's density for a device pixel ratio: 0 for none (the 1x art is the one).
export function densityFor(dpr) {
  return dpr > 2 ? 3 : dpr > 1 ? 2 : 0;
}

// The index once the bytes hold all of it, else null; throws on a file that is not one.
function readIndex(bytes, length) {
  if (length < 16) return null;
  const view = new DataView(bytes.buffer, bytes.byteOffset, length);
  if (String.fromCharCode(bytes[0], bytes[1], bytes[2], bytes[3]) !== 'SWDA' || view.getUint32(4, true) !== VERSION) {
    throw new Error('the dense art is not of this game');
  }
  const density = view.getUint32(8, true), count = view.getUint32(12, true);
  const sprites = [];
  let at = 16, end = 0;
  for (let s = 0; s < count; ++s) {
    if (at + 4 > length) return null;
    const name = view.getUint32(at, true);
    at += 4 + ((name + 3) & ~3);
    if (at + 4 > length) return null;
    const n = view.getUint32(at, true);
    at += 4;
    if (at + n * 28 > length) return null;
    const frames = [];
    for (let f = 0; f < n; ++f, at += 28) {
      const frame = {
        ox: view.getInt32(at, true), oy: view.getInt32(at + 4, true), w: view.getInt32(at + 8, true),
        h: view.getInt32(at + 12, true), opaque: view.getUint32(at + 16, true), offset: view.getUint32(at + 20, true),
        size: view.getUint32(at + 24, true),
      };
      end = Math.max(end, frame.offset + frame.size);
      frames.push(frame);
    }
    sprites.push(frames);
  }
  return { density, sprites, end: Math.max(end, at) };
}

// Fetches the art at `url` (a Response from `open(url)`) and serves the game's
// requests once `attach(game)` gives it the game's module. A decoded frame goes into
// its texture only while `busy()` is false: the game's thread has the save to copy
// out first, and a tab may close right after a purchase.
export function openArt(url, open = fetch, busy = () => false) {
  let bytes = new Uint8Array(1 << 20), length = 0, index = null, failed = null, game = null;
  const waiting = [];  // requests whose bytes have not come yet
  const queue = [];    // requests ready to decode
  let decoding = 0;

  const idle = () => (busy() ? new Promise((resolve) => setTimeout(resolve, 4)).then(idle) : Promise.resolve());
  const answer = (r, frame) => {
    if (frame && r.fill(r.picture, frame.w, frame.h)) {
      game._sw_web_art_ready(r.sprite, r.frame, frame.ox, frame.oy, frame.w, frame.h, frame.opaque);
    } else {
      game._sw_web_art_failed(r.sprite, r.frame);
    }
  };

  const pump = () => {
    while (decoding < DECODING && queue.length) {
      const r = queue.shift();
      const frame = index.sprites[r.sprite][r.frame];
      ++decoding;
      const blob = new Blob([bytes.subarray(frame.offset, frame.offset + frame.size)], { type: 'image/webp' });
      // The bytes are premultiplied already, and are no colours to convert.
      createImageBitmap(blob, { premultiplyAlpha: 'none', colorSpaceConversion: 'none' })
        .then((picture) => idle().then(() => {
          r.picture = picture;
          answer(r, picture.width === frame.w && picture.height === frame.h ? frame : null);
          picture.close();
        }), () => answer(r, null))
        .finally(() => {
          --decoding;
          pump();
        });
    }
  };

  // Requests whose frames have come in go to the decoder; those the art does not
  // have fail at once.
  const settle = () => {
    if (!game) return;
    for (let i = 0; i < waiting.length;) {
      const r = waiting[i];
      const frames = index && index.sprites[r.sprite];
      const frame = frames && frames[r.frame];
      if (failed || (index && (!frame || frame.size === 0))) {
        waiting.splice(i, 1);
        answer(r, null);
      } else if (frame && frame.offset + frame.size <= length) {
        waiting.splice(i, 1);
        queue.push(r);
      } else {
        ++i;
      }
    }
    pump();
  };

  const take = (chunk) => {
    if (length + chunk.length > bytes.length) {
      const grown = new Uint8Array(Math.max(index ? index.end : 0, (length + chunk.length) * 2));
      grown.set(bytes.subarray(0, length));
      bytes = grown;
    }
    bytes.set(chunk, length);
    length += chunk.length;
    if (!index) index = readIndex(bytes, length);
    settle();
  };

  const done = (async () => {
    const response = await open(url);
    if (!response.ok) throw new Error(`${url}: ${response.status}`);
    if (response.body && response.body.getReader) {
      const reader = response.body.getReader();
      for (;;) {
        const { done: end, value } = await reader.read();
        if (end) break;
        take(value);
      }
    } else {
      take(new Uint8Array(await response.arrayBuffer()));
    }
    if (!index) throw new Error(`${url} ends before its index`);
  })().catch((e) => {
    failed = e;
    settle();
    throw e;
  });

  return {
    done,
    attach(m) {
      game = m;
      settle();
    },
    request(sprite, frame, fill) {
      waiting.push({ sprite, frame, fill });
      settle();
    },
  };
}
