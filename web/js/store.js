// --- the save folder in IndexedDB (VS) ---------------------------------------
// The save stores' files in /data live in the page's memory while it runs
// and in IndexedDB ("velk-save", one record per file) in between: loaded
// before main runs; after a tick in which a store flushed (its file changed),
// every changed file goes back in one transaction with strict durability, so
// that a flush the game made survives a reload, a closed browser and a power
// cut as far as the browser's storage allows. One tab at a time writes (a
// Web Lock); another plays on what it loaded and keeps its changes to itself.
var VS = {
  db: null, writer: false, saving: false, again: false, saves: 0,
  saved: new Map(),  // file name -> the stamp of what IndexedDB holds
  dir: '/data',
  stampOf: function (st) { return st.mtime.getTime() + ':' + st.size; },
  open: function (done) {
    var req = indexedDB.open('velk-save', 1);
    req.onupgradeneeded = function () { req.result.createObjectStore('files'); };
    req.onsuccess = function () { VS.db = req.result; done(null); };
    req.onerror = function () { done(req.error || new Error('cannot open IndexedDB')); };
  },
  // Every file of IndexedDB into /data.
  load: function (done) {
    var tx = VS.db.transaction('files', 'readonly'), st = tx.objectStore('files'), names = [], files = [];
    st.getAllKeys().onsuccess = function (e) { names = e.target.result; };
    st.getAll().onsuccess = function (e) { files = e.target.result; };
    tx.oncomplete = function () {
      for (var i = 0; i < names.length; ++i) {
        var path = VS.dir + '/' + names[i];
        FS.writeFile(path, files[i]);
        VS.saved.set(names[i], VS.stampOf(FS.stat(path)));
      }
      done(null, names.length);
    };
    tx.onerror = function () { done(tx.error); };
  },
  changes: function () {
    var now = new Map(), put = [], del = [];
    FS.readdir(VS.dir).forEach(function (n) {
      if (n === '.' || n === '..') return;
      var st = FS.stat(VS.dir + '/' + n);
      if (FS.isFile(st.mode)) now.set(n, VS.stampOf(st));
    });
    now.forEach(function (stamp, n) { if (VS.saved.get(n) !== stamp) put.push([n, stamp]); });
    VS.saved.forEach(function (stamp, n) { if (!now.has(n)) del.push(n); });
    return { put: put, del: del };
  },
  pending: function () {
    if (!VS.writer) return false;
    var c = VS.changes();
    return VS.saving || c.put.length > 0 || c.del.length > 0;
  },
  save: function () {
    if (!VS.writer || !VS.db) return;
    if (VS.saving) { VS.again = true; return; }
    var c = VS.changes();
    if (!c.put.length && !c.del.length) return;
    VS.saving = true;
    var tx = VS.db.transaction('files', 'readwrite', { durability: 'strict' }), st = tx.objectStore('files');
    c.put.forEach(function (p) { st.put(FS.readFile(VS.dir + '/' + p[0]), p[0]); });
    c.del.forEach(function (n) { st.delete(n); });
    var end = function (ok) {
      VS.saving = false;
      if (ok) {
        c.put.forEach(function (p) { VS.saved.set(p[0], p[1]); });
        c.del.forEach(function (n) { VS.saved.delete(n); });
        VS.saves++;
      }
      if (VS.again || !ok) { VS.again = false; setTimeout(VS.save, ok ? 0 : 1000); }
    };
    tx.oncomplete = function () { end(true); };
    tx.onabort = tx.onerror = function () { console.warn('store: ' + (tx.error || 'write failed')); end(false); };
  },
  // Before main: /data, filled from IndexedDB; ?store=memory keeps it in memory.
  mount: function () {
    FS.mkdir(VS.dir);
    if (VP.params.get('store') === 'memory' || typeof indexedDB === 'undefined') return;
    addRunDependency('velk-store');
    var t = performance.now();
    var start = function (writer) {
      VS.open(function (err) {
        if (err) { VP.report('store-loaded error ' + err); removeRunDependency('velk-store'); return; }
        VS.load(function (err2, n) {
          VP.report('store-loaded ' + n + ' files in ' + (performance.now() - t).toFixed(1) + ' ms' +
                    (writer ? '' : ' read-only') + (err2 ? ' error ' + err2 : ''));
          VS.writer = writer && !err2;
          removeRunDependency('velk-store');
        });
      });
    };
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request('velk-save', { ifAvailable: true }, function (lock) {
        start(!!lock);
        if (lock) return new Promise(function () {});  // held while the page lives
      }).catch(function () { start(true); });
    } else {
      start(true);
    }
  },
};
