// The browser tests' harness: the built page served on 127.0.0.1, Debian's Chromium driven
// headless through puppeteer-core with a phone's screen and touch, and the game steered and read
// through the page's Module.automation (docs/automation.md).
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const ROOT = path.resolve(__dirname, '..', '..', '..');
const BUILD_DIR = process.env.TB_WEB_BUILD || path.join(ROOT, 'build', 'web');

// A phone held upright: 390 × 844 CSS pixels at a device pixel ratio of 3, with touch.
const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const PHONE_AGENT =
    'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
    'Chrome/126.0 Mobile Safari/537.36';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png',
};

// Serves `dir` (the web build) on an ephemeral port of 127.0.0.1; resolves to {url, close}.
function startServer(dir = BUILD_DIR) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, path.normalize(name === '/' ? '/index.html' : name));
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                        'Cache-Control': 'no-store'});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((done) => server.close(done)),
  })));
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM to its path)');
}

// Headless Chromium on a fresh profile, WebGL through SwiftShader, nothing fetched from outside,
// and sound held back until a gesture, as on a phone.
async function launchBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tb-chromium-'));
  const args = [
    '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', `--user-data-dir=${profile}`,
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--autoplay-policy=user-gesture-required',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
  const browser = await puppeteer.launch({executablePath: findChromium(), headless: true, args,
                                          protocolTimeout: 600000});
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return browser;
}

// A phone-shaped page of its own storage (a fresh browser context) or of `context`.
async function phonePage(browser, context = null, viewport = PHONE) {
  const ctx = context || await browser.createBrowserContext();
  const page = await ctx.newPage();
  await page.emulate({viewport, userAgent: PHONE_AGENT});
  watchConsole(page);
  return page;
}

// Keeps the page's console errors, uncaught exceptions and failed requests in page.tbErrors, and
// the game's own error lines ("[E] ...", from its log) in page.tbGameErrors.
function watchConsole(page) {
  page.tbErrors = [];
  page.tbGameErrors = [];
  page.on('console', (m) => {
    if (m.type() !== 'error') return;
    (m.text().startsWith('[E] ') ? page.tbGameErrors : page.tbErrors).push(m.text());
  });
  page.on('pageerror', (e) => page.tbErrors.push(String(e)));
  page.on('requestfailed', (r) => page.tbErrors.push(`request failed: ${r.url()}`));
}

// What went wrong in the page itself: the browser's errors and the game's errors of the platform
// (drawing, text, sound, the page, the app), but not the game's own reports of its services
// (an advert not loaded yet is an error line of the game, and no fault here).
function pageFaults(page) {
  const platform = /^\[E\] (RENDERER|TEXT|AUDIO|WEB|APP|FRONTEND|STORAGE|AUTOMATION)\b/;
  return page.tbErrors.concat(page.tbGameErrors.filter((line) => platform.test(line)));
}

// Opens the game; resolves once it has started (and, for a page playing in real time, drawn).
async function openGame(page, baseUrl, query = '') {
  await page.goto(baseUrl + 'index.html' + query);
  return waitForGame(page);
}

async function waitForGame(page) {
  await page.waitForFunction(() => {
    if (!window.Module || !Module.status) return false;
    const s = Module.status();
    return s.failed || (s.started && (s.automation || s.framesDrawn > 0));
  }, {timeout: 120000, polling: 50});
  const status = await page.evaluate(() => Module.status());
  if (status.failed) throw new Error('the game failed to start: ' + page.tbErrors.join('\n'));
  return status;
}

// The game of an ?automation page, steered command by command.
class Game {
  constructor(page) {
    this.page = page;
  }

  async send(command) {
    const line = await this.page.evaluate((l) => Module.automation(l), JSON.stringify(command));
    return JSON.parse(line);
  }

  async ok(command) {
    const answer = await this.send(command);
    if (!answer.ok) throw new Error(`${JSON.stringify(command)} answered ${JSON.stringify(answer)}`);
    return answer;
  }

  step(frames = 1) { return this.ok({cmd: 'step', frames}); }
  advance(seconds) { return this.ok({cmd: 'advance', seconds}); }
  async state() { return (await this.ok({cmd: 'state'})).state; }

  async stepUntil(done, seconds, what, frames = 6) {
    for (let waited = 0; waited <= seconds * 60; waited += frames) {
      const s = await this.state();
      if (done(s)) return s;
      await this.step(frames);
    }
    throw new Error(`${what} did not come within ${seconds} s: ${JSON.stringify(await this.state())}`);
  }

  // Plays the tutorial's first part (buy, merge, the new rocket's window, a rocket onto a pad)
  // through the driver's own click and drag, as the headless scenarios do, until play is free.
  async finishFirstTutorialPart() {
    let s = await this.stepUntil((x) => x.castle && x.tutorial && x.tutorial.state !== null, 30,
                                 'the tutorial');
    for (let moves = 0; s.tutorial.state !== null || s.state !== 'GamePlayState'; ++moves) {
      if (moves > 20) throw new Error('the tutorial does not end: ' + JSON.stringify(s.tutorial));
      const finger = s.tutorial.finger;
      if (s.state === 'ShowNewRocketState')
        await this.ok({cmd: 'click', target: 'NewRocketUnlockedWindow/btnOk'});
      else if (finger.mode === 'drag' && finger.from)
        await this.ok({cmd: 'drag', from: finger.from, to: finger.target, frames: 20});
      else if (finger.mode === 'push' && finger.target)
        await this.ok({cmd: 'click', target: finger.target});
      await this.step(30);
      s = await this.state();
    }
    return s;
  }

  // Where a finger would press `target` (or drop on it), in the page's CSS pixels.
  async cssPoint(target, aim = 'press') {
    const at = await this.ok({cmd: 'locate', target, aim});
    if (!at.onScreen) throw new Error(`${target} is not on the screen`);
    const box = await this.page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return {left: r.left, top: r.top, width: r.width, height: r.height};
    });
    return {
      x: box.left + at.x * box.width / at.screen.width,
      y: box.top + (at.screen.height - at.y) * box.height / at.screen.height,
    };
  }

  // A real tap of the touch screen on `target`, with a frame for the press and one for the lift.
  async touchTap(target) {
    const p = await this.cssPoint(target);
    await this.page.touchscreen.touchStart(p.x, p.y);
    await this.step(1);
    await this.page.touchscreen.touchEnd();
    await this.step(2);
  }

  // A real drag of one finger from `from` to `to`, a frame for each of its moves. The drop point
  // is asked for once the rocket is taken up: it is where the carried rocket shows over `to`.
  async touchDrag(from, to, moves = 12) {
    const a = await this.cssPoint(from, 'press');
    await this.page.touchscreen.touchStart(a.x, a.y);
    await this.step(1);
    const b = await this.cssPoint(to, 'drop');
    for (let i = 1; i <= moves; ++i) {
      await this.page.touchscreen.touchMove(a.x + (b.x - a.x) * i / moves,
                                            a.y + (b.y - a.y) * i / moves);
      await this.step(1);
    }
    await this.page.touchscreen.touchEnd();
    await this.step(2);
  }
}

// Distinct colours of a PNG screenshot, counted by the browser's own decoder.
async function colourCount(page, png) {
  return page.evaluate(async (b64) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + b64;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    return seen.size;
  }, Buffer.from(png).toString('base64'));
}

module.exports = {
  BUILD_DIR, PHONE, ROOT, Game, colourCount, launchBrowser, openGame, pageFaults, phonePage,
  startServer, waitForGame,
};
