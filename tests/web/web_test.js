// The browser build in Debian's chromium, headless, driven by playwright-core: one check per run.
// Usage: node web_test.js CHECK SITE_DIR GAME_DIR WORK_DIR, CHECK one of the names in `checks`.
// The site is served on 127.0.0.1; the desktop game of GAME_DIR (for the screenshots it is
// compared with) runs on the X server of the test run. Every run fails on a console error.
'use strict';
const { execFileSync, spawn, spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { serve } = require('../../web/serve.js');

const [check, siteDir, gameDir, workDir] = process.argv.slice(2);
// Without the site or the driver (scripts/test makes both) the run is skipped, except in CI.
function skipUnless(ready, what) {
  if (ready) return;
  console.log(`${what}: scripts/test builds the site and installs the driver`);
  process.exit(process.env.CI === 'true' ? 1 : 77);
}
skipUnless(fs.existsSync(path.join(siteDir, 'index.html')), `no site in ${siteDir}`);
let chromium;
try {
  ({ chromium } = require('playwright-core'));
} catch (error) {
  skipUnless(false, 'no playwright-core on NODE_PATH');
}
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const picture = { x: 0, y: 0, width: 800, height: 600 };

let failures = 0;
function expect(description, ok) {
  console.log(`${ok ? 'ok' : 'FAIL'}: ${description}`);
  if (!ok) failures += 1;
}

// --- the browser ---------------------------------------------------------------------------

// Sound may start without a click, so that its decoding can be checked; a real player's browser
// starts it at the first key or click.
async function openBrowser() {
  return chromium.launch({ executablePath: '/usr/bin/chromium',
                           args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'] });
}

const consoleErrors = [];
// The page at 800 x 622: the canvas at its own 800 x 600 above the 22-pixel line.
async function openPage(context, address, ready = waitForGame, size = { width: 800, height: 622 }) {
  const page = await context.newPage();
  await page.setViewportSize(size);
  page.on('console', (message) => {
    if (message.type() === 'error') consoleErrors.push(message.text());
  });
  page.on('pageerror', (error) => consoleErrors.push(error.message));
  await page.goto(address);
  await ready(page);
  return page;
}

// Loaded, its first frames drawn.
async function waitForGame(page) {
  await page.waitForFunction(() => document.getElementById('loading').style.display === 'none' &&
                             typeof Module !== 'undefined' && Module.calledRun, null, { timeout: 30000 });
  await pause(700);
}

// Each key held for 60 ms, as a player's tap: a page that polls a key sees it held for a frame.
async function key(page, name, times = 1) {
  for (let i = 0; i < times; ++i) {
    await page.keyboard.press(name, { delay: 60 });
    await pause(120);
  }
}

// From the main menu to its high-score page by the keyboard ("high score" is the fifth item),
// the page drawn.
async function openHighScores(page) {
  await key(page, 'ArrowDown', 4);
  await key(page, 'Enter');
  await pause(500);
}

async function shot(page, name, clip = picture) {
  const file = path.join(workDir, `${name}.png`);
  await page.screenshot({ path: file, clip });
  return file;
}

// Asks whether the condition holds every stepMs until it does or withinMs have passed; gives its
// last answer.
async function waitUntil(condition, withinMs, stepMs = 250) {
  for (let waited = 0; waited < withinMs; waited += stepMs) {
    if (await condition()) return true;
    await pause(stepMs);
  }
  return condition();
}

// The play screen's clock (its "time" counter) runs unless the game is paused; the stars
// behind it move either way. Whether it changes within the time given (a loaded machine runs
// the game's frames late, so a running clock is looked at for up to 6 s). Its place is the
// picture's, wherever the page shows the picture.
const clock = { x: 676, y: 326, width: 112, height: 38 };
async function clockRuns(page, name, withinMs = 6000) {
  const box = await page.locator('canvas').boundingBox();
  const scale = box.width / 800;
  const place = { x: box.x + clock.x * scale, y: box.y + clock.y * scale, width: clock.width * scale,
                  height: clock.height * scale };
  const first = await shot(page, `${name}-1`, place);
  return waitUntil(async () => rms(first, await shot(page, `${name}-2`, place)) > 0, withinMs, 500);
}
const clockStopped = async (page, name) => !(await clockRuns(page, name, 2000));

// A file of the player's folder as IndexedDB holds it (null when it holds none).
async function storedFile(page, name) {
  return page.evaluate((name) => new Promise((resolve) => {
    const open = indexedDB.open('/home/web_user/.local/share/kolvane');
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const database = open.result;
      if (!database.objectStoreNames.contains('FILE_DATA')) {
        resolve(null);
        return;
      }
      const read = database.transaction('FILE_DATA').objectStore('FILE_DATA')
        .get(`/home/web_user/.local/share/kolvane/${name}`);
      read.onsuccess = () => resolve(read.result ? new TextDecoder().decode(read.result.contents) : null);
      read.onerror = () => resolve(null);
    };
  }), name);
}

// Writes a file into the player's folder and stores it, as if an earlier visit had saved it: a
// text, or bytes (a Buffer).
async function storeFile(page, name, contents) {
  const given = typeof contents === 'string' ? contents : Array.from(contents);
  await page.evaluate(([name, given]) => new Promise((resolve) => {
    FS.writeFile(`/home/web_user/.local/share/kolvane/${name}`, typeof given === 'string' ? given : new Uint8Array(given));
    FS.syncfs(false, resolve);
  }), [name, given]);
}

// A recorded game made a high-score row's: the file with the row's name and result put in and
// its checksum made anew (the page holds a row's replay against the row, not by playing it).
function rowReplay(recorded, name, level, playFrames, score) {
  const nameAt = 5 + 1 + recorded[5];  // after the magic, the version and the game's version
  const resultAt = recorded.length - 16;
  const result = Buffer.alloc(12);
  result.writeUInt32LE(level, 0);
  result.writeUInt32LE(score, 4);
  result.writeUInt32LE(playFrames, 8);
  const body = Buffer.concat([recorded.subarray(0, nameAt), Buffer.from([name.length]), Buffer.from(name),
                              recorded.subarray(nameAt + 1 + recorded[nameAt], resultAt), result]);
  let sum = 2166136261;
  for (const byte of body) sum = Math.imul(sum ^ byte, 16777619) >>> 0;
  const checksum = Buffer.alloc(4);
  checksum.writeUInt32LE(sum, 0);
  return Buffer.concat([body, checksum]);
}

// --- phones ------------------------------------------------------------------------------

// A phone held upright and turned: Playwright's touch and mobile emulation at 412 x 915 CSS
// pixels, one device pixel each.
const phone = { portrait: { width: 412, height: 915 }, landscape: { width: 915, height: 412 } };
async function openPhone(browser, address, size = phone.portrait, init = null) {
  const context = await browser.newContext({ viewport: size, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  if (init) await context.addInitScript(init);
  const page = await openPage(context, address, waitForGame, size);
  return { context, page };
}

// A place of the picture (its own 800 x 600 pixels) on the page.
async function pictureAt(page, x, y) {
  const box = await page.locator('canvas').boundingBox();
  return [box.x + x * box.width / 800, box.y + y * box.height / 600];
}

// A tap of one finger at a place of the picture, then time for the page that takes one event a
// frame to light the item and act.
async function tapPicture(page, x, y) {
  await page.touchscreen.tap(...(await pictureAt(page, x, y)));
  await pause(400);
}

// A finger on an on-screen control (by its action word) for 100 ms, as a player's tap: a page
// that looks at a held control sees it held for a few frames.
async function tapControl(page, action) {
  const touch = await fingers(page);
  await touch({ 1: await centreOf(page, `[data-action="${action}"]`) });
  await pause(100);
  await touch({});
  await pause(150);
}

// What the page gave the game's input layer, recorded from now: [kind, x, y, value] each
// (kinds: 0 finger down, 1 moved, 2 tap, 3 control pressed, 4 released, 5 typed).
async function recordTouches(page) {
  await page.evaluate(() => {
    window.givenTouches = [];
    const give = Module._kolvane_touch;
    Module._kolvane_touch = (...touch) => { window.givenTouches.push(touch); return give(...touch); };
  });
}
const givenTouches = (page) => page.evaluate(() => window.givenTouches.splice(0));

// Fingers through the browser's own touch input (CDP), as a phone's screen gives them: each
// step names the fingers on the screen after it, as { id: [x, y] } (a finger left out is lifted,
// all of them with {}, or taken away by the browser with cancel).
async function fingers(page) {
  const session = await page.context().newCDPSession(page);
  let down = {};
  return async (now, cancel = false) => {
    const points = (set) => Object.entries(set).map(([id, [x, y]]) => ({ x, y, id: Number(id) }));
    const lifted = Object.fromEntries(Object.entries(down).filter(([id]) => !(id in now)));
    const added = Object.keys(now).some((id) => !(id in down));
    // Chromium ends the points that a touchEnd names, and only those while others stay down.
    if (Object.keys(now).length === 0) {
      await session.send('Input.dispatchTouchEvent', { type: cancel ? 'touchCancel' : 'touchEnd', touchPoints: [] });
    } else {
      if (Object.keys(lifted).length > 0)
        await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: points(lifted) });
      await session.send('Input.dispatchTouchEvent', { type: added ? 'touchStart' : 'touchMove', touchPoints: points(now) });
    }
    down = now;
    await pause(40);
  };
}

async function centreOf(page, selector) {
  const box = await page.locator(selector).boundingBox();
  return [box.x + box.width / 2, box.y + box.height / 2];
}

// --- pictures ----------------------------------------------------------------------------

// The columns, left and right, in which two pictures of one size differ by more than a tenth of
// the colour range; null when they do not.
function differingColumns(a, b, name) {
  const mask = path.join(workDir, `${name}.png`);
  spawnSync('compare', ['-fuzz', '10%', a, b, '-compose', 'Src', '-highlight-color', 'White', '-lowlight-color',
                        'Black', mask]);
  const mean = Number(spawnSync('convert', [mask, '-format', '%[fx:mean]', 'info:']).stdout.toString());
  if (!(mean > 0)) return null;
  const box = /^(\d+)x\d+\+(\d+)/.exec(spawnSync('convert', [mask, '-format', '%@', 'info:']).stdout.toString());
  return { left: Number(box[2]), right: Number(box[2]) + Number(box[1]) - 1 };
}

// The root-mean-square difference of two pictures, as a share of the colour range.
function rms(a, b) {
  const out = spawnSync('compare', ['-metric', 'RMSE', a, b, 'null:']).stderr.toString();
  return Number(/\(([\d.e-]+)\)/.exec(out)[1]);
}

// The desktop game from a scratch copy of GAME_DIR on the test run's X server, the pointer
// resting at the window's top-left corner as the page's pointer does before it moves; it speaks
// English unless locale names another language.
function startDesktopGame(locale = 'C') {
  const copy = path.join(workDir, 'desktop');
  fs.cpSync(gameDir, copy, { recursive: true });
  for (const name of ['opt.dat', 'dex.dll', 'log.txt', 'window.dat']) fs.rmSync(path.join(copy, name), { force: true });
  execFileSync('xdotool', ['mousemove', '0', '0']);
  const env = { ...process.env, SDL_AUDIODRIVER: 'dummy', LANGUAGE: '', LC_ALL: '', LC_MESSAGES: '', LANG: locale };
  const game = spawn(path.join(copy, 'kolvane'), [], { stdio: 'ignore', env });
  const window = execFileSync('xdotool', ['search', '--sync', '--name', '^Kolvane$']).toString().trim().split('\n')[0];
  const info = execFileSync('xwininfo', ['-id', window]).toString();
  const left = Number(/Absolute upper-left X:\s+(-?\d+)/.exec(info)[1]);
  const top = Number(/Absolute upper-left Y:\s+(-?\d+)/.exec(info)[1]);
  return { game, window, left, top };
}

async function desktopShot(desktop, name) {
  await pause(1200);
  const file = path.join(workDir, `${name}-desktop.png`);
  execFileSync('import', ['-window', 'root', '-crop', `800x600+${desktop.left}+${desktop.top}`, '+repage', file]);
  return file;
}

function desktopKey(desktop, name, times = 1) {
  for (let i = 0; i < times; ++i) {
    execFileSync('xdotool', ['windowfocus', '--sync', desktop.window]);
    execFileSync('xdotool', ['key', '--delay', '120', name]);
  }
}

// A new game from the main page, every block dropped at once until the well is full: the name
// entry then takes the place of the play screen's top line. Its pictures are named from prefix.
async function playToNameEntry(page, prefix) {
  await key(page, 'ArrowDown');
  await key(page, 'Enter');
  await pause(500);
  const topLine = { x: 200, y: 0, width: 400, height: 60 };
  const playing = await shot(page, `${prefix}top-line-play`, topLine);
  let drops = 0;
  while (drops < 40 && rms(playing, await shot(page, `${prefix}top-line`, topLine)) < 0.02) {
    await key(page, 'Space');
    await pause(300);
    drops += 1;
  }
  expect(`the game ended after ${drops} drops`, drops < 40);
  // A drop pressed as the game ended is a space in the name entry: it is taken back.
  await pause(500);
  await key(page, 'Backspace', 2);
}

// --- the checks --------------------------------------------------------------------------

// Each screen within this root-mean-square difference of the desktop's (a share of the colour
// range). Measured: the menu about 0.5 %, the options page about 0.5 %, play 2 to 4 % (the first
// block's colours are drawn at random); JPEG decoders of the two (libjpeg, stb_image) differ by a
// level here and there, and the GL emulation blends every quad.
const bounds = { menu: 0.02, options: 0.02, play: 0.08 };

// The browser's languages for each check's page: English but where a check asks for another.
const pageLocales = { language: 'de-DE' };

// A page script: every texture upload GL is given, in window.uploads as its size and an FNV-1a
// checksum of its texels ("800x600:1234").
function recordUploads() {
  window.uploads = [];
  for (const type of [WebGLRenderingContext, WebGL2RenderingContext]) {
    const upload = type.prototype.texSubImage2D;
    type.prototype.texSubImage2D = function (...args) {
      const texels = args[8];
      let sum = 2166136261;
      for (let i = 0; texels instanceof Uint8Array && i < texels.length; ++i) sum = Math.imul(sum ^ texels[i], 16777619) >>> 0;
      window.uploads.push(`${args[4]}x${args[5]}:${sum}`);
      return upload.apply(this, args);
    };
  }
}

const checks = {
  // A page whose browser speaks German shows the German menu, as the desktop game does under
  // LANG=de_DE.UTF-8; the options page's language row then shows French, kept in IndexedDB, and
  // a reload shows the French menu.
  async language(context, address) {
    const page = await openPage(context, address);
    const compareWithDesktop = async (name, locale) => {
      const desktop = startDesktopGame(locale);
      try {
        const difference = rms(await shot(page, name), await desktopShot(desktop, name));
        expect(`${name}: the browser's menu within ${bounds.menu} RMS of the desktop's (${difference.toFixed(4)})`,
               difference <= bounds.menu);
      } finally {
        desktop.game.kill();
      }
    };
    const english = startDesktopGame();
    const englishShot = await desktopShot(english, 'english');
    english.game.kill();
    expect('the German menu is not the English one', rms(await shot(page, 'german'), englishShot) > 0.005);
    // The page's own lines speak the page's language too, from the same catalogues.
    const lines = await page.evaluate(() => [
      document.getElementById('about').textContent.replace(/\s+/g, ' ').trim(),
      document.getElementById('status').textContent,
      document.querySelector('#controls [data-action="drop"]').getAttribute('aria-label'),
      document.getElementById('name').placeholder, kolvanePageLines.ended()]);
    expect(`the page's own lines are German (${JSON.stringify(lines)})`,
           /^Kolvane [0-9.]+ ist freie Software unter der GNU GPL, Version 3 oder später \(GPL-3\.0-or-later\) \u00b7 Quelltext$/
             .test(lines[0]) && lines[1] === 'Kolvane wird geladen' && lines[2] === 'fallen lassen' &&
             lines[3] === 'tippen, um deinen Namen einzugeben' &&
             lines[4] === 'Kolvane ist beendet. Lade die Seite neu, um wieder zu spielen.');
    await compareWithDesktop('german', 'de_DE.UTF-8');
    await key(page, 'ArrowDown', 3);
    await key(page, 'Enter');
    // The first press shows the focus on the top item, "controls"; going up from there, "back",
    // then the language row above it.
    await key(page, 'ArrowUp', 3);
    await key(page, 'Enter');
    await pause(500);
    const kept = await storedFile(page, 'language.dat');
    expect(`the language row's French is stored (${JSON.stringify(kept)})`, kept === 'fr\n');
    await page.reload();
    await waitForGame(page);
    await compareWithDesktop('french', 'fr_FR.UTF-8');
  },


  // The menu, the options page and the start of a game against the desktop's.
  async screens(context, address) {
    const page = await openPage(context, address);
    const desktop = startDesktopGame();
    try {
      const steps = [
        ['menu', async () => {}, () => {}],
        ['options', async () => key(page, 'ArrowDown', 3), () => desktopKey(desktop, 'Down', 3)],
        ['options-chosen', async () => key(page, 'Enter'), () => desktopKey(desktop, 'Return')],
        ['play', async () => { await key(page, 'Escape'); await key(page, 'ArrowDown'); await key(page, 'Enter'); },
         () => { desktopKey(desktop, 'Escape'); desktopKey(desktop, 'Down'); desktopKey(desktop, 'Return'); }],
      ];
      for (const [name, inBrowser, onDesktop] of steps) {
        await inBrowser();
        onDesktop();
        await pause(600);
        const difference = rms(await shot(page, name), await desktopShot(desktop, name));
        const bound = bounds[name.replace('-chosen', '')];
        expect(`${name}: the browser's picture within ${bound} RMS of the desktop's (${difference.toFixed(4)})`,
               difference <= bound);
      }
    } finally {
      desktop.game.kill();
    }
  },

  // The controls page names the keys as the desktop does: drop bound to x and "move left" to
  // Home, the rows and the line under them ("move left is now home") against the desktop's.
  async controls(context, address) {
    const page = await openPage(context, address);
    const desktop = startDesktopGame();
    try {
      const steps = [['ArrowDown', 'Down', 3], ['Enter', 'Return', 1], ['ArrowDown', 'Down', 1], ['Enter', 'Return', 1],
                     ['ArrowDown', 'Down', 5], ['Enter', 'Return', 1], ['x', 'x', 1],
                     ['ArrowUp', 'Up', 4], ['Enter', 'Return', 1], ['Home', 'Home', 1]];
      for (const [inBrowser, onDesktop, times] of steps) {
        await key(page, inBrowser, times);
        desktopKey(desktop, onDesktop, times);
      }
      await pause(600);
      const rows = { x: 80, y: 30, width: 640, height: 270 };
      const browserRows = await shot(page, 'controls-rows', rows);
      const desktopRows = path.join(workDir, 'controls-rows-desktop.png');
      execFileSync('convert', [await desktopShot(desktop, 'controls'), '-crop',
                               `${rows.width}x${rows.height}+${rows.x}+${rows.y}`, '+repage', desktopRows]);
      const difference = rms(browserRows, desktopRows);
      expect(`the keys' names and the line under the rows are the desktop's (${difference.toFixed(4)} RMS)`,
             difference <= bounds.menu);
    } finally {
      desktop.game.kill();
    }
  },

  // The high-score page of a fresh visit has no row to watch: Up and Down do nothing there (no
  // error, the page stays), and a key then leaves it for the menu.
  async highscore_keys(context, address) {
    const page = await openPage(context, address);
    const menu = await shot(page, 'menu');
    await openHighScores(page);
    const table = await shot(page, 'highscores');
    await key(page, 'ArrowDown');
    await key(page, 'ArrowUp');
    await pause(500);
    expect('Up and Down leave the page as it was', rms(table, await shot(page, 'highscores-arrows')) < 0.01);
    await key(page, 'Space');
    await pause(500);
    expect('a key then leaves it for the menu', rms(menu, await shot(page, 'menu-again')) < 0.01);
  },

  // A game by keyboard to its end, the name typed, the high-score page; then a reload gives
  // back the table and the options. The stored table holds only scores below 0, so that the
  // game's score, whatever it is, earns a place.
  async game(context, address) {
    let page = await openPage(context, address);
    const lowTable = Array.from({ length: 10 }, () => 'nobody 1 1 -1\n').join('');
    await storeFile(page, 'dex.dll', lowTable);
    await page.reload();
    await waitForGame(page);
    // Graphics effects off (the options' fourth row, below "controls"), saved on leaving.
    await key(page, 'ArrowDown', 3);
    await key(page, 'Enter');
    await key(page, 'ArrowDown', 5);
    await key(page, 'Enter');
    await key(page, 'Escape');
    const options = await storedFile(page, 'opt.dat');
    expect(`leaving the options stored them (${JSON.stringify(options)})`, options !== null);
    await playToNameEntry(page, '');
    await shot(page, 'name-entry');
    await page.keyboard.type('web', { delay: 60 });
    await pause(300);
    await key(page, 'Enter');
    await pause(800);
    const table = await storedFile(page, 'dex.dll');
    expect(`the name typed is stored in the high scores (${JSON.stringify(table)})`,
           table !== null && /^web /m.test(table));
    const before = await shot(page, 'highscores');
    await page.reload();
    await waitForGame(page);
    await openHighScores(page);
    const after = await shot(page, 'highscores-reloaded');
    expect('the high-score page after a reload shows the same table', rms(before, after) < 0.01);
    await key(page, 'Escape');
    await key(page, 'ArrowDown', 3);
    await key(page, 'Enter');
    await pause(500);
    const optionsAfter = await storedFile(page, 'opt.dat');
    expect('the options after a reload are those saved', optionsAfter === options);
    page = null;
  },

  // On a site served by kolvane-server: a game played with the world table's seed and placed
  // is sent after the name entry, which says beforehand that the name will be shown to
  // everyone; the high-score page says its world rank, and the server's table holds it, played
  // again and verified by the rules. A second game switched off with Tab at the name entry is
  // not sent, and the switch is kept across a reload.
  async world(context, address) {
    const page = await openPage(context, address);
    const lowTable = Array.from({ length: 10 }, () => 'nobody 1 1 -1\n').join('');
    await storeFile(page, 'dex.dll', lowTable);
    await page.reload();
    await waitForGame(page);
    const worldGameToNameEntry = async (name) => {
      expect(`${name}: a world seed is there before the game`,
             await waitUntil(() => page.evaluate(() => Module.kolvaneWorld.seed !== null), 10000));
      await playToNameEntry(page, `${name}-`);
    };
    const table = async () => (await fetch(`${address}api/scores`)).json();

    await worldGameToNameEntry('sent');
    const notice = { x: 0, y: 290, width: 800, height: 70 };
    await shot(page, 'world-name-entry');
    await page.keyboard.type('web', { delay: 60 });
    await key(page, 'Enter');
    expect('the game is ranked by the world table',
           await waitUntil(() => page.evaluate(() => Module.kolvaneWorld.result === 'world rank %s\t1'), 20000));
    await pause(300);
    await shot(page, 'world-highscores');
    let world = await table();
    expect(`the server's table holds the game (${JSON.stringify(world)})`,
           world.total === 1 && world.scores[0].name === 'web');

    // The world view of the high-score page, by a click on its switch; its row watched by a click.
    const lowerRows = { x: 100, y: 100, width: 600, height: 270 };
    const localRows = await shot(page, 'local-rows', lowerRows);
    await page.mouse.click(130, 40);
    await pause(800);
    await shot(page, 'world-view');
    expect('the switch shows the world table (one row) in place of the local one (ten)',
           rms(localRows, await shot(page, 'world-rows', lowerRows)) > 0.02);
    const rowPicture = { x: 100, y: 70, width: 600, height: 30 };
    const beforeWatch = await shot(page, 'world-row', rowPicture);
    await page.mouse.click(300, 85);
    expect('a world row is watched from the world view',
           await waitUntil(async () => rms(beforeWatch, await shot(page, 'world-row-watched', rowPicture)) > 0.05,
                           10000, 500));
    await shot(page, 'world-watching');
    const replayId = world.scores[0].replay;

    // A world row's share mark gives its ?watch= link (to the clipboard, off a phone).
    await page.keyboard.press('Escape');
    await pause(300);
    await page.goto(address);
    await waitForGame(page);
    await openHighScores(page);
    await page.mouse.click(130, 40);
    await pause(500);
    await page.mouse.click(680, 85);
    expect('a world row\'s share mark copies its ?watch= link',
           await waitUntil(async () => (await page.evaluate(() => navigator.clipboard.readText()))
                           === `${address}?watch=${replayId}`, 5000));
    await shot(page, 'world-shared');
    // A local row's share mark copies a #replay= link that holds its file.
    await page.mouse.click(130, 40);
    await pause(500);
    await page.mouse.click(680, 85);
    const link = await waitUntil(async () => (await page.evaluate(() => navigator.clipboard.readText()))
                                 .includes('#replay='), 5000)
      ? await page.evaluate(() => navigator.clipboard.readText()) : '';
    await shot(page, 'local-shared');
    expect(`a local row's share mark copies a #replay= link (${link.substring(0, 60)}...)`,
           link.startsWith(`${address}#replay=`) && link.length > address.length + 100);

    await key(page, 'Escape');
    await page.reload();
    await waitForGame(page);
    await worldGameToNameEntry('kept-off');
    const sending = await shot(page, 'notice-sending', notice);
    await key(page, 'Tab');
    await pause(300);
    expect('Tab switches the notice', rms(sending, await shot(page, 'notice-off', notice)) > 0.02);
    await page.keyboard.type('off', { delay: 60 });
    await key(page, 'Enter');
    await pause(1500);
    world = await table();
    expect(`a game switched off is not sent (${world.total} in the table)`, world.total === 1);
    await page.reload();
    await waitForGame(page);
    expect('the switch is kept across a reload',
           await page.evaluate(() => Module.kolvaneWorld.sending === false));

    // A ?watch= link plays its game, then shows the menu; a damaged one says so on the menu.
    const menuPicture = await shot(page, 'menu-before-links');
    await page.goto(`${address}?watch=${replayId}`);
    await waitForGame(page);
    expect('a ?watch= link plays its game',
           await waitUntil(async () => rms(menuPicture, await shot(page, 'watch-link')) > 0.05, 10000, 500));
    await page.goto(`${address}?watch=12x`);
    await waitForGame(page);
    await shot(page, 'watch-link-damaged');
    const foot = { x: 0, y: 385, width: 800, height: 30 };
    const damagedFoot = await shot(page, 'watch-link-damaged-foot', foot);
    await page.goto(address);
    await waitForGame(page);
    expect('a damaged link is said on the menu', rms(damagedFoot, await shot(page, 'menu-foot', foot)) > 0.02);
  },

  // On a plain static host: a #replay= link (the file itself in base64url) plays its game and
  // then shows the menu; a damaged one says so on the menu.
  async shared(context, address) {
    const file = fs.readFileSync(path.join(__dirname, '..', 'replays', 'game-over.rpl'));
    const data = file.toString('base64').replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
    const page = await openPage(context, address);
    const menu = await shot(page, 'menu');
    // Watching ends on the menu's high-score page, as for a row's replay.
    await openHighScores(page);
    const highScores = await shot(page, 'highscores');
    await page.goto(`${address}#replay=${data}`);
    await page.reload();
    await waitForGame(page);
    expect('a #replay= link plays its game',
           await waitUntil(async () => rms(menu, await shot(page, 'replay-link')) > 0.05, 10000, 500));
    expect('and then shows the menu',
           await waitUntil(async () => rms(highScores, await shot(page, 'after-replay-link')) < 0.02, 60000, 1000));
    const foot = { x: 0, y: 385, width: 800, height: 30 };
    const plainFoot = await shot(page, 'plain-foot', foot);
    await page.goto(`${address}#replay=${data.substring(0, 40)}`);
    await page.reload();
    await waitForGame(page);
    await pause(500);
    await shot(page, 'replay-link-cut');

    expect('a cut #replay= link is said on the menu', rms(plainFoot, await shot(page, 'cut-foot', foot)) > 0.02);
  },

  // A row's share mark stands clear of its score: every digit of a six-digit score lies left of
  // the mark. The score's digits are where the row with that score and with a one-digit one
  // differ, the mark where the row with its replay and without it do (both right of the level).
  async share_clear(context, address) {
    const page = await openPage(context, address);
    const [name, level, time, score] = ['sharer', 3, 9, 123456];
    const recorded = fs.readFileSync(path.join(__dirname, '..', 'replays', 'game-over-v2.rpl'));
    const rowEnd = { x: 450, y: 70, width: 350, height: 30 };
    const rowShown = async (shown, files) => {
      for (const [file, contents] of Object.entries(files)) await storeFile(page, file, contents);
      await page.reload();
      await waitForGame(page);
      await openHighScores(page);
      return shot(page, shown, rowEnd);
    };
    const plain = await rowShown('row-plain', { 'dex.dll': `${name} ${level} ${time} ${score}\n` });
    const short = await rowShown('row-short-score', { 'dex.dll': `${name} ${level} ${time} 5\n` });
    const rowFile = `replay-${score}-${level}-${time}-${Buffer.from(name).toString('hex')}.rpl`;
    const shared = await rowShown('row-shared', { 'dex.dll': `${name} ${level} ${time} ${score}\n`,
                                                  [rowFile]: rowReplay(recorded, name, level, time * 60, score) });
    const digits = differingColumns(plain, short, 'row-digits');
    const mark = differingColumns(plain, shared, 'row-mark');
    expect(`the row shows its six-digit score and its share mark (${JSON.stringify([digits, mark])})`,
           digits !== null && mark !== null);
    expect(`the score's digits end left of the share mark (${JSON.stringify([digits, mark])})`,
           digits !== null && mark !== null && digits.right < mark.left);
  },

  // Losing the page's focus pauses a game: its picture stops; given back, it stays paused
  // until a key.
  async focus(context, address) {
    const page = await openPage(context, address);
    // Down held with the browser's auto-repeat moves the highlight once, to "new game" (the
    // repeats, further presses, would take it down the list).
    await page.keyboard.down('ArrowDown');
    for (let repeat = 0; repeat < 4; ++repeat) {
      await pause(80);
      await page.keyboard.down('ArrowDown');
    }
    await page.keyboard.up('ArrowDown');
    await pause(120);
    await key(page, 'Enter');
    await pause(300);
    expect('a held key chose "new game" once, and the game runs', await clockRuns(page, 'focused'));
    // The browser driver keeps every page focused; the page is told it lost the focus as a
    // browser tells it when another window takes it.
    await page.evaluate(() => {
      document.hasFocus = () => false;
      window.dispatchEvent(new Event('blur'));
    });
    await pause(400);
    expect('a game without the focus is paused', await clockStopped(page, 'unfocused'));
    await page.evaluate(() => {
      delete document.hasFocus;
      window.dispatchEvent(new Event('focus'));
    });
    await pause(400);
    expect('given back the focus, the game stays paused until a key', await clockStopped(page, 'refocused'));
    // A pause from the focus waits for a release, then a press: two taps.
    await key(page, 'p', 2);
    await pause(300);
    expect('a key resumes it', await clockRuns(page, 'resumed'));
  },

  // The page: in a wide window the picture sits between bars, scaled, and the mouse reaches it
  // through them (a click on "options", then on its "back", leaves it as Escape does, saving
  // them); no scroll bars; the options' full screen is the browser's.
  async page(context, address) {
    const page = await openPage(context, address);
    await page.setViewportSize({ width: 1200, height: 722 });
    await pause(300);
    const box = await page.locator('canvas').boundingBox();
    expect(`the canvas fills the height at 4:3 between bars (${JSON.stringify(box)})`,
           Math.abs(box.height - 700) <= 1 && Math.abs(box.width - 700 * 4 / 3) <= 1 && box.x > 100);
    const at = (x, y) => [box.x + x * box.width / 800, box.y + y * box.height / 600];
    await page.mouse.move(...at(400, 150));
    await pause(200);
    await page.mouse.click(...at(400, 180));
    await pause(500);
    await page.mouse.move(...at(400, 380));
    await pause(200);
    await page.mouse.click(...at(400, 390));
    await pause(800);
    expect('clicks on "options" and its "back" saved the options', (await storedFile(page, 'opt.dat')) !== null);
    const scrolled = await page.evaluate(() => [document.documentElement.scrollHeight <= innerHeight,
                                                 document.documentElement.scrollWidth <= innerWidth]);
    expect('the page has no scroll bars', scrolled[0] && scrolled[1]);
    const about = await page.evaluate(() => document.getElementById('about').textContent.replace(/\s+/g, ' ').trim());
    expect(`an English page's licence line is as written (${about})`,
           /^Kolvane [0-9.]+ is free software under the GNU GPL, version 3 or later \(GPL-3\.0-or-later\) \u00b7 source$/
             .test(about));
    const fullScreen = async () => {
      await key(page, 'ArrowDown', 3);
      await key(page, 'Enter');
      await key(page, 'ArrowDown', 2);
      await key(page, 'Enter');
      await key(page, 'Escape');
      await pause(800);
      return page.evaluate(() => document.fullscreenElement !== null);
    };
    expect('full screen switched on in the options is the browser\'s', await fullScreen());
    expect('switched off, the browser leaves it', !(await fullScreen()));
  },

  // Every sound effect and both music tracks decoded by the browser (the sound pack arrives
  // after the menu shows, and the browser decodes each in its own time).
  async sounds(context, address) {
    const page = await openPage(context, address);
    let decoded = [];
    await waitUntil(async () => {
      decoded = await page.evaluate(() => SDL.audios.slice(1).map((audio) =>
        Boolean(audio && audio.webAudio && audio.webAudio.decodedBuffer && audio.webAudio.decodedBuffer.duration > 0)));
      return decoded.length === 8 && decoded.every(Boolean);
    }, 10000);
    expect(`the 8 sounds and tracks decoded (${JSON.stringify(decoded)})`,
           decoded.length === 8 && decoded.every(Boolean));
  },

  // A damaged sound pack (its index not an index): the log says the music could not be loaded,
  // and the game starts and plays without sound; nothing stops it.
  async damaged_sounds(context, address) {
    await context.route('**/msx.def', (route) => route.fulfill({ body: 'not an index of sounds\n' }));
    const logText = [];
    context.on('console', (message) => logText.push(message.text()));
    const page = await openPage(context, address);
    const musicRefused = () => logText.some((text) => /^Mix_LoadMUS m2\.ogg (?!OK$)/m.test(text));
    expect('the log says the menu music could not be loaded', await waitUntil(musicRefused, 10000));
    await key(page, 'ArrowDown');
    await key(page, 'Enter');
    expect('a game starts and runs', await clockRuns(page, 'no-sound'));
  },

  // A stand-in pad through the Gamepad API, with the browser's standard mapping: its first
  // press only shows it; then the D-pad and A choose a new game, and Start pauses it.
  async gamepad(context, address) {
    await context.addInitScript(() => {
      const buttons = Array.from({ length: 17 }, () => ({ pressed: false, value: 0 }));
      const pad = { id: 'stand-in pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
                    axes: [0, 0, 0, 0], buttons };
      window.kolvanePad = (button, down) => {
        buttons[button] = { pressed: down, value: down ? 1 : 0 };
        pad.timestamp += 1;
      };
      window.kolvanePadShown = false;
      navigator.getGamepads = () => [window.kolvanePadShown ? pad : null];
    });
    const page = await openPage(context, address);
    const press = async (button) => {
      await page.evaluate((button) => { window.kolvanePad(button, true); }, button);
      await pause(150);
      await page.evaluate((button) => { window.kolvanePad(button, false); }, button);
      await pause(150);
    };
    const menu = await shot(page, 'pad-menu');
    await page.evaluate(() => { window.kolvanePadShown = true; window.kolvanePad(0, true); });
    await pause(300);
    await page.evaluate(() => { window.kolvanePad(0, false); });
    await pause(300);
    expect('the press that shows the pad does nothing', rms(menu, await shot(page, 'pad-shown')) < 0.01);
    await press(13);  // D-pad down: the highlight on "new game"
    await press(0);   // A
    await pause(500);
    const play = await shot(page, 'pad-play');
    expect('the D-pad and A start a game', rms(menu, play) > 0.05);
    await press(9);  // Start: pause
    expect('Start pauses the game', await clockStopped(page, 'pad-paused'));
  },

  // The recorded games of tests/replays checked by the browser build (the page's check-replay
  // address, the files given to the browser by the test, not the site) each give the desktop
  // game's --check-replay line for it, and match.
  async replays(context, address) {
    const tests = path.join(__dirname, '..');
    const names = fs.readdirSync(path.join(tests, 'replays')).filter((name) => name.endsWith('.rpl'))
      .sort().map((name) => `replays/${name}`);
    const desktop = spawnSync(path.join(gameDir, 'kolvane'), ['--check-replay', ...names], { cwd: tests })
      .stdout.toString().split('\n').filter(Boolean);
    await context.route('**/replays/*.rpl', (route) => route.fulfill(
      { body: fs.readFileSync(path.join(tests, new URL(route.request().url()).pathname)) }));
    const lines = [];
    context.on('console', (message) => {
      if (names.some((name) => message.text().startsWith(`${name}: `))) lines.push(message.text());
    });
    const query = names.map((name) => `check-replay=${encodeURIComponent(name)}`).join('&');
    await openPage(context, `${address}?${query}`,
                   () => waitUntil(() => lines.length >= names.length || consoleErrors.length > 0, 240000, 500));
    expect(`the browser checked the ${names.length} recorded games`, lines.length === names.length);
    names.forEach((name, index) => {
      console.log(`browser: ${lines[index]}\ndesktop: ${desktop[index]}`);
      expect(`${name}: the browser's line is the desktop's, and it matches`,
             lines[index] === desktop[index] && / matches the recorded result$/.test(lines[index]));
    });
  },
};

// kolvane-server (KOLVANE_SERVER names it) serving the site on a free loopback port, with a
// SQLite file of its own in the work folder.
async function startWorldServer() {
  const binary = process.env.KOLVANE_SERVER;
  skipUnless(binary && fs.existsSync(binary), 'no kolvane-server in KOLVANE_SERVER');
  const database = path.join(workDir, 'world.db');
  fs.rmSync(database, { force: true });
  const child = spawn(binary, ['--listen', '127.0.0.1:0', '--database', database, '--site', siteDir]);
  const port = await new Promise((resolve, reject) => {
    let said = '';
    child.stdout.on('data', (data) => {
      said += data;
      const found = /listening on 127\.0\.0\.1:(\d+)\n/.exec(said);
      if (found) resolve(Number(found[1]));
    });
    child.on('exit', () => reject(new Error('kolvane-server ended')));
  });
  return { process: child, port };
}


// The menu's items and the pages' rows, by the middle of their text in the picture's pixels.
const at = { newGame: [400, 58], options: [400, 178], highScore: [400, 238], credits: [400, 298],
             effects: [518, 298], back: [400, 388], controls: [400, 28], touchScheme: [190, 424] };
const controlsShown = (page) => page.locator('[data-action]').evaluateAll((buttons) =>
  buttons.map((button) => getComputedStyle(button).display !== 'none'));

const pressedControls = (page) => page.locator('[data-action].pressed').evaluateAll((all) => all.map((b) => b.dataset.action));
// What the page gave the game, as [kind, value] (kinds as recordTouches says).
const givenControls = async (page) => (await givenTouches(page)).map(([kind, , , value]) => [kind, value]);
const stepsOf = (...actions) => actions.flatMap((action) => [[3, action], [4, action]]);
const overlaps = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

// The site's cache as the page's service worker keeps it: its names, and the files of the one.
const siteCaches = (page) => page.evaluate(async () => {
  const names = await caches.keys();
  const files = names.length === 1 ? (await (await caches.open(names[0])).keys()).map((r) => new URL(r.url).pathname) : [];
  return { names, files };
});

Object.assign(checks, {
  // The first visit keeps every file of the site in one cache named by the version and the
  // contents; a second visit with the network off starts, plays and saves; a new version of the
  // site waits and the page says so, and the next start takes it, its activation deleting the old
  // cache. The site is a copy of the test's own, so that it can change.
  async offline(context, address, browser) {
    const site = path.join(workDir, 'site');
    fs.rmSync(site, { recursive: true, force: true });
    fs.cpSync(siteDir, site, { recursive: true });
    const server = serve(site, 0, () => {});
    await new Promise((resolve) => server.once('listening', resolve));
    const copy = `http://127.0.0.1:${server.address().port}/`;
    try {
      let page = await openPage(context, copy);
      await page.evaluate(() => navigator.serviceWorker.ready);
      const files = fs.readdirSync(site, { recursive: true })
        .filter((name) => name !== 'sw.js' && fs.statSync(path.join(site, name)).isFile())
        .map((name) => `/${name}`).concat('/', '/menu-pictures').sort();
      let kept = { names: [], files: [] };
      await waitUntil(async () => (kept = await siteCaches(page)).files.length === files.length, 10000);
      expect(`one cache named by version and contents (${kept.names}) holds every file of the site and the menu's pictures decoded`,
             kept.names.length === 1 && /^kolvane-\d+\.\d+\.\d+-[0-9a-f]{16}$/.test(kept.names[0]) &&
             kept.files.sort().join() === files.join());
      const oldCache = kept.names[0];
      await page.close();
      await context.setOffline(true);
      page = await openPage(context, copy);
      await key(page, 'ArrowDown', 3);
      await key(page, 'Enter');
      await key(page, 'ArrowDown', 4);
      await key(page, 'Enter');
      await key(page, 'Escape');
      await pause(500);
      expect('offline, the options are saved as online', (await storedFile(page, 'opt.dat')) !== null);
      await key(page, 'ArrowDown');
      await key(page, 'Enter');
      expect('offline, a game starts and runs', await clockRuns(page, 'offline-game'));
      await page.close();
      await context.setOffline(false);
      // A new version: another page script, and the worker of its contents.
      fs.appendFileSync(path.join(site, 'touch.js'), '// a new version\n');
      const worker = path.join(site, 'sw.js');
      fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/kolvane-[^']*/, 'kolvane-9.9.9-0123456789abcdef'));
      page = await openPage(context, copy);
      const said = await waitUntil(() => page.evaluate(() => /new version/.test(document.getElementById('about').textContent)), 15000);
      expect('with a new version waiting the page says so in one line', said &&
             await page.evaluate(() => document.getElementById('about').offsetHeight <= 24));
      await page.close();
      page = await openPage(context, copy);
      await waitUntil(async () => (kept = await siteCaches(page)).names.join() === 'kolvane-9.9.9-0123456789abcdef', 15000);
      const script = await page.evaluate(() => fetch('touch.js').then((response) => response.text()));
      expect(`the next start takes the new version and deletes the old cache (${kept.names}, was ${oldCache})`,
             kept.names.join() === 'kolvane-9.9.9-0123456789abcdef' && script.endsWith('// a new version\n'));
    } finally {
      server.close();
    }
  },

  // A later visit takes the menu's pictures as the site's worker decoded them when it installed,
  // and gives GL the same texels as the first visit, whose game decoded them itself: every
  // texture's upload, in order, has the same size and texels. Without the worker's pictures (gone
  // from its cache) the game decodes them itself again, with the same texels.
  async menu_pictures(context, address) {
    await context.addInitScript(recordUploads);
    const visit = async () => {
      const page = await openPage(context, address);
      await waitUntil(() => page.evaluate(() => window.uploads.length >= 10), 10000);
      await pause(500);
      const seen = await page.evaluate(() => ({ uploads: window.uploads, keptBytes: kolvaneMenuPictures.kept,
                                                 left: kolvaneMenuPictures.decoded.length }));
      return { page, ...seen };
    };
    const first = await visit();
    await first.page.evaluate(() => navigator.serviceWorker.ready);
    await waitUntil(async () => (await siteCaches(first.page)).files.includes('/menu-pictures'), 10000);
    await first.page.close();
    const menu = ['800x600', '2040x42', '256x256'];
    const uploaded = (uploads) => menu.every((size) => uploads.some((upload) => upload.startsWith(`${size}:`)));
    expect(`the first visit decodes the menu's pictures in the game (${first.keptBytes}) and uploads them`,
           first.keptBytes === null && uploaded(first.uploads));
    const second = await visit();
    expect(`a later visit reads the menu's pictures as the worker decoded them (${second.keptBytes} bytes) and takes ` +
           `every one (${second.left} left)`, second.keptBytes > 800 * 600 * 4 && second.left === 0);
    expect(`its uploads are the first visit's, texel for texel (${second.uploads.length} and ${first.uploads.length})`,
           second.uploads.join() === first.uploads.join());
    await second.page.evaluate(async () => {
      const [name] = await caches.keys();
      await (await caches.open(name)).delete('menu-pictures');
    });
    await second.page.close();
    const third = await visit();
    expect(`with none kept the page reads none (${third.keptBytes}) and the game decodes them, texel for ` +
           'texel the same', third.keptBytes === 0 && third.uploads.join() === first.uploads.join());
    await third.page.close();
  },

  // The menu's textures are made before the first frame without reading GL's error flag and
  // checked once at the next frame. When that check finds an error they are made again, each
  // checked, and the menu shows as it does when none failed; the log names each texture once, as
  // made.
  async menu_upload_check(context, address, browser) {
    const visit = async (failing) => {
      const own = await browser.newContext();
      await own.addInitScript((failing) => {
        window.flagReadsBeforeDraw = 0;
        let drawn = false;
        let failNext = failing;
        for (const type of [WebGLRenderingContext, WebGL2RenderingContext]) {
          const getError = type.prototype.getError;
          type.prototype.getError = function () {
            const error = getError.call(this);
            if (!drawn) window.flagReadsBeforeDraw += 1;
            if (!drawn || !failNext) return error;
            failNext = false;
            return this.OUT_OF_MEMORY;
          };
          for (const name of ['drawArrays', 'drawElements']) {
            const draw = type.prototype[name];
            type.prototype[name] = function (...args) {
              drawn = true;
              return draw.apply(this, args);
            };
          }
        }
      }, failing);
      await own.addInitScript(recordUploads);
      const page = await openPage(own, address);
      await pause(1000);
      const seen = await page.evaluate(() => ({
        flagReads: window.flagReadsBeforeDraw, uploads: window.uploads,
        log: FS.readFile('/home/web_user/.local/state/kolvane/log.txt', { encoding: 'utf8' }) }));
      const file = await shot(page, failing ? 'menu-remade' : 'menu');
      await own.close();
      return { ...seen, file };
    };
    const madeLines = (log) => log.split('\n').filter((line) => / loading ok$/.test(line) && line.startsWith('Texture '));
    const once = await visit(false);
    const failed = await visit(true);
    // The menu's three (its picture, font and glow), made first after the small one that readies GL.
    const menu = once.uploads.slice(1, 4);
    expect(`the menu's three textures are made first (${menu})`,
           ['800x600', '2040x42', '256x256'].every((size, i) => menu[i].startsWith(`${size}:`)));
    for (const seen of [once, failed]) {
      const what = seen === failed ? 'with the check failing' : 'with none failing';
      expect(`${what}, GL's error flag is not read before the first frame (${seen.flagReads} times)`, seen.flagReads === 0);
      const lines = madeLines(seen.log);
      expect(`${what}, every texture is logged once, as made (${lines.length}: ${lines})`,
             lines.length === new Set(lines).size && lines.length === 9 && !/ERROR/.test(seen.log));
    }
    expect(`with the check failing the menu's three are made again, and nothing else (${failed.uploads.length} uploads ` +
           `against ${once.uploads.length})`,
           failed.uploads.join() === [...once.uploads.slice(0, 4), ...menu, ...once.uploads.slice(4)].join());
    const difference = rms(failed.file, once.file);
    expect(`the menu made again looks as the one made once (RMS ${difference})`, difference < 0.01);
  },

  // Chromium finds the site installable: a manifest with its icons, served with a worker. A
  // browser installs nothing from a private window, so this one has a profile of its own.
  async installable(context, address) {
    const profile = await chromium.launchPersistentContext(path.join(workDir, 'profile'), {
      executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
    try {
      const page = await openPage(profile, address);
      await page.evaluate(() => navigator.serviceWorker.ready);
      const session = await profile.newCDPSession(page);
      const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
      expect(`Chromium finds no installability error (${JSON.stringify(installabilityErrors)})`, installabilityErrors.length === 0);
    } finally {
      await profile.close();
    }
    const page = await openPage(context, address);
    const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((response) => response.json()));
    const icons = manifest.icons.map((icon) => `${icon.sizes} ${icon.purpose}`).join();
    expect(`the manifest gives the icons at 192 and 512, one maskable (${icons})`,
           icons === '192x192 any,512x512 any,512x512 maskable' && manifest.display === 'standalone');
  },

  // Turned, in a game: the controls beside the picture, never over it; two fingers at once
  // (left held, a turn tapped meanwhile) press and release each its own control; then the
  // gesture scheme, chosen on the controls page: a swipe sideways moves a column per column of
  // travel and never drops when it turns down, a swipe down drops, a tap turns; the scheme is kept
  // with the controls.
  async touch_fingers(context, address, browser) {
    const { context: phoneContext, page } = await openPhone(browser, address, phone.landscape);
    await tapPicture(page, ...at.newGame);
    expect('a tap on "new game" starts a game', await clockRuns(page, 'fingers-game'));
    const box = await page.locator('canvas').boundingBox();
    const places = await page.locator('[data-action]').evaluateAll((all) => all.map((b) => {
      const r = b.getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    }));
    expect(`turned, the picture is the phone's height less the line below and no control is over it (${JSON.stringify(box)})`,
           box.height >= 412 - 30 && places.every((place) => !overlaps(place, box)));
    await recordTouches(page);
    const touch = await fingers(page);
    const left = await centreOf(page, '[data-action="left"]');
    const turn = await centreOf(page, '[data-action="turn-cw"]');
    await touch({ 1: left });
    await pause(300);
    await touch({ 1: left, 2: turn });
    const both = await pressedControls(page);
    await touch({ 1: left });
    const one = await pressedControls(page);
    await touch({});
    expect(`two fingers hold two controls (${both}), and lifting one keeps the other (${one})`,
           both.join() === 'left,turn-cw' && one.join() === 'left');
    // A thumb just below "turn counter-clockwise", off the picture, presses it; one far from
    // every control, none.
    const ccw = await page.locator('[data-action="turn-ccw"]').boundingBox();
    await touch({ 3: [ccw.x + ccw.width / 2, ccw.y + ccw.height + ccw.width / 3] });
    const near = await pressedControls(page);
    await touch({});
    await touch({ 4: [ccw.x + ccw.width / 2, 405] });
    const far = await pressedControls(page);
    await touch({});
    expect(`a finger near a control presses it (${near}), one far from all presses none (${far})`,
           near.join() === 'turn-ccw' && far.length === 0);
    const given = await givenControls(page);
    expect(`the game is given left pressed, the turn pressed and released, left released, the near turn pressed and released (${JSON.stringify(given)})`,
           JSON.stringify(given) === JSON.stringify([[3, 0], [3, 3], [4, 3], [4, 0], [3, 2], [4, 2]]));

    // Gestures chosen on the controls page, kept with the controls.
    await tapControl(page, 'menu');
    await tapPicture(page, ...at.options);
    await tapPicture(page, ...at.controls);
    await tapPicture(page, ...at.touchScheme);
    await pause(300);
    const controls = await storedFile(page, 'controls.dat');
    expect(`the controls page switches to gestures and keeps them (${JSON.stringify(controls)})`,
           controls !== null && controls.endsWith('\ntouch gestures right on\n'));
    await tapPicture(page, ...at.back);
    await tapPicture(page, ...at.back);
    await tapPicture(page, ...at.newGame);
    const shown = await controlsShown(page);
    expect(`with gestures only pause and back to the menu show (${shown})`,
           shown.join() === 'false,false,false,false,false,true,true');
    await givenTouches(page);
    const column = box.width * 32 / 800;
    const middle = [box.x + box.width / 2, box.y + box.height / 2];
    const swipe = async (dx, dy, steps = 8) => {
      for (let step = 0; step <= steps; ++step)
        await touch({ 1: [middle[0] + dx * step / steps, middle[1] + dy * step / steps] });
      await touch({});
      await pause(500);
    };
    // 3.5 columns to the left, then on downwards: three moves and no drop.
    await swipe(-3.5 * column, 0);
    await touch({ 1: [middle[0], middle[1] - 2 * column] });
    await touch({ 1: [middle[0] - 3.5 * column, middle[1] - 2 * column] });
    await touch({ 1: [middle[0] - 3.5 * column, middle[1] + 5 * column] });
    await touch({});
    await pause(500);
    await swipe(0, 5 * column);
    await touch({ 1: [middle[0] + 2 * column, middle[1]] });
    await touch({});
    await touch({ 1: [middle[0] - 2 * column, middle[1]] });
    await touch({});
    await pause(400);
    const gestures = await givenControls(page);
    const wanted = stepsOf(0, 0, 0, 0, 0, 0, 4, 3, 2);
    expect(`swipes and taps give three moves, three more without a drop, a drop, and two turns (${JSON.stringify(gestures)})`,
           JSON.stringify(gestures) === JSON.stringify(wanted));
    await page.reload();
    await waitForGame(page);
    await tapPicture(page, ...at.newGame);
    expect('after a reload the game is played by gestures still',
           (await controlsShown(page)).join() === 'false,false,false,false,false,true,true');
    await phoneContext.close();
  },

  // A game played to its end by the drop control; the name typed on the phone's keyboard (the
  // field that opens it, a letter taken back, Done), stored, and shown in the table after a
  // reload.
  async touch_name(context, address, browser) {
    const { page } = await openPhone(browser, address);
    const lowTable = Array.from({ length: 10 }, () => 'nobody 1 1 -1\n').join('');
    await storeFile(page, 'dex.dll', lowTable);
    await page.reload();
    await waitForGame(page);
    await tapPicture(page, ...at.newGame);
    const field = page.locator('#name');
    const drop = page.locator('[data-action="drop"]');
    let drops = 0;
    while (drops < 40 && await drop.isVisible()) {
      await tapControl(page, 'drop').catch(() => {});  // the game may end, and the control go, meanwhile
      await pause(200);
      drops += 1;
    }
    expect(`the game ended after ${drops} drops and the name's field shows`,
           drops < 40 && await waitUntil(() => field.isVisible(), 5000));
    await field.tap();
    expect('a tap on the field gives it the focus (the phone opens its keyboard)',
           await page.evaluate(() => document.activeElement && document.activeElement.id === 'name'));
    await page.keyboard.insertText('Phonex');
    await pause(300);
    await page.keyboard.press('Backspace');
    await pause(300);
    await page.keyboard.press('Enter');
    await pause(1200);
    const table = await storedFile(page, 'dex.dll');
    expect(`the name typed is stored in the high scores (${JSON.stringify(table)})`,
           table !== null && /^phone /m.test(table) && !/phonex/.test(table));
    expect('the field goes with the name entry', !(await field.isVisible()));
    // The pointer's glow where the tap on "high score" puts it after the reload: a finger put
    // there and taken away by the browser, which is no tap.
    const touch = await fingers(page);
    await touch({ 1: await pictureAt(page, ...at.highScore) });
    await touch({}, true);
    await pause(300);
    const box = await page.locator('canvas').boundingBox();
    const before = await shot(page, 'name-highscores', box);
    await page.reload();
    await waitForGame(page);
    await tapPicture(page, ...at.highScore);
    await pause(300);
    expect('the high-score page after a reload shows the same table',
           rms(before, await shot(page, 'name-highscores-reloaded', box)) < 0.03);
  },

  // Turning the phone in a game keeps the game: the picture and the controls laid out afresh.
  async touch_turn(context, address, browser) {
    const { page } = await openPhone(browser, address);
    await tapPicture(page, ...at.newGame);
    expect('upright, the game runs', await clockRuns(page, 'turn-upright'));
    for (const [name, size] of [['turned', phone.landscape], ['upright again', phone.portrait]]) {
      await page.setViewportSize(size);
      await pause(400);
      const box = await page.locator('canvas').boundingBox();
      const shown = await controlsShown(page);
      expect(`${name}: the picture fills its room (${JSON.stringify(box)}), the controls show and the game runs`,
             Math.max(box.width, box.height * 4 / 3) >= Math.min(size.width, (size.height - 30) * 4 / 3) - 160 &&
             shown.every(Boolean) && await clockRuns(page, `turn-${name}`));
    }
  },

  // The same presses at the same frames by keyboard and by the on-screen controls give the same
  // recorded game, byte for byte: every action on the same frames.
  async touch_keys(context, address, browser) {
    const recorded = {};
    for (const by of ['keyboard', 'touch']) {
      const phoneContext = await browser.newContext({ viewport: phone.portrait, hasTouch: true, isMobile: true });
      await plannedPresses(phoneContext, by);
      const page = await openPage(phoneContext, address, waitForGame, phone.portrait);
      await page.evaluate((plan) => window.planPresses(plan), pressPlan);
      await waitUntil(() => page.evaluate(() => window.planDone()), 30000);
      await pause(1000);
      recorded[by] = await page.evaluate(() => Array.from(FS.readFile('/home/web_user/.local/share/kolvane/last.rpl')));
      await phoneContext.close();
    }
    const same = recorded.keyboard.length > 0 && recorded.keyboard.join() === recorded.touch.join();
    expect(`by touch the recorded game is the keyboard's (${recorded.keyboard.length} and ${recorded.touch.length} bytes)`, same);
  },

  // Upright, every page by taps alone: the options (a switch turned, saved on "back"), the
  // controls page and back, the high scores and the credits left by a tap, a game started by a
  // tap, paused and resumed, and left by its on-screen "back to the menu". The picture is as wide
  // as the phone with the controls below it, shown only in the game; the screen is kept on only
  // while the game runs (a stand-in Screen Wake Lock notes what is asked of it); double taps and a
  // pinch neither zoom nor scroll the page.
  async touch_pages(context, address, browser) {
    const { page } = await openPhone(browser, address, phone.portrait, () => {
      window.wakeLocks = [];
      const lock = () => ({ release: () => { window.wakeLocks.push('release'); return Promise.resolve(); },
                            addEventListener: () => {} });
      Object.defineProperty(navigator, 'wakeLock', { value: {
        request: (type) => { window.wakeLocks.push(type); return Promise.resolve(lock()); } } });
    });
    const box = await page.locator('canvas').boundingBox();
    expect(`upright, the picture is the phone's width at its top (${JSON.stringify(box)})`,
           Math.abs(box.width - 412) <= 1 && Math.abs(box.height - 309) <= 1 && box.y <= 1);
    expect('no on-screen control on the menu', (await controlsShown(page)).every((shown) => !shown));
    // The menu, its glow under the finger, against each page: a page differs from the menu by far
    // more than the glow's moves do (measured: a page 0.15 RMS or more, the glow moved 0.06).
    const menu = await shot(page, 'touch-menu', box);
    const onMenu = async (name) => {
      const difference = rms(menu, await shot(page, name, box));
      console.log(`${name}: ${difference.toFixed(4)} RMS from the menu`);
      return difference < 0.09;
    };
    const onPage = async (name, x, y) => {
      await tapPicture(page, x, y);
      await pause(300);
      return !(await onMenu(name));
    };
    expect('a tap on "options" opens them', await onPage('touch-options', ...at.options));
    await tapPicture(page, ...at.effects);
    expect('a tap on "controls" opens the controls page', await onPage('touch-controls', ...at.controls));
    await tapPicture(page, ...at.back);
    await tapPicture(page, ...at.back);
    await pause(500);
    const options = await storedFile(page, 'opt.dat');
    expect(`"back" left the options and saved the switch turned (${JSON.stringify(options)})`,
           options !== null && options.split('\n')[3] === '1' && await onMenu('touch-menu-again'));
    for (const [name, place] of [['high score', at.highScore], ['credits', at.credits]]) {
      expect(`a tap on "${name}" opens its page`, await onPage(`touch-${name}`, ...place));
      await tapPicture(page, 400, 500);
      expect(`a tap on the "${name}" page leaves it`, await onMenu(`touch-${name}-left`));
    }
    await tapPicture(page, ...at.newGame);
    expect('a tap on "new game" starts a game', await clockRuns(page, 'touch-game'));
    const shown = await controlsShown(page);
    expect(`in the game the seven controls show (${shown})`, shown.length === 7 && shown.every(Boolean));
    const buttons = await page.locator('[data-action]').evaluateAll((all) => all.map((button) => {
      const place = button.getBoundingClientRect();
      return { action: button.dataset.action, label: button.getAttribute('aria-label'),
               left: place.left, top: place.top, right: place.right, bottom: place.bottom };
    }));
    expect(`each control is at least 48 pixels across, labelled, and below the picture (${JSON.stringify(buttons)})`,
           buttons.every((b) => b.right - b.left >= 48 && b.bottom - b.top >= 48 && b.label && b.top >= box.y + box.height &&
                                b.bottom <= 915));
    const apart = buttons.every((a) => buttons.every((b) => a === b || a.right + 8 <= b.left || b.right + 8 <= a.left ||
                                                               a.bottom + 8 <= b.top || b.bottom + 8 <= a.top));
    expect('the controls stand at least 8 pixels apart', apart);
    // Two quick taps, twice, and two fingers drawn apart, on the picture and below it.
    const touch = await fingers(page);
    for (const [x, y] of [[200, 150], [200, 600]]) {
      for (let tap = 0; tap < 2; ++tap) {
        await touch({ 1: [x, y] });
        await touch({});
      }
      await touch({ 1: [x - 10, y], 2: [x + 10, y] });
      for (let step = 1; step <= 5; ++step) await touch({ 1: [x - 10 - 20 * step, y + 5 * step], 2: [x + 10 + 20 * step, y + 5 * step] });
      await touch({});
    }
    const view = await page.evaluate(() => [visualViewport.scale, scrollX, scrollY, visualViewport.offsetTop,
                                            document.documentElement.scrollHeight <= innerHeight]);
    expect(`after double taps and pinches the page is neither zoomed nor scrolled (${view})`,
           view[0] === 1 && view[1] === 0 && view[2] === 0 && view[3] === 0 && view[4]);
    await tapControl(page, 'pause');
    expect('the pause control pauses the game', await clockStopped(page, 'touch-paused'));
    await tapControl(page, 'pause');
    expect('a control ends the pause', await clockRuns(page, 'touch-resumed'));
    await tapControl(page, 'menu');
    await pause(400);
    expect('"back to the menu" leaves the game', await onMenu('touch-left-game'));
    const locks = await page.evaluate(() => window.wakeLocks.join());
    expect(`the screen is kept on while the game runs, not paused nor on the menu (${locks})`,
           locks === 'screen,release,screen,release');
    expect('the controls go with the game', (await controlsShown(page)).every((shown) => !shown));
  },
});

// The game's clock made to step 16 ms at each animation frame once the game runs (the clock
// stands still before, so the seed of its colours is the same in every run), and a plan of
// presses run at given animation frames from the plan's start, before the game's own work in that frame: the same
// plan gives the same frames whatever the machine's load. Each step is [frame, action, down];
// a press by keyboard is the key the default controls bind, by touch the on-screen control's
// with a finger of its own.
async function plannedPresses(context, by) {
  await context.addInitScript((by) => {
    let now = 1767225600500;
    let frame = 0;
    let plan = [];
    Date.now = () => now;
    const keys = { left: [37, 'ArrowLeft'], right: [39, 'ArrowRight'], 'turn-ccw': [38, 'ArrowUp'],
                   'turn-cw': [40, 'ArrowDown'], drop: [32, ' '], pause: [80, 'p'], menu: [27, 'Escape'],
                   'menu-down': [40, 'ArrowDown'], 'menu-enter': [13, 'Enter'] };
    const press = (action, down) => {
      if (by === 'keyboard' || action.startsWith('menu-')) {
        const event = new KeyboardEvent(down ? 'keydown' : 'keyup', { key: keys[action][1], bubbles: true, cancelable: true });
        Object.defineProperty(event, 'keyCode', { get: () => keys[action][0] });
        document.dispatchEvent(event);
        return;
      }
      const button = document.querySelector(`[data-action="${action}"]`);
      const touch = new Touch({ identifier: Object.keys(keys).indexOf(action), target: button, clientX: 1, clientY: 1 });
      button.dispatchEvent(new TouchEvent(down ? 'touchstart' : 'touchend', {
        changedTouches: [touch], touches: down ? [touch] : [], bubbles: true, cancelable: true }));
    };
    const frames = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => frames((time) => {
      if (typeof Module !== 'undefined' && Module.calledRun) {
        now += 16;
        frame += 1;
        while (plan.length > 0 && plan[0][0] <= frame) press(plan[0][1], plan.shift()[2]);
      }
      callback(time);
    });
    window.planPresses = (steps) => {
      plan = steps.map(([at, action, down]) => [frame + at, action, down]).sort((a, b) => a[0] - b[0]);
    };
    window.planDone = () => plan.length === 0;
  }, by);
}

// A game's presses: held, tapped within a frame, two at once, a pause and its end, a double tap,
// and back to the menu; the game starts from the menu by keyboard in every run.
const pressPlan = [[40, 'menu-down', true], [44, 'menu-down', false], [50, 'menu-enter', true], [54, 'menu-enter', false]]
  .concat([[0, 'left', 22], [30, 'turn-cw', 3], [40, 'right', 1], [50, 'turn-ccw', 2], [60, 'right', 40],
           [70, 'turn-cw', 2], [110, 'drop', 3], [130, 'pause', 4], [150, 'pause', 3], [170, 'left', 2],
           [173, 'left', 2], [190, 'right', 0], [200, 'menu', 5]]
    .flatMap(([start, action, held]) => [[100 + start, action, true], [100 + start + held, action, false]]));

// --- the checks on a phone -------------------------------------------------------------------

async function main() {
  const started = Date.now();
  fs.mkdirSync(workDir, { recursive: true });
  const browser = await openBrowser();
  const server = check === 'world' ? await startWorldServer() : serve(siteDir, 0, () => {});
  if (check !== 'world') await new Promise((resolve) => server.once('listening', resolve));
  const address = `http://127.0.0.1:${check === 'world' ? server.port : server.address().port}/`;
  try {
    const context = await browser.newContext({ permissions: ['clipboard-read', 'clipboard-write'],
                                               locale: pageLocales[check] || 'en-US' });
    await checks[check](context, address, browser);
  } finally {
    await browser.close();
    if (check === 'world') server.process.kill('SIGKILL');
    else server.close();
  }
  console.log(`${check}: ${((Date.now() - started) / 1000).toFixed(1)} s`);
  expect(`no error on the console (${JSON.stringify(consoleErrors)})`, consoleErrors.length === 0);
  if (failures > 0) {
    console.log(`${failures} check(s) failed`);
    process.exit(1);
  }
}

main().catch((error) => {
  console.log(`FAIL: ${error.stack}`);
  process.exit(1);
});
