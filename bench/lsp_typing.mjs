// The language server under typing, driven by the protocol's own client
// library: the time from a typed change to its published diagnostics on a
// 100 KB template, and the memory an open document costs. Run after
// tools/lib/test-lsp.sh has installed tests/lsp/node_modules:
//   node bench/lsp_typing.mjs [CHANGES] [DOCUMENTS]
import { readFileSync } from 'node:fs';
import { performance } from 'node:perf_hooks';
import { startServer, workspace } from '../tests/lsp/client.mjs';

const changes = Number(process.argv[2] || 400);
const documents = Number(process.argv[3] || 20);

// A stock-like template of about 100 KB: Chinese text, blocks with fields, a
// few faults, so that every change is checked with findings to publish.
function template(size) {
  const parts = [
    '<div class="news"><h2>{dede:field.typename/} 最新文章</h2>\n<ul>\n',
    "{dede:arclist row='10' titlelen='40' orderby='pubdate' typeid='3'}\n",
    '  <li><a href="[field:arcurl/]" title="[field:fulltitle/]">[field:title/]</a> <span>[field:pubdate function="MyDate(\'m-d\',@me)"/]</span></li>\n',
    '{/dede:arclist}\n</ul>\n<p>网站简介：这里是一段较长的中文说明文字，用来模拟真实模板里的正文内容。</p>\n',
    "{dede:channel type='top' row='8'}<a href='[field:typelink/]'>[field:typename/]</a>{/dede:channel}\n",
  ];
  const fault = "{dede:arclist orderby='desc' row='5'}<li>[field:title/]</li>{/dede:arclist}\n</div>\n";
  let text = '';
  let k = 0;
  while (Buffer.byteLength(text) < size) text += parts.join('') + (k++ % 8 === 0 ? fault : '</div>\n');
  return text;
}

// CPU time (user + system) the process has used, in ms.
const cpuMs = (pid) => {
  const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return ((Number(fields[11]) + Number(fields[12])) * 1000) / 100;
};
const rssKb = (pid) => Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const quantile = (xs, q) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(s.length * q))]; };

const ws = workspace();
const client = await startServer();
const text = template(100 * 1024);
const bytes = Buffer.byteLength(text);
const lines = text.split('\n').length;
const uri = ws.uri('index.htm');
const first = await client.open(uri, text);

// Typing: one character a change, at a line that moves through the file,
// each change sent when the previous one's diagnostics have come.
const times = [];
const cpuBefore = cpuMs(client.server.pid);
for (let k = 0; k < changes; k++) {
  const line = (k * 37) % (lines - 1);
  const t0 = performance.now();
  await client.change(uri, [{ range: { start: { line, character: 0 }, end: { line, character: 0 } }, text: k % 2 ? '中' : ' ' }]);
  times.push(performance.now() - t0);
}

const cpuPerChange = (cpuMs(client.server.pid) - cpuBefore) / changes;

// Memory: RSS before and after opening more documents of the same size.
const before = rssKb(client.server.pid);
for (let d = 0; d < documents; d++) await client.open(ws.uri(`page${d}.htm`), template(100 * 1024 + d));
const after = rssKb(client.server.pid);
const perDocument = ((after - before) * 1024) / documents;
await client.stop();

console.log(`template: ${bytes} bytes, ${lines} lines, ${first.length} diagnostics`);
console.log(`typed change -> published diagnostics, ${changes} changes: median ${median(times).toFixed(2)} ms, ` +
  `p90 ${quantile(times, 0.9).toFixed(2)} ms, max ${Math.max(...times).toFixed(2)} ms`);
console.log(`server CPU per change (user + system, 10 ms ticks over all changes): ${cpuPerChange.toFixed(2)} ms`);
console.log(`memory per open document (${documents} more opened): ${(perDocument / 1024).toFixed(0)} KiB = ` +
  `${(perDocument / bytes).toFixed(2)}x its size (RSS ${before} -> ${after} KiB)`);
