// The index's stills: each program run in its page of the browser build, in headless
// Chromium, stopped at a fixed frame (?freeze=), and its canvas shrunk to a small PNG in
// <site>/stills/; and the site's app icons (site.webmanifest), made the same way from the
// square picture of orrery. A still newer than its program's .wasm file is kept.
//   node scripts/make-stills.mjs SITE
import { mkdir, stat, writeFile } from 'node:fs/promises';
import path from 'node:path';

import { openProgram, waitForState, withBrowser } from '../tests/web/browser.mjs';

const kStillWidth = 160;  // CSS pixels on the index; stored at twice that for sharp screens

// Where each program's still is taken: seeded, and stopped after `freeze` frames (a display
// program's presents, a Graph program's plotted pixels).
const stills = [
  { program: 'tribody', query: { freeze: 400_000 } },
  { program: 'driftfield', query: { seed: 7, freeze: 441 * 600 } },
  { program: 'swarmfall', query: { seed: 42, freeze: 60 } },
  { program: 'orrery', query: { freeze: 600 }, icons: [192, 512] },
  { program: 'showcase', query: { freeze: 30 } },
  { program: 'lissajous', query: { freeze: 60 * 4000 } },
];

async function modified(file) {
  return (await stat(file).catch(() => null))?.mtimeMs ?? -Infinity;
}

function pictures({ program, icons = [] }) {
  return [program + '.png', ...icons.map((size) => `icon-${size}.png`)];
}

async function stale(site, still) {
  const built = await modified(path.join(site, still.program + '.wasm'));
  for (const name of pictures(still)) {
    if (await modified(path.join(site, 'stills', name)) < built) return true;
  }
  return false;
}

async function writePng(file, dataUrl) {
  await writeFile(file, Buffer.from(dataUrl.slice(dataUrl.indexOf(',') + 1), 'base64'));
}

// The canvas shrunk to `width` pixels across, each pixel the brightest of the block it
// stands for, so that the Graph programs' one-pixel dots and trails stay visible.
function shrunkCanvas(width) {
  const canvas = document.getElementById('screen');
  const from = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const small = document.createElement('canvas');
  small.width = width;
  small.height = Math.round(canvas.height * width / canvas.width);
  const context = small.getContext('2d');
  const image = context.createImageData(small.width, small.height);
  const to = image.data;
  const block = canvas.width / small.width;
  for (let y = 0; y < small.height; y++) {
    for (let x = 0; x < small.width; x++) {
      let brightest = 0, best = -1;
      for (let sy = Math.floor(y * block); sy < Math.min(canvas.height, Math.floor((y + 1) * block)); sy++) {
        for (let sx = Math.floor(x * block); sx < Math.floor((x + 1) * block); sx++) {
          const i = 4 * (sy * canvas.width + sx);
          const light = 2 * from[i] + 5 * from[i + 1] + from[i + 2];
          if (light > best) [best, brightest] = [light, i];
        }
      }
      const o = 4 * (y * small.width + x);
      to.set(from.subarray(brightest, brightest + 3), o);
      to[o + 3] = 255;
    }
  }
  context.putImageData(image, 0, 0);
  return small.toDataURL('image/png');
}

async function main(site) {
  const wanted = [];
  for (const still of stills) if (await stale(site, still)) wanted.push(still);
  if (wanted.length === 0) return;
  await mkdir(path.join(site, 'stills'), { recursive: true });
  await withBrowser(async ({ browser, base }) => {
    for (const { program, query, icons = [] } of wanted) {
      const page = await openProgram(browser, base, program, query);
      const gravity = await waitForState(page, ['paused', 'ended'], 300_000);
      if (gravity.state !== 'paused') {
        throw new Error(`${program} ended before its still: ${JSON.stringify(gravity)}`);
      }
      await writePng(path.join(site, 'stills', program + '.png'),
        await page.evaluate(shrunkCanvas, 2 * kStillWidth));
      for (const size of icons) {
        await writePng(path.join(site, 'stills', `icon-${size}.png`),
          await page.evaluate(shrunkCanvas, size));
      }
      await page.close();
      console.log(`make-stills: ${program}`);
    }
  }, { folder: site });
}

await main(process.argv[2] ?? 'build-web/bin');
