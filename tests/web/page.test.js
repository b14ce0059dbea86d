// The page in a phone-shaped headless Chromium: it loads cleanly and draws, its sound starts at
// the first touch, the browser's back button is the game's back key, and a lost WebGL context
// comes back without the game losing anything.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const {Game, colourCount, openGame, pageFaults, phonePage} = require('./support/browser');
const {browserSuite} = require('./support/suite');

const web = browserSuite();

test('the page loads without a console error and its first frame is drawn in many colours',
     async () => {
  const page = await phonePage(web.browser);
  const status = await openGame(page, web.server.url);
  assert.ok(status.framesDrawn > 0);
  const size = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return {w: c.width, h: c.height};
  });
  assert.deepEqual(size, {w: 390 * 3, h: 844 * 3}, 'the canvas draws at the device pixel ratio');
  const colours = await colourCount(page, await page.screenshot());
  assert.ok(colours > 500, `a drawn game has many colours, not ${colours}`);
  assert.deepEqual(page.tbErrors.concat(page.tbGameErrors), []);
  await page.browserContext().close();
});

test('the sound is held back until the first touch and runs after it', async () => {
  const page = await phonePage(web.browser);
  await openGame(page, web.server.url);
  // A browser whose policy lets a page start sound by itself (headless Chromium may) has it
  // running already; it is held back here as a phone's browser would hold it.
  await page.evaluate(() => Promise.all(Object.values(AL.contexts).map((c) => c.audioCtx.suspend())));
  assert.equal((await page.evaluate(() => Module.status())).audio, 'suspended');
  // A touch on the empty sky, where it asks nothing of the game.
  await page.touchscreen.tap(195, 300);
  await page.waitForFunction(() => Module.status().audio === 'running', {timeout: 10000});
  assert.deepEqual(pageFaults(page), []);
  await page.browserContext().close();
});

test('the browser\'s back button is the back key: it takes the shop back to play', async () => {
  const page = await phonePage(web.browser);
  await openGame(page, web.server.url, '?automation&seed=3');
  const game = new Game(page);
  await game.finishFirstTutorialPart();  // the tutorial locks the shop until then
  await game.ok({cmd: 'click', target: 'btnShop'});
  await game.stepUntil((x) => x.state === 'ShopState', 2, 'the shop');
  await page.goBack();
  await game.step(3);
  const s = await game.state();
  assert.equal(s.state, 'GamePlayState');
  assert.deepEqual(pageFaults(page), []);
  await page.browserContext().close();
});

test('a lost WebGL context is restored and drawn again, with the game as it was', async () => {
  const page = await phonePage(web.browser);
  await openGame(page, web.server.url, '?automation&seed=5');
  const game = new Game(page);
  await game.stepUntil((s) => s.castle && s.tutorial && s.tutorial.state !== null, 20,
                       'the first castle');
  await game.ok({cmd: 'click', target: 'btnBuyRocket'});
  await game.step(30);
  const before = await game.state();
  await page.evaluate(() => {
    window.tbLoseContext =
        document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
    tbLoseContext.loseContext();
  });
  await page.waitForFunction(() => Module.status().contextLost, {timeout: 10000});
  // The game goes on without a picture.
  await game.step(10);
  const during = await game.state();
  assert.deepEqual(during.cells, before.cells);
  await page.evaluate(() => tbLoseContext.restoreContext());
  await page.waitForFunction(() => !Module.status().contextLost, {timeout: 10000});
  const drawn = (await page.evaluate(() => Module.status())).framesDrawn;
  await game.step(5);
  await page.waitForFunction((n) => Module.status().framesDrawn > n, {timeout: 10000}, drawn);
  const colours = await colourCount(page, await page.screenshot());
  assert.ok(colours > 500, `the restored context draws the game again, not ${colours} colours`);
  assert.deepEqual((await game.state()).cells, before.cells);
  // The loss itself is the browser's, reported as a warning; nothing failed.
  assert.deepEqual(pageFaults(page), []);
  await page.browserContext().close();
});

test('the heads-up display keeps clear of a phone\'s cut-outs (the page\'s safe-area insets)',
     async () => {
  const page = await phonePage(web.browser);
  await openGame(page, web.server.url, '?automation&seed=9');
  const game = new Game(page);
  await game.stepUntil((s) => s.castle && s.tutorial, 30, 'the game');
  const before = await game.ok({cmd: 'locate', target: 'btnBuyRocket'});
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setSafeAreaInsetsOverride',
                 {insets: {top: 47, topMax: 47, bottom: 34, bottomMax: 34}});
  await game.step(3);
  const after = await game.ok({cmd: 'locate', target: 'btnBuyRocket'});
  // Screen y runs up from the bottom: the footer rises by the bottom inset, in device pixels.
  assert.ok(Math.abs(after.y - before.y - 34 * 3) < 3, `${before.y} → ${after.y}`);
  assert.deepEqual(pageFaults(page), []);
  await page.browserContext().close();
});

test('a turned phone: the canvas and the game\'s screen follow the page\'s new size', async () => {
  const page = await phonePage(web.browser);
  await openGame(page, web.server.url, '?automation&seed=4');
  const game = new Game(page);
  await game.stepUntil((s) => s.castle && s.tutorial, 30, 'the game');
  for (const viewport of [{width: 844, height: 390}, {width: 390, height: 844}]) {
    await page.setViewport({...viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
    await game.step(2);
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return {width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height};
    });
    assert.equal(canvas.width, Math.round(canvas.cssWidth * 3));
    assert.equal(canvas.height, Math.round(canvas.cssHeight * 3));
    const at = await game.ok({cmd: 'locate', target: 'btnBuyRocket'});
    assert.deepEqual(at.screen, {width: canvas.width, height: canvas.height});
    assert.ok(at.onScreen, JSON.stringify(at));
  }
  assert.deepEqual(pageFaults(page), []);
  await page.browserContext().close();
});
