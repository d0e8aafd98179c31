// The page's side of the browser build, run inside the game's module before
// main(): saved progress on IndexedDB, sound and fullscreen on the first
// touch, the browser's own gestures kept off the game, fonts fetched on
// demand, and the hooks tests and benchmarks read (window.tarmac).

var trPage = {
  // Where the game's store lives (its default data folder under emscripten's $HOME).
  dataDir: '/home/web_user/.local/share/tarmac-run',
  syncing: false,
  again: false,
  syncs: 0,
  fontsPending: 0,

  // Writes the in-memory files back to IndexedDB; one write at a time, and
  // one more when something changed meanwhile.
  syncStore: function () {
    if (trPage.syncing) { trPage.again = true; return; }
    trPage.syncing = true;
    FS.syncfs(false, function (err) {
      trPage.syncing = false;
      if (err) console.warn('store: could not write to IndexedDB: ' + err);
      else trPage.syncs++;
      if (trPage.again) { trPage.again = false; trPage.syncStore(); }
    });
  },

  // Font files kept beside the page, fetched into `dir` when a language needs them.
  fetchFonts: function (dir, names) {
    FS.mkdirTree(dir);
    names.forEach(function (name) {
      trPage.fontsPending++;
      fetch('fonts/' + name).then(function (r) {
        if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
        return r.arrayBuffer();
      }).then(function (buf) {
        FS.writeFile(dir + '/' + name, new Uint8Array(buf));
      }).catch(function (e) {
        console.warn('UI: font ' + name + ' could not be fetched: ' + e);
      }).finally(function () { trPage.fontsPending--; });
    });
  },

  gestured: false,
  resumeSound: function () {
    trPage.gestured = true;
    if (typeof AL !== 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx.state !== 'running')
      AL.currentCtx.audioCtx.resume();
  },
  soundState: function () {
    return (typeof AL !== 'undefined' && AL.currentCtx) ? AL.currentCtx.audioCtx.state : 'none';
  },
  // Sources the game has playing: its engine hum and music once sound is on.
  playingSources: function () {
    if (typeof AL === 'undefined' || !AL.currentCtx) return 0;
    var n = 0, s = AL.currentCtx.sources;
    for (var id in s) if (s[id] && s[id].state === 0x1012 /* AL_PLAYING */) n++;
    return n;
  },
};

// Sound waits for the player's first gesture, as a phone's browser makes
// it wait, also where the browser would let it start at once. The game opens
// its sound device some frames into its start-up, after the module has run,
// so every audio context is held back as it is made.
(function () {
  var Real = window.AudioContext || window.webkitAudioContext;
  if (!Real) return;
  class Held extends Real {
    constructor(options) {
      super(options);
      if (!trPage.gestured) this.suspend();
    }
  }
  window.AudioContext = Held;
  if (window.webkitAudioContext) window.webkitAudioContext = Held;
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // main() waits until the saved progress is read back from IndexedDB.
  FS.mkdirTree(trPage.dataDir);
  FS.mount(IDBFS, {}, trPage.dataDir);
  addRunDependency('tr-store');
  FS.syncfs(true, function (err) {
    if (err) console.warn('store: could not read IndexedDB, starting fresh: ' + err);
    removeRunDependency('tr-store');
  });
});

(function () {
  var canvas = Module.canvas;
  // A user gesture is what lets sound start and fullscreen open. Chrome
  // counts the end of a touch, not its start, as one.
  var askedFullscreen = false;
  function gesture(e) {
    trPage.resumeSound();
    if (!askedFullscreen && e.pointerType === 'touch') {
      askedFullscreen = true;
      var el = document.documentElement;
      var ask = el.requestFullscreen || el.webkitRequestFullscreen;
      if (ask && !document.fullscreenElement) {
        var p = ask.call(el, { navigationUI: 'hide' });
        if (p && p.catch) p.catch(function () {});  // refused: the game plays in the page
      }
    }
  }
  window.addEventListener('pointerup', gesture, true);
  window.addEventListener('touchend', function () { trPage.resumeSound(); }, true);
  window.addEventListener('keydown', function () { trPage.resumeSound(); }, true);

  // The browser's own gestures over the game: the long-press menu, double-tap
  // zoom, pinch zoom (Safari), pull-to-refresh and the rubber band.
  function stop(e) { e.preventDefault(); }
  ['contextmenu', 'dblclick', 'gesturestart', 'gesturechange', 'selectstart', 'dragstart'].forEach(function (t) {
    document.addEventListener(t, stop, { passive: false });
  });
  document.addEventListener('touchmove', stop, { passive: false });
  canvas.addEventListener('touchstart', stop, { passive: false });

  // A tab sent to the background may be closed unseen: write back now.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && typeof FS !== 'undefined') trPage.syncStore();
  });
})();

// Hooks for tests and benchmarks; the game itself needs none of them.
window.tarmac = {
  ready: function () { return !!Module.calledRun && Module._tr_web_state && UTF8ToString(Module._tr_web_state()) !== ''; },
  state: function () { return JSON.parse(UTF8ToString(Module._tr_web_state())); },
  rect: function (path) {
    var s = UTF8ToString(Module.ccall('tr_web_rect', 'number', ['string'], [path]));
    return s ? JSON.parse(s) : null;
  },
  command: function (line) { return UTF8ToString(Module.ccall('tr_web_command', 'number', ['string'], [line])); },
  storeSyncs: function () { return trPage.syncs; },
  storeSyncing: function () { return trPage.syncing || trPage.again; },
  soundState: function () { return trPage.soundState(); },
  playingSources: function () { return trPage.playingSources(); },
};
