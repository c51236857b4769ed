// The site's service worker keeps what a page used: a page seen once opens and runs again with
// the server gone, from a server that sends the isolation headers and from one that does not
// (where the worker isolates the page). And never stale: once a changed site is deployed, the
// next visit has all of the new one (page and scripts alike) and the old cache is dropped.
import assert from 'node:assert/strict';
import { after } from 'node:test';
import { copyFile, mkdtemp, readdir, readFile, rm, symlink, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { openProgram, pageScriptStarted, site, testInBrowsers, waitForState } from './browser.mjs';

// A page seen once, its files kept for offline visits (swarmfall: it also loads the fonts).
async function seenOnce(browser, base) {
  const page = await openProgram(browser, base, 'swarmfall', { seed: 3 });
  await waitForState(page, ['running']);
  await page.waitForFunction(() => window.gravitySite.offline === true,
    { timeout: 30_000, polling: 50 });
  return page;
}

function stop(server) {
  server.close();
  server.closeAllConnections();
}

for (const isolation of [true, false]) {
  const name = isolation ? 'with the isolation headers' : 'without them';
  testInBrowsers(`a page seen once runs with the server gone (served ${name})`, async (
    { browser, base, server }) => {
    const seen = await seenOnce(browser, base);
    const address = seen.url();
    await seen.close();
    stop(server);
    const page = await browser.newPage();
    await page.goto(address);
    await pageScriptStarted(page);
    assert.equal((await waitForState(page, ['running', 'ended'])).state, 'running',
      await page.$eval('#message', (e) => e.textContent));
    assert.equal(await page.evaluate(() => window.crossOriginIsolated), true);
    await page.close();
  }, { isolation });
}

// A copy of the site whose files this test changes: links to the built files but for those
// it rewrites, which each run of the test starts from as built.
const rewritten = ['site-worker.js', 'swarmfall.html', 'gravity.js'];
async function siteCopy() {
  const folder = await mkdtemp(path.join(tmpdir(), 'gravity-deploy-'));
  for (const name of await readdir(site)) {
    if (!rewritten.includes(name)) await symlink(path.join(site, name), path.join(folder, name));
  }
  return folder;
}
const deployed = await siteCopy();
async function deployAsBuilt() {
  for (const name of rewritten) await copyFile(path.join(site, name), path.join(deployed, name));
}
after(() => rm(deployed, { recursive: true, force: true }));

// A new version of the site, as a build makes it: a changed page and script, and the worker
// with the new version.
async function deployNewVersion() {
  const change = async (name, edit) => {
    const file = path.join(deployed, name);
    await writeFile(file, edit(await readFile(file, 'utf8')));
  };
  await change('swarmfall.html', (text) => text.replace('<title>swarmfall</title>',
    '<title>swarmfall, new</title>'));
  await change('gravity.js', (text) => text + '\nwindow.gravitySiteNew = true;\n');
  await change('site-worker.js', (text) => text.replace(/siteVersion = '([^']*)'/,
    (all, version) => `siteVersion = '${version}-new'`));
}

testInBrowsers('the visit after a new version is deployed has all of it', async (
  { browser, base }) => {
  await deployAsBuilt();
  const first = await seenOnce(browser, base);
  const version = () => first.evaluate(() => caches.keys());
  const oldCaches = await version();
  await first.close();
  await deployNewVersion();
  const page = await openProgram(browser, base, 'swarmfall', { seed: 3 });
  await waitForState(page, ['running']);
  assert.deepEqual(await page.evaluate(() => [document.title, window.gravitySiteNew]),
    ['swarmfall, new', true]);
  await page.waitForFunction((old) => caches.keys().then((now) =>
    !now.some((name) => old.includes(name))), { timeout: 30_000, polling: 100 }, oldCaches);
  await page.close();
}, { folder: deployed });
