// What the browser tests share: the browser build's site served on a free loopback port,
// Debian's Chromium or Firefox ESR started headless (testInBrowsers runs a test in each), a
// program's page opened and watched through window.gravity, and pictures (canvas
// screenshots, native window captures) as RGB arrays.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtemp, readFile, readdir, rm, stat, symlink, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { PNG } from 'pngjs';
import puppeteer from 'puppeteer-core';

import { serveSite } from '../../scripts/serve-web.mjs';
import { chromiumFlags } from './chromium_flags.mjs';
import { Unsupported, launchWebKit } from './webkit.mjs';

export const webBuild = process.env.GRAVITY_WEB_BUILD;
export const site = webBuild && path.join(webBuild, 'bin');
// run_error's page and program, in a site of their own (tests/web/run_error.cpp), with
// threads_only's, a program that comes with threads only (tests/web/threads_only.cpp).
export const errorSite = webBuild && path.join(webBuild, 'tests', 'web', 'site');
export const threadsOnly = 'threads_only';

// A site in a new temporary folder: the programs' site, file by file, with threads_only's
// page and files beside them; `files` gives some files contents of their own ({name: text}).
export async function siteWithThreadsOnly(files = {}) {
  const folder = await mkdtemp(path.join(tmpdir(), 'gravity-site-'));
  const extra = (await readdir(errorSite)).filter((name) => name.startsWith(`${threadsOnly}.`));
  const links = [...(await readdir(site)).map((name) => path.join(site, name)),
    ...extra.map((name) => path.join(errorSite, name))];
  for (const file of links) {
    const name = path.basename(file);
    if (!(name in files)) await symlink(file, path.join(folder, name));
  }
  for (const [name, text] of Object.entries(files)) await writeFile(path.join(folder, name), text);
  return folder;
}
export const nativeBin = process.env.GRAVITY_NATIVE_BIN;

// The browsers the tests run in: all three, or those GRAVITY_BROWSERS lists (comma-separated).
export const browserNames = (process.env.GRAVITY_BROWSERS || 'chromium,firefox,webkit').split(',');

const viewport = { width: 1400, height: 1200 };  // room for the largest canvas
// Longer than any wait here: a wait inside the page is one protocol call, and a shorter
// protocol timeout would end it first with a message that does not say what was awaited.
const protocolTimeout = 900_000;

// How each browser starts headless, with an empty profile of its own (puppeteer makes
// Firefox's). Chromium gets the flags of chromium_flags.mjs; puppeteer's preferences for
// Firefox keep it off the network already.
const launchers = {
  chromium: (profile) => puppeteer.launch({
    browser: 'chrome',
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: chromiumFlags,
    defaultViewport: viewport,
    protocolTimeout,
  }),
  firefox: () => puppeteer.launch({
    browser: 'firefox',
    executablePath: '/usr/bin/firefox-esr',
    headless: true,
    defaultViewport: viewport,
    protocolTimeout,
  }),
  // WebKitGTK's MiniBrowser has no headless mode: it gets an X server of its own.
  webkit: async (profile, { sharedMemory }) => {
    const xvfb = await startXvfb(`${viewport.width + 200}x${viewport.height + 200}`);
    const browser = await launchWebKit({ display: xvfb.display, viewport, sharedMemory })
      .catch(async (e) => {
        await xvfb.stop();
        throw e;
      });
    const close = browser.close.bind(browser);
    browser.close = () => close().finally(() => xvfb.stop());
    return browser;
  },
};

