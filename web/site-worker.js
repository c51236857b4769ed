// The site's service worker (isolation.js registers it). It does two jobs:
//  - Isolation, for hosts that cannot send the cross-origin isolation headers a program's
//    threads need: every response from the site's own origin is handed on with the two
//    headers added, which makes the page cross-origin isolated. Requests to other origins
//    are not touched.
//  - Offline: every file of the site a page used is kept in a cache of this version of the
//    site, and a page seen before, with all it loads, comes from there at once: no request,
//    no wait on the network, also with the server gone.
// The version below is the digest of the site's files (written when the site is built), so a
// changed site is a changed worker, which the browser finds by itself: after a page is opened
// it asks the server for this script (off the page's way) and installs a worker that differs.
// Installing, the new worker fetches the files the older version kept into a cache of its
// own, so that it has a whole version to serve; then it takes over, and the next page opened
// is all of the new version (one the old worker still opens, while the browser keeps the new
// one waiting, comes from the new version's cache too). A page opened before goes on with
// the files of its own version (each worker notes which version's cache a page came from, in
// a cache of their own, as it opens the page), and an older version's cache is dropped once
// no open page came from it.
'use strict';

const siteVersion = '@SITE_VERSION@';
const cachePrefix = 'gravity-site-';
const cacheName = cachePrefix + siteVersion;
// Where the workers note which version's cache each open page came from.
const stateCacheName = 'gravity-worker-state';
const stateKey = new URL('site-worker-state', self.registration.scope).href;
const kPageLoadingMs = 60_000;  // longer than a page takes to become a client

const isolationHeaders = {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
};

// Once installed, a new worker takes over at once (skipWaiting), also from pages already open,
// where the browser lets it (Firefox waits until the old worker is idle: meanwhile the old one
// opens pages from the new version's cache).
self.addEventListener('install', (event) => {
  self.skipWaiting();
  event.waitUntil(install());
});
// Taking over, the worker drops the caches of older versions no open page came from.
self.addEventListener('activate', (event) => event.waitUntil(forgetClosedPages()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (new URL(request.url).origin !== self.location.origin) return;
  // A request only the cache may answer, from a page of another origin (devtools make
  // these): fetching it again would fail.
  if (request.cache === 'only-if-cached' && request.mode !== 'same-origin') return;
  if (request.method !== 'GET') {
    event.respondWith(fetch(request).then(isolated));
  } else if (request.mode === 'navigate') {
    event.respondWith(openPage(event));
  } else {
    event.respondWith(versionOf(event.clientId).then((name) => kept(event, name)));
  }
});

async function install() {
  await changeState((state) => ({ ...state, versions: [...state.versions
    .filter((version) => version.cache !== cacheName), { cache: cacheName, installed: false }] }));
  await fetchOlderVersionsFiles();
  await changeState((state) => ({ ...state, versions: state.versions.map((version) =>
    (version.cache === cacheName ? { ...version, installed: true } : version)) }));
}

// A page the site's cache may hold a copy of: kept queries apart (?seed=...), one copy.
function cacheKey(request) {
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  return url.href;
}

// Every file an older version's cache holds, fetched anew (the server says whether the
// browser's own copy is still good) into this version's cache. A file the site no longer has
// is left out; a server that cannot be reached fails the install, and the browser tries again
// after a later page, the older version serving meanwhile.
async function fetchOlderVersionsFiles() {
  const addresses = new Set();
  for (const name of olderCaches(await readState(), await caches.keys())) {
    for (const request of await (await caches.open(name)).keys()) addresses.add(request.url);
  }
  const cache = await caches.open(cacheName);
  await Promise.all([...addresses].map(async (address) => {
    if (await cache.match(address)) return;
    const response = await fetch(address, { cache: 'no-cache' });
    if (response.ok) await cache.put(address, response);
    else if (response.status !== 404 && response.status !== 410) {
      throw new Error(`${address}: ${response.status}`);
    }
  }));
}

// The version caches among `names` older than this worker's: those installed before it, and
// any it does not know of.
function olderCaches(state, names) {
  const own = state.versions.findIndex((version) => version.cache === cacheName);
  const newer = new Set(own < 0 ? [] : state.versions.slice(own + 1).map((version) => version.cache));
  return names.filter((name) => name.startsWith(cachePrefix) && name !== cacheName &&
    !newer.has(name));
}

// A page opens from the newest version installed: this one's, or that of a newer worker
// waiting to take over. It is noted as such before it can ask for anything else: a newer
// worker may take over at any time, even before it is told it is active.
async function openPage(event) {
  const name = await pageCache();
  const [response] = await Promise.all([kept(event, name),
    notePage(event.resultingClientId, name)]);
  event.waitUntil(forgetClosedPages());
  return response;
}

