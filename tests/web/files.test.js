// The file panel: uploads (button and drop) land where the editors look,
// under names the editors can open, never replacing a file without a
// question; downloads give the stored bytes; deletes ask first.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const b = require('./browser');

const shippedSheet = fs.readFileSync(path.join(b.root, 'content', 'default.pix'));

async function upload(page, name, bytes) {
  await page.setInputFiles('#upload', { name, mimeType: 'application/octet-stream', buffer: bytes });
  await page.waitForFunction(() => document.getElementById('upload').value === '');
  return page.textContent('#file-message');
}

// Drops one file of that name onto the page (a name no file chooser would
// give goes this way too) and answers the panel's message about it.
async function drop(page, name, bytes) {
  await page.evaluate(({ n, b }) => {
    document.getElementById('file-message').textContent = '';
    const dt = new DataTransfer();
    dt.items.add(new File([new Uint8Array(b)], n));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
  }, { n: name, b: Array.from(bytes) });
  await page.waitForFunction(() => document.getElementById('file-message').textContent !== '');
  return page.textContent('#file-message');
}

// Every name in the folder and in dat/, hidden ones too, from the program's
// file system and from storage (a stray file would show in either).
async function everyName(page) {
  return page.evaluate(async () => {
    const folder = Module.quobbleHost.folder;
    const inMemory = [];
    for (const dir of [folder, folder + '/dat'])
      for (const n of FS.readdir(dir)) if (n !== '.' && n !== '..') inMemory.push(dir + '/' + n);
    const db = await new Promise((resolve, reject) => IDBFS.getDB(folder, (e, d) => (e ? reject(e) : resolve(d))));
    const stored = await new Promise((resolve) => {
      const request = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').getAllKeys();
      request.onsuccess = () => resolve(request.result.filter((k) => k !== folder));
    });
    return { inMemory: inMemory.sort(), stored: stored.sort() };
  });
}

async function listed(page) {
  await page.waitForTimeout(1200);  // the list follows the folder once a second
  return page.$$eval('#file-list li span', (spans) => spans.map((s) => s.textContent));
}

async function downloadOf(page, file) {
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.click(`#file-list button[data-file="${file}"]:text("Download")`),
  ]);
  return { name: download.suggestedFilename(), bytes: fs.readFileSync(await download.path()) };
}

