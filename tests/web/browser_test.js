// The browser build played in headless Chromium through the DevTools protocol, on an
// emulated phone held in landscape (device pixel ratio 2, touch): the menu comes up, a
// touch on Play opens the timed match, swipes with real touch events throw from the
// court's own plan until one scores, pause and resume, the back gesture stays in the
// match, the best score is there after a reload, a screenshot of the court is not blank
// and the console shows no error. A second visit whose browser refuses storage plays on
// with defaults and says so once; it is played with the mouse.
//
// Usage: node browser_test.js WEB_DIR [OUT_DIR]   (puppeteer-core from BB_NODE_MODULES)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');

const webDir = process.argv[2];
const outDir = process.argv[3] || os.tmpdir();
const { serve } = require(path.join(__dirname, '..', '..', 'scripts', 'web', 'serve.js'));

// A small phone held in landscape. Headless Chromium draws WebGL in software, where the
// frame time grows with the pixels: a bigger screen would only make the test slow.
const kPhone = { width: 640, height: 360, deviceScaleFactor: 1.5, isMobile: true, hasTouch: true, isLandscape: true };
// Buttons on the game's 1280 x 800 virtual canvas (main_menu_gui.cpp, score_hud.cpp):
// centres, origin top-left.
const kPlay = [640, 645];
const kPause = [1224, 744];
const kResume = [835, 535];
// The timed match is shortened through the address (?time=): long enough for the throws,
// the pause and the back gesture, and the test waits out only what is left of it.
const kMatchSeconds = 45;
const { withBrowser, slowDown, finish, check, state, toFront, waitFor, waitFrames, closeCoveringAd, throwPlannedShot } = require(path.join(__dirname, 'harness.js'));

const figures = {};

// CSS pixels of a point on the virtual canvas, which is stretched over the whole window.
function fromVirtual(view, [x, y]) {
  return [(x / 1280) * view.width, (y / 800) * view.height];
}
// A screenshot is a court, not a blank or single-colour canvas: the browser decodes it and
// counts its colours and how much its brightness varies.
async function pictureStats(browser, png) {
  const p = await browser.newPage();
  try {
    await p.setContent(`<img id="i" src="data:image/png;base64,${png.toString('base64')}">`);
    await p.waitForFunction(() => document.getElementById('i').complete);
    return await p.evaluate(() => {
      const img = document.getElementById('i');
      const c = document.createElement('canvas');
      c.width = img.naturalWidth;
      c.height = img.naturalHeight;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, c.width, c.height).data;
      const colours = new Set();
      let sum = 0, sum2 = 0, n = 0;
      for (let i = 0; i < d.length; i += 4 * 7) {
        colours.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
        const l = 0.2126 * d[i] + 0.7152 * d[i + 1] + 0.0722 * d[i + 2];
        sum += l;
        sum2 += l * l;
        n++;
      }
      const mean = sum / n;
      return { colours: colours.size, mean, spread: Math.sqrt(Math.max(0, sum2 / n - mean * mean)) };
    });
  } finally {
    await p.close();
  }
}

function watchConsole(page, log) {
  page.on('console', (m) => {
    log.push({ type: m.type(), text: m.text() });
    if (m.type() === 'error' || m.type() === 'warn' || m.type() === 'warning') console.log(`     console.${m.type()}: ${m.text()}`);
  });
  page.on('pageerror', (e) => log.push({ type: 'error', text: `uncaught: ${e.message}` }));
}

