// The game's files, fetched once: what the page loads also goes into the cache of
// this version, where the service worker finds it instead of downloading it again.
let versionCache = null;
const copies = [];

export function openVersionCache(version) {
  if (window.caches && version) versionCache = caches.open(`silkward-${version}`).catch(() => null);
}

// Settles once everything fetched so far is in the version's cache.
export function copiesDone() { return Promise.allSettled(copies); }

// The response, its body also going into the version's cache when it is one.
export function fetchResponse(url) {
  return fetch(url).then((r) => {
    if (r.ok && versionCache) {
      const copy = r.clone();
      copies.push(versionCache.then((c) => c && c.put(url, copy)).catch(() => {}));
    }
    return r;
  });
}

export function fetchBytes(url) {
  return fetchResponse(url).then((r) => {
    if (!r.ok) throw new Error(`${url}: ${r.status}`);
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

// Writes a file of the build into the game's file system: whole (and as long as
// `size` says, what is missing coming later), or at `at` into one written before.
export function writeInto(m, file, bytes) {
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

// Loads the game's script, starts the module with the page's hooks, and writes the
// build's files (the art pack) into its file system. The pages's head asks for the
// script, the wasm (compiled as it streams in) and the pack at once.
export async function startModule(build, hooks, log) {
  const files = build.files.map((f) => fetchBytes(f.url).then((bytes) => [f, new Uint8Array(bytes)]));
  await loadScript(build.script);
  const m = await window.createSilkward({
    silkward: hooks, print: log, printErr: log,
    locateFile: (name) => (name.endsWith('.wasm') && build.wasm ? build.wasm : name),
  });
  for (const [file, bytes] of await Promise.all(files)) writeInto(m, file, bytes);
  return m;
}
