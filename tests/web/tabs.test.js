// Pages of the site open side by side (two tabs of one browser): a file one
// page stores is in every other page's folder, file panel and prompts at
// once; a save over a board that another page saved since asks first; the
// board editor draws with a sheet the sprite editor saved in another page,
// without a reload. And the mouse wheel in both editors.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const b = require('./browser');

async function listedNames(page) {
  return page.$$eval('#file-list li span', (spans) => spans.map((s) => s.textContent));
}

async function typeName(page, name) {
  await b.keys(page, ...name.split(''), 'Enter');
}

// The last time the page stored that file (folder-relative), on the clock
// all pages share.
async function storedAt(page, name) {
  return page.evaluate((n) => {
    const path = Module.quobbleHost.folder + '/' + n;
    const s = Module.quobbleHost.measures.stored.filter((e) => e.path === path);
    return s.length ? s[s.length - 1].at : null;
  }, name);
}

test('a board saved in one page is listed in another at once, and its load prompt opens it', async () => {
  const browser = await b.startBrowser();
  try {
    const visitor = await browser.visitor();
    const saving = await b.openEditor(browser, visitor, 'quoboard.html');
    const other = await b.openEditor(browser, visitor, 'quoboard.html');
    assert.ok(!(await listedNames(other)).includes('dat/fresh1'));
    // The other page notes when the name shows in its list.
    await other.evaluate(() => {
      const list = document.getElementById('file-list');
      new MutationObserver(() => {
        if (window.listedAt) return;
        if (Array.from(list.querySelectorAll('span')).some((s) => s.textContent === 'dat/fresh1'))
          window.listedAt = performance.timeOrigin + performance.now();
      }).observe(list, { childList: true, subtree: true });
    });

    await b.keys(saving, 'Escape', 'Insert', 'a');
    await typeName(saving, 'fresh1');
    await b.waitForStored(saving, 'dat/fresh1');
    await other.waitForFunction(() => window.listedAt, null, { timeout: 5000 });
    const stored = await storedAt(saving, 'dat/fresh1');
    const listed = await other.evaluate(() => window.listedAt);
    assert.ok(listed - stored < 1000, `listed ${Math.round(listed - stored)} ms after it was stored`);

    await b.keys(other, 'Escape', 'l');
    await typeName(other, 'fresh1');
    await other.waitForFunction(() => document.title === 'fresh1 - quoboard');
    assert.deepStrictEqual(await b.storedFile(other, 'dat/fresh1'), await b.storedFile(saving, 'dat/fresh1'));
    // The board it loaded is the one a page started on it from storage shows.
    const fresh = await b.openEditor(browser, visitor, 'quoboard.html?args=fresh1');
    for (const page of [other, fresh]) {
      await b.parkPointer(page);
      await b.keys(page, 'Escape');
      await b.settle(page);
    }
    assert.strictEqual(b.difference(await b.canvasPixels(other), await b.canvasPixels(fresh), 'loaded board'), '');
    await fresh.close();

    // A removal reaches the other page too.
    other.on('dialog', (d) => d.accept());
    await other.click('#file-list button[data-file="dat/fresh1"]:text("Delete")');
    await saving.waitForFunction(() => {
      try {
        FS.stat(Module.quobbleHost.folder + '/dat/fresh1');
        return false;
      } catch (e) {
        return true;
      }
    }, null, { timeout: 5000 });
    assert.deepStrictEqual(saving.quobbleErrors, []);
    assert.deepStrictEqual(other.quobbleErrors, []);
    await visitor.close();
  } finally {
    await browser.close();
  }
});

test('saves of one board from two pages: the second asks; "n" keeps the other\'s bytes, "y" writes', async () => {
  const browser = await b.startBrowser();
  try {
    const visitor = await browser.visitor();
    const first = await b.openEditor(browser, visitor, 'quoboard.html?args=level1');
    const second = await b.openEditor(browser, visitor, 'quoboard.html?args=level1');
    await b.parkPointer(second);
    await b.keys(first, 'Escape', 'Insert', 's');
    await first.waitForFunction(() => document.title === 'level1 - quoboard');
    const firstBytes = await b.storedFile(first, 'dat/level1');
    await second.waitForFunction((n) => Module.quobbleHost.measures.arrived.some((e) => e.path.endsWith(n)),
      '/dat/level1');

    // Two edits in the second page, so its board differs from the first's.
    await b.keys(second, 'Escape', 'Insert', 'Insert');
    await b.settle(second);
    const plain = await b.canvasPixels(second);
    await b.keys(second, 's');
    await b.settle(second);
    assert.notStrictEqual(b.difference(await b.canvasPixels(second), plain, 'question'), '', 'a box is shown');
    await b.keys(second, 'n');
    await b.settle(second);
    assert.strictEqual(b.difference(await b.canvasPixels(second), plain, 'after "n"'), '');
    assert.deepStrictEqual(await b.storedFile(second, 'dat/level1'), firstBytes);
    assert.strictEqual(await second.title(), 'level1* - quoboard');

    // Asked again, and "y" writes; the first page gets those bytes.
    await b.keys(second, 's', 'y');
    await second.waitForFunction(() => document.title === 'level1 - quoboard');
    const secondBytes = await b.storedFile(second, 'dat/level1');
    assert.notDeepStrictEqual(secondBytes, firstBytes);
    await first.waitForFunction((n) => Module.quobbleHost.measures.arrived.some((e) => e.path.endsWith(n)),
      '/dat/level1');
    assert.deepStrictEqual(await b.storedFile(first, 'dat/level1'), secondBytes);
    // After a reload storage has them too.
    await first.reload();
    await b.firstPicture(first);
    assert.deepStrictEqual(await b.storedFile(first, 'dat/level1'), secondBytes);
    await visitor.close();
  } finally {
    await browser.close();
  }
});

