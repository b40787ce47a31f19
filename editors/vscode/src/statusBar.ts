// The charset and page kind the checker assumes for the open template, from
// the server's tagwright/documentInfo request, in the status bar.
import * as vscode from 'vscode';
import type { LanguageClient } from 'vscode-languageclient/node';

export interface DocumentInfo {
  charset: string;
  page: string;
  pageReason: string;
  configuration?: string;
}

export async function documentInfo(client: LanguageClient, document: vscode.TextDocument): Promise<DocumentInfo | undefined> {
  if (!client.isRunning()) return undefined;
  try {
    return await client.sendRequest<DocumentInfo>('tagwright/documentInfo', { textDocument: { uri: document.uri.toString() } });
  } catch {
    return undefined; // not open on the server (yet)
  }
}

// VS Code names GBK "gbk"; older releases have no TextDocument.encoding.
function editorEncoding(document: vscode.TextDocument): string | undefined {
  const encoding = (document as unknown as { encoding?: string }).encoding;
  return typeof encoding === 'string' ? encoding.toLowerCase() : undefined;
}

// Only text beyond ASCII reads differently in GBK and UTF-8.
export function encodingMismatch(info: DocumentInfo, document: vscode.TextDocument): boolean {
  const encoding = editorEncoding(document);
  if (!encoding || !/[^\x00-\x7f]/.test(document.getText())) return false;
  if (info.charset === 'gbk') return !['gbk', 'gb2312', 'gb18030', 'cp936'].includes(encoding);
  return !['utf8', 'utf8bom', 'utf-8'].includes(encoding);
}

export class StatusBar implements vscode.Disposable {
  private readonly item = vscode.window.createStatusBarItem('tagwright.documentInfo', vscode.StatusBarAlignment.Right, 100);
  private timer: NodeJS.Timeout | undefined;
  last: DocumentInfo | undefined;

  constructor(private readonly client: () => LanguageClient | undefined) {
    this.item.name = 'Tagwright';
    this.item.command = 'tagwright.showDocumentInfo';
  }

  // Asks again a little later (the server answers after it checked the text).
  schedule(delay = 150): void {
    if (this.timer) clearTimeout(this.timer);
    this.timer = setTimeout(() => void this.update(), delay);
  }

  async update(): Promise<void> {
    const editor = vscode.window.activeTextEditor;
    const client = this.client();
    const enabled = vscode.workspace.getConfiguration('tagwright').get<boolean>('statusBar', true);
    if (!enabled || !editor || editor.document.languageId !== 'html' || !client) {
      this.item.hide();
      this.shown = false;
      return;
    }
    const document = editor.document;
    const info = await documentInfo(client, document);
    if (vscode.window.activeTextEditor?.document !== document) return;
    this.last = info;
    if (!info) {
      this.item.hide();
      this.shown = false;
      return;
    }
    const mismatch = encodingMismatch(info, document);
    this.item.text = `${mismatch ? '$(warning) ' : ''}DedeCMS ${info.charset.toUpperCase()} · ${info.page}`;
    const tooltip = new vscode.MarkdownString();
    tooltip.appendMarkdown(`**Tagwright** checks this template as **${info.charset.toUpperCase()}**, a **${info.page}** page (${info.pageReason}).`);
    if (info.configuration) tooltip.appendMarkdown(`\n\nSettings from \`${info.configuration}\`.`);
    if (mismatch) {
      tooltip.appendMarkdown(
        `\n\nThe editor opened the file as \`${editorEncoding(document)}\`: set \`"files.encoding": "${info.charset === 'gbk' ? 'gbk' : 'utf8'}"\` for this site's HTML files and reopen it.`,
      );
    }
    this.item.tooltip = tooltip;
    this.item.backgroundColor = mismatch ? new vscode.ThemeColor('statusBarItem.warningBackground') : undefined;
    this.item.show();
    this.shown = true;
  }

  // What the item shows now ('' when hidden).
  get text(): string {
    return this.shown ? this.item.text : '';
  }

  private shown = false;

  dispose(): void {
    if (this.timer) clearTimeout(this.timer);
    this.item.dispose();
  }
}
