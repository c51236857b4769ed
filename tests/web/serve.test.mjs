// scripts/serve-web.mjs: the headers a page needs (isolation, types), validators and
// compression, and no file outside the folder it serves.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import zlib from 'node:zlib';

import { serveSite } from '../../scripts/serve-web.mjs';

// GET with the path sent as written (no normalisation) and `headers`: {status, headers, body,
// bytes} (body as text, bytes as received).
function get(port, rawPath, headers = {}) {
  return new Promise((resolve, reject) => {
    request({ host: '127.0.0.1', port, path: rawPath, headers }, (response) => {
      const chunks = [];
      response.on('data', (data) => chunks.push(data));
      response.on('end', () => {
        const bytes = Buffer.concat(chunks);
        resolve({ status: response.statusCode, headers: response.headers, bytes,
          body: bytes.toString() });
      });
    }).on('error', reject).end();
  });
}

const decoders = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync };

test('serve-web', async (t) => {
  const work = await mkdtemp(path.join(tmpdir(), 'gravity-serve-'));
  const site = path.join(work, 'site');
  await mkdir(path.join(site, 'sub'), { recursive: true });
  await writeFile(path.join(site, 'index.html'), 'index');
  await writeFile(path.join(site, 'p.js'), 'js');
  await writeFile(path.join(site, 'p.wasm'), 'wasm');
  const code = 'let a = 1;\n'.repeat(5000);
  await writeFile(path.join(site, 'big.js'), code);
  await writeFile(path.join(site, 'picture.png'), 'png');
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

  await t.test('each encoding a browser accepts, or none', async () => {
    for (const [accept, encoding] of [['gzip, deflate, br', 'br'], ['gzip', 'gzip'],
      ['br;q=0, gzip;q=0.5', 'gzip'], ['*', 'br'], ['identity', undefined], [undefined, undefined],
      ['br;q=0, gzip;q=0', undefined]]) {
      const got = await get(port, '/big.js', accept === undefined ? {} : { 'Accept-Encoding': accept });
      assert.equal(got.status, 200, accept);
      assert.equal(got.headers['content-encoding'], encoding, accept);
      assert.equal(Number(got.headers['content-length']), got.bytes.length, accept);
      assert.equal(got.headers.vary, 'Accept-Encoding', accept);
      const body = encoding ? decoders[encoding](got.bytes).toString() : got.body;
      assert.equal(body, code, accept);
      if (encoding) assert.ok(got.bytes.length < code.length / 10, `${accept}: compressed`);
    }
    const picture = await get(port, '/picture.png', { 'Accept-Encoding': 'br, gzip' });
    assert.equal(picture.headers['content-encoding'], undefined, 'a picture is sent as it is');
    assert.equal(picture.body, 'png');
  });

  await t.test('a copy the browser has is not sent again', async () => {
    for (const accept of ['br', 'identity']) {
      const first = await get(port, '/big.js', { 'Accept-Encoding': accept });
      const tag = first.headers.etag;
      assert.match(tag, /^"[^"]+"$/);
      for (const [headers, status] of [
        [{ 'If-None-Match': tag }, 304],
        [{ 'If-None-Match': `"other", W/${tag}` }, 304],
        [{ 'If-None-Match': '"other"' }, 200],
        [{ 'If-Modified-Since': first.headers['last-modified'] }, 304],
        [{ 'If-Modified-Since': new Date(0).toUTCString() }, 200],
        [{ 'If-None-Match': '"other"', 'If-Modified-Since': first.headers['last-modified'] }, 200],
      ]) {
        const got = await get(port, '/big.js', { 'Accept-Encoding': accept, ...headers });
        assert.equal(got.status, status, `${accept} ${JSON.stringify(headers)}`);
        if (status === 304) assert.equal(got.bytes.length, 0);
      }
    }
    const br = await get(port, '/big.js', { 'Accept-Encoding': 'br' });
    const plain = await get(port, '/big.js', { 'If-None-Match': br.headers.etag });
    assert.equal(plain.status, 200, 'one encoding\'s validator does not stand for another');
  });

  await t.test('a newer file has a new validator', async () => {
    const before = await get(port, '/p.js');
    await writeFile(path.join(site, 'p.js'), 'js, changed');
    const after = await get(port, '/p.js', { 'If-None-Match': before.headers.etag });
    assert.equal(after.status, 200);
    assert.equal(after.body, 'js, changed');
    assert.notEqual(after.headers.etag, before.headers.etag);
  });

  isolated.close();
  open.close();
  await rm(work, { recursive: true, force: true });
});
