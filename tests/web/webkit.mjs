// WebKitGTK for the browser tests: its MiniBrowser driven through WebKitWebDriver (the W3C
// WebDriver protocol over HTTP), in an X server of its own, behind the few calls of
// puppeteer's browser and page that the tests use (newPage, goto, evaluate, waitForFunction,
// $eval, $(...).screenshot, focus, click, keyboard, close). JavaScriptCore offers shared
// memory only with JSC_useSharedArrayBuffer=true, which the browser gets unless
// `sharedMemory` is false.
import { spawn } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import { createServer } from 'node:net';

// MiniBrowser lives beside WebKitGTK's library: in its multiarch folder (Debian), or libexec.
function findMiniBrowser() {
  const folders = readdirSync('/usr/lib').map((name) => `/usr/lib/${name}`);
  for (const folder of [...folders, '/usr/lib', '/usr/libexec']) {
    const file = `${folder}/webkit2gtk-4.1/MiniBrowser`;
    if (existsSync(file)) return file;
  }
  throw new Error('no MiniBrowser of WebKitGTK 4.1 under /usr/lib or /usr/libexec');
}
const elementKey = 'element-6066-11e4-a52e-4f735466cecf';
// WebDriver's codes of the keys the tests press.
const keyCodes = { Escape: '\uE00C', Enter: '\uE007', Tab: '\uE004' };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// What the driver cannot do (testInBrowsers skips a test that needs it, saying so).
export class Unsupported extends Error {}
const unsupported = (what) => () => {
  throw new Unsupported(`WebKitGTK's driver: no ${what}`);
};

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer().listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
    probe.on('error', reject);
  });
}

