// The game's files, fetched once: what the page loads also goes into the cache of
// this version, where the service worker finds it instead of downloading it again.
let versionCache = null;
const copies = [];

export function openVersionCache(version) {
  if (window.caches && version) versionCache = caches.open(`silkward-${version}`).catch(() => null);
}

// Settles once everything fetched so far is in the version's cache.
export function copiesDone() { return Promise.allSettled(copies); }

export function fetchBytes(url) {
  return fetch(url).then((r) => {
    if (!r.ok) throw new Error(`${url}: ${r.status}`);
    if (versionCache) {
      const copy = r.clone();
      copies.push(versionCache.then((c) => c && c.put(url, copy)).catch(() => {}));
    }
    return r.arrayBuffer();
  });
}

export function loadScript(src) {
  return new Promise((resolve, reject) => {
    const s = document.createElement('script');
    s.src = src;
    s.onload = resolve;
    s.onerror = () => reject(new Error(`cannot load ${src}`));
    document.head.appendChild(s);
  });
}

// Loads the game's script, starts the module with the page's hooks, and writes the
// build's files (the art pack) into its file system. The pages's head asks for the
// script, the wasm (compiled as it streams in) and the pack at once. The art comes
// in one density today; a build that bakes several names one file per density here.
export async function startModule(build, hooks, log) {
  const files = build.files.map((f) => fetchBytes(f.url).then((bytes) => [f.path, new Uint8Array(bytes)]));
  await loadScript(build.script);
  const m = await window.createSilkward({
    silkward: hooks, print: log, printErr: log,
    locateFile: (name) => (name.endsWith('.wasm') && build.wasm ? build.wasm : name),
  });
  for (const [path, bytes] of await Promise.all(files)) {
    const dir = path.slice(0, path.lastIndexOf('/'));
    m.FS.mkdirTree(dir);
    m.FS.writeFile(path, bytes);
  }
  return m;
}
