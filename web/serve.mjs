// A small static server for the built site, on the loopback address only. Files built with .br and .gz
// twins beside them go out precompressed to browsers that take that encoding. Every answer must be checked
// again before it is used (no-cache), and an unchanged file is answered with 304 by its ETag, so the
// service worker's install costs little after the page has just fetched the same files.
// Usage: node web/serve.mjs SITE_DIR [PORT]  (port 0 or none: any free port). Prints the address.
//        node web/serve.mjs --free PORT      prints PORT, or the next free port after it, or fails.
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.txt': 'text/plain; charset=utf-8',
};
// Best first.
const kEncodings = [['br', '.br'], ['gzip', '.gz']];
const kPortsTried = 20;

function fileStat(file) {
  try {
    const st = statSync(file);
    return st.isFile() ? st : null;
  } catch {
    return null;
  }
}

// The encodings a request accepts ("gzip, deflate, br", q=0 refusing one).
function accepted(header) {
  const out = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) out.add(name);
  }
  return out;
}

export function serve(dir, port = 0) {
  const root = resolve(dir);
  const server = createServer((req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(root, path));
    // Nothing outside the site folder.
    if (file !== root && !file.startsWith(root + sep)) {
      res.writeHead(403).end();
      return;
    }
    let st = fileStat(file);
    if (!st) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const headers = {
      'Content-Type': kTypes[extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      Vary: 'Accept-Encoding',
    };
    let send = file;
    const take = accepted(req.headers['accept-encoding']);
    for (const [name, suffix] of kEncodings) {
      const twin = take.has(name) ? fileStat(file + suffix) : null;
      if (twin) {
        send = file + suffix;
        st = twin;
        headers['Content-Encoding'] = name;
        break;
      }
    }
    // Each encoding of a file is a body of its own.
    headers.ETag = `"${headers['Content-Encoding'] || 'identity'}-${st.size.toString(36)}-${Math.floor(st.mtimeMs).toString(36)}"`;
    const known = String(req.headers['if-none-match'] || '').split(',').map((t) => t.trim().replace(/^W\//, ''));
    if (known.includes(headers.ETag) || known.includes('*')) {
      delete headers['Content-Type'];
      res.writeHead(304, headers).end();
      return;
    }
    headers['Content-Length'] = st.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD' || st.size === 0) {
      res.end();
      return;
    }
    // Exactly the bytes the length promised: a file that grows while it is read would otherwise put its
    // tail in front of the next answer on a kept-alive connection. One that shrinks drops the connection,
    // so the client sees a failure and not a short file.
    let sent = 0;
    const body = createReadStream(send, { start: 0, end: st.size - 1 });
    body.on('data', (chunk) => (sent += chunk.length));
    body.on('error', () => res.destroy());
    body.on('end', () => (sent < st.size ? res.destroy() : res.end()));
    body.pipe(res, { end: false });
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => ok({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

function portFree(port) {
  return new Promise((ok) => {
    const s = createServer();
    s.once('error', () => ok(false));
    s.listen(port, '127.0.0.1', () => s.close(() => ok(true)));
  });
}

// The port asked for, else the next free one of a few after it; null when all are taken.
export async function freePort(port) {
  for (let p = port; p < port + kPortsTried && p <= 65535; ++p) if (await portFree(p)) return p;
  return null;
}

function usage() {
  console.error('usage: node serve.mjs SITE_DIR [PORT] | node serve.mjs --free PORT');
  process.exit(2);
}

function portArg(text) {
  const port = Number(text || 0);
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error(`not a port: ${text}`);
    process.exit(2);
  }
  return port;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [first, second] = process.argv.slice(2);
  if (!first) usage();
  if (first === '--free') {
    const port = portArg(second);
    const p = port === 0 ? 0 : await freePort(port);
    if (p === null) {
      console.error(`ports ${port} to ${port + kPortsTried - 1} are all in use: pass another port`);
      process.exit(1);
    }
    if (p !== port) console.error(`port ${port} is in use: using ${p}`);
    console.log(p);
  } else {
    const port = portArg(second);
    try {
      const { url } = await serve(first, port);
      console.log(`Sidethink is served at ${url} (Ctrl+C stops)`);
    } catch (e) {
      console.error(e.code === 'EADDRINUSE' ? `port ${port} is in use: pass another port` : `cannot serve: ${e.message}`);
      process.exit(1);
    }
  }
}
