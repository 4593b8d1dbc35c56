// The web build in Debian's Chromium, driven like a phone: touches through CDP, motion through sensor
// overrides. SIDETHINK_SITE names the built site (web/build.sh prints it); Chromium comes from PATH.
import { after, afterEach, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import {
  checkConsole, kOrientationGravity, locate, openPhone, phone, play, repo, screenshot, setGravity, setUp, site,
  onLevel, settled, startLevel, status, tap, tearDown, touch, until, waitReady, watchConsole, where,
} from './harness.mjs';

let browser, url;

before(async () => {
  ({ browser, url } = await setUp());
});
after(tearDown);
afterEach(checkConsole);

describe('web build', () => {
  test('the menu loads in a portrait canvas at the device pixel ratio', async () => {
    const { context, page, cdp, errors } = await openPhone();
    const s = await until(page, 'the menu', (x) => x.scene === 'Menu' && x.frame > 2);
    assert.deepEqual(s.screen, [phone.width * phone.deviceScaleFactor, phone.height * phone.deviceScaleFactor]);
    assert.equal(await page.locator('#loading').isVisible(), false);
    assert.ok(await locate(page, 'BtnSettings'), 'the menu shows its settings button');
    await screenshot(cdp, 'menu.png');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('the first tap resumes the sound', async () => {
    const { context, page, cdp } = await openPhone();
    // Headless Chromium sometimes lets the sound start by itself (a busy machine made it so): hold it
    // as a phone's browser does, so that the tap has something to resume.
    await page.evaluate(() => Module.sidethinkAudio.state === 'running' && Module.sidethinkAudio.suspend());
    assert.notEqual(await page.evaluate(() => Module.sidethinkAudio?.state), 'running');
    await touch(cdp, 'touchStart', [{ x: 20, y: 420 }]);
    await touch(cdp, 'touchEnd', []);
    await page.waitForFunction(() => Module.sidethinkAudio.state === 'running', null, { timeout: 5000 });
    await context.close();
  });

  test('a setting chosen by touch is in localStorage and survives a reload', async () => {
    const { context, page, cdp } = await openPhone();
    assert.notEqual((await status(page)).settings.Language, 2);
    await tap(page, cdp, 'BtnSettings');
    await until(page, 'the settings panel', async () => true);
    await tap(page, cdp, 'BtnLanguage2');
    await until(page, 'the second language', (s) => s.settings.Language === 2);
    const stored = JSON.parse(await page.evaluate(() => localStorage.getItem('sidethink-settings')));
    assert.equal(stored.Language, 2);
    await page.reload();
    await waitReady(page);
    assert.equal((await status(page)).settings.Language, 2);
    await context.close();
  });

  test('level 1 starts from its button, is solved by touch and stays won after a reload', async (t) => {
    const replayFile = join(repo, 'data', 'replays', 'Level_001.json');
    const { context, page, cdp, errors } = await openPhone();
    try {
      if (!(await locate(page, 'Level0')) || !existsSync(replayFile)) {
        t.skip('the menu has no level 1 button or level 1 has no replay yet');
        return;
      }
      await tap(page, cdp, 'Level0');
      await until(page, 'level 1', (s) => s.scene === 'GamePlay' && s.level === 1);
      await page.waitForTimeout(300);  // the level's first frames
      const replay = JSON.parse(readFileSync(replayFile, 'utf8'));
      await play(page, cdp, replay.solve);
      await until(page, 'the level-complete panel', (s) => s.complete, 5);
      await screenshot(cdp, 'level1-complete.png');
      // The panel's next button records the win and starts level 2.
      await page.waitForTimeout(500);
      await tap(page, cdp, 'Btn_Next');
      await until(page, 'level 2', (s) => s.scene === 'GamePlay' && s.level === 2 && s.settings.levelWin === 1);
      await page.reload();
      await waitReady(page);
      const s = await status(page);
      assert.equal(s.scene, 'Menu');
      assert.equal(s.settings.levelWin, 1, 'the progress survives the reload');
      assert.equal(s.settings.levelPlay, 1);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test('the race is won with three fingers: two hold the monkey and the pony, one taps', async (t) => {
    await onLevel(t, 19, async (page, cdp) => {
      // A runner is held by a finger that comes down within half a unit of its feet (the monkey) or of
      // the top of its head (the pony): half a picture from the middle the page reports.
      const o = await where(page, [0, 0]), up = await where(page, [0, 1]);
      const unit = o.y - up.y;
      // The runners move on between the page's answer and the fingers' landing, further on a busy machine;
      // a miss loses the race, which starts over a second later, so a missed hold is tried again.
      let hold = null, lost = 0;
      for (let attempt = 0; attempt < 4 && !hold; ++attempt) {
        lost = (await status(page)).wrong;
        await tap(page, cdp, 'Btn_Race');
        const monkey = await where(page, 'Monkey'), pony = await where(page, 'Pony');
        const lead = 0.25 * unit;  // they run on while the fingers come down: aim a little ahead
        const fingers = [{ x: monkey.x + lead, y: monkey.y + 0.4 * unit, id: 1 },
                         { x: pony.x + 1.5 * lead, y: pony.y - 0.4 * unit, id: 2 }];
        await touch(cdp, 'touchStart', fingers);
        await page.waitForTimeout(100);
        const m0 = await where(page, 'Monkey'), p0 = await where(page, 'Pony');
        await page.waitForTimeout(200);
        const m1 = await where(page, 'Monkey'), p1 = await where(page, 'Pony');
        const still = (a, b) => Math.abs(a.x - b.x) < 0.5 && Math.abs(a.y - b.y) < 0.5;
        if (still(m0, m1) && still(p0, p1) && (await status(page)).wrong === lost) {
          hold = fingers;
          break;
        }
        await touch(cdp, 'touchEnd', []);
        await until(page, 'the lost race', (x) => x.wrong > lost, 10);
        await page.waitForTimeout(1500);  // the race is set up again
      }
      assert.ok(hold, 'two fingers never held the monkey and the pony');
      const button = { ...(await where(page, 'Btn_Race')), id: 3 };
      for (let i = 0; i < 30 && !(await status(page)).complete; ++i) {
        await touch(cdp, 'touchStart', [...hold, button]);
        await page.waitForTimeout(50);
        await touch(cdp, 'touchEnd', [button]);  // only the third finger lifts
        // Once won, the complete panel coming in holds every finger off: none is reported then.
        await until(page, 'the two holding fingers alone', (x) => x.touches === 2 || x.complete, 2);
        await page.waitForTimeout(150);
        assert.equal((await status(page)).wrong, lost, 'the race was lost while both runners were held');
      }
      await until(page, 'the level-complete panel', (s) => s.complete, 5);
      await screenshot(cdp, 'level19-complete.png');
      await touch(cdp, 'touchEnd', []);
    });
  });

  test('the lamp lights when two fingers rest on the two bare ends of its cut cable', async (t) => {
    await onLevel(t, 22, async (page, cdp) => {
      const left = { ...(await where(page, 'WireEndLeft')), id: 1 };
      const right = { ...(await where(page, 'WireEndRight')), id: 2 };
      // One finger alone, however long it rests, closes nothing.
      await touch(cdp, 'touchStart', [left]);
      await page.waitForTimeout(400);
      assert.equal((await status(page)).complete, false, 'one finger won');
      // The second finger comes down while the first still rests.
      await touch(cdp, 'touchStart', [left, right]);
      await until(page, 'the level-complete panel', (s) => s.complete, 5);
      await touch(cdp, 'touchEnd', []);
      assert.equal((await status(page)).wrong, 0);
      await screenshot(cdp, 'level22-complete.png');
    });
  });

  test('the apples fall from the tree when the phone is shaken, and the three finds win', async (t) => {
    await onLevel(t, 30, async (page, cdp) => {
      const solve = JSON.parse(readFileSync(join(repo, 'data', 'replays', 'Level_030.json'), 'utf8')).solve;
      const shake = solve.findIndex((step) => 'shake' in step);
      assert.ok(shake >= 0, 'the replay shakes the phone');
      assert.equal(await locate(page, 'AppleLeft'), null, 'no apple before the shake');
      // Device motion arrives at the sensor's own pace; a jolt it happens to miss is shaken again.
      for (let i = 0; i < 5 && !(await locate(page, 'AppleLeft')); ++i) await play(page, cdp, [solve[shake]]);
      assert.ok(await locate(page, 'AppleLeft'), 'the shake brought the apples down');
      await play(page, cdp, solve.slice(shake + 1));
      await until(page, 'the level-complete panel', (s) => s.complete, 5);
      await screenshot(cdp, 'level30-complete.png');
      assert.equal((await status(page)).wrong, 0);
    });
  });

  test('the key falls out and slides into the lock when the phone is turned upside down', async (t) => {
    await onLevel(t, 39, async (page, cdp) => {
      const solve = JSON.parse(readFileSync(join(repo, 'data', 'replays', 'Level_039.json'), 'utf8')).solve;
      const turn = solve.findIndex((step) => step.orientation === 'PortraitUpsideDown');
      assert.ok(turn >= 0, 'the replay turns the phone upside down');
      // Held on its side or lying flat, the phone keeps the key hidden.
      for (const name of ['LandscapeLeft', 'FaceUp', 'Portrait']) {
        await setGravity(cdp, kOrientationGravity[name]);
        await until(page, name, (s) => s.orientation === name);
      }
      await page.waitForTimeout(300);
      assert.equal(await locate(page, 'Key'), null, 'no key before the turn');
      // Upside down, as the accelerometer reads it, then back: the replay's own turn.
      await play(page, cdp, [solve[turn]]);
      await until(page, 'the phone upside down', (s) => s.orientation === 'PortraitUpsideDown');
      await page.waitForFunction(() => Module.sidethinkLocate('Key') !== null, null, { timeout: 5000 });
      await play(page, cdp, solve.slice(turn + 1));
      await until(page, 'the level-complete panel', (s) => s.complete, 6);
      await screenshot(cdp, 'level39-complete.png');
      assert.equal((await status(page)).wrong, 0);
    });
  });

  test('the elephant pinched small with two fingers goes into the fridge, and the shut door wins', async (t) => {
    await onLevel(t, 40, async (page, cdp) => {
      await tap(page, cdp, 'DoorClosed');
      await page.waitForFunction(() => Module.sidethinkLocate('DoorOpen') !== null, null, { timeout: 5000 });
      // At full size it bounces off.
      const start = await where(page, 'Elephant');
      await play(page, cdp, [{ press: 'Elephant' }, { drag: 'Shelf', seconds: 0.6 }, { release: true }, { wait: 0.8 }]);
      assert.equal((await status(page)).wrong, 1);
      const e = await where(page, 'Elephant');
      assert.ok(Math.abs(e.x - start.x) < 3 && Math.abs(e.y - start.y) < 3, 'back where it was picked up');
      // One finger holds the elephant, the second closes in on it.
      const hold = { x: e.x, y: e.y, id: 1 };
      await touch(cdp, 'touchStart', [hold]);
      await page.waitForTimeout(60);
      await touch(cdp, 'touchStart', [hold, { x: e.x + 80, y: e.y, id: 2 }]);
      await page.waitForTimeout(60);
      for (let k = 1; k <= 10; ++k) {
        await touch(cdp, 'touchMove', [hold, { x: e.x + 80 - 7 * k, y: e.y, id: 2 }]);
        await page.waitForTimeout(33);
      }
      await touch(cdp, 'touchEnd', []);
      await page.waitForTimeout(100);
      await play(page, cdp, [{ press: 'Elephant' }, { drag: 'Shelf', seconds: 0.6 }, { release: true }, { wait: 0.6 }]);
      assert.equal((await status(page)).wrong, 1, 'the pinched elephant bounced off the fridge: still too big');
      await tap(page, cdp, 'DoorOpen');
      await until(page, 'the level-complete panel', (s) => s.complete, 5);
      await screenshot(cdp, 'level40-complete.png');
    });
  });

  test('the flat stone skips when a finger flicks it fast, after a slow throw has sunk it', async (t) => {
    await onLevel(t, 42, async (page, cdp) => {
      // Carried slowly out over the water, it sinks and comes back: a wrong try, no win.
      await play(page, cdp, [{ press: 'FlatStone' }, { drag: 'Duck', seconds: 1.5 }, { release: true }]);
      await until(page, 'the slow throw\'s wrong verdict', (s) => s.wrong === 1, 3);
      assert.equal((await status(page)).complete, false, 'a slow throw won');
      // A flick: half the screen up in about a tenth of a second, the finger still moving as it lifts.
      await settled(page);
      const s = await where(page, 'FlatStone');
      await touch(cdp, 'touchStart', [s]);
      // The game sees the finger down where it went down before it moves, however slow its frames are.
      await until(page, 'the finger on the stone', (x) => x.touches >= 1, 3);
      for (let k = 1; k <= 6; ++k) {
        await touch(cdp, 'touchMove', [{ x: s.x, y: s.y - k * 70 }]);
        await page.waitForTimeout(16);
      }
      await touch(cdp, 'touchEnd', []);
      await until(page, 'the level-complete panel', (x) => x.complete, 5);
      await screenshot(cdp, 'level42-complete.png');
      assert.equal((await status(page)).wrong, 1, 'the flick itself is no wrong try');
    });
  });

  test('the muddy dog is rubbed clean by a finger going back and forth, a finger held still cleans nothing', async (t) => {
    await onLevel(t, 52, async (page, cdp) => {
      await tap(page, cdp, 'Bone');
      await until(page, 'the bone\'s wrong verdict', (s) => s.wrong === 1, 3);
      await settled(page);
      const m = await where(page, 'Mud');
      // Pressed and held still for a second: no rub.
      await touch(cdp, 'touchStart', [m]);
      await page.waitForTimeout(1000);
      await touch(cdp, 'touchEnd', []);
      assert.equal((await status(page)).complete, false, 'a still finger cleaned the dog');
      // Back and forth across the mud, as the level's replay does it: 2.5 s of rubbing in all. A page
      // slower than 20 frames a second (a loaded machine) counts less of each frame as rubbing, and the
      // mud stays as far cleaned as it was, so the finger goes on rubbing until the dog is clean.
      const replay = JSON.parse(readFileSync(join(repo, 'data', 'replays', 'Level_052.json'), 'utf8'));
      for (let round = 0; round < 3; ++round) {
        await play(page, cdp, replay.solve.filter((step) => !('expect' in step)));
        // The clean dog looks up for 1.5 s before the panel comes.
        const s = await until(page, 'the level-complete panel', (x) => x.complete, 3).catch(() => null);
        if (s) break;
      }
      await until(page, 'the level-complete panel', (s) => s.complete, 3);
      await screenshot(cdp, 'level52-complete.png');
      assert.equal((await status(page)).wrong, 1, 'the rub itself is no wrong try');
    });
  });

  test('the rabbit crosses the river on the question text a finger drags down, after walking off the bank', async (t) => {
    await onLevel(t, 60, async (page, cdp) => {
      const replay = JSON.parse(readFileSync(join(repo, 'data', 'replays', 'Level_060.json'), 'utf8'));
      const steps = (list) => replay[list].filter((step) => !('expect' in step));
      // With no bridge the rabbit walks off the bank into the river, and comes back to its start.
      await play(page, cdp, steps('wrong'));
      await until(page, 'the fall\'s wrong verdict', (s) => s.wrong === 1, 3);
      await page.waitForTimeout(600);
      // The question pressed and dragged down between the bridge posts by the finger, then walked over.
      await play(page, cdp, steps('solve'));
      await until(page, 'the level-complete panel', (s) => s.complete, 8);
      await screenshot(cdp, 'level60-complete.png');
      assert.equal((await status(page)).wrong, 1, 'the walk over the words is no fall');
    });
  });

  test('the rocket on its side takes off only when the phone is turned to landscape-left', async (t) => {
    await onLevel(t, 49, async (page, cdp) => {
      // Shaken upright, the reading swings through landscape for a moment; held on its right side, the
      // rocket would point down. Neither launches it.
      await play(page, cdp, [{ shake: true }, { wait: 0.3 }]);
      await setGravity(cdp, kOrientationGravity.LandscapeRight);
      await until(page, 'LandscapeRight', (s) => s.orientation === 'LandscapeRight');
      await page.waitForTimeout(300);
      assert.equal((await status(page)).complete, false, 'won without the turn to the left');
      // Turned a quarter to the left, as a phone does it: the browser turns the page, the accelerometer
      // reads gravity along the phone's left edge.
      await cdp.send('Emulation.setDeviceMetricsOverride', {
        width: phone.height, height: phone.width, deviceScaleFactor: phone.deviceScaleFactor, mobile: true,
        screenOrientation: { type: 'landscapePrimary', angle: 90 },
      });
      await setGravity(cdp, kOrientationGravity.LandscapeLeft);
      const s = await until(page, 'the level-complete panel', (x) => x.complete, 5);
      assert.equal(s.orientation, 'LandscapeLeft');
      assert.equal(s.wrong, 0, 'no way of holding the phone is a wrong try');
      await screenshot(cdp, 'level49-complete.png');
    });
  });

  test('the balloon overhead is photographed only with the phone held screen down', async (t) => {
    await onLevel(t, 71, async (page, cdp) => {
      // Held upright the camera on the phone's back sees the hedge: that photo is a wrong try.
      await tap(page, cdp, 'Shutter');
      await until(page, 'the photo of the hedge', (s) => s.wrong === 1);
      // Held up overhead, screen down, the accelerometer reads gravity out of the screen's face.
      await setGravity(cdp, kOrientationGravity.FaceDown);
      await until(page, 'FaceDown', (s) => s.orientation === 'FaceDown');
      await page.waitForTimeout(200);
      await tap(page, cdp, 'Shutter');
      const s = await until(page, 'the level-complete panel', (x) => x.complete, 5);
      assert.equal(s.wrong, 1, 'the photo of the sky is no wrong try');
      await screenshot(cdp, 'level71-complete.png');
    });
  });

  test('a rewarded video watched to the end pays its key (no threads in the browser)', async () => {
    const { context, page, cdp, errors } = await openPhone();
    const keys = (await status(page)).settings.KeyHelp ?? 3;
    await page.waitForTimeout(1200);  // the simulated network's load delay
    await tap(page, cdp, 'BtnVideo');
    await page.waitForFunction(() => Module.sidethinkLocate('BtnWatch') !== null, null, { timeout: 5000 });
    await tap(page, cdp, 'BtnWatch');
    await until(page, 'the reward', (s) => s.settings.KeyHelp === keys + 1, 20);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a two-finger touch reaches the game as two touches', async () => {
    const { context, page, cdp } = await openPhone();
    await status(page);  // forget the fingers seen so far
    // Chromium splits this into one event per finger; the game must still see both, each once.
    await touch(cdp, 'touchStart', [{ x: 100, y: 500, id: 7 }, { x: 290, y: 520, id: 9 }]);
    const held = await until(page, 'two fingers', (s) => s.touches === 2);
    assert.equal(held.maxTouches, 2);
    await touch(cdp, 'touchMove', [{ x: 110, y: 480, id: 7 }, { x: 280, y: 540, id: 9 }]);
    await page.waitForTimeout(60);
    assert.equal((await status(page)).touches, 2);
    await touch(cdp, 'touchEnd', []);
    await until(page, 'no fingers', (s) => s.touches === 0);
    assert.equal((await status(page)).maxTouches, 0);
    await context.close();
  });

  test('accelerometer readings reach the game in g, and the orientation follows', async () => {
    const { context, page, cdp } = await openPhone();
    for (const [name, g] of Object.entries({ FaceUp: [0, 0, -1], LandscapeLeft: [-1, 0, 0], PortraitUpsideDown: [0, 1, 0],
                                             Portrait: [0, -1, 0] })) {
      await setGravity(cdp, g);
      const s = await until(page, `gravity ${g}`, (x) => x.acceleration.every((v, i) => Math.abs(v - g[i]) < 0.02));
      assert.equal(s.orientation, name);
    }
    await context.close();
  });

  test('a page the browser turns upside down with the phone turns its canvas back, and touches still land', async () => {
    const { context, page, cdp } = await openPhone();
    const before = await where(page, 'BtnSettings');
    await cdp.send('Emulation.setDeviceMetricsOverride', {
      width: phone.width, height: phone.height, deviceScaleFactor: phone.deviceScaleFactor, mobile: true,
      screenOrientation: { type: 'portraitSecondary', angle: 180 },
    });
    const s = await until(page, 'the turned layout', (x) => x.rotation !== 0);
    assert.equal(s.rotation, 180);
    assert.deepEqual(s.screen, [phone.width * phone.deviceScaleFactor, phone.height * phone.deviceScaleFactor]);
    await screenshot(cdp, 'menu-upside-down.png');
    // The game stays put against the phone, so on the turned page the button is at the opposite point.
    const b = await where(page, 'BtnSettings');
    assert.ok(Math.abs(b.x - (phone.width - before.x)) < 2 && Math.abs(b.y - (phone.height - before.y)) < 2,
              `the button moved from ${JSON.stringify(before)} to ${JSON.stringify(b)}`);
    await tap(page, cdp, 'BtnSettings');
    await page.waitForFunction(() => Module.sidethinkLocate('BtnLanguage2') !== null, null, { timeout: 5000 });
    await context.close();
  });

  test('a phone turned to landscape keeps the portrait game, and touches still land', async () => {
    const { context, page, cdp } = await openPhone();
    await cdp.send('Emulation.setDeviceMetricsOverride', {
      width: phone.height, height: phone.width, deviceScaleFactor: phone.deviceScaleFactor, mobile: true,
      screenOrientation: { type: 'landscapePrimary', angle: 90 },
    });
    const s = await until(page, 'the turned layout', (x) => x.rotation !== 0);
    assert.equal(s.rotation, -90);
    assert.deepEqual(s.screen, [phone.width * phone.deviceScaleFactor, phone.height * phone.deviceScaleFactor]);
    await screenshot(cdp, 'menu-turned.png');
    // The settings button, aimed at where the turned canvas shows it, opens the settings.
    assert.equal(await locate(page, 'BtnLanguage2'), null);
    await tap(page, cdp, 'BtnSettings');
    await until(page, 'the settings panel', () => true);
    await page.waitForFunction(() => Module.sidethinkLocate('BtnLanguage2') !== null, null, { timeout: 5000 });
    await context.close();
  });
});

// ---- the page's habits: download budget, encodings, a hidden page, console levels ----
const kMB = 1024 * 1024;

// What crossed the wire, per file, until the menu could be touched.
async function openCounting() {
  const context = await browser.newContext({
    viewport: { width: phone.width, height: phone.height }, deviceScaleFactor: phone.deviceScaleFactor,
    isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  const errors = [];
  watchConsole(page, errors);
  const wire = new Map();
  page.on('response', async (r) => {
    // Level packages go on arriving after the count is taken; one caught by the page's closing is not
    // counted rather than left to reject after the test.
    const h = await r.allHeaders().catch(() => null);
    if (h) wire.set(new URL(r.url()).pathname, { encoding: h['content-encoding'], bytes: Number(h['content-length'] || 0) });
  });
  await page.goto(url);
  await waitReady(page);
  return { context, page, errors, wire: new Map(wire) };
}

// The page as a browser's tab going to the background and back.
const setHidden = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

describe('web build: download, a hidden page and the console', () => {
  test('before the menu at most 2 MB arrive compressed, and the whole game is at most 8 MB', async () => {
    const { context, wire } = await openCounting();
    try {
      for (const name of ['/sidethink.wasm', '/sidethink.js', '/sidethink.data'])
        assert.ok(['br', 'gzip'].includes(wire.get(name)?.encoding), `${name} arrives compressed`);
      const before = [...wire.values()].reduce((n, f) => n + f.bytes, 0);
      assert.ok(before <= 2 * kMB, `${(before / kMB).toFixed(2)} MB before the menu`);
    } finally {
      await context.close();
    }
    // The whole site as gzip sends it (each file's .gz twin where there is one).
    const { readdirSync, statSync } = await import('node:fs');
    let whole = 0;
    const walk = (dir) => {
      for (const name of readdirSync(dir)) {
        const file = join(dir, name);
        if (statSync(file).isDirectory()) walk(file);
        else if (!/\.(br|gz)$/.test(name) && !name.startsWith('.'))
          whole += statSync(existsSync(file + '.gz') ? file + '.gz' : file).size;
      }
    };
    walk(site);
    assert.ok(whole <= 8 * kMB, `${(whole / kMB).toFixed(2)} MB for the whole game`);
  });

  test('the loading bar counts the wasm, the script and the data, and is full only at the menu', async () => {
    const context = await browser.newContext({ viewport: { width: phone.width, height: phone.height }, isMobile: true, hasTouch: true });
    try {
      // Each change of the bar, with which of the three files had fully arrived by then.
      await context.addInitScript(() => {
        window.barLog = [];
        new MutationObserver(() => {
          const fill = document.getElementById('fill');
          if (!fill) return;
          const done = performance.getEntriesByType('resource').filter((e) => /sidethink\.(wasm|js|data)(\?|$)/.test(e.name));
          window.barLog.push({ width: parseFloat(fill.style.width) || 0, arrived: done.length, ready: document.body.dataset.ready === '1' });
        }).observe(document, { subtree: true, attributes: true, attributeFilter: ['style'] });
      });
      const page = await context.newPage();
      const errors = [];
      watchConsole(page, errors);
      const cdp = await context.newCDPSession(page);
      // A slow line (about 4 Mbit/s), so that the files arrive in many pieces.
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 40, downloadThroughput: 500000, uploadThroughput: 100000 });
      await page.goto(url);
      await waitReady(page);
      const log = await page.evaluate(() => window.barLog);
      const widths = log.map((e) => e.width);
      assert.deepEqual(widths, [...widths].sort((a, b) => a - b), 'the bar never goes back');
      assert.ok(new Set(widths).size >= 5, `the bar moves in steps as bytes arrive: ${widths.join(' ')}`);
      for (const e of log) {
        if (e.width >= 100) assert.ok(e.ready, 'full only when the menu is up');
        if (e.arrived < 3) assert.ok(e.width <= 90, `${e.width}% with ${e.arrived} of 3 files arrived`);
      }
      assert.equal(widths.at(-1), 100);
      assert.equal(await page.locator('#loading').isVisible(), false);
    } finally {
      await context.close();
    }
  });

  test('the level packages come after the menu, in level order, and all arrive', async () => {
    const { context, page } = await openPhone();
    try {
      const packs = readdirSync(join(site, 'levels')).filter((n) => /^level_\d+\.js$/.test(n)).map((n) => parseInt(n.slice(6), 10));
      assert.ok(packs.length >= 10, 'a package for each level with pages');
      // Each package takes a few of the page's tasks, each behind a frame drawn in software here: the
      // time allowed grows with the levels.
      await page.waitForFunction((n) => Module.sidethinkLevelsArrived().length === n, packs.length,
        { timeout: Math.max(30000, 2000 * packs.length) });
      // Several are on their way at once: the order is that of their start.
      const order = await page.evaluate(() => performance.getEntriesByType('resource')
        .filter((e) => /levels\/level_\d+\.js(\?|$)/.test(e.name)).sort((a, b) => a.startTime - b.startTime)
        .map((e) => parseInt(e.name.match(/level_(\d+)/)[1], 10)));
      assert.deepEqual(order, [...packs].sort((a, b) => a - b));
      const menuAt = await page.evaluate(() => performance.getEntriesByType('resource')
        .find((e) => /sidethink\.data(\?|$)/.test(e.name)).responseEnd);
      const firstPack = await page.evaluate(() => performance.getEntriesByType('resource')
        .find((e) => /levels\/level_/.test(e.name)).startTime);
      assert.ok(firstPack > menuAt, 'no level package before the menu\'s own data');
    } finally {
      await context.close();
    }
  });

  test('a level whose package has not arrived waits with a note, then starts whole', async () => {
    const context = await browser.newContext({
      viewport: { width: phone.width, height: phone.height }, deviceScaleFactor: phone.deviceScaleFactor,
      isMobile: true, hasTouch: true,
    });
    try {
      // Level 1's pages are held back until the test lets them through.
      let release;
      const held = new Promise((ok) => (release = ok));
      await context.route(/levels\/level_001\.data(\?|$)/, async (route) => { await held; await route.continue(); });
      const page = await context.newPage();
      const errors = [];
      watchConsole(page, errors);
      page.on('response', (r) => { if (r.status() >= 400) errors.push(`${r.status()} ${r.url()}`); });
      const cdp = await context.newCDPSession(page);
      await page.goto(url);
      await waitReady(page);
      await tap(page, cdp, 'Level0');
      await page.waitForTimeout(500);
      assert.equal((await status(page)).scene, 'Menu', 'the menu stays while level 1 is on its way');
      assert.match(await page.locator('#what').textContent(), /level 1/);
      assert.equal(await page.locator('#loading').isVisible(), true);
      release();
      await until(page, 'level 1', (s) => s.scene === 'GamePlay' && s.level === 1, 10);
      assert.equal(await page.locator('#loading').isVisible(), false);
    } finally {
      await context.close();
    }
  });

  test('a wrong verdict buzzes twice and a right one once, where the phone can buzz', async (t) => {
    const replayFile = join(repo, 'data', 'replays', 'Level_001.json');
    const replay = JSON.parse(readFileSync(replayFile, 'utf8'));
    if (!replay.wrong) {
      t.skip('level 1 has no wrong replay');
      return;
    }
    const { context, page, cdp } = await openPhone();
    try {
      await page.evaluate(() => {
        window.buzzes = [];
        navigator.vibrate = (p) => { window.buzzes.push(p); return true; };
      });
      await tap(page, cdp, 'Level0');
      await until(page, 'level 1', (s) => s.scene === 'GamePlay' && s.level === 1, 10);
      await page.waitForTimeout(300);
      await play(page, cdp, replay.wrong);
      await page.waitForFunction(() => window.buzzes.length === 1, null, { timeout: 3000 });
      await page.waitForTimeout(1500);  // the wrong verdict's own time
      await play(page, cdp, replay.solve);
      await page.waitForFunction(() => window.buzzes.length === 2, null, { timeout: 5000 });
      assert.deepEqual(await page.evaluate(() => window.buzzes), [[60, 60, 60], [40]]);
    } finally {
      await context.close();
    }
  });

  test('a hidden page saves and stops its frames and sound; shown again, both go on', async () => {
    const { context, page, cdp } = await openPhone();
    try {
      await touch(cdp, 'touchStart', [{ x: 20, y: 420 }]);
      await touch(cdp, 'touchEnd', []);
      await page.waitForFunction(() => Module.sidethinkAudio.state === 'running', null, { timeout: 5000 });
      await setHidden(page, true);
      await page.waitForFunction(() => Module.sidethinkAudio.state === 'suspended', null, { timeout: 5000 });
      const f = (await status(page)).frame;
      await page.waitForTimeout(400);
      assert.equal((await status(page)).frame, f, 'no frames while hidden');
      assert.ok(await page.evaluate(() => localStorage.getItem('sidethink-settings')), 'saved on hiding');
      await setHidden(page, false);
      await page.waitForFunction(() => Module.sidethinkAudio.state === 'running', null, { timeout: 5000 });
      await until(page, 'frames again', (s) => s.frame > f + 5);
    } finally {
      await context.close();
    }
  });

  test('a page hidden before any tap stays silent when shown', async () => {
    const { context, page } = await openPhone();
    try {
      await setHidden(page, true);
      await setHidden(page, false);
      await page.waitForTimeout(200);
      assert.notEqual(await page.evaluate(() => Module.sidethinkAudio.state), 'running');
    } finally {
      await context.close();
    }
  });

  test('the game\'s information lines reach the console as log lines', async () => {
    const { context, page } = await openPhone();
    try {
      const lines = [];
      page.on('console', (m) => lines.push([m.type(), m.text()]));
      await page.keyboard.press('Escape');  // the back key on the menu: a tab cannot close, it says so
      await page.waitForTimeout(300);
      assert.deepEqual(lines.filter(([, t]) => /quit asked/.test(t)).map(([type]) => type), ['log']);
    } finally {
      await context.close();
    }
  });
});
// ---- end of the page's habits ----
