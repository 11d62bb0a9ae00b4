// Sound. One gain per sound, shared by all its playing instances, as the game
// expects. Browsers let a page make sound only after a touch, so the context starts
// at the first one; the music that should be playing by then starts with it.
// Effects are decoded once and played from memory. Music is decoded in a worker of
// its own and played by a worklet on the audio thread (music/), so that the page's
// thread never carries it; where the browser cannot, from its file as it goes, by a
// media element into its gain (which costs the page's thread a good deal as it loads).
import { log } from './page.js';

const audio = {
  ctx: null, master: null, buffers: new Map(), gains: new Map(), sources: new Map(),
  streams: new Map(), loops: new Set(), unlocked: false,
};

function audioContext() {
  if (!audio.ctx) {
    const Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return null;
    audio.ctx = new Ctx();
    audio.master = audio.ctx.createGain();
    audio.master.connect(audio.ctx.destination);
  }
  return audio.ctx;
}

function gainNode(name) {
  let g = audio.gains.get(name);
  if (!g && audioContext()) {
    g = audio.ctx.createGain();
    g.connect(audio.master);
    audio.gains.set(name, g);
  }
  return g;
}

export function setGain(name, gain) {
  const g = gainNode(name);
  if (g) g.gain.setValueAtTime(Math.min(1, Math.max(0, gain)), audio.ctx.currentTime);
}

function startSource(name, loop) {
  const stream = audio.streams.get(name);
  if (stream) {
    if (stream.ready && audio.unlocked && audio.ctx.state !== 'closed') stream.start(loop);
    return;
  }
  const buffer = audio.buffers.get(name);
  if (!buffer || !audio.unlocked || audio.ctx.state === 'closed') return;
  const src = audio.ctx.createBufferSource();
  src.buffer = buffer;
  src.loop = loop;
  src.connect(gainNode(name));
  let set = audio.sources.get(name);
  if (!set) audio.sources.set(name, (set = new Set()));
  set.add(src);
  src.onended = () => set.delete(src);
  src.start();
}

function loopPlaying(name) {
  const stream = audio.streams.get(name);
  if (stream) return stream.playing() && stream.looping();
  const set = audio.sources.get(name);
  return !!set && [...set].some((s) => s.loop);
}

function startWantedLoops() {
  for (const name of audio.loops) if (!loopPlaying(name)) startSource(name, true);
}

// The player's first touch or key: from then on the game's sounds are started, on
// a context that runs once the browser lets it.
export function unlockAudio() {
  if (audio.unlocked || !audioContext()) return;
  audio.unlocked = true;
  startWantedLoops();
}

// A browser lets a page start its sound at a touch's end, a click or a key, not at a
// finger's first contact: the context is resumed there, which also keeps its cost out
// of the frame that hears the touch begin.
export function resumeAudio() {
  if (!audio.unlocked || !audio.ctx || audio.ctx.state !== 'suspended' || document.hidden) return;
  audio.ctx.resume().catch(() => {});
}

// The context is made at the start, before any touch, so it waits for one.
export function prepareAudio() {
  audioContext();
}

// A track played by a media element from its bytes.
function elementStream(name, bytes) {
  const el = new Audio();
  const stream = {
    ready: false, resume: false,
    playing: () => !el.paused,
    looping: () => el.loop,
    start(loop) {
      el.loop = loop;
      el.currentTime = 0;
      el.play().catch((e) => log(`sound: ${e.message}`));
    },
    stop() {
      el.pause();
      stream.resume = false;
    },
    hide() {
      if (el.paused) return;
      stream.resume = true;
      el.pause();
    },
    show() {
      if (!stream.resume) return;
      stream.resume = false;
      el.play().catch(() => {});
    },
  };
  el.preload = 'auto';
  audio.ctx.createMediaElementSource(el).connect(gainNode(name));
  return new Promise((ok, no) => {
    el.addEventListener('canplay', () => {
      stream.ready = true;
      ok(stream);
    }, { once: true });
    el.addEventListener('error', () => no(new Error('cannot be played')), { once: true });
    el.src = URL.createObjectURL(new Blob([bytes], { type: 'audio/ogg' }));
  });
}

// The music's worklet and decoder, once: null where the browser has not the means.
let musicPlayer = null;
function musicParts(music) {
  if (!musicPlayer) {
    musicPlayer = (async () => {
      if (!music || !audio.ctx.audioWorklet || typeof AudioWorkletNode !== 'function' || typeof Worker !== 'function') return null;
      await audio.ctx.audioWorklet.addModule(music.worklet);
      return { decoder: new Worker(music.decoder), version: music.version };
    })().catch((e) => {
      log(`music: ${e.message}`);
      return null;
    });
  }
  return musicPlayer;
}

