// Silkward Studio in a phone's browser: the page around the game. The game itself
// (silkward.js and .wasm, built from the same code as the desktop) draws each
// 480 x 800 frame; this page shows it on a canvas, feeds it the finger and the back
// key, plays its sounds, keeps its save in IndexedDB and provides the phone's
// services it asks for (questions, links, downloads, sharing, reminders, test ads).
//
// With ?report=1 the page instead replays an input script as fast as it can, as the
// headless runner does, and writes the state dump and the last frame into the page.
import { audioState, loadSounds, prepareAudio, stopAll } from './audio.js';
import { densityFor, openArt } from './art.js';
import { armBackGesture } from './input.js';
import { copiesDone, fetchBytes, fetchResponse, openVersionCache, startModule, writeInto } from './loader.js';
import { startLoop } from './loop.js';
import { fail, H, log, page, reportMode, setGame, W } from './page.js';
import { replay } from './replay.js';
import { canvas, drawWithGpu, wantGpu } from './screen.js';
import { noticeText, showWaiting, stopWaiting } from './notice.js';
import { armReminders, clearServices, hooks } from './services.js';
import { flush, holdSave, openSave, whenLost } from './storage.js';

function registerWorker() {
  if (!('serviceWorker' in navigator)) return;
  // Registering again does not look for a new version; asking for an update does, on
  // every start, so a new version is in place for the next visit.
  navigator.serviceWorker.register('sw.js').then(
    (reg) => {
      armReminders();
      if (navigator.onLine !== false) reg.update().catch(() => {});
    },
    (e) => log(`service worker: ${e.message}`));
}

// Enters the game's first room, from what the data folder holds; 0 if the art
// could not be read.
// The dense art of the device's density, when the GPU draws the canvas: { density, art }.
let dense = null;
// The 1x art's frames, which a dense screen's GPU does not draw from: fetched once the
// player first acts (the game holds the input until then), or if the dense art fails.
let laterFiles = [], laterIn = false, laterLoad = null;

function loadLater(m) {
  if (!laterLoad) {
    laterLoad = Promise.all(laterFiles.map((f) => fetchBytes(f.url).then((bytes) => [f, new Uint8Array(bytes)])))
      .then((files) => {
        for (const [file, bytes] of files) writeInto(m, file, bytes);
        laterIn = true;
        m._sw_web_frames_in();
      }, (e) => {
        laterLoad = null;
        log(`the art's frames: ${e.message}`);
      });
  }
  return laterLoad;
}

function startGame(m, build) {
  const seed = String(Math.floor(Math.random() * 2 ** 32));
  page.gpu = wantGpu && m.ccall('sw_web_gl_start', 'number', ['string'], ['#screen']) === 1;
  drawWithGpu(page.gpu ? m : null);
  if (page.gpu && dense && m._sw_web_art_start(dense.density)) {
    m.silkwardArt = dense.art;
    dense.art.attach(m);
  }
  if (laterFiles.length && !laterIn) m._sw_web_frames_later();
  page.artWaiting = () => m._sw_web_art_waiting();
  // For the tests: the frame as the GPU draws it at the canvas's size, and the
  // software's 480 x 800 frame, as RGBA bytes.
  page.gpuFrame = () => {
    const ptr = m._sw_web_gl_present(canvas.width, canvas.height, 1);
    return ptr ? { width: canvas.width, height: canvas.height,
      rgba: Array.from(new Uint8Array(m.HEAPU8.buffer, ptr, canvas.width * canvas.height * 4)) } : null;
  };
  page.softFrame = () => Array.from(new Uint8Array(m.HEAPU8.buffer, m._sw_web_frame_rgba(), W * H * 4));
  const ok = m.ccall('sw_web_start', 'number', ['string', 'string', 'string', 'string', 'string'],
    ['/data', '/pictures', '/scratch', build.pack, seed]);
  if (!ok) log('the art could not be read');
  if (m._sw_web_storage_changed()) flush();
}

async function play(build) {
  const density = wantGpu ? densityFor(window.devicePixelRatio || 1) : 0;
  if (density && build.art && build.art[density]) {
    dense = { density, art: openArt(build.art[density], fetchResponse) };
    laterFiles = build.files.filter((f) => f.later);
  }
  prepareAudio();
  const module = startModule({ ...build, files: build.files.filter((f) => !laterFiles.includes(f)) }, hooks, log);
  module.then((m) => {
    m.silkwardFrames = () => loadLater(m);
    if (dense) dense.art.done.catch((e) => {
      log(`the dense art: ${e.message}`);
      loadLater(m);
    });
  });
  // The sounds come behind what the title needs, the title's music first.
  module.then(() => loadSounds([...build.sounds].sort((a, b) => (b.name === 'snd_music0') - (a.name === 'snd_music0'))));
  await holdSave(() => showWaiting('Silkward Studio is open in another tab. Close it there to play here.'));
  stopWaiting();
  const m = await module;
  for (const dir of ['/data', '/pictures', '/scratch']) m.FS.mkdirTree(dir);
  await openSave(m);
  setGame(m);
  page.room = () => m.UTF8ToString(m._sw_web_room());
  page.frame = () => m._sw_web_frame();
  page.audio = audioState;
  page.dump = () => JSON.parse(m.UTF8ToString(m._sw_web_dump()));
  page.flush = flush;
  page.notice = noticeText;
  page.FS = m.FS;
  // A save the browser stopped keeping: the game starts again from what was kept, so
  // it shows nothing as owned or earned that is not.
  whenLost(() => {
    stopAll();
    clearServices();
    startGame(m, build);
  });
  startGame(m, build);
  armBackGesture();
  page.ready = true;
  startLoop();
  // The worker caches what the page has just loaded; registered once the copies are in
  // place, it need not download the game a second time.
  copiesDone().then(registerWorker);
}

fetch('build.json')
  .then((r) => r.json())
  .then((build) => {
    if (!reportMode) openVersionCache(build.version);
    return reportMode ? replay(build) : play(build);
  })
  .catch((e) => fail(`Silkward Studio: ${e && e.message ? e.message : e}`));
