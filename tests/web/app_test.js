// The browser game as a phone app, in headless Chromium over the DevTools protocol: what a
// cold and a warm visit move over the network before the first menu frame (Network
// events, and the server's own count), Chromium's installability check, a reload with the
// server gone that still plays, a new build that replaces the cached one whole, the
// figures of a visit throttled to a phone's network,
// the platform taken from the user agent (an Android phone's back gesture leaves a match),
// a flick whose touches all arrive within one frame, a lift measured at its event's own
// time though it came a second late, a console with nothing from the game
// in it, a tap on the house banner that reaches no button, the portrait card over a game
// that stands still, and a hidden page that does too.
//
// Usage: node app_test.js SITE_DIR [OUT_DIR]   (puppeteer-core from BB_NODE_MODULES)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');

const webDir = process.argv[2];
const outDir = process.argv[3] || os.tmpdir();
const { serve } = require(path.join(__dirname, '..', '..', 'scripts', 'web', 'serve.js'));

const kPhone = { width: 640, height: 360, deviceScaleFactor: 1.5, isMobile: true, hasTouch: true, isLandscape: true };
const kAndroid = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Mobile Safari/537.36';
const kPlay = [640, 645];
// What a visit may move before the first menu frame, cold and warm.
const kColdBudget = 3.0e6, kWarmBudget = 50e3;
// A phone's network: 9 Mbit/s down, 85 ms latency.
const kPhoneNetwork = { offline: false, latency: 85, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 };
const { withBrowser, finish, check, sleep, state, waitFor, waitFrames } = require(path.join(__dirname, 'harness.js'));

const figures = {};

const waitMenu = (page, what) => waitFor(page, (s) => s.scene === 'Main Menu' && s.page.firstFrameMs > 0, 600, what);
const fromVirtual = (view, [x, y]) => [(x / 1280) * view.width, (y / 800) * view.height];

