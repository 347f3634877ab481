// Two tabs of the game on one origin, in headless Chromium: they share one stored
// preferences file and nothing either of them saved is lost. Tab B opens a match and
// stays behind (a hidden tab stands still) while tab A switches the music off in the
// settings and then plays a short match with one basket; then B, loaded before both,
// comes to the front, picks up A's switch and best score, and plays its own match to the
// end with two baskets, which saves its higher best over A's. A third tab opened
// afterwards finds in the stored file the music still off, B's best and the spots both
// scored from. (Whoever stores last with the lower best, the higher stays: that fold is
// the preferences store's own test, where the order can be forced.) Then a stored record
// that is no file does not stop the page from storing.
//
// Usage: node tabs_test.js SITE_DIR [OUT_DIR]   (puppeteer-core from BB_NODE_MODULES)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');

const webDir = process.argv[2];
const outDir = process.argv[3] || os.tmpdir();
const { serve } = require(path.join(__dirname, '..', '..', 'scripts', 'web', 'serve.js'));
const { withBrowser, finish, check, state, waitFor, waitFrames, closeCoveringAd, throwPlannedShot } = require(path.join(__dirname, 'harness.js'));

const kPhone = { width: 640, height: 360, deviceScaleFactor: 1.5, isMobile: true, hasTouch: true, isLandscape: true };
// On the game's 1280 x 800 virtual canvas (main_menu_gui.cpp): the Settings button and the
// Music switch in its window.
const kSettings = [1072, 740];
const kMusicSwitch = [870, 465];
const kMatchSeconds = 30;
const fromVirtual = (view, [x, y]) => [(x / 1280) * view.width, (y / 800) * view.height];

function watchConsole(page, name, log) {
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warn' || m.type() === 'warning') log.push(`${name}: ${m.text()}`);
  });
  page.on('pageerror', (e) => log.push(`${name}: uncaught: ${e.message}`));
}

async function openTab(context, url, name, log) {
  const page = await context.newPage();
  watchConsole(page, name, log);
  await page.setViewport(kPhone);
  await page.goto(url);
  return page;
}

// Everything this tab saved is in the stored file.
const stored = (page, what) => waitFor(page, (s) => s.page.storage.loaded && s.page.storage.saved === s.page.storage.requested &&
  !s.page.storage.pending, 600, what);

// Throws until `baskets` more have gone in (a few misses allowed), then waits for the end
// and for the saves it made.
async function playMatch(page, baskets, name) {
  const from = (await state(page))['Score.score'];
  for (let tries = 0; tries < baskets + 6 && (await state(page))['Score.score'] < from + baskets; ++tries) await throwPlannedShot(page, kPhone);
  const over = await waitFor(page, (s) => s['Score.isGameOver'], { seconds: kMatchSeconds + 5 }, `the end of ${name}'s match`);
  if (!over) return null;
  check(over['Score.score'] >= from + baskets, `${name} scored ${baskets} basket(s) (score ${over['Score.score']})`);
  // The game keeps the best in the frame after the end.
  if (!(await waitFor(page, (s) => s.prefs.PlayBestScore >= over['Score.score'], 600, `${name}'s best kept`))) return null;
  return stored(page, `${name}'s saves stored`);
}