async function phoneSession(browser, url) {
  const page = await browser.newPage();
  const log = [];
  watchConsole(page, log);
  await page.setViewport(kPhone);
  await slowDown(page);
  const navStart = Date.now();
  await page.goto(url);
  const menu = await waitFor(page, (s) => s.scene === 'Main Menu' && s.page.firstFrameMs > 0, { frames: 600 }, 'the menu');
  if (!menu) return;
  figures.firstMenuFrameMs = Math.round(menu.page.firstFrameMs);
  figures.firstMenuFrameWallMs = Date.now() - navStart;
  check(menu.page.canvas[0] === kPhone.width * kPhone.deviceScaleFactor && menu.page.canvas[1] === kPhone.height * kPhone.deviceScaleFactor,
    `the canvas fills the screen at the device's pixels (${menu.page.canvas})`);
  check(menu.errors === 0, 'the menu comes up with no error in the game log');
  // The still menu's frames warm the renderer up for the court; the canvas keeps showing the menu.
  const idle = await waitFrames(page, 90);
  if (idle) figures.menuMemory = idle.page.memory;
  const menuPic = await pictureStats(browser, await page.screenshot({ type: 'png', captureBeyondViewport: false }));
  await toFront(page);
  check(menuPic.colours > 500 && menuPic.spread > 15, `the still menu stays on the screen (${menuPic.colours} colours, brightness spread ${menuPic.spread.toFixed(1)})`);

  await page.touchscreen.tap(...fromVirtual(kPhone, kPlay));
  const match = await waitFor(page, (s) => s.scene === 'PlayMode', { frames: 600 }, 'a touch on Play opens the timed match');
  if (!match) return;
  check(true, 'a touch on Play opens the timed match');
  const first = await state(page);
  check(first.page.sound === 'running', `sound runs after the first touch (${first.page.sound})`);
  // Fullscreen is granted asynchronously after the tap; a loaded machine takes a few frames.
  const full = await waitFor(page, (s) => s.page.fullscreen || s.page.fullscreenRefused, { frames: 120 }, '');
  check(Boolean(full && full.page.fullscreen), `the first tap on a phone goes fullscreen${full && full.page.fullscreenRefused ? ` (refused: ${full.page.fullscreenRefused})` : ''}`);
  console.log(`     orientation: ${first.page.orientation}`);

  // Rotation to portrait and back: the canvas follows.
  await page.setViewport({ ...kPhone, width: kPhone.height, height: kPhone.width, isLandscape: false });
  const portrait = await waitFor(page, (s) => s.page.canvas[0] === kPhone.height * kPhone.deviceScaleFactor && s.page.canvas[1] === kPhone.width * kPhone.deviceScaleFactor, { frames: 600 }, 'the canvas follows a rotation');
  await page.setViewport(kPhone);
  const back = await waitFor(page, (s) => s.page.canvas[0] === kPhone.width * kPhone.deviceScaleFactor, { frames: 600 }, 'the canvas follows the rotation back');
  check(Boolean(portrait && back), 'the canvas follows rotation both ways');

  await page.evaluate(() => window.bbResetCost());
  const costFrom = await state(page);
  const wallFrom = Date.now();
  let scored = false;
  for (let attempt = 0; attempt < 6 && !scored; ++attempt) scored = await throwPlannedShot(page, kPhone);
  check(scored, 'a swipe with real touch events scores from a spot the court plan says scores');
  const costTo = await state(page);
  figures.matchFrameWorkMs = +(costTo.page.cost.totalMs / costTo.page.cost.frames).toFixed(2);
  figures.matchFrameWorstMs = +costTo.page.cost.worstMs.toFixed(1);
  figures.matchFrameIntervalMs = +((Date.now() - wallFrom) / (costTo.page.frames - costFrom.page.frames)).toFixed(1);
  figures.matchMemory = costTo.page.memory;

  const png = await page.screenshot({ type: 'png', captureBeyondViewport: false });
  fs.writeFileSync(path.join(outDir, 'web-court.png'), png);
  const pic = await pictureStats(browser, png);
  await toFront(page);  // a page in the background gets few frames
  check(pic.colours > 500 && pic.spread > 15, `the court screenshot is not blank (${pic.colours} colours, brightness spread ${pic.spread.toFixed(1)})`);

  // Pause holds game time; resume lets it run.
  await page.touchscreen.tap(...fromVirtual(kPhone, kPause));
  // Pausing may bring an interstitial over the game first.
  await waitFor(page, (s) => s.adCover.suspended || (s['Score.isGamePaused'] && s.timeScale === 0), { frames: 600 }, 'the pause button reacts');
  await closeCoveringAd(page, kPhone);
  const paused = await waitFor(page, (s) => s['Score.isGamePaused'] && s.timeScale === 0, { frames: 600 }, 'the pause button pauses');
  if (paused) {
    const still = await waitFrames(page, 40);
    check(Boolean(still) && still.time === paused.time, 'a paused match holds its clock while frames go on');
    await page.touchscreen.tap(...fromVirtual(kPhone, kResume));
    const resumed = await waitFor(page, (s) => !s['Score.isGamePaused'] && s.timeScale === 1, { frames: 600 }, 'resume');
    if (resumed) {
      check(Boolean(await waitFor(page, (s) => s.time > resumed.time, { frames: 60 }, '')), 'the match runs again after resume');
    }
  }
  const left = await state(page);
  check(!left['Score.isGameOver'], `the match is still on after the throws and the pause (${left['Score.remainingTime']} s left)`);

  // The browser's back gesture in a match reaches the game, not the previous page.
  const before = page.url();
  await page.evaluate(() => history.back());
  const afterBack = await waitFrames(page, 60);
  check(page.url() === before && afterBack && afterBack.scene === 'PlayMode', 'the back gesture does not leave a match');

  const over = await waitFor(page, (s) => s['Score.isGameOver'], { seconds: kMatchSeconds + 5 }, 'the end of the timed match');
  if (!over) return;
  // The game keeps the best score in the frame after the end.
  const kept = await waitFor(page, (s) => s.prefs.PlayBestScore !== undefined, { frames: 600 }, 'the best score kept');
  if (!kept) return;
  const best = kept.prefs.PlayBestScore;
  check(best >= 1 && best === kept['Score.score'], `the best score is the match's score (${best})`);
  const saved = await waitFor(page, (s) => s.page.storage.saved === s.page.storage.requested && !s.page.storage.pending, { frames: 600 }, 'the preferences reach the browser storage');
  check(Boolean(saved), `every set reached the browser storage (${saved && saved.page.storage.saved} of them)`);
  await page.reload();
  const again = await waitFor(page, (s) => s.scene === 'Main Menu' && s.page.firstFrameMs > 0, { frames: 600 }, 'the menu after a reload');
  if (again) check(again.prefs.PlayBestScore === best, `the best score is there after a reload (${again.prefs.PlayBestScore})`);
  const errors = log.filter((m) => m.type === 'error');
  check(errors.length === 0, `no console error on the phone (${errors.map((e) => e.text).join(' | ')})`);
  check((await state(page)).errors === 0, 'no error in the game log after the reload');
  await page.close();
}

