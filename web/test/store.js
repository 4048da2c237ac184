// The save store survives a browser restart: a first visit to the normal
// stage shows the how-to pages and saves that it did; after the browser is
// closed and started again on the same profile, the second visit shows none.
// A second tab of the same profile meanwhile only reads (one tab writes).
// usage: node store.js SITE OUTDIR
'use strict';
const path = require('path');
const L = require('./lib');
const [site, out] = process.argv.slice(2);

async function visit(url, profile, secondTab) {
  const browser = await L.launch(profile);
  const errors = [];
  try {
    const page = await browser.newPage();
    L.watchErrors(page, errors);
    await page.setViewport({ width: 480, height: 800 });
    await page.goto(url);
    await L.loaded(page);
    await L.until(page, 'the title', L.titleShown);
    const log = await page.evaluate(() => VP.log.filter((l) => l.startsWith('store')));
    let other = null;
    if (secondTab) {
      const p2 = await browser.newPage();
      await p2.goto(url);
      await L.loaded(p2);
      other = await p2.evaluate(() => VP.log.filter((l) => l.startsWith('store')));
      await p2.close();
    }
    await L.tap(page, 'title_btn');
    const at = await L.until(page, 'the normal stage', (s) => s.screen === 'tsuujou' && s.curtain_rest);
    // The how-to pages open a moment later on a first visit.
    const s = await L.until(page, 'the how-to pages', (s) => s.how_to === 'on' || s.ticks > at.ticks + 300);
    // The how-to pages have been saved as seen; wait until the page has
    // written the folder back (it does within a second of a change).
    await page.waitForFunction(() => !VS.pending(), { timeout: 10000, polling: 50 });
    if (errors.length) throw new Error(errors.join('\n'));
    return { how_to: s.how_to, store: log, second_tab: other };
  } finally {
    await browser.close();
  }
}

(async () => {
  const server = await L.startServer({ site, db: path.join(out, 'store.db'), log: path.join(out, 'store-server.log') });
  try {
    const profile = L.freshProfile('store');
    const url = server.url + '?server=none&sw=0&virtual=1&speed=8';
    const first = await visit(url, profile, true);
    const second = await visit(url, profile, false);
    console.log(JSON.stringify({ first, second }));
    if (first.how_to !== 'on') throw new Error('the first visit showed no how-to pages');
    if (second.how_to === 'on') throw new Error('after a browser restart the how-to pages showed again: the store was lost');
    if (!first.store.some((l) => l.startsWith('store-loaded') && !l.includes('read-only') && !l.includes('error')))
      throw new Error('the first tab did not write the store');
    if (!first.second_tab.some((l) => l.includes('read-only'))) throw new Error('a second tab wrote the store too');
  } finally {
    await server.stop();
  }
})().catch((e) => { console.error(e.message || e); process.exit(1); });
