// The browser's storage holds every file whole or not at all: a file goes
// into storage in one transaction; a page reloaded in the middle of a save
// finds the old file or the new one; storage that refuses fails the save
// (or the upload) and keeps the old file; a large upload is stored and read
// back whole, one above the page's limit is refused before it is read.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const b = require('./browser');

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

// A board of that many rows, every cell a pad of value 1, as the editor
// writes boards (CR LF between the rows).
function bigBoard(rows) {
  const line = Array(7).fill('1 8 0').join('  ');
  return Buffer.from(Array(rows).fill(line).join('\r\n'), 'latin1');
}

// A file in a scratch folder, for the file chooser.
function scratchFile(name, bytes) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quobble-web-'));
  const file = path.join(dir, name);
  fs.writeFileSync(file, bytes);
  return { file, remove: () => fs.rmSync(dir, { recursive: true, force: true }) };
}

async function uploadFile(page, file) {
  await page.setInputFiles('#upload', file);
  await page.waitForFunction(() => document.getElementById('upload').value === '', null, { timeout: 120000 });
  return page.textContent('#file-message');
}

// The SHA-256 of a file of the program's folder, as the page holds it.
async function storedHash(page, name) {
  return page.evaluate(async (n) => {
    let bytes;
    try {
      bytes = FS.readFile(Module.quobbleHost.folder + '/' + n);
    } catch (e) {
      return null;
    }
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
    return Array.from(digest, (x) => x.toString(16).padStart(2, '0')).join('');
  }, name);
}

// Every name in the folder and in dat/, hidden ones too.
async function folderNames(page) {
  return page.evaluate(() => {
    const folder = Module.quobbleHost.folder;
    const names = [];
    for (const dir of [folder, folder + '/dat'])
      for (const n of FS.readdir(dir)) if (n !== '.' && n !== '..') names.push(dir + '/' + n);
    return names.sort();
  });
}

// From now on, every write to storage is logged in window.storageLog as
// { transaction, op, key, bytes } (bytes: the file's content, when it is one).
async function logStorage(page) {
  await page.evaluate(() => {
    window.storageLog = [];
    let transactions = 0;
    const transaction = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (...args) {
      const t = transaction.apply(this, args);
      t.quobbleId = ++transactions;
      return t;
    };
    for (const op of ['put', 'delete']) {
      const real = IDBObjectStore.prototype[op];
      IDBObjectStore.prototype[op] = function (value, key) {
        const entry = { transaction: this.transaction.quobbleId, op, key: op === 'put' ? key : value };
        if (op === 'put' && value && value.contents) entry.bytes = latin1(value.contents);
        window.storageLog.push(entry);
        return real.apply(this, arguments);
      };
    }
  });
}

test('a saved or uploaded file goes into storage in one transaction, and only the file', async () => {
  const browser = await b.startBrowser();
  const visitor = await browser.visitor();
  try {
    const page = await b.openEditor(browser, visitor, 'quoboard.html?args=level1');
    page.on('dialog', (d) => d.accept());
    const steps = [
      { name: 'a save', act: async () => {
        await b.keys(page, 'Escape', 'Insert', 's');
        await page.waitForFunction(() => document.title === 'level1 - quoboard');
      } },
      { name: 'an upload that replaces the file', act: async () => {
        await page.setInputFiles('#upload', { name: 'level1', mimeType: 'text/plain',
                                               buffer: b.defaultBoardWithFirstLine(Array(7).fill('4 8 0')) });
        await page.waitForFunction(() => /uploaded/.test(document.getElementById('file-message').textContent));
      } },
    ];
    await logStorage(page);
    for (const step of steps) {
      await page.evaluate(() => { window.storageLog = []; });
      await step.act();
      const log = await page.evaluate(() => window.storageLog);
      const folder = '/quobble/dat';
      const file = folder + '/level1';
      const puts = log.filter((e) => e.key === file);
      assert.strictEqual(puts.length, 1, `${step.name}: the file is written once`);
      assert.strictEqual(puts[0].op, 'put', step.name);
      // Its transaction holds the file and its folder, nothing else; no
      // other transaction writes at all (no temporary file reaches storage).
      const keys = log.map((e) => `${e.transaction} ${e.key}`).sort();
      assert.deepStrictEqual(keys, [`${puts[0].transaction} ${folder}`, `${puts[0].transaction} ${file}`], step.name);
      // The whole new content, byte for byte.
      assert.deepStrictEqual(Buffer.from(puts[0].bytes, 'latin1'), await b.storedFile(page, 'dat/level1'), step.name);
    }
    assert.deepStrictEqual(page.quobbleErrors, []);
  } finally {
    await visitor.close();
    await browser.close();
  }
});

