#!/usr/bin/env bash
# Runs the Windows tests of an existing mingw build under Wine with Xvfb: the
# backend tests that drive the real window in-process, then the black-box test
# of tagwright.exe, then the tests of places, sizes, fonts, icons and pictures
# once more at 144 DPI (150 %). Fails when any test fails or a run hangs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
build="${TAGWRIGHT_MINGW_BUILD:-$root/build/mingw}"
[ -f "$build/CMakeCache.txt" ] || cmake --preset mingw -B "$build" >/dev/null
cmake --build "$build" -j 2 --target tagwright tagwright_win32_tests tagwright_exe_tests

# One self-contained file: the exe imports Windows' own DLLs only, none of the
# MinGW runtime DLLs (libstdc++, libgcc, libwinpthread).
exe="$build/ui/win32/tagwright.exe"
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
echo "-- tagwright.exe: $(stat -c %s "$exe") bytes, imports:" $imports
if echo "$imports" | grep -qi '^lib'; then
  echo "tagwright.exe needs MinGW runtime DLLs" >&2
  exit 1
fi

export TAGWRIGHT_MINGW_BUILD="$build"
# This script starts the Wine server itself (below) and ends it.
wine_env_end_server=1
source tools/lib/wine-env.sh
trap wine_env_cleanup EXIT
# Keep the wineserver up between the runs: the second starts warm.
timeout 60 wineserver -p 60 >/dev/null 2>&1 || true

status=0
for exe in tagwright_win32_tests tagwright_exe_tests; do
  echo "-- $exe"
  start=$(date +%s)
  # Generous: the machine is shared, and under load the suite takes minutes.
  wine_timeout 900 "$build/tests/win32/$exe.exe" --gtest_brief=1 || status=$?
  echo "-- $exe: $(($(date +%s) - start)) s"
  [ "$status" -eq 0 ] || break
done

# Runs the tests of tagwright_win32_tests whose suite name begins with
# PREFIX, in the Wine prefix WINE_PREFIX; LABEL names the run. A run that
# selects no test fails: a renamed suite cannot silently drop out of it.
run_suites() {
  local label="$1" wine_prefix="$2" prefix="$3" log ran
  shift 3
  echo "-- tagwright_win32_tests $label"
  start=$(date +%s)
  log="$build/tests/win32/run-$prefix.log"
  env WINEPREFIX="$wine_prefix" "$@" timeout --kill-after=5 300 wine \
    "$build/tests/win32/tagwright_win32_tests.exe" --gtest_brief=1 --gtest_filter="$prefix*" |
    tee "$log" || status=$?
  WINEPREFIX="$wine_prefix" timeout 20 wineserver -k >/dev/null 2>&1 || true
  ran=$(tr -d '\r' <"$log" | sed -n 's/^\[==========\] \([0-9]*\) tests\{0,1\} from .* ran\..*/\1/p')
  if [ "${ran:-0}" -eq 0 ]; then
    echo "no test of a suite $prefix* ran $label" >&2
    status=1
  fi
  echo "-- tagwright_win32_tests $label: ${ran:-0} tests, $(($(date +%s) - start)) s"
}

# The same window at 144 DPI, in a copy of the prefix with that setting: the
# suites named AnyDpi*.
if [ "$status" -eq 0 ]; then
  run_suites "at 144 DPI" "$(wine_env_dpi_prefix 144)" AnyDpi
fi

# Under an English locale the Chinese texts need a font that has them.
if [ "$status" -eq 0 ]; then
  run_suites "under an English locale" "$(wine_env_english_prefix)" AnyDpiGuiFont LANG=en_US.UTF-8
fi
exit "$status"
