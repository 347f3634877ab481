// What the browser tests share: checks that are counted, the game's state as the page
// publishes it, waits counted in the game's own frames or game time, and a throw made
// with real touch events as the court's plan says it scores. A loaded machine's frames
// come slower and the waits last longer with them; the wall clock only guards against a
// hang (no new frame for kStallSeconds, the first load included).
'use strict';

const kStallSeconds = 180;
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

// One throw made the way a finger makes it, with the band the court's plan names for the
// shooter up now. Returns true if the score went up.
async function throwPlannedShot(page, view) {
  if (!(await closeCoveringAd(page, view))) return false;
  const s0 = await waitFor(page, (s) => s.nextShot && s.nextShot.ready && !s['Score.isGamePaused'], { seconds: 15 }, 'a ball ready to throw');
  if (!s0) return false;
  const shot = s0.nextShot;
  const start = [(view.width * view.deviceScaleFactor) / 2, view.height * view.deviceScaleFactor * 0.4];
  const at = (d) => fromGame(view, [start[0] + d[0], start[1] + d[1]]);
  const target = shot.powerBands.indexOf(shot.speedFactor);
  await page.touchscreen.touchStart(...fromGame(view, start));
  await waitFrames(page, 2);
  await page.touchscreen.touchMove(...at(shot.drag));
  await waitFrames(page, 1);
  await page.touchscreen.touchMove(...at(shot.slide));
  // The bar fills through the bands in order (full in 1.5 s of game time): lift once it
  // has reached the planned one.
  let reached = -1;
  for (const held = await state(page); ;) {
    const s = await state(page);
    reached = Math.max(reached, shot.powerBands.indexOf(s['NewBall.speedFactor']));
    if (reached >= target || s.time - held.time > 4) break;
    await sleep(2);
  }
  await page.touchscreen.touchEnd();
  const lifted = await state(page);
  const band = lifted['NewBall.speedFactor'];
  const scored = await waitFor(page, (s) => s['Score.score'] > s0['Score.score'], { seconds: 5 }, '');
  console.log(`     shooter ${shot.shooter}: planned power ${shot.speedFactor} sideways ${shot.swipeFactore}, ` +
    `lifted at ${band}: ${scored ? 'scored' : 'missed'}`);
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

// The end of a test script: the failed checks' count and exit 1, or the line that all passed.
function finish(what) {
  if (failures.length) {
    console.log(`${failures.length} check(s) failed`);
    process.exit(1);
  }
  console.log(`all ${what} checks passed`);
}

module.exports = { finish, toFront, kStallSeconds, failures, check, sleep, state, waitFor, waitFrames, fromGame, closeCoveringAd, throwPlannedShot };
