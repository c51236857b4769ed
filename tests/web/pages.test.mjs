// The pages in each browser: how a program starts and ends there (keys, the page's key
// buttons, a malformed setting, a run-time error, running again), what the page shows after
// the end, and what a browser that cannot run it shows. How a page served without the
// isolation headers isolates itself is tested with its picture there (pixels.test.mjs).
import assert from 'node:assert/strict';
import { rm } from 'node:fs/promises';
import path from 'node:path';
import { after, test } from 'node:test';

import {
  browserNames, canvasPixels, differences, errorSite, forms, gravityOf, loadsOnlyItsForm,
  nativeBin, openProgram, pageScriptStarted, pictureFromDataUrl, run, site, siteWithThreadsOnly,
  startXvfb, statusLine, testInBrowsers, testInShippedWebKit, threadsOnly, waitForState,
  withBrowser, withSkips,
} from './browser.mjs';

// The exit code of a Linux program run to its end with `env` (in an X server of its own),
// and the first line it wrote on stderr.
async function nativeEnd(file, env) {
  const xvfb = await startXvfb('640x480');
  try {
    const result = await run(file, [], { env: { ...process.env, ...env, DISPLAY: xvfb.display } });
    return { code: result.code, firstLine: result.stderr.split('\n')[0] };
  } finally {
    await xvfb.stop();
  }
}

// A report's first line without the address, which differs between the builds.
const withoutAddress = (line) => line.replace(/ at \$[0-9A-F]+$/, ' at $');

// The service workers the page registered.
const serviceWorkers = (page) => page.evaluate(() =>
  navigator.serviceWorker.getRegistrations().then((all) => all.length));

// Whether the page shows its message's text where the canvas is, the canvas unseen (a run
// that never drew), rather than an empty canvas with the message under it.
const messageInCanvasPlace = (page) => page.evaluate(() => {
  const canvas = document.getElementById('screen');
  const place = canvas.getBoundingClientRect();
  const text = document.createRange();
  text.selectNodeContents(document.getElementById('message'));
  const box = text.getBoundingClientRect();
  return getComputedStyle(canvas).visibility === 'hidden' && box.width > 0 &&
    box.top >= place.top && box.bottom <= place.bottom && box.left >= place.left &&
    box.right <= place.right;
});

// What the page shows of its header, key buttons and status once the program has ended.
async function endedPage(page) {
  return page.evaluate(() => ({
    keysOffered: !document.getElementById('keys-help').hidden,
    keyButtons: !document.getElementById('keys').hidden,
    runAgain: !document.getElementById('again').hidden,
  }));
}

// Records each picture the page draws (a copy, with the page's state then) in
// window.drawnFrames, before the page's own scripts run.
function recordDrawnFrames() {
  window.drawnFrames = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
    window.drawnFrames.push({ state: window.gravity?.state,
      data: Array.from(new Uint32Array(image.data.buffer.slice(0)).subarray(0, image.width)) });
    if (window.drawnFrames.length > 2) window.drawnFrames.shift();
    return put.call(this, image, ...rest);
  };
}

// Keeps in window.canvasAtPaused the canvas (a PNG data URL) as it was when the status line
// first said "paused", before the page's own scripts run.
function recordCanvasAtPaused() {
  window.canvasAtPaused = null;
  new MutationObserver(() => {
    if (window.canvasAtPaused !== null) return;
    if (!/ · paused\b/.test(document.getElementById('status')?.textContent)) return;
    window.canvasAtPaused = document.getElementById('screen').toDataURL('image/png');
  }).observe(document, { subtree: true, childList: true, characterData: true });
}

