// The offline copy: the page and its files are kept in the browser's cache on the first visit,
// so the game starts without a network afterwards. A new build (another CACHE name, written by
// the build) replaces the old copy. Requests to other origins (leaderboards, configuration) are
// left to the network.
'use strict';
var CACHE = 'tovara-@BUILD@';
var FILES = ['./', 'index.html', 'tovara.js', 'tovara.wasm', 'tovara.data', 'manifest.webmanifest',
             'icon-256.png', 'icon-512.png'];

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(c) { return c.addAll(FILES); }).then(function() {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(n) { return n.indexOf('tovara-') === 0 && n !== CACHE; })
                           .map(function(n) { return caches.delete(n); }));
  }).then(function() { return self.clients.claim(); }));
});

self.addEventListener('fetch', function(event) {
  var url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function(c) {
    return c.match(event.request, { ignoreSearch: true }).then(function(hit) {
      return hit || fetch(event.request).then(function(r) {
        if (r.ok) c.put(event.request, r.clone());
        return r;
      });
    });
  }));
});
