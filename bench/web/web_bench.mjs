// The browser build side by side with the Linux build, in headless browsers:
//   tribody   its whole run (100,000,000 steps, window start-up included) in each engine
//             (Chromium, Firefox, WebKitGTK with shared memory: GRAVITY_BROWSERS picks) with
//             threads and without them, in WebKitGTK as shipped (without them), and natively
//             in its best form and in its SSE2 form (GRAVITY_SIMD=sse2), alternated ROUNDS
//             times; steps per second and their ratios
//   memory    the browser's memory after one run of swarmfall and after 20 (Run again), in
//             each engine and form as for tribody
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
// Run by `make bench-web`, which builds both and sets GRAVITY_WEB_BUILD, GRAVITY_NATIVE_BIN
// and GRAVITY_XSHOT as the browser tests have them. PARTS (comma-separated: tribody,
// memory, swarmfall, loading, start, lighthouse) runs some of them.
import { readFile, readdir } from 'node:fs/promises';

import {
  browserNames, forms, nativePicture, openProgram, readingInput, shippedForm, statusLine,
  waitForState, withBrowser,
} from '../../tests/web/browser.mjs';
import { firstSecond } from './first_second.mjs';

const rounds = Number(process.env.ROUNDS ?? 3);
const parts = (process.env.PARTS || 'tribody,memory,swarmfall,loading,start,lighthouse').split(',');
const tribodySteps = 100_000_000;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const fixed = (value, digits = 2) => value.toFixed(digits);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The engines and forms tribody and the memory figures are measured in: each browser of
// GRAVITY_BROWSERS (all three unless told) in the form with threads and the form without
// them (?threads=0), and WebKitGTK as shipped, whose lack of shared memory leaves it only the
// form without threads, which the page picks by itself.
const engineNames = { chromium: 'Chromium', firefox: 'Firefox', webkit: 'WebKitGTK' };
const enginesAndForms = browserNames.flatMap((browserName) => [
  ...forms.map((form) => ({ form, browserName, engine: engineNames[browserName], options: {} })),
  ...(browserName === 'webkit' ? [{ form: shippedForm, browserName, engine: 'WebKitGTK as shipped',
    options: { sharedMemory: false } }] : []),
]);
const named = ({ engine, form }) => `${engine}, ${form.name}`;

// Opens `program` in the form of `c`, checking from the status line that the page runs it so.
async function openInForm(browser, base, program, c, query = {}) {
  const page = await openProgram(browser, base, program, { ...query, ...c.form.query });
  await waitForState(page, ['running', 'waiting', 'paused', 'ended'], 60_000);
  const withoutThreads = (await statusLine(page)).endsWith(' · without threads');
  if (withoutThreads !== (c.form.name === 'without threads')) {
    throw new Error(`${named(c)}: the page says "${await statusLine(page)}"`);
  }
  return page;
}

