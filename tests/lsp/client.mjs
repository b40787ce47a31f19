// Starts `tagwright-cli lsp` and talks to it through the protocol's own client
// library (vscode-languageserver-protocol), as an editor would.
import { spawn } from 'node:child_process';
import { mkdtempSync, writeFileSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { pathToFileURL } from 'node:url';
import lsp from 'vscode-languageserver-protocol/node';

const {
  createProtocolConnection, StreamMessageReader, StreamMessageWriter, InitializeRequest,
  InitializedNotification, DidOpenTextDocumentNotification, DidChangeTextDocumentNotification,
  PublishDiagnosticsNotification, ShutdownRequest, ExitNotification,
} = lsp;
export { lsp };

// The server's command: TAGWRIGHT_CLI or the native build of this checkout.
export const serverCommand = process.env.TAGWRIGHT_CLI ||
  new URL('../../build/native/cli/tagwright-cli', import.meta.url).pathname;

// A scratch folder with `files` ({relative path: string or Buffer}) written in it.
export function workspace(files = {}) {
  const root = mkdtempSync(join(tmpdir(), 'tagwright-lsp-'));
  for (const [name, content] of Object.entries(files)) {
    mkdirSync(dirname(join(root, name)), { recursive: true });
    writeFileSync(join(root, name), content);
  }
  return { root, uri: (name) => pathToFileURL(join(root, name)).href };
}

// A started server with an initialized connection. `capabilities` and
// `initOptions` go into initialize as given.
export async function startServer({ capabilities, locale = 'en', args = ['lsp', '--stdio'], initializationOptions } = {}) {
  const server = spawn(serverCommand, args, { stdio: ['pipe', 'pipe', 'pipe'] });
  let stderr = '';
  server.stderr.on('data', (d) => { stderr += d; });
  const exited = new Promise((resolve) => server.on('exit', (code) => resolve(code)));
  const conn = createProtocolConnection(new StreamMessageReader(server.stdout), new StreamMessageWriter(server.stdin));
  const published = new Map();
  const waiting = new Map();
  conn.onNotification(PublishDiagnosticsNotification.type, (p) => {
    published.set(p.uri, p);
    for (const [key, w] of waiting) {
      if (w.uri === p.uri && (w.version === undefined || p.version === w.version)) {
        waiting.delete(key);
        w.resolve(p.diagnostics);
      }
    }
  });
  conn.listen();
  // A server that dies fails every wait instead of leaving it hanging.
  exited.then((code) => {
    for (const [k, w] of waiting) {
      waiting.delete(k);
      w.reject(new Error(`server exited (${code}): ${stderr.slice(-2000)}`));
    }
  });
  const init = await conn.sendRequest(InitializeRequest.type, {
    processId: process.pid, rootUri: null, workspaceFolders: null, locale, initializationOptions,
    capabilities: capabilities ?? {
      general: { positionEncodings: ['utf-16'] },
      textDocument: {
        publishDiagnostics: { relatedInformation: true },
        completion: { completionItem: { snippetSupport: true } },
        hover: { contentFormat: ['markdown', 'plaintext'] },
        documentSymbol: { hierarchicalDocumentSymbolSupport: true },
      },
    },
  });
  conn.sendNotification(InitializedNotification.type, {});
  let version = 0;
  let key = 0;
  const client = {
    server, conn, init, exited, stderr: () => stderr,
    // Diagnostics of `uri` at document version `v` (any version when undefined).
    diagnostics(uri, v) {
      const have = published.get(uri);
      if (have && (v === undefined || have.version === v)) return Promise.resolve(have.diagnostics);
      return new Promise((resolve, reject) => waiting.set(++key, { uri, version: v, resolve, reject }));
    },
    open(uri, text) {
      published.delete(uri);
      const v = ++version;
      conn.sendNotification(DidOpenTextDocumentNotification.type,
        { textDocument: { uri, languageId: 'html', version: v, text } });
      return client.diagnostics(uri, v);
    },
    change(uri, contentChanges) {
      const v = ++version;
      conn.sendNotification(DidChangeTextDocumentNotification.type,
        { textDocument: { uri, version: v }, contentChanges });
      return client.diagnostics(uri, v);
    },
    request(type, params) { return conn.sendRequest(type, params); },
    // Shutdown and exit; the server's exit status.
    async stop() {
      await conn.sendRequest(ShutdownRequest.type);
      conn.sendNotification(ExitNotification.type);
      return client.waitExit();
    },
    async waitExit(ms = 5000) {
      const code = await Promise.race([exited, new Promise((r) => setTimeout(r, ms, 'still running').unref())]);
      server.kill();
      conn.dispose();
      return code;
    },
  };
  return client;
}

// Raw bytes to a fresh server and every message it writes back, until it
// exits (the input is closed after `bytes`, unless `keepOpen`).
export function rawSession(chunks, { keepOpen = false, timeout = 10000 } = {}) {
  return new Promise((resolve, reject) => {
    const server = spawn(serverCommand, ['lsp'], { stdio: ['pipe', 'pipe', 'pipe'] });
    let out = Buffer.alloc(0);
    server.stdout.on('data', (d) => { out = Buffer.concat([out, d]); });
    server.stdin.on('error', () => {});
    const timer = setTimeout(() => { server.kill('SIGKILL'); reject(new Error('server still running')); }, timeout);
    server.on('exit', (code, signal) => {
      clearTimeout(timer);
      resolve({ code, signal, messages: parseMessages(out) });
    });
    for (const chunk of chunks) server.stdin.write(chunk);
    if (!keepOpen) server.stdin.end();
  });
}

export function frame(body) {
  const bytes = Buffer.from(typeof body === 'string' ? body : JSON.stringify(body));
  return Buffer.concat([Buffer.from(`Content-Length: ${bytes.length}\r\n\r\n`), bytes]);
}

export function parseMessages(buffer) {
  const messages = [];
  let at = 0;
  while (at < buffer.length) {
    const end = buffer.indexOf('\r\n\r\n', at);
    if (end < 0) break;
    const length = Number(/Content-Length: (\d+)/.exec(buffer.subarray(at, end).toString())[1]);
    messages.push(JSON.parse(buffer.subarray(end + 4, end + 4 + length).toString()));
    at = end + 4 + length;
  }
  return messages;
}

// [line, character] pairs of the start and end of each diagnostic, with its code.
export const spans = (diagnostics) => diagnostics.map((d) =>
  [d.code, d.range.start.line, d.range.start.character, d.range.end.line, d.range.end.character]);
