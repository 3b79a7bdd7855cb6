// The browser build's smoke test: serves the built site on 127.0.0.1, loads
// it in headless Chromium (WebGL 2 on SwiftShader) and drives it through the
// DevTools protocol as a phone would: touch only, landscape then portrait.
//
//   node --experimental-websocket scripts/web_smoke.mjs SITE_DIR [--shots DIR]
//
// Checks: the match draws (grass and HUD pixels), the prompt says Tap after a
// touch, a tap on Pass kicks off, a held finger on the left half moves the
// controlled player, a hidden page pauses the match; in the menus there is no
// Exit, a name typed with the phone's keyboard is saved by the game and read
// back by it after a reload, the privacy link opens a new tab; the page logs
// no error. Prints figures (time to first frame, frame time) and exits
// non-zero if a check failed.
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, existsSync, writeFileSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname, resolve, normalize } from 'node:path';

const args = process.argv.slice(2);
const site = resolve(args[0] || 'build-web/site');
const shotsAt = args.indexOf('--shots');
const shots = shotsAt >= 0 ? resolve(args[shotsAt + 1]) : null;
if (shots) mkdirSync(shots, { recursive: true });

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures += 1;
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- a static server for the site, on loopback only ----------------------
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream' };
const server = createServer((req, res) => {
  const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
  const file = join(site, path === '/' ? 'index.html' : path);
  if (!file.startsWith(site) || !existsSync(file)) {
    res.writeHead(404);
    res.end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
  res.end(readFileSync(file));
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/`;

// --- Chromium, headless, with a fresh profile -----------------------------
const profile = mkdtempSync(join(tmpdir(), 'kickabout-smoke-'));
const chromium = process.env.CHROMIUM || 'chromium';
const flags = ['--headless=new', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--disable-quic', '--autoplay-policy=no-user-gesture-required', '--remote-debugging-port=0',
  `--user-data-dir=${profile}`, 'about:blank'];
// Chromium refuses to start as root with its sandbox on; a user keeps it.
if (process.getuid?.() === 0) flags.unshift('--no-sandbox');
const browser = spawn(chromium, flags, { stdio: ['ignore', 'ignore', 'pipe'] });
let finished = false;
function finish(code) {
  if (finished) return;
  finished = true;
  browser.kill('SIGTERM');
  server.close();
  setTimeout(() => {
    rmSync(profile, { recursive: true, force: true });
    process.exit(code);
  }, 300);
}
process.on('uncaughtException', (e) => {
  console.log(`FAIL ${e.stack || e}`);
  finish(1);
});
setTimeout(() => {
  console.log('FAIL the smoke test took longer than 240 s');
  finish(1);
}, 240000).unref();

const wsUrl = await new Promise((res, rej) => {
  let text = '';
  browser.stderr.on('data', (d) => {
    text += d;
    const m = text.match(/DevTools listening on (ws:\/\/\S+)/);
    if (m) res(m[1]);
  });
  browser.on('exit', (code) => rej(new Error(`chromium exited (${code}): ${text.slice(-2000)}`)));
});

// --- the DevTools protocol, over the browser's WebSocket -------------------
const ws = new WebSocket(wsUrl);
await new Promise((r, j) => {
  ws.onopen = r;
  ws.onerror = j;
});
let nextId = 1;
const pending = new Map();
const listeners = [];
ws.onmessage = (m) => {
  const msg = JSON.parse(m.data);
  if (msg.id && pending.has(msg.id)) {
    const { res, rej } = pending.get(msg.id);
    pending.delete(msg.id);
    if (msg.error) rej(new Error(`${msg.error.message} ${msg.error.data || ''}`));
    else res(msg.result);
  } else if (msg.method) {
    for (const l of listeners) l(msg);
  }
};
function send(method, params = {}, sessionId) {
  const id = nextId++;
  ws.send(JSON.stringify({ id, method, params, sessionId }));
  return new Promise((res, rej) => pending.set(id, { res, rej }));
}

const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
const page = (method, params) => send(method, params, sessionId);
const errors = [];
const warnings = [];
listeners.push((msg) => {
  if (msg.sessionId !== sessionId) return;
  if (msg.method === 'Runtime.consoleAPICalled') {
    const text = msg.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
    if (msg.params.type === 'error' || msg.params.type === 'assert') errors.push(text);
    if (msg.params.type === 'warning') warnings.push(text);
  } else if (msg.method === 'Runtime.exceptionThrown') {
    errors.push(msg.params.exceptionDetails.exception?.description || msg.params.exceptionDetails.text);
  } else if (msg.method === 'Log.entryAdded' && msg.params.entry.level === 'error') {
    // A missing favicon is the server's 404, not the game's.
    if (!/favicon/.test(msg.params.entry.url || '')) errors.push(`${msg.params.entry.text} ${msg.params.entry.url || ''}`);
  }
});
await page('Page.enable');
await page('Runtime.enable');
await page('Log.enable');

async function evaluate(expression) {
  const r = await page('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
  if (r.exceptionDetails) throw new Error(`evaluate ${expression}: ${r.exceptionDetails.text}`);
  return r.result.value;
}
const state = async () => JSON.parse(await evaluate('Module._kickabout_state ? UTF8ToString(Module._kickabout_state()) : "{}"'));
async function waitFor(what, test, ms) {
  const until = Date.now() + ms;
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

async function phone(width, height) {
  await page('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 2, mobile: true });
  await page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
}
async function load(query) {
  await page('Page.navigate', { url: base + 'index.html' + query });
  const first = await waitFor("the first frame", () => evaluate("window.kickaboutFirstFrameAt"), 30000);
  return first;
}
// Touches are in CSS pixels; the game's rectangles are drawable pixels.
async function touch(type, points) {
  await page('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
}
async function tap(x, y) {
  await touch('touchStart', [[x, y]]);
  await sleep(120);
  await touch('touchEnd', []);
}

// Grass and HUD: a screenshot's pixels counted in the page (it decodes PNGs).
async function pixels(name) {
  const { data } = await page('Page.captureScreenshot', { format: 'png' });
  if (shots) writeFileSync(join(shots, `${name}.png`), Buffer.from(data, 'base64'));
  return evaluate(`(async () => {
    const img = new Image();
    img.src = 'data:image/png;base64,${data}';
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    let grass = 0, white = 0, n = d.length / 4;
    for (let i = 0; i < d.length; i += 4) {
      const r = d[i], gr = d[i + 1], b = d[i + 2];
      if (gr > r + 25 && gr > b + 15) grass++;
      if (r > 220 && gr > 220 && b > 220) white++;
    }
    return { grass: grass / n, white: white / n, width: c.width, height: c.height };
  })()`);
}

async function frameMs() {
  return evaluate(`new Promise((res) => {
    const t = []; const step = (now) => { t.push(now); if (t.length < 61) requestAnimationFrame(step);
      else res((t[60] - t[0]) / 60); }; requestAnimationFrame(step); })`);
}

async function playByTouch(label, width, height) {
  await phone(width, height);
  const firstFrame = await load('?scene=Football_Match&seed=1');
  console.log(`     ${label}: first frame ${firstFrame.toFixed(0)} ms after the page started loading`);
  const s0 = await waitFor('the match and its Pass button', async () => {
    const s = await state();
    return s.scene === "Football_Match" && s.pass ? s : null;
  }, 30000);
  check(s0.screen[0] === width * 2 && s0.screen[1] === height * 2,
    `${label}: the game draws at the page's size times its pixel ratio (${s0.screen})`);
  // A first touch on the pitch makes touch the last device (the prompt then
  // says Tap) and shows the stick.
  await tap(width * 0.25, height * 0.6);
  await sleep(1500);
  const p = await pixels(`${label}-kickoff`);
  check(p.grass > 0.2, `${label}: the pitch draws (${(p.grass * 100).toFixed(0)}% grass pixels)`);
  check(p.white > 0.001, `${label}: the HUD draws (${(p.white * 100).toFixed(2)}% white pixels)`);
  const before = await state();
  check(before.state === 1, `${label}: the match waits for the user's kick-off (phase ${before.state})`);
  check(before.prompt === 'Tap PASS to kick off', `${label}: the prompt after a touch says "${before.prompt}"`);
  // Tap Pass: the kick-off is taken, play starts and the ball moves.
  const [px, py, pw, ph] = before.pass.map((v) => v / 2);
  await tap(px + pw / 2, py + ph / 2);
  const kicked = await waitFor('play after the tap on Pass', async () => {
    const s = await state();
    return s.state === 0 ? s : null;
  }, 10000).catch(() => null);
  check(kicked !== null, `${label}: a tap on Pass kicks off`);
  await sleep(1500);
  // Hold a finger on the left half and drag it right: the stick. A dead ball
  // (the kick-off's pass may go out) leaves the players to the restart, so
  // the drag is made in open play, and made again if play stopped meanwhile.
  let dist = 0, stickDrawn = false;
  for (let attempt = 1; attempt <= 4 && dist <= 1.0; attempt++) {
    const start = await waitFor('open play with a controlled player', async () => {
      const s = await state();
      return s.controlled && s.state === 0 ? s : null;
    }, 15000);
    const sx = width * 0.2, sy = height * 0.6;
    await touch('touchStart', [[sx, sy]]);
    for (let i = 1; i <= 10; i++) {
      await touch('touchMove', [[sx + i * 6, sy]]);
      await sleep(20);
    }
    const held = await pixels(`${label}-stick`);
    stickDrawn = stickDrawn || held.white > 0;
    await sleep(1500);
    const moved = await state();
    await touch('touchEnd', []);
    if (!moved.controlled) continue;
    const dx = moved.controlled[0] - start.controlled[0], dz = moved.controlled[2] - start.controlled[2];
    dist = Math.hypot(dx, dz);
    if (dist <= 1.0) console.log(`     ${label}: drag ${attempt} moved the player ${dist.toFixed(1)} m (phase ${moved.state}); again`);
  }
  check(dist > 1.0, `${label}: a held finger moves the controlled player (${dist.toFixed(1)} m)`);
  check(stickDrawn, `${label}: the stick draws under the finger`);
  const ms = await frameMs();
  console.log(`     ${label}: ${ms.toFixed(1)} ms a frame (${(1000 / ms).toFixed(0)} fps) under SwiftShader`);
  // A hidden page (the phone's home button, another tab) pauses the match as
  // a lost focus does. A headless page is never hidden, so the document says
  // it is and tells its listeners, as a browser does.
  const setHidden = (hidden) => evaluate(`(() => {
    Object.defineProperty(document, 'hidden', { value: ${hidden}, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: '${hidden ? 'hidden' : 'visible'}', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  })()`);
  const shown = await state();
  check(shown.buttons && !('Resume' in shown.buttons), `${label}: the match is not paused before the page is hidden`);
  await setHidden(true);
  const paused = await waitFor('the pause panel after the page was hidden', async () => {
    const s = await state();
    return s.buttons && 'Resume' in s.buttons ? s : null;
  }, 5000).catch(() => null);
  await setHidden(false);
  check(paused !== null, `${label}: hiding the page pauses the match`);
  return { firstFrame, ms };
}

const tabs = [];
listeners.push((msg) => {
  if (msg.method === 'Target.targetCreated' && msg.params.targetInfo.type === 'page') tabs.push(msg.params.targetInfo);
});
const centre = ([x, y, w, h]) => [(x + w / 2) / 2, (y + h / 2) / 2];  // drawable pixels to CSS pixels

// The menus by touch, upright: a fresh store asks for a name; a tap on the
// field brings up the phone's keyboard (the page's text box), what is typed
// there fills the field, OK saves it through the game; the menu shows no
// Exit; the privacy link opens a new tab; after a reload the game reads the
// name back from its store and asks for none.
async function menusByTouch() {
  await send('Target.setDiscoverTargets', { discover: true });
  await phone(390, 844);
  await load('?scene=MainMenu');
  const ask = await waitFor('the main menu asking for a name', async () => {
    const s = await state();
    return s.scene === 'MainMenu' && s.fields?.InputText && s.buttons?.OK ? s : null;
  }, 30000);
  await tap(...centre(ask.fields.InputText.rect));
  const focused = await waitFor("the phone's keyboard", async () =>
    (await evaluate(`document.activeElement && document.activeElement.id`)) === 'name-input', 5000).catch(() => false);
  check(focused, "a tap on the name field focuses the page's text box (the phone's keyboard)");
  const name = `Smoke ${Date.now() % 1000}`;
  await page('Input.insertText', { text: name });
  const typed = await waitFor('the typed name in the field', async () => {
    const s = await state();
    return s.fields?.InputText?.text === name ? s : null;
  }, 5000).catch(() => null);
  check(typed !== null, `what the keyboard types fills the game's field ("${name}")`);
  await tap(...centre((await state()).buttons.OK));
  const saved = await waitFor('the name saved and the menu shown', async () => {
    const s = await state();
    return s.storedName === name && s.buttons?.Rate && !s.fields?.InputText ? s : null;
  }, 10000).catch(() => null);
  check(saved !== null, `OK saves the name through the game`);
  check(!(await evaluate(`document.activeElement && document.activeElement.id === 'name-input'`)),
    "the page's text box lets the keyboard go when the edit ends");
  const menu = saved || (await state());
  check(menu.buttons && !('Exit' in menu.buttons),
    `the menu offers no Exit (${Object.keys(menu.buttons || {}).join(', ')})`);
  const before = tabs.length;
  if (menu.buttons?.Privacy) await tap(...centre(menu.buttons.Privacy));
  const tab = await waitFor('a new tab', async () => tabs.slice(before).find((t) => /privacy\.html/.test(t.url)) ||
    (await send('Target.getTargets')).targetInfos.find((t) => t.type === 'page' && /privacy\.html$/.test(t.url)),
  5000).catch(() => null);
  check(tab != null, `the privacy link opens in a new tab (${tab ? tab.url : 'none'})`);
  if (tab) await send('Target.closeTarget', { targetId: tab.targetId }).catch(() => {});

  await sleep(1500);  // the store's copy to IndexedDB
  await load('?scene=MainMenu');
  const back = await waitFor('the main menu after the reload', async () => {
    const s = await state();
    return s.scene === 'MainMenu' && s.buttons && (s.buttons.Rate || s.fields?.InputText) ? s : null;
  }, 30000);
  check(back.storedName === name && !back.fields?.InputText,
    `after a reload the game reads the saved name back and asks for none ("${back.storedName}")`);
}

try {
  const landscape = await playByTouch('landscape', 844, 390);
  const portrait = await playByTouch('portrait', 390, 844);
  await menusByTouch();
  check(errors.length === 0, `no errors in the page's console${errors.length ? ':\n  ' + errors.join('\n  ') : ''}`);
  if (warnings.length) console.log(`     the game's notes: ${[...new Set(warnings)].slice(0, 8).join(' | ')}`);
  console.log(`figures: first frame ${landscape.firstFrame.toFixed(0)} ms, ${landscape.ms.toFixed(1)} ms a frame ` +
    `(landscape), ${portrait.ms.toFixed(1)} ms a frame (portrait)`);
} catch (e) {
  check(false, e.message);
  const status = await evaluate(`document.getElementById('status').textContent`).catch(() => '?');
  console.log(`     the page says: ${status}`);
  console.log(`     the game: ${JSON.stringify(await state().catch((x) => String(x)))}`);
  await pixels('failure').catch(() => {});
  console.log(`     console: ${[...errors, ...warnings].slice(0, 20).join('\n       ')}`);
}
console.log(failures ? `web smoke: ${failures} failed` : 'web smoke: all passed');
finish(failures ? 1 : 0);