// A plain static server (Python's) serving `folder` on a free loopback port, with the
// server's calls (address(), close()). Each server of withBrowser keeps the paths it was asked
// for in `requested`.
async function servePlain(folder) {
  const child = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1',
    '--directory', folder, '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
  const requested = [];
  child.stderr.on('data', (data) => {
    for (const match of String(data).matchAll(/"[A-Z]+ (\S+) HTTP/g)) requested.push(match[1]);
  });
  const port = await new Promise((resolve, reject) => {
    let said = '';
    child.stdout.on('data', (data) => {
      said += data;
      const found = / port (\d+) /.exec(said);
      if (found) resolve(Number(found[1]));
    });
    child.on('error', reject);
    child.on('close', () => reject(new Error('python3 -m http.server ended: ' + said)));
  });
  return { requested, address: () => ({ port }), close: () => child.kill() };
}

// Runs `body({browser, base, browserName, server})` with a site served (the browser build's
// unless told) by scripts/serve-web.mjs (isolation headers on unless told) or, with server:
// 'python', by a plain static server; and a fresh browser (Chromium unless told) with an
// empty profile; stops both afterwards. sharedMemory: false starts WebKitGTK as shipped,
// without shared memory.
export async function withBrowser(body, { isolation = true, folder = site,
  browserName = 'chromium', server: serverKind, sharedMemory = true } = {}) {
  const server = serverKind === 'python' ? await servePlain(folder)
    : await serveSite(folder, { port: 0, isolation });
  if (!server.requested) {
    server.requested = [];
    server.on('request', (request) => server.requested.push(request.url));
  }
  const profile = await mkdtemp(path.join(tmpdir(), `gravity-${browserName}-`));
  const browser = await launchers[browserName](profile, { sharedMemory });
  try {
    return await body({ browser, base: `http://127.0.0.1:${server.address().port}/`,
      browserName, server });
  } finally {
    await browser.close();
    server.close();
    await rm(profile, { recursive: true, force: true });
  }
}

// The test `name` once in each browser of browserNames (as "name · firefox"):
// `body({browser, base, browserName, server}, t)` runs under withBrowser with `options`.
// A test or subtest that needs what WebKitGTK's driver cannot do is skipped, with the reason.
export function testInBrowsers(name, body, options = {}) {
  for (const browserName of browserNames) {
    test(`${name} · ${browserName}`, (t) =>
      withBrowser((session) => skippingUnsupported(t, () => body(session, withSkips(t))),
        { ...options, browserName }));
  }
}

// The forms a page runs a program in, for a test's table of cases: with threads, and the form
// without them, asked for with ?threads=0 (`query`); `suffix` names a case in that form.
export const forms = [
  { name: 'threads', query: {}, suffix: '' },
  { name: 'without threads', query: { threads: 0 }, suffix: ' without threads' },
];
// WebKitGTK as shipped, without shared memory, where the page takes that form by itself.
export const shippedForm = { name: 'without threads', query: {}, suffix: ' without threads' };

// The test `name` in WebKitGTK as shipped (without shared memory), as "name · webkit as
// shipped", when the browsers include WebKitGTK: as testInBrowsers, with `shippedForm`.
export function testInShippedWebKit(name, body, options = {}) {
  if (!browserNames.includes('webkit')) return;
  test(`${name} · webkit as shipped`, (t) => withBrowser((session) =>
    skippingUnsupported(t, () => body(session, withSkips(t), shippedForm)),
  { ...options, browserName: 'webkit', sharedMemory: false }));
}

async function skippingUnsupported(t, run) {
  try {
    await run();
  } catch (e) {
    if (!(e instanceof Unsupported)) throw e;
    t.skip(e.message);
  }
}

// `t` whose subtests are skipped, saying why, where they need what the browser's driver cannot do.
export function withSkips(t) {
  const subtest = (subName, fn) => t.test(subName, (sub) => skippingUnsupported(sub, () => fn(sub)));
  return new Proxy(t, { get: (target, key) => {
    if (key === 'test') return subtest;
    const value = Reflect.get(target, key);
    return typeof value === 'function' ? value.bind(target) : value;
  } });
}

// Opens a program's page with the query `query` ({seed: 42, freeze: 10}); the page's
// console lines are kept in page.consoleLines, its uncaught script errors in page.errors.
// `viewport` (puppeteer's) sets the window's size first; `beforeScripts` is a function
// evaluated in the page before its own scripts.
export async function openProgram(browser, base, program, query = {},
  { viewport = null, beforeScripts = null } = {}) {
  const page = await browser.newPage();
  page.consoleLines = [];
  page.errors = [];
  page.on('console', (message) => page.consoleLines.push(message.text()));
  page.on('pageerror', (error) => page.errors.push(error.message));
  if (viewport) await page.setViewport(viewport);
  if (beforeScripts) await page.evaluateOnNewDocument(beforeScripts);
  const address = new URL(program + '.html', base);
  for (const [key, value] of Object.entries(query)) address.searchParams.set(key, value);
  await page.goto(address.href);
  await pageScriptStarted(page);
  return page;
}

// Waits until the page's own script has started (window.gravity is there), which is after
// the reload a page served without the isolation headers makes through its service worker.
// Asked anew each time: a wait inside the page ends with the document it started in.
export async function pageScriptStarted(page, timeout = 60_000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const started = await page.evaluate(() => window.gravity !== undefined).catch(() => false);
    if (started) return;
    if (Date.now() > deadline) throw new Error(`the page's script did not start in ${timeout} ms`);
    await sleep(50);
  }
}

// The running page of `program` asked for the files of the form it runs (its script and
// WebAssembly, and the font pack where it draws text) and for none of the other form's, and
// counts its download as those files' bytes, all arrived.
export async function loadsOnlyItsForm(page, server, program, withoutThreads) {
  const [own, other] = withoutThreads ? [`${program}-nothreads`, program]
    : [program, `${program}-nothreads`];
  for (const kind of ['.js', '.wasm']) {
    assert.ok(server.requested.includes(`/${own}${kind}`), `${own}${kind} loaded`);
    assert.ok(!server.requested.includes(`/${other}${kind}`),
      `${other}${kind} not loaded: ${server.requested.join(' ')}`);
  }
  const usesFonts = await page.evaluate(() => document.body.dataset.fonts === 'yes');
  const files = [`${own}.js`, `${own}.wasm`, ...(usesFonts ? ['fonts.tar'] : [])];
  let bytes = 0;
  for (const file of files) bytes += (await stat(path.join(site, file))).size;
  assert.deepEqual(await page.evaluate(() => ({ ...window.gravityDownload })),
    { total: bytes, done: bytes }, `the download of ${files.join(', ')}`);
}

export function gravityOf(page) {
  return page.evaluate(() => ({ ...window.gravity }));
}

// Waits until window.gravity.state is one of `states`; returns window.gravity then.
export async function waitForState(page, states, timeout = 60_000) {
  await page.waitForFunction((wanted) => wanted.includes(window.gravity.state),
    { timeout, polling: 50 }, states);
  return gravityOf(page);
}

export async function statusLine(page) {
  return page.$eval('#status', (element) => element.textContent);
}

// Presses a key with the canvas focused, as a person would.
export async function pressKey(page, key) {
  await page.focus('#screen');
  await page.keyboard.press(key);
}

// An RGB picture: width, height and pixels as 0xRRGGBB, row after row.
export function pictureFromPng(buffer) {
  const png = PNG.sync.read(buffer);
  const pixels = new Uint32Array(png.width * png.height);
  for (let i = 0; i < pixels.length; i++) {
    const d = png.data;
    pixels[i] = (d[4 * i] << 16) | (d[4 * i + 1] << 8) | d[4 * i + 2];
  }
  return { width: png.width, height: png.height, pixels };
}

// What the page shows on its canvas, from a screenshot of it, once two display refreshes
// have passed (the canvas's last drawing composited). WebKitGTK's driver shows an older
// drawing in its screenshots: there the canvas's own pixels are taken.
export async function canvasPicture(page) {
  if (page.staleScreenshots) return canvasPixels(page);
  await page.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(resolve))));
  const canvas = await page.$('#screen');
  return pictureFromPng(await canvas.screenshot({ type: 'png' }));
}

