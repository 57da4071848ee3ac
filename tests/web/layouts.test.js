// Keys as the user's layout types them: the browser's key events of a
// German and a French keyboard (characters where those layouts have them,
// a dead key composing the next letter, AltGr), and letter commands that
// follow the layout's letter.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const b = require('./browser');

const shift = 8;

// [what the layout types, the key's place, modifiers]
const layouts = {
  German: {
    saveAs: ['a', 'KeyA'],
    name: [['z', 'KeyY'], ['e', 'KeyE'], ['b', 'KeyB'], ['r', 'KeyR'], ['a', 'KeyA'], ['-', 'Slash'],
           ['1', 'Digit1']],
    // AltGr+Q as the browser gives it on Linux: the character alone.
    more: { keys: [['x', 'KeyX'], ['@', 'KeyQ'], ['y', 'KeyZ']], file: 'dat/x@y' },
  },
  French: {
    // The key marked A sits where a US keyboard has Q (quit).
    saveAs: ['a', 'KeyQ'],
    name: [['z', 'KeyW'], ['e', 'KeyE'], ['b', 'KeyB'], ['r', 'KeyR'], ['a', 'KeyQ'], ['-', 'Digit6'],
           ['1', 'Digit1', shift]],
    // The circumflex is a dead key: it types nothing, and the next letter
    // comes composed.
    more: { keys: [['t', 'KeyT'], ['Dead', 'BracketLeft'], ['\u00ea', 'KeyE'], ['t', 'KeyT'], ['e', 'KeyE']],
            file: 'dat/t\u00eate' },
  },
};

for (const [layout, keys] of Object.entries(layouts)) {
  test(`a ${layout} keyboard types its own characters, and its A key saves as`, async () => {
    const browser = await b.startBrowser();
    const visitor = await browser.visitor();
    try {
      const page = await b.openEditor(browser, visitor, 'quoboard.html');
      await b.keys(page, 'Escape', 'Insert');
      await b.keyOfLayout(page, ...keys.saveAs);
      for (const k of keys.name) await b.keyOfLayout(page, ...k);
      await b.keyOfLayout(page, 'Enter', 'Enter');
      await b.waitForStored(page, 'dat/zebra-1');
      await page.waitForFunction(() => document.title === 'zebra-1 - quoboard');
      assert.deepStrictEqual(await b.storedFile(page, 'dat/zebra-1'),
                             b.defaultBoardWithFirstLine(['1 0 0', ...Array(6).fill('1 8 0')]));

      await b.keyOfLayout(page, ...keys.saveAs);
      for (const k of keys.more.keys) await b.keyOfLayout(page, ...k);
      await b.keyOfLayout(page, 'Enter', 'Enter');
      await b.waitForStored(page, keys.more.file);
      // Ctrl+Z takes back by the layout's Z, wherever it sits.
      const zPlace = keys.name[0][1];
      await b.keyOfLayout(page, 'z', zPlace, 2);
      await page.waitForFunction(() => /\* - quoboard$/.test(document.title));
      assert.deepStrictEqual(page.quobbleErrors, []);
    } finally {
      await visitor.close();
      await browser.close();
    }
  });
}