test('the file panel', async (t) => {
  const browser = await b.startBrowser();
  const visitor = await browser.visitor();
  try {
    const page = await b.openEditor(browser, visitor, 'quoboard.html');
    const answers = [];  // what to answer the page's next questions
    const questions = [];
    page.on('dialog', async (d) => {
      questions.push(d.message());
      if (answers.shift()) await d.accept();
      else await d.dismiss();
    });

    await t.test('lists the shipped files on the first visit', async () => {
      assert.deepStrictEqual(await listed(page),
                             ['default.pix', 'dat/level1', 'dat/level2', 'dat/level3', 'dat/showcase']);
    });

    await t.test('an uploaded board is edited, saved and downloaded with the right bytes', async () => {
      const board = b.defaultBoardWithFirstLine(Array(7).fill('1 8 0'));
      assert.match(await upload(page, 'mine', board), /dat\/mine uploaded/);
      assert.deepStrictEqual(await b.storedFile(page, 'dat/mine'), board);
      await b.keys(page, 'l', 'm', 'i', 'n', 'e', 'Enter');
      await b.settle(page);
      assert.strictEqual(await page.title(), 'mine - quoboard');
      await b.keys(page, 'Escape', 'Insert', 's');
      await page.waitForFunction(() => document.title === 'mine - quoboard');
      const got = await downloadOf(page, 'dat/mine');
      assert.strictEqual(got.name, 'mine');
      assert.deepStrictEqual(got.bytes, await b.storedFile(page, 'dat/mine'));
      // Ins painted the cursor cell with brush 1, unpainted: one cell changed.
      const cells = (bytes) => bytes.toString('latin1').split(/  |\r\n/);
      const changed = cells(got.bytes).map((c, i) => [c, cells(board)[i]]).filter(([now, was]) => now !== was);
      assert.deepStrictEqual(changed, [['1 0 0', '1 8 0']]);
    });

    await t.test('a dropped sheet goes to the top of the folder', async () => {
      await page.evaluate((bytes) => {
        const dt = new DataTransfer();
        dt.items.add(new File([new Uint8Array(bytes)], 'art.pix'));
        document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
      }, Array.from(shippedSheet));
      await b.waitForStored(page, 'art.pix');
      assert.deepStrictEqual(await b.storedFile(page, 'art.pix'), shippedSheet);
      assert.deepStrictEqual((await downloadOf(page, 'art.pix')).bytes, shippedSheet);
    });

    await t.test('the uploaded sheet is painted in quopix, saved and downloaded with the right bytes', async () => {
      const quopix = await b.openEditor(browser, visitor, 'quopix.html?args=art.pix');
      assert.strictEqual(await quopix.title(), 'art.pix - quopix');
      // Palette colour 170 for the left button, then the magnified pixel
      // (5, 3) of frame 0, drawn at (20, 12) .. (22, 14).
      await b.clickScreen(quopix, 200 + 12 * (170 % 8) + 6, 5 * Math.floor(170 / 8) + 2);
      await b.clickScreen(quopix, 21, 13);
      await b.keys(quopix, 's');
      await quopix.waitForFunction(() => document.title === 'art.pix - quopix');
      const saved = (await downloadOf(quopix, 'art.pix')).bytes;
      assert.strictEqual(saved.length, shippedSheet.length);
      // Byte 24 * 3 + 5 of frame 0 is the colour; any other difference may
      // only be the load rule turning a shade-0 byte (a multiple of 32) into 0.
      for (let i = 0; i < saved.length; ++i) {
        if (i === 24 * 3 + 5) assert.strictEqual(saved[i], 170);
        else if (saved[i] !== shippedSheet[i]) assert.ok(saved[i] === 0 && shippedSheet[i] % 32 === 0, `byte ${i}`);
      }
      assert.deepStrictEqual(quopix.quobbleErrors, []);
      await quopix.close();
    });

    await t.test('names the editors could not open are refused with a reason and change nothing', async () => {
      const before = await listed(page);
      const names = await everyName(page);
      const refusals = [
        ['', /needs a name/], ['a\u0001b', /control characters/], ['tab\there', /control characters/],
        ['nul\u0000x', /control characters/], ['a/b', /lead into a folder/], ['a\\b', /lead into a folder/],
        ['../up', /lead into a folder/], ['..', /start with a dot/], ['.', /start with a dot/],
        ['.hidden', /start with a dot/], ['smile\u{1F600}', /cannot type "\u{1F600}"/u],
        ['\u0141odz', /cannot type "\u0141"/], ['half\ud800', /cannot type/],
        ['y'.repeat(249), /at most 248 characters for a board/],
        ['x'.repeat(21) + '.pix', /at most 24 characters for a sheet/],
        ['z'.repeat(100000), /at most 248 characters/],
      ];
      for (const [name, reason] of refusals) {
        const said = await drop(page, name, Buffer.from('1 8 0'));
        assert.match(said, /refused: /, JSON.stringify(name.slice(0, 20)));
        assert.match(said, reason, JSON.stringify(name.slice(0, 20)));
        assert.ok(said.length < 200, 'a long name is cut short in the message');
      }
      assert.deepStrictEqual(await listed(page), before);
      assert.deepStrictEqual(await everyName(page), names);
    });

    await t.test('names beyond ASCII that the editors type are taken, and the editor opens them by name', async () => {
      const board = b.defaultBoardWithFirstLine(Array(7).fill('3 8 0'));
      assert.match(await drop(page, 'caf\u00e9', board), /^dat\/caf\u00e9 uploaded/);
      assert.match(await drop(page, '\u00c4rger \u00df.pix', shippedSheet), /^\u00c4rger \u00df\.pix uploaded/);
      // A letter and its accent apart (as some systems name files) are one
      // character typed.
      assert.match(await drop(page, 'the\u0301', board), /^dat\/th\u00e9 uploaded/);
      assert.match(await drop(page, 'w'.repeat(248), board), /uploaded/);
      assert.deepStrictEqual(await b.storedFile(page, 'dat/caf\u00e9'), board);
      assert.deepStrictEqual(await b.storedFile(page, 'dat/th\u00e9'), board);
      await b.keys(page, 'Escape', 'l', 'c', 'a', 'f');
      await b.layoutKey(page, '\u00e9', 'Digit2');
      await b.keys(page, 'Enter');
      await page.waitForFunction(() => document.title === 'caf\u00e9 - quoboard');
      // Back to the board the later steps edit.
      await b.keys(page, 'Escape', 'l', 'm', 'i', 'n', 'e', 'Enter');
      await page.waitForFunction(() => document.title === 'mine - quoboard');
      const quopix = await b.openEditor(browser, visitor, 'quopix.html');
      await b.keys(quopix, 'l');
      await b.layoutKey(quopix, '\u00c4', 'Quote');
      await b.keys(quopix, 'r', 'g', 'e', 'r', 'Space');
      await b.layoutKey(quopix, '\u00df', 'Minus');
      await b.keys(quopix, '.', 'p', 'i', 'x', 'Enter');
      await quopix.waitForFunction(() => document.title === '\u00c4rger \u00df.pix - quopix');
      assert.deepStrictEqual(quopix.quobbleErrors, []);
      await quopix.close();
    });

    await t.test('nothing is replaced without a question', async () => {
      const level1 = await b.storedFile(page, 'dat/level1');
      answers.push(false);
      assert.match(await upload(page, 'level1', Buffer.from('1 8 0')), /kept as it was/);
      assert.deepStrictEqual(await b.storedFile(page, 'dat/level1'), level1);
      answers.push(true);
      assert.match(await upload(page, 'level1', Buffer.from('2 8 0')), /uploaded/);
      assert.deepStrictEqual(await b.storedFile(page, 'dat/level1'), Buffer.from('2 8 0'));
      assert.match(questions.at(-1), /dat\/level1 exists/);
    });

    await t.test('a name that differs only in case is the same file: the question comes, and the file keeps its name', async () => {
      const level3 = await b.storedFile(page, 'dat/level3');
      answers.push(false);
      assert.match(await upload(page, 'LEVEL3', Buffer.from('3 8 0')), /dat\/level3 kept as it was/);
      assert.match(questions.at(-1), /dat\/level3 exists/);
      assert.deepStrictEqual(await b.storedFile(page, 'dat/level3'), level3);
      answers.push(true);
      assert.match(await upload(page, 'Level3', Buffer.from('4 8 0')), /dat\/level3 uploaded/);
      assert.deepStrictEqual(await b.storedFile(page, 'dat/level3'), Buffer.from('4 8 0'));
      answers.push(true);
      assert.match(await upload(page, 'ART.PIX', shippedSheet), /^art\.pix uploaded/);
      const names = await everyName(page);
      for (const list of [names.inMemory, names.stored]) {
        assert.ok(!list.some((n) => /LEVEL3|Level3|ART\.PIX/.test(n)), list.join(', '));
      }
    });

    await t.test('a file of a sheet\'s size that is no board is a sheet, whatever its name', async () => {
      assert.match(await upload(page, 'plainsheet', shippedSheet), /^plainsheet uploaded \(40320 bytes\)/);
      assert.deepStrictEqual(await b.storedFile(page, 'plainsheet'), shippedSheet);
      assert.strictEqual(await b.storedFile(page, 'dat/plainsheet'), null);
      // A board of the same size stays a board: 840 rows, one line end of
      // CR LF and the others LF alone, as a text editor may leave them.
      const rows = Array(840).fill(Array(7).fill('1 8 0').join('  '));
      const longBoard = Buffer.from(rows[0] + '\r\n' + rows.slice(1).join('\n'), 'latin1');
      assert.strictEqual(longBoard.length, 40320);
      assert.match(await upload(page, 'longboard', longBoard), /^dat\/longboard uploaded/);
      // One byte short of a sheet is a board as before.
      assert.match(await upload(page, 'short', shippedSheet.subarray(1)), /^dat\/short uploaded/);
      // A sheet's name limit holds for a sheet by content.
      assert.match(await upload(page, 's'.repeat(25), shippedSheet), /at most 24 characters for a sheet/);
      const quopix = await b.openEditor(browser, visitor, 'quopix.html?args=plainsheet');
      assert.strictEqual(await quopix.title(), 'plainsheet - quopix');
      assert.strictEqual(b.difference(await b.canvasPixels(quopix), await b.canvasPixels(
        await b.openEditor(browser, visitor, 'quopix.html')), 'plainsheet'), '');
      assert.deepStrictEqual(quopix.quobbleErrors, []);
      await quopix.close();
    });

    await t.test('a broken board uploads and loads into the editor\'s error box', async () => {
      assert.match(await upload(page, 'broken', Buffer.from('this is no board')), /uploaded/);
      await b.parkPointer(page);
      await b.settle(page);
      const before = await b.canvasPixels(page);
      await b.recordPresents(page);
      await b.keys(page, 'l', 'b', 'r', 'o', 'k', 'e', 'n', 'Enter');
      await b.settle(page);
      // The box is shown for a moment: a picture unlike the editor before and after.
      const after = await b.canvasPixels(page);
      const box = (await b.recordedPresents(page)).filter(
        (p) => b.difference(p, before, '') !== '' && b.difference(p, after, '') !== '');
      assert.ok(box.length > 0, 'no error box shown');
      // The editor goes on with the board it had.
      assert.strictEqual(await page.title(), 'mine - quoboard');
      await b.keys(page, 'Escape');
    });

    await t.test('a delete asks first, and a reload finds the file gone', async () => {
      answers.push(false);
      await page.click('#file-list button[data-file="dat/level2"]:text("Delete")');
      assert.notStrictEqual(await b.storedFile(page, 'dat/level2'), null);
      answers.push(true);
      await page.click('#file-list button[data-file="dat/level2"]:text("Delete")');
      await page.waitForFunction(() => /deleted/.test(document.getElementById('file-message').textContent));
      await page.reload();
      await b.firstPicture(page);
      assert.strictEqual(await b.storedFile(page, 'dat/level2'), null);
      // The shipped board stays deleted on later visits, and uploads stay.
      assert.notStrictEqual(await b.storedFile(page, 'art.pix'), null);
    });
    assert.deepStrictEqual(page.quobbleErrors, []);
  } finally {
    await visitor.close();
    await browser.close();
  }
});
