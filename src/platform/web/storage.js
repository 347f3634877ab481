// Runs inside the game's module before main(): the per-user folder SDL hands out
// (/libsdl/...) is kept in the browser's IndexedDB and loaded before the game opens its
// preferences. Every tab and window of the page shares that one stored file. After each
// save of the game, and whenever another tab stored (a BroadcastChannel message, or a
// look every few seconds where there is none) or the page is shown again, the game's
// store is folded into it: the stored file is read, the game folds this tab's writes in by
// its rules (a best only rises, spots' bits are only added) and takes the other tabs'
// values, and the result is stored, all in one read-write transaction. IndexedDB runs one
// such transaction on the records at a time across every tab of the page, so that is the
// lock: no tab stores between another's read and its write, and none can be left holding
// it (a lock record with an expiry could be). A browser that refuses the storage (private
// mode, no quota) leaves the reason in Module.bbStorageProblem; the game then plays on
// with defaults for this visit.
//
// The records are laid out as the page's earlier builds stored them (database "/libsdl",
// object store "FILE_DATA", one record per path: {timestamp, mode, contents}), so their
// saves load, and what this build stores loads in them.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = '/libsdl';
  var kRecords = 'FILE_DATA';
  var kVersion = 21;
  var kSidecars = ['-wal', '-journal', '-shm'];
  var kChannel = 'basketball-prefs';
  var kLookEveryMs = 2000;
  var refused = function (what) {
    Module.bbStorageProblem = String((what && (what.message || what.name)) || what);
  };
  // requested: saves so far; saved: how many of them are in the stored file (all when
  // equal); exchanges: folds done; stores: those that stored; adopted: those that brought
  // values another tab stored.
  var state = { loaded: false, requested: 0, saved: 0, pending: false, again: false, failed: '',
                exchanges: 0, stores: 0, adopted: 0 };
  Module.bbStorage = state;
  var db = null;

  function openDb(done) {
    if (db) return done(null, db);
    var req;
    try {
      if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('no IndexedDB in this browser');
      req = indexedDB.open(dir, kVersion);
    } catch (e) {
      return done(e);
    }
    req.onupgradeneeded = function () {
      var records = req.result.objectStoreNames.contains(kRecords) ? req.transaction.objectStore(kRecords)
        : req.result.createObjectStore(kRecords);
      if (!records.indexNames.contains('timestamp')) records.createIndex('timestamp', 'timestamp', { unique: false });
    };
    req.onsuccess = function () {
      db = req.result;
      // A later build that changes the database goes first; this tab opens it again.
      db.onversionchange = function () {
        db.close();
        db = null;
      };
      done(null, db);
    };
    req.onerror = function () { done(req.error); };
  }

  // A record's file bytes; contents of any other kind (no build of this page stores them)
  // count as no file, which the next store then replaces, rather than as a failure that
  // would stop every later store.
  function bytesOf(record) {
    return record && ArrayBuffer.isView(record.contents) ? record.contents : null;
  }

  function once(f) {
    var called = false;
    return function (a, b) {
      if (!called) f(a, b);
      called = true;
    };
  }

  // Every record into the page's files, in key order (a folder before what is in it).
  function load() {
    addRunDependency('bb-storage');
    var done = once(function (e) {
      if (e) refused(e);
      state.loaded = !e;
      removeRunDependency('bb-storage');
    });
    openDb(function (e, d) {
      if (e) return done(e);
      var tx = d.transaction([kRecords], 'readonly');
      var found = [];
      tx.objectStore(kRecords).openCursor().onsuccess = function (ev) {
        var cursor = ev.target.result;
        if (!cursor) return;
        found.push([String(cursor.key), cursor.value]);
        cursor.continue();
      };
      tx.oncomplete = function () {
        try {
          found.forEach(function (r) {
            var path = r[0], value = r[1];
            if (path.indexOf(dir + '/') !== 0 || !value) return;
            var bytes = bytesOf(value);
            if (bytes) {
              FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
              FS.writeFile(path, bytes);
            } else if (FS.isDir(value.mode)) {
              FS.mkdirTree(path);
            }
          });
          done(null);
        } catch (x) {
          done(x);
        }
      };
      tx.onabort = function () { done(tx.error || new Error('the stored files could not be read')); };
    });
  }

  var channel = null;
  try {
    if (typeof BroadcastChannel === 'function') channel = new BroadcastChannel(kChannel);
  } catch (e) {
    channel = null;
  }

  function finish(e, upTo) {
    state.pending = false;
    if (e && !state.failed) {
      state.failed = String(e.message || e.name || e);
      err('prefs: the browser would not store the preferences (' + state.failed + ')');
    }
    if (!e) state.saved = Math.max(state.saved, upTo);
    if (state.again) {
      state.again = false;
      exchange();
    }
  }

  // The stored file (with whatever sidecars an earlier build stored beside it) into the
  // exchange folder, the fold, and the result stored in its place, in one transaction.
  function fold(records, path, found) {
    var copy = UTF8ToString(Module._bb_prefs_copy_path());
    var copyDir = copy.slice(0, copy.lastIndexOf('/'));
    FS.mkdirTree(copyDir);
    FS.readdir(copyDir).forEach(function (n) {
      if (n !== '.' && n !== '..') FS.unlink(copyDir + '/' + n);
    });
    ['', '-wal', '-journal'].forEach(function (suffix) {
      var bytes = bytesOf(found[path + suffix]);
      if (bytes) FS.writeFile(copy + suffix, bytes);
    });
    var result = Module._bb_prefs_exchange();
    if (!(result & 1)) throw new Error('the stored preferences could not be read into the game');
    if (result & 4) state.adopted++;
    if (!(result & 2)) return false;
    var now = new Date();
    records.put({ timestamp: now, mode: FS.stat(path).mode, contents: FS.readFile(copy) }, path);
    // The file stands alone; sidecars an earlier build stored are in it now.
    kSidecars.forEach(function (s) {
      if (found[path + s]) records.delete(path + s);
    });
    // The folders above it, which an earlier build's loader makes the file in.
    for (var d = path.slice(0, path.lastIndexOf('/')); d.length > dir.length; d = d.slice(0, d.lastIndexOf('/')))
      records.put({ timestamp: now, mode: FS.stat(d).mode }, d);
    return true;
  }

  function exchange() {
    if (Module.bbStorageProblem || !state.loaded || !runtimeInitialized) return;
    if (state.pending) {
      state.again = true;
      return;
    }
    var path = UTF8ToString(Module._bb_prefs_path());
    // A scratch store (an autoplayed visit) keeps nothing.
    if (path.indexOf(dir + '/') !== 0) {
      state.saved = state.requested;
      return;
    }
    var upTo = state.requested;
    state.pending = true;
    openDb(function (e, d) {
      if (e) return finish(e);
      var tx;
      try {
        tx = d.transaction([kRecords], 'readwrite');
      } catch (x) {
        db = null;  // closed under us: the next exchange opens it again
        return finish(x);
      }
      var records = tx.objectStore(kRecords);
      var names = [path].concat(kSidecars.map(function (s) { return path + s; }));
      var found = {}, left = names.length, stored = false, failure = null;
      names.forEach(function (name) {
        records.get(name).onsuccess = function (ev) {
          found[name] = ev.target.result;
          if (--left) return;
          // Still inside the transaction: nothing else writes the records until it ends.
          try {
            stored = fold(records, path, found);
          } catch (x) {
            failure = x;
            tx.abort();
          }
        };
      });
      tx.oncomplete = function () {
        state.exchanges++;
        if (stored) {
          state.stores++;
          Module._bb_prefs_stored();
          if (channel) channel.postMessage('stored');
        }
        finish(null, upTo);
      };
      tx.onabort = function () { finish(failure || tx.error || new Error('the transaction was abandoned')); };
    });
  }

  try {
    FS.mkdir(dir);
  } catch (e) {
    refused(e);
    return;
  }
  load();
  Module.bbPersist = function () {
    if (Module.bbStorageProblem) return;
    state.requested++;
    exchange();
  };
  if (channel) channel.onmessage = function () { exchange(); };
  else setInterval(function () { if (!document.hidden) exchange(); }, kLookEveryMs);
  document.addEventListener('visibilitychange', function () { if (!document.hidden) exchange(); });
});
