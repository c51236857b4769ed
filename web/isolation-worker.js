// The site's service worker, for hosts that cannot send the cross-origin isolation headers
// a program's threads need (isolation.js registers it only then). Every response from the
// site's own origin passes through unchanged but for the two headers, which make the page
// cross-origin isolated; requests to other origins are not touched.
'use strict';

const isolationHeaders = {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
};

self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (new URL(request.url).origin !== self.location.origin) return;
  // A request only the cache may answer, from a page of another origin (devtools make
  // these): fetching it again would fail.
  if (request.cache === 'only-if-cached' && request.mode !== 'same-origin') return;
  event.respondWith(fetch(request).then(isolated));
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
