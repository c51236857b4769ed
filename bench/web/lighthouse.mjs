// Lighthouse's audit of each page of the browser build (the index and every program page) in
// the system's Chromium, under Lighthouse's default mobile profile (a simulated slow 4G link
// and a CPU four times slower). Prints per page the four category scores, the layout shift
// (CLS), the first and the largest contentful paint (FCP, LCP), the total blocking time (TBT)
// and the longest main-thread task, then each audit that failed in Accessibility, Best
// Practices or SEO, and any that Lighthouse could not run. RUNS=N audits each page N times
// and then prints per page the least, the median and the most of Performance, LCP, TBT and
// CLS, as one run's score swings. A benchmark: it prints, it never fails on a score.
// Run by `make bench-web` (PARTS=lighthouse for it alone), which installs Lighthouse from this
// folder's package-lock.json; ISOLATION=0 serves the site without the isolation headers,
// REPORTS=FOLDER keeps each page's report there as JSON.
import { promises as fs } from 'node:fs';
import path from 'node:path';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import { serveSite } from '../../scripts/serve-web.mjs';
import { site } from '../../tests/web/browser.mjs';
import { chromiumFlags } from '../../tests/web/chromium_flags.mjs';

const pages = ['index', 'tribody', 'driftfield', 'swarmfall', 'orrery', 'showcase', 'lissajous'];
const categories = ['performance', 'accessibility', 'best-practices', 'seo'];

const chromeFlags = ['--headless', ...chromiumFlags];

const score = (category) => category.score === null ? '  n/a' : category.score.toFixed(2);
const ms = (value) => `${Math.round(value)} ms`;

// The longest task on the main thread as Lighthouse's long-task audit puts it (simulated on
// the slower CPU); 0 ms when no task reached the audit's 50 ms, n/a when the audit could not
// run.
function longestTask(audits) {
  if (audits['long-tasks'].scoreDisplayMode === 'error') return 'n/a';
  const items = audits['long-tasks'].details?.items ?? [];
  return ms(Math.max(0, ...items.map((item) => item.duration)));
}

// The audits of the categories `ids` that did not pass (Performance's aside: its figures are
// printed), and those Lighthouse could not run.
function failures(lhr, ids) {
  const failed = [];
  for (const id of ids) {
    for (const { id: auditId } of lhr.categories[id].auditRefs) {
      const audit = lhr.audits[auditId];
      if (audit.scoreDisplayMode === 'error') {
        failed.push(`${id}: ${auditId} could not run (${audit.errorMessage})`);
      } else if (['binary', 'numeric'].includes(audit.scoreDisplayMode) && audit.score < 1 &&
          id !== 'performance') {
        failed.push(`${id}: ${auditId} (${audit.title})`);
      }
    }
  }
  return failed;
}

// Lighthouse's report on `url`; a run whose trace came out broken (which happens now and
// then) is run again, up to kTries in all.
const kTries = 3;
async function audit(port, url) {
  for (let tries = 1; ; tries++) {
    const { lhr } = await lighthouse(url, { port, output: 'json', logLevel: 'error' });
    if (!lhr.runtimeError) return lhr;
    if (tries === kTries) throw new Error(`${url}: ${lhr.runtimeError.message}`);
  }
}

async function keep(name, lhr) {
  if (!process.env.REPORTS) return;
  await fs.mkdir(process.env.REPORTS, { recursive: true });
  await fs.writeFile(path.join(process.env.REPORTS, `${name}.json`), JSON.stringify(lhr));
}

// [least, median, most] of `values`.
function spread(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return [sorted[0], sorted[Math.floor((sorted.length - 1) / 2)], sorted.at(-1)];
}

function printSpreads(runsByPage) {
  console.log('page        runs  perf (least/median/most)  LCP (ms)           TBT (ms)       CLS');
  for (const [name, runs] of runsByPage) {
    const of = (key, digits) => spread(runs.map((run) => run[key]))
      .map((value) => value.toFixed(digits)).join('/');
    console.log(`${name.padEnd(11)} ${String(runs.length).padEnd(5)} ${of('perf', 2).padEnd(25)} ` +
      `${of('lcp', 0).padEnd(18)} ${of('tbt', 0).padEnd(14)} ${of('cls', 3)}`);
  }
}

export async function lighthouseScores() {
  const runs = Math.max(1, Number(process.env.RUNS) || 1);
  const runsByPage = new Map(pages.map((name) => [name, []]));
  const server = await serveSite(site, { port: 0, isolation: process.env.ISOLATION !== '0' });
  const base = `http://127.0.0.1:${server.address().port}/`;
  const chrome = await chromeLauncher.launch({ chromePath: '/usr/bin/chromium', chromeFlags });
  const notes = [];
  try {
    console.log('Lighthouse, mobile profile (simulated slow 4G, 4x slower CPU):');
    console.log('page        perf  a11y  best  seo   CLS     FCP      LCP      TBT      longest task');
    for (let run = 1; run <= runs; run++) {
      for (const name of pages) {
        const lhr = await audit(chrome.port, new URL(`${name}.html`, base).href);
        const [perf, a11y, best, seo] = categories.map((id) => score(lhr.categories[id]));
        const figure = (id) => lhr.audits[id].numericValue;
        const [cls, fcp, lcp, tbt] = ['cumulative-layout-shift', 'first-contentful-paint',
          'largest-contentful-paint', 'total-blocking-time'].map(figure);
        console.log(`${name.padEnd(11)} ${perf}  ${a11y}  ${best}  ${seo}  ` +
          `${cls.toFixed(3).padEnd(6)}  ${ms(fcp).padEnd(7)}  ${ms(lcp).padEnd(7)}  ` +
          `${ms(tbt).padEnd(7)}  ${longestTask(lhr.audits)}`);
        runsByPage.get(name).push({ perf: lhr.categories.performance.score ?? 0, lcp, tbt, cls });
        if (run === 1) {
          for (const line of failures(lhr, categories)) notes.push(`${name}: ${line}`);
        }
        await keep(runs === 1 ? name : `${name}-${run}`, lhr);
      }
    }
    if (runs > 1) printSpreads(runsByPage);
    if (notes.length) console.log('Audits not passed:\n' + notes.join('\n'));
  } finally {
    await chrome.kill();
    server.close();
  }
}

if (import.meta.url === `file://${process.argv[1]}`) await lighthouseScores();
