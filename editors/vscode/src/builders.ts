// The window's builders as one command: pick a builder, answer its fields
// (input boxes) and lists (quick picks with the window's captions), and the
// block that `tagwright-cli build` writes is inserted at the cursor.
import { execFile } from 'child_process';
import * as vscode from 'vscode';

export interface BuilderItem {
  caption: string;
  value?: string;
  arg: string;
}

export interface BuilderOption {
  name: string;
  kind: 'field' | 'list';
  help: string;
  start: string | number;
  items?: BuilderItem[];
}

export interface Builder {
  name: string;
  help: string;
  options: BuilderOption[];
}

const kMaxOutput = 64 * 1024 * 1024;

function run(cli: string, args: string[]): Promise<{ stdout: Buffer; stderr: string }> {
  return new Promise((resolve, reject) => {
    execFile(cli, args, { encoding: 'buffer', maxBuffer: kMaxOutput, timeout: 30000, windowsHide: true }, (error, stdout, stderr) => {
      const message = stderr.toString('utf8').trim();
      if (error) reject(new Error(message || error.message));
      else resolve({ stdout, stderr: message });
    });
  });
}

export async function describeBuilders(cli: string): Promise<Builder[]> {
  const { stdout } = await run(cli, ['build', '--describe']);
  return (JSON.parse(stdout.toString('utf8')) as { builders: Builder[] }).builders;
}

// The arguments of `tagwright-cli build` for the answers given (option name to
// the text typed or the item's arg), in the order the builder describes them.
export function buildArguments(builder: Builder, answers: Record<string, string>): string[] {
  const args = ['build', builder.name];
  for (const option of builder.options) {
    if (Object.prototype.hasOwnProperty.call(answers, option.name)) args.push(`--${option.name}=${answers[option.name]}`);
  }
  return args;
}

// What `tagwright-cli build` writes (UTF-8; CR LF line ends as the window),
// and the notice it prints when it filled in a field by itself.
export async function buildText(cli: string, builder: Builder, answers: Record<string, string>) {
  const { stdout, stderr } = await run(cli, buildArguments(builder, answers));
  return { text: stdout.toString('utf8'), notice: stderr.replace(/^tagwright-cli build: /, '') };
}

// Asks for every option; only the options the user changed from the
// window's start state are returned, as the window applies only what is
// typed or picked. undefined: cancelled.
async function askOptions(builder: Builder): Promise<Record<string, string> | undefined> {
  const answers: Record<string, string> = {};
  const asked = builder.options;
  let step = 0;
  for (const option of asked) {
    step += 1;
    const title = `${builder.name}: ${option.help} (${step}/${asked.length})`;
    if (option.kind === 'field') {
      const start = String(option.start ?? '');
      const typed = await vscode.window.showInputBox({ title, prompt: `--${option.name}`, value: start, ignoreFocusOut: true });
      if (typed === undefined) return undefined;
      if (typed !== start) answers[option.name] = typed;
      continue;
    }
    const items = (option.items ?? []).map((item, index) => ({
      label: item.caption === '' ? '(empty)' : item.caption,
      description: item.value,
      picked: index === option.start,
      index,
    }));
    const first = Number(option.start) || 0;
    const ordered = [items[first], ...items.filter((_, i) => i !== first)].filter(Boolean);
    const picked = await vscode.window.showQuickPick(ordered, { title, placeHolder: `--${option.name}`, ignoreFocusOut: true, matchOnDescription: true });
    if (picked === undefined) return undefined;
    if (picked.index !== first) answers[option.name] = option.items![picked.index].arg;
  }
  return answers;
}

// The command `tagwright.build` (builderName?, answers?): a key binding or a
// script may name the builder (no quick pick of builders) and give the
// answers (no prompts: the options not given keep the window's start values;
// a list takes an item's caption or value). Returns the inserted text, or
// undefined when nothing was inserted.
export async function buildCommand(cli: string, builderName?: string, given?: Record<string, string>): Promise<string | undefined> {
  const editor = vscode.window.activeTextEditor;
  if (!editor) {
    void vscode.window.showWarningMessage('Tagwright: open a template to insert a builder block into.');
    return undefined;
  }
  let builders: Builder[];
  try {
    builders = await describeBuilders(cli);
  } catch (error) {
    void vscode.window.showErrorMessage(`Tagwright: cannot read the builders from tagwright-cli: ${(error as Error).message}`);
    return undefined;
  }
  let builder = builders.find((b) => b.name === builderName);
  if (!builder) {
    const picked = await vscode.window.showQuickPick(
      builders.map((b) => ({ label: b.name, detail: b.help, builder: b })),
      { title: 'Tagwright: insert a builder block', placeHolder: 'builder', matchOnDetail: true },
    );
    if (!picked) return undefined;
    builder = picked.builder;
  }
  const answers = given ?? (await askOptions(builder));
  if (!answers) return undefined;
  let result: { text: string; notice: string };
  try {
    result = await buildText(cli, builder, answers);
  } catch (error) {
    void vscode.window.showErrorMessage(`Tagwright: ${(error as Error).message}`);
    return undefined;
  }
  // The editor writes the block with the document's line ends: CR LF as the
  // window in a CR LF document, LF in an LF one.
  const done = await editor.edit((edit) => {
    for (const selection of editor.selections) edit.replace(selection, result.text);
  });
  if (!done) return undefined;
  if (result.notice) void vscode.window.showInformationMessage(`Tagwright: ${result.notice}`);
  return result.text;
}
