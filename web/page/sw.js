// The service worker: keeps the game's files so that it starts and plays
// with no network. The page and its small files are asked of the network
// first (a new build shows at once when online) and taken from the cache when
// offline; the content-hashed files never change and come from the cache.
// The game's own requests to its server are never cached: the game queues
// what it could not send and sends it again when the network is back.
var BUILD = '@BUILD@';
var FILES = @FILES@;
var CACHE = 'velk-' + BUILD;

self.addEventListener('install', function (e) {
  e.waitUntil(caches.open(CACHE).then(function (c) { return c.addAll(FILES); }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (e) {
  e.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k.indexOf('velk-') === 0 && k !== CACHE; })
                           .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

var hashed = /\.[0-9a-f]{16}\.[a-z]+$/;

self.addEventListener('fetch', function (e) {
  var req = e.request;
  if (req.method !== 'GET') return;  // the game server's requests go straight out
  var url = new URL(req.url);
  if (url.origin !== self.location.origin) return;
  if (hashed.test(url.pathname)) {
    e.respondWith(caches.match(req).then(function (hit) {
      return hit || fetch(req).then(function (res) {
        if (res.ok) { var copy = res.clone(); caches.open(CACHE).then(function (c) { c.put(req, copy); }); }
        return res;
      });
    }));
    return;
  }
  e.respondWith(fetch(req).then(function (res) {
    if (res.ok) { var copy = res.clone(); caches.open(CACHE).then(function (c) { c.put(req, copy); }); }
    return res;
  }).catch(function () {
    return caches.match(req, { ignoreSearch: true }).then(function (hit) {
      return hit || caches.match('./', { ignoreSearch: true }) || Response.error();
    });
  }));
});
