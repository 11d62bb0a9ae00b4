// Silkward Studio's own thread on the page. The game (silkward.js and .wasm, built
// from the same code as the desktop) runs here, away from the page's thread: it
// loads, reads the save, steps 60 times a second and draws the canvas without ever
// holding up a touch or the page's own drawing. The page (../main.js) feeds it the
// finger and the back key and provides what only a page has: its dialogs, sounds,
// downloads, sharing, reminders and the test ads.
//
// In the replay mode (?report=1) it instead runs an input script as fast as it can,
// as the headless runner does, and hands the state dump and the last frame back.
import { densityFor, openArt } from '../art.js';
import { copiesDone, fetchBytes, fetchGzipped, fetchResponse, openVersionCache } from '../loader.js';
import { game, setGame } from './game.js';
import { env, hook, log, post } from './link.js';
import { driveFrames, room, setVisible, startLoop, tick } from './loop.js';
import { gpuFrame, resize, softFrame, takeCanvas, useCanvas } from './screen.js';
import { flush, flushBusy, holdSave, openSave, storageWritable, whenLost } from './storage.js';

let params = new URLSearchParams();

// The game's calls to the page (src/platform/web/library_silkward.js), as they come.
const hooks = {
  log,
  ask: (id, text) => hook('ask', id, text),
  openLink: (url) => hook('openLink', url),
  online: () => env.online,
  canDownload: () => env.canDownload,
  download(path, name) {
    try {
      hook('download', game.FS.readFile(path), name);
      return env.canDownload;
    } catch (e) {
      log(`download ${name}: ${e.message}`);
      return false;
    }
  },
  share(text, path, name) {
    let bytes = null;
    try {
      bytes = game.FS.readFile(path);
    } catch (e) {
      log(`share: cannot read ${path}: ${e.message}`);
    }
    hook('share', text, bytes, name);
  },
  shareText: (text) => hook('shareText', text),
  scheduleReminder: (when, title, text, data) => hook('scheduleReminder', when, title, text, data),
  banner: (visible, x, y, w, h) => hook('banner', visible, x, y, w, h),
  interstitial: (show) => hook('interstitial', show),
  displayWidth: () => env.display[0],
  displayHeight: () => env.display[1],
  isAndroid: () => /Android/i.test(navigator.userAgent),
  analytics: (what) => hook('analytics', what),
  play: (sound, loop, gain) => hook('play', sound, loop, gain),
  stop: (sound) => hook('stop', sound),
  volume: (sound, gain) => hook('volume', sound, gain),
  storageWritable,
};

// Starts the game's module with the page's hooks and writes the build's files (the
// art pack) into its file system; the pack is on its way while the script and the
// wasm (compiled as it streams in) are.
const fetchFile = (f) => (f.gzipped ? fetchGzipped(f.url) : fetchBytes(f.url)).then((bytes) => [f, new Uint8Array(bytes)]);

// Writes a file of the build into the game's file system: whole (and as long as
// `size` says, what is missing coming later), or at `at` into one written before.
function writeInto(m, file, bytes) {
  m.FS.mkdirTree(file.path.slice(0, file.path.lastIndexOf('/')));
  if (file.at === undefined) {
    m.FS.writeFile(file.path, bytes);
    if (file.size) m.FS.truncate(file.path, file.size);
    return;
  }
  const stream = m.FS.open(file.path, 'r+');
  try {
    m.FS.write(stream, bytes, 0, bytes.length, file.at);
  } finally {
    m.FS.close(stream);
  }
}

// The dense art of the device's density, when the GPU may draw the canvas: { density, art }.
let dense = null;
// The 1x art's frames, which a dense screen's GPU does not draw from: fetched once the
// player has acted and the dense art is in, at once when the game will read the
// screen back (it stands still until they are in), or if the dense art fails.
let laterFiles = [], laterIn = false, laterLoad = null;