// The canvas's own pixels (whatever size the page shows it at), as a picture.
export async function canvasPixels(page) {
  return pictureFromDataUrl(
    await page.evaluate(() => document.getElementById('screen').toDataURL('image/png')));
}

// A canvas's toDataURL('image/png'), as a picture.
export function pictureFromDataUrl(url) {
  return pictureFromPng(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
}

// Where two pictures differ, outside the box `skip` ({x, y, width, height}) if given:
// {sizes, count, first} (sizes set when they are not the same size).
export function differences(a, b, skip = null) {
  if (a.width !== b.width || a.height !== b.height) {
    return { sizes: `${a.width}x${a.height} against ${b.width}x${b.height}`, count: Infinity };
  }
  const inSkip = (x, y) => skip && x >= skip.x && x < skip.x + skip.width &&
    y >= skip.y && y < skip.y + skip.height;
  let count = 0;
  let first = null;
  for (let y = 0; y < a.height; y++) {
    for (let x = 0; x < a.width; x++) {
      const i = y * a.width + x;
      if (a.pixels[i] === b.pixels[i] || inSkip(x, y)) continue;
      count++;
      first ??= { x, y, a: a.pixels[i].toString(16), b: b.pixels[i].toString(16) };
    }
  }
  return { count, first };
}

// Starts a command; resolves to {code, stdout, stderr} when it ends.
export function run(command, args, options = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'], ...options });
    let stdout = '';
    let stderr = '';
    child.stdout.on('data', (data) => (stdout += data));
    child.stderr.on('data', (data) => (stderr += data));
    child.on('error', reject);
    child.on('close', (code) => resolve({ code, stdout, stderr }));
  });
}