// The bytes a page moves over the network, from its Network events: a response served by
// the service worker or the browser's cache moved nothing.
async function networkMeter(page) {
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  const local = new Set();
  const meter = { bytes: 0, requests: [], cdp };
  cdp.on('Network.responseReceived', (e) => {
    if (e.response.fromServiceWorker || e.response.fromDiskCache || e.response.fromPrefetchCache) local.add(e.requestId);
  });
  cdp.on('Network.requestWillBeSent', (e) => meter.requests.push(e.request.url.replace(/^.*\//, '') || '/'));
  cdp.on('Network.loadingFinished', (e) => {
    if (!local.has(e.requestId)) meter.bytes += e.encodedDataLength;
  });
  meter.reset = () => {
    meter.bytes = 0;
    meter.requests = [];
  };
  return meter;
}

function watchConsole(page) {
  const log = [];
  page.on('console', (m) => log.push({ type: m.type(), text: m.text() }));
  page.on('pageerror', (e) => log.push({ type: 'error', text: `uncaught: ${e.message}` }));
  return log;
}
const complaints = (log) => log.filter((m) => m.type === 'error' || m.type === 'warn' || m.type === 'warning');

async function offlineReady(page) {
  return page.evaluate(() => navigator.serviceWorker.ready.then(() => Boolean(navigator.serviceWorker.controller) ||
    new Promise((r) => navigator.serviceWorker.addEventListener('controllerchange', () => r(true), { once: true }))));
}

// A cold visit within the budget, the installability check, a warm visit of a few kB,
// and a reload with the server gone that starts the game and plays.
async function appSession(browser, site) {
  // Chromium installs nothing from an incognito context: this one is the profile's own.
  const context = browser.defaultBrowserContext();
  const page = await context.newPage();
  const log = watchConsole(page);
  await page.setViewport(kPhone);
  const meter = await networkMeter(page);
  let from = site.server.bytesSent();
  await page.goto(site.url);
  const menu = await waitMenu(page, 'the menu on a cold visit');
  if (!menu) return page.close();
  figures.coldBytes = meter.bytes;
  figures.coldServerBytes = site.server.bytesSent() - from;
  check(meter.bytes > 0 && meter.bytes <= kColdBudget, `a cold visit moves at most ${kColdBudget / 1e6} MB before the first menu frame (${meter.bytes} bytes: ${meter.requests.join(' ')})`);

  check(await offlineReady(page), 'the service worker installs and takes the page');
  const errors = (await meter.cdp.send('Page.getInstallabilityErrors')).installabilityErrors;
  check(errors.length === 0, `Chromium finds the page installable (${JSON.stringify(errors)})`);
  const manifest = await meter.cdp.send('Page.getAppManifest');
  const m = JSON.parse(manifest.data || '{}');
  const icons = (m.icons || []).map((i) => `${i.sizes}/${i.purpose}`);
  check(m.display === 'fullscreen' && m.orientation === 'landscape' && m.short_name && m.theme_color &&
    ['192x192/any', '512x512/any'].every((i) => icons.includes(i)) && icons.some((i) => i.endsWith('maskable')),
    `the manifest: fullscreen, landscape, icons ${icons.join(' ')}`);
  check(Boolean(await page.$('link[rel="apple-touch-icon"]')), 'the page names an apple-touch-icon');

  meter.reset();
  from = site.server.bytesSent();
  await page.reload();
  const warm = await waitMenu(page, 'the menu on a second visit');
  figures.warmBytes = meter.bytes;
  figures.warmServerBytes = site.server.bytesSent() - from;
  if (warm) check(figures.warmServerBytes < kWarmBudget && meter.bytes < kWarmBudget,
    `a second visit moves under ${kWarmBudget / 1e3} kB (page ${meter.bytes} bytes, server ${figures.warmServerBytes})`);

  await site.stop();
  await page.reload();
  const offline = await waitMenu(page, 'the menu with the network off');
  if (offline) {
    await page.touchscreen.tap(...fromVirtual(kPhone, kPlay));
    const match = await waitFor(page, (s) => s.scene === 'PlayMode' && s.time > 2, 600, 'a match with the network off');
    check(Boolean(match) && match.errors === 0, 'with the network off a reload starts the game and plays a match');
    check(Boolean(match) && match.page.sound === 'running' && match.page.soundCallbacks > 0,
      `the sound plays through the page's audio worklet (${match && match.page.sound}, ${match && match.page.soundCallbacks} buffers)`);
  }
  await site.start();
  check(complaints(log).length === 0, `no console error or warning on a normal visit (${complaints(log).map((e) => e.text).join(' | ')})`);
  const bridge = log.filter((m) => /native/.test(m.text)).map((m) => m.text);
  check(bridge.length === 3 && bridge.every((t) => t === 'native runtime: none, this platform has no native plug-ins'),
    `the bridge says once per start (three here) that this platform has no native plug-ins (${bridge.join(' | ')})`);
  await page.close();
}

// The next build on the same address: a page of the first build that stays open keeps its
// build whole (its worker, and the first build's files, stay while the next build's worker
// waits); the visit after it runs the new build, which takes over once it is the one
// window, keeping that build whole (its own cache only), so offline it is the new one that
// starts. The new build is this one with a mark in its page and a worker of its own.
async function updateSession(browser, site) {
  const next = fs.mkdtempSync(path.join(os.tmpdir(), 'bb-next-build-'));
  try {
    for (const f of fs.readdirSync(webDir)) if (!/\.(br|gz)$/.test(f)) fs.copyFileSync(path.join(webDir, f), path.join(next, f));
    const html = fs.readFileSync(path.join(next, 'index.html'), 'utf8').replace('<title>', '<meta name="bb-build" content="next"><title>');
    fs.writeFileSync(path.join(next, 'index.html'), html);
    const sw = fs.readFileSync(path.join(next, 'sw.js'), 'utf8');
    const old = /const kVersion = "([^"]+)"/.exec(sw)[1];
    fs.writeFileSync(path.join(next, 'sw.js'), sw.replace(old, old + '-next'));
    const first = await browser.defaultBrowserContext().newPage();
    await first.setViewport(kPhone);
    await first.goto(site.url);  // the worker of the first build holds the page
    await waitMenu(first, 'the menu of the first build');
    const page = await browser.defaultBrowserContext().newPage();
    await page.setViewport(kPhone);
    await site.stop();
    await site.start(next);
    await page.goto(site.url);
    const fresh = await waitMenu(page, 'the menu of the next build');
    const mark = () => page.evaluate(() => (document.querySelector('meta[name="bb-build"]') || {}).content || 'first');
    const caches = () => page.evaluate(() => caches.keys());
    check(Boolean(fresh) && (await mark()) === 'next', `the visit after a new build runs the new build (${await mark()})`);
    // The next build's worker is installed and waits: two windows are open.
    const waiting = await page.evaluate(() => navigator.serviceWorker.getRegistration().then((g) => new Promise((resolve) => {
      const look = () => {
        if (g.waiting) resolve(true);
        else if (g.installing) g.installing.addEventListener('statechange', look);
      };
      g.addEventListener('updatefound', look);
      look();
      if (!g.waiting && !g.installing) g.update().catch(() => {});
    })));
    // A while later it still waits, and what the page of the first build fetches, with the
    // server away, is its own build's.
    await waitFrames(page, 60);
    const stillWaiting = await page.evaluate(() => navigator.serviceWorker.getRegistration().then((g) => Boolean(g.waiting)));
    await site.stop();
    const itsPage = await first.evaluate(() => fetch('./').then((r) => r.text()).catch((e) => `failed: ${e.message}`));
    await site.start(next);
    check(waiting && stillWaiting && !itsPage.startsWith('failed') && !itsPage.includes('bb-build'),
      `a page of the first build keeps its build's files while the next build's worker waits (waiting ${waiting}, ` +
      `60 frames later ${stillWaiting}; ${itsPage.startsWith('failed') ? itsPage : itsPage.includes('bb-build') ? "the next build's page" : "the first build's page"})`);
    await first.close();
    // The new worker takes over once its cache is whole; activated, the old build's cache
    // is gone.
    await page.evaluate((v) => new Promise((resolve) => {
      let timer = 0;
      const r = () => {
        clearInterval(timer);
        resolve();
      };
      const done = () => navigator.serviceWorker.controller && navigator.serviceWorker.getRegistration()
        .then((g) => g && g.active && g.active.state === 'activated' && !g.installing && !g.waiting &&
          caches.has(v).then((h) => h && r()));
      navigator.serviceWorker.addEventListener('controllerchange', done);
      timer = setInterval(done, 100);
      done();
    }), old + '-next');
    const kept = await caches();
    check(kept.length === 1 && kept[0] === old + '-next', `the new build's cache replaces the old one (${kept.join(' ')})`);
    await site.stop();
    await page.reload();
    const offline = await waitMenu(page, 'the new build offline');
    check(Boolean(offline) && (await mark()) === 'next' && offline.errors === 0, `offline, the new build starts whole (${await mark()})`);
    await page.close();
  } finally {
    if (!site.server.listening) await site.start();
    else {
      await site.stop();
      await site.start();
    }
    fs.rmSync(next, { recursive: true, force: true });
  }
}

// The figures for the closing note: the first menu frame on a phone's network, cold and warm.
async function throttledSession(browser, site) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(kPhone);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', kPhoneNetwork);
  await page.goto(site.url);
  const cold = await waitMenu(page, 'the menu, throttled');
  if (cold) figures.throttledColdFirstMenuMs = Math.round(cold.page.firstFrameMs);
  await offlineReady(page);
  await page.reload();
  const warm = await waitMenu(page, 'the menu again, throttled');
  if (warm) figures.throttledWarmFirstMenuMs = Math.round(warm.page.firstFrameMs);
  await context.close();
}

