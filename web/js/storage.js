// Saving. The data folder lives in memory and is copied to IndexedDB whenever a
// frame has replaced a file in it. No frame runs until that copy is done, so the
// next write never overtakes it, and a tab closed after a purchase keeps the purchase.
import { game, log } from './page.js';

let flushing = null, followUp = null;

export function flushBusy() { return !!flushing; }

export function flush() {
  if (flushing) {
    // A copy is on its way, taken before whatever changed since: one more follows it.
    if (!followUp) followUp = flushing.then(() => { followUp = null; return flush(); });
    return followUp;
  }
  flushing = new Promise((resolve) => {
    game.FS.syncfs(false, (err) => {
      if (err) log(`save: cannot copy the data folder to IndexedDB: ${err}`);
      flushing = null;
      resolve(!err);
    });
  });
  return flushing;
}

// Mounts the data folder on IndexedDB and reads the save into it.
export async function openSave(m) {
  m.FS.mount(m.FS.filesystems.IDBFS, {}, '/data');
  // The save is the player's: ask the browser not to clear it when space runs short.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  await new Promise((resolve) => m.FS.syncfs(true, (err) => {
    if (err) log(`save: cannot read the saved game from IndexedDB: ${err}`);
    resolve();
  }));
}