// Captures the window of process `pid` on X display `display` (xshot), as a picture.
export async function captureWindow(pid, display) {
  const file = path.join(await mkdtemp(path.join(tmpdir(), 'gravity-shot-')), 'window.png');
  const shot = await run(process.env.GRAVITY_XSHOT, [file, 'pid:' + pid],
    { env: { ...process.env, DISPLAY: display } });
  if (shot.code !== 0) throw new Error('xshot: ' + shot.stderr.trim());
  const picture = pictureFromPng(await readFile(file));
  await rm(path.dirname(file), { recursive: true, force: true });
  return picture;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Starts an X server of its own (Xvfb) with a screen of `size` ('WxH'); resolves to
// {display, stop()}.
export function startXvfb(size) {
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', size + 'x24', '-nolisten',
    'tcp', '-noreset'], { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const stopped = new Promise((resolve) => server.on('close', resolve));
  const stop = async () => {
    server.kill();
    await stopped;
  };
  return new Promise((resolve, reject) => {
    let number = '';
    server.stdio[3].on('data', (data) => {
      number += data;
      if (number.includes('\n')) resolve({ display: ':' + number.trim(), stop });
    });
    server.on('error', reject);
    stopped.then(() => reject(new Error('Xvfb ended before it said its display')));
  });
}

// End points of a Linux program (see nativePicture): its main thread blocked reading its
// standard input (the system call it is in, read = 0, and its first argument, the file
// descriptor), or the line it writes once GRAVITY_FREEZE_AFTER has stopped it.
export async function readingInput({ pid }) {
  const call = await readFile(`/proc/${pid}/syscall`, 'utf8').catch(() => '');
  return /^0 0x0 /.test(call);
}

export function frozen({ stderr }) {
  return /^GRAVITY_FREEZE_AFTER: frozen after \d+ frames$/m.test(stderr);
}

// The Linux program's picture at its end point: run with `env` (a seed, GRAVITY_FREEZE_AFTER)
// in an X server of its own with a screen of `screen`, and captured once `atEnd({pid,
// stderr})` holds. The program is ended afterwards.
export async function nativePicture(program, env,
  { atEnd = frozen, screen = '1280x1024', timeout = 120_000 } = {}) {
  const xvfb = await startXvfb(screen);
  const child = spawn(path.join(nativeBin, program), [],
    { env: { ...process.env, ...env, DISPLAY: xvfb.display }, stdio: ['pipe', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (data) => (stderr += data));
  const ended = new Promise((resolve) => child.on('close', resolve));
  try {
    const deadline = Date.now() + timeout;
    while (Date.now() < deadline) {
      await sleep(100);
      if (child.exitCode !== null) throw new Error(`${program} ended: ${stderr.trim()}`);
      if (await atEnd({ pid: child.pid, stderr })) {
        return await captureWindow(child.pid, xvfb.display);
      }
    }
    throw new Error(`${program} did not reach its end point within ${timeout} ms`);
  } finally {
    child.kill('SIGKILL');
    await ended;
    await xvfb.stop();
  }
}
