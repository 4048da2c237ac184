// The browser version's figures and screenshots, against velk-server --web:
//   first visit (fresh profile) and a second one (files from the service
//   worker): first frame after navigation, when the sounds were ready, bytes
//   transferred; with and without 4x CPU throttling (DevTools protocol);
//   a whole round on the real-time clock's pace (one tick per frame) with
//   real taps: busy frame (tick + render) mean, 95th percentile and maximum
//   after the stage started, frames over the 47 ms budget;
//   screenshots of the title, a mid-round turn, the capsule screen and an
//   ending board on a phone (390 x 844 at pixel ratio 3) and at 1280 x 800.
// usage: node measure.js SITE OUTDIR [ORDER]
'use strict';
const fs = require('fs'), path = require('path');
const L = require('./lib');
const { playRound } = require('./round');
const [site, out, order = 'p3p1p2p8p4p5p6p7'] = process.argv.slice(2);
fs.mkdirSync(out, { recursive: true });

const phone = { name: 'phone', viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true } };
const wide = { name: 'wide', viewport: { width: 1280, height: 800, deviceScaleFactor: 1 } };

async function newPage(browser, device, throttle) {
  const page = await browser.newPage();
  await page.setViewport(device.viewport);
  const cdp = await page.createCDPSession();
  if (throttle > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  await cdp.send('Network.enable');
  const bytes = new Map();
  cdp.on('Network.responseReceived', (e) => bytes.set(e.requestId, { url: e.response.url, fromSW: e.response.fromServiceWorker }));
  cdp.on('Network.loadingFinished', (e) => { const r = bytes.get(e.requestId); if (r) r.bytes = e.encodedDataLength; });
  return { page, bytes };
}

async function startUp(server, profile, device, throttle) {
  const browser = await L.launch(profile);
  try {
    const { page, bytes } = await newPage(browser, device, throttle);
    await page.goto(server.url);
    await L.loaded(page);
    await page.waitForFunction(() => VP.log.some((l) => l.startsWith('sounds-ready')), { timeout: 60000, polling: 50 });
    await L.until(page, 'the title', L.titleShown);
    const log = await page.evaluate(() => VP.log);
    const at = (k) => { const l = log.find((x) => x.startsWith(k)); return l ? Math.round(Number(l.split(' ')[1])) : null; };
    await page.waitForFunction(async () => !!navigator.serviceWorker.controller, { timeout: 20000, polling: 100 }).catch(() => {});
    await L.sleep(1500);  // the service worker's own copies
    const files = [...bytes.values()].filter((r) => r.bytes !== undefined && !r.fromSW);
    return { first_frame_ms: at('first-frame'), main_ms: at('main'), sounds_ready_ms: at('sounds-ready'),
             transferred_kib: +(files.reduce((a, r) => a + r.bytes, 0) / 1024).toFixed(1),
             files: files.map((r) => path.basename(new URL(r.url).pathname) + ' ' + (r.bytes / 1024).toFixed(1)) };
  } finally {
    await browser.close();
  }
}

async function round(server, device, throttle, shots) {
  const browser = await L.launch(L.freshProfile('measure'));
  try {
    const { page } = await newPage(browser, device, throttle);
    await page.goto(server.url + '?virtual=1&speed=1&sw=0');
    await L.loaded(page);
    await L.until(page, 'the title', L.titleShown, 120000);
    if (shots) await page.screenshot({ path: path.join(out, device.name + '-title.png') });
    await L.tap(page, 'title_btn');
    await L.until(page, 'the normal stage', (s) => s.screen === 'tsuujou' && s.curtain_rest, 120000);
    await page.evaluate(() => Module._velk_reset_stats());
    let tapped = 0;
    const end = await playRound(page, order, async () => {
      if (++tapped === 4 && shots) { await L.sleep(1500); await page.screenshot({ path: path.join(out, device.name + '-mid-round.png') }); }
    });
    const s = await L.state(page);
    if (shots) { await L.sleep(2500); await page.screenshot({ path: path.join(out, device.name + '-ending.png') }); }
    return { ending: end.round.ending, score: end.round.score, frames: s.frames,
             frame_ms_mean: +s.frame_ms_mean.toFixed(2), frame_ms_p95_recent: +s.frame_ms_p95_recent.toFixed(2),
             frame_ms_max: +s.frame_ms_max.toFixed(1), frame_ms_max_tick: s.frame_ms_max_tick,
             frames_over_47ms: s.frames_over_47ms, render_ms_mean: +s.render_ms_mean.toFixed(2), kept: s.kept };
  } finally {
    await browser.close();
  }
}

async function capsule(server, device) {
  const browser = await L.launch(L.freshProfile('capsule'));
  try {
    const { page } = await newPage(browser, device, 1);
    await page.goto(server.url + '?server=none&store=memory&sw=0');
    await L.loaded(page);
    await L.until(page, 'the title', L.titleShown);
    await L.tap(page, 'footer.sonota.sonota_btn');
    await L.until(page, 'the other menu', (s) => s.screen === 'sonota' && s.curtain_rest);
    await L.sleep(600);
    await L.tap(page, 'footer.sonota.list.gacha_btn');
    await L.until(page, 'the capsule screen', (s) => s.screen === 'gacha');
    await L.sleep(2000);
    await page.screenshot({ path: path.join(out, device.name + '-capsule.png') });
  } finally {
    await browser.close();
  }
}

(async () => {
  const server = await L.startServer({ site, db: path.join(out, 'measure.db'), log: path.join(out, 'measure-server.log') });
  const figures = {};
  try {
    for (const throttle of [1, 4]) {
      const profile = L.freshProfile('startup');
      figures['first_visit_x' + throttle] = await startUp(server, profile, phone, throttle);
      figures['second_visit_x' + throttle] = await startUp(server, profile, phone, throttle);
      console.error('start-up x' + throttle + ' done');
    }
    figures.round_phone_x1 = await round(server, phone, 1, true);
    figures.round_phone_x4 = await round(server, phone, 4, false);
    figures.round_wide_x1 = await round(server, wide, 1, true);
    await capsule(server, phone);
    await capsule(server, wide);
  } finally {
    await server.stop();
  }
  console.log(JSON.stringify(figures, null, 1));
})().catch((e) => { console.error(e.stack || e); process.exit(1); });
