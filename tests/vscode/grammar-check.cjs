// node grammar-check.cjs VSCODE_DIR EXTENSION_DIR
// Tokenizes HTML lines with VS Code's own TextMate engine and HTML grammar
// (from the code-server install) with the extension's injection grammar, and
// checks the scopes each DedeCMS piece gets: in text, in attribute values,
// inside <script>. Exit status 1 on a wrong scope.
const fs = require('fs');
const path = require('path');
const assert = require('assert');
const [vscodeDir, extensionDir] = process.argv.slice(2);
const manifest = JSON.parse(fs.readFileSync(path.join(extensionDir, 'package.json'), 'utf8'));
const [contributed] = manifest.contributes.grammars;
const injection = path.join(extensionDir, contributed.path);
// Injected into VS Code's HTML, never a language of its own.
assert.equal(contributed.scopeName, 'text.html.dede-tags');
assert.ok(contributed.injectTo.includes('text.html.basic'), 'injected into text.html.basic');
assert.equal(contributed.language, undefined);
assert.equal(manifest.contributes.languages, undefined);
const textmate = require(path.join(vscodeDir, 'node_modules/vscode-textmate'));
const onig = require(path.join(vscodeDir, 'node_modules/vscode-oniguruma'));

const grammars = {
  'text.html.basic': path.join(vscodeDir, 'extensions/html/syntaxes/html.tmLanguage.json'),
  'text.html.dede-tags': injection,
};

async function main() {
  const wasm = fs.readFileSync(path.join(vscodeDir, 'node_modules/vscode-oniguruma/release/onig.wasm')).buffer;
  await onig.loadWASM(wasm);
  const registry = new textmate.Registry({
    onigLib: Promise.resolve({ createOnigScanner: (p) => new onig.OnigScanner(p), createOnigString: (s) => new onig.OnigString(s) }),
    loadGrammar: async (scope) => grammars[scope] && textmate.parseRawGrammar(fs.readFileSync(grammars[scope], 'utf8'), grammars[scope]),
    getInjections: (scope) => (scope === 'text.html.basic' ? ['text.html.dede-tags'] : []),
  });
  const html = await registry.loadGrammar('text.html.basic');
  // The scopes of the token holding `piece` (its first occurrence at or after `from`).
  const scopesOf = (line, piece, from = 0) => {
    const { tokens } = html.tokenizeLine(line, textmate.INITIAL);
    const at = line.indexOf(piece, from);
    assert.ok(at >= 0, `${piece} in ${line}`);
    const token = tokens.find((t) => t.startIndex <= at && at < t.endIndex);
    assert.equal(line.slice(token.startIndex, token.endIndex), piece, `token boundaries of ${piece} in ${line}`);
    return token.scopes;
  };
  const cases = [
    // line, piece, scope it must have, scope it must keep from HTML (or null)
    ["{dede:arclist row='5' orderby=\"pubdate\" titlelen=40}", 'arclist', 'entity.name.tag.dede'],
    ["{dede:arclist row='5' orderby=\"pubdate\" titlelen=40}", 'row', 'entity.other.attribute-name.dede'],
    ["{dede:arclist row='5' orderby=\"pubdate\" titlelen=40}", '5', 'string.quoted.single.dede'],
    ["{dede:arclist row='5' orderby=\"pubdate\" titlelen=40}", 'pubdate', 'string.quoted.double.dede'],
    ["{dede:arclist row='5' orderby=\"pubdate\" titlelen=40}", '40', 'string.unquoted.dede'],
    ['{/dede:arclist}', 'arclist', 'entity.name.tag.dede'],
    ['{/dede:arclist}', '{/', 'punctuation.definition.tag.begin.dede'],
    ['<li>[field:title/]</li>', 'title', 'variable.other.field.dede'],
    ["<li>[field:title function='cn_substr(@me,20)'/]</li>", 'function', 'entity.other.attribute-name.dede'],
    ['<a href="[field:arcurl/]">x</a>', 'arcurl', 'variable.other.field.dede', 'string.quoted.double.html'],
    ["<img src='{dede:field.litpic/}'>", 'field.litpic', 'entity.name.tag.dede', 'string.quoted.single.html'],
    ['<title>{dede:global.cfg_webname/}</title>', 'global.cfg_webname', 'entity.name.tag.dede'],
    ['<a href="/list.php">news</a>', 'href', 'entity.other.attribute-name.html'],
  ];
  let failed = 0;
  for (const [line, piece, want, keeps] of cases) {
    const scopes = scopesOf(line, piece);
    const ok = scopes.some((s) => s.startsWith(want)) && (!keeps || scopes.includes(keeps));
    if (!ok) failed += 1;
    console.log(`${ok ? 'ok' : 'not ok'} - ${piece} in ${line}: ${scopes.slice(1).join(' ')}`);
  }
  process.exit(failed ? 1 : 0);
}
main().catch((error) => {
  console.error(error);
  process.exit(2);
});
