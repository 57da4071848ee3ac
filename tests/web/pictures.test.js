// The pictures on the canvas, read back from its own 320 x 200 pixels, are
// the desktop goldens pixel for pixel: the palette widening, the picture
// conversion and the keys that lead to each screen all go through the
// browser as a user's would.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const b = require('./browser');

// Each case: the page, the keys typed after the first picture, the golden;
// `shown` when the picture stays only for a moment: one of the pictures
// presented since the keys began must be the golden.
const cases = [
  { name: 'quoboard start', page: 'quoboard.html', keys: [], golden: 'quoboard_title' },
  { name: 'quoboard zoomed in', page: 'quoboard.html', keys: ['Escape'], golden: 'quoboard_board_zoomed_in' },
  { name: 'quoboard zoomed out', page: 'quoboard.html', keys: ['z'], golden: 'quoboard_board_zoomed_out' },
  { name: 'quoboard help', page: 'quoboard.html', keys: ['Escape', 'Shift+Slash'], golden: 'quoboard_help' },
  { name: 'quoboard message box after save as', page: 'quoboard.html',
    keys: ['a', 'n', 'e', 'w', '1', 'Enter'], golden: 'quoboard_saved_file', shown: true },
  { name: 'quoboard name prompt', page: 'quoboard.html', keys: ['a', 'n', 'e', 'w', '1'], golden: 'quoboard_name_prompt' },
  { name: 'quoboard question about unsaved work', page: 'quoboard.html',
    keys: ['a', 'm', 'i', 'n', 'e', 'Enter', 'Insert', 'q'], golden: 'quoboard_save_question' },
  { name: 'quopix start', page: 'quopix.html', keys: [], golden: 'quopix_start_default' },
  { name: 'quopix help', page: 'quopix.html?args=', keys: ['Shift+Slash'], golden: 'quopix_help' },
  { name: 'quopix change colour mode', page: 'quopix.html?args=', keys: ['Space'], golden: 'quopix_mode_change' },
  { name: 'quopix get colour mode', page: 'quopix.html?args=', keys: ['Space', 'Space'], golden: 'quopix_mode_get' },
];

test('the canvas shows the desktop goldens', async (t) => {
  const browser = await b.startBrowser();
  try {
    for (const c of cases) {
      await t.test(c.name, async () => {
        // A new visitor per case: each starts from the shipped files.
        const visitor = await browser.visitor();
        const page = await b.openEditor(browser, visitor, c.page);
        await b.parkPointer(page);
        await b.settle(page);
        if (c.shown) await b.recordPresents(page);
        await b.keys(page, ...c.keys);
        await b.settle(page);
        const expected = await b.goldenPixels(page, c.golden);
        let actual = await b.canvasPixels(page);
        if (c.shown) actual = (await b.recordedPresents(page)).find((p) => !b.difference(p, expected, '')) || actual;
        const different = b.difference(actual, expected, c.golden);
        if (different) await b.savePicture(page, `${c.golden}-browser.png`);
        assert.strictEqual(different, '');
        assert.deepStrictEqual(page.quobbleErrors, []);
        await visitor.close();
      });
    }
  } finally {
    await browser.close();
  }
});
