// The game's files, fetched once: what the game's worker loads also goes into the
// cache of this version, where the service worker finds it instead of downloading it
// again.
let versionCache = null;
const copies = [];

export function openVersionCache(version) {
  if (self.caches && version) versionCache = caches.open(`silkward-${version}`).catch(() => null);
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

// A file the site keeps gzipped (the art pack, a type hosts do not compress): its
// .gz copy, unpacked here, so that any host sends the small one. A host that already
// unpacked it on the way (Content-Encoding) hands over the file itself.
export async function fetchGzipped(url) {
  if (typeof DecompressionStream !== 'function') return fetchBytes(url);
  const bytes = new Uint8Array(await fetchBytes(`${url}.gz`));
  if (bytes[0] !== 0x1f || bytes[1] !== 0x8b) return bytes.buffer;
  return new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
}