// Where a save can be cut short by the page going away: each `cut` stops
// the save at its moment for good (as the page's end would), and sets
// window.cut once the save has come that far.
const cuts = [
  {
    name: 'while the new content is written, before it is put in place',
    cut: () => {
      Module.quobbleHost.replaceFile = () => {
        window.cut = true;
        return new Promise(() => {});
      };
    },
  },
  {
    name: 'once it is in place in the page, before storage is asked',
    cut: () => {
      IDBFS.getDB = () => { window.cut = true; };
    },
  },
  {
    name: 'while storage holds the transaction open',
    // Each write transaction stays open, asking for nothing again and again.
    cut: () => {
      const transaction = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function (stores, mode) {
        const t = transaction.apply(this, arguments);
        if (mode === 'readwrite') {
          const store = t.objectStore(stores[0]);
          const keepOpen = () => { store.get('keeping the transaction open').onsuccess = keepOpen; };
          keepOpen();
        }
        return t;
      };
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (value, key) {
        if (/\/dat\/level1$/.test(key)) window.cut = true;
        return put.apply(this, arguments);
      };
    },
  },
];

test('a page reloaded in the middle of a save finds the old file or the new one, whole', async (t) => {
  const browser = await b.startBrowser();
  const visitor = await browser.visitor();
  try {
    const page = await b.openEditor(browser, visitor, 'quoboard.html?args=level1');
    const old = await b.storedFile(page, 'dat/level1');
    const names = await folderNames(page);
    // An edit and S, then the page is reloaded; with unsaved work it asks
    // first, and the user says leave.
    page.on('dialog', (d) => d.accept());
    const saveAndReload = async (until) => {
      await b.keys(page, 'Escape', 'Insert', 's');
      await page.waitForFunction(until);
      await page.reload();
      await b.firstPicture(page);
    };
    for (const c of cuts) {
      await t.test(c.name, async () => {
        await page.evaluate(c.cut);
        await saveAndReload(() => window.cut);
        assert.deepStrictEqual(await b.storedFile(page, 'dat/level1'), old);
        assert.deepStrictEqual(await folderNames(page), names);
      });
    }
    await t.test('once storage took it', async () => {
      await saveAndReload(() => document.title === 'level1 - quoboard');
      const saved = await b.storedFile(page, 'dat/level1');
      assert.notDeepStrictEqual(saved, old);
      assert.strictEqual(saved.length, old.length);
      assert.deepStrictEqual(await folderNames(page), names);
    });
    assert.deepStrictEqual(page.quobbleErrors, []);
  } finally {
    await visitor.close();
    await browser.close();
  }
});

