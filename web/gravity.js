// Runs one program in its page: checks that the browser can run it, hands it the canvas and
// its environment (?seed=N, ?freeze=N), keeps the status line, the progress bar and
// window.gravity up to date from what the program reports, fits the canvas to the window,
// offers the program's keys as buttons, and runs it again on request without reloading.
// ?screen=WxH (for tests) sets the screen that a program's window is sized against.
// A program with a form without threads (data-nothreads) runs in that form where the browser
// stops only the threaded one, and wherever ?threads=0 asks for it.
// Everything the program's form needs (and nothing of the other form) is asked for at once
// after the page's first paint, so that the page shows before its large downloads begin (a
// page seen before, whose files come from the site's cache, asks at once), and the status
// line tells how much of it has arrived. Each step of the start leaves a performance mark
// (gravity-page-script, gravity-downloads, gravity-program-script, gravity-module-ready,
// gravity-fonts-unpacked, gravity-main, gravity-first-frame).
'use strict';

(function () {
  performance.mark('gravity-page-script');
  const program = document.body.dataset.program;
  const seeded = document.body.dataset.seeded === 'yes';
  const reportsSteps = document.body.dataset.progress === 'yes';
  const hasFormWithoutThreads = document.body.dataset.nothreads === 'yes';
  const usesFonts = document.body.dataset.fonts === 'yes';
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const statusLine = document.getElementById('status');
  const message = document.getElementById('message');
  const progress = document.getElementById('progress');
  const progressLine = document.getElementById('progress-line');
  const progressText = document.getElementById('progress-text');
  const keysHelp = document.getElementById('keys-help');
  const keyButtons = document.getElementById('keys');
  const again = document.getElementById('again');
  const query = new URLSearchParams(location.search);

  // The address's settings and the environment variables the program reads them from.
  const settingVariables = { seed: 'GRAVITY_SEED', freeze: 'GRAVITY_FREEZE_AFTER' };
  // The keys the page offers as buttons, as the keyboard would send them.
  const keyEvents = {
    Escape: { keyCode: 27 },
    Enter: { keyCode: 13 },
  };
  const kHeldAtLeastMs = 100;  // a tap holds its key as long as a quick press would
  const kLargestScreen = 32767;  // the largest coordinate a window's pixels can have

  // The bytes the program's files have brought so far, of all the page downloads for it
  // (their sizes as built, for the form it runs; the server may send them compressed). Set
  // once the form is known.
  const download = (window.gravityDownload = { total: 0, done: 0 });
  function arrived(bytes) {
    download.done += bytes;
    if (gravity.state === 'loading' && frames?.total === 0) showStatus();
  }

  // `response`, its body counted into the download as it arrives.
  function counted(response) {
    if (!response.ok || !response.body) return response;
    const reader = response.body.getReader();
    const body = new ReadableStream({
      async pull(controller) {
        const { done, value } = await reader.read();
        if (done) {
          controller.close();
        } else {
          arrived(value.byteLength);
          controller.enqueue(value);
        }
      },
      cancel: (reason) => reader.cancel(reason),
    });
    return new Response(body, { status: response.status, statusText: response.statusText,
      headers: response.headers });
  }

  // Runs `call` with the page's fetch counting what comes back for `file` (the program's
  // runtime fetches its WebAssembly itself, with the page's fetch).
  function countingFetchesOf(file, call) {
    const plainFetch = window.fetch;
    window.fetch = (resource, init) => {
      const fetched = plainFetch(resource, init);
      return String(resource).endsWith(file) ? fetched.then(counted) : fetched;
    };
    try {
      return call();
    } finally {
      window.fetch = plainFetch;
    }
  }

  function megabytes(bytes) {
    return (bytes / 1e6).toFixed(1) + ' MB';
  }

  // What automation reads: state is loading | running | waiting | paused | ended; runs
  // counts the runs started in this page.
  const gravity = (window.gravity = { state: 'loading', exitCode: null, error: null });
  let runs = 0;

  // The program's own counters, as the page reads them (for tests): its presents and its
  // steps done of the total.
  window.gravityCounters = () => module?.gravityPage?.counters() ?? null;

  // Frames shown on the canvas, and (for the benchmarks) the program's own count of the
  // frames it presented, which it hands over with each one shown.
  let frames;
  let programFrames;  // {at, rate}: the program's presents a second ago and its rate
  let stderrLines;
  let module = null;  // the running program's module (its page side: module.gravityPage)
  let programScript = null;  // the program's script, fetched once for every run

  // Without a seed in the address a seeded program gets one picked here, so the status line
  // can say which run this is (the same address with ?seed=N repeats it). A program that
  // draws no random numbers has no seed, whatever the address says.
  let seed = !seeded ? null : query.has('seed') ? query.get('seed') : String(randomSeed());

  // Whether `text` is a seed the program runs with (its message quotes any other).
  function isSeed(text) {
    return /^\d{1,20}$/.test(text) && BigInt(text) < 2n ** 64n;
  }

  function randomSeed() {
    return crypto.getRandomValues(new Uint32Array(1))[0];
  }

  function environment() {
    const env = {};
    if (seed !== null) env.GRAVITY_SEED = seed;
    if (query.has('freeze')) env.GRAVITY_FREEZE_AFTER = query.get('freeze');
    return env;
  }

  // A program's message about a setting, in the terms of the address that set it.
  function inPageTerms(line) {
    for (const [name, variable] of Object.entries(settingVariables)) {
      line = line.split(variable + '=').join('?' + name + '=').split(variable).join('?' + name + '=');
    }
    return line;
  }

  // A value as the programs quote one (rt::Quote): its UTF-8 bytes, printable ASCII as it
  // is but \" and \\, any other byte as \xhh; at most 40 bytes, then "..." and the length.
  function quoted(value) {
    const bytes = new TextEncoder().encode(value);
    let text = '"';
    for (const byte of bytes.subarray(0, 40)) {
      const c = String.fromCharCode(byte);
      if (c === '"' || c === '\\') text += '\\' + c;
      else if (byte >= 0x20 && byte < 0x7f) text += c;
      else text += '\\x' + byte.toString(16).padStart(2, '0');
    }
    text += '"';
    return bytes.length > 40 ? `${text}... (${bytes.length} bytes)` : text;
  }

  // ?screen=WxH, else the canvas's size in the page, so that a picture is the same in every
  // browser window; null with `screenError` set when the value is no size a window can have.
  let screenError = null;
  function screenSize() {
    if (!query.has('screen')) return { width: canvas.width, height: canvas.height };
    const value = query.get('screen');
    const asked = /^(\d{1,5})x(\d{1,5})$/.exec(value);
    const width = asked ? Number(asked[1]) : 0, height = asked ? Number(asked[2]) : 0;
    if (width < 1 || height < 1 || width > kLargestScreen || height > kLargestScreen) {
      screenError = `Error: ?screen=${quoted(value)} is not a screen size WIDTHxHEIGHT ` +
        `(each 1 to ${kLargestScreen} pixels)`;
      return null;
    }
    return { width, height };
  }
  const screen = screenSize();

  // A setting reaches the program as a C string, which ends at a zero byte: a value holding
  // one is refused here, as it stands, instead of running with the part before it.
  function zeroByteError() {
    const env = environment();
    for (const [name, variable] of Object.entries(settingVariables)) {
      const value = env[variable];
      if (value?.includes('\0')) {
        return `Error: ?${name}=${quoted(value)} holds a zero byte, which no setting may hold`;
      }
    }
    return null;
  }
  const settingError = screen === null ? screenError : zeroByteError();

  // Whether the program runs in its form without threads, and what stops it here, or null
  // (support.js names each lack).
  const support = window.gravitySupport();
  const withoutThreads = query.get('threads') === '0' ||
    (hasFormWithoutThreads && support.noThreads !== null);
  function missingSupport() {
    return support.missing ?? (withoutThreads ? null : support.noThreads);
  }
  // The files of that form: <program>-nothreads.js and .wasm without threads.
  const runsOwnForm = withoutThreads && hasFormWithoutThreads;
  const programFiles = program + (runsOwnForm ? '-nothreads' : '');
  download.total = Number(runsOwnForm ? document.body.dataset.downloadBytesNothreads
    : document.body.dataset.downloadBytes) || 0;

  // The program's script is fetched once: the page runs it (which defines gravityProgram),
  // and each run's threads' workers start from the same copy (mainScriptUrlOrBlob) instead
  // of fetching it again each. So is the font pack, which each run unpacks. The WebAssembly,
  // which the program's runtime fetches itself once its script runs, is preloaded beside them.
  let programFetch = null;
  let fontPack = null;
  function startDownloads() {
    performance.mark('gravity-downloads');
    programFetch = fetch(programFiles + '.js').then(counted)
      .then((response) => (response.ok ? response.blob() : Promise.reject(response.status)));
    programFetch.catch(() => {});
    const preload = Object.assign(document.createElement('link'),
      { rel: 'preload', as: 'fetch', href: programFiles + '.wasm', crossOrigin: 'anonymous' });
    document.head.appendChild(preload);
    fontPack = usesFonts ? fetch('fonts.tar').then(counted).then((response) => {
      if (!response.ok) throw new Error('fonts.tar: ' + response.status + ' ' + response.statusText);
      return response.arrayBuffer();
    }) : null;
    fontPack?.catch(() => {});
  }

  // Calls `call` once the page has painted: once the browser reports its first paint as
  // shown (a frame drawn on the page's thread is shown a little later), else, where it
  // reports no paints, once the frame it draws next is done; at once when the page is
  // hidden, and paints nothing. A page that never gets to paint calls it after a second.
  const kLatestStartMs = 1000;
  function afterFirstPaint(call) {
    let called = false;
    const once = () => {
      if (called) return;
      called = true;
      call();
    };
    if (document.visibilityState === 'hidden') {
      once();
      return;
    }
    setTimeout(once, kLatestStartMs);
    if (!PerformanceObserver.supportedEntryTypes?.includes('paint')) {
      requestAnimationFrame(() => setTimeout(once, 0));
      return;
    }
    const paints = new PerformanceObserver(() => {
      paints.disconnect();
      once();
    });
    paints.observe({ type: 'paint', buffered: true });
  }

  function showStatus() {
    const parts = [program, gravity.state];
    if (gravity.state === 'loading' && download.total > 0) {
      const part = Math.min(1, download.done / download.total);
      parts[1] += ` ${Math.floor(part * 100)}% of ${megabytes(download.total)}`;
    }
    if (gravity.exitCode !== null) parts.push('exit code ' + gravity.exitCode);
    else if (gravity.state === 'running' && frames.total > 0) {
      parts.push(frames.rate + ' fps shown');
      if (programFrames.rate !== null) parts.push(programFrames.rate + ' fps drawn');
    }
    if (seed !== null && isSeed(seed)) parts.push('seed ' + seed);
    if (withoutThreads) parts.push('without threads');
    statusLine.textContent = parts.join(' · ');
  }

  // steps done of the total, when the program reports them (tribody). Its page keeps the line
  // from the start, the bar undetermined until the first count: a line that appeared once the
  // program runs would move the buttons above it (the page is centred) under a finger.
  function showProgress() {
    const counters = module?.gravityPage?.counters();
    if (!counters || counters.total <= 0) return;
    if (progressLine.hidden) {
      progressLine.hidden = false;
      fit();
    }
    progress.max = counters.total;
    progress.value = counters.done;
    const number = (n) => n.toLocaleString('en-US');
    progressText.textContent = `${number(counters.done)} of ${number(counters.total)} steps`;
  }

  function setState(state) {
    gravity.state = state;
    showStatus();
    fit();  // the lines under the canvas may have changed
  }

  function fail(text) {
    if (gravity.error === null) gravity.error = text;
    message.textContent = text;
    fit();
  }

  // A run that ends before it drew anything (a refused setting, a browser that cannot run
  // it) shows its message in the canvas's place rather than an empty canvas; the canvas's
  // box stays, so that the controls do not move.
  function messageInCanvasPlace(inPlace) {
    stage.classList.toggle('without-picture', inPlace);
    if (inPlace) stage.appendChild(message);
    else statusLine.after(message);
    fit();
  }


  // The end of run `run`: the status names the exit code, the keys that ended it are no
  // longer offered, and the program can be run again.
  function end(run, code, error) {
    if (run !== runs || gravity.state === 'ended') return;
    gravity.exitCode = code;
    if (code !== 0) fail(error || stderrLines[0] || program + ' ended with exit code ' + code);
    if (code !== 0 && frames.total === 0) messageInCanvasPlace(true);
    module?.gravityPage?.detach();
    showProgress();
    if (!progress.hasAttribute('value')) progressLine.hidden = true;  // no step was done
    keysHelp.hidden = true;
    keyButtons.hidden = true;
    setState('ended');
  }

  function countFramesAnew() {
    frames = window.gravityFrames = { total: 0, inLastSecond: 0, rate: 0, computed: null };
    programFrames = { at: 0, rate: null };
  }

  setInterval(() => {
    frames.rate = frames.inLastSecond;
    frames.inLastSecond = 0;
    const presents = module?.gravityPage?.counters().presents ?? 0;
    if (presents > 0) programFrames.rate = presents - programFrames.at;
    programFrames.at = presents;
    if (gravity.state !== 'ended') showStatus();
  }, 1000);
  setInterval(() => {
    if (gravity.state !== 'ended') showProgress();
  }, 250);

  const fit = window.gravityFit;  // fit.js, run in the page as it is laid out

  // A key button holds its key while pressed (at least as long as a quick tap), like a key.
  // The page has its buttons from the start (key-Escape, ...), so that they are in place
  // before this script runs.
  function offerKeys() {
    for (const button of keyButtons.querySelectorAll('button')) {
      const name = button.id.replace(/^key-/, '');
      const key = keyEvents[name];
      let pressedAt = null;
      const send = (down) => module?.gravityPage?.key(down, key.keyCode, name, 0, false, 0);
      const press = () => {
        if (pressedAt !== null) return;
        pressedAt = performance.now();
        send(true);
      };
      const release = () => {
        if (pressedAt === null) return;
        const held = performance.now() - pressedAt;
        pressedAt = null;
        setTimeout(() => send(false), Math.max(0, kHeldAtLeastMs - held));
      };
      button.addEventListener('pointerdown', (e) => {
        e.preventDefault();  // the canvas keeps the focus
        press();
      });
      for (const type of ['pointerup', 'pointerleave', 'pointercancel']) {
        button.addEventListener(type, release);
      }
      button.addEventListener('click', (e) => {
        if (e.detail === 0) {  // from the keyboard: a press and its release
          press();
          release();
        }
      });
    }
  }

  // A run of the program on the canvas; one that is still going is stopped first. A run is
  // stopped only once it has loaded (its threads' workers have their script): a worker ended
  // while it loads fails on the console. Runs asked for meanwhile are one run, after that.
  let loading = false;
  let startWanted = false;
  function start() {
    if (loading) {
      startWanted = true;
      return;
    }
    module?.gravityPage?.stop();
    const run = ++runs;
    gravity.runs = runs;
    Object.assign(gravity, { state: 'loading', exitCode: null, error: null });
    countFramesAnew();
    stderrLines = [];
    message.textContent = '';
    messageInCanvasPlace(false);
    progressLine.hidden = !reportsSteps;
    progress.removeAttribute('value');
    progressText.textContent = '';
    keysHelp.hidden = false;
    keyButtons.hidden = false;
    const settings = {
      canvas: canvas,
      mainScriptUrlOrBlob: programScript,
      gravityScreen: screen,  // what a window that fills the screen (tribody's) fills
      gravityEnv: environment(),
      // The steps shown go with the state too: a paused program's are its last, at once.
      gravityState: (state) => {
        if (run !== runs || gravity.state === 'ended') return;
        showProgress();
        setState(state);
      },
      gravityFrame(computed) {
        if (run !== runs) return;
        if (frames.total === 0) {
          performance.mark('gravity-first-frame');
          window.gravitySite?.keepForOffline();
        }
        frames.total++;
        frames.inLastSecond++;
        if (typeof computed === 'number') frames.computed = computed;
      },
      gravityCanvasSized: fit,
      gravityFontPack: fontPack,
      preRun: [() => performance.mark('gravity-module-ready')],
      onRuntimeInitialized: () => performance.mark('gravity-main'),
      print(text) {
        console.log(text);
      },
      printErr(text) {
        console.error(text);
        if (run === runs) stderrLines.push(inPageTerms(text));
      },
      onExit(code) {
        end(run, code);
      },
      onAbort(what) {
        end(run, 1, stderrLines[0] || 'aborted: ' + what);
      },
    };
    module = settings;
    showStatus();
    canvas.focus();
    loading = true;
    const loaded = () => {
      loading = false;
      if (!startWanted) return;
      startWanted = false;
      start();
    };
    const made = run === 1
      ? countingFetchesOf(programFiles + '.wasm', () => window.gravityProgram(settings))
      : window.gravityProgram(settings);
    made.then(loaded, loaded);
  }

  // The button the last press began on. A tap on a key button that ends the program hides
  // the key buttons, and Run again takes their place under the finger: the click that ends
  // the tap must not run the program again. So these buttons act on a click only when the
  // press began on them, or when it comes from the keyboard.
  let pressedButton = null;
  addEventListener('pointerdown', (e) => {
    pressedButton = e.target instanceof Element ? e.target.closest('button') : null;
  }, true);
  function onOwnClick(button, action) {
    button.addEventListener('click', (e) => {
      if (e.detail === 0 || pressedButton === button) action();
    });
  }

  function offerRunAgain() {
    onOwnClick(document.getElementById('run-again'), () => start());
    const fresh = document.getElementById('run-new-seed');  // a seeded program's page's
    if (!fresh) return;
    onOwnClick(fresh, () => {
      seed = String(randomSeed());
      query.set('seed', seed);
      history.replaceState(null, '', '?' + query.toString());
      start();
    });
  }

  canvas.addEventListener('click', () => canvas.focus());
  countFramesAnew();  // the counts a status shows before (or without) any run
  offerKeys();
  progressLine.hidden = !reportsSteps;
  showStatus();

  const missing = missingSupport();
  const noSuchForm = withoutThreads && !hasFormWithoutThreads;
  if (missing !== null || noSuchForm || settingError !== null) {
    // The program never starts: no empty canvas. A browser that lacks something ends with
    // no exit code of the program's; a setting that is refused, as the program refuses one.
    messageInCanvasPlace(true);
    keyButtons.hidden = true;
    progressLine.hidden = true;
    if (missing !== null) {
      fail('This browser cannot run ' + program + ' here: it lacks ' + missing + '.');
    } else if (noSuchForm) {
      fail(program + ' has no form without threads (?threads=0) yet.');
    } else {
      console.error(settingError);
      fail(settingError);
      gravity.exitCode = 2;
    }
    keysHelp.hidden = true;
    setState('ended');
    return;
  }

  const notLoaded = () => {
    runs = 1;
    stderrLines = [];
    end(1, 1, 'Could not load ' + programFiles + '.js.');
  };
  // A page the site's worker serves takes its files through the worker, from its cache once
  // the page has been seen, which keeps nothing else waiting: it asks for them at once. (On a
  // host without the isolation headers the worker serves a first visit too, once it has
  // loaded the page again.)
  const begin = () => {
    startDownloads();
    programFetch.then(runProgramScript, notLoaded);
  };
  if (navigator.serviceWorker?.controller) begin();
  else afterFirstPaint(begin);

  function runProgramScript(body) {
    programScript = new Blob([body], { type: 'text/javascript' });  // whatever the server said
    const script = document.createElement('script');
    script.src = URL.createObjectURL(programScript);
    script.onload = () => {
      performance.mark('gravity-program-script');
      offerRunAgain();
      again.hidden = false;
      start();
    };
    script.onerror = notLoaded;
    document.body.appendChild(script);
  }
})();
