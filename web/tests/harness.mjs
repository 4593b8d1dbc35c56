// What the browser tests share: the served site, Debian's Chromium driven like a phone (touches through
// CDP, motion through sensor overrides), the game read through the page's hooks, replays played by touch
// and the console watched. SIDETHINK_SITE names the built site (web/build.sh prints it).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const repo = join(here, '..', '..');
export const site = process.env.SIDETHINK_SITE || join(repo, 'build', 'web', 'game', 'site');
const shots = process.env.SIDETHINK_SHOTS || join(site, '..', 'shots');
const kGravity = 9.80665;
export const phone = { width: 390, height: 844, deviceScaleFactor: 3 };

function chromiumPath() {
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

let browser, server, url;

// The site served on a free port and Debian's Chromium started; a test file calls these in before/after.
export async function setUp() {
  assert.ok(existsSync(join(site, 'sidethink.wasm')), `no web build in ${site}: run web/build.sh`);
  ({ server, url } = await serve(site));
  browser = await chromium.launch({
    executablePath: chromiumPath(),
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  return { browser, server, url };
}

export async function tearDown() {
  await browser?.close();
  server?.close();
}

// A phone's browser context: its screen, touch, a fresh profile.
export const phoneContext = () => browser.newContext({
  viewport: { width: phone.width, height: phone.height }, deviceScaleFactor: phone.deviceScaleFactor,
  isMobile: true, hasTouch: true,
});

// A phone: a fresh profile (localStorage survives reloads, not new contexts), optionally with saved
// settings, and an accelerometer that the test sets; the override must be on before the page loads.
export async function openPhone(settings = null, at = url) {
  const context = await phoneContext();
  // Progress saved before, as the game keeps it.
  if (settings) await context.addInitScript((s) => localStorage.setItem('sidethink-settings', s), JSON.stringify(settings));
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  watchConsole(page, errors);
  page.on('response', (r) => { if (r.status() >= 400) errors.push(`${r.status()} ${r.url()}`); });
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setSensorOverrideEnabled', { enabled: true, type: 'accelerometer' });
  await setGravity(cdp, [0, -1, 0]);
  await page.goto(at);
  await waitReady(page);
  return { context, page, cdp, errors };
}

// ---- console levels: every error line and every unexpected warning fails the test that opened the page ----
// Warnings the browser itself gives for what the page does on purpose.
export const kExpectedWarnings = [
  /AudioContext was not allowed to start/,  // made at load, resumed on the first tap
  /ScriptProcessorNode is deprecated/,
  /GPU stall due to ReadPixels/,  // CDP's screenshots on SwiftShader
  /Automatic fallback to software WebGL/,
];
const consoleFaults = [];
export function watchConsole(page, errors) {
  consoleFaults.push(errors);
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
    else if (m.type() === 'warning' && !kExpectedWarnings.some((w) => w.test(m.text()))) errors.push(`warning: ${m.text()}`);
  });
}
// For afterEach: the lines seen since the last call must be none.
export function checkConsole() {
  const seen = consoleFaults.flat();
  consoleFaults.length = 0;
  assert.deepEqual(seen, [], 'error or unexpected warning lines on the console');
}
// ---- end of console levels ----

// Polled through CDP, which is no user gesture: a page.evaluate() before the sound is made would let it
// start without a tap and hide an autoplay fault.
export async function waitReady(page) {
  const cdp = await page.context().newCDPSession(page);
  try {
    const end = Date.now() + 30000;
    for (;;) {
      const { result } = await cdp.send('Runtime.evaluate', {
        expression: "document.body && document.body.dataset.ready === '1'", returnByValue: true,
      });
      if (result.value === true) return;
      assert.ok(Date.now() < end, 'the menu did not come up within 30 s');
      await new Promise((ok) => setTimeout(ok, 50));
    }
  } finally {
    await cdp.detach();
  }
}

// Reads the game through the page's read-only hooks.
export const status = (page) => page.evaluate(() => Module.sidethinkStatus());
export const locate = (page, target) =>
  page.evaluate((t) => Module.sidethinkLocate(typeof t === 'string' ? t : JSON.stringify(t)), target);

export async function until(page, what, check, seconds = 5) {
  const end = Date.now() + seconds * 1000;
  let s;
  while (Date.now() < end) {
    s = await status(page);
    if (check(s)) return s;
    await page.waitForTimeout(30);
  }
  assert.fail(`timed out waiting for ${what}; last status ${JSON.stringify(s)}`);
}

// The engine in g reads (0, -1, 0) upright; the phone's accelerometer reads +9.8 m/s² on y then.
export async function setGravity(cdp, [x, y, z]) {
  await cdp.send('Emulation.setSensorOverrideReadings', {
    type: 'accelerometer', reading: { xyz: { x: -x * kGravity, y: -y * kGravity, z: -z * kGravity } },
  });
}
export const kOrientationGravity = {
  Portrait: [0, -1, 0], PortraitUpsideDown: [0, 1, 0], LandscapeLeft: [-1, 0, 0], LandscapeRight: [1, 0, 0],
  FaceUp: [0, 0, -1], FaceDown: [0, 0, 1],
};

export const touch = (cdp, type, points) =>
  cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i + 1 })) });

// A screen coming in holds fingers off for a moment; a player waits for it before touching, and so do the
// taps and replay steps here (aiming alone does not wait: a timed aim must stay quick).
export const settled = (page) => until(page, 'the screen to let fingers through', (s) => !s.held);

