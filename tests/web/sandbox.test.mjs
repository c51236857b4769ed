// Chromium keeps its sandbox for a user other than root: its renderers (a program's page
// among them) run under the sandbox's seccomp filter. Run as root, the check is made as
// `nobody`, with a home of its own.
import assert from 'node:assert/strict';
import { chmod, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { run } from './browser.mjs';
import { runsAsRoot } from './chromium_flags.mjs';

const probe = fileURLToPath(new URL('sandbox_probe.mjs', import.meta.url));

test('Chromium runs a page sandboxed for a user other than root', async () => {
  const home = await mkdtemp(path.join(tmpdir(), 'gravity-sandbox-'));
  try {
    let command = [process.execPath, probe];
    if (runsAsRoot) {
      await chmod(home, 0o777);
      command = ['runuser', '-u', 'nobody', '--', 'env', `HOME=${home}`, `TMPDIR=${home}`,
        ...command];
    }
    const result = await run(command[0], command.slice(1), { env: { ...process.env, HOME: home, TMPDIR: home } });
    assert.equal(result.code, 0, result.stderr);
    const found = JSON.parse(result.stdout.trim().split('\n').at(-1));
    assert.notEqual(found.uid, 0);
    assert.equal(found.state, 'running');
    assert.ok(found.renderers.length > 0, 'no renderer found');
    for (const renderer of found.renderers) assert.equal(renderer.seccomp, 2, JSON.stringify(found));
  } finally {
    await rm(home, { recursive: true, force: true });
  }
});
