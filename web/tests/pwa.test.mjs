// A phone's habits of the web build: the keyboard for the typed-word levels, installing to the home
// screen, playing offline, and level packages that do not arrive at first.
import { after, afterEach, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from '../serve.mjs';
import {
  checkConsole, kExpectedWarnings, onLevel, openPhone, phoneContext, play, repo, setUp, site, status, tap,
  tearDown, touch, until, waitReady,
} from './harness.mjs';

let url;

before(async () => {
  ({ url } = await setUp());
});
after(tearDown);
afterEach(checkConsole);

const replay = (n) => JSON.parse(readFileSync(join(repo, 'data', 'replays', `Level_${String(n).padStart(3, '0')}.json`), 'utf8'));
const packages = () => readdirSync(join(site, 'levels')).filter((n) => /^level_\d+\.js$/.test(n)).map((n) => parseInt(n.slice(6), 10));
const focusedId = (page) => page.evaluate(() => document.activeElement && document.activeElement.id);

// Where each touch ended, which element had the focus at that moment, inside the event itself: a phone
// shows its keyboard only for an input focused there, not a frame later.
const recordFocusOnTouchEnd = (page) => page.evaluate(() => {
  window.focusAtTouchEnd = [];
  window.addEventListener('touchend', () => window.focusAtTouchEnd.push(document.activeElement && document.activeElement.id));
});

describe('the phone keyboard', () => {
  // Each typed-word level: the steps before the field, what is typed (through real key events to the
  // offscreen input), and how the answer is sent.
  const cases = [
    { level: 15, typed: ['10:25'], submit: 'Enter' },
    // A slip put right with the keyboard's delete key; OK pressed by touch, which leaves the field.
    { level: 25, typed: ['SOX', 'Backspace', 'S'], submit: 'Btn_Ok' },
  ];
  for (const c of cases) {
    test(`level ${c.level} is solved with the phone's keyboard (sent by ${c.submit})`, async (t) => {
      await onLevel(t, c.level, async (page, cdp) => {
        const solve = replay(c.level).solve;
        const typeAt = solve.findIndex((s) => 'type' in s);
        assert.ok(typeAt > 0, 'the replay types its answer after a tap on the field');
        await play(page, cdp, solve.slice(0, typeAt - 1));
        await recordFocusOnTouchEnd(page);
        await play(page, cdp, [solve[typeAt - 1]]);  // the tap on the field
        assert.deepEqual(await page.evaluate(() => window.focusAtTouchEnd), ['keyboard'], 'focused inside the touch');
        const look = await page.evaluate(() => {
          const s = getComputedStyle(document.getElementById('keyboard'));
          return { shown: s.display !== 'none', opacity: s.opacity, visibility: s.visibility };
        });
        assert.deepEqual(look, { shown: true, opacity: '0', visibility: 'visible' }, 'hidden from the eye only');
        for (const k of c.typed) {
          if (k === 'Backspace') await page.keyboard.press(k);
          else await page.keyboard.type(k, { delay: 30 });
        }
        const answer = solve[typeAt].type;
        assert.equal(await page.inputValue('#keyboard'), answer);
        if (c.submit === 'Enter') await page.keyboard.press('Enter');
        else await tap(page, cdp, c.submit);
        await until(page, 'the level-complete panel', (s) => s.complete, 5);
        assert.equal((await status(page)).wrong, 0);
        // The field has been left: the keyboard goes.
        await page.waitForFunction(() => document.activeElement?.id !== 'keyboard', null, { timeout: 3000 });
      });
    });
  }

  test('a wrong word gives a wrong verdict; the field keeps it and takes the keyboard again', async (t) => {
    await onLevel(t, 15, async (page, cdp) => {
      await tap(page, cdp, 'Field');
      await page.keyboard.type('25:01', { delay: 20 });
      // Past the field's eight characters nothing more goes in, on the field nor in the input.
      await page.keyboard.type('9999', { delay: 20 });
      assert.equal(await page.inputValue('#keyboard'), '25:01999');
      await page.keyboard.press('Enter');
      await until(page, 'the wrong verdict', (s) => s.wrong === 1, 3);
      assert.notEqual(await focusedId(page), 'keyboard');
      // A key pressed with the field left goes nowhere near it.
      await page.keyboard.type('7');
      await tap(page, cdp, 'Field');
      assert.equal(await focusedId(page), 'keyboard');
      assert.equal(await page.inputValue('#keyboard'), '25:01999', 'the field kept its text');
      for (let i = 0; i < 8; ++i) await page.keyboard.press('Backspace');
      await page.keyboard.type('10:25', { delay: 20 });
      await page.keyboard.press('Enter');
      await until(page, 'the level-complete panel', (s) => s.complete, 5);
    });
  });
});

// The width and height a PNG's header states.
function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString('latin1'), 'PNG', 'a PNG file');
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