// On an Android user agent the game believes it is on Android: the back gesture in a
// match is the phone's back key, which leaves the match for the menu.
async function androidSession(browser, site) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setUserAgent(kAndroid);
  await page.setViewport(kPhone);
  await page.goto(site.url);
  if (!(await waitMenu(page, 'the menu on Android'))) return context.close();
  check((await state(page)).page.platform === 'android', 'an Android user agent makes an Android game');
  await page.touchscreen.tap(...fromVirtual(kPhone, kPlay));
  if (await waitFor(page, (s) => s.scene === 'PlayMode', 600, 'Play on Android')) {
    const before = page.url();
    await page.evaluate(() => history.back());
    const left = await waitFor(page, (s) => s.scene === 'Main Menu', 300, 'the back gesture leaves the match on Android');
    check(Boolean(left) && page.url() === before, 'on Android the back gesture in a match is the back key: the menu, the same page');
  }
  await context.close();
}

// A flick whose down, moves and up all arrive before the next frame still throws: the
// touches are dispatched in one task, so no frame can fall between them.
async function flickSession(browser, site) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(kPhone);
  await page.goto(`${site.url}?scene=PlayMode`);
  const ready = await waitFor(page, (s) => s.scene === 'PlayMode' && s.nextShot && s.nextShot.ready && s.time > 0.5 &&
    !s['BallDropSound.isNewBallShoot'], 600, 'a ball ready');
  if (!ready) return context.close();
  await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const at = (x, y) => new Touch({ identifier: 7, target: canvas, clientX: x, clientY: y, pageX: x, pageY: y, radiusX: 4, radiusY: 4, force: 1 });
    const send = (type, t) => canvas.dispatchEvent(new TouchEvent(type, {
      bubbles: true, cancelable: true, touches: type === 'touchend' ? [] : [t], targetTouches: type === 'touchend' ? [] : [t], changedTouches: [t],
    }));
    send('touchstart', at(320, 250));
    send('touchmove', at(322, 200));
    send('touchmove', at(324, 120));
    send('touchend', at(324, 120));
  });
  const thrown = await waitFor(page, (s) => s['BallDropSound.isNewBallShoot'] === true, 120, 'the one-frame flick throws');
  check(Boolean(thrown), 'a down, move and up within one frame throw the ball');
  await context.close();
}

