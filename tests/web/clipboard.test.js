// The board editor's rows on the page's clipboard, which is the system's:
// copied in one tab and pasted in another, text put there by another
// program pasted as rows, the tab's own copy when the browser will not let
// the page read it; and Shift + click marking a block.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const b = require('./browser');

// A board file's lines, top line first, and back.
const linesOf = (bytes) => bytes.toString('latin1').split('\r\n');
const fileOf = (lines) => Buffer.from(lines.join('\r\n'), 'latin1');
const mirrored = (line) => line.split('  ').reverse().join('  ');

// A visitor whose pages may read and write the clipboard, as after the user
// allowed it.
async function allowedVisitor(browser) {
  const visitor = await browser.visitor();
  await visitor.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: browser.base });
  return visitor;
}

// The default board's lines (the cursor on its top line).
const defaultLines = () => linesOf(b.defaultBoardWithFirstLine(Array(7).fill('1 8 0')));

// Saves the page's board as `name` and answers its stored bytes.
async function saveAs(page, name) {
  await b.keys(page, 'a', ...name.split(''), 'Enter');
  await b.waitForStored(page, 'dat/' + name);
  return b.storedFile(page, 'dat/' + name);
}

// The stored bytes of dat/NAME once a save has changed them from `before`.
async function savedOver(page, name, before) {
  for (let tries = 0; tries < 100; ++tries) {
    const now = await b.storedFile(page, 'dat/' + name);
    if (!now.equals(before)) return now;
    await page.waitForTimeout(100);
  }
  return before;
}

test('rows copied in one tab paste in another, and text from elsewhere pastes as rows', async () => {
  const browser = await b.startBrowser();
  try {
    const visitor = await allowedVisitor(browser);
    const from = await b.openEditor(browser, visitor, 'quoboard.html?args=showcase');
    const showcase = linesOf(await b.storedFile(from, 'dat/showcase'));
    // The board opens on its first row: rows 1 and 2 copied.
    await b.keys(from, 'Escape', 'b', 'ArrowUp', 'c');
    await b.settle(from);
    const copied = showcase.slice(-2);
    assert.strictEqual(await from.evaluate(() => navigator.clipboard.readText()), copied.join('\r\n'));

    // Another tab pastes them below its cursor row, the top one.
    const to = await b.openEditor(browser, visitor, 'quoboard.html');
    await b.keys(to, 'Escape', 'v');
    const expected = defaultLines();
    expected.splice(1, 0, ...copied);
    const first = await saveAs(to, 'win1');
    assert.deepStrictEqual(first, fileOf(expected));

    // Lines a text editor put there, with Unix line ends, paste as rows
    // below the lowest row pasted before.
    const typed = ['5 0 0  0 0 0  5 8 1  5 0 0  0 0 0  5 0 0  9 8 0', '2 8 3  2 0 0  2 0 0  2 0 0  2 0 0  2 0 0  7 0 0'];
    await from.evaluate((text) => navigator.clipboard.writeText(text), typed.join('\n'));
    await b.keys(to, 'v', 's');
    expected.splice(3, 0, ...typed);
    assert.deepStrictEqual(await savedOver(to, 'win1', first), fileOf(expected));
    assert.deepStrictEqual(from.quobbleErrors.concat(to.quobbleErrors), []);
    await visitor.close();
  } finally {
    await browser.close();
  }
});

test('a page the browser will not let read the clipboard pastes its own copy', async () => {
  const browser = await b.startBrowser();
  try {
    const visitor = await browser.visitor();  // nothing allowed
    const page = await b.openEditor(browser, visitor, 'quoboard.html?args=showcase');
    const showcase = linesOf(await b.storedFile(page, 'dat/showcase'));
    // Row 1 copied and pasted above row 2's place: below row 1 itself.
    await b.keys(page, 'Escape', 'c', 'v', 's');
    const expected = showcase.concat(showcase.slice(-1));
    assert.deepStrictEqual(await savedOver(page, 'showcase', fileOf(showcase)), fileOf(expected));
    assert.deepStrictEqual(page.quobbleErrors, []);
    await visitor.close();
  } finally {
    await browser.close();
  }
});

test('a page without the Clipboard API copies through the copy command', async () => {
  const browser = await b.startBrowser();
  try {
    // As on a page served over plain HTTP from another machine.
    const plain = await browser.visitor();
    await plain.addInitScript(() => Object.defineProperty(navigator, 'clipboard', { value: undefined }));
    const page = await b.openEditor(browser, plain, 'quoboard.html?args=showcase');
    const showcase = linesOf(await b.storedFile(page, 'dat/showcase'));
    await b.keys(page, 'Escape', 'c');
    await b.settle(page);
    const reader = await b.openEditor(browser, await allowedVisitor(browser), 'quoboard.html');
    assert.strictEqual(await reader.evaluate(() => navigator.clipboard.readText()), showcase[showcase.length - 1]);
    assert.deepStrictEqual(page.quobbleErrors, []);
  } finally {
    await browser.close();
  }
});

test('Shift + click marks a block from the cursor row', async () => {
  const browser = await b.startBrowser();
  try {
    const visitor = await browser.visitor();
    const page = await b.openEditor(browser, visitor, 'quoboard.html?args=showcase');
    const showcase = linesOf(await b.storedFile(page, 'dat/showcase'));
    await b.keys(page, 'Escape');
    // The window shows rows 5 (top) to 1; the pad of its second row is row 4.
    await page.keyboard.down('Shift');
    await b.clickScreen(page, 14, 64);
    await page.keyboard.up('Shift');
    await b.keys(page, 'm', 's');
    const expected = showcase.map((line, i) => (i >= showcase.length - 4 ? mirrored(line) : line));
    assert.notDeepStrictEqual(expected, showcase);
    assert.deepStrictEqual(await savedOver(page, 'showcase', fileOf(showcase)), fileOf(expected));
    await visitor.close();
  } finally {
    await browser.close();
  }
});
