// The page loads and shows the title: the page's name, the title screen at
// rest, and at tick 150 of the virtual clock the picture velk-sim draws then;
// the game takes the browser's language (Japanese here, English in an
// English browser).
// usage: node title.js SITE NATIVE_TITLE_PNG OUTDIR
'use strict';
const fs = require('fs'), path = require('path');
const { PNG } = require('pngjs'), pixelmatch = require('pixelmatch');
const L = require('./lib');
const [site, nativePng, out] = process.argv.slice(2);

(async () => {
  const server = await L.startServer({ site, db: path.join(out, 'title.db'), log: path.join(out, 'title-server.log') });
  try {
    await check(server);
  } finally {
    await server.stop();
  }
})().catch((e) => { console.error(e.message || e); process.exit(1); });

async function check(server) {
  const browser = await L.launch(L.freshProfile('title'));
  const errors = [];
  try {
    const page = await browser.newPage();
    L.watchErrors(page, errors);
    await page.setViewport({ width: 480, height: 800, deviceScaleFactor: 1 });
    await page.goto(server.url + '?server=none&store=memory&sw=0&virtual=1&stop_at=150');
    if (await page.title() !== 'VELK RPG Σ') throw new Error('the page is called ' + await page.title());
    await L.loaded(page);
    const s = await L.until(page, 'tick 150', (s) => s.ticks >= 150);
    if (!L.titleShown(s)) throw new Error('at tick 150 the screen is ' + s.screen);
    await L.sleep(100);
    const shot = path.join(out, 'title-web.png');
    await page.screenshot({ path: shot });
    const A = PNG.sync.read(fs.readFileSync(nativePng)), B = PNG.sync.read(fs.readFileSync(shot));
    if (A.width !== B.width || A.height !== B.height) throw new Error('the pictures differ in size');
    const D = new PNG({ width: A.width, height: A.height });
    const n = pixelmatch(A.data, B.data, D.data, A.width, A.height, { threshold: 0.1 });
    fs.writeFileSync(path.join(out, 'title-diff.png'), PNG.sync.write(D));
    const share = n / (A.width * A.height);
    console.log('pixels differing from velk-sim\'s title: ' + (100 * share).toFixed(2) + ' %');
    // Texts come from the browser's fonts rather than Pango's: a few edge
    // pixels differ, a missing or misplaced look differs in thousands.
    if (share > 0.02) throw new Error('the title differs from velk-sim\'s in ' + n + ' pixels');
    if (s.lang !== 'ja') throw new Error('a Japanese browser gave the game the language ' + s.lang);
    if (errors.length) throw new Error(errors.join('\n'));
  } finally {
    await browser.close();
  }
  // An English browser: the game follows its language.
  const english = await L.launch(L.freshProfile('title-en'), [], 'en-US');
  try {
    const page = await english.newPage();
    await page.goto(server.url + '?server=none&store=memory&sw=0&virtual=1&speed=4');
    await L.loaded(page);
    const s = await L.until(page, 'the title', L.titleShown);
    const language = await page.evaluate(() => navigator.language);
    console.log('a browser in ' + language + ': the game\'s language ' + s.lang);
    if (s.lang !== 'en') throw new Error('the browser\'s ' + language + ' gave the game ' + s.lang);
  } finally {
    await english.close();
  }
}
