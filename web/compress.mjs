// Writes NAME.gz and NAME.br beside each page file that compresses, for a server to send as they are.
// Usage: node web/compress.mjs SITE_DIR. Deterministic (no times or names in the output), and a twin
// whose bytes would not change is left alone.
import { existsSync, readFileSync, readdirSync, statSync, unlinkSync, writeFileSync } from 'node:fs';
import { extname, join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const kCompressible = new Set(['.html', '.js', '.wasm', '.data', '.json', '.webmanifest', '.txt']);

function writeIfChanged(file, bytes) {
  if (existsSync(file) && readFileSync(file).equals(bytes)) return;
  writeFileSync(file, bytes);
}

function walk(dir) {
  for (const name of readdirSync(dir)) {
    const file = join(dir, name);
    if (statSync(file).isDirectory()) {
      walk(file);
      continue;
    }
    if (!kCompressible.has(extname(name))) continue;
    const raw = readFileSync(file);
    const twins = [
      [file + '.gz', gzipSync(raw, { level: 9 })],
      [file + '.br', brotliCompressSync(raw, {
        params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: raw.length },
      })],
    ];
    for (const [twin, bytes] of twins) {
      // Not worth it when compressing does not make the file smaller.
      if (bytes.length < raw.length) writeIfChanged(twin, bytes);
      else if (existsSync(twin)) unlinkSync(twin);
    }
  }
}

const [site] = process.argv.slice(2);
if (!site) {
  console.error('usage: node compress.mjs SITE_DIR');
  process.exit(2);
}
walk(site);
