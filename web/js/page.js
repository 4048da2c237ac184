// The page's side of the front end (VP): the canvas size, the address's
// settings, the events handed to the game, typing and sharing. main.cpp
// calls in through EM_JS wrappers.

var VP = {
  log: [],
  canvas: function () { return document.getElementById('stage'); },
  dpr: function () { return window.devicePixelRatio || 1; },
  // The canvas in device pixels, so that a phone's screen is drawn sharp.
  width: function () { return Math.max(1, Math.round(VP.canvas().clientWidth * VP.dpr())); },
  height: function () { return Math.max(1, Math.round(VP.canvas().clientHeight * VP.dpr())); },
  params: new URLSearchParams(location.search),
  number: function (name, fallback) {
    var v = VP.params.get(name);
    return v === null || v === '' || isNaN(Number(v)) ? fallback : Number(v);
  },
  text: function (what) {
    if (what === 'server') {
      // ?server=URL, else the page's own origin (the game server serves the page)
      var q = VP.params.get('server');
      return q !== null ? q : (location.protocol.indexOf('http') === 0 ? location.origin : '');
    }
    if (what === 'language') return navigator.language || '';
    return '';
  },
  report: function (line) { VP.log.push(line); console.log('velk: report ' + line); },
  openUrl: function (url) { window.open(url, '_blank', 'noopener'); },

  // --- sharing ----------------------------------------------------------------
  // 1 when the system's share sheet takes the picture and the message; else
  // the picture is downloaded, the message copied, and 0 returned.
  share: function (message, png) {
    var file = null;
    try { file = new File([png], 'velk-share.png', { type: 'image/png' }); } catch (e) {}
    var data = file ? { text: message, files: [file] } : { text: message };
    var png8 = Array.prototype.slice.call(png.subarray(0, 8));
    if (navigator.share && (!navigator.canShare || navigator.canShare(data))) {
      VP.lastShare = { how: 'share sheet', message: message, bytes: png.length, head: png8 };
      navigator.share(data).catch(function (e) { console.warn('share: ' + e); });
      return 1;
    }
    VP.lastShare = { how: 'download and clipboard', message: message, bytes: png.length, head: png8 };
    var url = URL.createObjectURL(new Blob([png], { type: 'image/png' }));
    var a = document.createElement('a');
    a.href = url; a.download = 'velk-share.png';
    document.body.appendChild(a); a.click(); a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
    VP.copyText(message);
    return 0;
  },
  copyText: function (text) {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
    navigator.clipboard.writeText(text).catch(function (e) { console.warn('clipboard: ' + e); });
    return 1;
  },

  // --- typing -------------------------------------------------------------------
  typing: null,
  showTyping: function (want) {
    var t = VP.typing;
    if (!t) return;
    if (want && t.style.display !== 'block') { t.style.display = 'block'; t.value = ''; t.focus(); }
    else if (!want && t.style.display === 'block') { t.blur(); t.style.display = 'none'; }
  },
  handOver: function () {
    var t = VP.typing;
    if (t.value) { Module.ccall('velk_type_text', null, ['string'], [t.value]); t.value = ''; }
  },

  wire: function () {
    var c = VP.canvas();
    var pos = function (e) {
      var r = c.getBoundingClientRect(), k = VP.dpr();
      return [(e.clientX - r.left) * k, (e.clientY - r.top) * k];
    };
    var ready = function () { return typeof Module._velk_pointer === 'function' && Module.calledRun; };
    c.addEventListener('pointerdown', function (e) {
      e.preventDefault();
      VA.gesture();  // sound may start only after a gesture
      if (!e.isPrimary || !ready()) return;
      c.setPointerCapture(e.pointerId);
      var p = pos(e); Module._velk_pointer(0, p[0], p[1]);
    });
    c.addEventListener('pointerup', function (e) {
      e.preventDefault();
      if (!e.isPrimary || !ready()) return;
      var p = pos(e); Module._velk_pointer(1, p[0], p[1]);
      // A phone shows its keyboard only for a focus inside the gesture.
      VP.showTyping(Module._velk_wants_text() !== 0);
    });
    c.addEventListener('pointercancel', function () { if (ready()) Module._velk_pointer(2, 0, 0); });
    c.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    // No double-tap zoom or pinch on phones.
    document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
    document.addEventListener('dblclick', function (e) { e.preventDefault(); });

    var t = VP.typing = document.getElementById('typing');
    t.addEventListener('input', function (e) { if (!e.isComposing) VP.handOver(); });
    t.addEventListener('compositionend', function () { VP.handOver(); });
    t.addEventListener('keydown', function (e) {
      if (e.key === 'Backspace' && !t.value && !e.isComposing) { Module._velk_erase_text(); e.preventDefault(); }
      if (e.key === 'Escape') { t.blur(); Module._velk_back(); e.preventDefault(); }
      e.stopPropagation();
    });

    window.addEventListener('keydown', function (e) {
      if (!ready() || e.target === t) return;
      if (e.key === 'Escape' || e.key === 'Backspace') { Module._velk_back(); e.preventDefault(); }
    });
    // A phone's back gesture walks the history: one entry of ours catches it.
    history.pushState({ velk: 1 }, '');
    window.addEventListener('popstate', function () {
      if (ready()) Module._velk_back();
      history.pushState({ velk: 1 }, '');
    });
    document.addEventListener('visibilitychange', function () {
      VA.setHidden(document.hidden);
      if (document.hidden) VS.save();
      if (ready()) Module._velk_visible(document.hidden ? 0 : 1);
    });
    window.addEventListener('pagehide', function () { VS.save(); });
    // After each frame: what the stores flushed goes to IndexedDB, the text
    // field shows while the game takes typing.
    var watch = function () {
      if (ready()) {
        VS.save();
        VP.showTyping(Module._velk_wants_text() !== 0);
      }
      requestAnimationFrame(watch);
    };
    requestAnimationFrame(watch);
  },
};

Module.preRun = Module.preRun || [];
Module.preRun.push(VS.mount);
Module.print = function (t) { console.log(t); };
Module.printErr = function (t) { console.warn(t); };
if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', VP.wire);
else VP.wire();
