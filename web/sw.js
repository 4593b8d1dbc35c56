// Offline play. The worker of one build keeps that build's files in a cache of its own: the page and
// what the menu needs at install, each level package as the page fetches it. A new build's worker
// replaces this one at once and deletes the caches of every other build.
'use strict';
const kVersion = '{{version}}';
const kCache = 'sidethink-' + kVersion;
const kQuery = '?v=' + kVersion;
const kShell = [
  'index.html', 'sidethink.js' + kQuery, 'sidethink.wasm' + kQuery, 'sidethink.data' + kQuery,
  'manifest.webmanifest', 'icons/icon-192.png', 'icons/icon-512.png', 'icons/apple-touch-icon.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((c) => c.addAll(kShell)).then(() => self.skipWaiting()));
});

const dropOthers = () => caches.keys()
  .then((names) => Promise.all(names.filter((n) => n.startsWith('sidethink-') && n !== kCache).map((n) => caches.delete(n))));

// Dropped again once the pages are this worker's: until then the old worker may still have been answering.
self.addEventListener('activate', (event) => {
  event.waitUntil(dropOthers().then(() => self.clients.claim()).then(dropOthers));
});

// The page itself from the network while there is one, so that a new build is seen; this build's page
// when there is none. Everything else from the cache first: a file asked for with this build's stamp
// never changes.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request).catch(() =>
      caches.match('index.html', { cacheName: kCache }).then((r) => r || Response.error())));
    return;
  }
  // Looking up and storing never make the cache again: once a newer build has deleted it, this worker
  // only passes requests on.
  event.respondWith(caches.match(request, { cacheName: kCache, ignoreVary: true }).then((hit) => hit ||
    fetch(request).then((response) => {
      // Only this build's files: a page of another build asks with its own stamp.
      if (response.ok && url.searchParams.get('v') === kVersion) {
        const copy = response.clone();
        event.waitUntil(caches.has(kCache).then((kept) => kept && caches.open(kCache).then((c) => c.put(request, copy))));
      }
      return response;
    })));
});
