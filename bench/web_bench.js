// The browser build's figures, beside the floor page in the same browser run: load to the first
// frame drawn, on a first visit and on a second one (the site from its service worker's cache),
// the main thread's time per animation frame of the moving menu and of play, a touch's latency
// against a key's, and the site's size as a web server sends it (gzip). The floor page is the site's page and canvas
// with the floors' scene as its program (one blended full-window picture a frame, drawn through
// the same SDL and GL emulation): the least a page of this build can cost. The second visits are
// timed in a browser as a player has it, with no DevTools attached (playerVisits), and under
// DevTools for comparison; the rest through Playwright.
// Usage: node web_bench.js SITE_DIR FLOOR_DIR (NODE_PATH naming playwright-core's folder;
// Debian's chromium, headless).
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const os = require('os');
const { spawn } = require('child_process');
const { chromium } = require('playwright-core');
const { serve } = require('../web/serve.js');

const siteDir = path.resolve(process.argv[2]);
const floorDir = path.resolve(process.argv[3]);
const loads = 9;          // page loads whose median is taken, under DevTools
const playerLoads = 15;   // first and second visits in a player's browser whose medians are taken
const measuredMs = 5000;  // time over which a frame's cost is measured
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Each page notes when it first draws, counts its animation frames, and can have its pointer
// moved at every animation frame (the moving menu), as a player's mouse would.
function instrument() {
  window.benchFirstDraw = 0;
  window.benchFrames = 0;
  window.benchMovePointer = false;
  for (const type of [WebGLRenderingContext, WebGL2RenderingContext]) {
    for (const name of ['drawArrays', 'drawElements']) {
      const draw = type.prototype[name];
      type.prototype[name] = function (...args) {
        if (!window.benchFirstDraw) {
          window.benchFirstDraw = performance.now();
          console.log('bench: first draw');
        }
        return draw.apply(this, args);
      };
    }
  }
  let step = 0;
  const count = () => {
    window.benchFrames += 1;
    if (window.benchMovePointer) {
      const canvas = document.getElementById('canvas');
      const box = canvas.getBoundingClientRect();
      step = (step + 1) % 200;
      canvas.dispatchEvent(new MouseEvent('mousemove', { clientX: box.left + 100 + 3 * step, clientY: box.top + 300,
                                                        bubbles: true }));
    }
    requestAnimationFrame(count);
  };
  requestAnimationFrame(count);
}

// The page is left alone until it has drawn: its console line says so. Waiting for the load
// event and then polling the page (Playwright's waitForFunction) put DevTools' own work on the
// page's thread just after the load event, 8 to 12 ms of its evaluating the poll's script; the
// game starts after its load event, so that this work ran before its first animation frame,
// while the floor page starts before its own and drew first.
async function firstDrawMs(context, address) {
  const page = await context.newPage();
  await page.setViewportSize({ width: 800, height: 622 });
  const drawn = page.waitForEvent('console', { predicate: (line) => line.text() === 'bench: first draw', timeout: 60000 });
  await page.goto(address, { waitUntil: 'commit' });
  await drawn;
  const ms = await page.evaluate(() => window.benchFirstDraw);
  await page.close();
  return ms;
}

// A second visit in a browser of its own: the first one's page closed once the site's worker (if
// it has one) has kept every file, then the page opened again.
async function secondVisitMs(browser, address) {
  const context = await browser.newContext();
  await context.addInitScript(instrument);
  const first = await context.newPage();
  await first.goto(address);
  await first.waitForFunction(() => window.benchFirstDraw > 0, null, { timeout: 60000 });
  await first.evaluate(() => (navigator.serviceWorker && navigator.serviceWorker.getRegistration()
    .then((registration) => registration && navigator.serviceWorker.ready)));
  await first.close();
  const ms = await firstDrawMs(context, address);
  await context.close();
  return ms;
}

