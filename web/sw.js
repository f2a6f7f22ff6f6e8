// The offline copy of the site. scripts/web fills in the version (a hash of the site's files) and
// the list of files; a new version caches its files under a new name and, once it takes over,
// deletes the caches of older versions.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'tracetint-' + VERSION;
// Fetched by the page only once this worker controls it, on a first visit.
const GAME = ['tracetint.js', 'tracetint.wasm', 'tracetint.data'];
const address = (file) => new URL(file, self.registration.scope).href;

// On a first visit the page waits for this worker before it fetches the game, and the game's files
// are kept as they pass (fetching them here too would download them twice wherever the browser's
// own cache cannot hold them, as in a private tab). An update caches every file here: the page
// that runs is the old version's.
self.addEventListener('install', (event) => {
  const files = self.registration.active ? FILES : FILES.filter((f) => !GAME.includes(f));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('tracetint-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The cached copy first (the address's query is not part of it: flags do not change the files),
// then the network; a file of the site fetched from the network is kept.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  url.search = '';
  const own = FILES.map(address).includes(url.href) ? url.href : null;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const hit = await cache.match(event.request, { ignoreSearch: true });
    if (hit) return hit;
    const response = await fetch(event.request);
    if (own && response.status === 200) event.waitUntil(cache.put(own, response.clone()));
    return response;
  }));
});

// The page says the game has started: fetch whatever the copy still lacks (a page that started
// before this worker took it fetched the game past it), then answer that the copy is whole.
self.addEventListener('message', (event) => {
  if (event.data !== 'complete') return;
  event.waitUntil(caches.open(CACHE).then(async (cache) => {
    const missing = [];
    for (const f of FILES) if (!(await cache.match(address(f)))) missing.push(f);
    if (missing.length) await cache.addAll(missing);
    event.source.postMessage({ offlineCopy: 'whole', fetched: missing.length });
  }).catch((err) => event.source.postMessage({ offlineCopy: 'failed', error: String(err) })));
});