// The driver's HTTP end point: call(method, path, body) resolves to the answer's value.
async function startDriver(env) {
  const port = await freePort();
  const child = spawn('WebKitWebDriver', ['--port=' + port],
    { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let said = '';
  child.stderr.on('data', (data) => (said += data));
  const ended = new Promise((resolve) => child.on('close', resolve));
  const address = `http://127.0.0.1:${port}`;
  const call = async (method, path, body) => {
    const response = await fetch(address + path, { method,
      headers: { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body) });
    const answer = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${JSON.stringify(answer.value)}`);
    return answer.value;
  };
  for (let tries = 0; ; tries++) {
    try {
      await call('GET', '/status');
      break;
    } catch (e) {
      if (tries > 100 || child.exitCode !== null) throw new Error('WebKitWebDriver did not start: ' + said);
      await sleep(50);
    }
  }
  return { call, stop: async () => {
    child.kill();
    await ended;
  } };
}

// A function and its arguments as a script the driver runs asynchronously: it resolves to
// the function's (awaited) result, or rejects with its error.
function asyncScript(fn, args) {
  return {
    script: `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn}).apply(null, ${JSON.stringify(args)}))
        .then((value) => done({ value }), (error) => done({ error: String(error) }));`,
    args: [],
  };
}

class Page {
  constructor(browser, handle) {
    this.browser = browser;
    this.handle = handle;
    this.keyboard = {
      press: (key) => this.keys([['keyDown', key], ['keyUp', key]]),
      down: (key) => this.keys([['keyDown', key]]),
      up: (key) => this.keys([['keyUp', key]]),
    };
  }

  on() {}

  // The driver passes on no console lines and no uncaught errors, runs no script before a
  // page's own, knows no touch and no synchronous address.
  get consoleLines() {
    return unsupported('console lines')();
  }

  set consoleLines(lines) {}

  get errors() {
    return unsupported('uncaught script errors')();
  }

  set errors(list) {}

  evaluateOnNewDocument = unsupported('script before the page\'s own');
  tap = unsupported('touch');
  url = unsupported('synchronous page address');

  get staleScreenshots() {
    return true;
  }

  async call(method, path, body) {
    await this.browser.select(this.handle);
    return this.browser.call(method, this.browser.session + path, body);
  }

  // The window's size; a phone's touch and pixel ratio are not WebKitGTK's to play.
  setViewport({ width, height }) {
    return this.call('POST', '/window/rect', { width, height });
  }

  reload() {
    return this.call('POST', '/refresh', {});
  }

  goto(url) {
    return this.call('POST', '/url', { url });
  }

  async evaluate(fn, ...args) {
    const result = await this.call('POST', '/execute/async', asyncScript(fn, args));
    if (result && 'error' in result) throw new Error(result.error);
    return result?.value;
  }

  async waitForFunction(fn, { timeout = 30_000, polling = 50 } = {}, ...args) {
    const deadline = Date.now() + timeout;
    for (;;) {
      if (await this.evaluate(fn, ...args).catch(() => false)) return;
      if (Date.now() > deadline) throw new Error(`waiting for ${fn} failed: ${timeout} ms passed`);
      await sleep(polling);
    }
  }

  $eval(selector, fn) {
    return this.evaluate(`(s) => (${fn})(document.querySelector(s))`, selector);
  }

  focus(selector) {
    return this.evaluate((s) => document.querySelector(s).focus(), selector);
  }

  // The element `selector` finds, or null.
  async $(selector) {
    const found = await this.call('POST', '/element', { using: 'css selector', value: selector })
      .catch((e) => {
        if (/"no such element"/.test(e.message)) return null;
        throw e;
      });
    if (found === null) return null;
    const id = found[elementKey];
    return {
      boundingBox: unsupported('element box'),
      screenshot: async () =>
        Buffer.from(await this.call('GET', `/element/${id}/screenshot`), 'base64'),
    };
  }

  async click(selector, { delay = 0 } = {}) {
    const found = await this.call('POST', '/element', { using: 'css selector', value: selector });
    await this.call('POST', '/actions', { actions: [{ type: 'pointer', id: 'mouse',
      parameters: { pointerType: 'mouse' }, actions: [
        { type: 'pointerMove', origin: found, x: 0, y: 0 },
        { type: 'pointerDown', button: 0 }, { type: 'pause', duration: delay },
        { type: 'pointerUp', button: 0 }] }] });
  }

  keys(steps) {
    return this.call('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard',
      actions: steps.map(([type, key]) => ({ type, value: keyCodes[key] ?? key })) }] });
  }

  // The session's last window stays, blank, for the next page: closing it would end the session.
  async close() {
    const handles = await this.call('GET', '/window/handles');
    if (handles.length > 1) {
      await this.call('DELETE', '/window');
      this.browser.current = null;
      await this.browser.select(handles.find((h) => h !== this.handle));
    } else {
      await this.goto('about:blank');
      this.browser.spare = true;
    }
  }
}

// Starts MiniBrowser through its driver on X display `display`; resolves to a browser with
// newPage(), version() and close().
export async function launchWebKit({ display, sharedMemory = true, viewport }) {
  const env = { ...process.env, DISPLAY: display };
  if (sharedMemory) env.JSC_useSharedArrayBuffer = 'true';
  const driver = await startDriver(env);
  const started = await driver.call('POST', '/session', { capabilities: { alwaysMatch: {
    'webkitgtk:browserOptions': { binary: findMiniBrowser(), args: ['--automation'] } } } });
  const session = `/session/${started.sessionId}`;
  const browser = {
    session,
    call: driver.call,
    current: await driver.call('GET', session + '/window'),
    spare: true,  // the session's first window, not yet a page's
    async select(handle) {
      if (this.current === handle) return;
      await driver.call('POST', session + '/window', { handle });
      this.current = handle;
    },
    async newPage() {
      let handle = this.current;
      if (!this.spare || handle === null) {
        handle = (await driver.call('POST', session + '/window/new', { type: 'window' })).handle;
      }
      this.spare = false;
      await this.select(handle);
      if (viewport) {
        await driver.call('POST', session + '/window/rect',
          { width: viewport.width, height: viewport.height });
      }
      return new Page(this, handle);
    },
    version: () => `${started.capabilities.browserName} ${started.capabilities.browserVersion}`,
    async close() {
      await driver.call('DELETE', session).catch(() => {});
      await driver.stop();
    },
  };
  return browser;
}
