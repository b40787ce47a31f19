#!/usr/bin/env bash
# Two copies of tools/run side by side in one build folder, without a display
# set: they share one prefix and one virtual display. Ending the first leaves
# the second running with its window; the display goes only after the last.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
build="${TAGWRIGHT_MINGW_BUILD:-$root/build/mingw}"
[ -f "$build/CMakeCache.txt" ] || cmake --preset mingw -B "$build" >/dev/null
cmake --build "$build" -j 2 --target tagwright >/dev/null

work="$(mktemp -d)"
marker="tagwright-copy-$$"
declare -A script_pid=()

# The Wine process of copy NAME: the one whose command line ends in its
# marker and that is not one of the scripts or timeouts around it.
exe_pid() {
  local pid
  for pid in $(pgrep -f -- "$marker-$1\$" || true); do
    case "$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" in
      bash* | timeout* | *" wine "*) ;;
      *tagwright.exe*) echo "$pid" && return 0 ;;
    esac
  done
  return 1
}

start_copy() {
  env -u DISPLAY TAGWRIGHT_MINGW_BUILD="$build" bash tools/run "$marker-$1" \
    </dev/null >"$work/$1.log" 2>&1 &
  script_pid[$1]=$!
  for _ in $(seq 600); do
    exe_pid "$1" >/dev/null && return 0
    sleep 0.1
  done
  echo "copy $1 did not start:" >&2
  cat "$work/$1.log" >&2
  return 1
}

finish() {
  local name pid
  for name in "${!script_pid[@]}"; do
    pid="$(exe_pid "$name" || true)"
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    wait "${script_pid[$name]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap finish EXIT

status=0
start_copy first
display="" xvfb=""
read -r display xvfb <"$build/xvfb.display" 2>/dev/null ||
  { echo "the first copy noted no display for the second" >&2 && status=1; }
start_copy second
# Both windows get time to come up before the first copy is ended.
sleep 3
kill "$(exe_pid first)"
wait "${script_pid[first]}" || true
unset 'script_pid[first]'
sleep 5
if second="$(exe_pid second)"; then
  echo "-- the second copy runs on after the first ended"
else
  echo "ending the first copy of tools/run ended the second" >&2
  status=1
fi
if [ -n "$xvfb" ] && ! kill -0 "$xvfb" 2>/dev/null; then
  echo "the display :$display went with the first copy, while the second used it" >&2
  status=1
fi
if [ -n "${second:-}" ]; then
  kill "$second"
  wait "${script_pid[second]}" || true
  unset 'script_pid[second]'
fi
# The last one out ends the display.
[ -n "$xvfb" ] || exit 1
for _ in $(seq 150); do
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$xvfb" 2>/dev/null; then
  echo "the display :$display outlived both copies" >&2
  status=1
fi
exit "$status"
