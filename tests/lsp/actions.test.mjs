// Code actions, related information, settings from the configuration file
// and the editor, and the document information the VS Code extension shows.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, workspace, spans, lsp } from './client.mjs';

const { CodeActionRequest, DidChangeConfigurationNotification } = lsp;

const GBK = { '中': [0xd6, 0xd0], '文': [0xce, 0xc4] };
const gbk = (text) => Buffer.from([...text].flatMap((c) => GBK[c] ?? [c.charCodeAt(0)]));
const faulty = "<p>中文</p>{dede:arclist orderby='desc'}[field:title/]{/dede:Arclist}\n{dede:global.cfg_webname/}";
const ws = workspace({
  'site/templets/list_news.htm': gbk(faulty),
  'site/.tagwright.json': JSON.stringify({ rules: { 'bad-value': 'off' }, pages: { 'templets/*.htm': 'article' } }),
  'other/page.htm': faulty,
});
let client;
before(async () => { client = await startServer(); });
after(async () => { assert.equal(await client.stop(), 0); });

const whole = { start: { line: 0, character: 0 }, end: { line: 0, character: 999 } };
const actionsOf = (uri, range, only) =>
  client.request(CodeActionRequest.type, { textDocument: { uri }, range, context: { diagnostics: [], ...(only && { only }) } });

test('quick fixes: a safe fix is preferred, a suggestion is not; source.fixAll takes the safe ones', async () => {
  const uri = ws.uri('other/page.htm');
  const diagnostics = await client.open(uri, faulty);
  assert.deepEqual(spans(diagnostics), [['bad-value', 0, 23, 0, 37], ['closer-mismatch', 0, 52, 0, 67]]);
  const mismatch = diagnostics[1];
  assert.ok(mismatch.relatedInformation.length > 0, 'the tag the closer should close');
  assert.match(mismatch.codeDescription.href, /closer-mismatch\.md$/);
  const actions = await actionsOf(uri, whole);
  const shape = (a) => [a.kind, a.isPreferred ?? null, a.edit.changes[uri].map((e) =>
    [e.range.start.character, e.range.end.character, e.newText])];
  assert.deepEqual(actions.map(shape), [
    ['quickfix', false, [[23, 30, 'orderway']]],
    ['quickfix', true, [[52, 67, '{/dede:arclist}']]],
    ['source.fixAll', null, [[52, 67, '{/dede:arclist}']]],
  ]);
  assert.deepEqual(actions[1].diagnostics.map((d) => d.code), ['closer-mismatch']);
  // Only what is asked for; a range elsewhere has no quick fix.
  assert.deepEqual((await actionsOf(uri, whole, ['source.fixAll'])).map((a) => a.kind), ['source.fixAll']);
  assert.deepEqual((await actionsOf(uri, whole, ['source'])).map((a) => a.kind), ['source.fixAll']);
  const cursor = { start: { line: 0, character: 2 }, end: { line: 0, character: 2 } };
  assert.deepEqual((await actionsOf(uri, cursor, ['quickfix'])), []);
});

test('source.fixAll mends in passes as check --fix does: a fault a mis-cased closer hid is fixed too', async () => {
  const uri = ws.uri('other/passes.htm');
  const text = '{dede:arclist}[field:title/]{/dede:Arclist}\n{dede:global.$cfg_webname/}\n';
  const diagnostics = await client.open(uri, text);
  assert.deepEqual(spans(diagnostics), [['closer-mismatch', 0, 28, 0, 43]]);
  const [fixAll] = await actionsOf(uri, whole, ['source.fixAll']);
  assert.deepEqual(fixAll.edit.changes[uri].map((e) =>
    [e.range.start.line, e.range.start.character, e.range.end.line, e.range.end.character, e.newText]), [
    [0, 28, 0, 43, '{/dede:arclist}'],
    [1, 13, 1, 14, ''],
  ]);
});

test('a GBK file: fixes are written back in the editor\'s text', async () => {
  const uri = ws.uri('site/templets/list_news.htm');
  const diagnostics = await client.open(uri, faulty);
  // The configuration file turns bad-value off.
  assert.deepEqual(spans(diagnostics), [['closer-mismatch', 0, 52, 0, 67]]);
  const [fix] = await actionsOf(uri, diagnostics[0].range, ['quickfix']);
  assert.equal(fix.edit.changes[uri][0].newText, '{/dede:arclist}');
  const info = await client.request('tagwright/documentInfo', { textDocument: { uri } });
  assert.equal(info.charset, 'gbk');
  assert.equal(info.page, 'article', 'from the globs of the configuration');
  assert.match(info.configuration, /\.tagwright\.json$/);
});

test('the editor\'s settings: rules, charset and language, changed while documents are open', async () => {
  const uri = ws.uri('other/page.htm');
  await client.open(uri, faulty);
  const republished = client.diagnostics(uri, undefined);
  client.conn.sendNotification(DidChangeConfigurationNotification.type, { settings: { tagwright: {
    rules: { 'closer-mismatch': 'off', 'bad-value': 'error' }, lang: 'zh', charset: 'gbk' } } });
  await republished;
  const info = await client.request('tagwright/documentInfo', { textDocument: { uri } });
  assert.equal(info.charset, 'gbk');
  const after = await new Promise((resolve) => {
    const poll = async () => {
      const d = await client.diagnostics(uri);
      if (d.length === 1) resolve(d); else setTimeout(poll, 20);
    };
    poll();
  });
  assert.deepEqual(spans(after), [['bad-value', 0, 23, 0, 37]]);
  assert.equal(after[0].severity, 1);
  assert.match(after[0].message, /[\u4e00-\u9fff]/, 'a Chinese message');
  client.conn.sendNotification(DidChangeConfigurationNotification.type, { settings: {} });
});

test('settings given at initialize', async () => {
  const other = await startServer({ initializationOptions: { rules: { 'closer-mismatch': 'off' } } });
  const got = await other.open(ws.uri('other/page.htm'), faulty);
  assert.deepEqual(spans(got).map((s) => s[0]), ['bad-value']);
  assert.equal(await other.stop(), 0);
});
