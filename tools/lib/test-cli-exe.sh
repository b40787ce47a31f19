#!/usr/bin/env bash
# tagwright-cli.exe under Wine against the native tagwright-cli: each line of
# tests/cli/parity/commands.txt (arguments, with an optional "< FILE" for
# standard input) runs through both from the repository root, and both must
# print the same bytes on standard output and exit with the same status. This
# covers what only the Windows build does: wide arguments converted to UTF-8,
# standard input and output in binary mode, paths through the C runtime.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
build="${TAGWRIGHT_MINGW_BUILD:-$root/build/mingw}"
[ -f "$build/CMakeCache.txt" ] || cmake --preset mingw -B "$build" >/dev/null
cmake --build "$build" -j 2 --target tagwright-cli
[ -f build/native/CMakeCache.txt ] || cmake --preset native >/dev/null
cmake --build build/native -j 2 --target tagwright-cli

native="$root/build/native/cli/tagwright-cli"
exe="$build/cli/tagwright-cli.exe"
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
echo "-- tagwright-cli.exe: $(stat -c %s "$exe") bytes, imports:" $imports
if echo "$imports" | grep -qi '^lib'; then
  echo "tagwright-cli.exe needs MinGW runtime DLLs" >&2
  exit 1
fi

export TAGWRIGHT_MINGW_BUILD="$build"
# This script starts the Wine server itself (below) and ends it.
wine_env_end_server=1
source tools/lib/wine-env.sh
trap wine_env_cleanup EXIT
timeout 60 wineserver -p 60 >/dev/null 2>&1 || true

work="$build/cli-parity"
rm -rf "$work"
mkdir -p "$work"
failures=0
count=0
while IFS= read -r line || [ -n "$line" ]; do
  case "$line" in '' | '#'*) continue ;; esac
  count=$((count + 1))
  native_status=0
  exe_status=0
  eval "\"\$native\" $line" >"$work/native.out" 2>"$work/native.err" || native_status=$?
  eval "wine_timeout 60 \"\$exe\" $line" >"$work/exe.out" 2>"$work/exe.err" || exe_status=$?
  if [ "$native_status" -ne "$exe_status" ]; then
    echo "cli-exe: '$line': exit $exe_status under Wine, $native_status natively" >&2
    sed -n 1,5p "$work/exe.err" >&2
    failures=$((failures + 1))
  elif ! cmp -s "$work/native.out" "$work/exe.out"; then
    echo "cli-exe: '$line': the outputs differ" >&2
    diff "$work/native.out" "$work/exe.out" | head -10 >&2 || true
    failures=$((failures + 1))
  fi
done <tests/cli/parity/commands.txt
echo "-- tagwright-cli.exe: $count command lines, $failures differing"
[ "$count" -gt 0 ] && [ "$failures" -eq 0 ]
