// The protocol's lifecycle and what a broken client sends: the server answers
// with a JSON-RPC error or ends cleanly, never crashes or hangs.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { startServer, rawSession, frame, workspace, serverCommand, spans } from './client.mjs';

const init = (id, capabilities = {}) =>
  frame({ jsonrpc: '2.0', id, method: 'initialize', params: { processId: null, rootUri: null, capabilities } });
const exit = frame({ jsonrpc: '2.0', method: 'exit' });
const shutdown = (id) => frame({ jsonrpc: '2.0', id, method: 'shutdown' });

test('position encoding: UTF-16 unless the client offers UTF-8', async () => {
  const cases = [
    [undefined, 'utf-16'],
    [['utf-16'], 'utf-16'],
    [['utf-32', 'utf-16'], 'utf-16'],
    [['utf-16', 'utf-8'], 'utf-8'],
    [['utf-8'], 'utf-8'],
  ];
  for (const [offered, expected] of cases) {
    const general = offered ? { positionEncodings: offered } : {};
    const { code, messages } = await rawSession([init(1, { general }), shutdown(2), exit]);
    assert.equal(messages[0].result.capabilities.positionEncoding, expected, `offered ${offered}`);
    assert.equal(code, 0);
  }
});

test('exit status: 0 after shutdown, 1 without it or when the client vanishes', async () => {
  assert.equal((await rawSession([init(1), shutdown(2), exit])).code, 0);
  assert.equal((await rawSession([init(1), exit])).code, 1);
  assert.equal((await rawSession([init(1)])).code, 1, 'input closed without exit');
  assert.equal((await rawSession([])).code, 1, 'nothing at all');
  const client = await startServer();
  assert.equal(await client.stop(), 0);
});

test('errors: before initialize, unknown methods, after shutdown, documents never opened', async () => {
  const hover = (id) => frame({ jsonrpc: '2.0', id, method: 'textDocument/hover',
    params: { textDocument: { uri: 'file:///never.htm' }, position: { line: 0, character: 0 } } });
  const { code, messages } = await rawSession([
    hover(1), init(2), init(3),
    frame({ jsonrpc: '2.0', id: 4, method: 'workspace/noSuchThing', params: {} }),
    frame({ jsonrpc: '2.0', method: '$/noSuchNotification', params: {} }),
    hover(5),
    frame({ jsonrpc: '2.0', id: 6, method: 'textDocument/hover', params: { position: 3 } }),
    shutdown(7), hover(8), exit,
  ]);
  const errors = Object.fromEntries(messages.filter((m) => m.error).map((m) => [m.id, m.error.code]));
  assert.deepEqual(errors, { 1: -32002, 3: -32600, 4: -32601, 5: -32602, 6: -32602, 8: -32600 });
  assert.equal(messages.find((m) => m.id === 7).result, null);
  assert.equal(code, 0);
});

test('malformed input: bad headers, bad JSON and non-requests get errors, and reading goes on', async () => {
  const { code, messages } = await rawSession([
    init(1),
    Buffer.from('Content-Type: text/plain\r\n\r\n'),
    Buffer.from('Content-Length: twelve\r\n\r\n'),
    frame('{"jsonrpc": "2.0", "id": 2, "method": '),
    frame('[1, 2, 3]'),
    frame('{"jsonrpc": "2.0", "id": {"no": "object ids"}, "method": "shutdown"}'),
    frame('"\\ud800 lone surrogate"'),
    Buffer.from('Content-Length: 99999999999999999999999\r\n\r\n'),
    Buffer.from('garbage without any header\r\n\r\n'),
    shutdown(3), exit,
  ]);
  const withoutId = messages.filter((m) => m.error && m.id === null).map((m) => m.error.code);
  assert.ok(withoutId.includes(-32700), 'a parse error for the bad JSON');
  assert.ok(withoutId.includes(-32600), 'an invalid request for the array');
  assert.equal(messages.find((m) => m.id === 3)?.result, null, 'shutdown still answered');
  assert.equal(code, 0);
});

test('a body cut short by the end of the input ends the server', async () => {
  const { code, signal } = await rawSession([init(1), Buffer.from('Content-Length: 500\r\n\r\n{"jsonrpc"')]);
  assert.equal(signal, null);
  assert.equal(code, 1);
});

// Like every command, a standard output that cannot be written gives status 2.
test('a client that vanishes while the server writes: a clean exit', async () => {
  const server = spawn(serverCommand, ['lsp'], { stdio: ['pipe', 'pipe', 'ignore'] });
  const exited = new Promise((resolve) => server.on('exit', (code, signal) => resolve({ code, signal })));
  server.stdin.on('error', () => {});
  server.stdout.destroy();
  const open = (k) => frame({ jsonrpc: '2.0', method: 'textDocument/didOpen',
    params: { textDocument: { uri: `file:///v${k}.htm`, languageId: 'html', version: 1, text: '{dede:x/}'.repeat(1000) } } });
  server.stdin.write(init(1));
  for (let k = 0; k < 50; k++) server.stdin.write(open(k));
  server.stdin.end();
  assert.deepEqual(await exited, { code: 2, signal: null });
});

// LSP_BIG_MB sets the size (the sanitizer build, ten times slower, runs 5).
const bigMb = Number(process.env.LSP_BIG_MB || 50);
test(`a ${bigMb} MB document is read, checked and changed`, { timeout: 170000 }, async () => {
  const { uri } = workspace();
  const client = await startServer();
  const row = "{dede:arclist row='8' orderby='pubdate'}<li>[field:title/]</li>{/dede:arclist}\n";
  const rows = Math.ceil(bigMb * 1e6 / row.length);
  const text = '<p>中文😀</p>' + row.repeat(rows) + "{dede:arclist orderby='desc'/}";
  const big = uri('big.htm');
  const found = await client.open(big, text);
  assert.deepEqual(spans(found), [['bad-value', rows, 14, rows, 28]]);
  const after = await client.change(big, [{ range: { start: { line: 0, character: 0 }, end: { line: 0, character: 0 } }, text: '{dede:channel type=x/}\n' }]);
  assert.deepEqual(spans(after), [['bad-value', 0, 14, 0, 20], ['bad-value', rows + 1, 14, rows + 1, 28]]);
  assert.equal(await client.stop(), 0);
});
