// The pages in each browser: how a program starts and ends there (keys, a malformed seed, a
// run-time error) and what a browser that cannot run it shows. Enter at tribody's end is
// tested with its picture there (pixels.test.mjs), to run it once. How a page served
// without the isolation headers isolates itself is tested with its picture there too.
import assert from 'node:assert/strict';
import { mkdtemp, readdir, rm, symlink, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after } from 'node:test';

import {
  errorSite, gravityOf, nativeBin, openProgram, run, site, startXvfb, statusLine,
  testInBrowsers, waitForState,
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

// The service workers the page registered (none where the server isolates it).
const serviceWorkers = (page) => page.evaluate(() =>
  navigator.serviceWorker.getRegistrations().then((all) => all.length));

testInBrowsers('pages', async ({ browser, base }, t) => {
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
    assert.equal(await serviceWorkers(page), 0, 'isolated by the server: no service worker');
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

// Each run-time error ends the page with the Linux program's exit code and first line (but
// for the address), shown under the canvas and on the console.
testInBrowsers('run-time errors reach the page', async ({ browser, base }, t) => {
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

// The site with a service worker that leaves every response as it is: a page it cannot
// isolate (as in a browser that keeps the headers of a worker's responses from counting).
async function siteWithIdleWorker() {
  const folder = await mkdtemp(path.join(tmpdir(), 'gravity-idle-worker-'));
  for (const name of await readdir(site)) {
    if (name !== 'isolation-worker.js') await symlink(path.join(site, name), path.join(folder, name));
  }
  await writeFile(path.join(folder, 'isolation-worker.js'),
    "self.addEventListener('fetch', () => {});\n");
  return folder;
}

// Loaded once more through the worker and still not isolated, the page is not loaded again:
// it says why it cannot run and loads no program.
const idleSite = await siteWithIdleWorker();
testInBrowsers('a page its worker cannot isolate says why, after one reload', async (
  { browser, base, server }) => {
  const page = await openProgram(browser, base, 'swarmfall');
  const gravity = await waitForState(page, ['ended', 'running'], 30_000);
  assert.equal(gravity.state, 'ended');
  assert.equal(gravity.exitCode, null);
  const message = await page.$eval('#message', (e) => e.textContent);
  assert.match(message, /cross-origin isolation/);
  assert.equal(gravity.error, message);
  assert.ok(await page.$eval('#screen', (e) => e.hidden), 'no empty canvas');
  assert.equal(await serviceWorkers(page), 1);
  const pages = server.requested.filter((url) => url.startsWith('/swarmfall.html'));
  assert.equal(pages.length, 2, 'loaded twice: ' + server.requested.join(' '));
  assert.ok(!server.requested.includes('/swarmfall.js'), 'swarmfall.js not loaded');
  assert.deepEqual(await gravityOf(page), gravity);
  await page.close();
}, { isolation: false, folder: idleSite });
after(() => rm(idleSite, { recursive: true, force: true }));
