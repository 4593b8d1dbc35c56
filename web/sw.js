// Offline play. The worker of one build keeps that build's files in a cache of its own: the page and
// what the menu needs at install, each level package as the page fetches it, and, when the page has
// them all, whatever it fetched before this worker took it. A new build's worker replaces this one at
// once and deletes the caches of every other build.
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

// The page, once every level package has arrived, names this build's files for the worker to keep:
// those it fetched before the worker controlled it went past the cache. Each is fetched again (the
// browser's own cache answers, after a quick check with the server) unless kept already. The reply
// lists those that could not be kept.
const keepAll = async (urls) => {
  if (!(await caches.has(kCache))) return urls;  // a newer build has taken over
  const cache = await caches.open(kCache);
  const missing = [];
  for (const url of urls) {
    if (await cache.match(url, { ignoreVary: true })) continue;
    try {
      const response = await fetch(url);
      if (!response.ok) throw new Error(String(response.status));
      await cache.put(url, response);
    } catch {
      missing.push(url);
    }
  }
  return missing;
};

self.addEventListener('message', (event) => {
  const keep = event.data && event.data.keep;
  if (!Array.isArray(keep)) return;
  // Only this build's own files, from this origin: another build's (a page newer than this worker) are
  // left for that build's worker, and reported as not kept.
  const asked = keep.map((u) => new URL(String(u), self.location.href));
  const mine = (u) => u.origin === self.location.origin && u.searchParams.get('v') === kVersion;
  const others = asked.filter((u) => !mine(u)).map((u) => u.href);
  const reply = event.ports && event.ports[0];
  event.waitUntil(keepAll(asked.filter(mine).map((u) => u.href))
    .then((missing) => reply && reply.postMessage({ missing: others.concat(missing) })));
});
