// Each feature through the protocol's own client library, over UTF-8 and GBK
// files on disk, with Chinese and astral characters before the faults.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, workspace, spans, lsp } from './client.mjs';

const { CompletionRequest, HoverRequest, DocumentSymbolRequest, FoldingRangeRequest,
  DocumentHighlightRequest, DocumentLinkRequest, DefinitionRequest } = lsp;

// GBK bytes of the few characters the fixtures use.
const GBK = { '中': [0xd6, 0xd0], '文': [0xce, 0xc4], '誠': [0xd5, 0x5c] };
const gbk = (text) => Buffer.from([...text].flatMap((c) => GBK[c] ?? [c.charCodeAt(0)]));

const arclist = "{dede:arclist keyword='誠' row='5'}[field:title/]{/dede:arclist}";
const ws = workspace({
  'gbk/index.htm': gbk(`<p>中文</p>\n${arclist}\n`),
  'utf8/index.htm': `<p>中文</p>\n${arclist}\n`,
  'tpl/head.htm': '<head></head>',
  'tpl/default/index.htm': '',
});
let client;
before(async () => { client = await startServer(); });
after(async () => { assert.equal(await client.stop(), 0); });

// The text with '|' removed, and the position of the '|' (UTF-16).
function cursor(marked) {
  const at = marked.indexOf('|');
  const before = marked.slice(0, at).split('\n');
  return { text: marked.slice(0, at) + marked.slice(at + 1),
    position: { line: before.length - 1, character: before[before.length - 1].length } };
}

test('diagnostics: UTF-16 positions after Chinese and astral characters', async () => {
  const cases = [
    ['plain.htm', "{dede:arclist orderby='desc'}[field:title/]{/dede:arclist}", [['bad-value', 0, 14, 0, 28]]],
    ['wide.htm', "<p>中文😀𠀀</p>{dede:arclist orderby='desc'}[field:title/]{/dede:arclist}", [['bad-value', 0, 27, 0, 41]]],
    ['lines.htm', "😀\r\n中\n\r{dede:list row='3'}[field:title/]{/dede:list}", [['unread-attribute', 3, 11, 3, 18]]],
    ['clean.htm', "{dede:arclist orderby='pubdate'}[field:title/]{/dede:arclist}", []],
  ];
  for (const [name, text, want] of cases) {
    const got = await client.open(ws.uri(name), text);
    assert.deepEqual(spans(got), want, name);
    for (const d of got) {
      assert.equal(d.source, 'tagwright');
      assert.equal(d.severity, 2);
      assert.match(d.message, /\S/);
    }
  }
});

test('diagnostics: the charset of the file on disk decides what the CMS reads', async () => {
  const text = `<p>中文</p>\n${arclist}\n`;
  const inGbk = await client.open(ws.uri('gbk/index.htm'), text);
  assert.deepEqual(spans(inGbk), [['gbk-backslash', 1, 23, 1, 24]]);
  assert.equal(inGbk[0].severity, 1);
  const inUtf8 = await client.open(ws.uri('utf8/index.htm'), text);
  assert.deepEqual(spans(inUtf8), []);
  // A character GBK lacks is a finding of its own, where the editor shows it.
  const emoji = await client.change(ws.uri('gbk/index.htm'), [
    { range: { start: { line: 0, character: 3 }, end: { line: 0, character: 3 } }, text: 'a😀' }]);
  assert.deepEqual(spans(emoji), [['gbk-backslash', 1, 23, 1, 24], ['unencodable-character', 0, 4, 0, 6]]);
  assert.match(emoji[1].message, /U\+1F600/);
});

