#!/usr/bin/env bash
# The VS Code extension in the real editor, run by tools/test from the
# repository root: packages the extension (tools/package-vscode), installs the
# linux-x64 .vsix into code-server (VS Code's workbench, from npm, on Node 24
# from npm) as a user would, and runs tests/vscode/runner/suite.js through
# VS Code's extension-test harness in Debian's chromium: diagnostics on a UTF-8
# and a GBK site, a quick fix, completion, hover, settings, a builder.
# The first run installs code-server into a cache (several minutes, once).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
source tools/lib/packages.sh
source tools/lib/vscode-env.sh
started=$(date +%s)
elapsed() { echo "$(($(date +%s) - started)) s"; }

ensure_packages cmake make g++ nlohmann-json3-dev unzip
command -v node >/dev/null || ensure_packages nodejs
command -v npm >/dev/null || ensure_packages npm
vscode_ensure_editor
export PATH="$vscode_node_bin:$PATH"
echo "vscode: editor ready ($(elapsed))"

targets=(linux-x64)
[ -f build/mingw/cli/tagwright-cli.exe ] && targets+=(win32-x64)
tools/package-vscode "${targets[@]}"
version=$(node -p 'require("./editors/vscode/package.json").version')
vsix="build/vscode/tagwright-linux-x64-$version.vsix"

# The packages hold what they need and nothing else.
check_package() {
  local file="$1" binary="$2" listing unexpected
  listing=$(unzip -Z1 "$file")
  for want in extension/package.json extension/out/extension.js "extension/bin/$binary" \
    extension/snippets/tagwright.code-snippets extension/syntaxes/dede-tags.tmLanguage.json; do
    grep -qx "$want" <<<"$listing" || { echo "vscode: $file lacks $want" >&2; return 1; }
  done
  unexpected=$(grep -v -e '^extension/\(package\.json\|readme\.md\|README\.md\|out/extension\.js\|bin/'"$binary"'\|snippets/tagwright\.code-snippets\|syntaxes/dede-tags\.tmLanguage\.json\)$' \
    -e '^\[Content_Types\]\.xml$' -e '^extension\.vsixmanifest$' <<<"$listing" || true)
  [ -z "$unexpected" ] || { echo "vscode: $file holds more than it needs:" >&2; echo "$unexpected" >&2; return 1; }
}
check_package "$vsix" tagwright-cli
zipinfo "$vsix" extension/bin/tagwright-cli | grep -q '^-rwx' || { echo "vscode: bin/tagwright-cli lost its exec bit" >&2; exit 1; }
if [[ " ${targets[*]} " == *" win32-x64 "* ]]; then
  check_package "build/vscode/tagwright-win32-x64-$version.vsix" tagwright-cli.exe
  # The Windows binary itself is tried under Wine by test-cli-exe.sh; here:
  # the package holds a 64-bit Windows program.
  unzip -p "build/vscode/tagwright-win32-x64-$version.vsix" extension/bin/tagwright-cli.exe >"build/vscode/packaged.exe"
  x86_64-w64-mingw32-objdump -f build/vscode/packaged.exe | grep -q 'file format pei-x86-64' || {
    echo "vscode: the win32-x64 package holds no x86-64 Windows program" >&2
    exit 1
  }
  rm -f build/vscode/packaged.exe
fi

# The injection grammar through VS Code's own TextMate engine and HTML grammar.
node tests/vscode/grammar-check.cjs "$vscode_code_server_dir/node_modules/code-server/lib/vscode" editors/vscode >/dev/null || {
  node tests/vscode/grammar-check.cjs "$vscode_code_server_dir/node_modules/code-server/lib/vscode" editors/vscode | grep -v '^ok' >&2
  exit 1
}
echo "vscode: grammar scopes checked"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/tagwright-vscode.XXXXXX")
cleanup() {
  vscode_stop_server
  rm -rf "$tmp"
}
trap cleanup EXIT

vscode_prepare_profile "$tmp"
vscode_install_vsix "$tmp" "$root/$vsix"
echo "vscode: installed $(basename "$vsix") ($(elapsed))"

mkdir -p "$tmp/ws"
cp -r tests/vscode/fixtures/. "$tmp/ws/"
cat >"$tmp/ws/sites.code-workspace" <<'JSON'
{ "folders": [{ "path": "utf8-site" }, { "path": "gbk-site" }] }
JSON

# The test module's outcome comes through this file (code-server hands its
# environment to the extension host).
export TAGWRIGHT_TEST_LOG="$tmp/tests.log" TAGWRIGHT_REPO="$root"
: >"$TAGWRIGHT_TEST_LOG"
vscode_start_server "$tmp"
echo "vscode: code-server at $vscode_server_url ($(elapsed))"

(cd tests/vscode && PUPPETEER_SKIP_DOWNLOAD=1 timeout 600 npm ci --no-audit --no-fund --loglevel=error >/dev/null)
status=0
CHROMIUM_CONFIG="$tmp/chromium" timeout 300 node tests/vscode/run-extension-tests.mjs "$vscode_server_url" \
  "$tmp/ws/sites.code-workspace" "$root/tests/vscode/runner" "$root/tests/vscode/runner/suite.js" || status=$?
cat "$TAGWRIGHT_TEST_LOG"
if [ "$status" -ne 0 ]; then
  echo "vscode: extension tests failed (status $status); code-server's log ends:" >&2
  tail -n 40 "$tmp/code-server.log" >&2
  exit 1
fi
grep -q ' passed$' "$TAGWRIGHT_TEST_LOG" || { echo "vscode: the test module reported nothing" >&2; exit 1; }

# The builder command driven from the keyboard in the same workbench.
CHROMIUM_CONFIG="$tmp/chromium" timeout 180 node tests/vscode/ui-builder.mjs "$vscode_server_url" \
  "$tmp/ws/sites.code-workspace" "$tmp/ws/utf8-site/templets/default/builder_lf.htm" "$root/build/native/cli/tagwright-cli" || {
  echo "vscode: the builder driven from the keyboard failed" >&2
  exit 1
}
echo "vscode: extension tests passed ($(elapsed))"
