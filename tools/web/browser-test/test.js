// Plays the browser build in Debian's chromium, headless, as a phone (390x844 CSS pixels, pixel
// ratio 3, touch): level 1 by a touch swipe along its perfect points, a reload that finds level 2
// next, one cut of the endless challenge, and the settings opened by a tap just outside the gear.
// Prints what it measured and "N passed, N failed".
// Usage: node test.js BUILD_DIR [SHOTS_DIR]
'use strict';
const puppeteer = require('puppeteer-core');
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const buildDir = path.resolve(process.argv[2] || 'build/web');
const shots = process.argv[3] ? path.resolve(process.argv[3]) : fs.mkdtempSync(path.join(os.tmpdir(), 'tovara-shots-'));
fs.mkdirSync(shots, { recursive: true });
let passed = 0, failed = 0;
function check(ok, what, detail) {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${!ok && detail ? ': ' + detail : ''}`);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) {}
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [path.join(__dirname, '..', 'serve.js'), buildDir, '0'],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (d) => {
      const m = /serving (\S+)/.exec(d.toString());
      if (m) resolve({ server, url: m[1] });
    });
    server.on('exit', (code) => reject(new Error('the server stopped: ' + code)));
  });
}

async function waitFor(page, fn, arg, seconds, what) {
  try {
    await page.waitForFunction(fn, { timeout: seconds * 1000, polling: 50 }, arg);
    return true;
  } catch (e) {
    const state = await page.evaluate(() => (window.tovara && tovara.ready()) ? JSON.stringify(tovara.state()).slice(0, 600) : 'not started');
    check(false, what, 'timed out; state ' + state);
    return false;
  }
}
const state = (page) => page.evaluate(() => tovara.state());

// A finger from world point a to world point b, as the browser's own touch events.
async function swipe(page, cdp, a, b, steps = 12) {
  const pa = await page.evaluate((x, y) => Module.ccall('web_world_to_page', 'string', ['number', 'number'], [x, y]), a[0], a[1]);
  const pb = await page.evaluate((x, y) => Module.ccall('web_world_to_page', 'string', ['number', 'number'], [x, y]), b[0], b[1]);
  const [x1, y1] = pa.split(' ').map(Number), [x2, y2] = pb.split(' ').map(Number);
  // A little beyond both ends, so the line crosses the whole object.
  const ext = 0.12;
  const sx = x1 - (x2 - x1) * ext, sy = y1 - (y2 - y1) * ext, ex = x2 + (x2 - x1) * ext, ey = y2 + (y2 - y1) * ext;
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: sx, y: sy, id: 1 }] });
  for (let i = 1; i <= steps; i++) {
    await sleep(16);
    const t = i / steps;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: sx + (ex - sx) * t, y: sy + (ey - sy) * t, id: 1 }] });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function tap(cdp, x, y) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 2 }] });
  await sleep(120);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function frameTimes(page, ms) {
  return page.evaluate((ms) => new Promise((resolve) => {
    const times = [];
    let last = performance.now();
    const end = last + ms;
    function tick(now) {
      times.push(now - last);
      last = now;
      if (now < end) requestAnimationFrame(tick);
      else resolve(times);
    }
    requestAnimationFrame(tick);
  }), ms);
}
function pct(list, p) {
  const s = [...list].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(p * s.length))];
}

// The leaderboard server of the desktop build, when it is built (tools/test.sh builds it first).
function startBoards() {
  const exe = process.env.TOVARA_LEADERBOARD_SERVER;
  if (!exe || !fs.existsSync(exe)) return Promise.resolve({});
  const port = 20000 + Math.floor(Math.random() * 20000);
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'tovara-boards-')), 'boards.json');
  const proc = spawn(exe, ['--port', String(port), '--file', file], { stdio: 'ignore' });
  return sleep(500).then(() => ({ proc, boardsUrl: `http://127.0.0.1:${port}` }));
}

