// What a frame costs in the browser, the game's beside a bare WebGL page's in the same browser and at the
// same size: the time spent in each animation-frame callback, and the pixels a frame fills. The figures
// are reported (the test's diagnostics) against their targets, not held to them: timing goals belong in
// the benchmarks, where a floor is timed in the same run. The test checks that each is measured.
import { after, afterEach, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  checkConsole, phoneContext, setGravity, settled, setUp, status, tearDown, touch, waitReady, watchConsole, where,
} from './harness.mjs';

let url;
before(async () => {
  ({ url } = await setUp());
});
after(tearDown);
afterEach(checkConsole);

// Before the page's own scripts: every animation-frame callback timed, the time summed.
function timeFrames() {
  const raf = window.requestAnimationFrame.bind(window);
  window.__frames = { count: 0, ms: 0 };
  window.requestAnimationFrame = (cb) => raf((t) => {
    const t0 = performance.now();
    try {
      cb(t);
    } finally {
      window.__frames.count += 1;
      window.__frames.ms += performance.now() - t0;
    }
  });
}

// The milliseconds a callback takes over `ms` of the page's frames, while `during` runs, and the frames
// the page made a second meanwhile.
async function frameCost(page, ms, during = async () => page.waitForTimeout(ms)) {
  await page.evaluate(() => { window.__frames.count = 0; window.__frames.ms = 0; window.__frames.from = performance.now(); });
  await during();
  const f = await page.evaluate(() => ({ ...window.__frames, to: performance.now() }));
  assert.ok(f.count > 5, `only ${f.count} frames in ${ms} ms`);
  return { ms: f.ms / f.count, fps: (f.count * 1000) / (f.to - f.from) };
}

// The floor: a clear, 60 textured 64 x 64 sprites (soft-edged, blended) and a line of 30 glyph quads, as the
// desktop's bare program draws them, the sprites moved every frame ("moving") or every fourth, the other
// frames neither drawn nor shown ("idle").
function bareWebGl(mode) {
  const canvas = document.createElement('canvas');
  canvas.width = innerWidth * devicePixelRatio;
  canvas.height = innerHeight * devicePixelRatio;
  canvas.style.width = '100vw';
  canvas.style.height = '100vh';
  document.body.style.margin = '0';
  document.body.appendChild(canvas);
  const gl = canvas.getContext('webgl', { antialias: false, depth: false, alpha: false });
  const shader = (kind, src) => {
    const s = gl.createShader(kind);
    gl.shaderSource(s, src);
    gl.compileShader(s);
    return s;
  };
  const program = gl.createProgram();
  gl.attachShader(program, shader(gl.VERTEX_SHADER,
    'attribute vec2 p; attribute vec2 t; uniform vec2 s; varying vec2 uv; void main() { uv = t; gl_Position = vec4(p * s - 1.0, 0.0, 1.0); }'));
  gl.attachShader(program, shader(gl.FRAGMENT_SHADER,
    'precision mediump float; uniform sampler2D tex; varying vec2 uv; void main() { gl_FragColor = texture2D(tex, uv) * vec4(1.0, 1.0, 1.0, 0.9); }'));
  gl.bindAttribLocation(program, 0, 'p');
  gl.bindAttribLocation(program, 1, 't');
  gl.linkProgram(program);
  const texture = (w, h, texel) => {
    const px = new Uint8Array(w * h * 4);
    for (let y = 0; y < h; ++y) for (let x = 0; x < w; ++x) px.set(texel(x, y), (y * w + x) * 4);
    const t = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, t);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, px);
    for (const [k, v] of [[gl.TEXTURE_MIN_FILTER, gl.LINEAR], [gl.TEXTURE_MAG_FILTER, gl.LINEAR],
      [gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE], [gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE]]) gl.texParameteri(gl.TEXTURE_2D, k, v);
    return t;
  };
  const sprite = texture(64, 64, (x, y) => {
    const d2 = (x - 32) ** 2 + (y - 32) ** 2;
    return [x * 4, y * 4, 200, d2 < 900 ? 255 : d2 < 1024 ? 128 : 0];
  });
  const glyphs = texture(256, 144, (x, y) => [255, 255, 255, ((x + Math.floor(y / 3)) % 5 < 2 && x % 16 > 2 && y % 24 > 3) ? 255 : 0]);
  const quad = (v, x, y, w, h, u0, v0, u1, v1) =>
    v.push(x, y, u0, v0, x + w, y, u1, v0, x + w, y + h, u1, v1, x, y, u0, v0, x + w, y + h, u1, v1, x, y + h, u0, v1);
  const text = [];
  for (let i = 0; i < 30; ++i) {
    const g = (i * 7) % 96, u = (g % 16) / 16, v = Math.floor(g / 16) / 6;
    quad(text, 40 + i * 20, 100, 16, 24, u, v, u + 1 / 16, v + 1 / 6);
  }
  const textBuffer = gl.createBuffer();
  gl.bindBuffer(gl.ARRAY_BUFFER, textBuffer);
  gl.bufferData(gl.ARRAY_BUFFER, new Float32Array(text), gl.STATIC_DRAW);
  const spriteBuffer = gl.createBuffer();
  let frame = 0;
  const draw = () => {
    requestAnimationFrame(draw);
    if (mode === 'idle' && frame++ % 4 !== 0) return;
    if (mode === 'moving') ++frame;
    const sprites = [];
    for (let i = 0; i < 60; ++i) quad(sprites, (i % 8) * 84 + 20 + frame % 16, Math.floor(i / 8) * 120 + 200, 64, 64, 0, 0, 1, 1);
    gl.viewport(0, 0, canvas.width, canvas.height);
    gl.clearColor(0.1, 0.1, 0.2, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.enable(gl.BLEND);
    gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
    gl.useProgram(program);
    gl.uniform2f(gl.getUniformLocation(program, 's'), 2 / canvas.width, 2 / canvas.height);
    gl.enableVertexAttribArray(0);
    gl.enableVertexAttribArray(1);
    for (const [buffer, data, tex, count] of [[spriteBuffer, new Float32Array(sprites), sprite, sprites.length / 4],
      [textBuffer, null, glyphs, text.length / 4]]) {
      gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
      if (data) gl.bufferData(gl.ARRAY_BUFFER, data, gl.STREAM_DRAW);
      gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 16, 0);
      gl.vertexAttribPointer(1, 2, gl.FLOAT, false, 16, 8);
      gl.bindTexture(gl.TEXTURE_2D, tex);
      gl.drawArrays(gl.TRIANGLES, 0, count);
    }
  };
  requestAnimationFrame(draw);
}

