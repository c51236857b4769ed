// The browser build side by side with the Linux build, in headless Chromium:
//   tribody   its whole run (100,000,000 steps, window start-up included) in Chromium and
//             natively, alternated ROUNDS times; steps per second and their ratio
//   swarmfall frames computed and frames shown per second in Chromium over 5 s
//   load      each page from navigation to its first frame, and the bytes it downloads
// Run by `make bench-web`, which builds both and sets GRAVITY_WEB_BUILD, GRAVITY_NATIVE_BIN
// and GRAVITY_XSHOT as the browser tests have them.
import {
  nativePicture, openProgram, readingInput, waitForState, withBrowser,
} from '../../tests/web/browser.mjs';

const rounds = Number(process.env.ROUNDS ?? 3);
const tribodySteps = 100_000_000;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const fixed = (value, digits = 2) => value.toFixed(digits);

async function tribodyInChromium(browser, base) {
  const start = performance.now();
  const page = await openProgram(browser, base, 'tribody');
  await waitForState(page, ['waiting'], 600_000);
  const seconds = (performance.now() - start) / 1000;
  await page.close();
  return seconds;
}

async function tribodyNatively() {
  const start = performance.now();
  await nativePicture('tribody', {},
    { atEnd: readingInput, screen: '1024x768', timeout: 600_000 });
  return (performance.now() - start) / 1000;
}

async function swarmfallRates(browser, base) {
  const page = await openProgram(browser, base, 'swarmfall', { seed: 42 });
  await waitForState(page, ['running']);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const counts = () => page.evaluate(() => ({ ...window.gravityFrames, at: performance.now() }));
  const before = await counts();
  await new Promise((resolve) => setTimeout(resolve, 5000));
  const after = await counts();
  await page.close();
  const seconds = (after.at - before.at) / 1000;
  return {
    shown: (after.total - before.total) / seconds,
    computed: after.computed === null ? null : (after.computed - before.computed) / seconds,
  };
}

// Navigation to first frame (ms) and the bytes the page downloaded until then.
async function pageLoad(browser, base, program) {
  const page = await browser.newPage();
  const session = await page.createCDPSession();
  await session.send('Network.enable');
  await session.send('Network.setCacheDisabled', { cacheDisabled: true });
  let bytes = 0;
  session.on('Network.loadingFinished', (event) => (bytes += event.encodedDataLength));
  await page.goto(new URL(program + '.html?seed=1', base).href);
  await page.waitForFunction(
    () => performance.getEntriesByName('gravity-first-frame').length > 0,
    { timeout: 60_000, polling: 10 });
  const ms = await page.evaluate(() => performance.getEntriesByName('gravity-first-frame')[0]
    .startTime);
  await page.close();
  return { ms, bytes };
}

await withBrowser(async ({ browser, base }) => {
  const web = [];
  const native = [];
  for (let round = 0; round < rounds; round++) {
    web.push(await tribodyInChromium(browser, base));
    native.push(await tribodyNatively());
  }
  const webRate = tribodySteps / median(web);
  const nativeRate = tribodySteps / median(native);
  console.log(`tribody whole run, median of ${rounds} alternated: ` +
    `Chromium ${fixed(median(web))} s (${fixed(webRate / 1e6)}e6 steps/s), ` +
    `native ${fixed(median(native))} s (${fixed(nativeRate / 1e6)}e6 steps/s), ` +
    `ratio ${fixed(webRate / nativeRate)}`);

  const rates = await swarmfallRates(browser, base);
  console.log(`swarmfall in Chromium: ${fixed(rates.shown, 1)} frames shown/s, ` +
    (rates.computed === null ? 'frames computed/s not reported by the program'
      : `${fixed(rates.computed, 1)} frames computed/s`));

  for (const program of ['tribody', 'driftfield', 'swarmfall', 'orrery', 'showcase']) {
    const load = await pageLoad(browser, base, program);
    console.log(`${program}: first frame ${fixed(load.ms, 0)} ms after navigation, ` +
      `${fixed(load.bytes / 1024, 0)} KiB downloaded`);
  }
});
