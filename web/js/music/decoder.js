// The music's decoder, a worker of its own: it fetches a track, decodes it whole
// with the browser's Opus decoder and hands the worklet that plays it (worklet.js)
// its 16-bit samples over a port of their own. The page's thread only says where;
// the game's worker, which draws the frames, carries none of it.
import { fetchBytes, openVersionCache } from '../loader.js';
import { packetSamples, readOggOpus } from './ogg_opus.js';

async function decode(bytes) {
  const file = readOggOpus(bytes);
  const { channels, preSkip, samples, playable } = file;
  const config = { codec: 'opus', sampleRate: 48000, numberOfChannels: channels, description: file.head };
  if (typeof AudioDecoder !== 'function' || !(await AudioDecoder.isConfigSupported(config)).supported) {
    throw new Error('this browser has no Opus decoder for workers');
  }
  const pcm = new Int16Array(samples * channels);
  const plane = new Float32Array(5760);  // the longest Opus packet, 120 ms
  let at = 0, failed = null;
  const decoder = new AudioDecoder({
    output(data) {
      const n = Math.min(data.numberOfFrames, samples - at);
      for (let c = 0; c < channels && n > 0; ++c) {
        const part = plane.subarray(0, n);
        data.copyTo(part, { planeIndex: c, frameCount: n, format: 'f32-planar' });
        for (let i = 0, o = at * channels + c; i < n; ++i, o += channels) {
          const v = part[i];
          pcm[o] = v >= 1 ? 32767 : v <= -1 ? -32768 : Math.round(v * 32767);
        }
      }
      at += Math.max(0, n);
      data.close();
    },
    error(e) { failed = e; },
  });
  decoder.configure(config);
  let timestamp = 0;
  for (const packet of file.packets) {
    decoder.decode(new EncodedAudioChunk({ type: 'key', timestamp, data: packet }));
    timestamp += Math.round((packetSamples(packet) * 1e6) / 48000);
  }
  await decoder.flush();
  decoder.close();
  if (failed) throw failed;
  // Some decoders drop the encoder's priming themselves (as the file's header asks),
  // others hand it over: how much came out says which.
  const start = at > samples - preSkip ? preSkip : 0;
  return { pcm, offset: start * channels, frames: Math.max(0, Math.min(playable, at - start)), channels, rate: 48000 };
}

// { url, version, port }: the track at `url` decoded and sent down `port`, or why not.
self.onmessage = async (e) => {
  const { url, version, port } = e.data;
  openVersionCache(version);
  try {
    const { pcm, offset, frames, channels, rate } = await decode(new Uint8Array(await fetchBytes(url)));
    port.postMessage({ samples: pcm.buffer, offset, frames, channels, rate }, [pcm.buffer]);
  } catch (err) {
    port.postMessage({ error: String((err && err.message) || err) });
  }
  port.close();
};
