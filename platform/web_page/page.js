// The page's side of a program's window (the program's side, and the memory both share, is
// page.cpp). Runs on the page's main thread, which plays the window thread: once per display
// refresh, and before it passes on what the program says it does (state), it draws the
// program's picture on the canvas when the picture changed, and it queues the page's keys
// and pointer events (mouse, touch or pen) for the program, in order; while the page is
// hidden it tells the program to rest (page.cpp's RestWhileHidden). One of these lives per
// run of the program; detach() ends it once the program has ended, so that a later run on
// the same canvas owns the page alone.
// The page's settings for the program's environment (GRAVITY_SEED, ...), before main runs.
// The C library's environment takes each character of a value as one byte, so a value goes
// in as its UTF-8 bytes, one character each: the program reads the text as written.
Module['preRun'] = [].concat(Module['preRun'] || [], [function () {
  if (typeof ENV === 'undefined') return;
  const asBytes = (text) =>
    Array.from(new TextEncoder().encode(text), (byte) => String.fromCharCode(byte)).join('');
  const settings = Module['gravityEnv'] || {};
  for (const name of Object.keys(settings)) ENV[name] = asBytes(settings[name]);
}]);

// Without threads main stops at its first pause and goes on later (Asyncify): the runtime
// hears only of that first stop, so the end of main, when it comes, is handed on here.
Module['postRun'] = [].concat(Module['postRun'] || [], [function () {
  if (typeof Asyncify === 'undefined' || !Asyncify.currData) return;
  Asyncify.whenDone().then((code) => {
    try {
      exit(code);
    } catch (e) {
      handleException(e);
    }
  }, (e) => handleException(e));
}]);

