// A page's first second, per program page in headless Chromium: the time from navigation to
// the first drawn frame with an empty cache (a fresh browser) and warm (the same page opened
// again), the first paint and each step of the start as the page marks it, when the
// program's files arrived, the layout shift (CLS) and the main thread's long tasks once the
// first frame shows, the latter also on a CPU four times slower (as a phone's); and warm over
// a slow line (every chunk held back 200 ms each way), where a page that waited on the network
// would show it. A benchmark: it prints, it never fails on a figure.
import net from 'node:net';

import { openProgram, withBrowser } from '../../tests/web/browser.mjs';

const programs = ['tribody', 'driftfield', 'swarmfall', 'orrery', 'showcase', 'lissajous'];
const steps = ['first-contentful-paint', 'gravity-page-script', 'gravity-downloads',
  'gravity-program-script', 'gravity-module-ready', 'gravity-fonts-unpacked', 'gravity-main',
  'gravity-first-frame'];
const kWatchAfterFirstFrameMs = 3000;
const kSlowLineMs = 200;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Observers set up before the page's own scripts: layout shifts and long tasks, buffered.
function watchLayoutAndTasks() {
  window.gravityWatch = { shift: 0, tasks: [] };
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      if (!entry.hadRecentInput) window.gravityWatch.shift += entry.value;
    }
  }).observe({ type: 'layout-shift', buffered: true });
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      window.gravityWatch.tasks.push({ start: entry.startTime, duration: entry.duration });
    }
  }).observe({ type: 'longtask', buffered: true });
}

// The page's figures, once its first frame has shown and a few seconds more have passed.
async function figures(page) {
  await page.waitForFunction(() => performance.getEntriesByName('gravity-first-frame').length > 0,
    { timeout: 120_000, polling: 10 });
  await sleep(kWatchAfterFirstFrameMs);
  return page.evaluate((names) => {
    const at = (name) => performance.getEntriesByName(name)[0]?.startTime ?? null;
    const marks = Object.fromEntries(names.map((name) => [name, at(name)]));
    const first = marks['gravity-first-frame'];
    const later = window.gravityWatch.tasks.filter((task) => task.start >= first);
    const files = {};
    for (const entry of performance.getEntriesByType('resource')) {
      const name = new URL(entry.name).pathname.split('/').pop();
      if (/\.(js|wasm|tar|css)$/.test(name)) files[name] = [entry.startTime, entry.responseEnd];
    }
    return {
      marks, files, shift: window.gravityWatch.shift,
      longest: Math.max(0, ...later.map((task) => task.duration)),
      blocking: later.reduce((sum, task) => sum + Math.max(0, task.duration - 50), 0),
    };
  }, steps);
}

async function measure(browser, base, program, { cpuSlowdown = 1 } = {}) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(watchLayoutAndTasks);
  if (cpuSlowdown !== 1) {
    const session = await page.createCDPSession();
    await session.send('Emulation.setCPUThrottlingRate', { rate: cpuSlowdown });
  }
  await page.goto(new URL(`${program}.html?seed=1`, base).href);
  const result = await figures(page);
  // The page's files kept for the next visit (on a slow line that takes a while).
  await page.waitForFunction(() => window.gravitySite?.offline === true,
    { timeout: 120_000, polling: 50 }).catch(() => {});
  await page.close();
  return result;
}

// A proxy to the loopback port `port` that holds back every chunk `delay` ms each way.
function slowLine(port, delay) {
  const proxy = net.createServer((client) => {
    const server = net.connect(port, '127.0.0.1');
    const forward = (from, to) => from.on('data', (data) => setTimeout(() => to.write(data), delay));
    forward(client, server);
    forward(server, client);
    for (const end of [client, server]) {
      end.on('close', () => [client, server].forEach((socket) => socket.destroy()));
      end.on('error', () => {});
    }
  });
  return new Promise((resolve) => proxy.listen(0, '127.0.0.1', () => resolve(proxy)));
}

const ms = (value) => (value === null ? '-' : value.toFixed(0));

function describe(program, kind, { marks, files, shift, longest, blocking }) {
  const stepText = steps.filter((name) => marks[name] !== null)
    .map((name) => `${name.replace('gravity-', '')} ${ms(marks[name])}`).join(', ');
  const fileText = Object.entries(files)
    .map(([name, [start, end]]) => `${name} ${ms(start)}-${ms(end)}`).join(', ');
  console.log(`${program} ${kind}: first frame ${ms(marks['gravity-first-frame'])} ms; ` +
    `CLS ${shift.toFixed(3)}; after the first frame the longest task ${ms(longest)} ms, ` +
    `blocking ${ms(blocking)} ms\n  steps (ms from navigation): ${stepText}\n` +
    `  files (ms from navigation, asked-arrived): ${fileText}`);
}

export async function firstSecond(folder = undefined) {
  for (const program of programs) {
    await withBrowser(async ({ browser, base }) => {
      describe(program, 'cold', await measure(browser, base, program));
      describe(program, 'warm', await measure(browser, base, program));
    }, { folder });
  }
  await withBrowser(async ({ browser, server }) => {
    const proxy = await slowLine(server.address().port, kSlowLineMs);
    const base = `http://127.0.0.1:${proxy.address().port}/`;
    const kind = `over a line holding back ${kSlowLineMs} ms each way`;
    describe('swarmfall', `cold ${kind}`, await measure(browser, base, 'swarmfall'));
    describe('swarmfall', `warm ${kind}`, await measure(browser, base, 'swarmfall'));
    proxy.close();
  }, { folder });
  for (const program of programs) {
    await withBrowser(async ({ browser, base }) => {
      describe(program, 'cold, CPU 4x slower', await measure(browser, base, program,
        { cpuSlowdown: 4 }));
    }, { folder });
  }
}
