// The random player in the page: random touches (taps, drags, flicks, holds, many fingers), the wheel,
// keys, typed text, turns and shakes, a hidden page and quick repeats, played through the browser's own
// events for a bounded count of steps. After every step the game's rules must hold (the same rules as
// the native random player's: keys never below 0, a won level never taken back, the saved settings
// readable, a way on always there) and nothing may reach the console as an error. The seed is printed
// first; SIDETHINK_MONKEY_SEED plays the same steps again, SIDETHINK_MONKEY_STEPS sets their count.
import { after, afterEach, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import {
  checkConsole, kOrientationGravity, openPhone, phone, play, repo, setGravity, setUp, site, status, tearDown, touch,
} from './harness.mjs';

before(setUp);
after(tearDown);
afterEach(checkConsole);

const kSteps = Number(process.env.SIDETHINK_MONKEY_STEPS || 150);
const kSeed = Number(process.env.SIDETHINK_MONKEY_SEED || Math.floor(Math.random() * 2 ** 31));
const kRoundSteps = 25;  // a level or the menu is played this many steps, then the next round starts

// A small seeded generator (mulberry32): the same seed gives the same steps.
function generator(seed) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const int = (lo, hi) => lo + Math.floor(next() * (hi - lo + 1));
  return { next, int, real: (lo, hi) => lo + next() * (hi - lo), chance: (p) => next() * 100 < p,
           pick: (list) => list[int(0, list.length - 1)] };
}

const levels = () => readdirSync(join(site, 'levels')).filter((n) => /^level_\d+\.js$/.test(n)).map((n) => parseInt(n.slice(6), 10));
const replay = (n) => {
  try {
    return JSON.parse(readFileSync(join(repo, 'data', 'replays', `Level_${String(n).padStart(3, '0')}.json`), 'utf8'));
  } catch {
    return null;
  }
};

// What a finger could aim at: the game's shown buttons and pictures, on the page.
const spots = (page) => page.evaluate(() => JSON.parse(Module.ccall('st_web_spots', 'string', [], [])));
const rules = (page) => page.evaluate(() => Module.ccall('st_web_rules', 'string', [], []));
const onScreen = (p) => p.x >= 0 && p.y >= 0 && p.x < phone.width && p.y < phone.height;

function randomPoint(r) {
  return { x: r.real(2, phone.width - 2), y: r.real(2, phone.height - 2) };
}
function around(r, p, radius) {
  return { x: Math.min(phone.width - 1, Math.max(1, p.x + r.real(-radius, radius))),
           y: Math.min(phone.height - 1, Math.max(1, p.y + r.real(-radius, radius))) };
}

const setHidden = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

// One random step; returns what it did, for the report.
async function randomStep(r, page, cdp) {
  const shown = (await spots(page)).filter(onScreen);
  const aim = () => (shown.length && r.chance(60) ? r.pick(shown) : randomPoint(r));
  const k = r.int(1, 100);
  const wait = (ms) => page.waitForTimeout(ms);
  if (k <= 30) {
    const p = aim();
    await touch(cdp, 'touchStart', [p]);
    await wait(r.int(16, 120));
    await touch(cdp, 'touchEnd', []);
    return { tap: p.name ?? [Math.round(p.x), Math.round(p.y)] };
  }
  if (k <= 45) {
    // A drag, a rub or a flick: the finger moves in steps, slow or fast.
    const from = aim(), to = r.chance(50) ? aim() : around(r, from, 150);
    const n = r.int(2, 14), each = r.chance(25) ? 5 : r.int(16, 50);
    await touch(cdp, 'touchStart', [from]);
    for (let i = 1; i <= n; ++i) {
      await touch(cdp, 'touchMove', [{ x: from.x + (to.x - from.x) * i / n, y: from.y + (to.y - from.y) * i / n }]);
      await wait(each);
    }
    await touch(cdp, 'touchEnd', []);
    return { drag: [from.name ?? 'point', to.name ?? 'point'], moves: n };
  }
  if (k <= 50) {
    const p = aim();
    await touch(cdp, 'touchStart', [p]);
    await wait(r.int(400, 2200));
    await touch(cdp, 'touchEnd', []);
    return { hold: p.name ?? 'point' };
  }
  if (k <= 58) {
    // Many fingers at once, moving together or apart (a pinch), lifted together.
    const count = r.int(2, 5);
    const points = Array.from({ length: count }, (_, i) => ({ ...aim(), id: i + 1 }));
    await touch(cdp, 'touchStart', points);
    const spread = r.real(0.5, 1.6), n = r.int(1, 8);
    const c = { x: points.reduce((s, p) => s + p.x, 0) / count, y: points.reduce((s, p) => s + p.y, 0) / count };
    for (let i = 1; i <= n; ++i) {
      const f = 1 + (spread - 1) * i / n;
      await touch(cdp, 'touchMove', points.map((p) => around(r, { x: c.x + (p.x - c.x) * f, y: c.y + (p.y - c.y) * f }, 2)).map((p, j) => ({ ...p, id: j + 1 })));
      await wait(r.int(16, 40));
    }
    await touch(cdp, 'touchEnd', []);
    return { fingers: count, spread: Number(spread.toFixed(2)) };
  }
  if (k <= 62) {
    const p = aim();
    const delta = r.chance(20) ? r.real(-20, 20) : r.int(-10, 10) * 100;
    await cdp.send('Input.dispatchMouseEvent', { type: 'mouseWheel', x: p.x, y: p.y, deltaX: 0, deltaY: delta });
    return { wheel: Math.round(delta) };
  }
  if (k <= 66) {
    const bits = ['1', '7', '0', '42', 'a', 'Z', 'piano', 'ı', 'ş', ' ', 'é'];
    let text = '';
    for (let i = r.int(1, 4); i > 0; --i) text += r.pick(bits);
    await page.keyboard.type(text, { delay: 10 });
    if (r.chance(30)) await page.keyboard.press(r.pick(['Enter', 'Backspace']));
    return { type: text };
  }
  if (k <= 71) {
    const name = r.pick(Object.keys(kOrientationGravity));
    await setGravity(cdp, kOrientationGravity[name]);
    await wait(r.int(30, 200));
    return { orientation: name };
  }
  if (k <= 75) {
    const rest = (await status(page)).acceleration;
    for (let i = r.int(2, 6); i > 0; --i) {
      await setGravity(cdp, [rest[0] + r.real(-3, 3), rest[1] + r.real(-3, 3), rest[2]]);
      await wait(r.int(20, 60));
    }
    await setGravity(cdp, kOrientationGravity.Portrait);
    return { shake: true };
  }
  if (k <= 78) {
    await page.keyboard.press('Escape');
    return { key: 'back' };
  }
  if (k <= 80) {
    await setHidden(page, true);
    await wait(r.int(50, 400));
    await setHidden(page, false);
    return { hidden: true };
  }
  if (k <= 92) {
    const ms = r.chance(85) ? r.int(20, 800) : r.int(1500, 5000);  // adverts run out now and then
    await wait(ms);
    return { wait: ms };
  }
  // A quick burst on the same spot (a double tap, a button hammered).
  const p = aim();
  for (let i = r.int(2, 5); i > 0; --i) {
    await touch(cdp, 'touchStart', [p]);
    await wait(16);
    await touch(cdp, 'touchEnd', []);
    await wait(r.int(16, 80));
  }
  return { repeat: p.name ?? 'point' };
}

