// The back key and typing. On the title, the other menu opened by a tap
// closes again by Esc, by Backspace and by the browser's back; on the
// receiving screen a real text field takes the typing (the phone's keyboard
// appears for it), Backspace there erases one character, and the typed
// transfer code reaches the game.
// usage: node keys.js SITE OUTDIR
'use strict';
const path = require('path');
const L = require('./lib');
const [site, out] = process.argv.slice(2);

(async () => {
  const server = await L.startServer({ site, db: path.join(out, 'keys.db'), log: path.join(out, 'keys-server.log') });
  const browser = await L.launch(L.freshProfile('keys'));
  const errors = [];
  try {
    const page = await browser.newPage();
    L.watchErrors(page, errors);
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await page.goto(server.url + '?server=none&store=memory&sw=0&virtual=1&speed=4');
    await L.loaded(page);
    await L.until(page, 'the title', L.titleShown);
    const ways = {
      Escape: () => page.keyboard.press('Escape'),
      Backspace: () => page.keyboard.press('Backspace'),
      'the browser\'s back': () => page.goBack(),
    };
    for (const [name, press] of Object.entries(ways)) {
      await L.tap(page, 'footer.sonota.sonota_btn');
      await L.until(page, 'the other menu', (s) => s.screen === 'sonota');
      await press();
      await L.until(page, 'the title again after ' + name, (s) => s.screen === 'title_gamen', 10000);
      console.log('the back key by ' + name + ' closed the other menu');
    }

    await L.tap(page, 'footer.sonota.sonota_btn');
    await L.until(page, 'the other menu', (s) => s.screen === 'sonota' && s.curtain_rest);
    await L.sleep(500);  // the menu's buttons slide in
    await L.tap(page, 'footer.sonota.list.uketori_btn');
    await L.until(page, 'the receiving screen', (s) => s.uketori === 'on');
    const field = await page.evaluate(() => {
      const t = document.getElementById('typing');
      return { shown: getComputedStyle(t).display !== 'none', focused: document.activeElement === t };
    });
    if (!field.shown || !field.focused) throw new Error('no text field took the focus: ' + JSON.stringify(field));
    await page.keyboard.type('1234 5678 9013');
    await page.keyboard.press('Backspace');
    await page.keyboard.type('2');
    const s = await L.until(page, 'the typed code', (s) => (s.typed_code || '').length >= 12, 10000);
    if (s.typed_code.replace(/\D/g, '') !== '123456789012') throw new Error('the game got the code ' + s.typed_code);
    console.log('typed on the receiving screen: ' + JSON.stringify(s.typed_code));
    await page.keyboard.press('Escape');
    await L.until(page, 'the receiving screen closed', (s) => s.uketori !== 'on', 10000);
    await page.waitForFunction(() => getComputedStyle(document.getElementById('typing')).display === 'none',
                               { timeout: 5000, polling: 50 }).catch(() => {
      throw new Error('the text field stays after the screen closed');
    });
    if (errors.length) throw new Error(errors.join('\n'));
  } finally {
    await browser.close();
    await server.stop();
  }
})().catch((e) => { console.error(e.message || e); process.exit(1); });
