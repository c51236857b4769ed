// The site's service worker keeps what a page used: a page seen once opens again with no
// request to the server, and runs with the server gone, from a server that sends the isolation
// headers and from one that does not (where the worker isolates the page). And never stale:
// once a changed site is deployed, the browser finds the new worker after the next visit, and
// the visit after that has all of the new site (page and scripts alike); no page mixes files of
// the two, and the old cache is dropped.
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

// The requests the server gets from here on, but for the browser's own update check of the
// service worker (it says so in its Service-Worker header, and the page does not wait for it).
function pageRequests(server) {
  const asked = [];
  server.on('request', (request) => {
    if (request.headers['service-worker'] !== 'script') asked.push(request.url);
  });
  return asked;
}

for (const isolation of [true, false]) {
  const name = isolation ? 'with the isolation headers' : 'without them';
  testInBrowsers(`a page seen once opens again with no request (served ${name})`, async (
    { browser, base, server }) => {
    await (await seenOnce(browser, base)).close();
    const asked = pageRequests(server);
    const page = await seenOnce(browser, base);
    assert.deepEqual(asked, []);
    assert.equal(await page.evaluate(() => window.crossOriginIsolated), true);
    await page.close();
  }, { isolation });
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

const newSuffix = '-new';  // of the new version, after the one built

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
    (all, version) => `siteVersion = '${version}${newSuffix}'`));
}

// The page's title, the new version's mark in gravity.js, and whether gravity.js fetched now
// has it.
const versionSeen = (page) => page.evaluate(async () => [document.title,
  window.gravitySiteNew === true,
  (await (await fetch('gravity.js')).text()).includes('window.gravitySiteNew')]);
const versionCaches = () => caches.keys().then((all) =>
  all.filter((name) => name.startsWith('gravity-site-')));
const oldVersion = ['swarmfall', false, false];
const newVersion = ['swarmfall, new', true, true];

testInBrowsers('a new version is all there on the visit after the one that finds it', async (
  { browser, base, server }) => {
  await deployAsBuilt();
  const first = await seenOnce(browser, base);
  const oldCaches = await first.evaluate(versionCaches);
  assert.equal(oldCaches.length, 1);
  await first.close();
  await deployNewVersion();
  const second = await openProgram(browser, base, 'swarmfall', { seed: 3 });
  await waitForState(second, ['running']);
  assert.deepEqual(await versionSeen(second), oldVersion, 'the visit that finds the new one');
  // The browser has found the new worker and installed it (its cache is there, and it is no
  // longer installing). Chromium lets it take over at once, Firefox once the old one is idle
  // (here when the old page is closed): the next page is the new version either way.
  await second.waitForFunction(async (name) => (await caches.keys()).includes(name) &&
    (await navigator.serviceWorker.getRegistration()).installing === null,
  { timeout: 30_000, polling: 50 }, oldCaches[0] + newSuffix);
  const third = await openProgram(browser, base, 'swarmfall', { seed: 3 });
  await waitForState(third, ['running']);
  assert.deepEqual(await versionSeen(third), newVersion, 'the next visit');
  assert.deepEqual(await versionSeen(second), oldVersion, 'the page of the old version, still open');
  await second.close();
  await third.close();
  stop(server);
  const offline = await openProgram(browser, base, 'swarmfall', { seed: 3 });
  await waitForState(offline, ['running']);
  assert.deepEqual(await offline.evaluate(() => [document.title, window.gravitySiteNew]),
    newVersion.slice(0, 2), 'the new version, offline');
  await offline.waitForFunction((old) => caches.keys().then((now) =>
    !now.some((name) => old.includes(name))), { timeout: 30_000, polling: 100 }, oldCaches);
  assert.equal((await offline.evaluate(versionCaches)).length, 1);
  await offline.close();
}, { folder: deployed });

// A new worker that cannot fetch the new version whole (the line to the server breaks on one
// of its files) is not installed: the old version goes on, whole, and the browser's next
// check installs the new one.
testInBrowsers('a new version not fetched whole waits for the next check', async (
  { browser, base, server }) => {
  await deployAsBuilt();
  const first = await seenOnce(browser, base);
  const newCache = (await first.evaluate(versionCaches))[0] + newSuffix;
  await first.close();
  await deployNewVersion();
  let broken = 0;
  server.prependListener('request', (request) => {
    if (broken >= 0 && request.url === '/fonts.tar') {
      broken++;
      request.socket.destroy();
    }
  });
  const second = await openProgram(browser, base, 'swarmfall', { seed: 3 });
  for (const deadline = Date.now() + 30_000; broken === 0;) {
    assert.ok(Date.now() < deadline, 'the new worker asked for the font pack');
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  await second.waitForFunction(async () => (await navigator.serviceWorker.getRegistration())
    .installing === null, { timeout: 30_000, polling: 50 });
  assert.deepEqual(await versionSeen(second), oldVersion, 'the visit that finds the new one');
  broken = -1;
  await second.close();
  const third = await openProgram(browser, base, 'swarmfall', { seed: 3 });
  await waitForState(third, ['running']);
  assert.deepEqual(await versionSeen(third), oldVersion, 'the visit after a failed install');
  await third.waitForFunction(async (name) => (await caches.keys()).includes(name) &&
    (await navigator.serviceWorker.getRegistration()).installing === null &&
    (await (await caches.open(name)).match('fonts.tar')) !== undefined,
  { timeout: 30_000, polling: 50 }, newCache);
  await third.close();
  const fourth = await openProgram(browser, base, 'swarmfall', { seed: 3 });
  await waitForState(fourth, ['running']);
  assert.deepEqual(await versionSeen(fourth), newVersion, 'the visit after the next check');
  await fourth.close();
}, { folder: deployed });
