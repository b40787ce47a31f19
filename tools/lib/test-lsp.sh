#!/usr/bin/env bash
# The language server through real clients, run by tools/test from the
# repository root: the protocol's own client library (vscode-languageserver-
# protocol, pinned in tests/lsp/package-lock.json) under node's test runner,
# and Neovim headless. Runs against the native build, then against the
# AddressSanitizer and UndefinedBehaviorSanitizer build when tools/test made
# one. Installs Node.js, npm and Neovim when they are missing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
source tools/lib/packages.sh
ensure_packages cmake make g++ nlohmann-json3-dev
command -v node >/dev/null || ensure_packages nodejs
# Debian's nodejs comes without npm; other builds of Node carry their own.
command -v npm >/dev/null || ensure_packages npm
command -v nvim >/dev/null || ensure_packages neovim

cmake --preset native >/dev/null
cmake --build build/native -j 2 --target tagwright-cli >/dev/null

cd tests/lsp
npm ci --no-audit --no-fund --loglevel=error >/dev/null

echo "lsp: native build"
TAGWRIGHT_CLI="$root/build/native/cli/tagwright-cli" node --test --test-timeout=180000

sanitized="$root/build/sanitize/cli/tagwright-cli"
if [ -x "$sanitized" ]; then
  echo "lsp: sanitizer build"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 LSP_BIG_MB=5 \
    TAGWRIGHT_CLI="$sanitized" node --test --test-timeout=180000
fi