// Ways the browser refuses to store: install() on the page (before it
// loads, for `atStart`), lift() to let storage work again.
const refusals = [
  {
    name: 'the quota is full as the transaction starts',
    install: () => {
      window.realTransaction = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function () {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    },
    lift: () => { IDBDatabase.prototype.transaction = window.realTransaction; },
  },
  {
    name: 'the quota is full as the transaction commits',
    install: () => {
      window.realPut = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function () {
        const request = window.realPut.apply(this, arguments);
        const transaction = this.transaction;
        request.addEventListener('success', () => transaction.abort());
        return request;
      };
    },
    lift: () => { IDBObjectStore.prototype.put = window.realPut; },
  },
  {
    name: 'a private window has no storage at all',
    atStart: true,
    install: () => {
      IDBFactory.prototype.open = function () {
        throw new DOMException('A mutation operation was attempted on a database that did not allow mutations.',
                               'InvalidStateError');
      };
    },
  },
];

test('storage the browser refuses fails the save or the upload and keeps the old file', async (t) => {
  const browser = await b.startBrowser();
  try {
    for (const refusal of refusals) {
      await t.test(refusal.name, async () => {
        const visitor = await browser.visitor();
        if (refusal.atStart) await visitor.addInitScript(refusal.install);
        let page = await b.openEditor(browser, visitor, 'quoboard.html?args=level1');
        page.on('dialog', (d) => d.accept());
        if (refusal.atStart) {
          assert.match(await page.textContent('#console'), /The browser keeps no files for this page/);
        } else {
          await page.evaluate(refusal.install);
        }
        const level1 = await b.storedFile(page, 'dat/level1');
        const names = await folderNames(page);
        await b.keys(page, 'Escape', 'Insert');
        await b.parkPointer(page);
        await b.settle(page);
        const before = await b.canvasPixels(page);
        await b.recordPresents(page);
        await b.keys(page, 's');
        await b.settle(page);
        // The editor's box said so, the work is still unsaved, the file as it was.
        const boxes = (await b.recordedPresents(page)).filter((p) => b.difference(p, before, '') !== '');
        assert.ok(boxes.length > 0, 'no error box');
        assert.strictEqual(await page.title(), 'level1* - quoboard');
        assert.deepStrictEqual(await b.storedFile(page, 'dat/level1'), level1);
        assert.deepStrictEqual(await folderNames(page), names);
        // An upload over it is refused the same way.
        await page.setInputFiles('#upload', { name: 'level1', mimeType: 'text/plain', buffer: Buffer.from('2 8 0') });
        await page.waitForFunction(() => document.getElementById('upload').value === '');
        assert.strictEqual(await page.textContent('#file-message'),
                           'dat/level1 not stored: the browser refused the space. The old file is kept.');
        assert.deepStrictEqual(await b.storedFile(page, 'dat/level1'), level1);
        assert.deepStrictEqual(await folderNames(page), names);
        assert.deepStrictEqual(page.quobbleErrors, []);
        if (!refusal.lift) {
          await visitor.close();
          return;
        }
        // Storage comes back: the next save is kept.
        await page.evaluate(refusal.lift);
        await b.keys(page, 's');
        await page.waitForFunction(() => document.title === 'level1 - quoboard');
        const saved = await b.storedFile(page, 'dat/level1');
        assert.notDeepStrictEqual(saved, level1);
        await page.reload();
        await b.firstPicture(page);
        assert.deepStrictEqual(await b.storedFile(page, 'dat/level1'), saved);
        assert.deepStrictEqual(page.quobbleErrors, []);
        await visitor.close();
      });
    }
  } finally {
    await browser.close();
  }
});

test('a large upload is stored and read back whole; one above the limit is refused unread', async () => {
  const browser = await b.startBrowser();
  const visitor = await browser.visitor();
  // A million rows: 49 MB.
  const board = bigBoard(1000000);
  const big = scratchFile('million', board);
  // Sparse: a file one byte above the limit costs no disk.
  const tooBig = scratchFile('huge', Buffer.alloc(0));
  fs.truncateSync(tooBig.file, 64 * 1024 * 1024 + 1);
  try {
    let page = await b.openEditor(browser, visitor, 'quoboard.html');
    assert.strictEqual(await uploadFile(page, big.file), `dat/million uploaded (${board.length} bytes).`);
    assert.strictEqual(await storedHash(page, 'dat/million'), sha256(board));
    assert.strictEqual(await uploadFile(page, tooBig.file),
                       '"huge" refused: 67108865 bytes is more than this page takes (64 MiB).');
    assert.strictEqual(await b.storedFile(page, 'dat/huge'), null);
    await page.close();
    // A later visit reads it back from storage, and the editor opens it.
    page = await b.openEditor(browser, visitor, 'quoboard.html?args=million');
    assert.strictEqual(await storedHash(page, 'dat/million'), sha256(board));
    await page.waitForFunction(() => document.title === 'million - quoboard', null, { timeout: 60000 });
    assert.deepStrictEqual(await folderNames(page), [
      '/quobble/.shipped-files-copied', '/quobble/dat', '/quobble/default.pix', '/quobble/dat/level1',
      '/quobble/dat/level2', '/quobble/dat/level3', '/quobble/dat/million', '/quobble/dat/showcase',
    ].sort());
    assert.deepStrictEqual(page.quobbleErrors, []);
  } finally {
    big.remove();
    tooBig.remove();
    await visitor.close();
    await browser.close();
  }
});
