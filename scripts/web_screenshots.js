// Pictures of the browser build on phone screens of three shapes (9:16, 9:19.5, 9:21), at a
// device pixel ratio of 3, for reviews: a first launch and the rocket shop.
//
//   node scripts/web_screenshots.js [OUT_DIR]        (after the web build; default ./screenshots-web)
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const {Game, PHONE, launchBrowser, openGame, phonePage, startServer} =
    require('../tests/web/support/browser');

const SHAPES = [
  {name: '9x16', width: 360, height: 640},
  {name: '9x19.5', width: 390, height: 845},
  {name: '9x21', width: 360, height: 840},
];

(async () => {
  const out = path.resolve(process.argv[2] || 'screenshots-web');
  fs.mkdirSync(out, {recursive: true});
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    for (const shape of SHAPES) {
      const page = await phonePage(browser, null, {...PHONE, ...shape});
      await openGame(page, server.url, '?automation&seed=7&now=2026-05-01T12:00:00Z');
      const game = new Game(page);
      await game.finishFirstTutorialPart();
      await game.advance(5);
      await page.screenshot({path: path.join(out, `play_${shape.name}.png`)});
      await game.ok({cmd: 'click', target: 'btnShop'});
      await game.advance(1);
      await page.screenshot({path: path.join(out, `shop_${shape.name}.png`)});
      console.log(path.join(out, `{play,shop}_${shape.name}.png`));
      await page.browserContext().close();
    }
  } finally {
    await browser.close();
    await server.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
