// A click on the very pixel of the last one is a click, and the box that
// tells how a save went stays up long enough to be read: in the browser,
// through its own mouse and key events.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const b = require('./browser');

// The colour of screen pixel (x, y) in canvas pixels, as "r,g,b".
function colourAt(rgb, x, y) {
  const i = 3 * (320 * y + x);
  return `${rgb[i]},${rgb[i + 1]},${rgb[i + 2]}`;
}

// A press and release where the pointer is, without moving it.
async function clickInPlace(page) {
  await page.mouse.down();
  await page.waitForTimeout(50);
  await page.mouse.up();
  await page.waitForTimeout(100);
}

test('quoboard: a click, Ctrl+Z and a click on the same pixel paint it again; "Saved File" stays two seconds',
  async () => {
    const browser = await b.startBrowser();
    try {
      const visitor = await browser.visitor();
      const page = await b.openEditor(browser, visitor, 'quoboard.html');
      await b.keys(page, 'Escape');
      // Value column entry 5, then the pad of the top row's third cell twice,
      // Ctrl+Z between.
      await b.clickScreen(page, 290, 80);
      await b.clickScreen(page, 78, 34);
      await b.keys(page, 'Control+z');
      await b.settle(page, 200);
      await clickInPlace(page);
      await b.parkPointer(page);
      await b.settle(page);

      // The bar of "Saved File" ends one empty character after the text
      // (x 100..107); the prompt's bar one after "win1" (x 172..179).
      const plain = colourAt(await b.canvasPixels(page), 104, 23);
      await b.keys(page, 'a', 'w', 'i', 'n', '1');
      await b.settle(page, 200);
      const bar = colourAt(await b.canvasPixels(page), 176, 23);
      await page.keyboard.press('Enter');
      const savedAt = Date.now();
      await b.waitForStored(page, 'dat/win1');
      await b.settle(page, 300);
      assert.strictEqual(colourAt(await b.canvasPixels(page), 104, 23), bar, 'the box is up');
      await page.waitForTimeout(Math.max(0, 1500 - (Date.now() - savedAt)));
      const still = colourAt(await b.canvasPixels(page), 104, 23);
      if (Date.now() - savedAt < 1900) assert.strictEqual(still, bar, 'the box stays within its two seconds');
      await page.waitForTimeout(Math.max(0, 2600 - (Date.now() - savedAt)));
      assert.strictEqual(colourAt(await b.canvasPixels(page), 104, 23), plain, 'the box is gone after them');

      const expected = b.defaultBoardWithFirstLine(['1 8 0', '1 8 0', '5 0 0', '1 8 0', '1 8 0', '1 8 0', '1 8 0']);
      assert.deepStrictEqual(await b.storedFile(page, 'dat/win1'), expected);
      assert.deepStrictEqual(page.quobbleErrors, []);
      await visitor.close();
    } finally {
      await browser.close();
    }
  });

test('quopix: a click, Ctrl+Z and a click on the same pixel paint it again', async () => {
  const browser = await b.startBrowser();
  try {
    const visitor = await browser.visitor();
    const page = await b.openEditor(browser, visitor, 'quopix.html');
    // Palette cell 170, then the magnified pixel (5, 3) twice, Ctrl+Z between.
    await b.clickScreen(page, 200 + 12 * (170 % 8) + 6, 5 * Math.floor(170 / 8) + 2);
    await b.parkPointer(page);
    await b.settle(page);
    const before = colourAt(await b.canvasPixels(page), 21, 13);
    await b.clickScreen(page, 21, 13);
    await b.keys(page, 'Control+z');
    await b.settle(page, 200);
    await clickInPlace(page);
    await b.parkPointer(page);
    await b.settle(page);
    const painted = colourAt(await b.canvasPixels(page), 21, 13);
    assert.notStrictEqual(painted, before, 'painted again');
    // The left button's colour, as its swatch shows it.
    assert.strictEqual(painted, colourAt(await b.canvasPixels(page), 210, 166), 'in the left colour');
    assert.deepStrictEqual(page.quobbleErrors, []);
    await visitor.close();
  } finally {
    await browser.close();
  }
});