// Put at the top of the page's head by the bench's server, for the loads timed with no DevTools:
// the time of the page's first draw, POSTed to the server half a second later, with the visit's
// number (kept in the tab's session storage); after the first visit, once the site's worker (if
// it has one) is ready, with every file kept, the page is loaded again: the second visit.
const firstDrawReport = `<script>
(function () {
  var drawn = 0;
  [WebGLRenderingContext, WebGL2RenderingContext].forEach(function (type) {
    ['drawArrays', 'drawElements'].forEach(function (name) {
      var draw = type.prototype[name];
      type.prototype[name] = function () {
        if (!drawn) {
          drawn = performance.now();
          setTimeout(report, 500);
        }
        return draw.apply(this, arguments);
      };
    });
  });
  function report() {
    var visit = Number(sessionStorage.getItem('bench-visit') || 0) + 1;
    sessionStorage.setItem('bench-visit', visit);
    fetch('bench-first-draw', { method: 'POST', body: JSON.stringify({ visit: visit, ms: drawn }) }).then(function () {
      if (visit > 1) return;
      (window.siteWorker ? navigator.serviceWorker.ready : Promise.resolve()).then(function () {
        setTimeout(function () { location.reload(); }, 500);
      });
    });
  }
})();
</script>`;

// The folder served with the report above at the top of its page's head; reported(visit) is
// then told each report.
function reportingServer(dir) {
  return new Promise((resolve) => {
    const served = { reported: null };
    served.server = serve(dir, 0, (address) => resolve(Object.assign(served, { address })), {
      page: (text) => text.replace('<head>', '<head>' + firstDrawReport),
      post: (pathname, body) => {
        if (pathname === '/bench-first-draw' && served.reported) served.reported(JSON.parse(body));
      },
    });
  });
}

// The first and the second visit's time to the first draw, in ms from the start of navigation,
// in a browser of its own: Chromium headless with a new profile, as a player has it, no DevTools
// attached. Under DevTools, as Playwright drives a browser, V8 records the stack of every error
// made, console line written and request sent by a script, and collects the script's source
// positions for it: a script that came with a full code cache (the game's, from its worker's
// cache) is parsed again whole, 7 ms here, and the pages' other such costs differ too.
async function playerVisits(served) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kolvane-bench-'));
  const browser = spawn('/usr/bin/chromium', ['--headless', '--no-sandbox', '--enable-unsafe-swiftshader',
    '--no-first-run', '--mute-audio', '--window-size=800,622', `--user-data-dir=${profile}`, served.address],
  { stdio: 'ignore', detached: true });
  const times = [null, null];
  let timer = null;
  try {
    await new Promise((resolve, reject) => {
      timer = setTimeout(() => reject(new Error(`no first draws reported by ${served.address} in 60 s`)), 60000);
      served.reported = (report) => {
        times[report.visit - 1] = report.ms;
        if (times.every((ms) => ms !== null)) resolve();
      };
    });
  } finally {
    clearTimeout(timer);
    served.reported = null;
    const exited = new Promise((resolve) => browser.once('exit', resolve));
    process.kill(-browser.pid, 'SIGKILL');
    await exited;
    fs.rmSync(profile, { recursive: true, force: true });
  }
  return times;
}