// The game measures a touch by the moment the page's event was made (its timeStamp), not by
// when it came through: a lift made 0.2 s after the drag that reaches the page a second
// later, as on a page too busy to take it, still throws a flick (a second's hold would be
// the full bar). The events go through the DevTools protocol, which stamps them.
async function stampedSession(browser, site) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(kPhone);
  await page.goto(`${site.url}?scene=PlayMode`);
  const ready = await waitFor(page, (s) => s.scene === 'PlayMode' && s.nextShot && s.nextShot.ready && !s['BallDropSound.isNewBallShoot'], 600, 'a ball ready');
  if (!ready) return context.close();
  const cdp = await page.createCDPSession();
  const send = (type, points, at) => cdp.send('Input.dispatchTouchEvent', { type, timestamp: at, touchPoints: points.map(([x, y]) => ({ x, y })) });
  const down = Date.now() / 1000;
  await send('touchStart', [[320, 216]], down);
  await send('touchMove', [[320, 160]], down + 0.05);
  await waitFor(page, (s) => s.nextShot && s.nextShot.aimed, 120, 'the swipe aims');
  await sleep(1000);
  await send('touchEnd', [], down + 0.25);
  const thrown = await waitFor(page, (s) => s['BallDropSound.isNewBallShoot'] === true, 120, 'the lift throws');
  const power = thrown && thrown['NewBall.speedFactor'];
  check(Boolean(thrown) && Math.abs(power - -0.9) < 1e-6, `a lift is measured at its event's own time: a flick (power ${power})`);
  await context.close();
}

// The house banner (320 x 50 points at the bottom) covers the foot of the menu's Play
// button on this phone: a tap there is the banner's and does not start a match.
async function bannerSession(browser, site) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(kPhone);
  await page.goto(site.url);
  // The banner fills one second after the menu asks for it.
  if (!(await waitFor(page, (s) => s.scene === 'Main Menu' && s.time > 1.5, 600, 'the menu with its banner'))) return context.close();
  const onBanner = [640, 712];  // virtual canvas: inside Play, and inside the banner's 75 pixels
  await page.touchscreen.tap(...fromVirtual(kPhone, onBanner));
  const after = await waitFor(page, (s) => s.scene !== 'Main Menu', 60, '');
  check(!after, `a tap on the banner reaches no button under it (${after ? after.scene : 'still the menu'})`);
  await context.close();
}

// The page's own display frames, which go on while the game is held.
const pageFrames = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
async function waitPageFrames(page, n) {
  for (let i = 0; i < n; ++i) await pageFrames(page);
}

