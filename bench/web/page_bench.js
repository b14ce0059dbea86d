// The browser build measured in headless Chromium (SwiftShader WebGL), on a phone's screen:
//
//  - open to first frame: page time from navigation to the first frame drawn, over fresh loads
//    (goal: at most 1 s on this machine);
//  - transferred size: the page's files gzip-compressed, as a server would send them (goal: at
//    most 3 MB);
//  - the full board's frame period: all 15 cells and 10 pads filled with rockets of levels 10 to
//    14 in battle (the save of bench/full_board.h), one game frame per animation frame, at the
//    phone's 390 × 844 CSS pixels × 3 and at the desktop benchmark's 540 × 960 × 1.
//
//   node bench/web/page_bench.js          (after the web build; scripts/web_bench.sh does both)
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const {BUILD_DIR, PHONE, launchBrowser, phonePage, startServer} =
    require('../../tests/web/support/browser');

const LOADS = 5;
const FRAMES = 120;

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
}

// The saved moment of bench/full_board.h: bit 63 set, 100 ns ticks since 0001-01-01 (UTC).
function packedTime(unixSeconds) {
  return -(2n ** 64n) + ((1n << 63n) | (621355968000000000n + BigInt(unixSeconds) * 10000000n));
}

function fullBoardPrefs() {
  const now = Date.UTC(2026, 4, 1, 12) / 1000;
  const record = {
    Coins: 1.0e9, currLevel: 14,
    CellRocket: [14, 14, 13, 13, 12, 12, 11, 11, 10, 10, 14, 13, 12, 11, 10],
    LauncherCell: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9], castleLevel: 7, castlePhase: 0, castleHP: 0.0,
    cellsUnlocked: 15, launchersUnlocked: 10, dpsBoostTimer: 60.0, launchTimeBoostTimer: 60.0,
    Crystals: 6, enableAds: true, tutorialStep: 6, disableRateMe: false,
    needLevelRewarded: false, isSoundEnabled: true, isVibroEnabled: true,
    lastTimeSaved: '@T', lastTimeShowRateMe: '@T',
  };
  const text = JSON.stringify(record).replaceAll('"@T"', packedTime(now).toString());
  return JSON.stringify({MySettings: text});
}

async function firstFrames(browser, url) {
  const times = [];
  for (let i = 0; i < LOADS; ++i) {
    const page = await phonePage(browser);
    await page.goto(url + 'index.html');
    await page.waitForFunction(() => window.Module && Module.status &&
                                     Module.status().firstFrameAtMs > 0, {timeout: 60000});
    times.push(await page.evaluate(() => Module.status().firstFrameAtMs));
    await page.browserContext().close();
  }
  return times;
}

function transferred() {
  const files = fs.readdirSync(BUILD_DIR).filter((f) => /\.(html|js|wasm|data)$/.test(f));
  const rows = files.map((f) => {
    const bytes = fs.readFileSync(path.join(BUILD_DIR, f));
    return {file: f, raw: bytes.length, gzip: zlib.gzipSync(bytes, {level: 9}).length};
  });
  return {rows, raw: rows.reduce((a, r) => a + r.raw, 0), gzip: rows.reduce((a, r) => a + r.gzip, 0)};
}

async function fullBoardPeriod(browser, url, viewport) {
  const page = await phonePage(browser, null, viewport);
  // The save goes in as the copy a page leaves behind when it closes (web_storage.h), read at
  // start-up before the game begins.
  await page.goto(url + 'tallowbeacon.js');  // any document of the page's origin
  await page.evaluate((prefs) => localStorage.setItem('tallowbeacon:/save/preferences.json',
                                                      JSON.stringify({mtime: Date.now(), text: prefs})),
                      fullBoardPrefs());
  await page.goto(url + 'index.html?automation&seed=11&now=2026-05-01T12:00:00Z');
  await page.waitForFunction(() => window.Module && Module.status && Module.status().started,
                             {timeout: 60000});
  const state = await page.evaluate(async () => {
    const send = (c) => JSON.parse(Module.automation(JSON.stringify(c)));
    for (let i = 0; i < 100; ++i) {
      const s = send({cmd: 'state'}).state;
      if (s.castle && s.state === 'GamePlayState' && s.pending === null) break;
      send({cmd: 'step', frames: 6});
    }
    send({cmd: 'advance', seconds: 10});  // the sky full of rockets
    return send({cmd: 'state'}).state;
  });
  if (state.pads.filter((p) => p.rocket >= 0).length !== 10)
    throw new Error('the full board did not load: ' + JSON.stringify(state.pads));
  const periods = await page.evaluate(async (frames) => {
    const out = [];
    let last = performance.now();
    for (let i = 0; i < frames; ++i) {
      Module.automation('{"cmd":"step","frames":1}');
      await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
      const now = performance.now();
      out.push(now - last);
      last = now;
    }
    return out;
  }, FRAMES);
  const size = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return `${c.width}x${c.height}`;
  });
  await page.browserContext().close();
  // Each sample spans two animation frames: the one that draws the game's frame and the next.
  return {size, ms: median(periods) / 2, rockets: state.rocketsInFlight};
}

(async () => {
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    const loads = await firstFrames(browser, server.url);
    const size = transferred();
    const phone = await fullBoardPeriod(browser, server.url, PHONE);
    const small = await fullBoardPeriod(browser, server.url,
                                        {...PHONE, width: 540, height: 960, deviceScaleFactor: 1});
    console.log(`open to first frame: median ${median(loads).toFixed(0)} ms ` +
                `(loads: ${loads.map((t) => t.toFixed(0)).join(', ')} ms; goal <= 1000 ms)`);
    for (const r of size.rows)
      console.log(`  ${r.file.padEnd(18)} ${(r.raw / 1024).toFixed(0).padStart(6)} KiB, ` +
                  `gzip ${(r.gzip / 1024).toFixed(0).padStart(6)} KiB`);
    console.log(`transferred (gzip): ${(size.gzip / 1048576).toFixed(2)} MB of ` +
                `${(size.raw / 1048576).toFixed(2)} MB (goal <= 3 MB)`);
    for (const r of [phone, small])
      console.log(`full board frame period at ${r.size}: ${r.ms.toFixed(1)} ms ` +
                  `(${r.rockets} rockets in flight)`);
  } finally {
    await browser.close();
    await server.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
