// Figures of the editors' pages in chromium (bench/web_figures.sh runs it):
//   - key press to the changed picture on the canvas: from the keydown
//     event's time stamp to the present that followed it (median, 99th
//     percentile) over many cursor moves in the board editor;
//   - the first picture after navigation: the first page of a freshly
//     started browser on a new visitor (empty storage), several times, the
//     median and the best; on this machine, and over a link of 20 Mbit/s
//     with 40 ms round trips (where loading the files in parallel counts);
//   - the first picture of a later visit, the site served by the page's
//     service worker from its cache (the server stopped), several times;
//   - chromium's CPU time while each editor's page sits idle for 30 s, as
//     a share of one core (every process of the browser counted);
//   - each editor's download (js + wasm + data), gzip-compressed.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const b = require('../tests/web/browser');
const { browserCpuSeconds } = require('./browser_cpu');

const site = process.env.QUOBBLE_SITE || path.join(b.root, 'build-web', 'site');
const idleSeconds = Number(process.env.QUOBBLE_IDLE_SECONDS || 30);
const presses = Number(process.env.QUOBBLE_KEY_PRESSES || 200);
const starts = Number(process.env.QUOBBLE_STARTS || 7);
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function percentile(sorted, p) { return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))]; }

// Milliseconds from navigation to the page's first picture. The page is
// asked through the bare DevTools protocol: the test helpers' waiting would
// put scripts of its own into the page while it starts.
async function firstPictureMs(address, link) {
  const browser = await b.startBrowser();
  try {
    const visitor = await browser.visitor();
    const page = await visitor.newPage();
    const cdp = await visitor.newCDPSession(page);
    if (link) await cdp.send('Network.emulateNetworkConditions', { offline: false, ...link });
    await page.goto(browser.base + address, { waitUntil: 'commit' });
    const ask = async (expression) =>
      (await cdp.send('Runtime.evaluate', { expression, returnByValue: true })).result.value;
    for (let waited = 0; !(await ask('!!(window.Module && Module.quobbleHost && Module.quobbleHost.measures.presents)'));
         waited += 50) {
      if (waited > 30000) throw new Error(`${address}: no picture after 30 s`);
      await pause(50);
    }
    return await ask('Module.quobbleHost.measures.firstPicture');
  } finally {
    await browser.close();
  }
}

// Milliseconds from navigation to the first picture of later visits: a
// first visit stores the site, the server stops, and each new page of the
// visitor is served from the service worker's cache.
async function firstPicturesFromKeptSite(address) {
  const browser = await b.startBrowser();
  try {
    const visitor = await browser.visitor();
    const first = await b.openEditor(browser, visitor, address);
    await first.evaluate(() => navigator.serviceWorker.ready);
    await first.waitForFunction(() => !!navigator.serviceWorker.controller);
    await first.close();
    await browser.stopServing();
    const times = [];
    for (let i = 0; i < starts; ++i) {
      const page = await visitor.newPage();
      await page.goto(browser.base + address, { waitUntil: 'commit' });
      await page.waitForFunction(() => window.Module && Module.quobbleHost && Module.quobbleHost.measures.presents > 0,
                                 null, { polling: 20 });
      times.push(await page.evaluate(() => Module.quobbleHost.measures.firstPicture));
      await page.close();
    }
    return times;
  } finally {
    await browser.close();
  }
}

// Chromium's CPU time while the page sits idle, the pointer away.
async function idleFigure(page, name) {
  await page.mouse.move(0, 0);
  await page.waitForTimeout(2000);
  const before = browserCpuSeconds();
  await pause(idleSeconds * 1000);
  const used = browserCpuSeconds() - before;
  console.log(`${name}: ${used.toFixed(2)} s of CPU in ${idleSeconds} s, ${(100 * used / idleSeconds).toFixed(1)} % of a core`);
}

(async () => {
  const links = [
    { name: 'here' },
    { name: 'over 20 Mbit/s, 40 ms', latency: 40, downloadThroughput: 20e6 / 8, uploadThroughput: 5e6 / 8 },
  ];
  for (const { name, ...link } of links) {
    const firsts = [];
    for (const address of ['quoboard.html?args=showcase', 'quopix.html']) {
      const times = [];
      for (let i = 0; i < starts; ++i) times.push(await firstPictureMs(address, link.latency ? link : null));
      times.sort((x, y) => x - y);
      firsts.push(`${address.split('?')[0]} median ${percentile(times, 0.5).toFixed(0)} ms (best ${times[0].toFixed(0)} ms)`);
    }
    console.log(`first picture after navigation, ${name} (${starts} fresh starts each): ${firsts.join(', ')}`);
  }

  const kept = [];
  for (const address of ['quoboard.html?args=showcase', 'quopix.html']) {
    const times = await firstPicturesFromKeptSite(address);
    times.sort((x, y) => x - y);
    kept.push(`${address.split('?')[0]} median ${percentile(times, 0.5).toFixed(0)} ms (best ${times[0].toFixed(0)} ms, ` +
              `worst ${times.at(-1).toFixed(0)} ms)`);
  }
  console.log(`first picture from the service worker's cache, no server (${starts} visits each): ${kept.join(', ')}`);

  const browser = await b.startBrowser();
  try {
    const visitor = await browser.visitor();

    const page = await b.openEditor(browser, visitor, 'quoboard.html?args=showcase');
    await b.keys(page, 'Escape');
    await b.settle(page);
    await page.evaluate(() => { Module.quobbleHost.measures.keyToPresent.length = 0; });
    for (let i = 0; i < presses; ++i) {
      await page.keyboard.press(i % 2 ? 'ArrowLeft' : 'ArrowRight');
      await page.waitForTimeout(40);
    }
    await b.settle(page);
    const latencies = (await page.evaluate(() => Module.quobbleHost.measures.keyToPresent)).sort((x, y) => x - y);
    console.log(`key press to picture (${latencies.length} of ${presses} presses): median ` +
                `${percentile(latencies, 0.5).toFixed(1)} ms, 99th percentile ${percentile(latencies, 0.99).toFixed(1)} ms`);

    await idleFigure(page, 'idle page');
    await page.close();
    await idleFigure(await b.openEditor(browser, visitor, 'quopix.html'), 'idle page, quopix');
  } finally {
    await browser.close();
  }

  for (const program of ['quoboard', 'quopix']) {
    let raw = 0, packed = 0;
    for (const ext of ['.js', '.wasm', '.data']) {
      const bytes = fs.readFileSync(path.join(site, program + ext));
      raw += bytes.length;
      packed += zlib.gzipSync(bytes, { level: 9 }).length;
    }
    console.log(`${program} download (js + wasm + data): ${(raw / 1024).toFixed(0)} KiB, gzip ${(packed / 1024).toFixed(0)} KiB`);
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