// Holds back the page's fetches (the program's script) for 1.5 s, as a busy network or
// machine may: the page's once-a-second status update comes first.
function slowFetches() {
  const fetchNow = window.fetch;
  window.fetch = (...args) =>
    new Promise((resolve) => setTimeout(resolve, 1500)).then(() => fetchNow(...args));
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Until the page's own clock has passed `ms` (its updates each second have run).
const pageAge = (page, ms) => page.waitForFunction((age) => performance.now() > age,
  { timeout: 30_000, polling: 100 }, ms);

testInBrowsers('pages', async ({ browser, base, browserName }, t) => {
  await t.test('the site lets crawlers visit every page', async () => {
    const response = await fetch(new URL('robots.txt', base));
    assert.equal(response.status, 200);
    assert.match(response.headers.get('content-type'), /^text\/plain\b/);
    const rules = await response.text();
    assert.match(rules, /^User-agent: \*$/m);
    assert.doesNotMatch(rules, /^Disallow: *\S/m);
  });

  // A page that cannot start its program, or whose program comes late, keeps its status line
  // without a script error, before and after the updates it makes each second.
  for (const { name, beforeScripts, state, error } of [
    { name: 'without WebAssembly', beforeScripts: () => delete window.WebAssembly,
      state: 'ended', error: /^This browser cannot run swarmfall here: it lacks WebAssembly\.$/ },
    { name: 'whose script comes late', beforeScripts: slowFetches, state: 'running', error: null },
  ]) {
    await t.test(`a page ${name} has no script error`, async () => {
      const page = await openProgram(browser, base, 'swarmfall', { seed: 3 }, { beforeScripts });
      const gravity = await waitForState(page, ['ended', 'running'], 30_000);
      await pageAge(page, 3500);
      assert.equal(gravity.state, state);
      if (error) assert.match(gravity.error, error);
      assert.equal(await messageInCanvasPlace(page), error !== null);
      assert.deepEqual(page.errors, []);
      assert.match(await statusLine(page), new RegExp(`^swarmfall · ${state}\\b`));
      await page.close();
    });
  }

  for (const form of forms) await keysEndPrograms({ browser, base, browserName }, t, form);

  // When a program ends, the run buttons take the key buttons' place. A tap's click comes a
  // moment after the finger lifts, and where the program ended in between (a fast program, a
  // busy phone) it lands on the run button now under the finger; that click must not start
  // another run, and a press on Run again itself does. The browser's late click is made here
  // by the page, on each run button: no input the test can send makes the browser give it
  // when it is wanted.
  await t.test('a press that ends swarmfall on its key button does not run it again', async () => {
    const page = await openProgram(browser, base, 'swarmfall', {},
      { viewport: { width: 412, height: 915 } });
    await waitForState(page, ['running']);
    const box = await (await page.$('#key-Escape')).boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await waitForState(page, ['ended']);
    await page.mouse.up();
    await page.$$eval('#again button', (buttons) => buttons.forEach((button) =>
      button.dispatchEvent(new MouseEvent('click', { bubbles: true, detail: 1 }))));
    const ended = await gravityOf(page);
    assert.deepEqual([ended.state, ended.runs], ['ended', 1], 'the late click ran swarmfall again');
    await page.click('#run-again');
    assert.equal((await gravityOf(page)).runs, 2);
    await page.close();
  });

  await t.test('tribody shows its steps as they are done', async () => {
    const page = await openProgram(browser, base, 'tribody');
    await waitForState(page, ['running']);
    const steps = () => page.$eval('#progress', (e) => e.value);
    await page.waitForFunction(() => document.getElementById('progress').value > 0,
      { timeout: 60_000, polling: 50 });
    const first = await steps();
    await page.waitForFunction((was) => document.getElementById('progress').value > was,
      { timeout: 60_000, polling: 50 }, first);
    assert.ok(await steps() <= 100_000_000);
    assert.match(await page.$eval('#progress-text', (e) => e.textContent),
      /^[\d,]+ of 100,000,000 steps$/);
    await page.close();
  });

  // Frozen inside a batch, tribody names the very step its last pixel came from, as
  // tribody_test finds natively (TribodyFreeze): the 4,000,000th pixel comes from step
  // 3,189,040 in every lane form, from step 1,000,000 in the plain one (which hands on all
  // four points of every step), whichever the browser's planner took; not the steps of the
  // batches the program finished, nor a figure moved by the planner's own trial runs.
  await t.test('frozen tribody shows the step of its last pixel', async () => {
    const page = await openProgram(browser, base, 'tribody', { freeze: 4_000_000 });
    assert.equal((await waitForState(page, ['paused', 'ended'], 120_000)).state, 'paused');
    const [value, max] = await page.$eval('#progress', (e) => [e.value, e.max]);
    assert.ok([3_189_040, 1_000_000].includes(value), `step ${value}`);
    assert.equal(max, 100_000_000);
    assert.equal(await page.$eval('#progress-text', (e) => e.textContent),
      `${value.toLocaleString('en-US')} of 100,000,000 steps`);
    await page.close();
  });

  // The page never reads a picture the program has let go: after the end the canvas keeps
  // the last picture drawn while the program ran, and nothing is drawn after the end.
  for (const program of ['swarmfall', 'showcase']) {
    await t.test(`${program}'s canvas after the end is its last frame, 10 runs`, async () => {
      for (let i = 0; i < 10; i++) {
        const page = await openProgram(browser, base, program, { seed: 42 },
          { beforeScripts: recordDrawnFrames });
        await waitForState(page, ['running']);
        await page.waitForFunction(() => window.gravityFrames.total > 5, { timeout: 30_000 });
        await page.focus('#screen');
        await page.keyboard.down('Escape');
        const gravity = await waitForState(page, ['ended'], 10_000);
        await page.keyboard.up('Escape');
        assert.equal(gravity.exitCode, 0);
        await page.evaluate(() => new Promise((resolve) =>
          requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 100)))));
        const drawn = await page.evaluate(() => window.drawnFrames);
        const last = drawn.at(-1);
        assert.notEqual(last.state, 'ended', 'a picture drawn after the end');
        const canvas = await canvasPixels(page);
        const topRow = Array.from(canvas.pixels.subarray(0, canvas.width),
          (rgb) => (0xff000000 | ((rgb & 0xff) << 16) | (rgb & 0xff00) | (rgb >>> 16)) >>> 0);
        assert.deepEqual(topRow, last.data, `run ${i + 1}: the top row after the end`);
        await page.close();
      }
    });
  }

  // A frozen program (?freeze=N frames: plotted pixels, or presents) has drawn its last
  // picture when it says it paused; the canvas shows that picture as soon as the status line
  // says "paused", not one refresh later.
  for (const { program, query } of [
    { program: 'driftfield', query: { seed: 7, freeze: 441 * 30 } },
    { program: 'swarmfall', query: { seed: 42, freeze: 40 } },
  ]) {
    await t.test(`${program}'s canvas when the page says paused is its last picture, 3 runs`, async () => {
      for (let i = 0; i < 3; i++) {
        const page = await openProgram(browser, base, program, query,
          { beforeScripts: recordCanvasAtPaused });
        assert.equal((await waitForState(page, ['paused', 'ended'], 120_000)).state, 'paused');
        await page.evaluate(() => new Promise((resolve) =>
          requestAnimationFrame(() => requestAnimationFrame(resolve))));
        const last = await canvasPixels(page);
        assert.ok(new Set(last.pixels).size > 1, 'the picture shows something');
        const atPaused = pictureFromDataUrl(await page.evaluate(() => window.canvasAtPaused));
        const found = differences(atPaused, last);
        assert.equal(found.count, 0, `run ${i + 1}: ${JSON.stringify(found)}`);
        await page.close();
      }
    });
  }

  await t.test('Run again with the same seed shows the same picture', async () => {
    const query = { seed: 7, freeze: 441 * 30 };
    const page = await openProgram(browser, base, 'driftfield', query);
    assert.equal((await waitForState(page, ['paused', 'ended'], 120_000)).state, 'paused');
    const first = await canvasPixels(page);
    assert.ok(new Set(first.pixels).size > 1, 'the picture shows something');
    await page.click('#run-again');
    await page.waitForFunction(() => window.gravity.runs === 2 &&
      window.gravity.state === 'paused', { timeout: 120_000, polling: 50 });
    assert.ok(await page.evaluate(() => window.gravityFrames.total) > 0, 'drawn anew');
    const found = differences(await canvasPixels(page), first);
    assert.equal(found.count, 0, JSON.stringify(found));
    assert.match(await statusLine(page), / · seed 7$/);
    await page.click('#run-new-seed');
    await page.waitForFunction(() => window.gravity.runs === 3, { timeout: 10_000 });
    const seed = new URL(page.url()).searchParams.get('seed');
    assert.notEqual(seed, '7');
    assert.match(await statusLine(page), new RegExp(` · seed ${seed}$`));
    await page.close();
  });

  // A program that draws no random numbers has no seed to show, whatever the address says.
  await t.test('orrery shows no seed, ?seed= or not', async () => {
    const page = await openProgram(browser, base, 'orrery', { seed: 'abc' });
    await waitForState(page, ['running']);
    assert.doesNotMatch(await statusLine(page), /seed/);
    assert.equal(await page.$('#run-new-seed'), null);
    await page.close();
  });

  // From the canvas, Tab reaches the page's buttons (the program never sees it), and Enter
  // there is the button's; Escape on the canvas stays the program's.
  await t.test('Tab leads from the running program to Run again', async () => {
    const page = await openProgram(browser, base, 'swarmfall', { seed: 8 });
    await waitForState(page, ['running']);
    await page.focus('#screen');
    const focused = () => page.evaluate(() => document.activeElement.id);
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'key-Escape');
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'run-again');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.gravity.runs === 2 && window.gravity.state === 'running',
      { timeout: 30_000, polling: 50 });
    await page.focus('#screen');
    await page.keyboard.down('Escape');
    const ended = await waitForState(page, ['ended'], 10_000);
    await page.keyboard.up('Escape');
    assert.deepEqual(ended, { state: 'ended', exitCode: 0, error: null, runs: 2 });
    await page.close();
  });

  // Run again pressed over and over, 0 to 20 ms apart, while runs load and start: each run
  // it ends goes quietly (no line on the console, no script error), and the last one runs.
  await t.test('Run again pressed 40 times in a row ends the runs it replaces quietly', async () => {
    const page = await openProgram(browser, base, 'swarmfall', { seed: 5 });
    await waitForState(page, ['running']);
    for (let i = 0; i < 40; i++) {
      await page.click('#run-again');
      await sleep((i * 7) % 21);
    }
    await waitForState(page, ['running'], 60_000);
    await page.waitForFunction(() => window.gravityFrames.total > 10, { timeout: 30_000 });
    await sleep(1000);  // time for a late word from a worker of an ended run
    assert.deepEqual(page.consoleLines, []);
    assert.deepEqual(page.errors, []);
    const gravity = await gravityOf(page);
    assert.ok(gravity.runs > 1, `runs: ${gravity.runs}`);
    assert.match(await statusLine(page), /^swarmfall · running · .* · seed 5$/);
    await page.close();
  });

  // driftfield's status once ?<name>= was refused: it names a seed only as one it runs with.
  const refusedStatus = (name) =>
    `driftfield · ended · exit code 2${name === 'seed' ? '' : ' · seed 1'}`;

  // The page reports what the Linux program reports for the same setting, in the address's
  // terms. The text reaches the program whole: a character is not cut to a byte that would
  // spell a number (U+0237 to "7", U+0130 to "0", U+0631 to "1").
  for (const [name, variable, value] of [
    ['seed', 'GRAVITY_SEED', '-1'],
    ['seed', 'GRAVITY_SEED', ''],
    ['seed', 'GRAVITY_SEED', '18446744073709551616'],
    ['seed', 'GRAVITY_SEED', '4x2'],
    ['seed', 'GRAVITY_SEED', '\u0237'],
    ['seed', 'GRAVITY_SEED', '\u0130'],
    ['seed', 'GRAVITY_SEED', '\u0661\u0662\u0663'],
    ['freeze', 'GRAVITY_FREEZE_AFTER', '\u0631'],
    ['freeze', 'GRAVITY_FREEZE_AFTER', '0'],
  ]) {
    await t.test(`a malformed ?${name}="${value}" ends the page as on Linux`, async () => {
      const env = { GRAVITY_SEED: '1', [variable]: value };
      const linux = await nativeEnd(path.join(nativeBin, 'driftfield'), env);
      assert.equal(linux.code, 2);
      assert.match(linux.firstLine, new RegExp(`^Error: ${variable}="`));
      const inPageTerms = linux.firstLine.replace(variable + '=', `?${name}=`);
      const page = await openProgram(browser, base, 'driftfield', { seed: '1', [name]: value });
      const gravity = await waitForState(page, ['ended', 'running', 'paused'], 30_000);
      assert.deepEqual(gravity, { state: 'ended', exitCode: 2, error: inPageTerms, runs: 1 });
      assert.equal(await page.$eval('#message', (e) => e.textContent), inPageTerms);
      assert.ok(page.consoleLines.includes(linux.firstLine), 'the program\'s line on the console');
      assert.ok(await messageInCanvasPlace(page), 'the message in the canvas\'s place');
      assert.equal(await statusLine(page), refusedStatus(name));
      await page.close();
    });
  }

  // A C string ends at a zero byte, which the address can hold: refused as it stands, not
  // run as the part before it (seed 12, 4 frames).
  for (const [name, value, quoted] of [['seed', '12\u00003', '"12\\x003"'],
    ['freeze', '4\u0000', '"4\\x00"']]) {
    await t.test(`?${name}= holding a zero byte is refused whole`, async () => {
      const page = await openProgram(browser, base, 'driftfield', { seed: '1', [name]: value });
      const gravity = await waitForState(page, ['ended', 'running', 'paused'], 30_000);
      const error = `Error: ?${name}=${quoted} holds a zero byte, which no setting may hold`;
      assert.deepEqual(gravity, { state: 'ended', exitCode: 2, error });
      assert.equal(await page.$eval('#message', (e) => e.textContent), error);
      assert.ok(page.consoleLines.includes(error), 'the message on the console');
      assert.equal(await statusLine(page), refusedStatus(name));
      await page.close();
    });
  }

  // ?screen= that no window can have is refused before the program starts; one too large
  // for the program's memory is its out-of-memory error.
  // (Quoted as the programs quote a setting: bytes, at most 40 of them.)
  for (const { screen, refused, quoted = `"${screen}"` } of [
    { screen: 'abc', refused: true },
    { screen: '0x600', refused: true },
    { screen: '1024x32768', refused: true },
    { screen: '\u00e9'.repeat(30), refused: true,
      quoted: '"' + '\\xc3\\xa9'.repeat(20) + '"... (60 bytes)' },
    { screen: '10000x10000', refused: false },
    { screen: '30000x30000', refused: false },
  ]) {
    await t.test(`tribody with ?screen=${screen.slice(0, 12)}`, async () => {
      const page = await openProgram(browser, base, 'tribody', { screen });
      const gravity = await waitForState(page, ['ended', 'waiting'], 60_000);
      const message = await page.$eval('#message', (e) => e.textContent);
      assert.equal(message, gravity.error);
      if (refused) {
        assert.equal(gravity.exitCode, 2);
        assert.equal(gravity.error, `Error: ?screen=${quoted} is not a screen size ` +
          'WIDTHxHEIGHT (each 1 to 32767 pixels)');
        assert.ok(page.consoleLines.includes(gravity.error), 'the message on the console');
        assert.ok(await messageInCanvasPlace(page), 'the message in the canvas\'s place');
      } else {
        assert.equal(gravity.exitCode, 203, JSON.stringify(gravity));
        assert.match(gravity.error, /^Runtime error 203 at \$[0-9A-F]+$/);
      }
      await page.close();
    });
  }
});

