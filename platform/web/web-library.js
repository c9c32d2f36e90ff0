// The browser back end's JavaScript side, linked into the page's script.
mergeInto(LibraryManager.library, {
  // Opens a web address in a new tab, cut off from this page (noopener, so the browser tells
  // nothing back, not even a pop-up blocker's refusal).
  web_open_address: function(url) {
    window.open(UTF8ToString(url), '_blank', 'noopener');
    return 1;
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
