// Starts the tests' Chromium on a program's page and prints, as JSON, the user it runs as and
// the seccomp mode of each of its renderer processes (2: a filter, the sandbox's).
import { readFileSync, readdirSync } from 'node:fs';

import { openProgram, waitForState, withBrowser } from './browser.mjs';

const parentOf = (pid) => Number(readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ')[1]);

function descendsFrom(pid, ancestor) {
  for (let p = pid; p > 1; p = parentOf(p)) if (p === ancestor) return true;
  return false;
}

function renderersOf(browserPid) {
  const renderers = [];
  for (const name of readdirSync('/proc').filter((entry) => /^\d+$/.test(entry))) {
    const pid = Number(name);
    try {
      if (!readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) continue;
      if (!descendsFrom(pid, browserPid)) continue;
      const status = readFileSync(`/proc/${pid}/status`, 'utf8');
      renderers.push({ pid, seccomp: Number(/^Seccomp:\s*(\d)/m.exec(status)[1]) });
    } catch {
      // the process ended while it was looked at
    }
  }
  return renderers;
}

await withBrowser(async ({ browser, base }) => {
  const page = await openProgram(browser, base, 'swarmfall', { seed: 1 });
  const { state } = await waitForState(page, ['running', 'ended']);
  console.log(JSON.stringify({ uid: process.getuid(), state,
    renderers: renderersOf(browser.process().pid) }));
  await page.close();
});
