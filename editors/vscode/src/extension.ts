// Tagwright in VS Code: tagwright-cli's language server on HTML templates
// (alongside VS Code's own HTML features), the builders as a command and the
// checker's view of the open template in the status bar.
import * as vscode from 'vscode';
import { DidChangeConfigurationNotification, LanguageClient, LanguageClientOptions, ServerOptions, TransportKind } from 'vscode-languageclient/node';
import { buildCommand } from './builders';
import { serverPath, serverProblem } from './server';
import { serverKeys, serverSettings } from './settings';
import { StatusBar, documentInfo } from './statusBar';

let client: LanguageClient | undefined;

async function startClient(context: vscode.ExtensionContext): Promise<LanguageClient | undefined> {
  const command = serverPath(context);
  const problem = serverProblem(command);
  if (problem) {
    void vscode.window.showErrorMessage(problem);
    return undefined;
  }
  const serverOptions: ServerOptions = { command, args: ['lsp'], transport: TransportKind.stdio };
  const clientOptions: LanguageClientOptions = {
    documentSelector: [
      { scheme: 'file', language: 'html' },
      { scheme: 'untitled', language: 'html' },
    ],
    initializationOptions: serverSettings(),
  };
  const started = new LanguageClient('tagwright', 'Tagwright', serverOptions, clientOptions);
  try {
    await started.start();
  } catch (error) {
    // The commands and the status bar still work; the output channel has the details.
    void vscode.window.showErrorMessage(`Tagwright: the language server '${command}' did not start: ${(error as Error).message}`);
    return undefined;
  }
  return started;
}

export async function activate(context: vscode.ExtensionContext) {
  const statusBar = new StatusBar(() => client);
  context.subscriptions.push(statusBar);
  client = await startClient(context);

  const restart = async () => {
    if (client) await client.stop().catch(() => undefined);
    client = await startClient(context);
    statusBar.schedule();
  };

  context.subscriptions.push(
    vscode.commands.registerCommand('tagwright.build', (builder?: string, answers?: Record<string, string>) =>
      buildCommand(serverPath(context), typeof builder === 'string' ? builder : undefined, answers && typeof answers === 'object' ? answers : undefined),
    ),
    vscode.commands.registerCommand('tagwright.restartServer', restart),
    vscode.commands.registerCommand('tagwright.showDocumentInfo', async () => {
      const document = vscode.window.activeTextEditor?.document;
      const info = client && document ? await documentInfo(client, document) : undefined;
      if (info) {
        void vscode.window.showInformationMessage(
          `Tagwright checks this template as ${info.charset.toUpperCase()}, a ${info.page} page (${info.pageReason}).`,
        );
      }
      return info;
    }),
    vscode.workspace.onDidChangeConfiguration(async (event) => {
      if (event.affectsConfiguration('tagwright.serverPath')) return restart();
      if (serverKeys.some((key) => event.affectsConfiguration(key)) && client?.isRunning()) {
        await client.sendNotification(DidChangeConfigurationNotification.type, { settings: { tagwright: serverSettings() } });
      }
      statusBar.schedule(300);
    }),
    vscode.window.onDidChangeActiveTextEditor(() => statusBar.schedule()),
    vscode.languages.onDidChangeDiagnostics((event) => {
      const active = vscode.window.activeTextEditor?.document.uri.toString();
      if (event.uris.some((uri) => uri.toString() === active)) statusBar.schedule();
    }),
  );
  statusBar.schedule();
  return { client: () => client, statusBar };
}

export async function deactivate() {
  if (client) await client.stop();
}
