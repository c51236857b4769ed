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
// is all of the new version. A page opened before goes on with the files of its own version
// (each worker notes which version's cache a page came from, in a cache of their own, as it
// opens the page), and an older version's cache is dropped once no open page came from it.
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

// Once installed, a new worker takes over at once (skipWaiting), also from pages already open.
self.addEventListener('install', (event) => {
  self.skipWaiting();
  event.waitUntil(fetchOlderVersionsFiles());
});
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
  for (const name of await olderCaches()) {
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

async function olderCaches() {
  return (await caches.keys()).filter((name) => name.startsWith(cachePrefix) && name !== cacheName);
}

// A page of this version. It is noted as such before it can ask for anything else: a newer
// worker may take over at any time, even before it is told it is active.
async function openPage(event) {
  const [response] = await Promise.all([kept(event, cacheName),
    notePage(event.resultingClientId)]);
  event.waitUntil(forgetClosedPages());
  return response;
}

// What the workers remember across their restarts: by client id, the version cache each open
// page came from, when it was noted, and whether it was seen among the clients since (cache,
// at, seen). Read from the cache each time it changes (another worker may have changed it),
// and one change after the other.
async function readPages() {
  const response = await caches.match(stateKey, { cacheName: stateCacheName });
  return response ? (await response.json()).pages : {};
}

let knownPages = {};
let changing = Promise.resolve();
function changePages(change) {
  changing = changing.catch(() => {}).then(async () => {
    const pages = change(await readPages());
    const cache = await caches.open(stateCacheName);
    await cache.put(stateKey, new Response(JSON.stringify({ pages }),
      { headers: { 'Content-Type': 'application/json' } }));
    knownPages = pages;
    return pages;
  });
  return changing;
}

// The version cache the page `clientId` came from: this version's, unless an older worker
// noted another (the page is then older than this worker's last look).
async function versionOf(clientId) {
  if (!(clientId in knownPages)) knownPages = await readPages().catch(() => knownPages);
  return knownPages[clientId]?.cache ?? cacheName;
}

function notePage(clientId) {
  return clientId ? changePages((pages) => ({ ...pages, [clientId]: { cache: cacheName, at: Date.now() } }))
    : null;
}

// Forgets the pages that were closed, and drops the older versions' caches no open page came
// from. A page still loading is not yet among the clients: one never seen there is kept for
// a while.
async function forgetClosedPages() {
  const open = new Set((await self.clients.matchAll({ includeUncontrolled: true, type: 'all' }))
    .map((client) => client.id));
  const loading = Date.now() - kPageLoadingMs;
  const pages = await changePages((before) => Object.fromEntries(Object.entries(before)
    .filter(([id, page]) => open.has(id) || (!page.seen && page.at > loading))
    .map(([id, page]) => [id, { ...page, seen: page.seen || open.has(id) }])));
  await dropUnusedCaches(pages);
}

async function dropUnusedCaches(pages) {
  const used = new Set(Object.values(pages).map((page) => page.cache));
  for (const name of await olderCaches()) {
    if (!used.has(name)) await caches.delete(name);
  }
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
// isolated have not passed through here); the answer says when they are kept. A page of an
// older version keeps nothing here: what the server has now is another version.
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
