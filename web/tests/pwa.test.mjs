// A phone's habits of the web build: the keyboard for the typed-word levels, installing to the home
// screen, playing offline, and level packages that do not arrive at first.
import { after, afterEach, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createServer, request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from '../serve.mjs';
import {
  checkConsole, kExpectedWarnings, locate, onLevel, openPhone, phone, phoneContext, play, repo, setUp, site,
  startLevel, status, tap, tearDown, touch, until, waitReady, watchConsole,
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

// A phone on a slow line from the first byte (about Fast 3G: 1.6 Mbit/s down, 150 ms each way), with
// progress saved before when given. Only the page's own requests are slowed, not its worker's.
const kSlowLine = { latency: 150, downloadThroughput: 200000, uploadThroughput: 90000 };
// `expected`: console lines that are no fault here (the rest is checked by the test itself).
async function openOn(at, { line = null, settings = null, route = null, expected = null } = {}) {
  const context = await phoneContext();
  if (settings) await context.addInitScript((v) => localStorage.setItem('sidethink-settings', v), JSON.stringify(settings));
  if (route) await route(context);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  if (expected) {
    const allowed = [...expected, ...kExpectedWarnings];
    page.on('console', (m) => {
      if (['error', 'warning'].includes(m.type()) && !allowed.some((r) => r.test(m.text()))) errors.push(m.text());
    });
  } else {
    watchConsole(page, errors);
  }
  const cdp = await context.newCDPSession(page);
  if (line) {
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, ...line });
  }
  await page.goto(at);
  await waitReady(page);
  return { context, page, cdp, errors };
}

// The menu's grid scrolls to the player's progress as it comes in: a tap waits for it to stand still.
async function menuStill(page) {
  let last = null;
  for (let i = 0; i < 50; ++i) {
    const p = await locate(page, 'Level0');
    if (p && last && Math.abs(p.y - last.y) < 0.5) return;
    last = p;
    await page.waitForTimeout(100);
  }
}

