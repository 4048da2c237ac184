// Puts the browser build together as a site folder: the page, the script,
// the wasm and the assets under names that carry a hash of their contents
// (so that they can be cached for good), the manifest, the icons drawn from
// the title screen, the service worker with the list of files it keeps, and
// a gzip and a brotli copy of every compressible file.
// usage: node package_site.js BUILD_DIR PAGE_DIR OUT_DIR TITLE_PNG
'use strict';
const fs = require('fs'), path = require('path'), zlib = require('zlib'), crypto = require('crypto');
const [build, pageDir, out, titlePng] = process.argv.slice(2);

// --- PNG: just enough to read the game's own pictures and write icons --------
function crc32(buf) {
  let c, crc = 0xffffffff;
  for (let n = 0; n < buf.length; n++) {
    c = (crc ^ buf[n]) & 0xff;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crc = (crc >>> 8) ^ c;
  }
  return (crc ^ 0xffffffff) >>> 0;
}
function readPng(file) {
  const b = fs.readFileSync(file);
  let at = 8, w = 0, h = 0, type = 0;
  const idat = [];
  while (at < b.length) {
    const len = b.readUInt32BE(at), kind = b.toString('latin1', at + 4, at + 8), data = b.subarray(at + 8, at + 8 + len);
    if (kind === 'IHDR') {
      w = data.readUInt32BE(0); h = data.readUInt32BE(4); type = data[9];
      if (data[8] !== 8 || (type !== 6 && type !== 2) || data[12] !== 0) throw new Error(file + ': not 8-bit RGB(A)');
    }
    if (kind === 'IDAT') idat.push(data);
    at += 12 + len;
  }
  const bpp = type === 6 ? 4 : 3, raw = zlib.inflateSync(Buffer.concat(idat)), stride = w * bpp;
  const px = Buffer.alloc(w * h * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < h; y++) {
    const f = raw[y * (stride + 1)], line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= bpp ? line[i - bpp] : 0, up = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      let v = line[i];
      if (f === 1) v += a;
      else if (f === 2) v += up;
      else if (f === 3) v += (a + up) >> 1;
      else if (f === 4) { const p = a + up - c, pa = Math.abs(p - a), pb = Math.abs(p - up), pc = Math.abs(p - c);
                          v += pa <= pb && pa <= pc ? a : pb <= pc ? up : c; }
      line[i] = v & 0xff;
    }
    for (let x = 0; x < w; x++) {
      const o = (y * w + x) * 4;
      px[o] = line[x * bpp]; px[o + 1] = line[x * bpp + 1]; px[o + 2] = line[x * bpp + 2];
      px[o + 3] = bpp === 4 ? line[x * bpp + 3] : 255;
    }
    prev = line;
  }
  return { w, h, px };
}
function writePng(file, w, h, px) {
  const raw = Buffer.alloc((w * 4 + 1) * h);
  for (let y = 0; y < h; y++) px.copy(raw, y * (w * 4 + 1) + 1, y * w * 4, (y + 1) * w * 4);
  const chunk = (kind, data) => {
    const len = Buffer.alloc(4); len.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(kind, 'latin1'), data]);
    const crc = Buffer.alloc(4); crc.writeUInt32BE(crc32(body));
    return Buffer.concat([len, body, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(w, 0); ihdr.writeUInt32BE(h, 4); ihdr[8] = 8; ihdr[9] = 6;
  fs.writeFileSync(file, Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(raw, { level: 9 })), chunk('IEND', Buffer.alloc(0))]));
}
// The square (x, y, side) of the picture scaled to n x n (box filter), set on
// a backdrop with `pad` of the side free all round (maskable icons keep their
// subject inside the safe circle).
function icon(img, x0, y0, side, n, pad, backdrop) {
  const px = Buffer.alloc(n * n * 4), inner = Math.round(n * (1 - 2 * pad)), off = Math.round(n * pad);
  for (let i = 0; i < n * n; i++) px.set(backdrop, i * 4);
  const k = side / inner;
  for (let y = 0; y < inner; y++)
    for (let x = 0; x < inner; x++) {
      let r = 0, g = 0, b = 0, cnt = 0;
      for (let sy = Math.floor(y0 + y * k); sy < Math.floor(y0 + (y + 1) * k); sy++)
        for (let sx = Math.floor(x0 + x * k); sx < Math.floor(x0 + (x + 1) * k); sx++) {
          const o = (sy * img.w + sx) * 4;
          r += img.px[o]; g += img.px[o + 1]; b += img.px[o + 2]; cnt++;
        }
      const o = ((y + off) * n + x + off) * 4;
      px[o] = r / cnt; px[o + 1] = g / cnt; px[o + 2] = b / cnt; px[o + 3] = 255;
    }
  return px;
}