// A browser that refuses storage: one log line, defaults, and the game plays on. Played
// with the mouse, which takes the same touch path.
async function refusedStorageSession(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const log = [];
  watchConsole(page, log);
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('The user denied permission', 'SecurityError'); } });
  });
  await page.setViewport({ width: 1280, height: 800, deviceScaleFactor: 1 });
  await page.goto(url);
  const menu = await waitFor(page, (s) => s.scene === 'Main Menu' && s.page.firstFrameMs > 0, { frames: 600 }, 'the menu without storage');
  if (!menu) return;
  const lines = log.filter((m) => m.text.includes('prefs: the browser refuses persistent storage'));
  check(lines.length === 1, `a refused store is one log line (${lines.length})`);
  check(menu.prefs.Music === 'ON' && menu.prefs.PlayBestScore === undefined, 'a refused store starts from the defaults');
  await page.mouse.click(640, 645);
  check(Boolean(await waitFor(page, (s) => s.scene === 'PlayMode', { frames: 600 }, 'a click on Play')), 'the mouse plays through the same touch path');
  const errors = log.filter((m) => m.type === 'error');
  check(errors.length === 0, `no console error without storage (${errors.map((e) => e.text).join(' | ')})`);
  await context.close();
}

(async () => {
  if (!webDir || !fs.existsSync(path.join(webDir, 'files.json'))) {
    console.error(`usage: node browser_test.js SITE_DIR [OUT_DIR] (no files.json in ${webDir})`);
    process.exit(2);
  }
  const server = await serve(webDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  try {
    // Precise memory figures: without the flag the page's script heap is told in steps.
    await withBrowser(['--enable-precise-memory-info'], async (browser) => {
      await phoneSession(browser, `${url}?time=${kMatchSeconds}`);
      await refusedStorageSession(browser, url);
    });
  } finally {
    server.close();
  }
  const sizes = {};
  for (const f of JSON.parse(fs.readFileSync(path.join(webDir, 'files.json'), 'utf8')).files) sizes[f.name] = f.br || f.bytes;
  console.log(`web figures: ${JSON.stringify({ ...figures, sizes })}`);
  finish('browser');
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