describe('installing', () => {
  test('the page links a manifest that parses, and its icons are PNGs of the stated sizes', async () => {
    const page = await (await fetch(url)).text();
    const link = (rel) => page.match(new RegExp(`<link rel="${rel}"[^>]*href="([^"]+)"`))?.[1];
    assert.ok(link('manifest'), 'a manifest link');
    const response = await fetch(new URL(link('manifest'), url));
    assert.equal(response.headers.get('content-type'), 'application/manifest+json');
    const m = await response.json();
    assert.equal(m.name, 'Sidethink');
    assert.ok(m.short_name && m.short_name.length <= 12, 'a short name fits under an icon');
    assert.equal(m.display, 'standalone');
    assert.equal(m.orientation, 'portrait');
    for (const key of ['theme_color', 'background_color']) assert.match(m[key], /^#[0-9a-f]{6}$/i, key);
    assert.equal(new URL(m.start_url, response.url).href, url);
    const sizes = new Set();
    for (const icon of m.icons) {
      const r = await fetch(new URL(icon.src, response.url));
      assert.equal(r.status, 200, icon.src);
      assert.equal(r.headers.get('content-type'), 'image/png', icon.src);
      assert.equal(icon.type, 'image/png');
      const [w, h] = pngSize(Buffer.from(await r.arrayBuffer()));
      assert.equal(`${w}x${h}`, icon.sizes, icon.src);
      sizes.add(icon.sizes);
    }
    for (const need of ['192x192', '512x512']) assert.ok(sizes.has(need), `an icon of ${need}`);
    const apple = await fetch(new URL(link('apple-touch-icon'), url));
    assert.deepEqual(pngSize(Buffer.from(await apple.arrayBuffer())), [180, 180]);
  });
});

// The names of the page's service worker's caches. Only names: opening a cache that a worker has just
// deleted would make it again.
const cacheNames = (page) => page.evaluate(() => caches.keys());

// The page's service worker's caches, by name, with the paths each holds.
const cached = (page) => page.evaluate(async () => {
  const out = {};
  for (const name of await caches.keys()) out[name] = (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname);
  return out;
});

// A site of its own on a server of its own, so that the test can take the network away for real.
async function ownSite() {
  const dir = mkdtempSync(join(tmpdir(), 'sidethink-site-'));
  cpSync(site, dir, { recursive: true });
  const { server, url: at } = await serve(dir);
  const stop = () => new Promise((ok) => { server.closeAllConnections(); server.close(ok); });
  return { dir, at, stop, remove: () => rmSync(dir, { recursive: true, force: true }) };
}

const allArrived = (page, n) =>
  page.waitForFunction((k) => Module.sidethinkLevelsArrived().length === k, n, { timeout: Math.max(60000, 2000 * n) });

describe('offline', () => {
  test('once loaded, the game starts and a level plays with no network', async () => {
    const own = await ownSite();
    const { context, page, cdp, errors } = await openPhone(null, own.at);
    try {
      await allArrived(page, packages().length);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 });
      // Every package as it was fetched, beside what the worker kept at install.
      const want = ['/index.html', '/sidethink.wasm', '/sidethink.js', '/sidethink.data', '/manifest.webmanifest',
        ...packages().flatMap((n) => [`/levels/level_${String(n).padStart(3, '0')}.js`, `/levels/level_${String(n).padStart(3, '0')}.data`])];
      let have = [];
      for (let i = 0; i < 50; ++i) {
        have = Object.values(await cached(page)).flat();
        if (want.every((p) => have.includes(p))) break;
        await page.waitForTimeout(100);
      }
      assert.deepEqual(want.filter((p) => !have.includes(p)), [], 'all kept');
      await context.setOffline(true);
      await own.stop();
      // The console's own lines about the network being gone are no fault of the page.
      await page.reload();
      await waitReady(page);
      assert.equal((await status(page)).scene, 'Menu');
      await tap(page, cdp, 'Level0');
      await until(page, 'level 1', (s) => s.scene === 'GamePlay' && s.level === 1, 10);
      await page.waitForTimeout(300);
      await play(page, cdp, replay(1).solve);
      await until(page, 'the level-complete panel', (s) => s.complete, 5);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
      await own.stop().catch(() => {});
      own.remove();
    }
  });

  test('a new build\'s worker replaces the old one and deletes its cache', async () => {
    const own = await ownSite();
    const { context, page } = await openPhone(null, own.at);
    try {
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 });
      const old = await cacheNames(page);
      assert.equal(old.length, 1);
      const stamp = old[0].slice('sidethink-'.length);
      // Another build: the same files under another stamp.
      for (const name of ['index.html', 'sw.js']) {
        const file = join(own.dir, name);
        writeFileSync(file, readFileSync(file, 'utf8').replaceAll(stamp, 'feedfacefeedface'));
        for (const twin of ['.gz', '.br']) rmSync(file + twin, { force: true });
      }
      await page.reload();
      await waitReady(page);
      // The browser looks for a new worker on its own schedule (headless Chromium here may wait long): the
      // page's own check, done again.
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
      let now = [];
      for (let i = 0; i < 150 && now.join() !== 'sidethink-feedfacefeedface'; ++i) {
        await page.waitForTimeout(100);
        now = await cacheNames(page);
      }
      const workers = await page.evaluate(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        return ['installing', 'waiting', 'active'].map((k) => `${k}: ${r[k] ? r[k].state : '-'}`).join(', ');
      });
      assert.deepEqual(now, ['sidethink-feedfacefeedface'], `the old cache is gone (workers ${workers})`);
      assert.ok((await cached(page))['sidethink-feedfacefeedface'].includes('/sidethink.wasm'), 'the new build\'s shell is kept');
    } finally {
      await context.close();
      await own.stop();
      own.remove();
    }
  });
});