// --- the site ---------------------------------------------------------------
fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(out, { recursive: true });
const hashOf = (buf) => crypto.createHash('sha256').update(buf).digest('hex').slice(0, 16);
const names = {};
for (const f of ['velk.js', 'velk.wasm', 'velk.data']) {
  const buf = fs.readFileSync(path.join(build, f)), ext = path.extname(f);
  names[f] = path.basename(f, ext) + '.' + hashOf(buf) + ext;
  fs.writeFileSync(path.join(out, names[f]), buf);
}
const page = fs.readFileSync(path.join(pageDir, 'index.html'), 'utf8')
  .replaceAll('@JS@', names['velk.js']).replaceAll('@WASM@', names['velk.wasm']).replaceAll('@DATA@', names['velk.data']);
fs.writeFileSync(path.join(out, 'index.html'), page);
fs.copyFileSync(path.join(pageDir, 'manifest.webmanifest'), path.join(out, 'manifest.webmanifest'));

// Icons: the title's hero, castle and devil on their hill.
const title = readPng(titlePng), sq = [90, 330, 300];
if (title.w < sq[0] + sq[2] || title.h < sq[1] + sq[2]) throw new Error(titlePng + ': smaller than the title screen');
const backdrop = [0x20, 0x24, 0x2c, 255];
writePng(path.join(out, 'icon-192.png'), 192, 192, icon(title, ...sq, 192, 0, backdrop));
writePng(path.join(out, 'icon-512.png'), 512, 512, icon(title, ...sq, 512, 0, backdrop));
writePng(path.join(out, 'icon-maskable-512.png'), 512, 512, icon(title, ...sq, 512, 0.1, backdrop));

const kept = ['./', 'index.html', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png',
              names['velk.js'], names['velk.wasm'], names['velk.data']];
const build_ = hashOf(Buffer.from(kept.join('\n') + page));
const sw = fs.readFileSync(path.join(pageDir, 'sw.js'), 'utf8').replace('@BUILD@', build_).replace('@FILES@', JSON.stringify(kept));
fs.writeFileSync(path.join(out, 'sw.js'), sw);

for (const f of fs.readdirSync(out)) {
  if (!/\.(js|wasm|data|html|webmanifest)$/.test(f)) continue;
  const buf = fs.readFileSync(path.join(out, f));
  fs.writeFileSync(path.join(out, f + '.gz'), zlib.gzipSync(buf, { level: 9 }));
  fs.writeFileSync(path.join(out, f + '.br'), zlib.brotliCompressSync(buf, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: buf.length } }));
}
let gz = 0, br = 0;
for (const f of kept.slice(1)) {
  if (fs.existsSync(path.join(out, f + '.br'))) { gz += fs.statSync(path.join(out, f + '.gz')).size; br += fs.statSync(path.join(out, f + '.br')).size; }
  else { gz += fs.statSync(path.join(out, f)).size; br += fs.statSync(path.join(out, f)).size; }
}
console.log(`site in ${out}: ${kept.length - 1} files, ${(gz / 1024).toFixed(0)} KiB with gzip, ${(br / 1024).toFixed(0)} KiB with brotli`);