// From a press to the end of the first animation frame whose picture shows its effect, on the
// menu: "new game" lit, from a page where no item is. A key (Down gives the first item the focus)
// and a finger put on the item (the pointer there) alternate, both dispatched through DevTools,
// and each is timed from the moment the page is handed it (its first handler) to that frame: its
// way through the page and the game. DevTools holds a dispatched touch in the browser until the
// page has drawn its next frame (it waits for the page's visual state before it forwards the
// touch), a wait that a finger's touch does not have and a dispatched key does not either; so each
// sample also gives the time from its own time stamp (the browser's time of taking the press,
// when it was dispatched), how long the browser held it before handing it to the page, and how
// long after an animation frame began the page was handed it (a touch just after one, so that
// it waits most of a frame for the game's next pass: the figure from the page is the touch's
// worst case). The picture is read after the game's drawing in each animation frame.
async function pressLatencies(browser, address, samples) {
  const context = await browser.newContext({ hasTouch: true });
  await context.addInitScript(() => {
    window.benchPress = null;
    window.benchLatencies = [];
    const lit = () => {
      const gl = document.getElementById('canvas').getContext('webgl') || document.getElementById('canvas').getContext('webgl2');
      const pixels = new Uint8Array(160 * 30 * 4);
      gl.readPixels(320, 530, 160, 30, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      for (let i = 0; i < pixels.length; i += 4)
        if (pixels[i] > 150 && pixels[i + 1] > 150 && pixels[i + 2] < 90) return true;
      return false;
    };
    window.benchFrameBegan = 0;
    for (const type of ['keydown', 'touchstart'])
      window.addEventListener(type, (event) => {
      if (window.benchPress !== null) return;
      window.benchPress = event.timeStamp;
      window.benchHandled = performance.now();
      window.benchAfterFrame = window.benchHandled - window.benchFrameBegan;
    }, true);
    const frames = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => frames((time) => {
      window.benchFrameBegan = performance.now();
      callback(time);
      if (window.benchPress !== null && lit()) {
        window.benchLatencies.push([performance.now() - window.benchPress, performance.now() - window.benchHandled,
                                  window.benchHandled - window.benchPress, window.benchAfterFrame]);
        window.benchPress = null;
      }
    });
  });
  const page = await context.newPage();
  await page.setViewportSize({ width: 800, height: 622 });
  await page.goto(address);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun, null, { timeout: 60000 });
  await pause(1500);
  const session = await context.newCDPSession(page);
  // A place of the picture on the page, which lays the picture out for a touch screen.
  const box = await page.locator('canvas').boundingBox();
  const at = (x, y) => [box.x + x * box.width / 800, box.y + y * box.height / 600];
  const stamp = () => Date.now() / 1000;
  const down = { key: 'ArrowDown', code: 'ArrowDown', windowsVirtualKeyCode: 40, nativeVirtualKeyCode: 40 };
  const keyDown = async () => {
    await session.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', timestamp: stamp(), ...down });
    await pause(60);
    await session.send('Input.dispatchKeyEvent', { type: 'keyUp', timestamp: stamp(), ...down });
  };
  const finger = async ([x, y]) => {
    await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }], timestamp: stamp() });
    await pause(150);
    await session.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [], timestamp: stamp() });
  };
  const unlit = async () => {
    await page.mouse.move(...at(700, 560));
    await pause(300);
    await page.evaluate(() => { window.benchPress = null; });
  };
  const latencies = { key: [], touch: [] };
  for (let i = 0; i < samples; ++i) {
    for (const by of ['key', 'touch']) {
      await unlit();
      if (by === 'key') await keyDown();
      else await finger(at(400, 58));
      await pause(300);
      const measured = await page.evaluate(() => window.benchLatencies.splice(0));
      if (measured.length === 1) latencies[by].push(measured[0]);
      if (by === 'touch') await finger(at(700, 560));
    }
  }
  await context.close();
  return latencies;
}

// The main thread's busy time per animation frame over measuredMs.
async function frameCostMs(page) {
  const session = await page.context().newCDPSession(page);
  await session.send('Performance.enable');
  const busy = async () => (await session.send('Performance.getMetrics')).metrics
    .find((metric) => metric.name === 'TaskDuration').value * 1000;
  const before = [await busy(), await page.evaluate(() => window.benchFrames)];
  await pause(measuredMs);
  const after = [await busy(), await page.evaluate(() => window.benchFrames)];
  await session.detach();
  return (after[0] - before[0]) / Math.max(1, after[1] - before[1]);
}

async function openPage(context, address) {
  const page = await context.newPage();
  await page.setViewportSize({ width: 800, height: 622 });
  await page.goto(address);
  await page.waitForFunction(() => window.benchFirstDraw > 0, null, { timeout: 60000 });
  await pause(1500);
  return page;
}

