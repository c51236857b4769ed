// WebKitGTK as shipped offers no shared memory, even on a cross-origin isolated page: the
// page of a program that needs threads says that this is what it lacks (not the isolation it
// has), and runs no program; a program that also comes without threads runs in that form,
// and shows the Linux program's picture (but for its frame rate, which depends on timing).
import assert from 'node:assert/strict';
import { rm } from 'node:fs/promises';
import { test } from 'node:test';

import {
  canvasPicture, differences, loadsOnlyItsForm, nativePicture, openProgram, siteWithThreadsOnly,
  statusLine, threadsOnly, waitForState, withBrowser,
} from './browser.mjs';

const frameRateBox = { x: 0, y: 0, width: 48, height: 16 };

test('WebKitGTK without shared memory is told that it lacks it, or runs without threads', async (t) => {
  const folder = await siteWithThreadsOnly();
  t.after(() => rm(folder, { recursive: true, force: true }));
  await withBrowser(async ({ browser, base, server }) => {
    const page = await openProgram(browser, base, threadsOnly);
    const gravity = await waitForState(page, ['ended', 'running'], 30_000);
    assert.deepEqual([gravity.state, gravity.exitCode], ['ended', null]);
    assert.deepEqual(await page.evaluate(() => [window.crossOriginIsolated,
      typeof SharedArrayBuffer]), [true, 'undefined']);
    const lacking = 'it lacks shared memory \\(SharedArrayBuffer\\)';
    assert.match(await page.$eval('#message', (e) => e.textContent),
      new RegExp(`^This browser cannot run ${threadsOnly} here: ${lacking}`));
    assert.equal(await page.evaluate(() => typeof window.gravityProgram), 'undefined',
      `${threadsOnly}.js not run`);
    assert.deepEqual(server.requested.filter((file) => file.startsWith(`/${threadsOnly}.`)),
      [`/${threadsOnly}.html`], `nothing of ${threadsOnly} asked for but its page`);
    await page.close();

    const linux = await nativePicture('swarmfall',
      { GRAVITY_SEED: '42', GRAVITY_FREEZE_AFTER: '40' });
    const other = await openProgram(browser, base, 'swarmfall',
      { seed: 42, freeze: 40, screen: `${linux.width}x${linux.height}` });
    assert.deepEqual(await waitForState(other, ['paused', 'ended'], 60_000),
      { state: 'paused', exitCode: null, error: null, runs: 1 });
    assert.equal(await statusLine(other), 'swarmfall · paused · seed 42 · without threads');
    await loadsOnlyItsForm(other, server, 'swarmfall', true);
    const found = differences(await canvasPicture(other), linux, frameRateBox);
    assert.equal(found.count, 0, JSON.stringify(found));
    await other.close();
  }, { browserName: 'webkit', sharedMemory: false, folder });
});
