// Saving. The data folder lives in memory and is copied to IndexedDB whenever a
// frame has replaced a file in it. No frame runs until that copy is done, so the
// next write never overtakes it, and a tab closed after a purchase keeps the purchase.
//
// A browser may refuse: IndexedDB missing, blocked by another connection, erroring,
// cleared by the player mid-game, or aborting writes when the disk is full. A save
// that could not be read is never written over, a copy that failed is tried once
// more on a fresh connection (a cleared store is made again from what is in memory),
// and when the browser still refuses, the game goes back to what was last kept and
// writes nothing more, and the page says so.
import { game } from './game.js';
import { log, post } from './link.js';

function showNotice(message) { post('notice', message); }

const ANSWER_MS = 2500;  // IndexedDB that has not answered by then is taken as failing
const DATA = '/data', STORE = 'FILE_DATA';  // the names the file system gives its database

let keeping = true;
let kept = new Map();  // what IndexedDB holds, as far as the page knows
let flushing = null, followUp = null;
let onLost = () => {};

// Whether the game may write its files: false once the browser cannot keep them.
export function storageWritable() { return keeping; }
export function flushBusy() { return !!flushing; }

// Called, with the data folder put back to what was last kept, when the browser
// stops keeping the save.
export function whenLost(fn) { onLost = fn; }

// FS.syncfs, settled exactly once: by its callback (which may come at once), by an
// exception, or by the browser not answering at all.
function syncfs(m, populate) {
  return new Promise((resolve) => {
    let settled = false, timer = null;
    const settle = (err) => {
      if (settled) return;
      settled = true;
      if (timer !== null) clearTimeout(timer);
      resolve(err || null);
    };
    try {
      m.FS.syncfs(populate, settle);
    } catch (e) {
      settle(e);
    }
    if (!settled) timer = setTimeout(() => settle(new Error('IndexedDB did not answer')), ANSWER_MS);
  });
}

// The next copy opens IndexedDB again instead of using a connection that may be closed.
function dropConnection(m) {
  const dbs = m.FS.filesystems.IDBFS.dbs || {};
  for (const name of Object.keys(dbs)) {
    try { dbs[name].close(); } catch (e) { /* already closed */ }
    delete dbs[name];
  }
}

function files(m, dir = DATA, out = new Map()) {
  for (const name of m.FS.readdir(dir)) {
    if (name === '.' || name === '..') continue;
    const path = `${dir}/${name}`;
    if (m.FS.isDir(m.FS.stat(path).mode)) files(m, path, out);
    else out.set(path, m.FS.readFile(path));
  }
  return out;
}

function restore(m, snapshot) {
  for (const path of files(m).keys()) m.FS.unlink(path);
  for (const [path, bytes] of snapshot) {
    m.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
    m.FS.writeFile(path, bytes);
  }
}

function lose(m, why) {
  if (!keeping) return;
  keeping = false;
  log(`save: ${why}; nothing more is written`);
  restore(m, kept);
  showNotice('This browser stopped keeping your progress (its storage may be full or blocked). ' +
    'The game goes back to your last kept save, and what you do now will not be kept.');
  onLost();
}

async function copyOut(m) {
  let err = await syncfs(m, false);
  if (err) {
    log(`save: cannot copy the data folder to IndexedDB (${err}); trying again`);
    dropConnection(m);
    err = await syncfs(m, false);
  }
  if (err) {
    lose(m, `cannot copy the data folder to IndexedDB (${err})`);
    return false;
  }
  kept = files(m);
  return true;
}

export function flush() {
  if (!keeping) return Promise.resolve(false);
  if (flushing) {
    // A copy is on its way, taken before whatever changed since: one more follows it.
    if (!followUp) followUp = flushing.then(() => { followUp = null; return flush(); });
    return followUp;
  }
  const copy = copyOut(game).then((ok) => {
    flushing = null;
    return ok;
  });
  flushing = copy;
  return copy;
}

// The names IndexedDB holds for the data folder, read directly: the file system's
// own reading can take a failed read for an empty one.
function storedNames() {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('IndexedDB did not answer')), ANSWER_MS);
    const done = (fn, value) => { clearTimeout(timer); fn(value); };
    try {
      const req = indexedDB.open(DATA);
      req.onerror = () => done(reject, req.error || new Error('IndexedDB would not open'));
      req.onsuccess = () => {
        const db = req.result;
        try {
          if (!db.objectStoreNames.contains(STORE)) {
            db.close();
            done(resolve, []);
            return;
          }
          const keys = db.transaction(STORE, 'readonly').objectStore(STORE).getAllKeys();
          keys.onsuccess = () => { db.close(); done(resolve, keys.result.map(String)); };
          keys.onerror = () => { db.close(); done(reject, keys.error || new Error('IndexedDB would not read')); };
        } catch (e) {
          db.close();
          done(reject, e);
        }
      };
    } catch (e) {
      done(reject, e);
    }
  });
}

async function readOnce(m) {
  const err = await syncfs(m, true);
  if (err) return err;
  try {
    const missing = (await storedNames()).filter((path) => !m.FS.analyzePath(path).exists);
    return missing.length ? new Error(`${missing.join(', ')} did not arrive`) : null;
  } catch (e) {
    return e;
  }
}

// Reads the save into the data folder, trying again on a fresh connection when a
// read fails; the last error if every try did.
async function readIn(m) {
  for (let attempt = 1; ; ++attempt) {
    const err = await readOnce(m);
    if (!err || attempt === 3) return err;
    log(`save: cannot read the saved game from IndexedDB (${err}); trying again`);
    dropConnection(m);
    await new Promise((r) => setTimeout(r, 150));
  }
}

// Mounts the data folder on IndexedDB and reads the save into it. A save that cannot
// be read is left alone, and this game is played without keeping anything.
export async function openSave(m) {
  let err = self.indexedDB ? null : new Error('this browser has no IndexedDB');
  if (!err) {
    try {
      m.FS.mount(m.FS.filesystems.IDBFS, {}, DATA);
      err = await readIn(m);
    } catch (e) {
      err = e;
    }
  }
  if (err) {
    keeping = false;
    log(`save: cannot read the saved game from IndexedDB (${err}); this game is not kept`);
    // Whatever half of it arrived is not the player's save either.
    restore(m, new Map());
    showNotice('Your saved game could not be read in this browser, so this game will not be kept. ' +
      'Reload the page to try again.');
    return;
  }
  kept = files(m);
  // The save is the player's: the page asks the browser not to clear it when space runs short.
  post('persist');
}

// One tab at a time plays on the save: a second one waits, saying why, until the
// first has closed. Browsers without Web Locks play at once.
export function holdSave(waiting) {
  if (!navigator.locks || !navigator.locks.request) return Promise.resolve();
  const held = () => new Promise(() => {});  // for as long as the page lives
  return new Promise((resolve) => {
    navigator.locks.request('silkward-save', { ifAvailable: true }, (lock) => {
      if (lock) {
        resolve();
        return held();
      }
      waiting();
      navigator.locks.request('silkward-save', () => {
        resolve();
        return held();
      });
      return null;
    });
  });
}