// A server in front of the site that sends one file a little at a time, as a slow line would, once go()
// is called.
async function trickle(target, slowPath, chunk = 1024, everyMs = 100) {
  let go;
  const started = new Promise((ok) => (go = ok));
  const server = createServer(async (req, res) => {
    if (new URL(req.url, target).pathname === slowPath) {
      const body = readFileSync(join(site, slowPath));
      res.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': body.length, 'Cache-Control': 'no-cache' });
      await started;
      let at = 0;
      const timer = setInterval(() => {
        res.write(body.subarray(at, (at += chunk)));
        if (at >= body.length) {
          clearInterval(timer);
          res.end();
        }
      }, everyMs);
      req.on('close', () => clearInterval(timer));
      return;
    }
    const up = request(new URL(req.url, target), { method: req.method, headers: req.headers }, (r) => {
      res.writeHead(r.statusCode, r.headers);
      r.pipe(res);
    });
    req.pipe(up);
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return { server, go, at: `http://127.0.0.1:${server.address().port}/` };
}

// The advert that Next asks for covers the screen: closed as a player would.
async function closeAdvert(page, cdp) {
  await page.waitForFunction(() => Module.sidethinkLocate('AdClose') !== null, null, { timeout: 5000 }).catch(() => {});
  if (await locate(page, 'AdClose')) await tap(page, cdp, 'AdClose');
}

const noteText = (page) => page.locator('#what').textContent();
const noteShown = (page) => page.locator('#loading').isVisible();
// The last level the menu offers that has a package (packages may be drawn before their level is listed).
const menuLevels = () => JSON.parse(readFileSync(join(repo, 'data', 'scenes', 'Menu.json'), 'utf8')).objects
  .flatMap((o) => o.components || []).find((c) => c.type === 'MenuControl').MaxLevel;
const lastLevel = () => Math.max(...packages().filter((n) => n <= menuLevels()));

describe('every level offline after one visit', () => {
  test('a first visit on a slow line with level 1 tapped at once, then offline: every level plays', async () => {
    const own = await ownSite();
    const all = packages();
    const { context, page, cdp, errors } = await openOn(own.at, { line: kSlowLine });
    try {
      // At once: the worker cannot have taken the page yet, so level 1 comes past it.
      await tap(page, cdp, 'Level0');
      await until(page, 'level 1', (s) => s.scene === 'GamePlay' && s.level === 1, 30);
      await allArrived(page, all.length);
      await page.waitForFunction(() => document.body.dataset.offline === '1', null, { timeout: 60000 });
      await context.setOffline(true);
      await own.stop();
      await page.reload();
      await waitReady(page);
      await allArrived(page, all.length);
      assert.deepEqual(await page.evaluate(() => Module.sidethinkLevelsFailed()), []);
      await tap(page, cdp, 'Level0');
      await until(page, 'level 1 offline', (s) => s.scene === 'GamePlay' && s.level === 1, 10);
      await page.waitForTimeout(300);
      await play(page, cdp, replay(1).solve);
      await until(page, 'the level-complete panel', (s) => s.complete, 5);
      await tap(page, cdp, 'Btn_Next');
      await until(page, 'level 2 offline', (s) => s.scene === 'GamePlay' && s.level === 2, 10);
      // Progress that reaches the last level, and the page opened again offline.
      await page.evaluate((v) => localStorage.setItem('sidethink-settings', v), JSON.stringify({ levelWin: lastLevel() }));
      await page.reload();
      await waitReady(page);
      assert.ok(await startLevel(page, cdp, lastLevel()), 'the last level starts offline');
      assert.equal(await noteShown(page), false);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
      await own.stop().catch(() => {});
      own.remove();
    }
  });
});

describe('waiting for a level', () => {
  // The lines a refused package leaves on the console, which are no fault of the page.
  const kRefusalLines = [/did not arrive .*trying again in \d+ ms/, /level \d+ could not be downloaded/,
    /Failed to load resource/];

  test('a package the server refuses says why, and the menu, home, the back key and the phone\'s back button all work', async () => {
    const refuse = (context) => context.route(/levels\/level_002\.data(\?|$)/, (r) => r.fulfill({ status: 503, body: 'busy' }));
    const { context, page, cdp, errors } = await openOn(url, { settings: { levelWin: 2, levelPlay: 0 }, route: refuse, expected: kRefusalLines });
    try {
      await page.waitForFunction(() => Module.sidethinkLevelsFailed().includes(2), null, { timeout: 20000 });
      const waitsFor2 = async () => {
        await tap(page, cdp, 'Level1');
        await page.waitForFunction(() => /Level 2 could not be downloaded\. Tap here to try again\./.test(document.getElementById('what').textContent),
          null, { timeout: 5000 });
        const s = await status(page);
        assert.equal(s.scene, 'Menu');
        assert.equal(s.waiting, 'GamePlay');
        assert.equal(s.held, false, 'fingers reach the menu under the note');
      };
      // The menu plays on under the note.
      await waitsFor2();
      await tap(page, cdp, 'BtnSettings');
      await page.waitForFunction(() => Module.sidethinkLocate('BtnLanguage2') !== null, null, { timeout: 5000 });
      // The back key: the wait ends, the menu stays.
      await page.keyboard.press('Escape');
      await until(page, 'no wait', (s) => s.waiting === null && s.scene === 'Menu');
      assert.equal(await noteShown(page), false);
      await tap(page, cdp, 'BtnClose');
      // The phone's back button: the same, and the page stays.
      await waitsFor2();
      await page.goBack();
      await until(page, 'no wait', (s) => s.waiting === null && s.scene === 'Menu');
      assert.equal(page.url(), url);
      assert.equal(await noteShown(page), false);
      // From the play screen: Next waits for level 2 over the complete panel; home leads home.
      await tap(page, cdp, 'Level0');
      await until(page, 'level 1', (s) => s.scene === 'GamePlay' && s.level === 1, 10);
      await page.waitForTimeout(300);
      await play(page, cdp, replay(1).solve);
      await until(page, 'the level-complete panel', (s) => s.complete, 5);
      await tap(page, cdp, 'Btn_Next');
      await closeAdvert(page, cdp);
      await until(page, 'the wait for level 2', (s) => s.waiting === 'GamePlay' && s.scene === 'GamePlay');
      assert.match(await noteText(page), /Level 2 could not be downloaded/);
      await page.keyboard.press('Escape');
      await until(page, 'home', (s) => s.scene === 'Menu' && s.waiting === null, 10);
      await menuStill(page);
      // Offline, the note says what it takes.
      await waitsFor2();
      await context.setOffline(true);
      await page.waitForFunction(() => /Level 2 needs the network once/.test(document.getElementById('what').textContent), null, { timeout: 5000 });
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test('the note is in the player\'s language', async () => {
    const refuse = (context) => context.route(/levels\/level_002\.data(\?|$)/, (r) => r.fulfill({ status: 503, body: 'busy' }));
    const { context, page, cdp, errors } = await openOn(url, { settings: { levelWin: 2, levelPlay: 0, Language: 2 }, route: refuse, expected: kRefusalLines });
    try {
      await page.waitForFunction(() => Module.sidethinkLevelsFailed().includes(2), null, { timeout: 20000 });
      await tap(page, cdp, 'Level1');
      await page.waitForFunction(() => /Bölüm 2 indirilemedi/.test(document.getElementById('what').textContent), null, { timeout: 5000 });
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test('the wait shows the package\'s progress over the menu, which stays usable, then the level starts', async () => {
    // Of the levels whose buttons show as the menu opens, the biggest package comes a little at a time;
    // the rest of the site as it is.
    const settings = { levelWin: Math.min(12, lastLevel()), levelPlay: 0 };
    const first = await openOn(url, { settings });
    const shown = [];
    for (const k of packages()) {
      const b = await locate(first.page, `Level${k - 1}`);
      if (b && b.y > 150 && b.y < phone.height - 150) shown.push(k);
    }
    await first.context.close();
    const size = (k) => statSync(join(site, 'levels', `level_${String(k).padStart(3, '0')}.data`)).size;
    const n = shown.sort((a, b) => size(b) - size(a))[0];
    const slow = await trickle(url, `/levels/level_${String(n).padStart(3, '0')}.data`);
    const { context, page, cdp, errors } = await openOn(slow.at, { settings });
    try {
      await tap(page, cdp, `Level${n - 1}`);
      slow.go();
      const seen = [];
      let usable = false;
      for (let i = 0; i < 600; ++i) {
        const s = await status(page);
        if (s.waiting === null || !(await noteShown(page))) break;
        const text = await noteText(page);
        const width = await page.evaluate(() => parseFloat(document.getElementById('fill').style.width) || 0);
        const pct = /^Loading level (\d+)… (\d+)%$/.exec(text);
        assert.ok(pct, `the note tells the progress: ${text}`);
        assert.equal(Number(pct[1]), n);
        seen.push([Number(pct[2]), width]);
        // Midway, the menu under the note takes a tap.
        if (!usable && seen.length >= 4) {
          await tap(page, cdp, 'BtnSettings');
          await page.waitForFunction(() => Module.sidethinkLocate('BtnLanguage2') !== null, null, { timeout: 5000 });
          usable = true;
        }
        await page.waitForTimeout(50);
      }
      await until(page, `level ${n}`, (s) => s.scene === 'GamePlay' && s.level === n, 20);
      assert.ok(usable, `the menu was tapped during the wait (seen ${JSON.stringify(seen)})`);
      const pcts = seen.map(([p]) => p);
      assert.deepEqual(pcts, [...pcts].sort((a, b) => a - b), 'the progress never goes back');
      assert.ok(new Set(pcts.filter((p) => p > 0 && p < 100)).size >= 3, `the progress moves: ${pcts.join(' ')}`);
      // The bar is read just after the words: a piece may have come in between.
      assert.ok(seen.every(([p, w]) => w >= p && w < p + 8), `the bar shows what the words say: ${JSON.stringify(seen)}`);
      assert.equal(await noteShown(page), false);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
      slow.server.close();
    }
  });

  test('while one package is held up, the others come', async () => {
    let release;
    const gate = new Promise((ok) => (release = ok));
    const hold = (context) => context.route(/levels\/level_001\.data(\?|$)/, async (r) => { await gate; await r.continue(); });
    const { context, page, errors } = await openOn(url, { route: hold });
    try {
      await allArrived(page, packages().length - 1);
      assert.ok(!(await page.evaluate(() => Module.sidethinkLevelsArrived())).includes(1));
      release();
      await allArrived(page, packages().length);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});

describe('storage that refuses to keep the progress', () => {
  // localStorage that throws as a full quota does, until the page lets it take writes again.
  const fullStorage = (context) => context.addInitScript(() => {
    // The player chose Turkish on an earlier visit, when there was still room.
    if (!sessionStorage.getItem('seen')) localStorage.setItem('sidethink-settings', JSON.stringify({ Language: 2 }));
    sessionStorage.setItem('seen', '1');
    window.storageFull = true;
    const set = Storage.prototype.setItem;
    Storage.prototype.setItem = function (k, v) {
      if (window.storageFull) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      return set.call(this, k, v);
    };
  });
  const kRefusedLines = [/could not save settings/];

  test('is told once in the player\'s language, the game plays on, and a freed store takes the next change', async () => {
    const { context, page, cdp, errors } = await openOn(url, { route: fullStorage, expected: kRefusedLines });
    try {
      // The menu saves as it opens: refused.
      const told = await until(page, 'the note', (s) => s.notice && s.unkept);
      assert.match(told.notice, /^İlerlemen burada kaydedilemiyor/, 'in the player\'s language');
      // The game plays on under it; it goes by itself and is not told again however often saves fail.
      await tap(page, cdp, 'Level0');
      await until(page, 'level 1', (s) => s.scene === 'GamePlay' && s.level === 1, 10);
      await page.waitForTimeout(300);
      await play(page, cdp, replay(1).solve);
      await until(page, 'the level-complete panel', (s) => s.complete, 5);
      await tap(page, cdp, 'Btn_Next');  // a save, refused
      await closeAdvert(page, cdp);
      await until(page, 'level 2', (s) => s.scene === 'GamePlay' && s.level === 2, 10);
      await until(page, 'the note gone', (s) => s.notice === null, 10);
      for (let i = 0; i < 10; ++i) {
        assert.equal((await status(page)).notice, null, 'told a second time');
        await page.waitForTimeout(100);
      }
      assert.deepEqual(JSON.parse(await page.evaluate(() => localStorage.getItem('sidethink-settings'))), { Language: 2 }, 'nothing written');
      // Room again: the next change is kept at once, with all that was not kept before.
      await page.evaluate(() => { window.storageFull = false; });
      await tap(page, cdp, 'BtnHome');
      await until(page, 'the menu', (s) => s.scene === 'Menu', 10);
      await tap(page, cdp, 'BtnSettings');
      await tap(page, cdp, 'BtnLanguage1');
      await page.waitForFunction(() => JSON.parse(localStorage.getItem('sidethink-settings')).Language === 1, null, { timeout: 3000 });
      const kept = JSON.parse(await page.evaluate(() => localStorage.getItem('sidethink-settings')));
      assert.equal(kept.Language, 1);
      assert.ok(kept.levelWin >= 1, 'level 1 won while nothing was kept is kept now');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});