function loadLater(m) {
  if (!laterLoad) {
    laterLoad = Promise.all(laterFiles.map(fetchFile)).then((files) => {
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

async function startModule(build, files = build.files) {
  const fetched = files.map(fetchFile);
  self.importScripts(build.script);
  const m = await self.createSilkward({
    silkward: hooks, print: log, printErr: log,
    locateFile: (name) => (name.endsWith('.wasm') && build.wasm ? build.wasm : name),
  });
  for (const [file, bytes] of await Promise.all(fetched)) writeInto(m, file, bytes);
  return m;
}

let canvasTaken = false, gpu = false, denseDrawn = false;

// Takes the canvas, and on a dense screen's GPU draws from the dense art.
function takeScreen(m) {
  if (canvasTaken) return;
  canvasTaken = true;
  gpu = takeCanvas(m, params.get('gpu') !== '0', params.get('bicubic'));
  if (gpu && dense && m._sw_web_art_start(dense.density)) {
    m.silkwardArt = dense.art;
    dense.art.attach(m);
    denseDrawn = true;
    // The game's text at the density, read from a file of its fonts alone; until
    // then, or without it, the text is drawn from the 1x fonts.
    const path = '/game/silkward-fonts.pak';
    dense.fonts.then((bytes) => {
      m.FS.writeFile(path, new Uint8Array(bytes));
      if (!m.ccall('sw_web_fonts', 'number', ['string'], [path])) log('the dense fonts could not be read');
      m.FS.unlink(path);
    }, (e) => {
      log(`the dense fonts: ${e.message}`);
      m.ccall('sw_web_fonts', 'number', ['string'], ['']);
    });
  }
}

// Enters the game's first room from what the data folder holds.
function startGame(m, build) {
  const seed = params.get('seed') || String(Math.floor(Math.random() * 2 ** 32));
  takeScreen(m);
  if (laterFiles.length && !laterIn) m._sw_web_frames_later();
  const ok = m.ccall('sw_web_start', 'number', ['string', 'string', 'string', 'string', 'string'],
    ['/data', '/pictures', '/scratch', build.pack, seed]);
  if (!ok) log('the art could not be read');
  if (m._sw_web_storage_changed()) flush();
}

async function play(build, dpr) {
  const density = params.get('gpu') !== '0' ? densityFor(dpr) : 0;
  if (density && build.art && build.art[density]) {
    const fonts = build.fonts && build.fonts[density];
    dense = {
      density,
      art: openArt(build.art[density], fetchResponse, flushBusy),
      fonts: fonts ? fetchGzipped(fonts) : Promise.reject(new Error('the build has none')),
    };
    dense.fonts.catch(() => {});  // taken up once the game draws from the dense art
    laterFiles = build.files.filter((f) => f.later);
  }
  const module = startModule(build, build.files.filter((f) => !laterFiles.includes(f)));
  module.then((m) => {
    // Wanted at once when the game will read the screen back; else once the dense
    // art, which the player sees, is in.
    let asked = false;
    m.silkwardFrames = (now) => {
      if (now || !dense) {
        loadLater(m);
      } else if (!asked) {
        asked = true;
        const load = () => loadLater(m);
        dense.art.done.then(load, load);
      }
    };
    if (dense) {
      dense.art.done.catch((e) => {
        log(`the dense art: ${e.message}`);
        loadLater(m);
      });
    }
  });
  await holdSave(() => post('waiting', 'Silkward Studio is open in another tab. Close it there to play here.'));
  post('waiting', null);
  const m = await module;
  for (const dir of ['/data', '/pictures', '/scratch']) m.FS.mkdirTree(dir);
  await openSave(m);
  setGame(m);
  // Without the dense art to draw from, the game draws from the 1x frames at once.
  takeScreen(m);
  if (laterFiles.length && !denseDrawn) await loadLater(m);
  // A save the browser stopped keeping: the game starts again from what was kept, so
  // it shows nothing as owned or earned that is not.
  whenLost(() => {
    post('restart');
    startGame(m, build);
  });
  startGame(m, build);
  post('ready', { gpu });
  startLoop();
  // The service worker caches what was just loaded; registered once the copies are in
  // place, it need not download the game a second time.
  copiesDone().then(() => post('copied'));
}

async function replay(build) {
  const m = await startModule(build);
  let script = '';
  if (params.get('script')) {
    const r = await fetch(params.get('script'));
    if (!r.ok) throw new Error(`script ${params.get('script')}: ${r.status}`);
    script = await r.text();
  }
  for (const dir of ['/report/data', '/report/pictures']) m.FS.mkdirTree(dir);
  m.FS.writeFile('/report/script.txt', script);
  const network = params.get('network') === 'off' ? 0 : 1;
  const frames = parseInt(params.get('frames') || '0', 10) || 0;
  const t0 = performance.now();
  const code = m.ccall('sw_web_report', 'number',
    ['string', 'string', 'string', 'string', 'string', 'number', 'string', 'number', 'string', 'string'],
    ['/report/data', '/report/pictures', build.pack, params.get('seed') || '', params.get('clock') || '', network,
      '/report/script.txt', frames, '/report/shot.png', '/report/dump.json']);
  const ms = performance.now() - t0;
  if (code !== 0) {
    post('report', { code, ms });
    return;
  }
  const shot = m.FS.readFile('/report/shot.png');
  post('report', { code, ms, dump: m.FS.readFile('/report/dump.json', { encoding: 'utf8' }), shot }, [shot.buffer]);
}

// What the page (and the tests through it) may ask of the running game.
const calls = {
  dump: () => game.UTF8ToString(game._sw_web_dump()),
  frame: () => (game ? game._sw_web_frame() : 0),
  room: () => (game ? room() : ''),
  flush: () => flush(),
  readFile: (path) => game.FS.readFile(path),
  writeFile: (path, data) => { game.FS.writeFile(path, data); },
  // The same frame as the GPU draws it and as the software does.
  frames: () => ({ gpu: gpuFrame(), soft: softFrame() }),
  artWaiting: () => (game ? game._sw_web_art_waiting() : -1),
  // A sound's file, for the page to play.
  soundBytes: (url) => fetchBytes(url).then((bytes) => new Uint8Array(bytes)),
};

const inbox = {
  async start(d) {
    params = new URLSearchParams(d.search);
    Object.assign(env, { canDownload: d.canDownload, display: d.display, online: d.online });
    setVisible(d.visible);
    useCanvas(d.canvas, d.place);
    try {
      const build = await (await fetch('build.json')).json();
      post('build', build);
      if (d.report) {
        await replay(build);
      } else {
        openVersionCache(build.version);
        await play(build, d.dpr || 1);
      }
    } catch (e) {
      post('failed', e && e.message ? e.message : String(e));
    }
  },
  input([kind, x, y]) { if (game) game._sw_web_input(kind, x, y); },
  answer([id, yes]) { if (game) game._sw_web_answer(id, yes ? 1 : 0); },
  interstitialClosed() { if (game) game._sw_web_interstitial_closed(); },
  size(place) { resize(place); },
  display(size) { env.display = size; },
  online(yes) { env.online = yes; },
  visible(yes) { setVisible(yes); },
  hide() { if (game) flush(); },
  driveFrames() { driveFrames(); },
  tick(ts) { if (game) tick(ts); },
  async call({ id, what, args }) {
    try {
      const value = await calls[what](...args);
      post('reply', { id, value }, value && value.buffer instanceof ArrayBuffer ? [value.buffer] : []);
    } catch (e) {
      post('reply', { id, error: e && e.message ? e.message : String(e) });
    }
  },
};

self.onmessage = (e) => {
  const { type, data } = e.data;
  if (inbox[type]) inbox[type](data);
};
