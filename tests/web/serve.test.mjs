// scripts/serve-web.mjs: the headers a page needs (isolation, types), and no file outside the
// folder it serves.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { serveSite } from '../../scripts/serve-web.mjs';

// GET with the path sent as written (no normalisation): {status, headers, body}.
function get(port, rawPath) {
  return new Promise((resolve, reject) => {
    request({ host: '127.0.0.1', port, path: rawPath }, (response) => {
      let body = '';
      response.on('data', (data) => (body += data));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers,
        body }));
    }).on('error', reject).end();
  });
}

test('serve-web', async (t) => {
  const work = await mkdtemp(path.join(tmpdir(), 'gravity-serve-'));
  const site = path.join(work, 'site');
  await mkdir(path.join(site, 'sub'), { recursive: true });
  await writeFile(path.join(site, 'index.html'), 'index');
  await writeFile(path.join(site, 'p.js'), 'js');
  await writeFile(path.join(site, 'p.wasm'), 'wasm');
  await writeFile(path.join(site, 'sub', 'index.html'), 'sub index');
  await writeFile(path.join(work, 'secret.txt'), 'secret');
  const isolated = await serveSite(site, { port: 0 });
  const open = await serveSite(site, { port: 0, isolation: false });
  const port = isolated.address().port;

  await t.test('files with their types and the isolation headers', async () => {
    for (const [file, type, body] of [['/', 'text/html', 'index'], ['/p.js', 'text/javascript',
      'js'], ['/p.wasm', 'application/wasm', 'wasm'], ['/sub/', 'text/html', 'sub index']]) {
      const got = await get(port, file);
      assert.equal(got.status, 200, file);
      assert.equal(got.body, body, file);
      assert.equal(got.headers['content-type'].split(';')[0], type, file);
      assert.equal(got.headers['cross-origin-opener-policy'], 'same-origin', file);
      assert.equal(got.headers['cross-origin-embedder-policy'], 'require-corp', file);
    }
  });

  await t.test('nothing outside the folder, however the path is spelled', async () => {
    for (const file of ['/../secret.txt', '/%2e%2e/secret.txt', '/sub/../../secret.txt',
      '/..%2fsecret.txt', '/missing.html', '/%zz']) {
      const got = await get(port, file);
      assert.equal(got.status, 404, file);
      assert.doesNotMatch(got.body, /secret/, file);
    }
  });

  await t.test('--no-isolation leaves the headers out', async () => {
    const got = await get(open.address().port, '/p.js');
    assert.equal(got.status, 200);
    assert.equal(got.headers['cross-origin-opener-policy'], undefined);
    assert.equal(got.headers['cross-origin-embedder-policy'], undefined);
  });

  isolated.close();
  open.close();
  await rm(work, { recursive: true, force: true });
});