export async function where(page, target) {
  const p = await locate(page, target);
  assert.ok(p, `no target ${JSON.stringify(target)} on the page`);
  return p;
}

export async function tap(page, cdp, target) {
  await settled(page);
  const p = await where(page, target);
  await touch(cdp, 'touchStart', [p]);
  await page.waitForTimeout(60);
  await touch(cdp, 'touchEnd', []);
  await page.waitForTimeout(60);
}

// Plays replay steps with real touch events, aimed where the game says its objects are.
export async function play(page, cdp, steps) {
  let finger = null;
  for (const [i, step] of steps.entries()) {
    const at = `step ${i + 1} ${JSON.stringify(step)}`;
    if (['press', 'tap', 'click', 'touches'].some((k) => k in step)) await settled(page);
    if ('press' in step) {
      finger = await where(page, step.press);
      await touch(cdp, 'touchStart', [finger]);
      await page.waitForTimeout(40);
    } else if ('drag' in step) {
      assert.ok(finger, `${at}: drag needs a press`);
      const to = await where(page, step.drag);
      const n = Math.max(1, Math.round((step.seconds ?? 0.5) * 30));
      for (let k = 1; k <= n; ++k) {
        const p = { x: finger.x + (to.x - finger.x) * k / n, y: finger.y + (to.y - finger.y) * k / n };
        await touch(cdp, 'touchMove', [p]);
        await page.waitForTimeout(33);
      }
      finger = to;
    } else if ('release' in step) {
      await touch(cdp, 'touchEnd', []);
      finger = null;
      await page.waitForTimeout(40);
    } else if ('tap' in step || 'click' in step) {
      await tap(page, cdp, step.tap ?? step.click);
    } else if ('touches' in step) {
      const points = [];
      for (const t of step.touches) points.push(await where(page, t));
      await touch(cdp, 'touchStart', points);
      await page.waitForTimeout(Math.max(60, (step.seconds ?? 0) * 1000));
      await touch(cdp, 'touchEnd', []);
      await page.waitForTimeout(60);
    } else if ('type' in step) {
      await page.keyboard.type(step.type, { delay: 30 });
    } else if ('orientation' in step) {
      assert.ok(kOrientationGravity[step.orientation], `${at}: unknown orientation`);
      await setGravity(cdp, kOrientationGravity[step.orientation]);
      await page.waitForTimeout(100);
    } else if ('accel' in step) {
      await setGravity(cdp, step.accel);
      await page.waitForTimeout(100);
    } else if ('shake' in step) {
      // Each jolt is held until the game has read it and drawn a frame with it, so a slow page misses none.
      const rest = (await status(page)).acceleration;
      for (const j of [2.5, -2.5, 2.5, -2.5]) {
        await setGravity(cdp, [rest[0] + j, rest[1], rest[2]]);
        const { frame } = await until(page, 'the jolt', (x) => Math.abs(x.acceleration[0] - rest[0] - j) < 0.05);
        await until(page, 'a frame with the jolt', (x) => x.frame > frame);
      }
      await setGravity(cdp, rest);
      await page.waitForTimeout(60);
    } else if ('wait' in step) {
      await page.waitForTimeout(step.wait * 1000);
    } else if (step.expect === 'complete') {
      await until(page, `${at}: the level-complete panel`, (s) => s.complete, (step.within ?? 1) + 4);
    } else if (step.expect === 'wrong') {
      await until(page, `${at}: ${step.count ?? 1} wrong verdicts`, (s) => s.wrong === (step.count ?? 1), 3);
    } else {
      assert.fail(`${at}: unknown step`);
    }
  }
}

// Swipes the level grid up until level n's button is on the screen, then starts the level by touch;
// false when the menu has no such level.
export async function startLevel(page, cdp, n) {
  const button = `Level${n - 1}`;
  for (let i = 0; i < 8; ++i) {
    const b = await locate(page, button);
    if (!b) break;
    if (b.y > 150 && b.y < phone.height - 150) break;
    await touch(cdp, 'touchStart', [{ x: phone.width / 2, y: 600 }]);
    for (let k = 1; k <= 8; ++k) {
      await touch(cdp, 'touchMove', [{ x: phone.width / 2, y: 600 - k * 40 }]);
      await page.waitForTimeout(16);
    }
    await touch(cdp, 'touchEnd', []);
    await page.waitForTimeout(300);
  }
  if (!(await locate(page, button))) return false;
  await tap(page, cdp, button);
  await until(page, `level ${n}`, (s) => s.scene === 'GamePlay' && s.level === n);
  await page.waitForTimeout(300);  // the level's first frames
  return true;
}

// Opens a phone with every level up to n won and starts level n by touch, then plays `body` on it; skips
// when the menu has no such level yet. Any error line on the console fails it.
export async function onLevel(t, n, body) {
  const { context, page, cdp, errors } = await openPhone({ levelWin: n, levelPlay: n - 1 });
  try {
    if (!(await startLevel(page, cdp, n))) {
      t.skip(`the menu has no level ${n} yet`);
      return;
    }
    await body(page, cdp);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
}

export async function screenshot(cdp, name) {
  // CDP's capture is no user gesture, unlike page.screenshot(), so it cannot unlock the audio by itself.
  const { data } = await cdp.send('Page.captureScreenshot', { format: 'png' });
  mkdirSync(shots, { recursive: true });
  writeFileSync(join(shots, name), Buffer.from(data, 'base64'));
}