async function bareCost(mode, ms) {
  const context = await phoneContext();
  await context.addInitScript(timeFrames);
  const page = await context.newPage();
  await page.setContent('<!doctype html><body></body>');
  await page.evaluate(bareWebGl, mode);
  await page.waitForTimeout(300);  // its first frames, the shaders built
  const cost = await frameCost(page, ms);
  await context.close();
  return cost;
}

// The screens a frame drawn whole fills, and the pixels written per pixel drawn over, since `from`.
function fillSince(now, from) {
  const whole = now.whole - from.whole, drawn = now.screensDrawn - from.screensDrawn;
  return {
    whole: whole > 0 ? (now.screensFilledWhole - from.screensFilledWhole) / whole : null,
    depth: drawn > 0 ? (now.screensFilled - from.screensFilled) / drawn : null,
  };
}

describe('web build: frame cost', () => {
  test('the frame callback and the fill of the menu, idle and scrolled, against a bare WebGL page', async (t) => {
    const kMs = 2000;
    const bareIdle = await bareCost('idle', kMs), bareMoving = await bareCost('moving', kMs);
    const { context: game, page, cdp, errors } = await openPhoneTimed();
    await settled(page);
    const start = (await status(page)).fill;
    assert.ok(start.whole >= 1, 'the first frame is drawn whole');
    assert.ok(start.screensFilledWhole / start.whole >= 1, 'a frame drawn whole fills at least its screen');
    const idle = await frameCost(page, kMs);
    const afterIdle = (await status(page)).fill;
    // A finger on the level list, carried up the screen a little every frame.
    const list = await where(page, 'LevelScroll');
    const scrolled = await frameCost(page, kMs, async () => {
      await touch(cdp, 'touchStart', [{ x: list.x, y: list.y + 200 }]);
      for (let i = 1; i <= kMs / 20; ++i) {
        await touch(cdp, 'touchMove', [{ x: list.x, y: list.y + 200 - i * 3 }]);
        await page.waitForTimeout(16);
      }
      await touch(cdp, 'touchEnd', []);
    });
    const afterScroll = (await status(page)).fill;
    const still = fillSince(afterIdle, start), moving = fillSince(afterScroll, afterIdle);
    assert.ok(moving.whole !== null || moving.depth !== null, 'the scrolled frames were drawn');
    const f = (x) => (x === null ? '-' : x.toFixed(2));
    // The bare page's callback only queues its GL calls (the GPU process draws them); the game's also runs
    // the game: the frames a second tell what both cost in all.
    const line = (what, game, bare, target) => t.diagnostic(`${what}: callback ${game.ms.toFixed(2)} ms a frame ` +
      `against the bare page's ${bare.ms.toFixed(2)} ms (ratio ${(game.ms / bare.ms).toFixed(2)}, target ${target}); ` +
      `${game.fps.toFixed(1)} frames a second against ${bare.fps.toFixed(1)}`);
    line('menu idle, the bare page skipping', idle, bareIdle, 1.2);
    line('menu scrolled, the bare page moving', scrolled, bareMoving, 1.3);
    t.diagnostic(`screens filled by a frame drawn whole: first frames ${f(start.screensFilledWhole / start.whole)}, ` +
      `scrolled ${f(moving.whole)} (target 1.5, the bare page 1.28); per pixel drawn: idle ${f(still.depth)}, scrolled ${f(moving.depth)}`);
    assert.deepEqual(errors, []);
    await game.close();
  });
});

// A phone as the harness opens one, with its frame callbacks timed from the first.
async function openPhoneTimed() {
  const context = await phoneContext();
  await context.addInitScript(timeFrames);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  watchConsole(page, errors);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setSensorOverrideEnabled', { enabled: true, type: 'accelerometer' });
  await setGravity(cdp, [0, -1, 0]);
  await page.goto(url);
  await waitReady(page);
  return { context, page, cdp, errors };
}
