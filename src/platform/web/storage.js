// Runs inside the game's module before main(): the per-user folder SDL hands out
// (/libsdl/...) is kept in the browser's IndexedDB, loaded before the game opens its
// preferences and written back after every set. A browser that refuses the storage
// (private mode, no quota) leaves the reason in Module.bbStorageProblem; the game then
// plays on with defaults for this visit.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = '/libsdl';
  var refused = function (what) {
    Module.bbStorageProblem = String((what && (what.message || what.name)) || what);
  };
  // requested: sets so far; saved: how many of them are on the storage (all when equal).
  var state = { loaded: false, requested: 0, saved: 0, pending: false, again: false, failed: '' };
  Module.bbStorage = state;
  try {
    FS.mkdir(dir);
    if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('no IndexedDB in this browser');
    FS.mount(IDBFS, {}, dir);
  } catch (e) {
    refused(e);
    return;
  }
  addRunDependency('bb-storage');
  FS.syncfs(true, function (e) {
    if (e) refused(e);
    state.loaded = !e;
    removeRunDependency('bb-storage');
  });

  // One write in flight at a time; sets that come meanwhile go in the next one.
  var write = function () {
    var upTo = state.requested;
    state.pending = true;
    FS.syncfs(false, function (e) {
      state.pending = false;
      if (e && !state.failed) {
        state.failed = String(e.message || e.name || e);
        err('prefs: the browser would not store the preferences (' + state.failed + ')');
      }
      if (!e) state.saved = upTo;
      if (state.again) {
        state.again = false;
        write();
      }
    });
  };
  Module.bbPersist = function () {
    if (Module.bbStorageProblem) return;
    state.requested++;
    if (state.pending) state.again = true;
    else write();
  };
});
