// The music as it plays, on the audio thread: a whole track of 16-bit samples (from
// decoder.js), played from the start on `play`, looped without a gap when asked,
// into the track's gain on the page. The context's own rate may not be the file's
// 48 kHz; the samples are then read between, linearly.
class SilkwardMusic extends AudioWorkletProcessor {
  constructor() {
    super();
    this.samples = null;
    this.frames = 0;
    this.channels = 2;
    this.step = 1;
    this.pos = 0;
    this.playing = false;
    this.loop = false;
    this.peak = 0;
    this.done = false;  // the track could not be had: the node is let go
    this.port.onmessage = (e) => {
      const m = e.data;
      if (m.source) m.source.onmessage = (s) => this.take(s.data);
      else if (m.play !== undefined) {
        this.pos = 0;
        this.loop = m.play;
        this.playing = true;
      } else if (m.stop) this.playing = false;
      else if (m.peek) {
        this.port.postMessage({ peek: { pos: this.pos, frames: this.frames, playing: this.playing, peak: this.peak } });
        this.peak = 0;
      }
    };
  }

  take(m) {
    if (m.error) {
      this.done = true;
      this.port.postMessage({ error: m.error });
      return;
    }
    this.samples = new Int16Array(m.samples, m.offset * 2, m.frames * m.channels);
    this.frames = m.frames;
    this.channels = m.channels;
    this.step = m.rate / sampleRate;
    this.port.postMessage({ ready: m.frames });
  }

  process(inputs, outputs) {
    const out = outputs[0];
    if (!this.playing || !this.frames) return !this.done;
    const { samples, frames, channels, step } = this;
    const left = out[0], right = out[1] || out[0];
    const last = channels - 1;
    let pos = this.pos, peak = this.peak;
    for (let i = 0; i < left.length; ++i) {
      if (pos >= frames) {
        if (!this.loop) {
          this.playing = false;
          this.port.postMessage({ ended: true });
          break;
        }
        pos -= frames;
      }
      const at = pos | 0, t = pos - at;
      const next = at + 1 < frames ? at + 1 : this.loop ? 0 : at;
      const a = at * channels, b = next * channels;
      const l = (samples[a] + (samples[b] - samples[a]) * t) / 32768;
      const r = (samples[a + last] + (samples[b + last] - samples[a + last]) * t) / 32768;
      left[i] = l;
      if (right !== left) right[i] = r;
      peak = Math.max(peak, Math.abs(l), Math.abs(r));
      pos += step;
    }
    this.pos = pos;
    this.peak = peak;
    return true;
  }
}

registerProcessor('silkward-music', SilkwardMusic);
