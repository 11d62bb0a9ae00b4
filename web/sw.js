// The service worker: keeps the whole game in a cache of its version on the first
// visit, so that it starts and plays with the network off. A new version caches
// itself in full beside the old one, takes over, and drops the old cache; the save
// lives in IndexedDB, which no version change touches.
'use strict';

const VERSION = '@VERSION@';
const FILES = @FILES@;
// Files a phone fetches only as it needs them, by name: the dense art of each
// density (a phone uses one) and the 1x art's frames (a dense phone fetches them once
// the player acts).
const LATER = @LATER@;
const CACHE = `silkward-${VERSION}`;

// The page puts what it loaded into this version's cache; the rest is fetched here.
// One file that cannot be had fails the install, and the old version stays.
// Those the page fetched are in the cache already; a new version takes those that
// an older version's cache held.
async function laterWanted() {
  const names = [];
  for (const key of await caches.keys()) {
    if (key.startsWith('silkward-')) names.push(...(await (await caches.open(key)).keys()).map((r) => r.url));
  }
  return Object.entries(LATER).filter(([name]) => names.some((n) => n.includes(`/${name}.`))).map(([, url]) => url);
}

self.addEventListener('install', (event) => {
  event.waitUntil(Promise.all([caches.open(CACHE), laterWanted()]).then(([cache, later]) =>
    Promise.all([...FILES, ...later].map(async (f) => {
      const request = new Request(f, { cache: 'no-cache' });
      if (!(await cache.match(request))) await cache.add(request);
    }))).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('silkward-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page is the same whatever its query (the replay mode's settings).
  const navigation = request.mode === 'navigate';
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(navigation ? './' : request, { ignoreSearch: navigation }).then((hit) => hit || fetch(request))));
});

// A tap on the reminder brings the game forward, or opens it.
self.addEventListener('notificationclick', (event) => {
  event.notification.close();
  event.waitUntil(self.clients.matchAll({ type: 'window', includeUncontrolled: true }).then((list) => {
    for (const client of list) if ('focus' in client) return client.focus();
    return self.clients.openWindow('./');
  }));
});
