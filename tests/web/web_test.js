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
async function openPage(context, address, ready = waitForGame) {
  const page = await context.newPage();
  await page.setViewportSize({ width: 800, height: 622 });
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
// the game's frames late, so a running clock is looked at for up to 6 s).
const clock = { x: 676, y: 326, width: 112, height: 38 };
async function clockRuns(page, name, withinMs = 6000) {
  const first = await shot(page, `${name}-1`, clock);
  return waitUntil(async () => rms(first, await shot(page, `${name}-2`, clock)) > 0, withinMs, 500);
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

// Writes a file into the player's folder and stores it, as if an earlier visit had saved it.
async function storeFile(page, name, text) {
  await page.evaluate(([name, text]) => new Promise((resolve) => {
    FS.writeFile(`/home/web_user/.local/share/kolvane/${name}`, text);
    FS.syncfs(false, resolve);
  }), [name, text]);
}

// --- pictures ----------------------------------------------------------------------------

// The root-mean-square difference of two pictures, as a share of the colour range.
function rms(a, b) {
  const out = spawnSync('compare', ['-metric', 'RMSE', a, b, 'null:']).stderr.toString();
  return Number(/\(([\d.e-]+)\)/.exec(out)[1]);
}

// The desktop game from a scratch copy of GAME_DIR on the test run's X server, the pointer
// resting at the window's top-left corner as the page's pointer does before it moves.
function startDesktopGame() {
  const copy = path.join(workDir, 'desktop');
  fs.cpSync(gameDir, copy, { recursive: true });
  for (const name of ['opt.dat', 'dex.dll', 'log.txt', 'window.dat']) fs.rmSync(path.join(copy, name), { force: true });
  execFileSync('xdotool', ['mousemove', '0', '0']);
  const game = spawn(path.join(copy, 'kolvane'), [], { stdio: 'ignore', env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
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

// --- the checks --------------------------------------------------------------------------

// Each screen within this root-mean-square difference of the desktop's (a share of the colour
// range). Measured: the menu about 0.5 %, the options page about 0.5 %, play 2 to 4 % (the first
// block's colours are drawn at random); JPEG decoders of the two (libjpeg, stb_image) differ by a
// level here and there, and the GL emulation blends every quad.
const bounds = { menu: 0.02, options: 0.02, play: 0.08 };

const checks = {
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
    await key(page, 'ArrowDown', 4);
    await key(page, 'Enter');
    await pause(500);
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
    // A new game, every block dropped at once until the well is full: the name entry then
    // takes the place of the play screen's top line.
    await key(page, 'ArrowDown');
    await key(page, 'Enter');
    await pause(500);
    const topLine = { x: 200, y: 0, width: 400, height: 60 };
    const playing = await shot(page, 'top-line-play', topLine);
    let drops = 0;
    while (drops < 40 && rms(playing, await shot(page, 'top-line', topLine)) < 0.02) {
      await key(page, 'Space');
      await pause(300);
      drops += 1;
    }
    await shot(page, 'name-entry');
    expect(`the game ended after ${drops} drops`, drops < 40);
    await pause(500);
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
    await key(page, 'ArrowDown', 4);
    await key(page, 'Enter');
    await pause(500);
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

async function main() {
  const started = Date.now();
  fs.mkdirSync(workDir, { recursive: true });
  const browser = await openBrowser();
  const server = serve(siteDir, 0, () => {});
  await new Promise((resolve) => server.once('listening', resolve));
  const address = `http://127.0.0.1:${server.address().port}/`;
  try {
    const context = await browser.newContext();
    await checks[check](context, address);
  } finally {
    await browser.close();
    server.close();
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
