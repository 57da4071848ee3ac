// What the browser tests share: the site served from a local port, Debian's
// chromium started through playwright-core (no browser download), and the
// editor's canvas read back pixel by pixel.
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { chromium } = require('playwright-core');

const root = path.resolve(__dirname, '..', '..');
const site = process.env.QUOBBLE_SITE || path.join(root, 'build-web', 'site');
const goldenDir = path.join(root, 'tests', 'golden');

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css',
  '.png': 'image/png', '.data': 'application/octet-stream', '.ico': 'image/x-icon',
  '.webmanifest': 'application/manifest+json',
};

// Serves the site folder as any static host would.
function serveSite(site) {
  if (!fs.existsSync(path.join(site, 'quoboard.html')))
    throw new Error(`no site in ${site}: run scripts/build-web.sh first`);
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(site, name);
    if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                         'Content-Length': fs.statSync(file).size,
                         'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const chromiumArgs = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// The browser (playwright starts it on a fresh profile folder of its own)
// and the site (options.site: another folder than the built one). Each
// visitor() is a new user: a browser context with storage of its own
// (options: playwright's context options, a phone's for instance).
async function startBrowser(options = {}) {
  const server = await serveSite(options.site || site);
  let browser;
  try {
    browser = await chromium.launch({
      executablePath: process.env.QUOBBLE_CHROMIUM || '/usr/bin/chromium', headless: true, args: chromiumArgs,
    });
  } catch (e) {
    server.close();
    throw e;
  }
  const base = `http://127.0.0.1:${server.address().port}/`;
  return {
    base,
    async visitor(contextOptions = {}) {
      return browser.newContext({ viewport: { width: 1200, height: 800 }, acceptDownloads: true, ...contextOptions });
    },
    // The server goes away, as a network does.
    async stopServing() {
      server.closeAllConnections();
      if (server.listening) await new Promise((resolve) => server.close(resolve));
    },
    async close() {
      await browser.close();
      server.closeAllConnections();
      if (server.listening) server.close();
    },
  };
}

// Waits until the editor on the page shows its first picture.
async function firstPicture(page) {
  await page.waitForFunction(() => window.Module && Module.quobbleHost && Module.quobbleHost.measures.presents > 0);
}

// Opens an editor's page for a visitor; page errors collect in page.quobbleErrors.
async function openEditor(browser, context, address) {
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.latin1 = (bytes) => {
      let s = '';
      for (let i = 0; i < bytes.length; i += 8192) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      return s;
    };
  });
  page.quobbleErrors = [];
  page.on('pageerror', (e) => page.quobbleErrors.push('page error: ' + e.message));
  await page.goto(browser.base + address);
  await firstPicture(page);
  return page;
}

// The canvas's own 320 x 200 pixels as RGB bytes.
async function canvasPixels(page) {
  return rgbFromRgba(await page.evaluate(() => {
    const c = document.getElementById('screen');
    return latin1(c.getContext('2d').getImageData(0, 0, 320, 200).data);
  }));
}

// RGBA bytes come out of the page as a byte string (an array of numbers
// would take seconds to pass).
function rgbFromRgba(latin1) {
  const rgba = Buffer.from(latin1, 'latin1');
  const rgb = Buffer.alloc(320 * 200 * 3);
  for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
    rgb[j] = rgba[i];
    rgb[j + 1] = rgba[i + 1];
    rgb[j + 2] = rgba[i + 2];
  }
  return rgb;
}

// From now on, keeps the canvas's pixels after every present, for pictures
// that the program shows only for a moment (a message box).
async function recordPresents(page) {
  await page.evaluate(() => {
    const host = Module.quobbleHost;
    const show = host.showPicture;
    window.quobblePresents = [];
    host.showPicture = (pixels) => {
      show(pixels);
      const c = document.getElementById('screen');
      window.quobblePresents.push(latin1(c.getContext('2d').getImageData(0, 0, 320, 200).data));
    };
  });
}

// The pictures kept since recordPresents, as RGB bytes.
async function recordedPresents(page) {
  return (await page.evaluate(() => window.quobblePresents)).map(rgbFromRgba);
}

// A golden picture of the desktop tests as RGB bytes, decoded by the browser.
async function goldenPixels(page, name) {
  const png = fs.readFileSync(path.join(goldenDir, name + '.png')).toString('base64');
  const rgba = await page.evaluate(async (data) => {
    const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + data)).blob());
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    return latin1(g.getImageData(0, 0, bitmap.width, bitmap.height).data);
  }, png);
  return rgbFromRgba(rgba);
}

// How the canvas differs from a golden picture; '' when not at all.
function difference(actual, expected, name) {
  let count = 0, first = -1;
  for (let i = 0; i < actual.length; i += 3) {
    if (actual[i] !== expected[i] || actual[i + 1] !== expected[i + 1] || actual[i + 2] !== expected[i + 2]) {
      if (count++ === 0) first = i / 3;
    }
  }
  return count === 0 ? '' : `${name}: ${count} pixels differ, the first at (${first % 320}, ${Math.floor(first / 320)})`;
}

// The canvas as a PNG under test-output/, for a look at a failure.
async function savePicture(page, name) {
  const url = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  const dir = path.join(process.env.QUOBBLE_WEB_TEST_OUTPUT || path.join(root, 'build-web', 'test-output'));
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, name), Buffer.from(url.split(',')[1], 'base64'));
  return path.join(dir, name);
}

