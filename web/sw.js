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

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('sidethink-') && n !== kCache).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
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
      caches.open(kCache).then((c) => c.match('index.html')).then((r) => r || Response.error())));
    return;
  }
  event.respondWith(caches.open(kCache).then((cache) =>
    cache.match(request, { ignoreVary: true }).then((hit) => hit || fetch(request).then((response) => {
      // Only this build's files: a page of another build asks with its own stamp.
      if (response.ok && url.searchParams.get('v') === kVersion) event.waitUntil(cache.put(request, response.clone()));
      return response;
    }))));
});
