// Runs one program in its page: checks that the browser can run it, hands it the canvas and
// its environment (?seed=N, ?freeze=N), and keeps the status line and window.gravity up to
// date from what the program reports. ?screen=WxH (for tests) sets the screen that a
// program's window is sized against.
'use strict';

(function () {
  const program = document.body.dataset.program;
  const seeded = document.body.dataset.seeded === 'yes';
  const canvas = document.getElementById('screen');
  const statusLine = document.getElementById('status');
  const message = document.getElementById('message');
  const query = new URLSearchParams(location.search);

  // What automation reads: state is loading | running | waiting | paused | ended.
  const gravity = (window.gravity = { state: 'loading', exitCode: null, error: null });

  // Without a seed in the address a seeded program gets one picked here, so the status line
  // can say which run this is (the same address with ?seed=N repeats it).
  const seed = query.has('seed') ? query.get('seed') : seeded ? String(randomSeed()) : null;
  const env = {};
  if (seed !== null) env.GRAVITY_SEED = seed;
  if (query.has('freeze')) env.GRAVITY_FREEZE_AFTER = query.get('freeze');

  const screen = screenSize();
  // Frames shown on the canvas, and (for the benchmarks) the program's own count of the
  // frames it presented, which it hands over with each one shown.
  const frames = (window.gravityFrames = { total: 0, inLastSecond: 0, rate: 0, computed: null });
  const stderrLines = [];

  // ?screen=WxH, else the canvas's size in the page, so that a picture is the same in every
  // browser window.
  function screenSize() {
    const asked = /^(\d+)x(\d+)$/.exec(query.get('screen') ?? '');
    return asked ? { width: Number(asked[1]), height: Number(asked[2]) }
      : { width: canvas.width, height: canvas.height };
  }

  function randomSeed() {
    return crypto.getRandomValues(new Uint32Array(1))[0];
  }

  function showStatus() {
    const parts = [program, gravity.state];
    if (gravity.exitCode !== null) parts.push('exit code ' + gravity.exitCode);
    else if (frames.total > 0) {
      if (gravity.state === 'running') parts.push(frames.rate + ' fps');
      parts.push(frames.total + ' frames');
    }
    if (seed !== null) parts.push('seed ' + seed);
    statusLine.textContent = parts.join(' · ');
  }

  function setState(state) {
    gravity.state = state;
    showStatus();
  }

  function fail(text) {
    if (gravity.error === null) gravity.error = text;
    message.textContent = text;
  }

  // What is missing for a threaded WebAssembly program with 128-bit lanes, or null.
  function missingSupport() {
    if (typeof WebAssembly !== 'object') return 'WebAssembly';
    if (!window.crossOriginIsolated || typeof SharedArrayBuffer !== 'function') {
      return 'cross-origin isolation (the page must be served with the headers ' +
        'Cross-Origin-Opener-Policy: same-origin and Cross-Origin-Embedder-Policy: ' +
        'require-corp, as make serve does), without which threads cannot share memory';
    }
    try {
      new WebAssembly.Memory({ initial: 1, maximum: 1, shared: true });
    } catch (e) {
      return 'WebAssembly threads';
    }
    // A function that returns a 128-bit vector (i8x16.splat of 0).
    const lanes = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2,
      1, 0, 10, 8, 1, 6, 0, 65, 0, 253, 15, 11]);
    if (!WebAssembly.validate(lanes)) return 'WebAssembly SIMD (128-bit lanes)';
    return null;
  }

  function end(code, error) {
    if (gravity.state === 'ended') return;
    gravity.exitCode = code;
    if (code !== 0) fail(error || stderrLines[0] || program + ' ended with exit code ' + code);
    setState('ended');
  }

  setInterval(() => {
    frames.rate = frames.inLastSecond;
    frames.inLastSecond = 0;
    if (gravity.state !== 'ended') showStatus();
  }, 1000);

  const missing = missingSupport();
  if (missing !== null) {
    // The program never starts: ended, with no exit code of its own, and no empty canvas.
    canvas.hidden = true;
    fail('This browser cannot run ' + program + ' here: it lacks ' + missing + '.');
    setState('ended');
    return;
  }

  window.Module = {
    canvas: canvas,
    gravityScreen: screen,  // what a window that fills the screen (tribody's) fills
    gravityEnv: env,
    gravityState: setState,
    gravityFrame(computed) {
      if (frames.total === 0) performance.mark('gravity-first-frame');
      frames.total++;
      frames.inLastSecond++;
      if (typeof computed === 'number') frames.computed = computed;
    },
    print(text) {
      console.log(text);
    },
    printErr(text) {
      console.error(text);
      stderrLines.push(text);
    },
    onExit(code) {
      end(code);
    },
    onAbort(what) {
      end(1, stderrLines[0] || 'aborted: ' + what);
    },
  };

  canvas.addEventListener('click', () => canvas.focus());
  canvas.focus();
  showStatus();

  // The program's script is fetched once: the page runs it, and its threads' workers start
  // from the same copy (mainScriptUrlOrBlob) instead of fetching it again each.
  const notLoaded = () => end(1, 'Could not load ' + program + '.js.');
  fetch(program + '.js')
    .then((response) => (response.ok ? response.blob() : Promise.reject(response.status)))
    .then((body) => {
      const code = new Blob([body], { type: 'text/javascript' });  // whatever the server said
      window.Module.mainScriptUrlOrBlob = code;
      const script = document.createElement('script');
      script.src = URL.createObjectURL(code);
      script.onerror = notLoaded;
      document.body.appendChild(script);
    }, notLoaded);
})();
