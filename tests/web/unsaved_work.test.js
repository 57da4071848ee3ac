// Unsaved work on a page: leaving asks first, and the recovery copy is kept
// in the browser's storage, announced on the next visit with a link that
// opens it, as the desktop's start-up line says.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const b = require('./browser');

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

test('unsaved work asks before the page goes, and its recovery copy survives', async () => {
  const browser = await b.startBrowser();
  const visitor = await browser.visitor();
  try {
    // A recovery interval of a second, from the address.
    let page = await b.openEditor(browser, visitor, 'quoboard.html?QUOBBLE_RECOVERY_SECONDS=1');
    const dialogs = [];
    page.on('dialog', async (d) => {
      dialogs.push(d.type());
      await d.dismiss();  // stay on the page
    });
    await page.close({ runBeforeUnload: true });
    await pause(500);
    assert.deepStrictEqual(dialogs, [], 'nothing unsaved yet, yet the page asked');
    assert.ok(page.isClosed());

    page = await b.openEditor(browser, visitor, 'quoboard.html?QUOBBLE_RECOVERY_SECONDS=1');
    page.on('dialog', async (d) => {
      dialogs.push(d.type());
      await d.dismiss();
    });
    await b.keys(page, 'Escape', 'Insert');
    await b.waitForStored(page, 'dat/untitled.recover');
    assert.deepStrictEqual(await b.storedFile(page, 'dat/untitled.recover'),
                           b.defaultBoardWithFirstLine(['1 0 0', ...Array(6).fill('1 8 0')]));
    await page.close({ runBeforeUnload: true });
    await pause(500);
    assert.deepStrictEqual(dialogs, ['beforeunload']);
    assert.ok(!page.isClosed(), 'the page went although the user chose to stay');
    await page.close();

    // The next visit finds the copy in storage and says so.
    page = await b.openEditor(browser, visitor, 'quoboard.html');
    await page.waitForFunction(() => /Recovery copy/.test(document.getElementById('console').textContent));
    assert.match(await page.textContent('#console'),
                 /Recovery copy dat\/untitled\.recover holds unsaved work; open it with: quoboard untitled\.recover/);
    // The command is a link that opens the copy.
    await page.click('#console a:text("quoboard untitled.recover")');
    await page.waitForURL(/quoboard\.html\?args=untitled\.recover$/);
    await b.firstPicture(page);
    await b.settle(page);
    assert.strictEqual(await page.title(), 'untitled.recover - quoboard');
    await page.close();
  } finally {
    await visitor.close();
    await browser.close();
  }
});