test('incremental changes land where the editor shows them', async () => {
  const uri = ws.uri('edit.htm');
  await client.open(uri, "x\n{dede:arclist orderby='desc'}[field:title/]{/dede:arclist}");
  // Chinese and an astral character typed before the fault on its line.
  let got = await client.change(uri, [
    { range: { start: { line: 1, character: 0 }, end: { line: 1, character: 0 } }, text: '中😀' },
    { range: { start: { line: 1, character: 3 }, end: { line: 1, character: 3 } }, text: '𠀀\n' }]);
  assert.deepEqual(spans(got), [['bad-value', 2, 14, 2, 28]]);
  // The value replaced: the fault is gone.
  got = await client.change(uri, [
    { range: { start: { line: 2, character: 23 }, end: { line: 2, character: 27 } }, text: 'click' }]);
  assert.deepEqual(got, []);
  // A change without a range is the whole text.
  got = await client.change(uri, [{ text: "{dede:channel type='x'/}" }]);
  assert.deepEqual(spans(got), [['bad-value', 0, 14, 0, 22]]);
});

test('completion', async () => {
  const cases = [
    // [marked text, labels that must be there, labels that must not]
    ['{dede:|', ['arclist', 'channel', 'include'], ['row']],
    ['<p>中😀</p>{dede:arc|}', ['arclist'], []],
    ['{dede:arclist |}', ['row', 'titlelen', 'orderby', 'function'], ['arclist']],
    ["{dede:arclist row='5' orderby='|'}", ['pubdate', 'click', 'rand'], ['desc', '']],
    ["{dede:channel type='s|' row='3'/}", ['top', 'son', 'self'], []],
    ['{dede:arclist}<li>[field:|/]</li>{/dede:arclist}', ['title', 'arcurl', 'litpic'], ['typedir']],
    ['{dede:channel}<li>[field:|/]</li>{/dede:channel}', ['typename', 'typelink'], ['litpic']],
    ['{dede:field.|/}', ['title', 'body'], []],
    ['{dede:global.|/}', ['cfg_webname', 'cfg_templets_skin'], []],
  ];
  let k = 0;
  for (const [marked, present, absent] of cases) {
    const { text, position } = cursor(marked);
    const uri = ws.uri(`complete${++k}.htm`);
    await client.open(uri, text);
    const list = await client.request(CompletionRequest.type, { textDocument: { uri }, position });
    const labels = list.items.map((i) => i.label);
    for (const label of present) assert.ok(labels.includes(label), `${marked}: ${label} offered`);
    for (const label of absent) assert.ok(!labels.includes(label), `${marked}: ${label} not offered`);
    for (const item of list.items) {
      assert.deepEqual(item.textEdit.range.end, position, `${marked}: edits end at the cursor`);
    }
  }
});

test('completion: tag snippets with tab stops, the range in UTF-16, the catalogue by prefix', async () => {
  const { text, position } = cursor('<p>中😀</p>{dede:arc|');
  const uri = ws.uri('snippet.htm');
  await client.open(uri, text);
  const { items } = await client.request(CompletionRequest.type, { textDocument: { uri }, position });
  const item = items.find((i) => i.label === 'arclist');
  assert.equal(item.insertTextFormat, 2);
  assert.deepEqual(item.textEdit, {
    range: { start: { line: 0, character: 16 }, end: { line: 0, character: 19 } },
    newText: 'arclist $1}\n\t$0\n{/dede:arclist}',
  });
  assert.equal(items.find((i) => i.label === 'include').textEdit.newText, 'include $1/}');

  const prefix = cursor('<p>dede|');
  await client.open(uri, prefix.text);
  const catalogue = await client.request(CompletionRequest.type, { textDocument: { uri }, position: prefix.position });
  assert.equal(catalogue.items.length, 82);
  assert.equal(new Set(catalogue.items.map((i) => i.label)).size, 82);
  for (const i of catalogue.items) {
    assert.equal(i.kind, 15);
    assert.doesNotMatch(i.textEdit.newText.replace(/\\[$}\\]/g, ''), /[$]/, `${i.label}: dollars escaped`);
  }
});