// The keys and the page's key buttons end the programs, in `form` (one of browser.mjs's
// forms).
async function keysEndPrograms({ browser, base, browserName }, t, form) {
  const threadsPart = form.name === 'threads' ? '' : ' · without threads';
  await t.test(`Escape ends swarmfall${form.suffix} with exit code 0; the status names both ` +
    'frame rates', async () => {
    const page = await openProgram(browser, base, 'swarmfall', { seed: 42, ...form.query });
    await waitForState(page, ['running']);
    await page.waitForFunction(() => / fps drawn /.test(document.getElementById('status')
      .textContent), { timeout: 30_000 });
    const status = await statusLine(page);
    assert.match(status, new RegExp('^swarmfall · running · \\d+ fps shown · \\d+ fps drawn · ' +
      `seed 42${threadsPart}$`));
    // Held like a finger would hold it: a frame's drain must end on the key-down itself.
    await page.focus('#screen');
    await page.keyboard.down('Escape');
    const gravity = await waitForState(page, ['ended'], 10_000);
    await page.keyboard.up('Escape');
    assert.deepEqual(gravity, { state: 'ended', exitCode: 0, error: null, runs: 1 });
    assert.equal(await statusLine(page), `swarmfall · ended · exit code 0 · seed 42${threadsPart}`);
    assert.deepEqual(await endedPage(page), { keysOffered: false, keyButtons: false, runAgain: true });
    await page.close();
  });

  // A tap on the page's key button, as a finger gives it, ends each program that reads the
  // key, once; Enter pressed before tribody's or lissajous's wait counts, as typed ahead.
  for (const { program, key } of [
    { program: 'swarmfall', key: 'Escape' },
    { program: 'showcase', key: 'Escape' },
    { program: 'lissajous', key: 'Enter' },
    { program: 'tribody', key: 'Enter' },
  ]) {
    await t.test(`the ${key} button ends ${program}${form.suffix} with exit code 0`, async () => {
      // A phone where the browser can play one (Chromium), else a phone-sized window and
      // the mouse (held a moment, as a finger is).
      const phone = browserName === 'chromium';
      const page = await openProgram(browser, base, program, form.query, {
        viewport: { width: 412, height: 915, deviceScaleFactor: 2, isMobile: phone, hasTouch: phone },
      });
      await waitForState(page, ['running']);
      if (phone) await page.tap('#key-' + key);
      else await page.click('#key-' + key, { delay: 50 });
      await page.waitForFunction(() => window.gravity.state === 'ended' || window.gravity.runs > 1,
        { timeout: 150_000, polling: 50 });
      const gravity = await gravityOf(page);
      assert.deepEqual([gravity.state, gravity.exitCode, gravity.runs], ['ended', 0, 1],
        JSON.stringify(gravity));
      assert.deepEqual(await endedPage(page), { keysOffered: false, keyButtons: false, runAgain: true });
      if (program === 'tribody') {
        assert.equal(await page.$eval('#progress-text', (e) => e.textContent),
          '100,000,000 of 100,000,000 steps');
        assert.deepEqual(await page.$eval('#progress', (e) => [e.value, e.max]),
          [100_000_000, 100_000_000]);
      }
      await page.close();
    });
  }
}

