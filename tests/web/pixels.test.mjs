// Each program's page, seeded and stopped at a fixed point, shows exactly the picture the Linux
// program shows at that point: a screenshot of the canvas against a capture of the native
// window taken in this run, pixel for pixel; in each browser, and served with the isolation
// headers or (through the site's service worker) without them. swarmfall and orrery draw their frame rate at the
// top left (timing dependent): all the rest must be the same, and there the text's rows must
// be (every digit of the font spans the same rows, whichever digits were drawn).
import assert from 'node:assert/strict';

import {
  canvasPicture, differences, forms, nativePicture, openProgram, pressKey, readingInput,
  statusLine, testInBrowsers, testInShippedWebKit, waitForState,
} from './browser.mjs';

const frameRateBox = { x: 0, y: 0, width: 48, height: 16 };
const white = 0xffffff;

// tribody runs to its wait for Enter (which then ends it, exit code 0); the others stop after
// `freeze` frames (display programs: presents; Graph programs: plotted pixels). The Linux
// program runs first; the page gets a screen of its window's size (tribody's fills it).
// `forms` lists the forms a page runs the case in: with threads (the default), and the
// program's form without them (?threads=0).
const cases = [
  { program: 'tribody', until: 'waiting', atEnd: readingInput, screen: '1024x768',
    forms: ['threads', 'without threads'] },
  { program: 'driftfield', seed: 7, freeze: 441 * 30 },
  { program: 'swarmfall', seed: 42, freeze: 40, textBox: frameRateBox,
    forms: ['threads', 'without threads'] },
  { program: 'orrery', freeze: 300, textBox: frameRateBox, forms: ['threads', 'without threads'] },
];

function nativeEnv({ seed, freeze }) {
  const env = {};
  if (seed !== undefined) env.GRAVITY_SEED = String(seed);
  if (freeze !== undefined) env.GRAVITY_FREEZE_AFTER = String(freeze);
  return env;
}

// The rows of `box` that hold a white pixel.
function whiteRows(picture, box) {
  const rows = [];
  for (let y = box.y; y < box.y + box.height; y++) {
    for (let x = box.x; x < box.x + box.width; x++) {
      if (picture.pixels[y * picture.width + x] === white) {
        rows.push(y);
        break;
      }
    }
  }
  return rows;
}

// The Linux picture of a case, taken once for all the browsers and servers of this run.
const linuxPictures = new Map();
function linuxPicture(c) {
  if (!linuxPictures.has(c)) {
    linuxPictures.set(c, nativePicture(c.program, nativeEnv(c), { atEnd: c.atEnd, screen: c.screen }));
  }
  return linuxPictures.get(c);
}

// Runs case `c` in a page of `base`, in `form` (one of browser.mjs's forms), and compares its
// picture with the Linux one.
async function comparePictures(browser, base, c, form = forms[0]) {
  const linux = await linuxPicture(c);
  assert.ok(new Set(linux.pixels).size > 1, 'the Linux picture shows something');
  const query = { screen: `${linux.width}x${linux.height}` };
  if (c.seed !== undefined) query.seed = c.seed;
  if (c.freeze !== undefined) query.freeze = c.freeze;
  const page = await openProgram(browser, base, c.program, { ...query, ...form.query });
  const gravity = await waitForState(page, [c.until ?? 'paused', 'ended'], 300_000);
  assert.equal(gravity.state, c.until ?? 'paused', JSON.stringify(gravity));
  assert.equal((await statusLine(page)).endsWith(' · without threads'), form.name === 'without threads',
    await statusLine(page));
  const web = await canvasPicture(page);
  if (c.until === 'waiting') {
    await pressKey(page, 'Enter');
    assert.deepEqual(await waitForState(page, ['ended'], 10_000),
      { state: 'ended', exitCode: 0, error: null, runs: 1 });
  }
  const isolated = await page.evaluate(() => ({ isolated: window.crossOriginIsolated,
    throughWorker: navigator.serviceWorker.controller !== null }));
  await page.close();
  const found = differences(web, linux, c.textBox);
  assert.equal(found.count, 0, JSON.stringify(found));
  if (c.textBox) {
    const rows = whiteRows(linux, c.textBox);
    assert.ok(rows.length > 0, 'the frame rate on Linux');
    assert.deepEqual(whiteRows(web, c.textBox), rows, 'the frame rate\'s rows');
  }
  return isolated;
}

// Served with the headers: the first page comes straight from the server and registers the
// site's worker (for offline visits), through which the pages after it come.
testInBrowsers('each page shows the Linux picture', async ({ browser, base }, t) => {
  let pages = 0;
  for (const c of cases) {
    for (const form of forms.filter((f) => (c.forms ?? ['threads']).includes(f.name))) {
      const throughWorker = pages++ > 0;
      await t.test(c.program + form.suffix, async () => {
        assert.deepEqual(await comparePictures(browser, base, c, form),
          { isolated: true, throughWorker });
      });
    }
  }
});

// A static host that cannot send the headers (serve-web --no-isolation, Python's server):
// the page isolates itself through its service worker, then runs as with them.
const swarmfall = cases.find((c) => c.program === 'swarmfall');
for (const server of [{ isolation: false }, { server: 'python' }]) {
  const name = server.server ?? 'serve-web --no-isolation';
  testInBrowsers(`served by ${name}, the page shows the Linux picture`, async ({ browser, base }) => {
    assert.deepEqual(await comparePictures(browser, base, swarmfall),
      { isolated: true, throughWorker: true });
  }, server);
}

// WebKitGTK as shipped has no shared memory: the page of each program that has a form without
// threads runs that form by itself, and shows the Linux picture.
testInShippedWebKit('each page without threads shows the Linux picture', async (
  { browser, base }, t, form) => {
  for (const c of cases.filter((each) => each.forms?.includes(form.name))) {
    await t.test(c.program, async () => {
      assert.equal((await comparePictures(browser, base, c, form)).isolated, true);
    });
  }
});
