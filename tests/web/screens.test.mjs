// The pages on screens of every size: the canvas is always wholly visible, its aspect kept,
// shrunk to fit a narrow window or a phone (laid out at the phone's own width, with text
// large enough to read), and enlarged by a whole factor, pixels kept square, where there is
// room; it, the buttons and the status under it stay put from the first paint to the
// program's end; a pointer on it reaches the program in the program's own pixels.
import assert from 'node:assert/strict';
import { canvasPixels, openProgram, testInBrowsers, waitForState } from './browser.mjs';

const phone = { width: 393, height: 851, deviceScaleFactor: 2.75, isMobile: true, hasTouch: true };
const cases = [
  { name: 'a 400 x 800 window', viewport: { width: 400, height: 800 }, program: 'tribody' },
  { name: 'a 400 x 800 window', viewport: { width: 400, height: 800 }, program: 'swarmfall' },
  { name: 'a phone', viewport: phone, program: 'tribody' },
  { name: 'a phone', viewport: phone, program: 'showcase' },
  { name: 'a phone turned sideways', program: 'orrery',
    viewport: { ...phone, width: phone.height, height: phone.width } },
  { name: 'a wide window', viewport: { width: 1920, height: 1400 }, program: 'showcase', factor: 2 },
  { name: 'a window of its size', viewport: { width: 1100, height: 1000 }, program: 'tribody', factor: 1 },
];

// Where the page shows its canvas and what it lays out around it.
function layout() {
  const canvas = document.getElementById('screen');
  const box = canvas.getBoundingClientRect();
  return {
    box: { left: box.left, top: box.top, right: box.right, bottom: box.bottom,
      width: box.width, height: box.height },
    pixels: { width: canvas.width, height: canvas.height },
    window: { width: innerWidth, height: innerHeight },
    pageWidth: document.documentElement.scrollWidth,
    rendering: getComputedStyle(canvas).imageRendering,
    statusFont: parseFloat(getComputedStyle(document.getElementById('status')).fontSize),
    buttonHeight: document.getElementById('run-again').getBoundingClientRect().height,
  };
}

// A case's screen: a phone where the browser can play one (Chromium), else a window of its
// size.
function viewportIn(browserName, c) {
  return browserName === 'chromium' ? c.viewport
    : { width: c.viewport.width, height: c.viewport.height };
}

testInBrowsers('the canvas is wholly visible on every screen', async (
  { browser, base, browserName }, t) => {
  for (const c of cases) {
    await t.test(`${c.program} in ${c.name}`, async () => {
      const page = await openProgram(browser, base, c.program, {},
        { viewport: viewportIn(browserName, c) });
      await waitForState(page, ['running']);
      const seen = await page.evaluate(layout);
      const { box, pixels } = seen;
      assert.equal(seen.window.width, c.viewport.width, 'laid out at the screen\'s own width');
      assert.ok(box.left >= 0 && box.top >= 0 && box.right <= seen.window.width &&
        box.bottom <= seen.window.height, JSON.stringify(seen));
      assert.ok(seen.pageWidth <= seen.window.width, 'nothing to scroll sideways');
      assert.ok(Math.abs(box.width / box.height - pixels.width / pixels.height) < 0.01,
        'the aspect kept');
      if (c.factor !== undefined) {
        assert.deepEqual([box.width, box.height],
          [pixels.width * c.factor, pixels.height * c.factor]);
        assert.equal(seen.rendering, 'pixelated');
      } else {
        // Shrunk, it still fills the width or the height it has.
        assert.ok(box.width >= seen.window.width - 40 || box.height >= seen.window.height / 2,
          JSON.stringify(seen));
      }
      assert.ok(seen.statusFont >= 12, 'readable text');
      assert.ok(seen.buttonHeight >= 36, 'buttons a finger can hit');
      await page.close();
    });
  }
});

// Nothing moves from the page's first paint to its program's end, so that a finger aimed at
// a button as the page opens lands on it: not when the program starts, nor when the status
// line gains its frame rates or tribody its steps, nor when a key ends the program and the
// key buttons give way to Run again. The places are taken at the first frame in which the
// page shows anything (before the page's own scripts run), and Chromium's own count of
// layout shifts must stay at (nearly) nothing.
function recordPlacesAtFirstPaint() {
  const ids = () => ['screen', 'controls', 'status', 'progress-line',
    ...[...document.querySelectorAll('button')].map((button) => button.id)];
  window.placesNow = () => Object.fromEntries(ids().map((id) => {
    const box = document.getElementById(id).getBoundingClientRect();
    return [id, { left: box.left, top: box.top, width: box.width, height: box.height }];
  }));
  window.placesAtFirstPaint = null;
  const look = () => {
    const shown = document.body && getComputedStyle(document.body).visibility === 'visible';
    if (shown) window.placesAtFirstPaint = window.placesNow();
    else requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
  window.layoutShift = 0;
  if (PerformanceObserver.supportedEntryTypes.includes('layout-shift')) {
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.layoutShift += entry.value;
    }).observe({ type: 'layout-shift', buffered: true });
  }
}

// Each program once, with the key that ends it where it has one (tribody and lissajous take
// it once their drawing is done).
const placeCases = [
  { program: 'tribody', viewport: phone, key: 'Enter' },
  { program: 'driftfield', viewport: { width: 400, height: 800 } },
  { program: 'swarmfall', viewport: { width: 400, height: 800 }, key: 'Escape' },
  { program: 'orrery', viewport: { ...phone, width: phone.height, height: phone.width } },
  { program: 'showcase', viewport: phone, key: 'Escape' },
  { program: 'lissajous', viewport: { width: 1920, height: 1400 }, key: 'Enter' },
];

