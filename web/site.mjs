// Finishes the built site: the page from web/shell.html with the sizes of the files it loads written in
// (its loading bar counts bytes against them), the service worker (web/sw.js) and the web app manifest
// beside it, both pages stamped with a hash of everything the build made, and NAME.gz and NAME.br beside
// each file that compresses, for a server to send as they are. Usage: node web/site.mjs SHELL_HTML SITE_DIR.
// Deterministic (no times or names in the output); a file whose bytes would not change is left alone.
import { createHash } from 'node:crypto';
import { existsSync, readFileSync, readdirSync, statSync, unlinkSync, writeFileSync } from 'node:fs';
import { dirname, extname, join, relative } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const kCompressible = new Set(['.html', '.js', '.wasm', '.data', '.json', '.webmanifest', '.txt']);
const kLoaded = ['sidethink.wasm', 'sidethink.js', 'sidethink.data'];

function writeIfChanged(file, bytes) {
  if (existsSync(file) && readFileSync(file).equals(bytes)) return;
  writeFileSync(file, bytes);
}

// Every file of the site but the stamped pages and the compressed twins, deepest names sorted.
function builtFiles(dir, out = []) {
  for (const name of readdirSync(dir).sort()) {
    const file = join(dir, name);
    if (statSync(file).isDirectory()) builtFiles(file, out);
    else if (!name.startsWith('.') && !/\.(gz|br)$/.test(name) && !['index.html', 'sw.js'].includes(name)) out.push(file);
  }
  return out;
}

function compress(dir) {
  for (const name of readdirSync(dir)) {
    const file = join(dir, name);
    if (statSync(file).isDirectory()) {
      compress(file);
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

const [shell, site] = process.argv.slice(2);
if (!shell || !site) {
  console.error('usage: node site.mjs SHELL_HTML SITE_DIR');
  process.exit(2);
}
const sizes = {};
for (const name of kLoaded) {
  if (!existsSync(join(site, name))) {
    console.error(`site.mjs: ${name} is missing from ${site}`);
    process.exit(1);
  }
  sizes[name] = statSync(join(site, name)).size;
}
const page = readFileSync(shell, 'utf8');
if (!['/*SIZES*/{}', '/*LEVELS*/[]', '/*LEVELBYTES*/{}', '{{version}}'].every((m) => page.includes(m))) {
  console.error(`site.mjs: ${shell} has no /*SIZES*/{}, /*LEVELS*/[], /*LEVELBYTES*/{} or {{version}} to fill in`);
  process.exit(1);
}
const worker = readFileSync(join(dirname(shell), 'sw.js'), 'utf8');
writeIfChanged(join(site, 'manifest.webmanifest'), readFileSync(join(dirname(shell), 'manifest.webmanifest')));
// The level packages there are, by number (levels/level_NNN.js), for the page to fetch in order.
const levelDir = join(site, 'levels');
const levels = existsSync(levelDir)
  ? readdirSync(levelDir).map((n) => /^level_(\d+)\.js$/.exec(n)).filter(Boolean).map((m) => Number(m[1])).sort((a, b) => a - b)
  : [];
// Each package's bytes as the page reads them (decoded), for the wait's progress.
const levelBytes = {};
for (const n of levels) {
  const name = `level_${String(n).padStart(3, '0')}`;
  levelBytes[n] = ['.js', '.data'].reduce((sum, ext) => sum + (existsSync(join(levelDir, name + ext)) ? statSync(join(levelDir, name + ext)).size : 0), 0);
}
// The stamp: the same build gives the same one, any changed byte another.
const hash = createHash('sha256');
for (const text of [page, worker]) hash.update(text);
for (const file of builtFiles(site)) hash.update(relative(site, file)).update('\0').update(readFileSync(file));
const version = hash.digest('hex').slice(0, 16);
writeIfChanged(join(site, 'index.html'), Buffer.from(page.replace('/*SIZES*/{}', JSON.stringify(sizes))
  .replace('/*LEVELS*/[]', JSON.stringify(levels)).replace('/*LEVELBYTES*/{}', JSON.stringify(levelBytes))
  .replaceAll('{{version}}', version)));
writeIfChanged(join(site, 'sw.js'), Buffer.from(worker.replaceAll('{{version}}', version)));
compress(site);
