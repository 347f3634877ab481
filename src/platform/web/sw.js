// The game offline: the first visit caches this build's files under the build's own
// version; later visits take them from there. The page itself is asked of the network
// first, so a new build (new file names, a new worker) is what the next visit runs, and
// the cache is only the fallback when the network is away. A build's cache is whole or
// not used: the worker is installed only once every file is in it.
//
// A new build's worker waits while a page of the running build is open: taking over that
// page would drop its build's cache under it, and what it still fetches would be asked of
// a server that has only the new build's files. A page at a clean moment (the menu, every
// save stored) asks the waiting worker to take over, which it does only when that page is
// the game's one window; the page then reloads into the new build if it is not that build.
'use strict';
const kVersion = '@VERSION@';
const kFiles = ['@FILES@'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kVersion).then((cache) => cache.addAll(kFiles)));
});

self.addEventListener('message', (event) => {
  if (event.data !== 'take-over' || !event.source) return;
  event.waitUntil(self.clients.matchAll({ type: 'window', includeUncontrolled: true }).then((windows) => {
    if (windows.length === 1 && windows[0].id === event.source.id) return self.skipWaiting();
    return undefined;
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('basketball-') && k !== kVersion).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request).catch(() => caches.open(kVersion).then((cache) => cache.match('./'))
      .then((page) => page || Response.error())));
    return;
  }
  event.respondWith(caches.match(request, { cacheName: kVersion }).then((hit) => hit || fetch(request)));
});