async function twoTabs(browser, url) {
  const context = await browser.createBrowserContext();
  const log = [];
  const match = `${url}?scene=PlayMode&time=${kMatchSeconds}`;
  const b = await openTab(context, match, 'B', log);
  if (!(await waitFor(b, (s) => s.scene === 'PlayMode' && s.time > 0.5 && s.page.storage.loaded, 600, 'tab B in its match'))) return context.close();

  // Tab A in front (B is hidden and stands still): the music off in the settings.
  const a = await openTab(context, url, 'A', log);
  if (!(await waitFor(a, (s) => s.scene === 'Main Menu' && s.page.firstFrameMs > 0, 600, 'tab A on the menu'))) return context.close();
  check((await state(b)).page.held.includes('hidden'), 'tab B stands still behind tab A');
  await a.touchscreen.tap(...fromVirtual(kPhone, kSettings));
  let off = null;
  for (let tries = 0; tries < 3 && !off; ++tries) {
    // The settings may bring an interstitial first.
    await waitFor(a, (s) => s.adCover.suspended, 60, '');
    await closeCoveringAd(a, kPhone);
    await a.touchscreen.tap(...fromVirtual(kPhone, kMusicSwitch));
    off = await waitFor(a, (s) => s.prefs.Music === 'OFF', 60, '');
  }
  if (!check(Boolean(off), 'tab A switches the music off in the settings')) return context.close();
  if (!(await stored(a, "tab A's switch stored"))) return context.close();

  // A's match, in the same tab.
  await a.goto(match);
  if (!(await waitFor(a, (s) => s.scene === 'PlayMode' && s.time > 0.5, 600, "tab A's match"))) return context.close();
  const aEnd = await playMatch(a, 1, 'tab A');
  if (!aEnd) return context.close();
  const bestA = aEnd.prefs.PlayBestScore;
  check(bestA === aEnd['Score.score'], `tab A's best is its match's score (${bestA})`);

  // B, which read the store before all of that, comes to the front and reads A's values.
  await b.bringToFront();
  const picked = await waitFor(b, (s) => !s.page.held.length && s.prefs.PlayBestScore === bestA && s.prefs.Music === 'OFF', 300,
    "tab B picks up tab A's best and switch");
  if (picked) await waitFrames(b, 3);  // drawn with the values it picked up
  check(Boolean(picked) && picked.page.storage.adopted > 0,
    `tab B reads tab A's best ${bestA} and the music off (${picked && JSON.stringify(picked.prefs)})`);
  // The HUD's best (under the score, on the left) is A's now: a picture to look at.
  if (picked) fs.writeFileSync(path.join(outDir, 'web-tabs-best-picked-up.png'), await b.screenshot({ type: 'png' }));
  const bEnd = await playMatch(b, 2, 'tab B');
  if (!bEnd) return context.close();
  check(bEnd['Score.score'] > bestA && bEnd.prefs.PlayBestScore === bEnd['Score.score'] && bEnd.page.storage.stores > (picked ? picked.page.storage.stores : Infinity),
    `tab B stores its higher best after tab A's switch (${bEnd['Score.score']} over ${bestA})`);

  // A tab opened now reads what is stored.
  const c = await openTab(context, url, 'C', log);
  const menu = await waitFor(c, (s) => s.scene === 'Main Menu' && s.page.firstFrameMs > 0, 600, 'tab C on the menu');
  if (menu) {
    const p = menu.prefs;
    const spots = (aEnd.prefs.SpotsScored | 0) | (bEnd.prefs.SpotsScored | 0);
    check(p.PlayBestScore === Math.max(bestA, bEnd['Score.score']), `the stored best is the higher of the two matches (${p.PlayBestScore})`);
    check(p.Music === 'OFF' && p.Sound === 'ON', `tab A's switch survives tab B's later saves (Music ${p.Music}, Sound ${p.Sound})`);
    check(spots > 0 && p.SpotsScored === spots, `the spots both tabs scored from are stored (${p.SpotsScored}, tabs ${aEnd.prefs.SpotsScored} and ${bEnd.prefs.SpotsScored})`);
  }
  check(log.length === 0, `no console error or warning in the tabs (${log.join(' | ')})`);
  await context.close();
}

// The stored preferences record, read or replaced in the page's own database: `put`
// undefined reads it, else it is stored in its place. Resolves to what was there.
function preferencesRecord(page, put) {
  return page.evaluate((replacement) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/libsdl');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction(['FILE_DATA'], replacement === undefined ? 'readonly' : 'readwrite');
      const records = tx.objectStore('FILE_DATA');
      let found = null;
      records.openCursor().onsuccess = (ev) => {
        const cursor = ev.target.result;
        if (!cursor) return;
        if (String(cursor.key).endsWith('/prefs.sqlite')) {
          const c = cursor.value && cursor.value.contents;
          found = { key: String(cursor.key), bytes: ArrayBuffer.isView(c) ? c.length : -1 };
          if (replacement !== undefined) records.put(replacement, cursor.key);
        }
        cursor.continue();
      };
      tx.oncomplete = () => { db.close(); resolve(found); };
      tx.onabort = () => { db.close(); reject(tx.error); };
    };
  }), put);
}

// A stored record at the preferences file's place whose contents are no file's bytes (no
// build of the page stores such a thing): the page neither refuses the storage nor stops
// storing, and its next store puts a file in the record's place.
async function recordOfNoFile(browser, url) {
  const context = await browser.createBrowserContext();
  const log = [];
  const match = `${url}?scene=PlayMode&time=${kMatchSeconds}`;
  const d = await openTab(context, match, 'D', log);
  const inMatch = (s) => s.scene === 'PlayMode' && s.page.storage && s.page.storage.loaded && s.page.storage.stores > 0 &&
    !s.page.storage.pending && s.page.storage.saved === s.page.storage.requested;
  if (!(await waitFor(d, inMatch, 600, 'tab D stores its first values'))) return context.close();
  const before = await preferencesRecord(d, { timestamp: new Date(), mode: 33188, contents: { not: 'bytes' } });
  if (!check(Boolean(before) && before.bytes > 0, `the stored preferences are a file (${JSON.stringify(before)})`)) return context.close();
  await d.reload();
  const again = await waitFor(d, inMatch, 600, 'tab D, loaded over a record of no file, stores again');
  check(Boolean(again) && !again.page.storageProblem && !again.page.storage.failed,
    `the storage is neither refused nor failing (${again && JSON.stringify([again.page.storageProblem, again.page.storage.failed])})`);
  const after = await preferencesRecord(d);
  check(Boolean(after) && after.bytes > 0, `a file stands in the record's place again (${JSON.stringify(after)})`);
  check(log.length === 0, `no console error or warning in the tab (${log.join(' | ')})`);
  await context.close();
}

(async () => {
  if (!webDir || !fs.existsSync(path.join(webDir, 'files.json'))) {
    console.error(`usage: node tabs_test.js SITE_DIR [OUT_DIR] (no files.json in ${webDir})`);
    process.exit(2);
  }
  const server = await serve(webDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  try {
    await withBrowser([], async (browser) => {
      await twoTabs(browser, url);
      await recordOfNoFile(browser, url);
    });
  } finally {
    await server.closeNow();
  }
  finish('two-tab');
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
