// The kernels' forms in WebAssembly (plain and 128-bit lanes), run under node, leave the very
// same state and pixels as the Linux build's plain twins, both computed here by kernel_bits.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';

import { run, webBuild } from './browser.mjs';

// The last lines of a program's stderr (a failing build's can hold its whole script).
const tail = (text) => text.trim().split('\n').slice(-8).map((line) => line.slice(0, 300))
  .join('\n');

// kernel_bits' lines as {program: {form: 'state=... pixels=...'}}.
function byProgram(output) {
  const programs = {};
  for (const line of output.trim().split('\n')) {
    const [program, form, ...hashes] = line.split(' ');
    (programs[program] ??= {})[form] = hashes.join(' ');
  }
  return programs;
}

test('every kernel form under node gives the Linux plain bits', async () => {
  const webTool = path.join(webBuild, 'tests', 'web', 'kernel_bits.js');
  const [linux, web] = await Promise.all([
    run(process.env.GRAVITY_KERNEL_BITS, []),
    run('node', ['--no-experimental-fetch', webTool]),
  ]);
  assert.equal(linux.code, 0, tail(linux.stderr));
  assert.equal(web.code, 0, tail(web.stderr));
  const native = byProgram(linux.stdout);
  const wasm = byProgram(web.stdout);
  assert.deepEqual(Object.keys(wasm).sort(), Object.keys(native).sort());
  for (const [program, forms] of Object.entries(wasm)) {
    const names = Object.keys(forms);
    assert.ok(names.length >= 2, `${program}: the plain form and a lane form (${names})`);
    for (const [form, hashes] of Object.entries(forms)) {
      assert.equal(hashes, native[program].plain, `${program} ${form}`);
    }
  }
});
