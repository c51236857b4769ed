// What this browser offers a program's page, each lack named as it is:
// gravitySupport() is {missing, noThreads}: `missing` what no form of the programs can run
// without (WebAssembly, its 128-bit lanes), `noThreads` why the threaded form cannot run here
// (isolation, shared memory, WebAssembly threads), each null when nothing is lacking.
'use strict';

window.gravitySupport = function () {
  // A function that returns a 128-bit vector (i8x16.splat of 0).
  const lanes = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2,
    1, 0, 10, 8, 1, 6, 0, 65, 0, 253, 15, 11]);

  function missing() {
    if (typeof WebAssembly !== 'object') return 'WebAssembly';
    if (!WebAssembly.validate(lanes)) return 'WebAssembly SIMD (128-bit lanes)';
    return null;
  }

  // Browsers offer shared memory only to a cross-origin isolated page; some (WebKitGTK as
  // shipped) not even there.
  function noThreads() {
    if (!window.crossOriginIsolated) {
      return 'cross-origin isolation (the page must be served with the headers ' +
        'Cross-Origin-Opener-Policy: same-origin and Cross-Origin-Embedder-Policy: ' +
        'require-corp, as make serve does), without which threads cannot share memory';
    }
    if (typeof SharedArrayBuffer !== 'function') {
      return 'shared memory (SharedArrayBuffer), which it does not offer even on this ' +
        'cross-origin isolated page';
    }
    try {
      new WebAssembly.Memory({ initial: 1, maximum: 1, shared: true });
    } catch (e) {
      return 'WebAssembly threads (shared WebAssembly memory)';
    }
    return null;
  }

  const lacking = missing();
  return { missing: lacking, noThreads: lacking === null ? noThreads() : null };
};
