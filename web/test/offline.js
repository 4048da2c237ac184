// The game as an app without a network: after a first visit the service
// worker keeps its files, so that with the server gone the browser, started
// again, still starts the game; a round played then queues its order, and
// once the server is back the next round's upload takes the queue along.
// usage: node offline.js SITE ORDER OTHER_ORDER OUTDIR
'use strict';
const path = require('path');
const L = require('./lib');
const { playRound } = require('./round');
const [site, order, otherOrder, out] = process.argv.slice(2);

async function open(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 480, height: 800 });
  await page.goto(url);
  await L.loaded(page);
  await L.until(page, 'the title', L.titleShown);
  return page;
}

async function round(page, order) {
  await L.tap(page, 'title_btn');
  await L.until(page, 'the normal stage', (s) => s.screen === 'tsuujou' && s.curtain_rest);
  const end = await playRound(page, order, () => {});
  await page.waitForFunction(() => !VS.pending(), { timeout: 10000, polling: 50 });
  return end;
}

(async () => {
  const db = path.join(out, 'offline.db'), log = path.join(out, 'offline-server.log');
  let server = await L.startServer({ site, db, log });
  const url = server.url + '?virtual=1&speed=8';
  const profile = L.freshProfile('offline');
  let browser = await L.launch(profile);
  try {
    let page = await open(browser, url);
    await page.waitForFunction(async () => {
      if (!navigator.serviceWorker.controller) return false;
      const keys = await caches.keys();
      if (keys.length !== 1) return false;
      return (await (await caches.open(keys[0])).keys()).length >= 9;
    }, { timeout: 30000, polling: 100 });
    console.log('the service worker keeps the game\'s files');
    await browser.close();
    await server.stop();

    browser = await L.launch(profile);
    page = await open(browser, url);
    console.log('with no server the game started from the service worker\'s files');
    const end = await round(page, order);
    const queued = (await L.state(page)).queued_orders;
    console.log('played ' + end.round.order + ' offline: ' + end.round.ending + ', queued ' + JSON.stringify(queued));
    if (!queued || queued.length !== 1) throw new Error('the offline round queued ' + JSON.stringify(queued));

    server = await L.startServer({ site, db, log, port: server.port });
    await page.goto(url);
    await L.loaded(page);
    await L.until(page, 'the title', L.titleShown);
    await round(page, otherOrder);
    const s = await L.until(page, 'the queue sent', (s) => s.queued_orders && s.queued_orders.length === 0, 30000);
    console.log('back online, the next round sent the queue: ' + JSON.stringify(s.queued_orders));
    const lines = require('fs').readFileSync(log, 'utf8').split('\n').filter((l) => / upload_order 200 /.test(l));
    if (!lines.length) throw new Error('the server took no order upload');
  } finally {
    await browser.close();
    await server.stop();
  }
})().catch((e) => { console.error(e.message || e); process.exit(1); });