async function tribodyInBrowser(browser, base, c) {
  const start = performance.now();
  const page = await openInForm(browser, base, 'tribody', c);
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

// tribody's whole run in each engine and form, alternated with the Linux program's runs, each
// browser started afresh each round; the ratios are of steps per second (above 1: faster).
async function tribody() {
  const web = enginesAndForms.map(() => []);
  const native = { best: [], sse2: [] };
  for (let round = 0; round < rounds; round++) {
    for (const [i, c] of enginesAndForms.entries()) {
      web[i].push(await withBrowser(({ browser, base }) => tribodyInBrowser(browser, base, c),
        { browserName: c.browserName, ...c.options }));
    }
    native.best.push(await tribodyNatively());
    native.sse2.push(await tribodyNatively({ GRAVITY_SIMD: 'sse2' }));
  }
  const rate = (seconds) => tribodySteps / median(seconds);
  const line = (name, seconds, against = '') =>
    `  ${name.padEnd(40)} ${fixed(median(seconds)).padStart(6)} s ` +
    `${fixed(rate(seconds) / 1e6).padStart(6)}e6 steps/s${against}`;
  console.log(`tribody whole run (100,000,000 steps), median of ${rounds} alternated rounds; ` +
    'ratios: steps per second against the Linux program in its SSE2 form and its best form');
  console.log(line('native best form', native.best));
  console.log(line('native SSE2 form (GRAVITY_SIMD=sse2)', native.sse2));
  for (const [i, c] of enginesAndForms.entries()) {
    console.log(line(named(c), web[i], `  against SSE2 ${fixed(rate(web[i]) / rate(native.sse2))}` +
      `, against best ${fixed(rate(web[i]) / rate(native.best))}`));
  }
}

// The memory of the browser's processes in bytes: the proportional set sizes (each shared
// page split among the processes that share it) of every process this one started but the X
// servers, in all (`total`) and of the largest (`page`: the page's own process, which holds
// the program).
async function browserMemory() {
  const children = new Map();
  for (const name of await readdir('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const stat = await readFile(`/proc/${name}/stat`, 'utf8').catch(() => null);
    if (stat === null) continue;
    const [comm, rest] = [stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')),
      stat.slice(stat.lastIndexOf(')') + 2)];
    const parent = Number(rest.split(' ')[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push({ pid: Number(name), comm });
  }
  const sizes = [];
  const visit = async (pid) => {
    for (const child of children.get(pid) ?? []) {
      if (child.comm === 'Xvfb') continue;
      const rollup = await readFile(`/proc/${child.pid}/smaps_rollup`, 'utf8').catch(() => '');
      sizes.push(1024 * Number(/^Pss:\s+(\d+) kB/m.exec(rollup)?.[1] ?? 0));
      await visit(child.pid);
    }
  };
  await visit(process.pid);
  return { total: sizes.reduce((sum, size) => sum + size, 0), page: Math.max(0, ...sizes) };
}

// The browser's memory after one run of swarmfall (frozen after 5 frames), after 19 more by
// Run again, and 30 s later (a browser ends a stopped run's workers at its own pace), in each
// engine and form: Chromium's garbage collected first, the others given 3 s (their drivers
// cannot start a collection).
async function memory() {
  const mb = (bytes) => fixed(bytes / 2 ** 20, 0).padStart(4) + ' MB';
  const shown = ({ total, page }) => `${mb(page)} (${mb(total)})`;
  console.log('The browser\'s memory (proportional set sizes: the page\'s process, and in ' +
    'brackets all the browser\'s) with swarmfall run once, run 20 times by Run again, and 30 s ' +
    'after that:');
  for (const c of enginesAndForms) {
    await withBrowser(async ({ browser, base }) => {
      const page = await openInForm(browser, base, 'swarmfall', c, { seed: 42, freeze: 5 });
      const settle = c.browserName === 'chromium'
        ? async () => (await page.createCDPSession()).send('HeapProfiler.collectGarbage')
        : () => sleep(3000);
      const figures = [];
      for (let run = 1; run <= 20; run++) {
        await page.waitForFunction((n) => window.gravity.runs === n &&
          window.gravity.state === 'paused', { timeout: 60_000, polling: 50 }, run);
        if (run === 1 || run === 20) {
          await settle();
          figures.push(await browserMemory());
        }
        if (run < 20) await page.click('#run-again');
      }
      await sleep(30_000);
      await settle();
      figures.push(await browserMemory());
      await page.close();
      console.log(`  ${named(c).padEnd(40)} ${figures.map(shown).join('   ')}`);
    }, { browserName: c.browserName, ...c.options });
  }
}

async function swarmfall() {
  await withBrowser(async ({ browser, base }) => {
    const page = await openProgram(browser, base, 'swarmfall', { seed: 42 });
    await waitForState(page, ['running']);
    await sleep(1000);
    const counts = () => page.evaluate(() => ({ ...window.gravityFrames, at: performance.now() }));
    const before = await counts();
    await sleep(5000);
    const after = await counts();
    await page.close();
    const seconds = (after.at - before.at) / 1000;
    const shown = (after.total - before.total) / seconds;
    console.log(`swarmfall in Chromium: ${fixed(shown, 1)} frames shown/s, ` +
      (after.computed === null ? 'frames computed/s not reported by the program'
        : `${fixed((after.computed - before.computed) / seconds, 1)} frames computed/s`));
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
const benchmarks = { tribody, memory, swarmfall, loading, start: () => firstSecond(),
  lighthouse: async () => (await import('./lighthouse.mjs')).lighthouseScores() };
for (const part of parts) await benchmarks[part]();
