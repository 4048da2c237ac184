// The canvas painter's page side (VC): the C++ painter (canvas_painter.cpp)
// calls these through EM_JS wrappers; nothing here knows the game.

var VC = {
  targets: [],      // [0] the page's canvas, [1] the screenshot canvas
  cur: null,        // the context drawn on now (a target's or a grey layer's)
  base: null,       // the target's own context
  layers: [],       // open grey layers: {canvas, ctx, level, parent}
  pool: [],         // spare layer canvases
  colors: new Map(),
  layouts: new Map(),
  measureCtx: null,
  hasFilter: false,
  kept: [],         // drawKept bitmaps by id (null: free)
  keptFree: [],
  keeping: [],      // the contexts a kept drawing interrupted

  init: function () {
    var c = document.createElement('canvas');
    c.width = 4; c.height = 4;
    VC.measureCtx = c.getContext('2d');
    VC.hasFilter = typeof VC.measureCtx.filter === 'string';
  },
  canvasOf: function (t) {
    if (!VC.targets[t]) {
      var c = t === 0 ? document.getElementById('stage') : document.createElement('canvas');
      VC.targets[t] = c;
    }
    return VC.targets[t];
  },
  css: function (argb, alpha) {
    // alpha: the state's alpha times the colour's, applied as globalAlpha
    var k = argb & 0xffffff;
    var s = VC.colors.get(k);
    if (s === undefined) {
      s = 'rgb(' + ((k >> 16) & 255) + ',' + ((k >> 8) & 255) + ',' + (k & 255) + ')';
      VC.colors.set(k, s);
    }
    return s;
  },
  begin: function (t, w, h, bg) {
    var c = VC.canvasOf(t);
    if (c.width !== w || c.height !== h) { c.width = w; c.height = h; }
    var ctx = c.getContext('2d', { alpha: false });
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.lineJoin = 'round';
    ctx.fillStyle = VC.css(bg);
    ctx.fillRect(0, 0, w, h);
    VC.base = VC.cur = ctx;
    VC.layers.length = 0;
  },
  save: function () { VC.cur.save(); },
  restore: function () { VC.cur.restore(); },
  setMatrix: function (a, b, c, d, e, f) { VC.cur.setTransform(a, b, c, d, e, f); },
  clipRect: function (x, y, w, h) {
    var ctx = VC.cur;
    ctx.beginPath();
    ctx.rect(x, y, w, h);
    ctx.clip();
  },
  layerPush: function (level) {
    var parent = VC.cur;
    var w = parent.canvas.width, h = parent.canvas.height;
    var c = VC.pool.pop() || document.createElement('canvas');
    if (c.width !== w || c.height !== h) { c.width = w; c.height = h; }
    var ctx = c.getContext('2d');
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, w, h);
    ctx.lineJoin = 'round';
    VC.layers.push({ canvas: c, ctx: ctx, level: level, parent: parent });
    VC.cur = ctx;
  },
  layerPop: function () {
    var L = VC.layers.pop();
    var p = L.parent;
    p.save();
    p.setTransform(1, 0, 0, 1, 0, 0);
    p.globalAlpha = 1;
    if (VC.hasFilter) {
      p.filter = 'grayscale(' + L.level + ')';
      p.drawImage(L.canvas, 0, 0);
      p.filter = 'none';
    } else {
      VC.desaturate(L.ctx, L.level);
      p.drawImage(L.canvas, 0, 0);
    }
    p.restore();
    VC.pool.push(L.canvas);
    VC.cur = p;
  },
  // The desktop painter's formula, for browsers without canvas filters.
  desaturate: function (ctx, level) {
    var w = ctx.canvas.width, h = ctx.canvas.height;
    var im = ctx.getImageData(0, 0, w, h), d = im.data, k = Math.round(level * 256);
    for (var i = 0; i < d.length; i += 4) {
      if (d[i + 3] === 0) continue;
      var r = d[i], g = d[i + 1], b = d[i + 2], l = (77 * r + 150 * g + 29 * b) >> 8;
      d[i] = r + (((l - r) * k) >> 8); d[i + 1] = g + (((l - g) * k) >> 8); d[i + 2] = b + (((l - b) * k) >> 8);
    }
    ctx.putImageData(im, 0, 0);
  },
  finish: function (fill, stroke, lw, alpha) {
    var ctx = VC.cur;
    if ((fill >>> 24) !== 0) {
      ctx.globalAlpha = alpha * ((fill >>> 24) / 255);
      ctx.fillStyle = VC.css(fill);
      ctx.fill();
    }
    if ((stroke >>> 24) !== 0 && lw > 0) {
      ctx.globalAlpha = alpha * ((stroke >>> 24) / 255);
      ctx.strokeStyle = VC.css(stroke);
      ctx.lineWidth = lw;
      ctx.stroke();
    }
  },
  rect: function (x, y, w, h, fill, stroke, lw, alpha) {
    var ctx = VC.cur;
    ctx.beginPath();
    ctx.rect(x, y, w, h);
    VC.finish(fill, stroke, lw, alpha);
  },
  roundRect: function (x, y, w, h, k, fill, stroke, lw, alpha) {
    var ctx = VC.cur, x1 = x + w, y1 = y + h;
    ctx.beginPath();
    ctx.arc(x1 - k, y + k, k, -Math.PI / 2, 0);
    ctx.arc(x1 - k, y1 - k, k, 0, Math.PI / 2);
    ctx.arc(x + k, y1 - k, k, Math.PI / 2, Math.PI);
    ctx.arc(x + k, y + k, k, Math.PI, 3 * Math.PI / 2);
    ctx.closePath();
    VC.finish(fill, stroke, lw, alpha);
  },
  ellipse: function (x, y, w, h, fill, stroke, lw, alpha) {
    var ctx = VC.cur;
    ctx.beginPath();
    ctx.ellipse(x + w / 2, y + h / 2, w / 2, h / 2, 0, 0, 2 * Math.PI);
    ctx.closePath();
    VC.finish(fill, stroke, lw, alpha);
  },
  // ops: HEAPF64 from `ptr`, n elements of 7 numbers (op, x0, y0, x1, y1, x2, y2)
  path: function (ptr, n, fill, stroke, lw, alpha) {
    var ctx = VC.cur, f = HEAPF64, i = ptr >> 3;
    ctx.beginPath();
    for (var e = 0; e < n; ++e, i += 7) {
      switch (f[i]) {
        case 0: ctx.moveTo(f[i + 1], f[i + 2]); break;
        case 1: ctx.lineTo(f[i + 1], f[i + 2]); break;
        case 2: ctx.bezierCurveTo(f[i + 1], f[i + 2], f[i + 3], f[i + 4], f[i + 5], f[i + 6]); break;
        case 3: ctx.closePath(); break;
      }
    }
    VC.finish(fill, stroke, lw, alpha);
  },

  // --- text ----------------------------------------------------------------
  fontOf: function (size, bold, emoji) {
    var fam = emoji ? '"Noto Color Emoji","Apple Color Emoji","Segoe UI Emoji",sans-serif'
                    : '"Noto Sans CJK JP","Hiragino Sans","Hiragino Kaku Gothic ProN","Yu Gothic",Meiryo,sans-serif';
    return (bold ? 'bold ' : '') + size + 'px ' + fam;
  },
  // The width of one line of text in a font (the game breaks the lines).
  lineWidth: function (tp, tl, size, bold, emoji) {
    if (!VC.measureCtx) VC.init();
    var ctx = VC.measureCtx;
    ctx.font = VC.fontOf(size, bold, emoji);
    return ctx.measureText(UTF8ToString(tp, tl)).width;
  },
  // The layout of a text already broken into lines: their offsets, the
  // logical box relative to the layout origin (top left of the first line's
  // box); a width only aligns the lines in it.
  layout: function (text, size, bold, emoji, width, align) {
    var key = size + '|' + bold + '|' + emoji + '|' + width + '|' + align + '|' + text;
    var L = VC.layouts.get(key);
    if (L) return L;
    if (VC.layouts.size > 4096) VC.layouts.clear();
    if (!VC.measureCtx) VC.init();
    var ctx = VC.measureCtx;
    ctx.font = VC.fontOf(size, bold, emoji);
    var lines = text.split('\n');
    var m = ctx.measureText('Mあ'), asc = m.fontBoundingBoxAscent, desc = m.fontBoundingBoxDescent;
    if (!(asc > 0)) { asc = size * 1.16; desc = size * 0.288; }
    var lh = asc + desc, ws = [], wmax = 0;
    for (var j = 0; j < lines.length; ++j) {
      var w = ctx.measureText(lines[j]).width;
      ws.push(w);
      if (w > wmax) wmax = w;
    }
    var box = width > 0 ? width : wmax, xs = [], lx = Infinity;
    for (var j2 = 0; j2 < lines.length; ++j2) {
      var x = align === 1 ? (box - ws[j2]) / 2 : align === 2 ? box - ws[j2] : 0;
      xs.push(x);
      if (x < lx) lx = x;
    }
    L = { font: ctx.font, lines: lines, xs: xs, asc: asc, lh: lh, x: lines.length ? lx : 0, w: wmax, h: lh * lines.length };
    VC.layouts.set(key, L);
    return L;
  },
  // The layout's box into out (HEAPF64: x, w, h); the layout is kept as `last`.
  measure: function (tp, tl, size, bold, emoji, width, align, out) {
    var L = VC.layout(UTF8ToString(tp, tl), size, bold, emoji, width, align);
    VC.last = L;
    var i = out >> 3;
    HEAPF64[i] = L.x; HEAPF64[i + 1] = L.w; HEAPF64[i + 2] = L.h;
  },
  text: function (ox, oy, color, alpha) {
    var ctx = VC.cur, L = VC.last;
    ctx.font = L.font;
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'left';
    ctx.globalAlpha = alpha;
    ctx.fillStyle = VC.css(color);
    for (var i = 0; i < L.lines.length; ++i) ctx.fillText(L.lines[i], ox + L.xs[i], oy + L.asc + i * L.lh);
  },
  // --- kept drawings ----------------------------------------------------------
  // A fresh w x h bitmap that the following drawing goes to; its id.
  keepBegin: function (w, h) {
    var c = document.createElement('canvas');
    c.width = w; c.height = h;
    var ctx = c.getContext('2d');
    ctx.lineJoin = 'round';
    var id = VC.keptFree.length ? VC.keptFree.pop() : VC.kept.length;
    VC.kept[id] = c;
    VC.keeping.push({ cur: VC.cur, layers: VC.layers });
    VC.cur = ctx;
    VC.layers = [];
    return id;
  },
  keepEnd: function () {
    var k = VC.keeping.pop();
    VC.cur = k.cur;
    VC.layers = k.layers;
  },
  keepDraw: function (id, a, b, c, d, e, f, alpha, sharp) {
    var ctx = VC.cur;
    ctx.setTransform(a, b, c, d, e, f);
    ctx.globalAlpha = alpha;
    ctx.imageSmoothingEnabled = !sharp;
    ctx.drawImage(VC.kept[id], 0, 0);
    ctx.imageSmoothingEnabled = true;
  },
  keepDrop: function (id) {
    var c = VC.kept[id];
    if (!c) return;
    c.width = c.height = 0;  // gives the memory back at once
    VC.kept[id] = null;
    VC.keptFree.push(id);
  },

  // A PNG of target t as bytes in the wasm heap: returns a malloc'd pointer,
  // the length written to lenPtr (int32).
  png: function (t, lenPtr) {
    var url = VC.canvasOf(t).toDataURL('image/png');
    var bin = atob(url.substring(url.indexOf(',') + 1));
    var p = _malloc(bin.length);
    for (var i = 0; i < bin.length; ++i) HEAPU8[p + i] = bin.charCodeAt(i);
    HEAP32[lenPtr >> 2] = bin.length;
    return p;
  },
};