// Pixels of the canvas that have exactly this colour.
function countColour(rgb, colour) {
  let n = 0;
  for (let i = 0; i < rgb.length; i += 3)
    if (rgb[i] === colour[0] && rgb[i + 1] === colour[1] && rgb[i + 2] === colour[2]) ++n;
  return n;
}

test('the board editor draws a sheet the sprite editor saved in another page, its board as it was', async () => {
  const browser = await b.startBrowser();
  try {
    const visitor = await browser.visitor();
    const board = await b.openEditor(browser, visitor, 'quoboard.html?args=level1');
    const sheet = await b.openEditor(browser, visitor, 'quopix.html');
    // An edit saved under another name, then one more that undo takes back.
    await b.keys(board, 'Escape', 'Insert', 'a');
    await typeName(board, 'before');
    await b.waitForStored(board, 'dat/before');
    await b.keys(board, 'Insert');
    await b.parkPointer(board);
    await b.settle(board);
    const old = await b.canvasPixels(board);

    // In the sprite editor: sprite 1 ("Value 1") filled whole with the left
    // colour by the filled rectangle, and saved.
    await b.parkPointer(sheet);
    await b.keys(sheet, 'PageUp', 't', 't', 't');
    // The left colour, as its palette cell (31) shows it.
    const leftColour = await sheet.evaluate(() => Array.from(document.getElementById('screen').getContext('2d')
      .getImageData(290, 17, 1, 1).data.slice(0, 3)));
    const from = await b.pagePoint(sheet, 1, 1), to = await b.pagePoint(sheet, 4 * 23 + 1, 4 * 13 + 1);
    await sheet.mouse.move(from.x, from.y);
    await sheet.mouse.down();
    await sheet.mouse.move(to.x, to.y, { steps: 5 });
    await sheet.mouse.up();
    await b.keys(sheet, 's');
    await board.waitForFunction(() => Module.quobbleHost.measures.picturesAfterArrival.length > 0, null,
      { timeout: 5000 });
    await b.settle(board);
    const now = await b.canvasPixels(board);
    // Every pad of value 1 in view is a block of that colour now.
    assert.ok(countColour(now, leftColour) >= countColour(old, leftColour) + 24 * 14,
      `${countColour(old, leftColour)} pixels of the colour before, ${countColour(now, leftColour)} after`);
    assert.strictEqual(await board.title(), 'before* - quoboard');

    // Undo and the board are as they were.
    await b.keys(board, 'Control+z', 'a');
    await typeName(board, 'after');
    await b.waitForStored(board, 'dat/after');
    assert.deepStrictEqual(await b.storedFile(board, 'dat/after'), await b.storedFile(board, 'dat/before'));
    assert.deepStrictEqual(board.quobbleErrors, []);
    assert.deepStrictEqual(sheet.quobbleErrors, []);
    await visitor.close();
  } finally {
    await browser.close();
  }
});

test('the wheel scrolls the board as PgUp and PgDn, and steps the sprite editor\'s frames as + and -', async () => {
  const browser = await b.startBrowser();
  try {
    const visitor = await browser.visitor();
    // Each editor twice from its start, once by keys and once by the wheel
    // (a notch of 100 pixels, as chromium gives one), the pointer resting
    // in the middle of the picture.
    const cases = [
      { address: 'quoboard.html?args=level1', start: ['Escape'], keys: ['PageUp', 'PageUp', 'PageDown'] },
      // Sprite 18 has three frames.
      { address: 'quopix.html', start: Array(18).fill('PageUp'), keys: ['Minus', 'Minus', 'Shift+Equal'] },
    ];
    for (const c of cases) {
      const pictures = {};
      for (const way of ['start', 'keys', 'wheel']) {
        const page = await b.openEditor(browser, visitor, c.address);
        await b.keys(page, ...c.start);
        const middle = await b.pagePoint(page, 160, 100);
        await page.mouse.move(middle.x, middle.y);
        if (way === 'keys') await b.keys(page, ...c.keys);
        if (way === 'wheel') {
          for (const deltaY of [-100, -100, 100]) {
            await page.mouse.wheel(0, deltaY);
            await page.waitForTimeout(60);
          }
        }
        await b.settle(page);
        pictures[way] = await b.canvasPixels(page);
        assert.deepStrictEqual(page.quobbleErrors, []);
        await page.close();
      }
      assert.notStrictEqual(b.difference(pictures.wheel, pictures.start, c.address), '', `${c.address}: the wheel did nothing`);
      assert.strictEqual(b.difference(pictures.wheel, pictures.keys, `${c.address}, wheel against keys`), '');
    }
    await visitor.close();
  } finally {
    await browser.close();
  }
});
