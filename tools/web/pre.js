// The page's side of the browser build, run before the game's main.

// Options from the page's address (crowdguard.html?dt=0.0166667&seed=7): only these few,
// so a link can tune a run but never point the game at other files.
(function () {
  var allowed = { dt: true, seed: true, frames: true, qa: false, 'tap-at': true };
  var args = [];
  new URLSearchParams(location.search).forEach(function (value, key) {
    if (!(key in allowed)) return;
    args.push('--' + key);
    if (allowed[key]) args.push(value);
  });
  Module['arguments'] = args;
})();

// The player's data folder (/data, where the game keeps its preferences and saves) lives in
// IndexedDB: main waits until it has been read back.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('player-data');
  FS.syncfs(true, function (err) {
    if (err) console.error('The saved game could not be read: ' + err);
    removeRunDependency('player-data');
  });
});

// Called by the game after each durable save: copies /data to IndexedDB, one copy at a time.
Module['persisted'] = 0;
(function () {
  var running = false, again = false;
  Module['persistData'] = function () {
    if (running) { again = true; return; }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.error('The game could not be saved in the browser: ' + err);
      else Module['persisted']++;
      if (again) { again = false; Module['persistData'](); }
    });
  };
})();

// Browsers start audio suspended until the player touches the page.
(function () {
  function resumeAudio() {
    var sdl = Module['SDL2'];
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['touchend', 'mouseup', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeAudio, true);
  });
})();

// The loading text goes once the first frame is drawn.
Module['postRun'] = Module['postRun'] || [];
Module['postRun'].push(function () { Module['setStatus'](''); });

// The game's log goes to stderr with its level first ("[info] ...", "[error] ..."); the page's
// console takes each line at that level, so only real errors show as errors.
Module['printErr'] = function (text) {
  if (/^\[error\]/.test(text)) console.error(text);
  else if (/^\[warn(ing)?\]/.test(text)) console.warn(text);
  else console.log(text);
};