testInShippedWebKit('keys and key buttons end the programs', (session, t, form) =>
  keysEndPrograms(session, t, form));

// Each run-time error ends the page with the Linux program's exit code and first line (but
// for the address), shown under the canvas and on the console; so does one whose exit hook
// makes another inside the report (seed 1000 + code), which ends it with the first code.
testInBrowsers('run-time errors reach the page', async ({ browser, base }, t) => {
  for (const seed of [201, 203, 207, 215, 1215]) {
    const code = seed % 1000;
    await t.test(`run-time error ${seed}`, async () => {
      const linux = await nativeEnd(process.env.GRAVITY_RUN_ERROR, { GRAVITY_SEED: seed });
      assert.equal(linux.code, code);
      assert.match(linux.firstLine, new RegExp(`^Runtime error ${code} at \\$[0-9A-F]+$`));
      const page = await openProgram(browser, base, 'run_error', { seed });
      const gravity = await waitForState(page, ['ended'], 30_000);
      assert.equal(gravity.exitCode, code);
      assert.equal(withoutAddress(gravity.error), withoutAddress(linux.firstLine));
      assert.equal(await page.$eval('#message', (e) => e.textContent), gravity.error);
      assert.ok(page.consoleLines.includes(gravity.error), 'the report is on the console');
      await page.close();
    });
  }
}, { folder: errorSite });