// A track played by the music worklet, its samples decoded by the decoder; fails
// (and the media element plays it) where the browser cannot decode it there.
function workletStream(name, url, parts) {
  const node = new AudioWorkletNode(audio.ctx, 'silkward-music', { numberOfInputs: 0, outputChannelCount: [2] });
  const line = new MessageChannel();
  let playing = false, looping = false, peeked = null;
  const stream = {
    ready: false,
    playing: () => playing,
    looping: () => looping,
    start(loop) {
      playing = true;
      looping = loop;
      node.port.postMessage({ play: loop });
    },
    stop() {
      playing = false;
      node.port.postMessage({ stop: true });
    },
    // The context stops with the page hidden, and the worklet with it.
    hide() {},
    show() {},
    // Where the track is and how loud it has been since the last look (for tests).
    peek: () => new Promise((ok) => {
      peeked = ok;
      node.port.postMessage({ peek: true });
    }),
  };
  return new Promise((ok, no) => {
    node.port.onmessage = (e) => {
      const m = e.data;
      if (m.ready) {
        node.connect(gainNode(name));
        stream.ready = true;
        ok(stream);
      } else if (m.error) {
        node.port.close();
        no(new Error(m.error));
      } else if (m.ended) playing = false;
      else if (m.peek && peeked) {
        peeked(m.peek);
        peeked = null;
      }
    };
    node.port.postMessage({ source: line.port1 }, [line.port1]);
    parts.decoder.postMessage({ url: new URL(url, location.href).href, version: parts.version, port: line.port2 }, [line.port2]);
  });
}

async function loadStream(name, url, bytesOf, music) {
  const parts = await musicParts(music);
  if (parts) {
    try {
      return await workletStream(name, url, parts);
    } catch (e) {
      log(`music ${name}: ${e.message}; played from its file instead`);
    }
  }
  return elementStream(name, await bytesOf(url));
}

// The music, from as early as the page knows where it is: it is decoded in a worker
// of its own while the game starts, and its worklet is set up before the page's first
// frames. `music` says where the decoder and the worklet are ({ decoder, worklet,
// version }); `bytesOf(url)` fetches a track's file where a media element plays it.
export async function loadMusic(tracks, music, bytesOf) {
  if (!audioContext()) return;
  for (const { name, url } of tracks) {
    try {
      audio.streams.set(name, await loadStream(name, url, bytesOf, music));
      if (audio.loops.has(name) && !loopPlaying(name)) startSource(name, true);
    } catch (e) {
      log(`sound ${name}: ${e && e.message ? e.message : e}`);
    }
  }
  // Every track is in: the decoder has nothing left to do.
  if (musicPlayer) musicPlayer.then((parts) => parts && parts.decoder.terminate());
}

// Until the page has drawn its next frame.
const nextFrame = () => new Promise((ok) => requestAnimationFrame(() => setTimeout(ok, 0)));

// The effects, one at a time, in the order given, at most one a frame: each decoded
// sound's end takes the page's thread for a few milliseconds, and all of them at once
// would take it for several frames just as the game comes in.
// `bytesOf(url)` fetches a sound's file as an ArrayBuffer.
export async function loadSounds(list, bytesOf) {
  if (!audioContext()) return;
  for (const { name, url } of list) {
    await nextFrame();
    try {
      const bytes = await bytesOf(url);
      audio.buffers.set(name, await new Promise((ok, no) => audio.ctx.decodeAudioData(bytes, ok, no)));
      if (audio.loops.has(name) && !loopPlaying(name)) startSource(name, true);
    } catch (e) {
      log(`sound ${name}: ${e && e.message ? e.message : e}`);
    }
  }
}

// How far each track of music played by the worklet is, and how loud it was.
export function musicPeek() {
  return Promise.all([...audio.streams].filter(([, s]) => s.peek).map(([name, s]) => s.peek().then((p) => [name, p])))
    .then(Object.fromEntries);
}

export function play(name, loop, gain) {
  setGain(name, gain);
  if (loop) audio.loops.add(name);
  startSource(name, loop);
}

export function stop(name) {
  audio.loops.delete(name);
  const stream = audio.streams.get(name);
  if (stream) stream.stop();
  const set = audio.sources.get(name);
  if (!set) return;
  for (const src of set) {
    try { src.stop(); } catch (e) { /* already ended */ }
  }
  set.clear();
}

export function stopAll() {
  for (const name of [...audio.sources.keys(), ...audio.streams.keys()]) stop(name);
}

// Hidden pages are silent; sound comes back with the page only once a touch allowed it.
export function pauseAudio(paused) {
  if (!audio.ctx) return;
  for (const stream of audio.streams.values()) {
    if (paused) stream.hide();
    else if (audio.unlocked) stream.show();
  }
  if (paused) audio.ctx.suspend().catch(() => {});
  else if (audio.unlocked) audio.ctx.resume().catch(() => {});
}

export function closeAudio() {
  for (const stream of audio.streams.values()) stream.stop();
  if (audio.ctx) audio.ctx.close().catch(() => {});
}

export function audioState() {
  return {
    state: audio.ctx ? audio.ctx.state : 'none',
    playing: [...[...audio.sources].filter(([, set]) => set.size).map(([name]) => name),
      ...[...audio.streams].filter(([, s]) => s.playing()).map(([name]) => name)].sort(),
    decoded: [...audio.buffers.keys(), ...[...audio.streams].filter(([, s]) => s.ready).map(([name]) => name)].sort(),
  };
}