function siteSize() {
  let sent = 0;
  let stored = 0;
  for (const name of fs.readdirSync(siteDir, { recursive: true })) {
    if (!fs.statSync(path.join(siteDir, name)).isFile()) continue;
    const bytes = fs.readFileSync(path.join(siteDir, name));
    stored += bytes.length;
    sent += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  return [sent, stored].map((size) => (size / 1048576).toFixed(2));
}

async function main() {
  const listen = (dir) => new Promise((resolve) => {
    const server = serve(dir, 0, (address) => resolve([server, address]));
  });
  const [siteServer, site] = await listen(siteDir);
  const [floorServer, floor] = await listen(floorDir);
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
  try {
    // A first visit every time: the site's worker would answer the later loads from its cache.
    const context = await browser.newContext({ serviceWorkers: 'block' });
    await context.addInitScript(instrument);
    // The medians of loads measures of the game's site and of the floor page, taken in turn.
    const medians = async (measure) => {
      const times = [[], []];
      for (let i = 0; i < loads; ++i) {
        times[0].push(await measure(site));
        times[1].push(await measure(floor));
      }
      return times.map(median);
    };
    const [gameLoad, floorLoad] = await medians((address) => firstDrawMs(context, address));
    console.log(`browser load to first frame: game ${gameLoad.toFixed(0)} ms, floor page ${floorLoad.toFixed(0)} ms,` +
                ` ratio ${(gameLoad / floorLoad).toFixed(2)} (median of ${loads}; target at most 1.5)`);

    // The second visit's target is a player's browser's; under DevTools for comparison.
    const reporting = [await reportingServer(siteDir), await reportingServer(floorDir)];
    const visits = [[], []];
    try {
      for (let i = 0; i < playerLoads; ++i) {
        for (const [which, served] of reporting.entries()) visits[which].push(await playerVisits(served));
      }
    } finally {
      for (const served of reporting) served.server.close();
    }
    const [[gameFirst, gameAgain], [, floorAgain]] = visits.map((times) => [0, 1].map(
      (visit) => median(times.map((both) => both[visit]))));
    const [gameDevTools, floorDevTools] = await medians((address) => secondVisitMs(browser, address));
    console.log(`browser second visit to first frame: game ${gameAgain.toFixed(0)} ms (from its cache),` +
                ` floor page ${floorAgain.toFixed(0)} ms, ratio ${(gameAgain / floorAgain).toFixed(2)}` +
                ` (median of ${playerLoads} in a player's browser, no DevTools; target at most 1.2),` +
                ` ${(gameAgain / gameFirst).toFixed(2)} x its first visit there (target below 1); under DevTools` +
                ` game ${gameDevTools.toFixed(0)} ms, floor page ${floorDevTools.toFixed(0)} ms, ratio` +
                ` ${(gameDevTools / floorDevTools).toFixed(2)}, ${(gameDevTools / gameLoad).toFixed(2)} x the first` +
                ` visit (median of ${loads})`);

    const latencies = await pressLatencies(browser, site, 20);
    const part = (by, which) => median(latencies[by].map((both) => both[which]));
    const [keyMs, touchMs] = [part('key', 1), part('touch', 1)];
    console.log(`browser touch latency: touch ${touchMs.toFixed(1)} ms, key ${keyMs.toFixed(1)} ms from the page's` +
                ` taking of the press to the first frame showing it, ${(touchMs - keyMs).toFixed(1)} ms more` +
                ` (median of ${latencies.touch.length} and ${latencies.key.length}; target at most 16 ms more);` +
                ` from the press's time stamp touch ${part('touch', 0).toFixed(1)} ms, key ${part('key', 0).toFixed(1)} ms,` +
                ` the browser handing the press to the page after touch ${part('touch', 2).toFixed(1)} ms, key` +
                ` ${part('key', 2).toFixed(1)} ms, ${part('touch', 3).toFixed(1)} and ${part('key', 3).toFixed(1)} ms` +
                ` after an animation frame began (a dispatched touch waits for the page's next frame)`);

    const floorPageOpen = await openPage(context, floor);
    await floorPageOpen.evaluate(() => { window.benchMovePointer = true; });
    const floorCost = await frameCostMs(floorPageOpen);
    await floorPageOpen.close();
    console.log(`browser floor frame: ${floorCost.toFixed(2)} ms of the main thread per animation frame`);

    const game = await openPage(context, site);
    await game.evaluate(() => { window.benchMovePointer = true; });
    const menuCost = await frameCostMs(game);
    console.log(`browser frame menu-moving: ${menuCost.toFixed(2)} ms per animation frame,` +
                ` ${(menuCost / floorCost).toFixed(2)} x floor (target at most 2)`);
    await game.evaluate(() => { window.benchMovePointer = false; });
    await game.keyboard.press('ArrowDown', { delay: 60 });
    await game.keyboard.press('Enter', { delay: 60 });
    await pause(1500);
    const playCost = await frameCostMs(game);
    console.log(`browser frame play: ${playCost.toFixed(2)} ms per animation frame,` +
                ` ${(playCost / floorCost).toFixed(2)} x floor (target at most 2)`);
  } finally {
    await browser.close();
    siteServer.close();
    floorServer.close();
  }
  const [sent, stored] = siteSize();
  console.log(`browser site: ${sent} MB sent compressed (gzip -9), ${stored} MB as stored (target at most 4 MB)`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