// Where a screen pixel sits on the page, through the canvas's place.
async function pagePoint(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  return { x: box.x + (x + 0.5) * box.width / 320, y: box.y + (y + 0.5) * box.height / 200 };
}

async function clickScreen(page, x, y, button = 'left') {
  const p = await pagePoint(page, x, y);
  await page.mouse.move(p.x, p.y);
  await page.mouse.down({ button });
  await page.waitForTimeout(50);
  await page.mouse.up({ button });
  await page.waitForTimeout(100);
}

// Parks the pointer on the black bar right of the picture, half-way down:
// the driver keeps it at the right edge, where its arrow covers only a few
// pixels of the last column (black on every screen compared).
async function parkPointer(page) {
  const stage = await page.locator('#stage').boundingBox();
  await page.mouse.move(stage.x + stage.width - 3, stage.y + stage.height / 2);
}

// Types keys with a pause after each, as a person would.
async function keys(page, ...names) {
  // The canvas takes the keys; a question or a file chooser may have had the focus.
  await page.focus('#screen');
  for (const name of names) {
    await page.keyboard.press(name);
    await page.waitForTimeout(60);
  }
}

// Presses the key that types a character beyond ASCII on another layout
// (é on a French keyboard's 2): the browser's own key events, as for a key
// of the keyboard. `code` is the key's place.
async function layoutKey(page, character, code) {
  await page.focus('#screen');
  const cdp = await page.context().newCDPSession(page);
  try {
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: character, code, text: character });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: character, code });
  } finally {
    await cdp.detach();
  }
  await page.waitForTimeout(60);
}

// Lets the program draw what the last input asked for.
async function settle(page, ms = 300) {
  await page.waitForTimeout(ms);
}

// A stored file's bytes, read from the program's folder in the page.
async function storedFile(page, name) {
  const bytes = await page.evaluate((n) => {
    try {
      return Array.from(FS.readFile(Module.quobbleHost.folder + '/' + n));
    } catch (e) {
      return null;
    }
  }, name);
  return bytes && Buffer.from(bytes);
}

// Waits until the program's folder holds a file of that name.
async function waitForStored(page, name) {
  await page.waitForFunction((n) => {
    try {
      FS.stat(Module.quobbleHost.folder + '/' + n);
      return true;
    } catch (e) {
      return false;
    }
  }, name);
}

// The default board's file with its first line's seven cells given, as the
// desktop editor writes it (the window tests prove the same bytes there):
// 15 lines, CR LF between them, none after the last.
function defaultBoardWithFirstLine(cells) {
  return defaultBoardWithLines({ 1: cells });
}

// The same with any lines given (by their number from 1) as seven cells.
function defaultBoardWithLines(given) {
  const lines = [];
  for (let row = 1; row <= 15; ++row) {
    const c = row <= 5 || row >= 11 ? '1 8 0' : '1 0 0';
    lines.push((given[row] || Array(7).fill(c)).join('  '));
  }
  return Buffer.from(lines.join('\r\n'), 'latin1');
}

// Touches through the browser's own touch input (a page with hasTouch):
// one finger down at the first screen pixel, along the others, and up.
async function fingerDrag(page, ...points) {
  const at = [];
  for (const [x, y] of points) at.push(await pagePoint(page, x, y));
  const cdp = await page.context().newCDPSession(page);
  try {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at[0]] });
    for (const p of at.slice(1)) {
      await page.waitForTimeout(30);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [p] });
    }
    await page.waitForTimeout(30);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  } finally {
    await cdp.detach();
  }
  await page.waitForTimeout(100);
}

// Two fingers put down together (the first at the screen pixel, the second
// a little right of it) and lifted.
async function twoFingerTap(page, x, y) {
  const p = await pagePoint(page, x, y);
  const cdp = await page.context().newCDPSession(page);
  try {
    await cdp.send('Input.dispatchTouchEvent', {
      type: 'touchStart', touchPoints: [{ x: p.x, y: p.y, id: 0 }, { x: p.x + 40, y: p.y, id: 1 }],
    });
    await page.waitForTimeout(50);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  } finally {
    await cdp.detach();
  }
  await page.waitForTimeout(100);
}

// A key press as a keyboard of another layout makes it: `key` is what the
// layout types, `code` the key's place, `modifiers` CDP's bits (8 Shift).
// A dead key's key is "Dead" and types no text.
async function keyOfLayout(page, key, code, modifiers = 0) {
  await page.focus('#screen');
  const cdp = await page.context().newCDPSession(page);
  try {
    const text = key.length === 1 || key.codePointAt(0) > 127 ? key : '';
    await cdp.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', key, code, text, modifiers });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code, modifiers });
  } finally {
    await cdp.detach();
  }
  await page.waitForTimeout(60);
}

module.exports = {
  waitForStored, defaultBoardWithFirstLine, defaultBoardWithLines, fingerDrag, twoFingerTap, keyOfLayout,
  root, startBrowser, openEditor, firstPicture, canvasPixels, goldenPixels, difference, pagePoint, clickScreen,
  parkPointer, keys, layoutKey, settle, storedFile, savePicture, recordPresents, recordedPresents,
};
