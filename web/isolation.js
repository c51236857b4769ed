// Makes a program's page cross-origin isolated where the server does not send the headers
// (most static hosts cannot): registers the site's service worker (isolation-worker.js),
// which adds them, and loads the page once more, through it. Then, or at once where the page
// is isolated already or the browser cannot help it, runs the script its data-then attribute
// names (the page's own). Without data-then (the index) it only registers the worker, so
// that the pages opened from there are isolated from their first load.
'use strict';

(function () {
  const next = document.currentScript.dataset.then;
  // Set just before the reload, so that a page the worker could not isolate is not loaded
  // again and again.
  const reloadedKey = 'gravity-isolation-reload';

  function runNext() {
    if (!next) return;
    const script = document.createElement('script');
    script.src = next;
    document.body.appendChild(script);
  }

  // Whether this load follows the reload made here (and forgets it), and the mark that it
  // will: without storage no reload is made, and the page at worst shows why it cannot run.
  function reloadedBefore() {
    try {
      const reloaded = sessionStorage.getItem(reloadedKey) !== null;
      sessionStorage.removeItem(reloadedKey);
      return reloaded;
    } catch (e) {
      return false;
    }
  }

  function markReload() {
    try {
      sessionStorage.setItem(reloadedKey, '1');
      return true;
    } catch (e) {
      return false;
    }
  }

  // Loads the page once more, through the worker. Chromium may keep this very document in
  // its back/forward cache when the isolated one replaces it, and hand it back, never to
  // run, on the visitor's next reload: shown again from there, it loads the page anew.
  function reloadThroughWorker() {
    addEventListener('pageshow', (event) => {
      if (event.persisted) location.reload();
    });
    location.reload();
  }

  const reloaded = reloadedBefore();
  if (window.crossOriginIsolated || !window.isSecureContext || !('serviceWorker' in navigator) ||
      (next && reloaded)) {
    runNext();
    return;
  }
  // A worker that never becomes active must not leave the page loading for ever.
  const activeOrLate = new Promise((resolve, reject) => {
    navigator.serviceWorker.ready.then(resolve);
    setTimeout(() => reject(new Error('the service worker did not start')), 10_000);
  });
  activeOrLate.catch(() => {});
  navigator.serviceWorker.register('isolation-worker.js')
    .then(() => activeOrLate)
    .then(() => {
      if (next && markReload()) reloadThroughWorker();
      else runNext();
    })
    .catch(runNext);
})();