// The site with the program that has threads only, for the pages that must refuse it.
const threadsOnlySite = await siteWithThreadsOnly();

// The site with a service worker that leaves every response as it is: a page it cannot
// isolate (as in a browser that keeps the headers of a worker's responses from counting).
// Loaded once more through the worker and still not isolated, the page is not loaded again:
// a program that needs threads says why it cannot run and is not loaded; one that also
// comes without threads runs in that form.
const idleSite = await siteWithThreadsOnly({
  'site-worker.js': "self.addEventListener('fetch', () => {});\n" });
testInBrowsers('a page its worker cannot isolate says why, after one reload', async (
  { browser, base, server }) => {
  const page = await openProgram(browser, base, threadsOnly);
  const gravity = await waitForState(page, ['ended', 'running'], 30_000);
  assert.equal(gravity.state, 'ended');
  assert.equal(gravity.exitCode, null);
  const message = await page.$eval('#message', (e) => e.textContent);
  assert.match(message, /cross-origin isolation/);
  assert.equal(gravity.error, message);
  assert.ok(await messageInCanvasPlace(page), 'the message in the canvas\'s place');
  assert.equal(await serviceWorkers(page), 1);
  const pages = server.requested.filter((url) => url.startsWith(`/${threadsOnly}.html`));
  assert.equal(pages.length, 2, 'loaded twice: ' + server.requested.join(' '));
  assert.equal(await page.evaluate(() => typeof window.gravityProgram), 'undefined',
    `${threadsOnly}.js not run`);
  await pageAge(page, 2500);
  assert.deepEqual(await gravityOf(page), gravity);
  assert.deepEqual(page.errors, []);
  await page.close();
}, { isolation: false, folder: idleSite });
testInBrowsers('a page its worker cannot isolate runs a program without threads', async (
  { browser, base, server }) => {
  const page = await openProgram(browser, base, 'swarmfall', { seed: 3 });
  await runsWithoutThreads(page, server, 'swarmfall');
  await page.close();
}, { isolation: false, folder: idleSite });
after(() => Promise.all([idleSite, threadsOnlySite].map((folder) =>
  rm(folder, { recursive: true, force: true }))));

