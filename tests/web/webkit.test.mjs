// WebKitGTK as shipped offers no shared memory, even on a cross-origin isolated page: the
// page says that this is what it lacks (not the isolation it has), and runs no program.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { openProgram, waitForState, withBrowser } from './browser.mjs';

test('WebKitGTK without shared memory is told that it lacks shared memory', () =>
  withBrowser(async ({ browser, base }) => {
    const page = await openProgram(browser, base, 'swarmfall');
    const gravity = await waitForState(page, ['ended', 'running'], 30_000);
    assert.deepEqual([gravity.state, gravity.exitCode], ['ended', null]);
    assert.deepEqual(await page.evaluate(() => [window.crossOriginIsolated,
      typeof SharedArrayBuffer]), [true, 'undefined']);
    assert.match(await page.$eval('#message', (e) => e.textContent),
      /^This browser cannot run swarmfall here: it lacks shared memory \(SharedArrayBuffer\)/);
    assert.equal(await page.evaluate(() => typeof window.gravityProgram), 'undefined',
      'swarmfall.js not run');
    await page.close();
  }, { browserName: 'webkit', sharedMemory: false }));