test('hover: tags, attributes, fields and the rule of a diagnostic', async () => {
  const cases = [
    ["{dede:arc|list row='5'}[field:title/]{/dede:arclist}", /\{dede:arclist\}[\s\S]*A list of documents[\s\S]*orderby='default'/],
    ["{dede:arclist or|derby='hot'}[field:title/]{/dede:arclist}", /Accepted values:.*`pubdate`[\s\S]*sortrank/],
    ["{dede:arclist}[field:arc|url/]{/dede:arclist}", /field:arcurl[\s\S]*URL/],
    ["{dede:global.cfg_web|name/}", /site's name/],
    ["{dede:arclist or|derby='desc'}[field:title/]{/dede:arclist}", /^# bad-value[\s\S]*Accepted values/],
  ];
  let k = 0;
  for (const [marked, want] of cases) {
    const { text, position } = cursor(marked);
    const uri = ws.uri(`hover${++k}.htm`);
    await client.open(uri, text);
    const hover = await client.request(HoverRequest.type, { textDocument: { uri }, position });
    assert.equal(hover.contents.kind, 'markdown');
    assert.match(hover.contents.value, want, marked);
  }
  const uri = ws.uri('hover-none.htm');
  await client.open(uri, '<p>plain text</p>');
  assert.equal(await client.request(HoverRequest.type, { textDocument: { uri }, position: { line: 0, character: 4 } }), null);
});

test('outline, folding and matching tags', async () => {
  const uri = ws.uri('outline.htm');
  const text = [
    "<p>中文</p>{dede:channelartlist row='2'}",
    '<h2>{dede:field.typename/}</h2>',
    "{dede:arclist titlelen='20'}",
    '<li>[field:title/]</li>',
    '{/dede:arclist}',
    '{/dede:channelartlist}',
  ].join('\n');
  await client.open(uri, text);
  const symbols = await client.request(DocumentSymbolRequest.type, { textDocument: { uri } });
  const shape = (s) => [s.name, s.range.start.line, s.range.start.character, (s.children ?? []).map(shape)];
  assert.deepEqual(symbols.map(shape), [
    ['{dede:channelartlist}', 0, 9, [
      ['{dede:field.typename}', 1, 4, []],
      ['{dede:arclist}', 2, 0, [['[field:title]', 3, 4, []]]],
    ]],
  ]);
  assert.equal(symbols[0].detail, "row='2'");
  const folds = await client.request(FoldingRangeRequest.type, { textDocument: { uri } });
  assert.deepEqual(folds.map((f) => [f.startLine, f.endLine]).sort(), [[0, 4], [2, 3]]);
  const marks = await client.request(DocumentHighlightRequest.type, { textDocument: { uri }, position: { line: 4, character: 5 } });
  assert.deepEqual(marks.map((m) => [m.range.start.line, m.range.start.character, m.range.end.character]),
    [[2, 0, 13], [4, 0, 14]]);
});

test('{dede:include} as a link and a definition', async () => {
  const uri = ws.uri('tpl/default/index.htm');
  await client.open(uri, "中{dede:include filename='head.htm'/}\n{dede:include filename='missing.htm'/}");
  const links = await client.request(DocumentLinkRequest.type, { textDocument: { uri } });
  assert.deepEqual(links.map((l) => [l.range.start.character, l.range.end.character, l.target]),
    [[25, 33, ws.uri('tpl/head.htm')]]);
  const target = await client.request(DefinitionRequest.type, { textDocument: { uri }, position: { line: 0, character: 28 } });
  assert.equal(target.uri, ws.uri('tpl/head.htm'));
  assert.equal(await client.request(DefinitionRequest.type, { textDocument: { uri }, position: { line: 1, character: 28 } }), null);
});

test('a client that offers UTF-8 gets byte columns, in diagnostics and in changes', async () => {
  const utf8 = await startServer({ capabilities: { general: { positionEncodings: ['utf-8', 'utf-16'] } } });
  assert.equal(utf8.init.capabilities.positionEncoding, 'utf-8');
  const uri = ws.uri('bytes.htm');
  const text = "<p>中文😀𠀀</p>{dede:arclist orderby='desc'}[field:title/]{/dede:arclist}";
  assert.deepEqual(spans(await utf8.open(uri, text)), [['bad-value', 0, 35, 0, 49]]);
  // Three bytes of '中' typed at byte 3.
  const got = await utf8.change(uri, [{ range: { start: { line: 0, character: 3 }, end: { line: 0, character: 3 } }, text: '中' }]);
  assert.deepEqual(spans(got), [['bad-value', 0, 38, 0, 52]]);
  assert.equal(await utf8.stop(), 0);
});
