// Where tagwright-cli is: the setting tagwright.serverPath, else the binary
// shipped inside the platform's package (bin/tagwright-cli, bin/tagwright-cli.exe).
import * as fs from 'fs';
import * as vscode from 'vscode';

export function serverPath(context: vscode.ExtensionContext): string {
  const configured = vscode.workspace.getConfiguration('tagwright').get<string>('serverPath', '').trim();
  if (configured) return configured;
  const name = process.platform === 'win32' ? 'tagwright-cli.exe' : 'tagwright-cli';
  return context.asAbsolutePath(`bin/${name}`);
}

// A message for a server binary that cannot start, or undefined when it can.
export function serverProblem(path: string): string | undefined {
  try {
    fs.accessSync(path, process.platform === 'win32' ? fs.constants.F_OK : fs.constants.X_OK);
    return undefined;
  } catch {
    return `Tagwright: cannot run the language server at '${path}'. This package may be for another platform; set "tagwright.serverPath" to a tagwright-cli for this machine.`;
  }
}
