// The editors on a phone: fingers as the mouse, the bar of the editor's
// keys, the on-screen keyboard for names, and a page laid out for a narrow
// screen that neither pans nor zooms over the picture.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const b = require('./browser');

const phone = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };
const shippedSheet = fs.readFileSync(path.join(b.root, 'content', 'default.pix'));

async function tapKey(page, label) {
  await page.tap(`#keys button[data-key="${label}"]`);
  await page.waitForTimeout(80);
}

async function tapScreen(page, x, y) {
  const p = await b.pagePoint(page, x, y);
  await page.touchscreen.tap(p.x, p.y);
  await page.waitForTimeout(250);
}

test('on a phone', async (t) => {
  const browser = await b.startBrowser();
  const visitor = await browser.visitor(phone);
  try {
    const page = await b.openEditor(browser, visitor, 'quoboard.html');

    await t.test('the picture takes the width at 4:3, the file panel under it, nothing wider than the screen', async () => {
      const stage = await page.locator('#stage').boundingBox();
      const picture = await page.locator('#screen').boundingBox();
      const files = await page.locator('#files').boundingBox();
      const keys = await page.locator('#keys').boundingBox();
      assert.ok(picture.width >= 320, `picture ${picture.width} CSS px wide`);
      assert.strictEqual(picture.width, 390, 'the picture from edge to edge');
      assert.ok(Math.abs(picture.height - picture.width * 3 / 4) <= 1, `picture ${picture.width} x ${picture.height}`);
      assert.ok(Math.abs(stage.height - picture.height) <= 1, 'no black box above and below the picture');
      assert.ok(keys.y >= stage.y + stage.height, 'the keys are under the picture');
      assert.ok(files.y >= keys.y + keys.height, 'the file panel is under the keys');
      assert.strictEqual(await page.evaluate(() => document.documentElement.scrollWidth), 390);
      assert.strictEqual(await page.evaluate(() => getComputedStyle(document.getElementById('stage')).cursor), 'none');
      const shot = path.join(process.env.QUOBBLE_WEB_TEST_OUTPUT || path.join(b.root, 'build-web', 'test-output'),
                             'phone-quoboard.png');
      fs.mkdirSync(path.dirname(shot), { recursive: true });
      await page.screenshot({ path: shot, fullPage: true });
      // The narrowest phones too.
      await page.setViewportSize({ width: 320, height: 640 });
      await page.waitForTimeout(300);
      assert.strictEqual((await page.locator('#screen').boundingBox()).width, 320);
      await page.setViewportSize(phone.viewport);
      await page.waitForTimeout(300);
    });

    await t.test('a tap paints a cell, a finger drag a run of cells, and the bar saves under a typed name', async () => {
      await tapKey(page, 'Esc');
      // Brush 5 from the value column, then the top row's third pad.
      await tapScreen(page, 290, 80);
      await tapScreen(page, 78, 34);
      // Across the second row, from its first pad to its last.
      await b.fingerDrag(page, [16, 66], [60, 66], [110, 66], [160, 66], [208, 66]);
      // Neither the tap nor the drag moved the page.
      assert.deepStrictEqual(await page.evaluate(() => [scrollX, scrollY, visualViewport.scale]), [0, 0, 1]);

      await tapKey(page, 'A');
      // The prompt brings up the on-screen keyboard: its field has the focus.
      await page.waitForFunction(() => document.activeElement.id === 'typing');
      await page.keyboard.insertText('tap1');
      await tapKey(page, 'Enter');
      await b.waitForStored(page, 'dat/tap1');
      await page.waitForFunction(() => document.title === 'tap1 - quoboard');
      assert.notStrictEqual(await page.evaluate(() => document.activeElement.id), 'typing');
      const five = '5 0 0', pad = '1 8 0';
      assert.deepStrictEqual(await b.storedFile(page, 'dat/tap1'),
                             b.defaultBoardWithLines({ 1: [pad, pad, five, pad, pad, pad, pad], 2: Array(7).fill(five) }));
    });

    await t.test('the bar\'s keys act as the keyboard\'s: undo, load, zoom', async () => {
      // Ctrl+Z takes back the drag (one change a cell) ... (after the
      // save's message box has gone)
      await b.settle(page, 2200);
      const before = await b.canvasPixels(page);
      await tapKey(page, 'Ctrl+Z');
      await b.settle(page);
      assert.notStrictEqual(b.difference(await b.canvasPixels(page), before, 'undo'), '');
      await tapKey(page, 'Ctrl+Y');
      await b.settle(page);
      assert.strictEqual(b.difference(await b.canvasPixels(page), before, 'redo'), '');
      // ... L opens a board by a typed name.
      await tapKey(page, 'L');
      await page.waitForFunction(() => document.activeElement.id === 'typing');
      await page.keyboard.insertText('level2');
      await tapKey(page, 'Enter');
      await page.waitForFunction(() => document.title === 'level2 - quoboard');
      await b.settle(page);
      const zoomedIn = await b.canvasPixels(page);
      await tapKey(page, 'Z');
      await b.settle(page);
      assert.notStrictEqual(b.difference(await b.canvasPixels(page), zoomedIn, 'zoom'), '');
      await tapKey(page, 'Z');
      assert.deepStrictEqual(page.quobbleErrors, []);
    });

    await t.test('quopix: palette and pixels hit through the picture, two fingers and the toggle are the right button', async () => {
      const quopix = await b.openEditor(browser, visitor, 'quopix.html');
      const paletteX = (p) => 200 + 12 * (p % 8) + 6, paletteY = (p) => 5 * Math.floor(p / 8) + 2;
      await tapScreen(quopix, paletteX(170), paletteY(170));
      await b.twoFingerTap(quopix, paletteX(33), paletteY(33));
      // Pixel (5, 3) of frame 0 with the left colour, (6, 3) and (7, 3)
      // with the right one.
      await tapScreen(quopix, 21, 13);
      await b.twoFingerTap(quopix, 25, 13);
      await quopix.tap('#right-button');
      await tapScreen(quopix, 29, 13);
      await quopix.tap('#right-button');
      // A drag with the left colour along row 5, pixels 2 to 9.
      await b.fingerDrag(quopix, ...[2, 3, 4, 5, 6, 7, 8, 9].map((k) => [4 * k + 1, 21]));
      await tapKey(quopix, 'S');
      await quopix.waitForFunction(() => document.title === 'default.pix - quopix');
      const saved = await b.storedFile(quopix, 'default.pix');
      const expected = Buffer.from(shippedSheet);
      expected[3 * 24 + 5] = 170;
      expected[3 * 24 + 6] = 33;
      expected[3 * 24 + 7] = 33;
      for (let k = 2; k <= 9; ++k) expected[5 * 24 + k] = 170;
      // Any other difference may only be the load rule turning a shade-0
      // byte (a multiple of 32) into 0.
      for (let i = 0; i < expected.length; ++i) {
        if (saved[i] !== expected[i]) assert.ok(saved[i] === 0 && expected[i] % 32 === 0, `byte ${i}: ${saved[i]}, not ${expected[i]}`);
      }
      assert.deepStrictEqual(quopix.quobbleErrors, []);
      await quopix.close();
    });
    assert.deepStrictEqual(page.quobbleErrors, []);
  } finally {
    await visitor.close();
    await browser.close();
  }
});

test('on a wide screen with a mouse the bar of keys stays away', async () => {
  const browser = await b.startBrowser();
  const visitor = await browser.visitor();
  try {
    const page = await b.openEditor(browser, visitor, 'quoboard.html');
    assert.strictEqual(await page.locator('#keys').isVisible(), false);
    const stage = await page.locator('#stage').boundingBox();
    const files = await page.locator('#files').boundingBox();
    assert.ok(files.x >= stage.x + stage.width, 'the file panel is beside the picture');
    // A name prompt leaves the keyboard's focus on the picture.
    await b.keys(page, 'Escape', 'a');
    await b.settle(page, 200);
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'screen');
    await b.keys(page, 'Escape');
  } finally {
    await visitor.close();
    await browser.close();
  }
});
