// The page around the game: a loading bar while the files arrive, fullscreen and landscape
// on the first tap on a phone, sound from the first touch on (browsers hold it until one),
// the browser's back gesture kept from ending a match, and the game's state for tests
// (window.bbState(): the same as the program's --state, plus what the page knows).
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var cover = document.getElementById('cover');
  var statusText = document.getElementById('status');
  var fill = document.getElementById('fill');
  var page = { firstFrameMs: -1, frames: 0, touched: false, fullscreen: false, orientation: '', ended: false, offline: '',
               update: '' };
  var phone = navigator.maxTouchPoints > 0 && matchMedia('(pointer: coarse)').matches;
  // This build's file names (content-hashed by scripts/web/pack.js).
  var files = /*FILES*/{};

  function show(text) {
    statusText.textContent = text;
    cover.classList.remove('gone');
  }

  // Emscripten reports "Downloading data... (got/total)" while the preloaded files arrive.
  function progress(text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m && Number(m[2]) > 0) fill.style.width = ((100 * Number(m[1])) / Number(m[2])).toFixed(1) + '%';
    if (text) statusText.textContent = text.replace(/\.*\s*\(.*\)\s*$/, '…');
  }

  // Only a few options may come from the address: ?scene=ArcadeMode&seed=4&autoplay, and
  // ?time=20 for a timed match of 20 seconds.
  function argumentsFromAddress() {
    var args = [];
    var q = new URLSearchParams(location.search);
    [['scene', 'scene'], ['seed', 'seed'], ['time', 'match-time']].forEach(function (k) {
      if (q.get(k[0])) args.push('--' + k[1], q.get(k[0]));
    });
    if (q.has('autoplay')) args.push('--autoplay');
    args.push('--platform', page.platform);
    return args;
  }

  // The phone the page runs on, as the game's back key and ad units need to know it. An
  // iPad asks for the desktop site and says it is a Mac, but it has a touch screen.
  function platformOfDevice() {
    var ua = navigator.userAgent;
    if (/Android/i.test(ua)) return 'android';
    if (/iPhone|iPad|iPod/.test(ua) || (/Macintosh/.test(ua) && navigator.maxTouchPoints > 1)) return 'ios';
    return 'desktop';
  }

  // Offline play: the service worker keeps this build once the game has started (so that
  // its caching takes nothing from the first download).
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').then(
      function (registration) {
        page.offline = 'registered';
        followUpdates(registration);
      },
      function (e) { page.offline = 'refused (' + (e && e.message) + ')'; });
  }

  // Nothing is lost now: the menu is up and every save is stored.
  function atCleanMoment() {
    var s = window.bbState && window.bbState();
    var stored = Module.bbStorage;
    return Boolean(s && s.sceneIndex === 0 && !page.ended && (!stored || (!stored.pending && stored.saved === stored.requested)));
  }

  // A new build's worker waits (sw.js): at a clean moment this page asks it to take over,
  // which it does when this is the game's one window. Taken over, a page whose own files
  // are not all in the new build's cache (a page of the old build) reloads into the new one.
  function followUpdates(registration) {
    var controlled = Boolean(navigator.serviceWorker.controller);
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (!controlled) {
        controlled = true;  // the first worker took this page: no update
        return;
      }
      page.update = 'taken over';
      var own = [files['basketball.wasm'], files['basketball.data']].concat([].map.call(document.scripts, function (s) { return s.src; }));
      Promise.all(own.filter(Boolean).map(function (f) { return caches.match(f); })).then(function (hits) {
        if (hits.every(Boolean)) return;
        page.update = 'reloading';
        location.reload();
      });
    });
    setInterval(function () {
      if (registration.waiting && atCleanMoment()) registration.waiting.postMessage('take-over');
    }, 1000);
  }

  page.platform = platformOfDevice();

  function audioContext() {
    return window.Module && Module.SDL2 && Module.SDL2.audioContext;
  }

  // What holds the game still, in host.cpp's order: the portrait card (the game is a
  // landscape game, and a page cannot lock the orientation), a hidden page (another tab,
  // the home screen, the screen off). The sound waits with it.
  var kHolds = ['portrait', 'hidden'];
  var held = {};
  function holding() {
    return kHolds.some(function (k) { return held[k]; });
  }
  function tellHolds() {
    if (!window.Module || !Module._bb_hold) return;
    kHolds.forEach(function (k, i) { Module._bb_hold(i, held[k] ? 1 : 0); });
  }
  function hold(reason, on) {
    if (Boolean(held[reason]) === on) return;
    held[reason] = on;
    tellHolds();
    var ctx = audioContext();
    if (ctx && on && ctx.state === 'running') ctx.suspend().catch(function () {});
    if (!holding() && page.touched) resumeSound();
  }
  var upright = matchMedia('(orientation: portrait)');
  function followOrientation() { hold('portrait', upright.matches); }
  if (upright.addEventListener) upright.addEventListener('change', followOrientation);
  else upright.addListener(followOrientation);
  followOrientation();
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) {
      hold('hidden', true);
      return;
    }
    // Shown again: one more frame stands (the frame clock starts afresh there, so the
    // time away is not played), then the game goes on where it stopped.
    requestAnimationFrame(function () {
      requestAnimationFrame(function () { hold('hidden', false); });
    });
  });

  // No touch on the page scrolls, zooms or waits for a scroll to decide (which made the
  // browser refuse the game's own touch handling on a tall phone).
  ['touchstart', 'touchmove'].forEach(function (type) {
    document.addEventListener(type, function (e) { if (e.cancelable) e.preventDefault(); }, { passive: false });
  });

  function resumeSound() {
    var ctx = audioContext();
    if (ctx && ctx.state !== 'running' && !holding()) ctx.resume().catch(function () {});
  }

  function fullscreenAndLandscape() {
    var el = document.documentElement;
    var request = el.requestFullscreen || el.webkitRequestFullscreen;
    if (!request) return;
    Promise.resolve(request.call(el, { navigationUI: 'hide' }))
      .then(function () {
        // The request's promise can settle before "fullscreenchange" is dispatched.
        page.fullscreen = true;
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
        throw new Error('no orientation lock');
      })
      .then(
        function () { page.orientation = 'landscape'; },
        function (e) {
          if (!page.fullscreen) page.fullscreenRefused = String(e && e.message);
          page.orientation = 'free (' + (e && e.message) + ')';
        }
      );
  }

  // The first touch or click: sound on, a phone goes fullscreen in landscape, and one
  // history entry is kept in front of the game so that "back" reaches the game first.
  function gesture() {
    resumeSound();
    if (page.touched) return;
    page.touched = true;
    if (phone) fullscreenAndLandscape();
    history.pushState({ basketball: true }, '');
  }
  ['touchend', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, gesture, { capture: true, passive: true });
  });
  document.addEventListener('fullscreenchange', function () {
    page.fullscreen = !!document.fullscreenElement;
  });

  // Back on the menu leaves the page (nothing is lost there); anywhere else it is the
  // phone's back key for the game, and the page stays.
  window.addEventListener('popstate', function () {
    if (!page.touched || page.ended) return;
    var s = window.bbState();
    if (!s || s.sceneIndex === 0) {
      history.back();
      return;
    }
    history.pushState({ basketball: true }, '');
    Module._bb_back();
  });

  window.bbState = function () {
    if (!Module.calledRun || !Module._bb_state) return null;
    var s = JSON.parse(Module.UTF8ToString(Module._bb_state()));
    if (!s) return null;
    var ctx = audioContext();
    s.page = Object.assign({}, page, {
      sound: ctx ? ctx.state : 'none',
      soundCallbacks: window.bbSound ? window.bbSound.callbacks : -1,
      held: kHolds.filter(function (k) { return held[k]; }),
      card: getComputedStyle(document.getElementById('turn')).display !== 'none',
      storage: Module.bbStorage || null,
      storageProblem: Module.bbStorageProblem || '',
      canvas: [canvas.width, canvas.height],
      cost: { frames: Module._bb_cost_frames(), totalMs: Module._bb_cost_total_ms(), worstMs: Module._bb_cost_worst_ms() },
      // The game's memory (it only grows) and the page's script heap, which holds the
      // preloaded files; -1 where the browser does not tell.
      memory: {
        wasmMB: Module.HEAP8 ? +(Module.HEAP8.buffer.byteLength / 1048576).toFixed(1) : -1,
        heapTopMB: +Module._bb_heap_top_mb().toFixed(1),
        heapUsedMB: +Module._bb_heap_used_mb().toFixed(1),
        jsHeapMB: performance.memory ? +(performance.memory.usedJSHeapSize / 1048576).toFixed(1) : -1
      }
    });
    return s;
  };
  window.bbResetCost = function () { Module._bb_cost_reset(); };

  window.Module = {
    canvas: canvas,
    arguments: argumentsFromAddress(),
    locateFile: function (name, prefix) { return prefix + (files[name] || name); },
    setStatus: progress,
    // Holds that came before the game could hear them.
    onRuntimeInitialized: tellHolds,
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
    postMainLoop: function () {
      page.frames++;
      if (page.firstFrameMs < 0) {
        page.firstFrameMs = performance.now();
        cover.classList.add('gone');
        keepForOffline();
      }
    },
    bbEnded: function () {
      page.ended = true;
      show('Thanks for playing. Tap to play again.');
      cover.addEventListener('pointerup', function () { location.reload(); }, { once: true });
    },
    onAbort: function (what) {
      show('The game stopped: ' + what);
    }
  };
})();
