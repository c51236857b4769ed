// A hidden page rests: while another tab is in front, its program does not go on (its own
// counters, which it bumps as it works, stand still), and once the page is shown again it
// goes on where it was, to the very picture of a run never hidden. A display program (its
// presents) and a Graph program (tribody's steps done, counted by the batch it plots; also
// in its form without threads, where the page can hide it only while it pauses). The
// page is hidden as soon as the counter moves, well before the end point (orrery's presents
// are not held to the display's rate: some 2000 a second).
import assert from 'node:assert/strict';

import { canvasPixels, differences, openProgram, testInBrowsers, waitForState } from './browser.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const frameRateBox = { x: 0, y: 0, width: 48, height: 16 };  // orrery's, timing dependent

// Each program's end point: orrery stopped after a fixed number of frames, tribody's whole
// run (its forms plot the same pixels, but not in the same order: a picture after a number
// of plotted pixels depends on the form chosen).
const cases = [
  { program: 'orrery', query: { freeze: 3000 }, end: 'paused', counter: 'presents',
    skip: frameRateBox },
  { program: 'tribody', query: {}, end: 'waiting', counter: 'done', skip: null },
  { program: 'tribody', query: { threads: 0 }, end: 'waiting', counter: 'done', skip: null },
];

const counter = (page, name) => page.evaluate((n) => window.gravityCounters()?.[n] ?? 0, name);

testInBrowsers('a hidden page\'s program rests and then goes on as if never hidden', async (
  { browser, base }, t) => {
  for (const c of cases) {
    await t.test(c.program + (c.query.threads === 0 ? ' without threads' : ''), async () => {
      const reference = await openProgram(browser, base, c.program, c.query);
      await waitForState(reference, [c.end], 120_000);
      const unhidden = await canvasPixels(reference);
      await reference.close();

      const page = await openProgram(browser, base, c.program, c.query);
      await page.waitForFunction((n) => window.gravityCounters()?.[n] > 0,
        { timeout: 60_000, polling: 10 }, c.counter);
      const front = await browser.newPage();
      await front.bringToFront();
      assert.equal(await page.evaluate(() => document.visibilityState), 'hidden');
      await sleep(200);  // the program ends the step or frame under way
      const resting = await counter(page, c.counter);
      await sleep(1000);
      assert.equal(await counter(page, c.counter), resting, 'the program went on while hidden');
      assert.equal((await page.evaluate(() => window.gravity.state)), 'running');

      await page.bringToFront();
      await front.close();
      await waitForState(page, [c.end], 120_000);
      assert.ok(await counter(page, c.counter) > resting, 'it went on once shown');
      const found = differences(await canvasPixels(page), unhidden, c.skip);
      assert.equal(found.count, 0, JSON.stringify(found));
      await page.close();
    });
  }
});
