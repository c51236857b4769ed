#!/usr/bin/env node
// Serves the browser build's site (a folder) on the loopback address, with the cross-origin
// isolation headers its threads need.
//   scripts/serve-web.mjs [FOLDER] [--port N] [--no-isolation]
//     FOLDER          default build-web/bin
//     --port N        default 8765; 0 takes any free port
//     --no-isolation  leaves the isolation headers out (to see what a browser then shows)
// The web tests import serveSite from here.
import { createReadStream, promises as fs } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.json': 'application/json',
  '.data': 'application/octet-stream',
};

const isolationHeaders = {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
};

// The file a request's path names inside `root`, or null when it names none there.
async function fileFor(root, urlPath) {
  let name;
  try {
    name = decodeURIComponent(new URL(urlPath, 'http://site').pathname);
  } catch {
    return null;
  }
  const file = path.join(root, path.normalize(name));
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  const stat = await fs.stat(file).catch(() => null);
  if (stat?.isDirectory()) return fileFor(root, path.posix.join(name, 'index.html'));
  return stat?.isFile() ? { file, size: stat.size } : null;
}

// Starts serving `folder`; resolves to the server once it listens (server.address().port).
export function serveSite(folder, { port = 8765, host = '127.0.0.1', isolation = true } = {}) {
  const root = path.resolve(folder);
  const server = createServer(async (request, response) => {
    const headers = { 'Cache-Control': 'no-cache', ...(isolation ? isolationHeaders : {}) };
    const found = request.method === 'GET' || request.method === 'HEAD'
      ? await fileFor(root, request.url) : null;
    if (found === null) {
      response.writeHead(404, { ...headers, 'Content-Type': 'text/plain' });
      response.end('not found\n');
      return;
    }
    const type = types[path.extname(found.file)] ?? 'application/octet-stream';
    response.writeHead(200, { ...headers, 'Content-Type': type, 'Content-Length': found.size });
    if (request.method === 'HEAD') response.end();
    else createReadStream(found.file).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

function parseArguments(args) {
  const options = { folder: 'build-web/bin', port: 8765, isolation: true };
  for (let i = 0; i < args.length; i++) {
    if (args[i] === '--port') options.port = Number(args[++i]);
    else if (args[i] === '--no-isolation') options.isolation = false;
    else if (!args[i].startsWith('-')) options.folder = args[i];
    else throw new Error('unknown option ' + args[i]);
  }
  if (!Number.isInteger(options.port) || options.port < 0 || options.port > 65535) {
    throw new Error('--port takes a number from 0 to 65535');
  }
  return options;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  let options;
  try {
    options = parseArguments(process.argv.slice(2));
  } catch (e) {
    console.error('serve-web: ' + e.message);
    process.exit(2);
  }
  const stat = await fs.stat(options.folder).catch(() => null);
  if (!stat?.isDirectory()) {
    console.error(`serve-web: no folder ${options.folder} (make web builds it)`);
    process.exit(1);
  }
  const server = await serveSite(options.folder, options).catch((e) => {
    console.error('serve-web: ' + e.message);
    process.exit(1);
  });
  console.log(`Serving ${options.folder} at http://127.0.0.1:${server.address().port}/` +
    ' (Ctrl+C stops it)');
}
