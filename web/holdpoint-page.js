// The page around the game: downloads the wasm and the data with a loading bar, starts the game
// on the canvas, lets audio start on the first touch, and registers the service worker that
// keeps the game playable offline.
(function () {
  'use strict';
  var statusText = document.getElementById('status');
  var fill = document.getElementById('fill');
  var loading = document.getElementById('loading');
  var canvas = document.getElementById('canvas');
  var files = ['holdpoint.wasm', 'holdpoint.data'];
  var loaded = {}, total = {};
  var errorLines = [];

  function showProgress() {
    var have = 0, want = 0;
    files.forEach(function (name) { have += loaded[name] || 0; want += total[name] || 0; });
    if (want > 0) fill.style.width = Math.min(100, 100 * have / want).toFixed(1) + '%';
  }

  function fail(message) {
    loading.className = 'failed';
    loading.style.display = '';
    statusText.textContent = message;
  }

  // The whole file, counting its bytes for the bar as they come.
  function download(name) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error(name + ': ' + response.status);
      total[name] = Number(response.headers.get('Content-Length')) || 0;
      if (!response.body || !total[name]) return response.arrayBuffer();
      var reader = response.body.getReader(), parts = [], size = 0;
      function read() {
        return reader.read().then(function (step) {
          if (step.done) {
            var bytes = new Uint8Array(size), at = 0;
            parts.forEach(function (part) { bytes.set(part, at); at += part.length; });
            return bytes.buffer;
          }
          parts.push(step.value);
          size += step.value.length;
          loaded[name] = size;
          showProgress();
          return read();
        });
      }
      return read();
    });
  }

  var wasm = download('holdpoint.wasm');
  var data = download('holdpoint.data');

  window.Module = {
    canvas: canvas,
    // Plain `holdpoint`: the game in the window. A test may pass a command line: ?arg=window&arg=--trace&arg=-
    arguments: new URLSearchParams(location.search).getAll('arg'),
    // The game's lines go to the browser's console only: there is no console box on the page.
    // Its error lines are kept too, to show on the page if it ends with a failure.
    print: function (line) { console.log(line); },
    printErr: function (line) {
      console.warn(line);
      errorLines.push(line);
      if (errorLines.length > 20) errorLines.shift();
    },
    instantiateWasm: function (imports, done) {
      wasm.then(function (bytes) { return WebAssembly.instantiate(bytes, imports); })
          .then(function (result) { done(result.instance, result.module); })
          .catch(function (error) { fail('The game cannot start: ' + error); });
      return {};
    },
    getPreloadedPackage: function () { return Module.downloadedData; },
    onRuntimeInitialized: function () { loading.style.display = 'none'; },
    // How long each frame of the game takes, and the time from one frame's start to the next's
    // (the drawing too, which the browser does after the frame returns), for scripts that
    // measure them (bench/web-measure).
    frameTimes: [],
    frameGaps: [],
    preMainLoop: function () {
      var now = performance.now();
      if (Module.frameStarted !== undefined && Module.frameGaps.length < 100000) Module.frameGaps.push(now - Module.frameStarted);
      Module.frameStarted = now;
    },
    postMainLoop: function () {
      var now = performance.now();
      if (Module.firstFrameAt === undefined) Module.firstFrameAt = now;
      if (Module.frameTimes.length < 100000) Module.frameTimes.push(now - Module.frameStarted);
    },
    onAbort: function (what) { fail('The game stopped: ' + what); },
    // A bad command line (?arg=) or content that cannot load ends main with a failure: the page
    // says what the desktop program would have printed.
    onExit: function (status) {
      if (status !== 0) fail(errorLines.length ? errorLines.join('\n') : 'The game stopped (exit status ' + status + ').');
    },
  };

  data.then(function (bytes) {
    Module.downloadedData = bytes;
    var script = document.createElement('script');
    script.src = 'holdpoint.js';
    document.body.appendChild(script);
  }).catch(function (error) { fail('The game cannot be loaded: ' + error.message); });

  // Browsers start sound only from a gesture, and a touch counts once it ends.
  function resumeAudio() {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
  }
  ['touchend', 'pointerup', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeAudio, true);
  });
  // No page gestures: pinch zoom, double-tap zoom, pull to refresh.
  ['gesturestart', 'dblclick'].forEach(function (type) {
    document.addEventListener(type, function (event) { event.preventDefault(); }, { passive: false });
  });
  document.addEventListener('touchmove', function (event) { event.preventDefault(); }, { passive: false });

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('service-worker.js').catch(function (error) {
        console.warn('holdpoint: no offline copy: ' + error);
      });
    });
  }
})();