// Keeps a weak reference to each WebAssembly memory the page makes or instantiates (the form
// without threads makes its memory inside the module, and exports it), before its scripts
// run: window.heldMemory() is the bytes of those still alive.
function watchMemories() {
  const memories = [];
  const Memory = WebAssembly.Memory;
  WebAssembly.Memory = function (descriptor) {
    const memory = new Memory(descriptor);
    memories.push(new WeakRef(memory));
    return memory;
  };
  const keepExported = (result) => {
    for (const value of Object.values((result.instance ?? result).exports)) {
      if (value instanceof Memory) memories.push(new WeakRef(value));
    }
    return result;
  };
  for (const name of ['instantiate', 'instantiateStreaming']) {
    const instantiate = WebAssembly[name];
    WebAssembly[name] = (...args) => instantiate(...args).then(keepExported);
  }
  window.heldMemory = () => [...new Set(memories.map((m) => m.deref()))]
    .reduce((sum, memory) => sum + (memory?.buffer.byteLength ?? 0), 0);
}

// Run again 20 times: the page holds one run's memory, a small one, whatever the number of
// runs, in each form (Chromium: the only one whose garbage collection a test can start); and
// the workers of the runs it stopped end (each would hold on to its run's memory), within
// moments: the browser ends them in its own time.
testInBrowsers('twenty runs of Run again hold the memory of one', async ({ browser, base, browserName }, t) => {
  if (browserName !== 'chromium') return t.skip('no garbage collection on request');
  for (const form of [{}, { threads: 0 }]) {
    await t.test(form.threads === 0 ? 'without threads' : 'threads', async () => {
      const page = await openProgram(browser, base, 'swarmfall', { seed: 42, freeze: 5, ...form },
        { beforeScripts: watchMemories });
      const session = await page.createCDPSession();
      const held = async () => {
        await session.send('HeapProfiler.collectGarbage');
        return page.evaluate(() => window.heldMemory());
      };
      const mb = 1 << 20;
      let first;
      let workersOfOne;
      for (let run = 1; run <= 20; run++) {
        await page.waitForFunction((n) => window.gravity.runs === n && window.gravity.state === 'paused',
          { timeout: 60_000, polling: 50 }, run);
        if (run === 1) [first, workersOfOne] = [await held(), page.workers().length];
        if (run < 20) await page.click('#run-again');
      }
      const last = await held();
      assert.ok(first > 0 && first <= 32 * mb, `one run holds ${first / mb} MB`);
      assert.equal(last, first, `after 20 runs ${last / mb} MB, after one ${first / mb} MB`);
      for (const deadline = Date.now() + 30_000; page.workers().length > workersOfOne;) {
        assert.ok(Date.now() < deadline, `${page.workers().length} workers after 20 runs, ` +
          `${workersOfOne} after one`);
        await sleep(100);
      }
      await page.close();
    });
  }
});