describe('a level package that does not arrive', () => {
  test('is tried again, then waits with a note whose tap fetches it, while the other levels come', async () => {
    const context = await phoneContext();
    const page = await context.newPage();
    // The package of level 2 fails until the route is lifted.
    let refused = 0;
    const broken = /levels\/level_002\.data(\?|$)/;
    await context.route(broken, (route) => { ++refused; return route.abort('internetdisconnected'); });
    const lines = [];
    page.on('console', (m) => lines.push([m.type(), m.text()]));
    page.on('pageerror', (e) => lines.push(['pageerror', String(e)]));
    try {
      await page.addInitScript(() => localStorage.setItem('sidethink-settings', JSON.stringify({ levelWin: 2, levelPlay: 1 })));
      await page.goto(url);
      await waitReady(page);
      const cdp = await context.newCDPSession(page);
      await allArrived(page, packages().length - 1);
      await page.waitForFunction(() => Module.sidethinkLevelsFailed().join() === '2', null, { timeout: 20000 });
      assert.equal(refused, 4, 'four tries');
      assert.ok(!(await page.evaluate(() => Module.sidethinkLevelsArrived())).includes(2));
      // The level asked for: a note instead of a broken level.
      await tap(page, cdp, 'Level1');
      await page.waitForFunction(() => /could not be downloaded/.test(document.getElementById('what').textContent), null, { timeout: 5000 });
      assert.equal((await status(page)).scene, 'Menu');
      assert.match(await page.locator('#what').textContent(), /Level 2 could not be downloaded\. Tap here to try again\./);
      assert.ok(await page.locator('#what').isVisible());
      await context.unroute(broken);
      const box = await page.locator('#what').boundingBox();
      await touch(cdp, 'touchStart', [{ x: box.x + box.width / 2, y: box.y + box.height / 2 }]);
      await touch(cdp, 'touchEnd', []);
      await until(page, 'level 2', (s) => s.scene === 'GamePlay' && s.level === 2, 10);
      assert.equal(await page.locator('#loading').isVisible(), false);
      // The console said what happened, and nothing else went wrong.
      const said = lines.filter(([type]) => type === 'error' || type === 'warning' || type === 'pageerror');
      const expected = [/did not arrive .*trying again in \d+ ms/, /level 2 could not be downloaded/,
        /Failed to load resource: net::ERR_/, ...kExpectedWarnings];
      assert.deepEqual(said.filter(([, text]) => !expected.some((e) => e.test(text))), []);
      assert.equal(said.filter(([, text]) => /trying again/.test(text)).length, 3, 'three pauses before giving up');
    } finally {
      await context.close();
    }
  });
});