testInBrowsers('nothing moves from the first paint to the program\'s end', async (
  { browser, base, browserName }, t) => {
  for (const c of placeCases) {
    await t.test(`${c.program} in ${c.viewport.width} x ${c.viewport.height}`, async () => {
      const page = await openProgram(browser, base, c.program, {},
        { viewport: viewportIn(browserName, c), beforeScripts: recordPlacesAtFirstPaint });
      // The status line whole: both frame rates (a Graph program has one) and tribody's steps.
      await page.waitForFunction((program) => {
        const status = document.getElementById('status').textContent;
        if (program === 'tribody') return document.getElementById('progress').value > 0;
        return / fps (drawn|shown)/.test(status);
      }, { timeout: 60_000, polling: 50 }, c.program);
      const atFirstPaint = await page.evaluate(() => window.placesAtFirstPaint);
      assert.deepEqual(await page.evaluate(() => window.placesNow()), atFirstPaint, 'running');
      if (c.key) {
        if (c.key === 'Enter') await waitForState(page, ['waiting'], 120_000);
        await page.click(`#key-${c.key}`);
        await waitForState(page, ['ended']);
        assert.deepEqual(await page.evaluate(() => window.placesNow()), atFirstPaint, 'ended');
      }
      const shift = await page.evaluate(() => window.layoutShift);
      assert.ok(shift <= 0.01, `layout shift ${shift}`);
      await page.close();
    });
  }
});

// showcase writes where the pointer is ("mouse: x, y") in the box below; a pointer on its
// canvas, however large the page shows it, reaches it in the program's own pixels. The box
// is compared between a phone (shrunk canvas, a tap where the browser can give one) and a
// wide window (the canvas at 2x, the mouse), each pointed at the same program pixel.
const mouseText = { x: 200, y: 436, width: 200, height: 28 };

function boxOf(picture, area) {
  const rows = [];
  for (let y = area.y; y < area.y + area.height; y++) {
    const from = y * picture.width + area.x;
    rows.push(Array.from(picture.pixels.subarray(from, from + area.width)));
  }
  return rows;
}

// Polls the box until `wanted(box)`; returns the box then.
async function mouseTextWhen(page, wanted, what) {
  for (const deadline = Date.now() + 30_000; Date.now() < deadline;) {
    const now = boxOf(await canvasPixels(page), mouseText);
    if (wanted(now)) return now;
  }
  throw new Error(what);
}

// Along one axis, a whole page pixel (the browser gives pointer positions in whole page
// pixels) well inside program pixel `target`, or null where none is: the canvas starts at
// `start` and shows `pixels` program pixels in `size` page pixels.
function wholePointIn(start, size, pixels, target) {
  const centre = start + (target + 0.5) * size / pixels;
  for (const point of [Math.floor(centre), Math.ceil(centre)]) {
    const at = (point - start) * pixels / size - target;
    if (at >= 0.2 && at <= 0.8) return point;
  }
  return null;
}

// The first program pixel from `first` on with a whole page pixel well inside it.
function firstPointable(start, size, pixels, first) {
  for (let target = first; target < first + 8; target++) {
    const point = wholePointIn(start, size, pixels, target);
    if (point !== null) return { target, point };
  }
  throw new Error(`no whole page pixel well inside program pixels ${first}-${first + 7}`);
}

// Points at program pixel `wanted` (or the first pointable one from it on); returns the
// program pixel pointed at and the box once showcase has written it.
async function mouseTextAfterPointing(page, touch, wanted) {
  await waitForState(page, ['running']);
  const before = await mouseTextWhen(page, (rows) => new Set(rows.flat()).size > 1,
    'showcase never wrote where the pointer is');
  const box = await page.$eval('#screen', (canvas) => {
    const b = canvas.getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  const x = firstPointable(box.left, box.width, 640, wanted.x);
  const y = firstPointable(box.top, box.height, 480, wanted.y);
  if (touch) await page.touchscreen.tap(x.point, y.point);
  else await page.mouse.move(x.point, y.point);
  await mouseTextWhen(page, (rows) => JSON.stringify(rows) !== JSON.stringify(before),
    'the pointer never reached showcase');
  await page.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(resolve))));
  return { pixel: { x: x.target, y: y.target }, text: boxOf(await canvasPixels(page), mouseText) };
}

testInBrowsers('a pointer on a scaled canvas reaches the program at its own pixels', async (
  { browser, base, browserName }) => {
  const touch = browserName === 'chromium';
  const small = await openProgram(browser, base, 'showcase', {},
    { viewport: touch ? phone : { width: phone.width, height: phone.height } });
  const onPhone = await mouseTextAfterPointing(small, touch, { x: 480, y: 240 });
  const wide = await openProgram(browser, base, 'showcase', {},
    { viewport: { width: 1920, height: 1400 } });
  const onWide = await mouseTextAfterPointing(wide, false, onPhone.pixel);
  assert.deepEqual(onWide.pixel, onPhone.pixel);
  const wideText = onWide.text.flat();
  const differing = onPhone.text.flat().filter((pixel, i) => pixel !== wideText[i]);
  assert.equal(differing.length, 0, 'the phone and the wide window name different places');
  await small.close();
  await wide.close();
});