// The page runs `program` in its form without threads, says so, and loads only that form.
async function runsWithoutThreads(page, server, program) {
  await page.waitForFunction(() => / fps drawn /.test(document.getElementById('status')
    .textContent), { timeout: 30_000 });
  assert.match(await statusLine(page), new RegExp(`^${program} · running · .* · without threads$`));
  await loadsOnlyItsForm(page, server, program, true);
  assert.deepEqual(page.errors, []);
}

// Each form's page, with and without the font pack: only that form's files are asked for,
// and the progress counts their bytes; also in WebKitGTK as shipped, which takes the form
// without threads by itself. A form a session of its own, as its requests are counted.
async function loadOnlyTheirForm({ browser, base, server }, t, form) {
  for (const program of ['orrery', 'tribody']) {
    await t.test(program + form.suffix, async () => {
      const page = await openProgram(browser, base, program, form.query);
      await page.waitForFunction(() => window.gravityFrames.total > 0,
        { timeout: 30_000, polling: 50 });
      await loadsOnlyItsForm(page, server, program, form.name === 'without threads');
      await page.close();
    });
  }
}
for (const form of forms) {
  testInBrowsers(`pages${form.suffix} load only that form`,
    (session, t) => loadOnlyTheirForm(session, t, form));
}
testInShippedWebKit('pages load only the form they run', loadOnlyTheirForm);

