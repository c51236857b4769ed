// The site's service worker (isolation.js registers it). It does two jobs:
//  - Isolation, for hosts that cannot send the cross-origin isolation headers a program's
//    threads need: every response from the site's own origin is handed on with the two
//    headers added, which makes the page cross-origin isolated. Requests to other origins
//    are not touched.
//  - Offline: every file of the site a page used is kept in a cache of this version of the
//    site, and served from there, also with the server gone. The version below is the digest
//    of the site's files (written when the site is built), so a changed site is a changed
//    worker. When a page is opened, the worker first asks the server for its worker's version
//    (a short wait; none at all offline): if it is another, this page and everything it
//    loads come from the server, so the visitor sees the new site on this very visit and no
//    page mixes files of two versions; the new worker, which the browser installs meanwhile,
//    drops the old cache.
'use strict';

const siteVersion = '';
const cachePrefix = 'gravity-site-';
const cacheName = cachePrefix + siteVersion;
const kUpdateCheckMs = 1500;  // a slow line's page comes from the cache after this

const isolationHeaders = {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
};

// Pages (by client id) that came from the server because a newer version was found: what
// they load comes from the server too.
const fromServer = new Set();

// A new worker takes over at once; it does not claim the pages already open, which keep
// the files they have (a page that needs the worker's headers is loaded anew through it).
self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (event) => event.waitUntil((async () => {
  for (const name of await caches.keys()) {
    if (name.startsWith(cachePrefix) && name !== cacheName) await caches.delete(name);
  }
})()));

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
    event.respondWith(fromServer.has(event.clientId) ? fetch(request).then(isolated)
      : kept(event));
  }
});

// A page the site's cache may hold a copy of: kept queries apart (?seed=...), one copy.
function cacheKey(request) {
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  return url.href;
}

async function openPage(event) {
  if (await newerWorker()) {
    fromServer.add(event.resultingClientId);
    return isolated(await fetch(event.request));
  }
  return kept(event);
}

// Whether the server has another worker than this one (the site was deployed anew): its
// version, asked for past the browser's cache. Offline, or with the server gone or slow,
// this one it is.
async function newerWorker() {
  const timeout = new Promise((resolve) => setTimeout(resolve, kUpdateCheckMs, null));
  const asked = fetch('site-worker.js', { cache: 'no-cache' })
    .then((response) => (response.ok ? response.text() : null)).catch(() => null);
  const text = await Promise.race([asked, timeout]);
  const found = text ? /siteVersion = '([^']*)'/.exec(text) : null;
  return found !== null && found[1] !== siteVersion;
}

// The request of `event` from the cache, else from the server (and then kept, while the
// page already reads it).
async function kept(event) {
  const request = event.request;
  const cache = await caches.open(cacheName);
  const copy = await cache.match(cacheKey(request));
  if (copy) return isolated(copy);
  const response = await fetch(request);
  if (response.ok && response.type === 'basic') {
    event.waitUntil(cache.put(cacheKey(request), response.clone()).catch(() => {}));
  }
  return isolated(response);
}

// A page asks to keep the files it used, by their addresses (those of a page the server
// isolated have not passed through here); the answer says when they are kept, and whether
// the page came from the server as a newer version: the page then has the browser install
// the new worker at once (a worker's own request for that may be put off).
self.addEventListener('message', (event) => {
  if (event.data?.keep === undefined) return;
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    for (const address of event.data.keep) {
      const url = new URL(address, self.location.href);
      if (url.origin !== self.location.origin || url.pathname.endsWith('/site-worker.js')) continue;
      const key = cacheKey(new Request(url));
      if (await cache.match(key)) continue;
      const response = await fetch(url).catch(() => null);
      if (response?.ok) await cache.put(key, response);
    }
    event.ports[0]?.postMessage({ kept: true, newer: fromServer.has(event.source?.id) });
  })());
});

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
