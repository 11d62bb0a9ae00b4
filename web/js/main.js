// Silkward Studio in a phone's browser: the page around the game. The game itself
// runs in a worker of its own (worker/main.js) and draws the canvas from there; this
// page lays the canvas out, feeds the game the finger and the back key, plays its
// sounds and provides the phone's services it asks for (questions, links, downloads,
// sharing, reminders, test ads). Nothing the game does holds up the page's thread.
//
// With ?report=1 the worker instead replays an input script as fast as it can, as
// the headless runner does, and the page shows the state dump and the last frame.
import { audioState, closeAudio, loadMusic, loadSounds, musicPeek, pauseAudio, prepareAudio, stopAll } from './audio.js';
import { call, on, send } from './bridge.js';
import { armBackGesture } from './input.js';
import { fail, log, page, reportMode } from './page.js';
import { showReport } from './replay.js';
import { handOver, presentBytes, shown } from './screen.js';
import { noticeText, showNotice, showWaiting, stopWaiting } from './notice.js';
import { armReminders, canDownload, clearServices, displaySize, hooks } from './services.js';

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

function end() {
  page.ended = true;
  closeAudio();
  document.title = 'Silkward Studio';
  document.body.innerHTML =
    '<div class="thanks"><h1>Thanks for playing</h1><p><a href="">Play again</a></p></div>';
  document.querySelector('.thanks a').href = location.pathname;
}

// What tests and the curious can ask of the running game.
let state = { frame: 0, room: '' };
Object.assign(page, {
  room: () => state.room,
  frame: () => state.frame,
  audio: audioState,
  // Each track the music worklet holds: where it is, and how loud it has been since the last look.
  music: musicPeek,
  notice: noticeText,
  dump: () => call('dump').then((text) => JSON.parse(text)),
  flush: () => call('flush'),
  FS: { readFile: (path) => call('readFile', path), writeFile: (path, data) => call('writeFile', path, data) },
  // The last frame as the GPU compositor draws it at the canvas's size, and as the
  // software draws it at 480 x 800, both as RGBA bytes.
  frames: () => call('frames'),
  // Frames of the dense art the game has asked for and not yet had.
  artWaiting: () => call('artWaiting'),
  // Once the game has dealt with everything sent to it, with frame() and room() as they are then.
  settle: () => Promise.all([call('frame'), call('room')]).then(([frame, room]) => { state = { frame, room }; return frame; }),
  // The display's frames from now on come only as the caller gives them, at the times it says.
  driveFrames: () => send('driveFrames'),
  displayFrame: (ts) => send('tick', ts),
});

on('log', log);
on('failed', (message) => fail(`Silkward Studio: ${message}`));
const soundBytes = (url) => call('soundBytes', url).then((bytes) => bytes.buffer);
// The music is decoded off the page's thread from the start, the title's first; the
// effects come behind the game's first frame, fetched by the game's worker (which
// keeps them in the version's cache too): a body finishing takes the thread that
// fetched it for a while, and the page's thread is the player's.
on('build', (build) => {
  page.build = build;
  const tracks = build.sounds.filter((s) => s.stream).sort((a, b) => (b.name === 'snd_music0') - (a.name === 'snd_music0'));
  loadMusic(tracks, build.music && { ...build.music, version: build.version }, soundBytes);
});
on('shown', () => {
  shown();
  if (page.build) loadSounds(page.build.sounds.filter((s) => !s.stream), soundBytes);
});
on('waiting', (message) => (message ? showWaiting(message) : stopWaiting()));
on('persist', () => { if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {}); });
on('notice', showNotice);
on('restart', () => {
  stopAll();
  clearServices();
});
on('ready', ({ gpu }) => {
  page.gpu = gpu;
  page.ready = true;
  armBackGesture();
});
on('frame', presentBytes);
on('state', (s) => { state = s; });
on('title', (at) => { page.titleAt = at - performance.timeOrigin; });
on('ended', end);
on('copied', registerWorker);
on('hook', ({ name, args }) => hooks[name](...args));

if (reportMode) showReport();
else prepareAudio();
const offscreen = handOver(reportMode);
send('start', {
  search: location.search, report: reportMode, canvas: offscreen, place: page.place(),
  dpr: window.devicePixelRatio || 1,
  display: displaySize(), canDownload: canDownload(), online: navigator.onLine !== false, visible: !document.hidden,
}, offscreen ? [offscreen] : []);

window.addEventListener('resize', () => send('display', displaySize()));
document.addEventListener('visibilitychange', () => {
  send('visible', !document.hidden);
  pauseAudio(document.hidden);
});
window.addEventListener('pagehide', () => send('hide'));
// The page hears of the network first; the game asks the page's idea of it.
window.addEventListener('online', () => {
  log('network: online');
  send('online', true);
});
window.addEventListener('offline', () => {
  log('network: offline');
  send('online', false);
});
