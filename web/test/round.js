// A whole round played with real pointer taps: the title's button, then each
// slot of ORDER once it takes a tap (closing the first round's how-to pages as
// a player does), until the ending shows. The ending, levels and score must be
// velk-sim's for the same order (its JSON line in EXPECT). The ending board's
// share then hands over the stage's picture and the message.
// usage: node round.js SITE ORDER EXPECT OUTDIR
'use strict';
const fs = require('fs'), path = require('path');
const L = require('./lib');

async function playRound(page, order, log) {
  const slots = order.match(/p(\d)/g).map((p) => Number(p.slice(1)));
  for (const k of slots) {
    const t = Date.now();
    while (!(await page.evaluate((k) => Module._velk_slot_tappable(k), k))) {
      if (Date.now() - t > 120000) throw new Error('p' + k + ' never took a tap');
      await L.sleep(30);
    }
    const clip = 'panel.p' + k + '.p_btn';
    for (let tries = 0; ; ++tries) {
      const [x, y] = await L.clipPoint(page, clip);
      const h = await L.hit(page, x, y);
      if (h.startsWith('panel.p' + k)) break;
      if (tries > 200) throw new Error('p' + k + ' stays covered by ' + h);
      if (h.startsWith('footer.how_to')) {
        const [cx] = await L.clipPoint(page, 'footer.how_to.close_btn');
        if (cx >= 0) { await L.tap(page, 'footer.how_to.close_btn'); log('closed the how-to pages'); }
      }
      await L.sleep(100);
    }
    await L.tap(page, clip);
    log('tapped p' + k);
  }
  return L.until(page, 'the ending', (s) => s.ending !== '' && s.round, 300000);
}

module.exports = { playRound };

if (require.main === module) {
  const [site, order, expectFile, out] = process.argv.slice(2);
  const expect = JSON.parse(fs.readFileSync(expectFile, 'utf8').split('\n')[0]);
  (async () => {
    const server = await L.startServer({ site, db: path.join(out, 'round.db'), log: path.join(out, 'round-server.log') });
    const browser = await L.launch(L.freshProfile('round'));
    const errors = [];
    try {
      const page = await browser.newPage();
      L.watchErrors(page, errors);
      await page.setViewport({ width: 480, height: 800, deviceScaleFactor: 1 });
      await page.goto(server.url + '?server=none&store=memory&sw=0&virtual=1&speed=8');
      await L.loaded(page);
      await L.until(page, 'the title', L.titleShown);
      await L.tap(page, 'title_btn');
      await L.until(page, 'the normal stage', (s) => s.screen === 'tsuujou' && s.curtain_rest);
      const end = await playRound(page, order, (l) => console.error(l));
      const got = end.round, keys = ['order', 'ending', 'levels', 'score', 'new_order'];
      const diff = keys.filter((k) => JSON.stringify(got[k]) !== JSON.stringify(expect[k]));
      if (diff.length) throw new Error('the round differs from velk-sim in ' + diff.map((k) =>
        k + ': ' + JSON.stringify(got[k]) + ' against ' + JSON.stringify(expect[k])).join(', '));
      console.log('the round matches velk-sim: ' + keys.map((k) => k + '=' + JSON.stringify(got[k])).join(' '));
      // The ending board's share: the stage's picture as PNG and the message.
      for (let t = Date.now(); ; await L.sleep(100)) {
        const [x, y] = await L.clipPoint(page, 'score_all.tweet_btn');
        if (x >= 0 && (await L.hit(page, x, y)).startsWith('score_all.tweet_btn')) break;
        if (Date.now() - t > 30000) throw new Error('the share button never took a tap');
      }
      // (the button takes taps once the board has risen)
      for (let tries = 0; !(await page.evaluate(() => VP.lastShare)); ++tries) {
        if (tries === 20) throw new Error('the share button shared nothing' + (errors.length ? ': ' + errors.join('; ') : ''));
        await L.tap(page, 'score_all.tweet_btn');
        await L.sleep(500);
      }
      const share = await page.evaluate(() => VP.lastShare);
      console.log('shared by ' + share.how + ': ' + share.bytes + ' bytes of picture, ' + JSON.stringify(share.message));
      if (JSON.stringify(share.head) !== JSON.stringify([137, 80, 78, 71, 13, 10, 26, 10]) || share.bytes < 10000)
        throw new Error('the share\'s picture is no PNG of the stage: ' + JSON.stringify(share));
      if (!share.message) throw new Error('the share has no message');
      if (errors.length) throw new Error(errors.join('\n'));
    } finally {
      await browser.close();
      await server.stop();
    }
  })().catch((e) => { console.error(e.message || e); process.exit(1); });
}
