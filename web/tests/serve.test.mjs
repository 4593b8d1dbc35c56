// The local server: precompressed twins by the request's Accept-Encoding, types, and busy ports.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { Agent, request } from 'node:http';
import { createServer } from 'node:net';
import { appendFileSync, mkdtempSync, rmSync, truncateSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { freePort, serve } from '../serve.mjs';

let dir, server, url;

before(async () => {
  dir = mkdtempSync(join(tmpdir(), 'sidethink-serve-'));
  writeFileSync(join(dir, 'game.wasm'), 'raw');
  writeFileSync(join(dir, 'game.wasm.gz'), 'gzip!');
  writeFileSync(join(dir, 'game.wasm.br'), 'brotli');
  writeFileSync(join(dir, 'only.js'), 'plain js');
  writeFileSync(join(dir, 'only.js.gz'), 'gz');
  writeFileSync(join(dir, 'index.html'), '<!doctype html>');
  ({ server, url } = await serve(dir));
});

after(() => {
  server?.close();
  rmSync(dir, { recursive: true, force: true });
});

function get(path, headers = {}, method = 'GET') {
  return new Promise((ok, fail) => {
    const req = request(new URL(path, url), { method, headers }, (res) => {
      let body = '';
      res.on('data', (c) => (body += c));
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body }));
    });
    req.on('error', fail);
    req.end();
  });
}

test('each request gets the best encoding it accepts, with the type of the file itself', async () => {
  const cases = [
    ['/game.wasm', 'gzip, deflate, br', 'br', 'brotli', 'application/wasm'],
    ['/game.wasm', 'gzip', 'gzip', 'gzip!', 'application/wasm'],
    ['/game.wasm', 'br;q=0, gzip', 'gzip', 'gzip!', 'application/wasm'],
    ['/game.wasm', '', undefined, 'raw', 'application/wasm'],
    ['/game.wasm', 'identity', undefined, 'raw', 'application/wasm'],
    ['/only.js', 'gzip, br', 'gzip', 'gz', 'text/javascript; charset=utf-8'],
    ['/', 'gzip, br', undefined, '<!doctype html>', 'text/html; charset=utf-8'],
  ];
  for (const [path, accept, encoding, body, type] of cases) {
    const r = await get(path, accept ? { 'Accept-Encoding': accept } : {});
    const what = `${path} with "${accept}"`;
    assert.equal(r.status, 200, what);
    assert.equal(r.headers['content-encoding'], encoding, what);
    assert.equal(r.body, body, what);
    assert.equal(r.headers['content-type'], type, what);
    assert.equal(r.headers['content-length'], String(Buffer.byteLength(body)), what);
    assert.equal(r.headers.vary, 'Accept-Encoding', what);
  }
});

test('a HEAD answers with the headers of the encoded file and no body', async () => {
  const r = await get('/game.wasm', { 'Accept-Encoding': 'br' }, 'HEAD');
  assert.equal(r.headers['content-encoding'], 'br');
  assert.equal(r.headers['content-length'], '6');
  assert.equal(r.body, '');
});

test('a file asked for again unchanged is answered 304 by its ETag, one per encoding', async () => {
  const br = await get('/game.wasm', { 'Accept-Encoding': 'br' });
  const gz = await get('/game.wasm', { 'Accept-Encoding': 'gzip' });
  assert.ok(br.headers.etag && gz.headers.etag);
  assert.notEqual(br.headers.etag, gz.headers.etag, 'the gzip body is not the Brotli one');
  assert.equal(br.headers['cache-control'], 'no-cache');
  const cases = [
    ['br', br.headers.etag, 304],
    ['br', `W/${br.headers.etag}`, 304],
    ['br', `"other", ${br.headers.etag}`, 304],
    ['gzip', br.headers.etag, 200],  // the tag of another encoding
    ['br', '"stale"', 200],
  ];
  for (const [accept, tag, status] of cases) {
    const r = await get('/game.wasm', { 'Accept-Encoding': accept, 'If-None-Match': tag });
    assert.equal(r.status, status, `${accept} with ${tag}`);
    assert.equal(r.body, status === 304 ? '' : accept === 'br' ? 'brotli' : 'gzip!', `${accept} with ${tag}`);
  }
  // A changed file has another tag.
  writeFileSync(join(dir, 'only.js'), 'plain js, changed');
  const before = (await get('/only.js')).headers.etag;
  writeFileSync(join(dir, 'only.js'), 'plain js, changed again');
  assert.notEqual((await get('/only.js')).headers.etag, before);
  assert.equal((await get('/only.js', { 'If-None-Match': before })).status, 200);
});

// One kept-alive connection; `during` runs once the answer's headers are in and its body is still coming.
function getOn(agent, path, during = () => {}) {
  return new Promise((ok, fail) => {
    const req = request(new URL(path, url), { agent }, (res) => {
      during();
      let length = 0;
      res.on('data', (c) => (length += c.length));
      const done = () => ok({ status: res.statusCode, declared: Number(res.headers['content-length']), length });
      res.on('end', done);
      res.on('error', fail);
      res.on('close', done);  // cut short: settles with what came
    });
    req.on('error', fail);
    req.end();
  });
}

test('a file that changes while it is sent never garbles the next answer on the connection', async () => {
  const size = 32 << 20;  // far more than the connection buffers, so the change lands mid-send
  const cases = [
    ['grows', () => appendFileSync(join(dir, 'big.data'), Buffer.alloc(size, 2)), true],
    ['shrinks', () => truncateSync(join(dir, 'big.data'), 1000), false],
  ];
  for (const [what, change, whole] of cases) {
    writeFileSync(join(dir, 'big.data'), Buffer.alloc(size, 1));
    const agent = new Agent({ keepAlive: true, maxSockets: 1 });
    try {
      const first = await getOn(agent, '/big.data', change).catch((e) => ({ failed: e }));
      if (whole) {
        assert.equal(first.declared, size, what);
        assert.equal(first.length, size, `${what}: exactly the bytes promised`);
      } else {
        assert.ok(first.failed || first.length < size, `${what}: a short body is not passed off as whole`);
      }
      const next = await getOn(agent, '/only.js');
      assert.equal(next.status, 200, what);
      assert.equal(next.length, next.declared, what);
    } finally {
      agent.destroy();
    }
  }
});

test('missing files and paths outside the site are refused', async () => {
  assert.equal((await get('/none.js', { 'Accept-Encoding': 'gzip' })).status, 404);
  assert.equal((await get('/..%2F..%2Fetc%2Fpasswd')).status, 403);
  assert.equal((await get('/%E0%A4%A')).status, 400);
});

test('a busy port gives the next free one', async () => {
  const blocker = createServer();
  await new Promise((ok) => blocker.listen(0, '127.0.0.1', ok));
  const busy = blocker.address().port;
  try {
    const p = await freePort(busy);
    assert.ok(p > busy && p < busy + 20, `got ${p} for busy ${busy}`);
    await assert.rejects(serve(dir, busy), { code: 'EADDRINUSE' });
  } finally {
    blocker.close();
  }
});
