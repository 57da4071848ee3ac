// The README's picture of the board editor's page, taken from the real
// browser: node tests/web/readme_picture.js OUT.png
'use strict';
const b = require('./browser');

(async () => {
  const browser = await b.startBrowser();
  try {
    const visitor = await browser.visitor();
    const page = await b.openEditor(browser, visitor, 'quoboard.html?args=showcase');
    await b.keys(page, 'Escape');
    await b.settle(page);
    await page.mouse.move(0, 0);
    await page.screenshot({ path: process.argv[2] });
  } finally {
    await browser.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
