// The pages in headless Chromium: how a program starts and ends there (keys, a malformed
// seed, a run-time error) and what a browser that cannot run it shows. Enter at tribody's
// end is tested with its picture there (pixels.test.mjs), to run it once.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';

import {
  errorSite, gravityOf, nativeBin, openProgram, run, startXvfb, statusLine,
  waitForState, withBrowser,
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

test('pages', async (t) => {
  await withBrowser(async ({ browser, base }) => {
    await t.test('Escape ends swarmfall with exit code 0', async () => {
      const page = await openProgram(browser, base, 'swarmfall', { seed: 42 });
      await waitForState(page, ['running']);
      await page.waitForFunction(() => /\d+ frames/.test(document.getElementById('status')
        .textContent), { timeout: 30_000 });
      const status = await statusLine(page);
      assert.match(status, /^swarmfall · running · \d+ fps · \d+ frames · seed 42$/);
      // Held like a finger would hold it: a frame's drain must end on the key-down itself.
      await page.focus('#screen');
      await page.keyboard.down('Escape');
      const gravity = await waitForState(page, ['ended'], 10_000);
      await page.keyboard.up('Escape');
      assert.deepEqual(gravity, { state: 'ended', exitCode: 0, error: null });
      await page.close();
    });

    // The page reports what the Linux program reports for the same seed.
    for (const seed of ['-1', '', '18446744073709551616', '4x2']) {
      await t.test(`a malformed seed "${seed}" ends the page as on Linux`, async () => {
        const linux = await nativeEnd(path.join(nativeBin, 'driftfield'), { GRAVITY_SEED: seed });
        assert.equal(linux.code, 2);
        const page = await openProgram(browser, base, 'driftfield', { seed });
        const gravity = await waitForState(page, ['ended', 'running'], 30_000);
        assert.deepEqual(gravity, { state: 'ended', exitCode: 2, error: linux.firstLine });
        assert.equal(await page.$eval('#message', (e) => e.textContent), linux.firstLine);
        assert.ok(page.consoleLines.includes(linux.firstLine), 'the message is on the console');
        await page.close();
      });
    }
  });
});

// Each run-time error ends the page with the Linux program's exit code and first line (but
// for the address), shown under the canvas and on the console.
test('run-time errors reach the page', async (t) => {
  await withBrowser(async ({ browser, base }) => {
    for (const code of [201, 203, 207, 215]) {
      await t.test(`run-time error ${code}`, async () => {
        const linux = await nativeEnd(process.env.GRAVITY_RUN_ERROR, { GRAVITY_SEED: code });
        assert.equal(linux.code, code);
        assert.match(linux.firstLine, new RegExp(`^Runtime error ${code} at \\$[0-9A-F]+$`));
        const page = await openProgram(browser, base, 'run_error', { seed: code });
        const gravity = await waitForState(page, ['ended'], 30_000);
        assert.equal(gravity.exitCode, code);
        assert.equal(withoutAddress(gravity.error), withoutAddress(linux.firstLine));
        assert.equal(await page.$eval('#message', (e) => e.textContent), gravity.error);
        assert.ok(page.consoleLines.includes(gravity.error), 'the report is on the console');
        await page.close();
      });
    }
  }, { folder: errorSite });
});

test('without cross-origin isolation the page says why and loads no program', async () => {
  await withBrowser(async ({ browser, base }) => {
    const page = await openProgram(browser, base, 'swarmfall');
    const gravity = await waitForState(page, ['ended', 'running'], 30_000);
    assert.equal(gravity.state, 'ended');
    assert.equal(gravity.exitCode, null);
    const message = await page.$eval('#message', (e) => e.textContent);
    assert.match(message, /cross-origin isolation/);
    assert.equal(gravity.error, message);
    assert.ok(await page.$eval('#screen', (e) => e.hidden), 'no empty canvas');
    const loaded = await page.evaluate(() => [...document.scripts].map((s) => s.src));
    assert.ok(!loaded.some((src) => src.endsWith('swarmfall.js')), 'swarmfall.js not loaded');
    assert.deepEqual(await gravityOf(page), gravity);
    await page.close();
  }, { isolation: false });
});