async function pageCache() {
  if (!self.registration.waiting) return cacheName;
  const { versions } = await readState();
  const own = versions.findIndex((version) => version.cache === cacheName);
  const newer = versions.slice(own + 1).filter((version) => version.installed);
  return newer.at(-1)?.cache ?? cacheName;
}

// What the workers remember across their restarts, one change after the other (also among
// workers): the open pages, by client id, with the version cache each came from, when it was
// noted and whether it was seen among the clients since ({cache, at, seen}); and the
// versions installed, oldest first ({cache, installed}).
async function readState() {
  const response = await caches.match(stateKey, { cacheName: stateCacheName });
  const saved = response ? await response.json() : {};
  return { pages: saved.pages ?? {}, versions: saved.versions ?? [] };
}

function oneAtATime(work) {
  return self.navigator.locks ? self.navigator.locks.request(stateCacheName, work) : work();
}

let knownPages = {};
async function writeState(state) {
  const cache = await caches.open(stateCacheName);
  await cache.put(stateKey, new Response(JSON.stringify(state),
    { headers: { 'Content-Type': 'application/json' } }));
  knownPages = state.pages;
}

function changeState(change) {
  return oneAtATime(async () => writeState(change(await readState())));
}

// The version cache the page `clientId` came from: this version's, unless a worker noted
// another (as an older one does, and a page unknown here may be older than this worker).
async function versionOf(clientId) {
  if (!(clientId in knownPages)) {
    knownPages = await readState().then((state) => state.pages, () => knownPages);
  }
  return knownPages[clientId]?.cache ?? cacheName;
}

function notePage(clientId, name) {
  if (!clientId) return null;
  return changeState((state) => ({ ...state,
    pages: { ...state.pages, [clientId]: { cache: name, at: Date.now() } } }));
}

// Forgets the pages that were closed, and drops the older versions' caches no open page came
// from. A page still loading is not yet among the clients: one never seen there is kept for
// a while.
async function forgetClosedPages() {
  // Pages are windows; asked for every kind of client, Firefox never answers while a page's
  // own workers run, and the worker would stay activating, holding up every page opened.
  const open = new Set((await self.clients.matchAll({ includeUncontrolled: true, type: 'window' }))
    .map((client) => client.id));
  const loading = Date.now() - kPageLoadingMs;
  await oneAtATime(async () => {
    const before = await readState();
    const pages = Object.fromEntries(Object.entries(before.pages)
      .filter(([id, page]) => open.has(id) || (!page.seen && page.at > loading))
      .map(([id, page]) => [id, { ...page, seen: page.seen || open.has(id) }]));
    const used = new Set(Object.values(pages).map((page) => page.cache));
    const dropped = olderCaches(before, await caches.keys()).filter((name) => !used.has(name));
    for (const name of dropped) await caches.delete(name);
    await writeState({ pages,
      versions: before.versions.filter((version) => !dropped.includes(version.cache)) });
  });
}

// The request of `event` from the cache `name`, else from the server (and then kept in this
// version's cache, while the page already reads it, when it is this version's page).
async function kept(event, name) {
  const request = event.request;
  const copy = await caches.match(cacheKey(request), { cacheName: name });
  if (copy) return isolated(copy);
  const response = await fetch(request);
  if (name === cacheName && response.ok && response.type === 'basic') {
    const copy = response.clone();
    event.waitUntil(caches.open(cacheName).then((cache) => cache.put(cacheKey(request), copy))
      .catch(() => {}));
  }
  return isolated(response);
}

// A page asks to keep the files it used, by their addresses (those of a page the server
// isolated have not passed through here); the answer says when they are kept. A page of
// another version keeps nothing here: what the server has now is not that version. The pages
// closed meanwhile are forgotten then, too.
self.addEventListener('message', (event) => {
  if (event.data?.keep === undefined) return;
  event.waitUntil((async () => {
    if (await versionOf(event.source?.id) === cacheName) await keep(event.data.keep);
    event.ports[0]?.postMessage({ kept: true });
    await forgetClosedPages();
  })());
});

async function keep(addresses) {
  const cache = await caches.open(cacheName);
  for (const address of addresses) {
    const url = new URL(address, self.location.href);
    if (url.origin !== self.location.origin || url.pathname.endsWith('/site-worker.js')) continue;
    const key = cacheKey(new Request(url));
    if (await cache.match(key)) continue;
    const response = await fetch(url).catch(() => null);
    if (response?.ok) await cache.put(key, response);
  }
}

function isolated(response) {
  if (response.type === 'opaqueredirect' || response.status === 0) return response;
  const headers = new Headers(response.headers);
  for (const [name, value] of Object.entries(isolationHeaders)) headers.set(name, value);
  // The body handed on is already decoded, and its length may differ from the one sent.
  headers.delete('Content-Encoding');
  headers.delete('Content-Length');
  return new Response(response.body,
    { status: response.status, statusText: response.statusText, headers });
}
