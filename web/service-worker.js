// Keeps the game playable offline: every file of the game is copied on the first visit; later
// visits take the network's copy when there is one (so an update arrives) and the saved copy
// when there is not.
'use strict';
var CACHE = 'holdpoint';
var FILES = ['./', 'index.html', 'holdpoint-page.js', 'holdpoint.js', 'holdpoint.wasm', 'holdpoint.data',
             'manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); })
                    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) { event.waitUntil(self.clients.claim()); });

self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  event.respondWith(fetch(event.request).then(function (response) {
    if (response.ok && new URL(event.request.url).origin === location.origin) {
      var copy = response.clone();
      caches.open(CACHE).then(function (cache) { cache.put(event.request, copy); });
    }
    return response;
  }).catch(function () {
    return caches.match(event.request, { ignoreSearch: true }).then(function (saved) {
      return saved || Response.error();
    });
  }));
});
