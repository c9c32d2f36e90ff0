// The browser back end's JavaScript side, linked into the page's script.
mergeInto(LibraryManager.library, {
  // Opens a web address in a new tab, cut off from this page (noopener, so the browser tells
  // nothing back, not even a pop-up blocker's refusal).
  web_open_address: function(url) {
    window.open(UTF8ToString(url), '_blank', 'noopener');
    return 1;
  },

  // Mounts the data folder on the page's IndexedDB and reads what it holds, then tells the
  // game (web_storage_ready: 1 with lasting storage, 0 without: a private window, storage
  // blocked or broken, where the folder lives in memory for this visit only).
  web_mount_storage__deps: ['$FS', '$IDBFS'],
  web_mount_storage: function(dirPointer) {
    var dir = UTF8ToString(dirPointer);
    FS.mkdir(dir);
    var ready = function(ok) {
      Module.webStorage = Module.webStorage || {busy: false, again: false, copies: 0, failures: 0, lastError: ''};
      Module.webStorage.lasting = ok;
      Module.ccall('web_storage_ready', null, ['number'], [ok ? 1 : 0]);
    };
    try {
      if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('this browser gives the page no IndexedDB');
      FS.mount(IDBFS, {}, dir);
    } catch (e) {
      console.warn('storage: ' + e);
      setTimeout(function() { ready(false); }, 0);
      return;
    }
    FS.syncfs(true, function(err) {
      if (err) {
        console.warn('storage: cannot read the saved data from IndexedDB (' + err + ')');
        try { FS.unmount(dir); } catch (e) {}
      }
      ready(!err);
    });
  },

  // Copies the data folder (memory) to the page's IndexedDB after a save has been written in
  // full. Copies never overlap: a save during a copy asks for one more copy after it. A copy that
  // fails (storage full, or taken away) leaves what IndexedDB held before, says so plainly, and
  // the next save tries again.
  web_persist_data__deps: ['$FS'],
  web_persist_data: function() {
    var s = Module.webStorage || (Module.webStorage = {busy: false, again: false, copies: 0, failures: 0, lastError: ''});
    if (s.busy) {
      s.again = true;
      return;
    }
    s.busy = true;
    var copy = function() {
      FS.syncfs(false, function(err) {
        if (err) {
          s.failures++;
          s.lastError = String(err && err.message || err);
          console.error('storage: the browser did not keep the latest progress (its storage is full or blocked: ' +
                        s.lastError + '); what it kept before stays, and the next save tries again');
        } else {
          s.copies++;
        }
        if (s.again) {
          s.again = false;
          copy();
        } else {
          s.busy = false;
          if (Module.onStorageIdle) Module.onStorageIdle();
        }
      });
    };
    copy();
  },
});
