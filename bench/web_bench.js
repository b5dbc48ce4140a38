// The browser build's figures, beside the floor page in the same browser run: load to the first
// frame drawn, the main thread's time per animation frame of the moving menu and of play, and
// the site's size as a web server sends it (gzip). The floor page is the site's page and canvas
// with the floors' scene as its program (one blended full-window picture a frame, drawn through
// the same SDL and GL emulation): the least a page of this build can cost.
// Usage: node web_bench.js SITE_DIR FLOOR_DIR (NODE_PATH naming playwright-core's folder;
// Debian's chromium, headless).
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { chromium } = require('playwright-core');
const { serve } = require('../web/serve.js');

const siteDir = path.resolve(process.argv[2]);
const floorDir = path.resolve(process.argv[3]);
const loads = 9;          // page loads whose median is taken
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
        if (!window.benchFirstDraw) window.benchFirstDraw = performance.now();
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

async function firstDrawMs(context, address) {
  const page = await context.newPage();
  await page.setViewportSize({ width: 800, height: 622 });
  await page.goto(address);
  await page.waitForFunction(() => window.benchFirstDraw > 0, null, { timeout: 60000 });
  const ms = await page.evaluate(() => window.benchFirstDraw);
  await page.close();
  return ms;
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
  for (const name of fs.readdirSync(siteDir)) {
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
    const context = await browser.newContext();
    await context.addInitScript(instrument);
    const gameLoads = [];
    const floorLoads = [];
    for (let i = 0; i < loads; ++i) {
      gameLoads.push(await firstDrawMs(context, site));
      floorLoads.push(await firstDrawMs(context, floor));
    }
    const [gameLoad, floorLoad] = [median(gameLoads), median(floorLoads)];
    console.log(`browser load to first frame: game ${gameLoad.toFixed(0)} ms, floor page ${floorLoad.toFixed(0)} ms,` +
                ` ratio ${(gameLoad / floorLoad).toFixed(2)} (median of ${loads}; target at most 1.5)`);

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
