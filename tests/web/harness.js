// What the browser tests share: checks that are counted, the game's state as the page
// publishes it, and waits counted in the game's own frames or game time. A loaded
// machine's frames come slower and the waits last longer with them; the wall clock only
// guards against a hang (no new frame for kStallSeconds, the first load included).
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

module.exports = { kStallSeconds, failures, check, sleep, state, waitFor, waitFrames };
