// node ui-builder.mjs SERVER_URL WORKSPACE FILE TAGWRIGHT_CLI
// The builder command as a user drives it, with the keyboard only: the
// command palette, the quick pick of builders, a list item picked by its
// value, two fields typed; then Ctrl+S, and FILE on disk must hold what
// `tagwright-cli build` writes for the same answers (with the LF line ends of
// the document). Exit status 0 when it does.
import { readFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { basename } from 'node:path';
import { chord, launch, workbenchUrl } from './browser.mjs';

const [server, workspace, file, cli] = process.argv.slice(2);
const before = readFileSync(file, 'utf8');
const block = execFileSync(cli, ['build', 'channel', '--type', 'son', '--typeid', '7', '--row', '12'], { encoding: 'utf8' });
const lines = before.split('\n');
const expected = [lines[0], block.replace(/\r\n/g, '\n') + lines[1], ...lines.slice(2)].join('\n');

const browser = await launch(process.env.CHROMIUM_CONFIG || '/tmp/tagwright-chromium');
let status = 1;
try {
  const page = await browser.newPage();
  const input = '.quick-input-widget input';
  // Waits for the quick input to show `title` (a builder's prompt), then types and accepts.
  const answer = async (title, text) => {
    await page.waitForFunction((t) => {
      const w = document.querySelector('.quick-input-widget');
      return w && w.offsetParent !== null && w.textContent.includes(t);
    }, { timeout: 30000 }, title);
    if (text) await page.type(input, text);
    await new Promise((r) => setTimeout(r, 200));
    await page.keyboard.press('Enter');
  };
  await page.goto(workbenchUrl(server, workspace));
  await page.waitForSelector('.explorer-folders-view .monaco-list-row', { visible: true, timeout: 120000 });
  await chord(page, 'Control', 'KeyP');
  await page.waitForSelector(input, { visible: true });
  await page.keyboard.type(basename(file));
  await page.waitForSelector('.quick-input-list .monaco-list-row', { visible: true });
  await page.keyboard.press('Enter');
  await page.waitForFunction((n) => document.querySelector('.tab.active')?.textContent.includes(n), { timeout: 30000 }, basename(file));
  // The cursor to line 2, and seen there in the status bar (the editor may
  // still be restoring its view state when the first Ctrl+G comes).
  const cursorAt = (text) => page.waitForFunction((t) => document.querySelector('.statusbar')?.textContent.includes(t),
    { timeout: 5000 }, text).then(() => true, () => false);
  for (let attempt = 0; ; attempt++) {
    await chord(page, 'Control', 'KeyG');
    await page.waitForSelector(input, { visible: true });
    await page.keyboard.type('2:1');
    await page.keyboard.press('Enter');
    if (await cursorAt('Ln 2, Col 1')) break;
    if (attempt === 2) throw new Error('the cursor did not go to line 2');
  }
  await page.keyboard.press('F1');
  await page.waitForSelector(input, { visible: true });
  await page.keyboard.type("Tagwright: Insert a builder");
  await page.waitForFunction(() => [...document.querySelectorAll('.quick-input-list .monaco-list-row')]
    .some((r) => /Insert a builder/.test(r.textContent)), { timeout: 30000 });
  await page.keyboard.press('Enter');
  await answer('insert a builder block', 'channel');
  await answer('栏目属性', 'son');
  await answer('栏目ID', '7');
  await answer('栏目数', '12');
  await page.waitForFunction(() => document.querySelector('.tab.active.dirty'), { timeout: 30000 });
  await chord(page, 'Control', 'KeyS');
  let got = before;
  for (const end = Date.now() + 30000; Date.now() < end && got === before; await new Promise((r) => setTimeout(r, 200))) {
    got = readFileSync(file, 'utf8');
  }
  if (got !== expected) {
    console.error(`ui-builder: the saved file differs\n--- expected\n${JSON.stringify(expected)}\n--- saved\n${JSON.stringify(got)}`);
  } else {
    console.log(`ui-builder: the palette, 4 prompts and Ctrl+S wrote the block of 'build channel --type son --typeid 7 --row 12' (${block.length} bytes)`);
    status = 0;
  }
} catch (error) {
  console.error(`ui-builder: ${error.message}`);
  const pages = await browser.pages();
  if (pages.length) await pages[pages.length - 1].screenshot({ path: `${process.env.TMPDIR || '/tmp'}/tagwright-vscode-ui-builder-failed.png` }).catch(() => {});
} finally {
  await Promise.race([browser.close(), new Promise((r) => setTimeout(r, 10000).unref())]);
}
process.exit(status);
