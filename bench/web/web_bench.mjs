// The browser build side by side with the Linux build, in headless Chromium:
//   tribody   its whole run (100,000,000 steps, window start-up included) in Chromium and
//             natively, in its best form and in its SSE2 form (GRAVITY_SIMD=sse2), alternated
//             ROUNDS times; steps per second and their ratios
//   swarmfall frames computed and frames shown per second in Chromium over 5 s
//   loading   the bytes a visit transfers (counted at the server, headers included) and the
//             time from navigation to the first frame: a first display-library page with an
//             empty cache, each other page after it, and a reload; then a first visit
//             to a server without the isolation headers (the service worker's reload
//             included)
//   start     each page's first second (first_second.mjs): the time to its first frame cold
//             and warm, each step of its start, the layout shift and the long tasks
//   lighthouse each page's Lighthouse scores and figures under its mobile profile
//             (lighthouse.mjs)
//   forms     each program without threads against its threaded form (forms_bench.mjs)
// Run by `make bench-web`, which builds both and sets GRAVITY_WEB_BUILD, GRAVITY_NATIVE_BIN
// and GRAVITY_XSHOT as the browser tests have them. PARTS (comma-separated: tribody,
// swarmfall, loading, start, lighthouse, forms) runs some of them.
import {
  nativePicture, openProgram, readingInput, waitForState, withBrowser,
} from '../../tests/web/browser.mjs';
import { firstSecond } from './first_second.mjs';
import { formsBench, frameRates } from './forms_bench.mjs';

const rounds = Number(process.env.ROUNDS ?? 3);
const parts = (process.env.PARTS || 'tribody,swarmfall,loading,start,lighthouse,forms').split(',');
const tribodySteps = 100_000_000;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const fixed = (value, digits = 2) => value.toFixed(digits);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function tribodyInChromium(browser, base) {
  const start = performance.now();
  const page = await openProgram(browser, base, 'tribody');
  await waitForState(page, ['waiting'], 600_000);
  const seconds = (performance.now() - start) / 1000;
  await page.close();
  return seconds;
}

async function tribodyNatively(env = {}) {
  const start = performance.now();
  await nativePicture('tribody', env,
    { atEnd: readingInput, screen: '1024x768', timeout: 600_000 });
  return (performance.now() - start) / 1000;
}

async function tribody() {
  const runs = { web: [], best: [], sse2: [] };
  await withBrowser(async ({ browser, base }) => {
    for (let round = 0; round < rounds; round++) {
      runs.web.push(await tribodyInChromium(browser, base));
      runs.best.push(await tribodyNatively());
      runs.sse2.push(await tribodyNatively({ GRAVITY_SIMD: 'sse2' }));
    }
  });
  const rate = (seconds) => tribodySteps / median(seconds);
  const line = (name, seconds) =>
    `${name} ${fixed(median(seconds))} s (${fixed(rate(seconds) / 1e6)}e6 steps/s)`;
  console.log(`tribody whole run, median of ${rounds} alternated: ${line('Chromium', runs.web)}, ` +
    `${line('native best form', runs.best)}, ${line('native SSE2 form', runs.sse2)}; ` +
    `Chromium against best ${fixed(rate(runs.web) / rate(runs.best))}, ` +
    `against SSE2 ${fixed(rate(runs.web) / rate(runs.sse2))}`);
}

async function swarmfall() {
  await withBrowser(async ({ browser, base }) => {
    const page = await openProgram(browser, base, 'swarmfall', { seed: 42 });
    const { shown, computed } = await frameRates(page, 5);
    await page.close();
    console.log(`swarmfall in Chromium: ${fixed(shown, 1)} frames shown/s, ` +
      (computed === null ? 'frames computed/s not reported by the program'
        : `${fixed(computed, 1)} frames computed/s`));
  });
}

// Bytes the server has written, over all its connections so far.
function byteCounter(server) {
  let closed = 0;
  const open = new Set();
  server.on('connection', (socket) => {
    open.add(socket);
    socket.on('close', () => {
      closed += socket.bytesWritten;
      open.delete(socket);
    });
  });
  return () => closed + [...open].reduce((sum, socket) => sum + socket.bytesWritten, 0);
}

// Waits for the first frame of `page` (after any reload the page makes); the time from
// `startedAt` (Date.now() before navigation) to it, in ms, or null when the page ended
// without one (a site that cannot isolate itself).
async function firstFrame(page, startedAt) {
  await page.waitForFunction(() => performance.getEntriesByName('gravity-first-frame').length > 0 ||
    window.gravity?.state === 'ended', { timeout: 120_000, polling: 10 });
  const at = await page.evaluate(() => {
    const [entry] = performance.getEntriesByName('gravity-first-frame');
    return entry ? performance.timeOrigin + entry.startTime : null;
  });
  return at === null ? null : at - startedAt;
}

// One visit: `open()` navigates; the bytes the server sent for it (its first frame and a
// moment after, for anything still on its way) and its time to the first frame.
async function visit(bytesSent, open) {
  const before = bytesSent();
  const startedAt = Date.now();
  const page = await open();
  const ms = await firstFrame(page, startedAt);
  await sleep(500);
  return { page, ms, bytes: bytesSent() - before };
}

const report = (what, { ms, bytes }) => console.log(`${what}: ${fixed(bytes / 1e6, 3)} MB ` +
  `transferred, ${ms === null ? 'no frame (the program never ran)' : `first frame after ${fixed(ms, 0)} ms`}`);

// The loading figures, in a fresh browser (an empty cache) per series. The server compresses
// a file at its first request and keeps it: one page of each first, so that the figures are
// a host's with its files compressed ahead.
async function loading() {
  const first = 'swarmfall';
  const others = ['showcase', 'orrery', 'tribody', 'driftfield'];
  await withBrowser(async ({ browser, base }) => {
    for (const program of [first, ...others]) {
      const page = await openProgram(browser, base, program, { seed: 1 });
      await firstFrame(page, Date.now());
      await page.close();
    }
  });
  await withBrowser(async ({ browser, base, server }) => {
    const bytesSent = byteCounter(server);
    const open = (program) => () => openProgram(browser, base, program, { seed: 1 });
    const cold = await visit(bytesSent, open(first));
    report(`${first}, the first page (empty cache)`, cold);
    await cold.page.close();
    let last = null;
    for (const program of others) {
      last = await visit(bytesSent, open(program));
      report(`${program}, a page after it`, last);
      if (program !== others.at(-1)) await last.page.close();
    }
    const reload = await visit(bytesSent, async () => {
      await last.page.reload();
      return last.page;
    });
    report(`${others.at(-1)} reloaded`, reload);
    await last.page.close();
  });
  await withBrowser(async ({ browser, base, server }) => {
    const bytesSent = byteCounter(server);
    const cold = await visit(bytesSent, () => openProgram(browser, base, first, { seed: 1 }));
    const isolated = await cold.page.evaluate(() => window.crossOriginIsolated);
    report(`${first} from a server without the isolation headers, the first page ` +
      `(empty cache; isolated ${isolated})`, cold);
    await cold.page.close();
  }, { isolation: false });
}

// Lighthouse is loaded only for its part: it comes from this folder's own packages.
const benchmarks = { tribody, swarmfall, loading, start: () => firstSecond(), forms: formsBench,
  lighthouse: async () => (await import('./lighthouse.mjs')).lighthouseScores() };
for (const part of parts) await benchmarks[part]();
