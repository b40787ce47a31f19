// Neovim as a second, independent client: it sends no snippet support, no
// position encodings and no --stdio. Needs `nvim` (Debian's neovim).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { workspace, serverCommand } from './client.mjs';

const script = new URL('./nvim/check.lua', import.meta.url).pathname;
const gbk = Buffer.concat([Buffer.from('<p>'), Buffer.from([0xd6, 0xd0, 0xce, 0xc4]),
  Buffer.from("</p>{dede:arclist keyword='"), Buffer.from([0xd5, 0x5c]),
  Buffer.from("' row='5'}[field:title/]{/dede:arclist}\n")]);
const ws = workspace({
  'gbk/index.htm': gbk,
  'utf8/index.htm': "<p>中文😀</p>{dede:arclist orderby='desc'}[field:title/]{/dede:arclist}\n{dede:\n",
});

function runNvim(file, expected) {
  const home = join(ws.root, 'nvim-home');
  const env = { ...process.env, TAGWRIGHT_CLI: serverCommand, TAGWRIGHT_EXPECTED: JSON.stringify(expected),
    XDG_DATA_HOME: join(home, 'data'), XDG_STATE_HOME: join(home, 'state'),
    XDG_CACHE_HOME: join(home, 'cache'), XDG_CONFIG_HOME: join(home, 'config') };
  const run = spawnSync('nvim', ['--headless', '--clean', '-n', '-i', 'NONE', '-u', script, join(ws.root, file)],
    { env, encoding: 'utf8', timeout: 60000 });
  assert.equal(run.error, undefined, String(run.error));
  const results = {};
  for (const line of run.stdout.split('\n')) {
    const [tag, ...rest] = line.split(' ');
    if (tag === 'FAIL' || tag === 'ERROR') assert.fail(line);
    if (!tag) continue;
    const value = JSON.parse(rest.join(' '));
    (results[tag] ??= []).push(value);
  }
  assert.equal(run.status, 0, run.stdout + run.stderr);
  return results;
}

test('neovim: a UTF-8 template with an astral character before the fault', () => {
  const r = runNvim('utf8/index.htm', { diagnostics: 2, completion: { line: 1, character: 6 },
    hover: { line: 0, character: 20 }, insert: '<!-- new first line -->', movedTo: 1 });
  assert.deepEqual(r.fileencoding, ['utf-8']);
  // Neovim counts columns in bytes of its buffer; it converts from the UTF-16 the server sent.
  assert.deepEqual(r.diagnostic, [[0, 31, 0, 45, 2, 'bad-value'], [1, 0, 1, 6, 1, 'empty-tag-name']]);
  const [items] = r.completion;
  const arclist = items.find(([label]) => label === 'arclist');
  assert.deepEqual(arclist, ['arclist', 1, 'arclist'], 'plain text without snippet support');
  assert.match(r.hover[0].value, /A list of documents/);
  assert.deepEqual(r.moved, [1]);
});

test('neovim: a GBK template read as GBK, its 0x5C trail byte found', () => {
  const r = runNvim('gbk/index.htm', { diagnostics: 1, completion: { line: 0, character: 23 },
    hover: { line: 0, character: 25 }, insert: 'x', movedTo: 1 });
  assert.match(r.fileencoding[0], /^(gbk|cp936)$/);
  assert.deepEqual(r.diagnostic.map((d) => d.slice(0, 2).concat(d.slice(4))), [[0, 36, 1, 'gbk-backslash']]);
  const [items] = r.completion;
  assert.ok(items.some(([label]) => label === 'keyword'), 'attributes of arclist');
  assert.match(r.hover[0].value, /keyword/);
});
