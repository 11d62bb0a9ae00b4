// Sound. One gain per sound, shared by all its playing instances, as the game
// expects. Browsers let a page make sound only after a touch, so the context starts
// at the first one; the music that should be playing by then starts with it.
// Effects are decoded once and played from memory; music is played from its file
// as it goes (a media element into its gain): decoded whole, a minute of music is
// tens of megabytes the page's thread would take in at once.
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

function startStream(stream, loop) {
  stream.el.loop = loop;
  stream.el.currentTime = 0;
  stream.el.play().catch((e) => log(`sound: ${e.message}`));
}

function startSource(name, loop) {
  const stream = audio.streams.get(name);
  if (stream) {
    if (stream.ready && audio.unlocked && audio.ctx.state !== 'closed') startStream(stream, loop);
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
  if (stream) return !stream.el.paused && stream.el.loop;
  const set = audio.sources.get(name);
  return !!set && [...set].some((s) => s.loop);
}

function startWantedLoops() {
  for (const name of audio.loops) if (!loopPlaying(name)) startSource(name, true);
}

export function unlockAudio() {
  if (audio.unlocked || !audioContext()) return;
  audio.unlocked = true;
  audio.ctx.resume().catch(() => {});
  startWantedLoops();
}

// The context is made at the start, before any touch, so it waits for one.
export function prepareAudio() {
  audioContext();
}

// One sound at a time, in the order given: fetching and decoding all of them at once
// would take the page's thread for several frames just as the game comes in.
function loadStream(name, bytes) {
  const el = new Audio();
  const stream = { el, ready: false, resume: false };
  audio.streams.set(name, stream);
  el.preload = 'auto';
  audio.ctx.createMediaElementSource(el).connect(gainNode(name));
  return new Promise((ok, no) => {
    el.addEventListener('canplay', () => {
      stream.ready = true;
      ok();
    }, { once: true });
    el.addEventListener('error', () => no(new Error('cannot be played')), { once: true });
    el.src = URL.createObjectURL(new Blob([bytes], { type: 'audio/ogg' }));
  });
}

// `bytesOf(url)` fetches a sound's file as an ArrayBuffer.
export async function loadSounds(list, bytesOf) {
  if (!audioContext()) return;
  for (const { name, url, stream } of list) {
    try {
      const bytes = await bytesOf(url);
      if (stream) await loadStream(name, bytes);
      else audio.buffers.set(name, await new Promise((ok, no) => audio.ctx.decodeAudioData(bytes, ok, no)));
      if (audio.loops.has(name) && !loopPlaying(name)) startSource(name, true);
    } catch (e) {
      log(`sound ${name}: ${e && e.message ? e.message : e}`);
    }
  }
}

export function play(name, loop, gain) {
  setGain(name, gain);
  if (loop) audio.loops.add(name);
  startSource(name, loop);
}

export function stop(name) {
  audio.loops.delete(name);
  const stream = audio.streams.get(name);
  if (stream) {
    stream.el.pause();
    stream.resume = false;
  }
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
    if (paused && !stream.el.paused) {
      stream.resume = true;
      stream.el.pause();
    } else if (!paused && stream.resume && audio.unlocked) {
      stream.resume = false;
      stream.el.play().catch(() => {});
    }
  }
  if (paused) audio.ctx.suspend().catch(() => {});
  else if (audio.unlocked) audio.ctx.resume().catch(() => {});
}

export function closeAudio() {
  for (const stream of audio.streams.values()) stream.el.pause();
  if (audio.ctx) audio.ctx.close().catch(() => {});
}

export function audioState() {
  return {
    state: audio.ctx ? audio.ctx.state : 'none',
    playing: [...[...audio.sources].filter(([, set]) => set.size).map(([name]) => name),
      ...[...audio.streams].filter(([, s]) => !s.el.paused).map(([name]) => name)].sort(),
    decoded: [...audio.buffers.keys(), ...[...audio.streams].filter(([, s]) => s.ready).map(([name]) => name)].sort(),
  };
}