// A browser that lacks what the program needs, on a page served isolated: the message names
// that very lack (not the isolation the page has), and the program never starts. A lack of
// threads alone stops only a program that has no form without them.
const lacks = [
  { lack: 'shared memory', take: () => delete window.SharedArrayBuffer,
    said: /lacks shared memory \(SharedArrayBuffer\)/, threadsLacking: true },
  { lack: 'WebAssembly threads', said: /lacks WebAssembly threads/, threadsLacking: true, take: () => {
    const Memory = WebAssembly.Memory;
    WebAssembly.Memory = function (descriptor) {
      if (descriptor.shared) throw new TypeError('no shared memory');
      return new Memory(descriptor);
    };
  } },
  { lack: 'SIMD', take: () => (WebAssembly.validate = () => false), said: /lacks WebAssembly SIMD/ },
];
testInBrowsers('a browser that lacks what the program needs is told what it lacks', async (
  { browser, base, server }, t) => {
  for (const { lack, take, said, threadsLacking } of lacks) {
    await t.test(lack, async () => {
      const page = await openProgram(browser, base, threadsOnly, {}, { beforeScripts: take });
      const gravity = await waitForState(page, ['ended', 'running'], 30_000);
      assert.deepEqual([gravity.state, gravity.exitCode], ['ended', null]);
      const message = await page.$eval('#message', (e) => e.textContent);
      assert.match(message, said);
      assert.doesNotMatch(message, /lacks cross-origin isolation/);
      assert.ok(await page.evaluate(() => window.crossOriginIsolated));
      assert.equal(await page.evaluate(() => typeof window.gravityProgram), 'undefined',
        `${threadsOnly}.js not run`);
      await page.close();
      if (!threadsLacking) return;
      const other = await openProgram(browser, base, 'swarmfall', { seed: 3 }, { beforeScripts: take });
      await runsWithoutThreads(other, server, 'swarmfall');
      await other.close();
    });
  }
}, { folder: threadsOnlySite });

// ?threads=0 asks for the form without threads, which a page without one says it lacks.
testInBrowsers('?threads=0 runs a program without threads where it has that form', async (
  { browser, base, server }) => {
  const page = await openProgram(browser, base, threadsOnly, { threads: 0 });
  const gravity = await waitForState(page, ['ended', 'running'], 30_000);
  assert.deepEqual([gravity.state, gravity.exitCode], ['ended', null]);
  assert.equal(gravity.error, `${threadsOnly} has no form without threads (?threads=0) yet.`);
  assert.equal(await page.evaluate(() => typeof window.gravityProgram), 'undefined',
    `${threadsOnly}.js not run`);
  await page.close();
  const other = await openProgram(browser, base, 'swarmfall', { seed: 3, threads: 0 });
  await runsWithoutThreads(other, server, 'swarmfall');
  await other.close();
}, { folder: threadsOnlySite });

// Without threads a program's sleep is a pause on the page's thread: lissajous sleeps 50 ms
// after each of its 60 turns, and the page's own tasks run meanwhile. The page counts the
// stalls of its thread while the program runs (gaps of 45 ms or more in a chain of 4 ms
// timers): a sleep that held the thread would make one every turn.
testInBrowsers('a sleep without threads lets the page go on meanwhile', async ({ browser, base }) => {
  const page = await openProgram(browser, base, 'lissajous', { threads: 0 });
  await waitForState(page, ['running']);
  await page.evaluate(() => {
    window.pageStalls = 0;
    let last = performance.now();
    const tick = () => {
      const now = performance.now();
      if (window.gravity.state !== 'running') return;
      if (now - last >= 45) window.pageStalls++;
      last = now;
      setTimeout(tick, 4);
    };
    setTimeout(tick, 4);
  });
  assert.equal((await waitForState(page, ['waiting', 'ended'], 60_000)).state, 'waiting');
  const stalls = await page.evaluate(() => window.pageStalls);
  assert.ok(stalls <= 6, `${stalls} stalls of the page's thread while lissajous drew its 60 turns`);
  assert.match(await statusLine(page), / · without threads$/);
  await page.close();
});

// A first visit to a host without the isolation headers (a plain static server): the page
// isolates itself through its worker and runs; the visitor's reload runs it again, isolated.
// Chromium may hand the reload the first, never isolated document from its back/forward
// cache. Each page in a browser of its own, as a first-time visitor's.
for (const browserName of browserNames) {
  test(`the first reload of a page on a static host runs it · ${browserName}`, async (context) => {
    const t = withSkips(context);
    for (const program of ['swarmfall', 'driftfield', 'orrery', 'showcase', 'tribody']) {
      await t.test(program, () => withBrowser(async ({ browser, base }) => {
        const page = await openProgram(browser, base, program);
        await waitForState(page, ['running']);
        await page.reload();
        await pageScriptStarted(page);
        const gravity = await waitForState(page, ['running', 'ended']);
        assert.deepEqual([gravity.state, gravity.error], ['running', null], JSON.stringify(gravity));
        assert.ok(await page.evaluate(() => window.crossOriginIsolated), 'isolated');
        assert.deepEqual(page.errors, []);
        await page.close();
      }, { server: 'python', browserName }));
    }
  });
}
