// Makes a program's page cross-origin isolated where the server does not send the headers
// (most static hosts cannot): registers the site's service worker (site-worker.js), which
// adds them, and loads the page once more, through it. Then, or at once where the page is
// isolated already or the browser cannot help it, runs the script its data-then attribute
// names (the page's own). Without data-then (the index) it only registers the worker, so
// that the pages opened from there are isolated from their first load.
// window.gravitySite.keepForOffline() (the page's script calls it once its program shows a
// frame, the index once it is loaded) registers the worker where that was not needed yet and
// has it keep every file the page used, so that the page opens again offline; it sets
// window.gravitySite.offline once they are kept.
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

  const canRegister = window.isSecureContext && 'serviceWorker' in navigator;
  const site = (window.gravitySite = { offline: false, keepForOffline });

  // The page's own address and those of the files it loaded from the site.
  function usedFiles() {
    const files = [location.href];
    for (const entry of performance.getEntriesByType('resource')) {
      if (entry.name.startsWith(location.origin + '/')) files.push(entry.name);
    }
    return files;
  }

  let keeping = null;
  function keepForOffline() {
    if (!canRegister) return Promise.resolve(false);
    keeping ??= navigator.serviceWorker.register('site-worker.js')
      .then(() => navigator.serviceWorker.ready)
      .then((registration) => new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve(true);
        registration.active.postMessage({ keep: usedFiles() }, [channel.port2]);
      }))
      .then((kept) => (site.offline = kept))
      .catch(() => false);
    return keeping;
  }
  if (!next) {
    if (document.readyState === 'complete') keepForOffline();
    else addEventListener('load', () => keepForOffline());
  }

  // Loads the page once more, through the worker. Chromium may keep this very document in
  // its back/forward cache when the isolated one replaces it, and hand it back, never to
  // run, on the visitor's next reload: shown again from there, it loads the page anew, once
  // the showing is over (a reload asked for while it is being shown is now and then lost).
  function reloadThroughWorker() {
    addEventListener('pageshow', (event) => {
      if (event.persisted) setTimeout(() => location.reload(), 0);
    });
    location.reload();
  }

  const reloaded = reloadedBefore();
  if (window.crossOriginIsolated || !canRegister || (next && reloaded)) {
    runNext();
    return;
  }
  // A worker that never becomes active must not leave the page loading for ever.
  const activeOrLate = new Promise((resolve, reject) => {
    navigator.serviceWorker.ready.then(resolve);
    setTimeout(() => reject(new Error('the service worker did not start')), 10_000);
  });
  activeOrLate.catch(() => {});
  navigator.serviceWorker.register('site-worker.js')
    .then(() => activeOrLate)
    .then(() => {
      if (next && markReload()) reloadThroughWorker();
      else runNext();
    })
    .catch(runNext);
})();
