// What the browser tests share: headless Chromium started one way, checks that are
// counted, the game's state as the page publishes it, waits counted in the game's own
// frames or game time, and a throw made with real touch events, stamped with a finger's
// times, as the court's plan says it scores. A loaded machine's frames
// come slower and the waits last longer with them; the wall clock only guards against a
// hang (no new frame for kStallSeconds, the first load included).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');

const kStallSeconds = 180;
const kChromium = process.env.BB_CHROMIUM || '/usr/bin/chromium';
const failures = [];

function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const state = (page) => page.evaluate(() => (window.bbState ? window.bbState() : null));

// Waits until `pred(state)` holds, for at most `limit`: a number of the game's frames, or
// { frames: N } and/or { seconds: T } of its game time (which stands still while it is
// paused), counted from the first state seen. Returns that state, or null (a failed check
// unless `what` is empty).
async function waitFor(page, pred, limit, what) {
  if (typeof limit === 'number') limit = { frames: limit };
  let first = null, last = null, lastFrameAt = Date.now();
  for (;;) {
    const s = await state(page);
    if (s && pred(s)) return s;
    if (s && !first) first = s;
    if (s && (!last || s.frame !== last.frame)) lastFrameAt = Date.now();
    if (s) last = s;
    const spent = first && last ? { frames: last.frame - first.frame, seconds: last.time - first.time } : null;
    const over = spent && (spent.frames >= (limit.frames ?? Infinity) || spent.seconds >= (limit.seconds ?? Infinity));
    const hung = Date.now() - lastFrameAt > kStallSeconds * 1000;
    if (over || hung) {
      const why = hung ? `no new frame for ${kStallSeconds} s` : `waited ${spent.frames} frames, ${spent.seconds.toFixed(1)} s of game time`;
      if (what) check(false, `${what} (${why}; last state: ${JSON.stringify(last && { scene: last.scene, frame: last.frame, time: last.time })})`);
      return null;
    }
    await sleep(15);
  }
}

// At least `n` more frames of the game.
async function waitFrames(page, n) {
  const s = await state(page);
  return waitFor(page, (t) => t.frame >= s.frame + n, { frames: n }, `${n} more frames`);
}

// CSS pixels of a point in game pixels (origin bottom-left).
function fromGame(view, [x, y]) {
  return [x / view.deviceScaleFactor, view.height - y / view.deviceScaleFactor];
}

// An ad covering the game (the house interstitial) suspends it: tap its close button once
// it shows, as a player would. Returns false if an ad stayed.
async function closeCoveringAd(page, view) {
  const s = await state(page);
  if (!s || !s.adCover.suspended) return true;
  const shown = await waitFor(page, (t) => !t.adCover.suspended || t.adCover.closeButton, { frames: 600 }, 'the ad shows its close button');
  if (!shown) return false;
  if (shown.adCover.suspended) {
    const [x, y, w, h] = shown.adCover.closeButton;
    await page.touchscreen.tap((x + w / 2) / view.deviceScaleFactor, (y + h / 2) / view.deviceScaleFactor);
  }
  return Boolean(await waitFor(page, (t) => !t.adCover.suspended, { frames: 600 }, 'the close button closes the ad'));
}

// Touch events stamped with the moment a finger makes each, in seconds since the epoch
// (the DevTools protocol's clock; the page's timeStamp follows it). The game measures a
// swipe's half second and a hold's power by these times, not by its frames, so a slow page
// throws as a quick one. No event goes before its moment; one may go after it, as a busy
// page's events do, and keeps its own.
const sessions = new WeakMap();
async function touchAt(page, type, points, at) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  const early = at * 1000 - Date.now();
  if (early > 0) await sleep(early);
  await sessions.get(page).send('Input.dispatchTouchEvent', { type, timestamp: at, touchPoints: points.map(([x, y]) => ({ x, y })) });
}

