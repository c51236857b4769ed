#!/usr/bin/env node
// Serves the browser build's site (a folder) on the loopback address, with the cross-origin
// isolation headers its threads need, validators (ETag, Last-Modified: a browser asks again
// and gets 304 Not Modified for what it has), and text, code and the font pack compressed
// (br or gzip) for a browser that accepts it.
//   scripts/serve-web.mjs [FOLDER] [--port N] [--no-isolation]
//     FOLDER          default build-web/bin
//     --port N        default 8765; 0 takes any free port
//     --no-isolation  leaves the isolation headers out, as most static hosts do (the pages
//                     then isolate themselves through their service worker)
// The web tests import serveSite from here.
import { createReadStream, promises as fs } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import zlib from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.data': 'application/octet-stream',
  '.tar': 'application/x-tar',
  '.txt': 'text/plain; charset=utf-8',
};

// Types worth compressing (pictures and archives are compressed already).
const compressible = new Set(['.html', '.js', '.mjs', '.css', '.wasm', '.json', '.webmanifest',
  '.data', '.tar']);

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
  return stat?.isFile() ? { file, size: stat.size, modified: stat.mtime } : null;
}

// The encodings the server makes, best first: brotli at a quality that keeps the first
// request of a large file within a few seconds, with its window as large as the file.
const encoders = {
  br: (data) => promisify(zlib.brotliCompress)(data, { params: {
    [zlib.constants.BROTLI_PARAM_QUALITY]: 5,
    [zlib.constants.BROTLI_PARAM_LGWIN]: zlib.constants.BROTLI_MAX_WINDOW_BITS,
    [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length,
  } }),
  gzip: (data) => promisify(zlib.gzip)(data),
};

// The encoding of `acceptEncoding` (a request's Accept-Encoding) the server makes, or null.
function chooseEncoding(acceptEncoding = '') {
  const accepted = new Map();
  for (const part of acceptEncoding.split(',')) {
    const [name, ...parameters] = part.trim().toLowerCase().split(';');
    const q = parameters.map((p) => /^\s*q=([0-9.]+)\s*$/.exec(p)).find(Boolean);
    accepted.set(name.trim(), q ? Number(q[1]) : 1);
  }
  return Object.keys(encoders).find((name) => (accepted.get(name) ?? accepted.get('*') ?? 0) > 0)
    ?? null;
}

// Compressed files, by file, version and encoding; kept for the life of the process, so that
// each is compressed once.
const compressed = new Map();

function compressedFile(found, encoding) {
  const key = `${found.file}\0${found.size}\0${found.modified.getTime()}\0${encoding}`;
  if (!compressed.has(key)) {
    const made = fs.readFile(found.file).then((data) => encoders[encoding](data));
    made.catch(() => compressed.delete(key));
    compressed.set(key, made);
  }
  return compressed.get(key);
}

// The validator of a file as sent with `encoding`: its size and time, which change with it.
function entityTag(found, encoding) {
  const version = `${found.size.toString(16)}-${found.modified.getTime().toString(16)}`;
  return `"${version}${encoding ? '-' + encoding : ''}"`;
}

// Whether the browser's copy (the request's validators) is still the file's.
function notModified(request, tag, modified) {
  const match = request.headers['if-none-match'];
  if (match !== undefined) {
    return match.split(',').some((t) => t.trim().replace(/^W\//, '') === tag || t.trim() === '*');
  }
  const since = Date.parse(request.headers['if-modified-since'] ?? '');
  return !Number.isNaN(since) && Math.floor(modified.getTime() / 1000) * 1000 <= since;
}

// Answers one request for a file of `root`.
async function respond(root, isolation, request, response) {
  const headers = { 'Cache-Control': 'no-cache', ...(isolation ? isolationHeaders : {}) };
  const found = request.method === 'GET' || request.method === 'HEAD'
    ? await fileFor(root, request.url) : null;
  if (found === null) {
    response.writeHead(404, { ...headers, 'Content-Type': 'text/plain' });
    response.end('not found\n');
    return;
  }
  const extension = path.extname(found.file);
  const encoding = compressible.has(extension)
    ? chooseEncoding(request.headers['accept-encoding']) : null;
  const tag = entityTag(found, encoding);
  Object.assign(headers, {
    'Content-Type': types[extension] ?? 'application/octet-stream',
    'ETag': tag,
    'Last-Modified': found.modified.toUTCString(),
  });
  if (compressible.has(extension)) headers['Vary'] = 'Accept-Encoding';
  if (notModified(request, tag, found.modified)) {
    response.writeHead(304, headers);
    response.end();
    return;
  }
  if (encoding === null) {
    response.writeHead(200, { ...headers, 'Content-Length': found.size });
    if (request.method === 'HEAD') response.end();
    else createReadStream(found.file).pipe(response);
    return;
  }
  const body = await compressedFile(found, encoding);
  response.writeHead(200, { ...headers, 'Content-Encoding': encoding,
    'Content-Length': body.length });
  response.end(request.method === 'HEAD' ? undefined : body);
}

// Starts serving `folder`; resolves to the server once it listens (server.address().port).
export function serveSite(folder, { port = 8765, host = '127.0.0.1', isolation = true } = {}) {
  const root = path.resolve(folder);
  const server = createServer((request, response) => {
    respond(root, isolation, request, response).catch(() => {
      if (!response.headersSent) response.writeHead(500, { 'Content-Type': 'text/plain' });
      response.end();
    });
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
