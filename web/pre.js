// Runs inside the program's module before it starts: the working folder /lumo, kept in
// IndexedDB between visits, and the game's files seen there as GAMEDATA/.
//
// The page sets, before it loads lumo.js:
//   Module.lumoGame  = 'sample' (the preloaded sample episodes in /sample) or
//                      {files: [[path below GAMEDATA, Uint8Array], ...]} (a folder the player chose)
// and may read Module.lumoSyncs (the number of finished copies to IndexedDB).
(function() {
  var home = '/lumo';
  var syncing = false;
  var again = false;
  Module.lumoSyncs = 0;

  // The files IndexedDB is to hold: those of the working folder without following symbolic
  // links (GAMEDATA/ and the demo files point at game files outside it, some of them perhaps
  // not there), which emscripten's own walk would follow.
  function installFilter() {
    IDBFS.getLocalSet = function(mount, callback) {
      var entries = {};
      var real = function(name) { return name !== '.' && name !== '..'; };
      var below = function(dir) { return function(name) { return dir + '/' + name; }; };
      var check = FS.readdir(mount.mountpoint).filter(real).map(below(mount.mountpoint));
      while (check.length) {
        var path = check.pop();
        var stat;
        try { stat = FS.lstat(path); } catch (e) { return callback(e); }
        if (FS.isLink(stat.mode)) continue;
        if (FS.isDir(stat.mode)) check.push.apply(check, FS.readdir(path).filter(real).map(below(path)));
        entries[path] = { 'timestamp': stat.mtime };
      }
      callback(null, { type: 'local', entries: entries });
    };
  }

  function link(target, path) {
    try { FS.unlink(path); } catch (e) {}
    FS.symlink(target, path);
  }

  function writeTree(root, files) {
    files.forEach(function(f) {
      var parts = f[0].split('/').filter(function(p) { return p; });
      var dir = root;
      for (var i = 0; i + 1 < parts.length; i++) {
        dir += '/' + parts[i];
        try { FS.mkdir(dir); } catch (e) {}
      }
      FS.writeFile(dir + '/' + parts[parts.length - 1], f[1]);
    });
  }

  // The game's files: the sample's GAMEDATA/ and demo files, or the chosen folder's episodes.
  function linkGame() {
    if (Module.lumoGame === 'sample') {
      // The package's files may still be arriving: the links name them all the same.
      link('/sample/GAMEDATA', home + '/GAMEDATA');
      for (var n = 0; n <= 9; n++)
        ['LM1', 'LM2', 'LM3'].forEach(function(ext) {
          var name = 'DEMO' + n + '.' + ext;
          link('/sample/' + name, home + '/' + name);
        });
    } else if (Module.lumoGame && Module.lumoGame.files) {
      try { FS.mkdir('/chosen'); } catch (e) {}
      try { FS.mkdir('/chosen/GAMEDATA'); } catch (e) {}
      writeTree('/chosen/GAMEDATA', Module.lumoGame.files);
      link('/chosen/GAMEDATA', home + '/GAMEDATA');
    }
  }

  // Called by the program after each user file it wrote; copies run one at a time, and writes
  // during a copy are taken by one more copy after it.
  Module.lumoUserFilesWritten = function() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function(err) {
      syncing = false;
      if (err) console.error('Could not keep the user files: ' + err);
      else Module.lumoSyncs++;
      if (again) { again = false; Module.lumoUserFilesWritten(); }
    });
  };

  // Stores every user file in one IndexedDB transaction whose requests are all made at once:
  // a page that is going away has no time for syncfs, which first reads what is stored.
  function storeAllNow() {
    var db = IDBFS.dbs[home];
    if (!db) return;
    var store = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite').objectStore(IDBFS.DB_STORE_NAME);
    IDBFS.getLocalSet({ mountpoint: home }, function(err, set) {
      if (err) return;
      Object.keys(set.entries).forEach(function(path) {
        IDBFS.loadLocalEntry(path, function(err, entry) {
          if (!err) IDBFS.storeRemoteEntry(store, path, entry, function() {});
        });
      });
    });
  }

  // Leaving the page is the program's orderly end: the settings (and the control panel, once a
  // game has run) are written then, as when the program quits, and stored at once. A page that
  // is closed may be gone before IndexedDB has them; one that is only hidden (another tab, a
  // minimised window) keeps them for sure.
  function leaving() {
    if (!Module.calledRun || ABORT || !Module._lumo_page_closing) return;
    var wasSyncing = syncing;
    syncing = true; // the writes are stored here, not by a syncfs of their own
    Module._lumo_page_closing();
    syncing = wasSyncing;
    again = false;
    storeAllNow();
  }
  window.addEventListener('pagehide', leaving);
  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'hidden') leaving();
  });

  Module.preRun = Module.preRun || [];
  Module.preRun.unshift(function() {
    installFilter();
    FS.mkdir(home);
    FS.mount(IDBFS, {}, home);
    FS.chdir(home);
    Module.addRunDependency('lumo-user-files');
    FS.syncfs(true, function(err) {
      if (err) console.error('Could not read the kept user files: ' + err);
      linkGame();
      Module.removeRunDependency('lumo-user-files');
    });
  });
})();