// One throw made the way a finger makes it, with the band the court's plan names for the
// shooter the swipe brings up. Returns true if the score went up.
async function throwPlannedShot(page, view) {
  if (!(await closeCoveringAd(page, view))) return false;
  const s0 = await waitFor(page, (s) => s.nextShot && s.nextShot.ready && !s['Score.isGamePaused'], { seconds: 15 }, 'a ball ready to throw');
  if (!s0) return false;
  const start = [(view.width * view.deviceScaleFactor) / 2, view.height * view.deviceScaleFactor * 0.4];
  const at = (d) => fromGame(view, [start[0] + d[0], start[1] + d[1]]);
  const down = Date.now() / 1000;
  const drag = down + 0.05;  // past both swipe marks, well inside the swipe's half second
  await touchAt(page, 'touchStart', [fromGame(view, start)], down);
  await touchAt(page, 'touchMove', [at(s0.nextShot.drag)], drag);
  // After the first throw the swipe draws the shooter: its plan is known once the game
  // has taken the swipe.
  const aimed = await waitFor(page, (s) => s.nextShot && s.nextShot.aimed, { frames: 60 }, 'the swipe makes the shooter aim');
  if (!aimed) return false;
  const shot = aimed.nextShot;
  // The hold the plan's band takes, from the drag: the bar measures it in the events' times.
  await touchAt(page, 'touchMove', [at(shot.slide)], drag + 0.05);
  await touchAt(page, 'touchEnd', [], drag + shot.hold);
  const thrown = await waitFor(page, (s) => s.nextShot && !s.nextShot.aimed, { frames: 60 }, 'the lift throws');
  const band = thrown && thrown['NewBall.speedFactor'];
  const scored = await waitFor(page, (s) => s['Score.score'] > s0['Score.score'], { seconds: 5 }, '');
  const round = (x) => (typeof x === 'number' ? +x.toFixed(2) : x);
  console.log(`     shooter ${shot.shooter}: planned power ${round(shot.speedFactor)} (hold ${round(shot.hold)} s) sideways ${round(shot.swipeFactore)}, ` +
    `lifted at ${round(band)}: ${scored ? 'scored' : 'missed'}`);
  return Boolean(scored);
}

// Brings a page back to the front and waits until it lets the game go: a page shown again
// holds the game for a frame or two, and a tap in those frames never reaches the game (on a
// loaded machine the test's next tap fell there and was lost).
async function toFront(page) {
  await page.bringToFront();
  const shown = await waitFor(page, (s) => !s.page.held.length, { frames: 600 }, 'the page lets the game go when shown');
  if (shown) await waitFrames(page, 2);
  return shown;
}

// Headless Chromium as every browser test runs it (WebGL 2 in software, nothing of its own
// on the network, a profile folder of its own), `extraArgs` added: runs `body(browser)`,
// then closes it and removes the profile, whatever the body did. puppeteer-core comes
// from BB_NODE_MODULES.
async function withBrowser(extraArgs, body) {
  const puppeteer = require(path.join(process.env.BB_NODE_MODULES || '', 'puppeteer-core'));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bb-chromium-'));
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  try {
    const browser = await puppeteer.launch({ executablePath: kChromium, headless: false, args, protocolTimeout: 120000 });
    try {
      return await body(browser);
    } finally {
      await browser.close();
    }
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// BB_WEB_SLOWDOWN=N runs the page's CPU N times slower (the DevTools protocol's throttling),
// as a loaded machine or a slow phone would: for trying a test there by hand.
async function slowDown(page) {
  const rate = Number(process.env.BB_WEB_SLOWDOWN || 1);
  if (rate > 1) await (await page.createCDPSession()).send('Emulation.setCPUThrottlingRate', { rate });
}

// The end of a test script: the failed checks' count and exit 1, or the line that all passed.
function finish(what) {
  if (failures.length) {
    console.log(`${failures.length} check(s) failed`);
    process.exit(1);
  }
  console.log(`all ${what} checks passed`);
}

module.exports = { withBrowser, slowDown, finish, toFront, kStallSeconds, failures, check, sleep, state, waitFor, waitFrames, fromGame, closeCoveringAd, throwPlannedShot };
