// Real key presses and mouse clicks through the browser, and the files they
// leave in the browser's storage, read again after a reload.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const b = require('./browser');

test('an edit by keys and clicks is saved, and is there after a reload', async () => {
  const browser = await b.startBrowser();
  try {
    const visitor = await browser.visitor();
    let page = await b.openEditor(browser, visitor, 'quoboard.html');
    // Esc takes the title away; Ins picks brush 1 and paints the cursor cell.
    await b.keys(page, 'Escape', 'Insert');
    // Value column entry 5, then the pad of the top row's third cell.
    await b.clickScreen(page, 290, 80);
    await b.clickScreen(page, 78, 34);
    // A row inserted below the cursor and deleted again.
    await b.keys(page, 'i', 'd');
    await b.settle(page);
    assert.strictEqual(await page.title(), 'untitled* - quoboard');
    assert.strictEqual(await page.evaluate(() => Module.quobbleHost.isUnsaved()), true);

    await b.keys(page, 'a', 'w', 'i', 'n', '1', 'Enter');
    await b.waitForStored(page, 'dat/win1');
    await page.waitForFunction(() => document.title === 'win1 - quoboard');
    assert.strictEqual(await page.evaluate(() => Module.quobbleHost.isUnsaved()), false);

    const expected = b.defaultBoardWithFirstLine(['1 0 0', '1 8 0', '5 0 0', '1 8 0', '1 8 0', '1 8 0', '1 8 0']);
    await page.reload();
    await b.firstPicture(page);
    assert.deepStrictEqual(await b.storedFile(page, 'dat/win1'), expected);
    // A new page of the same visitor opens it from the address.
    page = await b.openEditor(browser, visitor, 'quoboard.html?args=win1');
    await b.settle(page);
    assert.strictEqual(await page.title(), 'win1 - quoboard');
    assert.deepStrictEqual(page.quobbleErrors, []);
    await visitor.close();
  } finally {
    await browser.close();
  }
});

test('keys a browser would take act in the editor and neither scroll nor navigate', async () => {
  const browser = await b.startBrowser();
  try {
    const visitor = await browser.visitor();
    const page = await b.openEditor(browser, visitor, 'quoboard.html?args=showcase');
    // A page long enough to scroll, so that a scroll would show.
    await page.evaluate(() => { document.body.style.minHeight = '5000px'; });
    const address = page.url();
    await b.parkPointer(page);
    await b.keys(page, 'Escape');
    // The view starts at the board's bottom, where PgDn has nothing to do:
    // up a few rows first.
    for (let i = 0; i < 30; ++i) await page.keyboard.press('PageUp');
    await b.settle(page);

    // Each key changes the picture (the editor took it) and the page stays
    // put. Space paints the cursor cell with the brush: brush 5 first.
    const steps = [
      { key: 'PageDown' }, { key: 'PageUp' }, { key: 'ArrowDown' }, { key: 'ArrowUp' },
      { key: 'Space', before: async () => { await b.clickScreen(page, 290, 80); await b.parkPointer(page); } },
      { key: 'ArrowRight' }, { key: 'Shift+Slash', after: ['Escape'] }, { key: 'F1', same: true },
    ];
    for (const step of steps) {
      if (step.before) await step.before();
      await b.settle(page, 200);
      const before = await b.canvasPixels(page);
      await b.keys(page, step.key);
      await b.settle(page, 200);
      const changed = b.difference(await b.canvasPixels(page), before, step.key) !== '';
      // F1 has no command: it must do nothing at all, here as on the desktop.
      assert.strictEqual(changed, !step.same, step.key);
      assert.strictEqual(await page.evaluate(() => window.scrollY), 0, step.key);
      assert.strictEqual(page.url(), address, step.key);
      if (step.after) await b.keys(page, ...step.after);
    }
    // Backspace in a prompt takes back a letter and does not go back a page.
    await b.keys(page, 'a', 'x', 'Backspace', 'y', 'Enter');
    await b.waitForStored(page, 'dat/y');
    assert.strictEqual(await b.storedFile(page, 'dat/x'), null);
    assert.strictEqual(await b.storedFile(page, 'dat/xy'), null);
    assert.strictEqual(page.url(), address);
    assert.deepStrictEqual(page.quobbleErrors, []);
    await visitor.close();
  } finally {
    await browser.close();
  }
});

test('two pages of the site keep each other\'s saves', async () => {
  const browser = await b.startBrowser();
  try {
    const visitor = await browser.visitor();
    const sheetPage = await b.openEditor(browser, visitor, 'quopix.html');
    const boardPage = await b.openEditor(browser, visitor, 'quoboard.html');
    await b.keys(boardPage, 'a', 't', 'a', 'b', '1', 'Enter');
    await b.waitForStored(boardPage, 'dat/tab1');
    // The sheet's page started before that save; its own save keeps it.
    await b.keys(sheetPage, 'a', 's', 'h', 'e', 'e', 't', '2', '.', 'p', 'i', 'x', 'Enter');
    await b.waitForStored(sheetPage, 'sheet2.pix');
    await sheetPage.close();
    await boardPage.reload();
    await b.firstPicture(boardPage);
    assert.notStrictEqual(await b.storedFile(boardPage, 'dat/tab1'), null, 'dat/tab1');
    assert.notStrictEqual(await b.storedFile(boardPage, 'sheet2.pix'), null, 'sheet2.pix');
    await visitor.close();
  } finally {
    await browser.close();
  }
});
