// Each program's form without threads against its threaded form, in headless Chromium:
// swarmfall and orrery frames per second over 4 s (computed where the program reports them,
// else shown), driftfield the rate of its first DRIFT_STEPS steps (frozen after them), tribody
// its whole run; for each the rate without threads over the rate with them. SITE (a folder)
// measures another site than this build's, e.g. a copy kept from before a change.
import { openProgram, site, waitForState, withBrowser } from '../../tests/web/browser.mjs';

const folder = process.env.SITE || site;
const driftSteps = Number(process.env.DRIFT_STEPS ?? 20000);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const fixed = (value, digits = 2) => value.toFixed(digits);

// Frames shown and computed per second by a page once its program runs, over `seconds`
// after a second's warm-up (computed null where the program does not report them).
export async function frameRates(page, seconds = 4) {
  await waitForState(page, ['running']);
  await sleep(1000);
  const counts = () => page.evaluate(() => ({ ...window.gravityFrames, at: performance.now() }));
  const before = await counts();
  await sleep(seconds * 1000);
  const after = await counts();
  const elapsed = (after.at - before.at) / 1000;
  return { shown: (after.total - before.total) / elapsed,
    computed: after.computed === null ? null : (after.computed - before.computed) / elapsed };
}

async function frameRate(browser, base, program, query) {
  const page = await openProgram(browser, base, program, query);
  const { shown, computed } = await frameRates(page);
  await page.close();
  return computed === null ? { rate: shown, unit: 'frames shown/s' }
    : { rate: computed, unit: 'frames computed/s' };
}

// Steps per second from the page's start until it reaches `state`.
async function runRate(browser, base, program, query, state, steps) {
  const page = await openProgram(browser, base, program, query);
  await waitForState(page, ['running']);
  const start = performance.now();
  await waitForState(page, [state], 600_000);
  const seconds = (performance.now() - start) / 1000;
  await page.close();
  return { rate: steps / seconds, unit: 'steps/s' };
}

const cases = {
  swarmfall: (b, base, q) => frameRate(b, base, 'swarmfall', { seed: 42, ...q }),
  orrery: (b, base, q) => frameRate(b, base, 'orrery', q),
  driftfield: (b, base, q) =>
    runRate(b, base, 'driftfield', { seed: 7, freeze: 441 * driftSteps, ...q }, 'paused', driftSteps),
  tribody: (b, base, q) => runRate(b, base, 'tribody', q, 'waiting', 100_000_000),
};

export async function formsBench() {
  await withBrowser(async ({ browser, base }) => {
    for (const [program, measure] of Object.entries(cases)) {
      const threads = await measure(browser, base, {});
      const without = await measure(browser, base, { threads: 0 });
      console.log(`${program}: with threads ${fixed(threads.rate, 1)}, without ` +
        `${fixed(without.rate, 1)} ${threads.unit}; without / with ${fixed(without.rate / threads.rate)}`);
    }
  }, { folder });
}
