// --- HTTP (VH): the game's form POSTs through fetch(), each answer handed to
// the wasm side (velk_http_done) when it has come in whole.
var VH = {
  live: new Map(),  // request id -> AbortController
  maxAnswer: 1 << 20,  // kMaxAnswerBytes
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
    // A redirect is not followed: it is no answer of the game server.
    fetch(url, {
      method: 'POST', body: body, signal: ac.signal, credentials: 'omit', cache: 'no-store', redirect: 'manual',
      headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
    }).then(function (r) {
      if (!r.body) { done(true, r.status, new Uint8Array(0), ''); return; }
      // No answer of the game server comes near VH.maxAnswer: a longer one
      // is cut off and ends as a transport failure.
      var reader = r.body.getReader(), parts = [], size = 0;
      var pump = function () {
        return reader.read().then(function (c) {
          if (c.done) {
            var all = new Uint8Array(size), at = 0;
            parts.forEach(function (p) { all.set(p, at); at += p.length; });
            done(true, r.status, all, '');
            return;
          }
          size += c.value.length;
          if (size > VH.maxAnswer) {
            done(false, 0, new Uint8Array(0), 'the answer is longer than ' + VH.maxAnswer + ' bytes');
            ac.abort();
            return;
          }
          parts.push(c.value);
          return pump();
        });
      };
      return pump();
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
