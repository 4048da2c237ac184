// --- HTTP (VH): the game's form POSTs through fetch(), each answer handed to
// the wasm side (velk_http_done) when it has come in whole.
var VH = {
  live: new Map(),  // request id -> AbortController
  post: function (client, id, url, body, timeoutMs) {
    var ac = new AbortController(), timedOut = false;
    var timer = setTimeout(function () { timedOut = true; ac.abort(); }, timeoutMs);
    VH.live.set(id, ac);
    var done = function (ok, status, bytes, err) {
      clearTimeout(timer);
      if (!VH.live.delete(id)) return;  // cancelled: nobody waits for it
      var bp = _malloc(bytes.length + 1);
      HEAPU8.set(bytes, bp);
      var n = lengthBytesUTF8(err) + 1, ep = _malloc(n);
      stringToUTF8(err, ep, n);
      _velk_http_done(client, id, ok ? 1 : 0, status, bp, bytes.length, ep);
      _free(bp); _free(ep);
    };
    // The browser sends its own User-Agent; the page and the game server
    // share an origin, so no cross-origin rules apply.
    fetch(url, {
      method: 'POST', body: body, signal: ac.signal, credentials: 'omit', cache: 'no-store',
      headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
    }).then(function (r) {
      return r.arrayBuffer().then(function (b) { done(true, r.status, new Uint8Array(b), ''); });
    }).catch(function (e) {
      done(false, 0, new Uint8Array(0), timedOut ? 'timed out after ' + timeoutMs + ' ms' : String(e));
    });
  },
  cancel: function (id) {
    var ac = VH.live.get(id);
    if (!ac) return;
    VH.live.delete(id);
    ac.abort();
  },
};