Module['gravityPage'] = (function () {
  'use strict';
  const PICTURE = 0, HEAD = 1, TAIL = 2, ENTERS = 3, PRESENTS = 4, PROGRESS_DONE = 5,
    PROGRESS_TOTAL = 6, HIDDEN = 7, RING = 8, EVENT_WORDS = 9;
  const NO_ROWS = 0xFFFF0000 | 0;  // a picture's rows word when none changed
  const KEY_DOWN = 1, KEY_UP = 2, POINTER_MOVE = 3, BUTTON_DOWN = 4, BUTTON_UP = 5;
  const EXTENDED = 0x100;
  // Set-1 scan codes of the keys a program is likely to read, by the DOM's key position.
  const SCAN = {
    Escape: 0x01, Digit1: 0x02, Digit2: 0x03, Digit3: 0x04, Digit4: 0x05, Digit5: 0x06,
    Digit6: 0x07, Digit7: 0x08, Digit8: 0x09, Digit9: 0x0A, Digit0: 0x0B, Minus: 0x0C,
    Equal: 0x0D, Backspace: 0x0E, Tab: 0x0F, KeyQ: 0x10, KeyW: 0x11, KeyE: 0x12, KeyR: 0x13,
    KeyT: 0x14, KeyY: 0x15, KeyU: 0x16, KeyI: 0x17, KeyO: 0x18, KeyP: 0x19, BracketLeft: 0x1A,
    BracketRight: 0x1B, Enter: 0x1C, ControlLeft: 0x1D, KeyA: 0x1E, KeyS: 0x1F, KeyD: 0x20,
    KeyF: 0x21, KeyG: 0x22, KeyH: 0x23, KeyJ: 0x24, KeyK: 0x25, KeyL: 0x26, Semicolon: 0x27,
    Quote: 0x28, Backquote: 0x29, ShiftLeft: 0x2A, Backslash: 0x2B, KeyZ: 0x2C, KeyX: 0x2D,
    KeyC: 0x2E, KeyV: 0x2F, KeyB: 0x30, KeyN: 0x31, KeyM: 0x32, Comma: 0x33, Period: 0x34,
    Slash: 0x35, ShiftRight: 0x36, AltLeft: 0x38, Space: 0x39, CapsLock: 0x3A, F1: 0x3B,
    F2: 0x3C, F3: 0x3D, F4: 0x3E, F5: 0x3F, F6: 0x40, F7: 0x41, F8: 0x42, F9: 0x43, F10: 0x44,
    F11: 0x57, F12: 0x58, NumpadEnter: EXTENDED | 0x1C, ControlRight: EXTENDED | 0x1D,
    AltRight: EXTENDED | 0x38, Home: EXTENDED | 0x47, ArrowUp: EXTENDED | 0x48,
    PageUp: EXTENDED | 0x49, ArrowLeft: EXTENDED | 0x4B, ArrowRight: EXTENDED | 0x4D,
    End: EXTENDED | 0x4F, ArrowDown: EXTENDED | 0x50, PageDown: EXTENDED | 0x51,
    Insert: EXTENDED | 0x52, Delete: EXTENDED | 0x53,
  };

  let block = 0;  // the shared block's first 32-bit word; 0 until attached
  let ringSize = 0;
  let canvas = null, context = null, image = null, imagePixels = null;
  let listening = null;  // aborts the page's listeners
  let frameRequest = 0;
  let drawing = false;  // from attach() to detach(): the canvas is this run's
  let hiddenMark = 0, hiddenBit = 0;  // the program's own byte that says the page is hidden
  let stopped = false;  // by the page: a call the program made before it stopped comes late

  function attach(address, size) {
    if (stopped) return;
    block = address >> 2;
    ringSize = size;
    canvas = Module['canvas'];
    listen();
    drawing = true;
    showHidden();
    frameRequest = requestAnimationFrame(refresh);
  }

  // A hidden page's program rests (page.cpp's RestWhileHidden) until the page is shown.
  function showHidden() {
    const hidden = document.visibilityState === 'hidden';
    Atomics.store(HEAP32, block + HIDDEN, hidden ? 1 : 0);
    if (hiddenMark !== 0) {
      if (hidden) Atomics.or(HEAPU8, hiddenMark, hiddenBit);
      else Atomics.and(HEAPU8, hiddenMark, ~hiddenBit & 0xFF);
    }
    if (!hidden) Atomics.notify(HEAP32, block + HIDDEN);
  }

  function markWhileHidden(address, bit) {
    hiddenMark = address;
    hiddenBit = bit;
    showHidden();
  }

  // After the program's end: no more drawing or input for it.
  function detach() {
    if (listening) listening.abort();
    listening = null;
    drawing = false;
    cancelAnimationFrame(frameRequest);
  }

  // Ends a run that is still going, from the page: its threads stop where they are, and the
  // run's memory goes with the last reference to it. A thread's own memory is not freed
  // first (as the runtime's terminateAllThreads does): a thread runs on for a moment after
  // its worker is told to end, and would fault on it. Nothing a worker says after is heard.
  function stop() {
    stopped = true;
    detach();
    for (const timer of pauses) clearTimeout(timer);
    pauses.clear();
    if (typeof PThread === 'undefined') return;
    for (const worker of PThread.runningWorkers.concat(PThread.unusedWorkers)) {
      worker.onmessage = null;
      worker.onerror = null;
      worker.terminate();
    }
    PThread.runningWorkers = [];
    PThread.unusedWorkers = [];
    PThread.pthreads = {};
  }

  // Without threads: the program's pause on the page's thread (page.cpp), over after
  // `milliseconds` unless the page stopped the run, which then never goes on. Stopping
  // clears the pauses' timers: a pending one would hold the run (its memory) until it fired,
  // an hour later for a frozen program.
  const pauses = new Set();
  function pause(milliseconds) {
    return new Promise((resume) => {
      if (stopped) return;
      const timer = setTimeout(() => {
        pauses.delete(timer);
        resume();
      }, milliseconds);
      pauses.add(timer);
    });
  }

  function refresh() {
    drawShown();
    frameRequest = requestAnimationFrame(refresh);
  }

  // The shown picture's changes, if any, on the canvas now.
  function drawShown() {
    if (!drawing) return;
    const picture = Atomics.load(HEAP32, block + PICTURE);
    if (picture !== 0) drawIfChanged(picture >> 2);
  }

  function drawIfChanged(p) {
    if (Atomics.exchange(HEAP8, HEAP32[p + 4], 0) !== 0) draw(p);
  }

  // The program lets its picture go (page.cpp's Hide, which waits for this): its last
  // changes are drawn now, and the picture is never read again.
  function release(address) {
    if (Atomics.load(HEAP32, block + PICTURE) !== address) return;
    drawIfChanged(address >> 2);
    Atomics.store(HEAP32, block + PICTURE, 0);
  }

  // 0x00RRGGBB words into the canvas's R, G, B, A bytes: the rows drawn since the last
  // copy (page.hpp's Picture), all of them on a new canvas. The memory may have grown since
  // the last frame: the pixels are read through one view taken here, not at each pixel.
  function draw(p) {
    const heap = HEAPU32;
    const from = HEAP32[p] >>> 2, width = HEAP32[p + 1], height = HEAP32[p + 2];
    const stride = HEAP32[p + 3];
    const rowsAt = HEAP32[p + 5] >> 2;  // 0: the picture marks no rows, all are copied
    const rows = rowsAt === 0 ? height : Atomics.exchange(HEAP32, rowsAt, NO_ROWS);
    let top = rows >>> 16, bottom = Math.min(rows & 0xFFFF, height);
    if (image === null || image.width !== width || image.height !== height) {
      top = 0;
      bottom = height;
      canvas.width = width;
      canvas.height = height;
      context = canvas.getContext('2d', {alpha: false});
      image = context.createImageData(width, height);
      imagePixels = new Uint32Array(image.data.buffer);
      if (Module['gravityCanvasSized']) Module['gravityCanvasSized']();
    }
    for (let y = top; y < bottom; ++y) {
      const row = from + y * stride, out = y * width;
      for (let x = 0; x < width; ++x) {
        const v = heap[row + x];
        imagePixels[out + x] = 0xFF000000 | ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >>> 16) & 0xFF);
      }
    }
    if (top < bottom) context.putImageData(image, 0, 0, 0, top, width, bottom - top);
    // Frames shown, with the number of frames the program presented so far.
    if (Module['gravityFrame']) Module['gravityFrame'](Atomics.load(HEAP32, block + PRESENTS));
  }

  function push(type, code, scan, character, repeat, x, y, buttons, modifiers) {
    const head = Atomics.load(HEAP32, block + HEAD);
    if (head - Atomics.load(HEAP32, block + TAIL) >= ringSize) return;  // full: dropped
    const at = block + RING + (head % ringSize) * EVENT_WORDS;
    HEAP32.set([type, code, scan, character, repeat, x, y, buttons, modifiers], at);
    Atomics.store(HEAP32, block + HEAD, head + 1);
  }

  function modifiersOf(e) {
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
  }

  // The character a key press types, as a code point; 0 for none (control keys, shortcuts).
  function characterOf(e) {
    if (e.ctrlKey || e.metaKey || (e.altKey && !e.getModifierState('AltGraph'))) return 0;
    const c = e.key.codePointAt(0);
    return c !== undefined && String.fromCodePoint(c) === e.key ? c : 0;
  }

  // A key going down or up, from the keyboard or the page's own key buttons.
  function key(down, keyCode, code, character, repeat, modifiers) {
    if (block === 0) return;
    if (down && keyCode === 13) {
      Atomics.add(HEAP32, block + ENTERS, 1);
      Atomics.notify(HEAP32, block + ENTERS);
    }
    push(down ? KEY_DOWN : KEY_UP, keyCode, SCAN[code] || 0, character, repeat ? 1 : 0,
         0, 0, 0, modifiers);
  }

  function onKey(e, down) {
    if (e.keyCode === 0 || e.keyCode === 229) return;  // no key code, or an input method's
    // Keys typed into the page's own controls (its buttons) are theirs, and Tab is the
    // page's: it moves the focus from the canvas to them.
    if (e.target instanceof Element && e.target.closest('button, a, input')) return;
    if (e.key === 'Tab') return;
    key(down, e.keyCode, e.code, down ? characterOf(e) : 0, e.repeat, modifiersOf(e));
    // The program's keys are not the page's, but the browser's own shortcuts stay.
    if (!e.ctrlKey && !e.metaKey && !/^F\d+$/.test(e.key)) e.preventDefault();
  }

  // A position on the canvas, however large the page shows it, in the program's pixels.
  function pointerAt(e) {
    const box = canvas.getBoundingClientRect();
    const x = (e.clientX - box.left) * (canvas.width / (box.width || 1));
    const y = (e.clientY - box.top) * (canvas.height / (box.height || 1));
    return [Math.floor(x), Math.floor(y)];
  }

  // Mouse, touch and pen alike: a touch is the left button held where the finger is.
  function onPointer(e, type) {
    if (type !== POINTER_MOVE && !e.isPrimary) return;
    const [x, y] = pointerAt(e);
    push(type, type === POINTER_MOVE ? 0 : e.button, 0, 0, 0, x, y, e.buttons, modifiersOf(e));
  }

  function listen() {
    listening = new AbortController();
    const options = { signal: listening.signal };
    addEventListener('keydown', (e) => onKey(e, true), options);
    addEventListener('keyup', (e) => onKey(e, false), options);
    canvas.addEventListener('pointermove', (e) => onPointer(e, POINTER_MOVE), options);
    canvas.addEventListener('pointerdown', (e) => {
      canvas.focus();
      onPointer(e, BUTTON_DOWN);
    }, options);
    canvas.addEventListener('pointerup', (e) => onPointer(e, BUTTON_UP), options);
    // A touch the browser took over (a scroll, a gesture) lets go of the left button.
    canvas.addEventListener('pointercancel', (e) => {
      if (!e.isPrimary) return;
      const [x, y] = pointerAt(e);
      push(BUTTON_UP, 0, 0, 0, 0, x, y, 0, modifiersOf(e));
    }, options);
    canvas.addEventListener('contextmenu', (e) => e.preventDefault(), options);
    document.addEventListener('visibilitychange', showHidden, options);
  }

  // The program tells what it does once it has drawn what goes with it (a frozen or waiting
  // program its last picture), and waits meanwhile: that picture is drawn first, so that the
  // page never says "paused" over a picture the next refresh would still change.
  function state(name) {
    drawShown();
    if (Module['gravityState']) Module['gravityState'](name);
  }

  // The area the page gives the program's window: the page's choice, else the viewport.
  function screen() {
    const s = Module['gravityScreen'];
    return s ? s : {width: innerWidth, height: innerHeight};
  }

  // What the page's status shows: frames the program presented, and its progress.
  function counters() {
    if (block === 0) return { presents: 0, done: 0, total: 0 };
    return {
      presents: Atomics.load(HEAP32, block + PRESENTS),
      done: Atomics.load(HEAP32, block + PROGRESS_DONE),
      total: Atomics.load(HEAP32, block + PROGRESS_TOTAL),
    };
  }

  return {
    attach: attach,
    detach: detach,
    stop: stop,
    pause: pause,
    release: release,
    state: state,
    key: key,
    counters: counters,
    markWhileHidden: markWhileHidden,
    screenWidth: () => screen().width | 0,
    screenHeight: () => screen().height | 0,
  };
})();
