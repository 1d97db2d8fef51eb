// Runs in the page before the game starts. The browser keeps files across
// reloads only in its IndexedDB: the player's data folder is read from
// there before main runs, and written back whenever the game asks (after
// each of its settings store's commits). When the kept copy cannot be read,
// nothing is written back, so the kept progress is never replaced by an
// empty one; the game then plays without keeping anything.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('zx-player-data');
  FS.syncfs(true, function (error) {
    Module.zxWriteBackAllowed = !error;
    if (error) {
      console.error('zorpix: the kept progress could not be read (' + error +
                    '); this visit is not kept');
    }
    removeRunDependency('zx-player-data');
  });
});

(function () {
  var busy = false;
  var again = false;
  // A file SQLite removes while a write-back reads the folder fails that
  // write-back; the next one, right after, finds the folder settled.
  var failures = 0;
  // Completed write-backs, for the page's tests.
  Module.zxWriteBacks = 0;
  Module.zxWriteBackBusy = function () { return busy || again; };
  // Folds requests made during a write-back into one more after it.
  Module.zxRequestWriteBack = function () {
    if (!Module.zxWriteBackAllowed) return;
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    FS.syncfs(false, function (error) {
      busy = false;
      if (error) {
        // Once more at once; after that, with the next request.
        if (++failures === 1) again = true;
        else console.error('zorpix: progress not written to the browser storage: ' + error);
      } else {
        failures = 0;
        Module.zxWriteBacks++;
      }
      if (again) {
        again = false;
        Module.zxRequestWriteBack();
      }
    });
  };
  window.addEventListener('pagehide', function () { Module.zxRequestWriteBack(); });
})();
