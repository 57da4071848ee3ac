// The site as an app: kept by its service worker for use without a network
// (and replaced by a new version, which says so), installable through its
// manifests and icons, with a line that tells how loading goes and a way to
// start an editor again after Q.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const b = require('./browser');

const site = process.env.QUOBBLE_SITE || path.join(b.root, 'build-web', 'site');

// Until the page's service worker has stored the site and serves the page.
async function siteKept(page) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => !!navigator.serviceWorker.controller);
}

test('after the first visit both editors work without a network', async () => {
  const browser = await b.startBrowser();
  const visitor = await browser.visitor();
  try {
    let page = await b.openEditor(browser, visitor, 'quoboard.html');
    await siteKept(page);
    await browser.stopServing();
    assert.ok(!(await page.evaluate((u) => fetch(u + 'nothing-here', { cache: 'no-store' }).then(() => true, () => false),
                                    browser.base)), 'the server still answers');

    await page.reload();
    await b.firstPicture(page);
    await b.keys(page, 'Escape', 'Insert', 'a', 'o', 'f', 'f', 'Enter');
    await b.waitForStored(page, 'dat/off');
    await page.waitForFunction(() => document.title === 'off - quoboard');

    const quopix = await b.openEditor(browser, visitor, 'quopix.html');
    await b.clickScreen(quopix, 21, 13);
    await b.keys(quopix, 'a', 'o', 'f', 'f', '.', 'p', 'i', 'x', 'Enter');
    await b.waitForStored(quopix, 'off.pix');
    const index = await visitor.newPage();
    await index.goto(browser.base);
    assert.strictEqual(await index.title(), 'Quobble editors');
    // A reload finds both files in storage, still without a network.
    await page.reload();
    await b.firstPicture(page);
    assert.deepStrictEqual(await b.storedFile(page, 'dat/off'),
                           b.defaultBoardWithFirstLine(['1 0 0', ...Array(6).fill('1 8 0')]));
    assert.notStrictEqual(await b.storedFile(page, 'off.pix'), null);
    assert.deepStrictEqual([...page.quobbleErrors, ...quopix.quobbleErrors], []);
  } finally {
    await visitor.close();
    await browser.close();
  }
});

test('a new version of the site replaces the kept one and says so', async () => {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'quobble-site-'));
  fs.cpSync(site, copy, { recursive: true });
  const browser = await b.startBrowser({ site: copy });
  const visitor = await browser.visitor();
  try {
    const page = await b.openEditor(browser, visitor, 'quoboard.html');
    await siteKept(page);
    const before = await page.evaluate(() => caches.keys());
    assert.strictEqual(before.length, 1);
    // A new build: another page script, and so another version.
    fs.appendFileSync(path.join(copy, 'page.js'), '\n// a later build\n');
    const worker = fs.readFileSync(path.join(copy, 'sw.js'), 'utf8');
    fs.writeFileSync(path.join(copy, 'sw.js'), worker.replace(/var version = '([^']*)'/, "var version = '$1-next'"));
    await page.reload();
    await b.firstPicture(page);
    await page.waitForFunction(() => /A new version of the editors is stored/.test(document.getElementById('console').textContent),
                               null, { timeout: 20000 });
    const after = await page.evaluate(() => caches.keys());
    assert.strictEqual(after.length, 1);
    assert.notStrictEqual(after[0], before[0]);
    assert.match(await page.evaluate(async () => (await (await caches.match('page.js')).text())), /a later build/);
  } finally {
    await visitor.close();
    await browser.close();
    fs.rmSync(copy, { recursive: true, force: true });
  }
});

test('every page has its manifest and icons, and nothing it asks for is missing', async () => {
  const browser = await b.startBrowser();
  const visitor = await browser.visitor();
  try {
    for (const [address, start] of [['index.html', 'index.html'], ['quoboard.html', 'quoboard.html'],
                                    ['quopix.html', 'quopix.html']]) {
      const page = await visitor.newPage();
      const missing = [];
      page.on('response', (r) => { if (r.status() >= 400) missing.push(r.url()); });
      await page.goto(browser.base + address);
      if (address !== 'index.html') await b.firstPicture(page);
      await page.waitForTimeout(300);
      const manifest = await page.evaluate(async () => {
        const link = document.querySelector('link[rel=manifest]');
        return (await fetch(link.href)).json();
      });
      assert.strictEqual(manifest.display, 'standalone', address);
      assert.strictEqual(manifest.start_url, start, address);
      assert.ok(manifest.name.startsWith('Quobble'), address);
      const sizes = await page.evaluate(async (icons) => Promise.all(icons.map(async (icon) => {
        const bitmap = await createImageBitmap(await (await fetch(icon.src)).blob());
        return [icon.sizes, `${bitmap.width}x${bitmap.height}`];
      })), manifest.icons);
      for (const [said, is] of sizes) assert.strictEqual(is, said, address);
      // The browser's own look for /favicon.ico finds one.
      const favicon = await page.evaluate(async () => {
        const r = await fetch('/favicon.ico');
        return [r.status, Array.from(new Uint8Array(await r.arrayBuffer()).subarray(0, 4))];
      });
      assert.deepStrictEqual(favicon, [200, [0, 0, 1, 0]], address);
      assert.deepStrictEqual(missing, [], address);
      await page.close();
    }
  } finally {
    await visitor.close();
    await browser.close();
  }
});