(async () => {
  const { server, url } = await startServer();
  const { proc: boards, boardsUrl } = await startBoards();
  if (!boardsUrl) console.log('skip the leaderboard part: set TOVARA_LEADERBOARD_SERVER to the server built with the game');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tovara-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
                `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, ignoreDefaultArgs: ['--headless=new'],
                                           protocolTimeout: 120000 });
  const figures = {};
  try {
    const page = await browser.newPage();
    page.on('console', (m) => { if (process.env.TOVARA_WEB_LOG) console.log('page: ' + m.text()); });
    page.on('pageerror', (e) => console.log('page error: ' + e.message));
    await page.emulate({
      userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36',
      viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    });
    const cdp = await page.createCDPSession();
    var transferred = {};
    page.on('response', async (r) => {
      const name = path.basename(new URL(r.url()).pathname);
      if (['tovara.wasm', 'tovara.data', 'tovara.js'].includes(name)) {
        const len = r.headers()['content-length'];
        transferred[name] = Number(len || 0);
      }
    });

    // First visit: the game opens level 1.
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    if (!await waitFor(page, () => window.tovara && tovara.ready(), null, 120, 'first frame')) throw new Error('no game');
    figures.firstFrameMs = await page.evaluate(() => tovara.times.firstFrame);
    check(true, 'the game drew its first frame');
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check(canvas[0] === 1170 && canvas[1] === 2532, 'the canvas draws 390x844 CSS pixels at ratio 3', canvas.join('x'));
    if (!await waitFor(page, () => { const s = tovara.state(); return s.scene === 'IngameScene' && s.object && s.object.perfect && s.fade === 0; },
                       null, 60, 'level 1 playable')) throw new Error('no level');
    figures.playableMs = await page.evaluate(() => performance.now());
    await sleep(3500); // the first level shows how to cut for three seconds before it takes a cut
    const s1 = await state(page);
    check(s1.level && s1.level.id === 0, 'the first visit opens level 1', JSON.stringify(s1.level));
    await page.screenshot({ path: path.join(shots, 'level1.png') });

    // The perfect cut, by touch, measuring the frames while the pieces part and count.
    await page.evaluate(() => Module.UTF8ToString(Module._web_frame_times())); // from now on
    const timesDuring = frameTimes(page, 2500);
    await swipe(page, cdp, s1.object.perfect[0], s1.object.perfect[1]);
    await sleep(300);
    await page.screenshot({ path: path.join(shots, 'cut.png') });
    const ft = await timesDuring;
    figures.cutFrameP50 = pct(ft, 0.5);
    figures.cutFrameP99 = pct(ft, 0.99);
    figures.cutFrames = ft.length;
    const work = JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._web_frame_times())));
    figures.cutWorkP50 = pct(work, 0.5);
    figures.cutWorkP99 = pct(work, 0.99);
    if (await waitFor(page, () => { const s = tovara.state(); return s.cut && s.cut.finished; }, null, 20, 'the cut is counted')) {
      const c = (await state(page)).cut;
      check(c.perfect === true && c.win === true, 'the swipe along the perfect points is a perfect cut', JSON.stringify(c));
    }
    if (await waitFor(page, () => tovara.state().pages.includes('EndOfLevelPage'), null, 20, 'the end page'))
      check(true, 'the end-of-level page opens');
    await sleep(1500);
    await page.screenshot({ path: path.join(shots, 'end.png') });
    // The save is in IndexedDB once its copy is done.
    await waitFor(page, () => tovara.storage().copies > 0 && !tovara.storage().busy, null, 20, 'the save copied to IndexedDB');

    // Reload: the saved progress comes back from IndexedDB and level 2 is next.
    await page.reload({ waitUntil: 'domcontentloaded' });
    if (await waitFor(page, () => window.tovara && tovara.ready() && tovara.state().home, null, 60, 'home after reload')) {
      const h = (await state(page)).home;
      check(h.nextLevel === 2, 'after a reload level 2 is next', JSON.stringify(h));
    }
    await sleep(800);
    let s = await state(page);
    if (s.dailyReward) await page.evaluate(() => tovara.run('press CollectButton'));
    // The home page alone, its buttons ready for a finger.
    await waitFor(page, () => { const s = tovara.state(); return !s.dailyReward && s.pages.length === 1 && s.pages[0] === 'HomePage' &&
                                                           s.buttons.includes('SettingsButton') && !s.fade; },
                  null, 20, 'the home page alone');
    await sleep(1000);

    // Settings, by a tap a little outside the gear (its forgiving touch).
    // The gear sits in the top-right corner: 115 reference pixels in from both edges of a
    // 1080-wide layout, 150 across. A tap 12 px (CSS) beyond its edge, towards the corner.
    const scale = 390 / 1080;
    const gx = 390 - 115 * scale, gy = 115 * scale, r = 75 * scale;
    await tap(cdp, gx + (r + 8) * Math.SQRT1_2, gy - (r + 8) * Math.SQRT1_2);
    if (await waitFor(page, () => tovara.state().settings, null, 10, 'settings open from a tap outside the gear')) {
      check(true, 'a tap just outside the gear opens the settings');
      await sleep(800);
      await page.screenshot({ path: path.join(shots, 'settings.png') });
      // Escape (a keyboard's back key) closes them, as the device back key does.
      await page.keyboard.press('Escape');
      if (await waitFor(page, () => !tovara.state().settings, null, 10, 'Escape closes the settings'))
        check(true, 'Escape acts as the back key');
      // So does the browser's back (a phone's back gesture), and the page stays.
      await sleep(800);
      await page.evaluate(() => tovara.run('press SettingsButton\nwait 1'));
      await page.evaluate(() => history.back());
      if (await waitFor(page, () => !tovara.state().settings, null, 10, 'the browser\'s back closes the settings'))
        check(await page.evaluate(() => tovara.ready() && tovara.state().home !== null), 'the browser\'s back acts as the back key');
    }
    await sleep(1500);
    await page.screenshot({ path: path.join(shots, 'home.png') });

    // The leaderboards, on a server of another origin: the sign-in and the board go through the
    // browser's fetch, which the server allows (CORS).
    if (boardsUrl) {
      await page.goto(url + '?set=leaderboard_url=' + encodeURIComponent(boardsUrl), { waitUntil: 'domcontentloaded' });
      await waitFor(page, () => window.tovara && tovara.ready() && tovara.state().home, null, 60, 'home with a leaderboard server');
      await sleep(800);
      if ((await state(page)).dailyReward) await page.evaluate(() => tovara.run('press CollectButton'));
      await waitFor(page, () => tovara.state().buttons.includes('LeaderboardButton'), null, 20, 'the leaderboard button');
      await sleep(800);
      await page.evaluate(() => tovara.run('press LeaderboardButton'));
      if (await waitFor(page, () => tovara.state().services.signedIn === true, null, 20, 'signed in to the leaderboard server'))
        check(true, 'the page signs in to a leaderboard server of another origin through fetch');
      await sleep(1500);
      await page.screenshot({ path: path.join(shots, 'leaderboard.png') });
      await page.evaluate(() => tovara.run('back\nwait 1'));
    }

    // One cut of the endless challenge.
    await page.evaluate(() => { Module._web_open_endless_for_testing(); tovara.run('scene HomeScene\nwait 1'); });
    s = await state(page);
    if (s.dailyReward) await page.evaluate(() => tovara.run('press CollectButton\nwait 1'));
    await page.evaluate(() => tovara.run('press PlayEndlessButton'));
    if (await waitFor(page, () => { const s = tovara.state(); return s.fire && s.fire.phase === 'waiting' && s.object; }, null, 20, 'the endless run waits')) {
      await sleep(1500);
      s = await state(page);
      const score = s.fire.score;
      await swipe(page, cdp, s.object.perfect[0], s.object.perfect[1]);
      await sleep(400);
      await page.screenshot({ path: path.join(shots, 'fire.png') });
      if (await waitFor(page, (score) => tovara.state().fire && tovara.state().fire.score > score, score, 15, 'the endless cut scores'))
        check(true, 'an endless-challenge cut scores');
    }

    // A hidden page (another tab, the phone's home screen) is paused: no frames until it shows.
    const hide = (hidden) => page.evaluate((hidden) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await hide(true);
    const f0 = (await state(page)).frame;
    await sleep(600);
    const f1 = (await state(page)).frame;
    await hide(false);
    await sleep(600);
    const f2 = (await state(page)).frame;
    check(f1 === f0 && f2 > f1, 'a hidden page runs no frames and goes on when shown', `${f0} ${f1} ${f2}`);

    // Offline after the first visit: the service worker has kept the page and its files.
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    if (await waitFor(page, () => navigator.serviceWorker && navigator.serviceWorker.controller, null, 60, 'the offline copy is in place')) {
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.setOfflineMode(true);
      await page.reload({ waitUntil: 'domcontentloaded' });
      if (await waitFor(page, () => window.tovara && tovara.ready() && tovara.state().home, null, 60, 'the game starts offline'))
        check(true, 'without a network the game starts from its offline copy, with the saved progress');
      await page.setOfflineMode(false);
    }

    // A browser that gives the page no storage (a private window, storage blocked): the game
    // starts fresh, says so, and plays.
    const blocked = await browser.newPage();
    const lines = [];
    blocked.on('console', (m) => lines.push(m.text()));
    await blocked.emulate({ viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
                            userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
    await blocked.evaluateOnNewDocument(() => Object.defineProperty(window, 'indexedDB', { value: undefined }));
    // A phone with a notch: the page's safe-area insets reach the game's layout.
    let insets = false;
    try {
      const bcdp = await blocked.createCDPSession();
      await bcdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34, left: 0, right: 0 } });
      insets = true;
    } catch (e) {
      console.log('skip the safe-area check: this browser cannot emulate insets (' + e.message + ')');
    }
    await blocked.goto(url, { waitUntil: 'domcontentloaded' });
    if (await waitFor(blocked, () => window.tovara && tovara.ready() && tovara.state().scene === 'IngameScene', null, 60,
                      'a page without storage starts')) {
      check(lines.some((l) => /keeps no storage/.test(l)), 'without storage the log says the game starts fresh',
            lines.filter((l) => /storage/.test(l)).join(' | '));
      check((await state(blocked)).level.id === 0, 'without storage the game starts at level 1');
      if (insets)
        check(lines.some((l) => /safe-area insets 47\.0+ 0\.0+ 34\.0+ 0\.0+/.test(l)), 'the safe-area insets reach the game',
              lines.filter((l) => /safe-area/.test(l)).join(' | '));
    }
    // Turned on its side, the canvas follows: the drawing buffer is the new shape at ratio 3.
    await blocked.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true });
    if (await waitFor(blocked, () => Module.canvas.width === 2532 && Module.canvas.height === 1170, null, 10, 'the canvas follows a turn'))
      check(true, 'the canvas follows the phone turned on its side');
    await blocked.close();
  } catch (e) {
    check(false, 'the browser run', e.stack);
  } finally {
    await browser.close();
    server.kill();
    if (boards) boards.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  figures.download = transferred;
  console.log('figures: ' + JSON.stringify(figures));
  console.log('screenshots: ' + shots);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})();
