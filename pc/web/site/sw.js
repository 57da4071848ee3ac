// Keeps the site for use without a network: every file of it is stored at
// the first visit and served from there; the network is asked only for what
// is not stored. A new version of the site (scripts/build-web.sh names it
// in this file, so the browser sees a changed worker) stores its files
// under a name of its own, then takes the place of the old version, whose
// files it throws away, and tells the open pages.
'use strict';

var version = '@VERSION@';
var files = ['@FILES@'];
var cacheName = 'quobble-site-' + version;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(cacheName).then(function (cache) {
    // Fresh from the server, past any HTTP cache.
    return cache.addAll(files.map(function (f) { return new Request(f, { cache: 'reload' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('quobble-site-') === 0 && n !== cacheName; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }).then(function () {
    return self.clients.matchAll({ type: 'window' });
  }).then(function (pages) {
    pages.forEach(function (p) { p.postMessage({ type: 'quobble-site-stored', version: version }); });
  }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  // The command line is in the address: the page is the same for every one.
  event.respondWith(caches.open(cacheName).then(function (cache) {
    return cache.match(request, { ignoreSearch: true }).then(function (stored) {
      return stored || fetch(request);
    });
  }));
});
