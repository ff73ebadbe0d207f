// Runs before the game starts. In a page, the store's folder lives in IndexedDB: read back before
// main, written back after each save (the store replaces its file by a rename). Under node, the
// host's files are under /host, so scripts, recordings and traces can be named there.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (typeof window !== 'undefined' && typeof indexedDB !== 'undefined') {
    var folder = '/home/web_user/.local/share/holdpoint';
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency('holdpoint-store');
    FS.syncfs(true, function (error) {
      if (error) console.warn('holdpoint: the saved progress cannot be read: ' + error);
      removeRunDependency('holdpoint-store');
    });
    var writing = false, again = false;
    var persist = function () {
      if (writing) { again = true; return; }
      writing = true;
      FS.syncfs(false, function (error) {
        if (error) console.warn('holdpoint: the progress cannot be saved: ' + error);
        writing = false;
        if (again) { again = false; persist(); }
        else if (Module['onStoreSaved']) Module['onStoreSaved']();
      });
    };
    var rename = FS.rename;
    FS.rename = function (from, to) {
      rename(from, to);
      if (String(to).indexOf(folder + '/') === 0) persist();
    };
  } else if (ENVIRONMENT_IS_NODE) {
    FS.mkdir('/host');
    FS.mount(NODEFS, { root: '/' }, '/host');
  }
});
