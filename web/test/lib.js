// What the browser checks share: headless Chromium (Debian's, driven by
// puppeteer-core) on a fresh profile, a velk-server serving the site on
// 127.0.0.1, and the page's state and real pointer taps on the game's clips.
'use strict';
const fs = require('fs'), os = require('os'), path = require('path'), net = require('net');
const { spawn } = require('child_process');
const puppeteer = require('puppeteer-core');

const top = path.resolve(__dirname, '../..');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function freshProfile(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'velk-web-' + name + '-'));
}

// The browser's language (navigator.language) is the game's: Japanese, as
// velk-sim plays, unless a test asks for another. Every page of the browser
// gets it.
async function launch(profile, extraArgs = [], lang = 'ja-JP') {
  const args = ['--lang=' + lang, '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--autoplay-policy=no-user-gesture-required', ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
                                           userDataDir: profile, args, protocolTimeout: 120000 });
  const newPage = browser.newPage.bind(browser);
  browser.newPage = async () => {
    const page = await newPage();
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setUserAgentOverride', { userAgent: await browser.userAgent(), acceptLanguage: lang });
    await cdp.send('Emulation.setLocaleOverride', { locale: lang });
    return page;
  };
  return browser;
}

function freePort() {
  return new Promise((ok, fail) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => ok(p)); });
    s.on('error', fail);
  });
}

// velk-server --web SITE on a free port of 127.0.0.1 (or the port given, to
// start it again on the same address); stop() ends it.
async function startServer({ site, db, log, port }) {
  const bin = process.env.VELK_SERVER || path.join(top, 'build/server/velk-server');
  port = port || await freePort();
  const child = spawn(bin, ['--listen', '127.0.0.1:' + port, '--db', db, '--web', site, '--log-file', log],
                      { stdio: ['ignore', 'pipe', 'inherit'] });
  await new Promise((ok, fail) => {
    child.stdout.on('data', (d) => { if (String(d).includes('listening on')) ok(); });
    child.on('exit', (c) => fail(new Error('velk-server ended with ' + c)));
  });
  return {
    port, url: 'http://127.0.0.1:' + port + '/',
    stop: () => new Promise((ok) => { child.on('exit', ok); child.kill('SIGTERM'); }),
  };
}

const state = (page) => page.evaluate(() => JSON.parse(UTF8ToString(Module._velk_state())));

async function until(page, what, fn, ms = 60000) {
  const t = Date.now();
  for (;;) {
    let s = null;
    try { s = await state(page); } catch (e) { /* not loaded yet */ }
    if (s && fn(s)) return s;
    if (s && s.errors && s.errors.length) throw new Error(what + ': ' + s.errors.join('; '));
    if (Date.now() - t > ms) throw new Error('timed out waiting for ' + what + ': ' + JSON.stringify(s));
    await sleep(40);
  }
}

async function loaded(page) {
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun &&
                             typeof Module._velk_state === 'function', { timeout: 60000, polling: 50 });
}

const titleShown = (s) => s.screen === 'title_gamen' && s.curtain_rest;

// The centre of a clip's drawing in CSS pixels ([-1, -1] when it draws nothing).
const clipPoint = (page, clip) => page.evaluate((p) => {
  const out = Module._malloc(16), n = lengthBytesUTF8(p) + 1, s = Module._malloc(n);
  stringToUTF8(p, s, n);
  Module._velk_clip_point(s, out);
  const k = VP.dpr(), r = VP.canvas().getBoundingClientRect();
  const xy = [HEAPF64[out >> 3] / k + r.left, HEAPF64[(out >> 3) + 1] / k + r.top];
  Module._free(out); Module._free(s);
  return xy;
}, clip);

// The clip a tap at CSS pixel (x, y) reaches.
const hit = (page, x, y) => page.evaluate((x, y) => {
  const k = VP.dpr(), r = VP.canvas().getBoundingClientRect();
  return UTF8ToString(Module._velk_hit((x - r.left) * k, (y - r.top) * k));
}, x, y);

// A real tap (pointer down and up) on what shows of the clip; fails when
// something else lies on top there.
async function tap(page, clip) {
  const [x, y] = await clipPoint(page, clip);
  if (x < 0) throw new Error(clip + ' draws nothing');
  const h = await hit(page, x, y);
  if (!h.startsWith(clip)) throw new Error('a tap on ' + clip + ' would reach ' + (h || 'nothing'));
  await page.mouse.click(x, y);
}

function watchErrors(page, sink) {
  page.on('pageerror', (e) => sink.push('page error: ' + e.message));
  page.on('console', (m) => { if (m.type() === 'error') sink.push('console: ' + m.text()); });
}

module.exports = { top, sleep, freshProfile, launch, startServer, state, until, loaded, titleShown, clipPoint, hit,
                   tap, watchErrors };