test('the icons are drawn from the game\'s sprites, each size the same picture', async () => {
  const browser = await b.startBrowser();
  const visitor = await browser.visitor();
  try {
    const page = await visitor.newPage();
    await page.goto(browser.base + 'index.html');
    // Every pixel of the large icons is the pixel of the 32 x 32 one it
    // enlarges, and the picture holds more than a few colours.
    const result = await page.evaluate(async () => {
      async function pixels(name) {
        const bitmap = await createImageBitmap(await (await fetch(name)).blob());
        const c = new OffscreenCanvas(bitmap.width, bitmap.height);
        const g = c.getContext('2d');
        g.drawImage(bitmap, 0, 0);
        return { side: bitmap.width, data: g.getImageData(0, 0, bitmap.width, bitmap.height).data };
      }
      const small = await pixels('icon-32.png');
      const colours = new Set();
      for (let i = 0; i < small.data.length; i += 4) colours.add(small.data.slice(i, i + 3).join());
      const differences = [];
      for (const name of ['icon-192.png', 'icon-512.png']) {
        const big = await pixels(name);
        const scale = big.side / 32;
        let count = 0;
        for (let y = 0; y < big.side; ++y) {
          for (let x = 0; x < big.side; ++x) {
            const i = (y * big.side + x) * 4, j = (Math.floor(y / scale) * 32 + Math.floor(x / scale)) * 4;
            if (big.data[i] !== small.data[j] || big.data[i + 1] !== small.data[j + 1] || big.data[i + 2] !== small.data[j + 2]) ++count;
          }
        }
        differences.push(count);
      }
      return { colours: colours.size, differences };
    });
    assert.deepStrictEqual(result.differences, [0, 0]);
    assert.ok(result.colours >= 8, `${result.colours} colours`);
  } finally {
    await visitor.close();
    await browser.close();
  }
});

test('a line tells how loading goes; after Q the page says the editor ended and starts it again', async () => {
  const browser = await b.startBrowser();
  const visitor = await browser.visitor();
  try {
    const page = await visitor.newPage();
    // Every text the loading line shows, from the start.
    await page.addInitScript(() => {
      window.loadingTexts = [];
      document.addEventListener('DOMContentLoaded', () => {
        const line = document.getElementById('loading');
        window.loadingTexts.push(line.textContent);
        new MutationObserver(() => window.loadingTexts.push(line.hidden ? '(hidden)' : line.textContent))
          .observe(line, { childList: true, characterData: true, subtree: true, attributes: true });
      });
    });
    const cdp = await visitor.newCDPSession(page);
    await cdp.send('Network.emulateNetworkConditions',
                   { offline: false, latency: 40, downloadThroughput: 2e6 / 8, uploadThroughput: 1e6 / 8 });
    await page.goto(browser.base + 'quoboard.html');
    await b.firstPicture(page);
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    const texts = await page.evaluate(() => window.loadingTexts);
    assert.match(texts[0], /^Loading quoboard/);
    assert.ok(texts.some((t) => /code \d+ %/.test(t)), texts.join(' | '));
    assert.ok(texts.some((t) => /files \d+ %/.test(t)), texts.join(' | '));
    assert.ok(texts.some((t) => /code 100 %/.test(t)), texts.join(' | '));
    assert.strictEqual(texts.at(-1), '(hidden)');
    assert.strictEqual(await page.locator('#loading').isVisible(), false);

    assert.strictEqual(await page.locator('#ended').isVisible(), false);
    await b.keys(page, 'Escape', 'q', 'n');
    await page.waitForSelector('#ended', { state: 'visible' });
    assert.match(await page.textContent('#ended'), /quoboard has ended\./);
    await page.click('#ended button');
    await page.waitForFunction(() => window.Module && Module.quobbleHost && Module.quobbleHost.measures.presents > 0);
    assert.strictEqual(await page.locator('#ended').isVisible(), false);
    await b.keys(page, 'Escape', 'Insert');
    await page.waitForFunction(() => document.title === 'untitled* - quoboard');
  } finally {
    await visitor.close();
    await browser.close();
  }
});

test('the first save asks the browser to keep the files, and the panel tells what it promised', async () => {
  const browser = await b.startBrowser();
  const visitor = await browser.visitor();
  try {
    const page = await visitor.newPage();
    // A browser that promises when asked.
    await page.addInitScript(() => {
      let promised = false;
      window.persistAsked = 0;
      navigator.storage.persist = async () => {
        ++window.persistAsked;
        promised = true;
        return true;
      };
      navigator.storage.persisted = async () => promised;
    });
    await page.goto(browser.base + 'quoboard.html');
    await b.firstPicture(page);
    await page.waitForFunction(() => /has not promised/.test(document.getElementById('files-kept').textContent));
    await b.keys(page, 'Escape', 'Insert', 'a', 'k', '1', 'Enter');
    await b.waitForStored(page, 'dat/k1');
    await page.waitForFunction(() => /has promised to keep/.test(document.getElementById('files-kept').textContent));
    await b.keys(page, 'Insert', 's');
    await page.waitForFunction(() => document.title === 'k1 - quoboard');
    assert.strictEqual(await page.evaluate(() => window.persistAsked), 1);
  } finally {
    await visitor.close();
    await browser.close();
  }
});
