// Runs inside VS Code's extension host (the extension-test harness of the
// workbench) against the Tagwright extension installed from its .vsix. The
// workspace holds two sites: utf8-site and gbk-site (whose .vscode/settings.json
// opens HTML as GBK). A rejected run() is exit code 1; every test's outcome is
// appended to $TAGWRIGHT_TEST_LOG.
const vscode = require('vscode');
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');

const log = (line) => {
  if (process.env.TAGWRIGHT_TEST_LOG) fs.appendFileSync(process.env.TAGWRIGHT_TEST_LOG, line + '\n');
  console.log(line);
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls `probe` until it returns something truthy (or `ok` accepts it).
async function waitFor(what, probe, ok = Boolean, ms = 20000) {
  let last;
  for (const end = Date.now() + ms; Date.now() < end; await sleep(100)) {
    last = await probe();
    if (ok(last)) return last;
  }
  throw new Error(`timed out waiting for ${what}; last: ${JSON.stringify(last)}`);
}

const folder = (name) => vscode.workspace.workspaceFolders.find((f) => f.name === name).uri.fsPath;
const file = (site, name) => path.join(folder(site), 'templets', 'default', name);
const spans = (diagnostics) => diagnostics
  .map((d) => [d.code && typeof d.code === 'object' ? d.code.value : d.code, d.range.start.line, d.range.start.character,
    d.range.end.line, d.range.end.character, d.source, d.severity])
  .sort((a, b) => a[1] - b[1] || a[2] - b[2]);
const ours = (uri) => vscode.languages.getDiagnostics(uri).filter((d) => d.source === 'tagwright');
const { Error: E, Warning: W } = vscode.DiagnosticSeverity;

let extension, cli;

async function open(fsPath) {
  const document = await vscode.workspace.openTextDocument(vscode.Uri.file(fsPath));
  const editor = await vscode.window.showTextDocument(document);
  return { document, editor };
}

// The findings of `tagwright-cli check` on a file, as [rule, line, column] (0-based).
function checked(fsPath) {
  let out;
  try {
    out = execFileSync(cli, ['check', '--format', 'json', '--lang', 'en', fsPath], { encoding: 'utf8' });
  } catch (error) {
    out = error.stdout; // exit status 1: findings
  }
  return JSON.parse(out).findings.map((f) => [f.rule, f.line - 1, f.column - 1]);
}

const tests = [];
const test = (name, fn) => tests.push([name, fn]);

test('the extension is the installed package and leaves HTML to VS Code', async () => {
  extension = vscode.extensions.getExtension('tagwright.tagwright');
  assert.ok(extension, 'tagwright.tagwright is installed');
  assert.ok(!extension.extensionPath.startsWith(process.env.TAGWRIGHT_REPO || '/nonexistent'), 'not a development folder');
  cli = path.join(extension.extensionPath, 'bin', 'tagwright-cli');
  assert.ok(fs.statSync(cli).mode & 0o111, 'bin/tagwright-cli is executable');
  assert.equal(extension.packageJSON.contributes.languages, undefined, 'no language of its own');
  const { document } = await open(file('utf8-site', 'index.htm'));
  assert.equal(document.languageId, 'html');
  await extension.activate();
  assert.ok(extension.isActive);
});

test('diagnostics on a UTF-8 template: rule, range, source, severity', async () => {
  const { document } = await open(file('utf8-site', 'index.htm'));
  const got = await waitFor('diagnostics', () => ours(document.uri), (d) => d.length >= 2);
  assert.deepEqual(spans(got), [
    ['bad-value', 5, 36, 5, 50, 'tagwright', W],
    ['no-end', 9, 5, 9, 18, 'tagwright', E],
  ]);
  assert.deepEqual(spans(got).map((s) => [s[0], s[1], s[2]]), checked(document.uri.fsPath), 'same as tagwright-cli check');
  await waitFor('the status bar item', () => extension.exports.statusBar.text, (t) => t === 'DedeCMS UTF-8 · home');
});

test('diagnostics on a GBK template opened as GBK agree with tagwright-cli check', async () => {
  const { document } = await open(file('gbk-site', 'index.htm'));
  assert.equal(document.encoding, 'gbk', 'files.encoding of the folder applies');
  assert.ok(document.getText().includes("keyword='誠'"), 'decoded as GBK');
  const got = await waitFor('diagnostics', () => ours(document.uri), (d) => d.length >= 1);
  assert.deepEqual(spans(got), [['gbk-backslash', 4, 23, 4, 24, 'tagwright', E]]);
  assert.deepEqual(spans(got).map((s) => [s[0], s[1], s[2]]), checked(document.uri.fsPath), 'same as tagwright-cli check');
  const info = await waitFor('document info', () => vscode.commands.executeCommand('tagwright.showDocumentInfo'));
  assert.deepEqual([info.charset, info.page], ['gbk', 'home']);
  const { statusBar } = extension.exports;
  await waitFor('the status bar item', () => statusBar.text, (t) => t === 'DedeCMS GBK · home');
});

const codeOf = (d) => (d.code && typeof d.code === 'object' ? d.code.value : d.code);

test('a quick fix applied rewrites the closer', async () => {
  const { document } = await open(file('utf8-site', 'index.htm'));
  const diagnostic = (await waitFor('diagnostics', () => ours(document.uri), (d) => d.length >= 2))
    .find((d) => codeOf(d) === 'no-end');
  const actions = await vscode.commands.executeCommand('vscode.executeCodeActionProvider', document.uri, diagnostic.range,
    vscode.CodeActionKind.QuickFix.value);
  const fix = actions.find((a) => a.kind?.value === 'quickfix' && a.title.includes('{/dede:channel}'));
  assert.ok(fix, `a quick fix among ${JSON.stringify(actions.map((a) => a.title))}`);
  assert.ok(fix.isPreferred, 'the safe fix is preferred');
  assert.ok(await vscode.workspace.applyEdit(fix.edit));
  assert.equal(document.lineAt(9).text,
    '<nav>{dede:channel type=\'top\'}<a href="[field:typelink/]">[field:typename/]</a>{/dede:channel}</nav>');
  const after = await waitFor('diagnostics after the fix', () => ours(document.uri), (d) => d.length === 1);
  assert.deepEqual(spans(after).map((s) => s[0]), ['bad-value']);
  await vscode.commands.executeCommand('workbench.action.files.revert');
});

test('completion after {dede: offers the tags; the package snippets are there', async () => {
  const { document } = await open(file('utf8-site', 'complete.htm'));
  const list = await waitFor('completion', () => vscode.commands.executeCommand('vscode.executeCompletionItemProvider',
    document.uri, new vscode.Position(1, 6)), (l) => l && l.items.some((i) => (i.label.label ?? i.label) === 'channel'));
  // Not the editor's words of the document (kind Text): the server's tags.
  const labels = list.items.filter((i) => i.kind !== vscode.CompletionItemKind.Text).map((i) => i.label.label ?? i.label);
  for (const tag of ['arclist', 'channel', 'field', 'list']) assert.ok(labels.includes(tag), `${tag} offered`);
  // The package's snippets come from VS Code's snippet provider, by prefix
  // (the builders are snippets only there: the server offers the 82 texts).
  const typed = await vscode.commands.executeCommand('vscode.executeCompletionItemProvider', document.uri, new vscode.Position(2, 15));
  const snippet = typed.items.find((i) => (i.label.label ?? i.label) === 'dede-arclist-title');
  assert.ok(snippet, 'the builder snippet dede-arclist-title is offered');
  assert.equal(snippet.kind, vscode.CompletionItemKind.Snippet);
  assert.match(snippet.insertText.value ?? snippet.insertText, /^\{dede:arclist /);
});

test('hover over a tag name explains the tag', async () => {
  const { document } = await open(file('utf8-site', 'index.htm'));
  const hovers = await vscode.commands.executeCommand('vscode.executeHoverProvider', document.uri, new vscode.Position(5, 8));
  const text = hovers.flatMap((h) => h.contents.map((c) => (typeof c === 'string' ? c : c.value))).join('\n');
  assert.match(text, /arclist/);
  assert.match(text, /orderby/, 'the attributes of the tag');
});

test('settings reach the server: a rule turned off goes away, back on comes back', async () => {
  const { document } = await open(file('utf8-site', 'index.htm'));
  await waitFor('diagnostics', () => ours(document.uri), (d) => d.some((x) => codeOf(x) === 'bad-value'));
  const config = vscode.workspace.getConfiguration('tagwright', document.uri);
  await config.update('rules', { 'bad-value': 'off', 'no-end': 'warning' }, vscode.ConfigurationTarget.Global);
  try {
    const got = await waitFor('rules applied', () => ours(document.uri), (d) => d.length === 1);
    assert.deepEqual(spans(got).map((s) => [s[0], s[6]]), [['no-end', W]]);
  } finally {
    await config.update('rules', undefined, vscode.ConfigurationTarget.Global);
  }
  await waitFor('rules restored', () => ours(document.uri), (d) => d.length === 2);
});

for (const [name, eol] of [['builder_crlf.htm', '\r\n'], ['builder_lf.htm', '\n']]) {
  test(`a builder's block inserted at the cursor (${eol === '\n' ? 'LF' : 'CR LF'} document)`, async () => {
    const { document, editor } = await open(file('utf8-site', name));
    editor.selection = new vscode.Selection(1, 0, 1, 0);
    const answers = { layout: '2', row: '8', titlelen: '24', flag: 'c' };
    const inserted = await vscode.commands.executeCommand('tagwright.build', 'arclist', answers);
    const expected = execFileSync(cli, ['build', 'arclist', '--layout', '2', '--row', '8', '--titlelen', '24', '--flag', 'c'],
      { encoding: 'utf8' });
    assert.ok(expected.includes('row=8') && expected.includes('\r\n'), 'build writes CR LF');
    assert.equal(inserted, expected, 'the command inserts what build writes');
    const before = `<div class="news">${eol}`;
    assert.equal(document.getText(), `${before}${expected.replace(/\r\n/g, eol)}${eol}</div>${eol}`);
    await vscode.commands.executeCommand('workbench.action.files.revert');
  });
}

test('a GBK template opened as UTF-8: the status bar warns and names the setting', async () => {
  const uri = vscode.Uri.file(file('gbk-site', 'index.htm'));
  const document = await vscode.workspace.openTextDocument(uri, { encoding: 'utf8' });
  await vscode.window.showTextDocument(document);
  assert.equal(document.encoding, 'utf8');
  assert.ok(!document.getText().includes('誠'), 'the GBK bytes do not decode as UTF-8');
  const { statusBar } = extension.exports;
  await waitFor('the warning in the status bar', () => statusBar.text, (t) => t === '$(warning) DedeCMS GBK · home');
});

const kTestTimeoutMs = 60000;

exports.run = async () => {
  let failed = 0;
  for (const [name, fn] of tests) {
    const started = Date.now();
    try {
      let timer;
      await Promise.race([fn(), new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(`no end after ${kTestTimeoutMs / 1000} s`)), kTestTimeoutMs);
      })]).finally(() => clearTimeout(timer));
      log(`ok - ${name} (${Date.now() - started} ms)`);
    } catch (error) {
      failed += 1;
      log(`not ok - ${name}\n  ${String(error && error.stack ? error.stack : error).split('\n').slice(0, 12).join('\n  ')}`);
    }
  }
  log(`${tests.length - failed} of ${tests.length} passed`);
  if (failed) throw new Error(`${failed} extension test(s) failed`);
};
