// Figures of pages open side by side (bench/web_figures.sh runs it):
//   - a file stored in one page to its name in another page's file panel
//     (a board saved by the board editor in one tab, listed in the other);
//   - the sprite editor's save of the sheet in one page to the board
//     editor's next picture, drawn with it, in another;
//   - chromium's CPU while both editors sit idle side by side, as a share
//     of one core (every process of the browser counted).
// Times are taken on the clock all pages of a browser share
// (performance.timeOrigin + performance.now()); median and worst of each.
'use strict';
const b = require('../tests/web/browser');
const { browserCpuSeconds } = require('./browser_cpu');

const rounds = Number(process.env.QUOBBLE_TAB_ROUNDS || 10);
const idleSeconds = Number(process.env.QUOBBLE_IDLE_SECONDS || 30);
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function summary(values) {
  const sorted = values.slice().sort((x, y) => x - y);
  return `median ${sorted[Math.floor(sorted.length / 2)].toFixed(1)} ms, worst ${sorted[sorted.length - 1].toFixed(1)} ms`;
}

const lastStored = (page, name) => page.evaluate((n) => {
  const path = Module.quobbleHost.folder + '/' + n;
  const s = Module.quobbleHost.measures.stored.filter((e) => e.path === path);
  return s.length ? s[s.length - 1].at : null;
}, name);

(async () => {
  const browser = await b.startBrowser();
  try {
    const visitor = await browser.visitor();
    const saving = await b.openEditor(browser, visitor, 'quoboard.html');
    const listing = await b.openEditor(browser, visitor, 'quoboard.html');
    // The listing page notes when each name first shows in its file panel.
    await listing.evaluate(() => {
      window.listedAt = {};
      const list = document.getElementById('file-list');
      new MutationObserver(() => {
        const now = performance.timeOrigin + performance.now();
        for (const s of list.querySelectorAll('span')) if (!(s.textContent in listedAt)) listedAt[s.textContent] = now;
      }).observe(list, { childList: true, subtree: true });
    });
    await b.keys(saving, 'Escape');
    const listed = [];
    for (let i = 0; i < rounds; ++i) {
      const name = `tab${i}`;
      await b.keys(saving, 'a', ...name.split(''), 'Enter');
      await b.waitForStored(saving, 'dat/' + name);
      await listing.waitForFunction((n) => window.listedAt[n], 'dat/' + name, { timeout: 10000 });
      listed.push(await listing.evaluate((n) => window.listedAt[n], 'dat/' + name) - await lastStored(saving, 'dat/' + name));
    }
    console.log(`a file stored in one page, listed in another's file panel (${rounds} saves): ${summary(listed)}`);

    const board = await b.openEditor(browser, visitor, 'quoboard.html?args=showcase');
    const sheet = await b.openEditor(browser, visitor, 'quopix.html');
    await b.keys(board, 'Escape');
    await b.parkPointer(board);
    await b.keys(sheet, 'PageUp');  // sprite 1, the pads' value 1
    const redraws = [];
    for (let i = 0; i < rounds; ++i) {
      // A pixel of sprite 1 painted in turn with the left and the right colour, and saved.
      const p = await b.pagePoint(sheet, 4 * (i % 24) + 1, 4 * 6 + 1);
      await sheet.mouse.click(p.x, p.y, { button: i % 2 ? 'right' : 'left' });
      const seen = await board.evaluate(() => Module.quobbleHost.measures.picturesAfterArrival.length);
      await b.keys(sheet, 's');
      await board.waitForFunction((n) => Module.quobbleHost.measures.picturesAfterArrival.length > n, seen,
        { timeout: 10000 });
      const shown = await board.evaluate(() => Module.quobbleHost.measures.picturesAfterArrival.at(-1).at);
      redraws.push(shown - await lastStored(sheet, 'default.pix'));
    }
    console.log(`the sheet saved in the sprite editor to the board editor's picture in another page (${rounds} saves): ` +
                summary(redraws));

    await saving.close();
    await listing.close();
    await board.mouse.move(0, 0);
    await sheet.mouse.move(0, 0);
    await pause(2000);
    const before = browserCpuSeconds();
    await pause(idleSeconds * 1000);
    const used = browserCpuSeconds() - before;
    console.log(`both editors idle side by side: ${used.toFixed(2)} s of CPU in ${idleSeconds} s, ` +
                `${(100 * used / idleSeconds).toFixed(1)} % of a core`);
  } finally {
    await browser.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
