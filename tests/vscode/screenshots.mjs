// node screenshots.mjs SERVER_URL FOLDER OUT_PREFIX
// Drives the workbench like a user (keyboard only) over the UTF-8 site with
// the Tagwright package installed and writes three screenshots:
//   OUT_PREFIX-problems.png   the squiggle, the Problems panel and the status bar item
//   OUT_PREFIX-hover.png      hover on {dede:arclist
//   OUT_PREFIX-completion.png completion after {dede:
// Each step waits for what it shows and fails (exit 1) when it does not appear.
import { chord, launch, workbenchUrl } from './browser.mjs';

const [server, folder, prefix] = process.argv.slice(2);
const browser = await launch(process.env.CHROMIUM_CONFIG || '/tmp/tagwright-chromium');
const t0 = Date.now();
const say = (what) => console.log(`${((Date.now() - t0) / 1000).toFixed(1)}s ${what}`);
let status = 1;
try {
  const page = await browser.newPage();
  const visible = (selector, timeout = 60000) => page.waitForSelector(selector, { visible: true, timeout });
  const openFile = async (name) => {
    await chord(page, 'Control', 'KeyP');
    await visible('.quick-input-widget input');
    await page.keyboard.type(name);
    await visible('.quick-input-list .monaco-list-row');
    await page.keyboard.press('Enter');
    await page.waitForFunction((n) => document.querySelector('.tab.active')?.textContent.includes(n), { timeout: 30000 }, name);
  };
  const goTo = async (line, column) => {
    await chord(page, 'Control', 'KeyG');
    await visible('.quick-input-widget input');
    await page.keyboard.type(`${line}:${column}`);
    await page.keyboard.press('Enter');
  };

  await page.goto(workbenchUrl(server, folder));
  await visible('.explorer-folders-view .monaco-list-row', 120000);
  say('workbench up');

  await openFile('index.htm');
  await visible('.monaco-editor .squiggly-warning');
  await visible('.statusbar-item[id="tagwright.tagwright.tagwright.documentInfo"], .statusbar-item[aria-label*="DedeCMS"]', 30000);
  await chord(page, 'Control', 'Shift', 'KeyM');
  await page.waitForFunction(() => document.querySelectorAll('.markers-panel .monaco-list-row').length >= 3, { timeout: 30000 });
  const problems = await page.$$eval('.markers-panel .monaco-list-row', (rows) => rows.map((r) => r.getAttribute('aria-label')));
  say(`problems: ${JSON.stringify(problems)}`);
  if (!problems.some((p) => /bad-value|orderby/.test(p))) throw new Error('the Problems panel lacks the finding');
  await goTo(6, 40);
  await new Promise((r) => setTimeout(r, 500));
  await page.screenshot({ path: `${prefix}-problems.png` });
  say('problems shot');

  await goTo(6, 9);
  await chord(page, 'Control', 'KeyK');
  await chord(page, 'Control', 'KeyI');
  await page.waitForFunction(() => [...document.querySelectorAll('.monaco-hover')].some((h) => h.offsetParent && /arclist/.test(h.textContent)), { timeout: 30000 });
  await new Promise((r) => setTimeout(r, 500));
  await page.screenshot({ path: `${prefix}-hover.png` });
  say('hover shot');
  await page.keyboard.press('Escape');

  await openFile('complete.htm');
  await goTo(2, 7);
  // Typing the ':' of {dede: asks for completion, as it does for a user.
  await page.keyboard.press('Backspace');
  await page.keyboard.type(':');
  await page.waitForFunction(() => [...document.querySelectorAll('.suggest-widget .monaco-list-row')].some((r) => /arclist/.test(r.getAttribute('aria-label'))), { timeout: 30000 });
  const items = await page.$$eval('.suggest-widget .monaco-list-row', (rows) => rows.map((r) => r.getAttribute('aria-label')));
  say(`completion: ${JSON.stringify(items.slice(0, 6))}`);
  await new Promise((r) => setTimeout(r, 800));
  await page.screenshot({ path: `${prefix}-completion.png` });
  say('completion shot');
  status = 0;
} catch (error) {
  console.error(`screenshots: ${error.message}`);
  const pages = await browser.pages();
  if (pages.length) await pages[pages.length - 1].screenshot({ path: `${process.env.TMPDIR || '/tmp'}/tagwright-vscode-failed.png` }).catch(() => {});
} finally {
  await Promise.race([browser.close(), new Promise((r) => setTimeout(r, 10000).unref())]);
}
process.exit(status);