// Held upright, the page shows its card and the game stands still under it as under an
// ad: no game time, no input (a tap on Pause does nothing), no sound; turned back, it goes
// on from where it stopped.
async function portraitSession(browser, site) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(kPhone);
  await page.goto(site.url);
  if (!(await waitMenu(page, 'the menu before turning'))) return context.close();
  await page.touchscreen.tap(...fromVirtual(kPhone, kPlay));
  const playing = await waitFor(page, (s) => s.scene === 'PlayMode' && s.time > 1 && s.page.sound === 'running', 600, 'a match before turning');
  if (!playing) return context.close();
  const upright = { ...kPhone, width: kPhone.height, height: kPhone.width, isLandscape: false };
  await page.setViewport(upright);
  const held = await waitFor(page, (s) => s.page.held.includes('portrait') && s.page.card, 120, 'the portrait card');
  if (!held) return context.close();
  const png = await page.screenshot({ type: 'png' });
  fs.writeFileSync(path.join(outDir, 'web-portrait-card.png'), png);
  await page.touchscreen.tap(upright.width - 20, upright.height - 20);  // where Pause would be
  await page.touchscreen.tap(upright.width / 2, upright.height / 2);
  const still = await waitFor(page, (s) => s.frame >= held.frame + 30, 300, '30 frames under the card');
  check(Boolean(still) && still.time === held.time && !still['Score.isGamePaused'] && still.page.sound !== 'running',
    `in portrait the card is up and the game stands still: time ${held.time} -> ${still && still.time} over ` +
    `${still && still.frame - held.frame} frames, paused ${still && still['Score.isGamePaused']}, sound ${still && still.page.sound}`);
  await page.setViewport(kPhone);
  const back = await waitFor(page, (s) => !s.page.held.length && !s.page.card && s.time > held.time && s.page.sound === 'running', 300, 'the game going on in landscape');
  // No frame passes more than 0.1 s of game time; the held ones pass none.
  check(Boolean(back && still) && back.time - held.time <= (back.frame - still.frame) * 0.1 + 1e-4,
    `turned back, the game goes on where it stopped (${held.time} -> ${back && back.time} in ${back && back.frame - still.frame} frames, sound ${back && back.page.sound})`);
  await context.close();
}

// A hidden page (another tab in front) is silent and its game stands still; shown again,
// it goes on where it stopped.
async function hiddenSession(browser, site) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(kPhone);
  await page.goto(site.url);
  if (!(await waitMenu(page, 'the menu before hiding'))) return context.close();
  await page.touchscreen.tap(...fromVirtual(kPhone, kPlay));
  const playing = await waitFor(page, (s) => s.scene === 'PlayMode' && s.time > 1 && s.page.sound === 'running', 600, 'a match before hiding');
  if (!playing) return context.close();
  const other = await context.newPage();
  await other.bringToFront();
  await other.goto('about:blank');
  const hidden = await page.evaluate(() => document.visibilityState);
  const away = await state(page);
  await waitPageFrames(other, 60);  // the tab in front goes on; the hidden one waits
  const later = await state(page);
  check(hidden === 'hidden' && away.page.held.includes('hidden') && away.page.sound !== 'running' &&
    later.time === away.time && later.page.soundCallbacks === away.page.soundCallbacks,
    `a hidden page stops the sound and the clock (${hidden}; sound ${away.page.sound}, ` +
    `buffers ${away.page.soundCallbacks} -> ${later.page.soundCallbacks}, time ${away.time} -> ${later.time})`);
  await page.bringToFront();
  await other.close();
  const back = await waitFor(page, (s) => !s.page.held.length && s.time > away.time && s.page.soundCallbacks > later.page.soundCallbacks, 300, 'the game going on when shown');
  check(Boolean(back) && back.time - away.time <= (back.frame - later.frame) * 0.1 + 1e-4,
    `shown again, the game goes on where it stopped (${away.time} -> ${back && back.time} in ${back && back.frame - later.frame} frames, sound ${back && back.page.sound})`);
  await context.close();
}

(async () => {
  if (!webDir || !fs.existsSync(path.join(webDir, 'files.json'))) {
    console.error(`usage: node app_test.js SITE_DIR [OUT_DIR] (no files.json in ${webDir})`);
    process.exit(2);
  }
  // The server can be taken off the network and brought back on the same address.
  const site = { server: await serve(webDir) };
  const port = site.server.address().port;
  site.url = `http://127.0.0.1:${port}/`;
  site.stop = () => site.server.closeNow();
  site.start = async (dir = webDir) => {
    site.server = await serve(dir, '127.0.0.1', port);
  };
  try {
    await withBrowser([], async (browser) => {
      for (const session of [appSession, updateSession, throttledSession, androidSession, flickSession, stampedSession, bannerSession, portraitSession, hiddenSession]) await session(browser, site);
    });
  } finally {
    await site.server.closeNow();
  }
  fs.writeFileSync(path.join(outDir, 'web-app-figures.json'), JSON.stringify(figures, null, 1) + '\n');
  console.log(`web app figures: ${JSON.stringify(figures)}`);
  finish('web app');
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