// The next round: home, or into a level (sometimes played some way by its replay, so that right answers
// and what follows them are met too).
// Lifts a finger a replay may have left down (the browser refuses an end with none down).
const liftAll = (cdp) => touch(cdp, 'touchEnd', []).catch(() => {});

async function nextRound(r, page, cdp) {
  const s = await status(page);
  const tapName = async (name) => {
    const p = (await spots(page)).find((x) => x.name === name && onScreen(x));
    if (!p) return false;
    await touch(cdp, 'touchStart', [p]);
    await page.waitForTimeout(60);
    await touch(cdp, 'touchEnd', []);
    await page.waitForTimeout(400);
    return true;
  };
  if (s.scene === 'GamePlay' && r.chance(50)) return (await tapName('BtnHome')) ? { round: 'Menu' } : { round: 'stays' };
  if (s.scene === 'Menu') {
    const open = (await spots(page)).filter((x) => /^Level\d+$/.test(x.name) && onScreen(x));
    if (!open.length) return { round: 'no level on the screen' };
    const b = r.pick(open);
    await tapName(b.name);
    const n = Number(b.name.slice(5)) + 1;
    const end = Date.now() + 5000;
    while (Date.now() < end && !((await status(page)).scene === 'GamePlay')) await page.waitForTimeout(100);
    const steps = replay(n)?.solve;
    if (steps && (await status(page)).scene === 'GamePlay' && r.chance(70)) {
      await page.waitForTimeout(400);
      // Played whole or in part; a replay that random steps got into may fail, which is no fault.
      await play(page, cdp, r.chance(60) ? steps : steps.slice(0, r.int(1, steps.length))).catch(() => {});
      await liftAll(cdp);
    }
    return { round: n };
  }
  return { round: 'stays' };
}

describe('the random player in the page', () => {
  test(`plays ${kSteps} steps with every rule kept and no error (seed ${kSeed})`, async () => {
    console.log(`# random player seed ${kSeed} (SIDETHINK_MONKEY_SEED=${kSeed} plays it again)`);
    const r = generator(kSeed);
    const all = levels();
    // Every level open, so that the rounds reach them all.
    const { context, page, cdp, errors } = await openPhone({ levelWin: Math.max(...all), levelPlay: 0 });
    const recent = [];
    const seen = { levels: new Set(), rightAnswers: 0, wasComplete: false };
    // The game never leaves its page; a step that made it leave is a fault like any other.
    const left = [];
    const start = page.url();
    page.on('framenavigated', (f) => { if (f === page.mainFrame() && f.url() !== start) left.push(f.url()); });
    try {
      for (let step = 1; step <= kSteps; ++step) {
        const did = step % kRoundSteps === 0 ? await nextRound(r, page, cdp) : await randomStep(r, page, cdp);
        recent.push(`${step}: ${JSON.stringify(did)}`);
        if (recent.length > 8) recent.shift();
        const where = `seed ${kSeed}, step ${step}; the last steps:\n  ${recent.join('\n  ')}`;
        assert.deepEqual(left, [], `the page was left at ${where}`);
        const broken = await rules(page);
        assert.equal(broken, '', `a rule broke at ${where}`);
        assert.deepEqual(errors, [], `errors on the console at ${where}`);
        const s = await status(page);
        if (s.scene === 'GamePlay') seen.levels.add(s.level);
        if (s.complete && !seen.wasComplete) ++seen.rightAnswers;
        seen.wasComplete = s.complete;
      }
      console.log(`# ${kSteps} steps: ${seen.levels.size} levels played (${[...seen.levels].sort((a, b) => a - b).join(' ')}), ` +
                  `${seen.rightAnswers} right answers`);
      const s = await status(page);
      assert.ok(['Menu', 'GamePlay'].includes(s.scene), `the game is still on a screen: ${s.scene}`);
    } finally {
      await context.close();
    }
  });
});
