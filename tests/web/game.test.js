// A first game in a phone-shaped headless Chromium, played with the touch screen alone: the
// tutorial's first part to the first rocket on a pad, the save kept through a reload and through
// a closed tab, and play on by touch until the first castle falls. Then the page hidden: the game
// pauses, and an hour later it offers the offline reward.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const {Game, openGame, pageFaults, phonePage} = require('./support/browser');
const {browserSuite} = require('./support/suite');

const web = browserSuite();

const AUTOMATION = '?automation&seed=7';

// Waits until the storage has nothing left to write to IndexedDB.
function storageSettled(page) {
  return page.waitForFunction(() => !Module.status().storageBusy, {timeout: 20000, polling: 50});
}

// What the tutorial's finger shows, done with the touch screen. False when it shows nothing yet.
async function touchTutorialStep(game, s) {
  const finger = s.tutorial.finger;
  if (finger.mode === 'drag' && finger.from) await game.touchDrag(finger.from, finger.target);
  else if (finger.mode === 'push' && finger.target) await game.touchTap(finger.target);
  else return false;
  return true;
}

// One greedy move of a player by touch (the headless scenarios' player): merge the best idle
// pair, fill a free pad, else buy. False when nothing is worth doing now.
async function touchGreedyMove(game, s) {
  const openCells = Math.min(s.cellsUnlocked, s.cells.length);
  const idle = [];
  for (let i = 0; i < openCells; ++i) if (s.cells[i] >= 0 && s.cellPads[i] < 0) idle.push(i);
  idle.sort((a, b) => s.cells[b] - s.cells[a]);
  const maxLevel = s.prices.rockets.length - 1;
  for (let a = 0; a + 1 < idle.length; ++a) {
    if (s.cells[idle[a]] === s.cells[idle[a + 1]] && s.cells[idle[a]] < maxLevel) {
      await game.touchDrag(`cell:${idle[a + 1]}`, `cell:${idle[a]}`);
      return true;
    }
  }
  const openPads = Math.min(s.launchersUnlocked, s.pads.length);
  const freePad = s.pads.slice(0, openPads).findIndex((p) => p.rocket < 0);
  if (idle.length > 0 && freePad >= 0) {
    await game.touchDrag(`cell:${idle[0]}`, `pad:${freePad}`);
    return true;
  }
  const freeCell = s.cells.slice(0, openCells).findIndex((c) => c < 0);
  if (freeCell >= 0 && s.coins >= s.prices.default) {
    await game.touchTap('btnBuyRocket');
    return true;
  }
  return false;
}

test('a first game by touch: the tutorial, the save through a reload and a closed tab, and ' +
     'the first castle felled', async (t) => {
  const context = await web.browser.createBrowserContext();
  let page = await phonePage(web.browser, context);
  await openGame(page, web.server.url, AUTOMATION);
  let game = new Game(page);

  await t.test('the tutorial by touch puts the first rocket on a pad', async () => {
    let s = await game.stepUntil((x) => x.castle && x.tutorial && x.tutorial.state !== null, 30,
                                 'the tutorial');
    assert.equal(s.tutorial.finger.target, 'btnBuyRocket');
    for (let moves = 0; !s.pads.some((p) => p.rocket >= 0); ++moves) {
      assert.ok(moves < 30, 'the tutorial\'s first part takes a handful of touches');
      if (s.state === 'ShowNewRocketState') await game.touchTap('NewRocketUnlockedWindow/btnOk');
      else if (!await touchTutorialStep(game, s)) await game.step(10);
      s = await game.state();
    }
    s = await game.stepUntil((x) => x.state === 'GamePlayState', 2, 'play');
    assert.equal(s.pads[0].rocket, 1, 'the merged rocket stands on the first pad');
    assert.ok(s.baseDps > 0);
  });

  const kept = await game.state();
  await storageSettled(page);

  await t.test('the save survives a reload of the page', async () => {
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.status && Module.status().started,
                               {timeout: 60000});
    game = new Game(page);
    // Back in the game (a moment away may bring the offline window first).
    const s = await game.stepUntil((x) => x.castle && x.tutorial, 20, 'the game');
    assert.deepEqual(s.cells, kept.cells);
    assert.deepEqual(s.cellPads, kept.cellPads);
    assert.equal(s.tutorialStep, kept.tutorialStep);
    assert.ok(Math.abs(s.coins - kept.coins) < 1000, `coins ${s.coins} against ${kept.coins}`);
  });

  await t.test('the save survives a closed tab', async () => {
    await storageSettled(page);
    assert.deepEqual(pageFaults(page), []);
    await page.close();
    page = await phonePage(web.browser, context);
    await openGame(page, web.server.url, AUTOMATION);
    game = new Game(page);
    // Back in the game (a moment away may bring the offline window first).
    const s = await game.stepUntil((x) => x.castle && x.tutorial, 20, 'the game');
    assert.deepEqual(s.cells, kept.cells);
    assert.deepEqual(s.cellPads, kept.cellPads);
  });

  await t.test('played on by touch, the first castle falls', async () => {
    let s = await game.state();
    const limit = s.time + 20 * 60;
    const phases = [s.castle.phase];
    while (!s.castle.destroyed) {
      assert.ok(s.time < limit, 'the first castle falls within minutes of play');
      if (s.state === 'ShowNewRocketState') {
        await game.touchTap('NewRocketUnlockedWindow/btnOk');
      } else if (s.offline !== null) {
        await game.touchTap('OfflineEarningsWindow/btnCollect');
      } else if (s.tutorial.state !== null) {
        // The boosters part of the tutorial comes at level 2; its laser may need coins first.
        if (!await touchTutorialStep(game, s)) await game.advance(1);
      } else if (!await touchGreedyMove(game, s)) {
        await game.advance(2);
      }
      s = await game.state();
      if (s.castle.phase !== phases[phases.length - 1]) phases.push(s.castle.phase);
    }
    assert.deepEqual(phases, [0, 1, 2], 'the phases fall in order');
    s = await game.stepUntil((x) => x.state === 'LevelCompleteState', 3, 'the level complete');
    assert.equal(s.castle.hp, 0);
  });

  assert.deepEqual(pageFaults(page), []);
  await context.close();
});

test('hiding the page pauses the game; an hour later the offline reward is offered', async () => {
  const context = await web.browser.createBrowserContext();
  const page = await phonePage(web.browser, context);
  await openGame(page, web.server.url, AUTOMATION);
  const game = new Game(page);
  const s0 = await game.finishFirstTutorialPart();
  assert.ok(s0.baseDps > 0);
  await game.advance(3);
  const mark = (await game.ok({cmd: 'log', since: 0})).next;

  // Another tab in front hides this one, as switching apps does on a phone.
  const other = await context.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.visibilityState === 'hidden' && Module.status().hidden,
                             {timeout: 10000});
  const log = (await game.ok({cmd: 'log', since: mark})).entries.map((e) => e.text);
  assert.ok(log.includes('FRONTEND: application paused'), log.join('\n'));
  await storageSettled(page);

  await game.ok({cmd: 'clock', advance: 3600});
  await page.bringToFront();
  await page.waitForFunction(() => !Module.status().hidden, {timeout: 10000});
  const s = await game.stepUntil((x) => x.offline !== null, 5, 'the offline reward');
  assert.ok(s.offlineReward > 0, `an hour away pays, not ${s.offlineReward}`);
  assert.ok(s.windows.includes('OfflineEarningsWindow'), JSON.stringify(s.windows));
  assert.deepEqual(pageFaults(page), []);
  await context.close();
});
