#!/usr/bin/env bash
# The downloads for Windows users (tools/package-windows), used as their users
# use them, in a Wine prefix made afresh for each run:
#  - made twice and compared byte for byte: once from the tested mingw build
#    (build/mingw), once from a build tree of its own (build/release-win64);
#  - the zip unpacked into a folder whose name holds Chinese characters and
#    spaces: tagwright-cli.exe --version and check on a GBK template, the
#    window seen on the display and closed, nothing written beside it;
#  - the setup's pages in Chinese, and in English under an English locale;
#  - setup /S: the files, the Start-menu shortcut, the uninstall entry, the
#    installed tagwright-cli; a setup while the program runs changes nothing;
#    then the silent uninstaller, after which the prefix holds nothing of
#    Tagwright's;
#  - an older version with a desktop shortcut and a PATH entry, upgraded and
#    installed once more, then uninstalled: the user's PATH as it was;
#  - /D= into a folder with Chinese characters and spaces, with a PATH too
#    long to be changed safely.
# (wine-env.sh sets WINEPREFIX for this script; its subshells set their own.)
# shellcheck disable=SC2031
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
source tools/lib/packages.sh
source tools/lib/make-setup.sh
ensure_packages "${mingw_packages[@]}" "${wine_packages[@]}" nsis zip unzip
stage_start=$(date +%s)
scratch="$root/build/release-test"
failures=0
fail() {
  echo "test-package: $*" >&2
  failures=$((failures + 1))
}

echo "-- the packages, twice"
[ -f build/mingw/CMakeCache.txt ] || cmake --preset mingw >/dev/null
rm -rf "$scratch"
mkdir -p "$scratch/first"
TAGWRIGHT_RELEASE_BUILD="$root/build/mingw" tools/package-windows
cp build/release/Tagwright-* "$scratch/first/"
tools/package-windows
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release-win64/CMakeCache.txt)
zip_file="$root/build/release/Tagwright-$version-win64.zip"
setup="$root/build/release/Tagwright-$version-setup.exe"
for file in "$zip_file" "$setup"; do
  cmp "$scratch/first/${file##*/}" "$file" || fail "${file##*/} differs between two runs"
done
unzip -Z1 "$zip_file" | sed "s|^Tagwright-$version/||" | LC_ALL=C sort >"$scratch/zip-files.txt"

# The prefix's Desktop and Documents lead into the build folder, not into the
# real home; Wine makes no menu entries of its own for the shortcuts.
export HOME="$scratch/home"
mkdir -p "$HOME"
# wine-env keeps its prefix, locale and display in this folder.
export TAGWRIGHT_MINGW_BUILD="$scratch"
wine_env_end_server=1
source tools/lib/wine-env.sh
trap wine_env_cleanup EXIT
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
[ -d "$LOCPATH/en_US.UTF-8" ] || localedef -i en_US -f UTF-8 "$LOCPATH/en_US.UTF-8" >/dev/null 2>&1

drive_c="$WINEPREFIX/drive_c"
# The Unix path of a C:\ path.
unix_path() {
  local path="${1//\\//}"
  echo "$drive_c/${path#C:/}"
}
# reg query's output is in the console code page, GBK here.
reg_query() {
  { wine_timeout 60 reg query "$@" 2>/dev/null || true; } | iconv -f GBK -t UTF-8 | tr -d '\r'
}
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tagwright'
# The data of value NAME of KEY ("" when there is none).
reg_value() {
  reg_query "$1" /v "$2" | sed -n "s/^    $2    REG_[A-Z_]*    //p"
}
# The user's PATH as "TYPE    VALUE".
user_path() {
  reg_query 'HKCU\Environment' /v Path | sed -n 's/^    Path    //p'
}
# Waits (up to 30 s) until the display shows a window of EXE whose title
# matches PATTERN; prints the title.
window_title() {
  local exe="$1" pattern="$2" title
  for _ in $(seq 150); do
    title=$(xwininfo -root -tree | sed -n "s/^ *0x[0-9a-f]* \"\\(.*\\)\": (\"$exe\" .*/\\1/p" |
      grep -m 1 -- "$pattern" || true)
    [ -n "$title" ] && echo "$title" && return 0
    sleep 0.2
  done
  return 1
}
# Everything in the prefix outside the Windows folder, and the registry lines
# that name Tagwright, with the Wine server ended so that the registry is
# written out.
prefix_state() {
  timeout 60 wineserver -w || true
  (cd "$drive_c" && find . -path ./windows -prune -o -print | LC_ALL=C sort)
  grep -i -h tagwright "$WINEPREFIX/user.reg" "$WINEPREFIX/system.reg" || true
}
# What NSIS leaves of its uninstaller: it runs as a copy in the temporary
# folder (~nsuN.tmp\Un.exe), which cannot remove itself.
without_uninstaller_copy() {
  grep -v '^\./users/[^/]*/Temp/~nsu[0-9A-Z]*\.tmp\(/Un\.exe\)\{0,1\}$' || true
}

# A GBK list template whose fault stands after Chinese text on its line: the
# column counts GBK characters, so it is 23 only when the bytes are read as
# GBK. Its folder and name hold Chinese characters and a space.
templates_win='C:\模板 示例'
templates="$(unix_path "$templates_win")"
mkdir -p "$templates"
printf '%s\n' "<p>栏目列表</p>{dede:list row='10' pagesize='10'}" '<li>[field:title/]</li>' \
  '{/dede:list}' | iconv -f UTF-8 -t GBK >"$templates/list_新闻.htm"
# Runs tagwright-cli.exe (a Windows path) as a user would; LABEL names it.
check_cli() {
  local label="$1" exe="$2" out status=0
  out=$(wine_timeout 60 "$exe" --version | tr -d '\r') || status=$?
  if [ "$status" -ne 0 ] || [ "$out" != "tagwright-cli $version" ]; then
    fail "$label: --version printed '$out' (exit $status)"
  fi
  status=0
  out=$(wine_timeout 60 "$exe" check --lang en "$templates_win\\list_新闻.htm") || status=$?
  if [ "$status" -ne 1 ] || ! grep -q -F "list_新闻.htm:1:23: warning: " <<<"$out" ||
    ! grep -q -F "[unread-attribute]" <<<"$out"; then
    fail "$label: check on the GBK template gave exit $status: $out"
  fi
}

echo "-- the zip, unpacked into a folder with Chinese characters and spaces"
portable_win="C:\\便携 工具 Tagwright\\Tagwright-$version"
portable="$(unix_path "$portable_win")"
unzip -q "$zip_file" -d "${portable%/*}"
check_cli "portable" "$portable_win\\tagwright-cli.exe"
before=$(cd "$portable" && find . -printf '%p %s %T@\n' | LC_ALL=C sort)
status=0
(cd "$portable" && wine_timeout 120 "$portable_win\\tagwright.exe") &
window_pid=$!
if window_title tagwright.exe '^Tagwright v' >/dev/null; then
  import -window root "$scratch/portable-window.png"
  wine_timeout 30 taskkill /IM tagwright.exe >/dev/null
else
  fail "the unpacked tagwright.exe showed no window"
  kill "$window_pid" 2>/dev/null || true
fi
wait "$window_pid" || status=$?
[ "$status" -eq 0 ] || fail "the unpacked tagwright.exe ended with $status"
[ "$before" = "$(cd "$portable" && find . -printf '%p %s %T@\n' | LC_ALL=C sort)" ] ||
  fail "running the unpacked copy changed its folder"

echo "-- the setup's pages: Chinese, and English under an English locale"
for lang in zh_CN.UTF-8:安装 en_US.UTF-8:Setup; do
  (LANG="${lang%%:*}" wine_timeout 60 "$setup" >/dev/null 2>&1 &)
  exe_name=$(basename "$setup" | tr '[:upper:]' '[:lower:]')
  title=$(window_title "$exe_name" "^Tagwright $version" || true)
  grep -q -F "${lang#*:}" <<<"$title" || fail "under ${lang%%:*} the setup's title is '$title'"
  timeout 20 wineserver -k || true
done

echo "-- setup /S"
path_value='%USERPROFILE%\bin;C:\Tools'
wine_timeout 60 reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d "$path_value" /f >/dev/null
path_before="REG_EXPAND_SZ    $path_value"
clean_state=$(prefix_state)
local_appdata=$(wine_timeout 60 cmd /c echo %LOCALAPPDATA% | tr -d '\r')
appdata=$(wine_timeout 60 cmd /c echo %APPDATA% | tr -d '\r')
start_menu_link="$(unix_path "$appdata")/Microsoft/Windows/Start Menu/Programs/Tagwright.lnk"
desktop_link="$HOME/Tagwright.lnk"

# Checks an installation in the Windows folder DIR: the files of the zip and
# the uninstaller, the same bytes as unpacked, the shortcut, the uninstall
# entry and the installed tagwright-cli.
check_installed() {
  local label="$1" dir_win="$2" dir size_kb estimated
  dir="$(unix_path "$dir_win")"
  if ! diff <(cat "$scratch/zip-files.txt" - <<<"uninstall.exe" | LC_ALL=C sort) \
    <(cd "$dir" 2>/dev/null && find . -type f -printf '%P\n' | LC_ALL=C sort) >&2; then
    fail "$label: the installed files are not those of the zip and the uninstaller"
  fi
  while read -r file; do
    cmp -s "$portable/$file" "$dir/$file" || fail "$label: $file differs from the zip's"
  done <"$scratch/zip-files.txt"
  if ! strings -e l "$start_menu_link" 2>/dev/null | grep -q -x 'tagwright.exe'; then
    fail "$label: no Start-menu shortcut to tagwright.exe"
  fi
  local expected=(
    "DisplayName=Tagwright" "DisplayVersion=$version" "Publisher=Tagwright"
    "DisplayIcon=$dir_win\\tagwright.exe,0" "InstallLocation=$dir_win"
    "UninstallString=\"$dir_win\\uninstall.exe\"" "QuietUninstallString=\"$dir_win\\uninstall.exe\" /S"
  )
  for pair in "${expected[@]}"; do
    [ "$(reg_value "$uninstall_key" "${pair%%=*}")" = "${pair#*=}" ] ||
      fail "$label: ${pair%%=*} is '$(reg_value "$uninstall_key" "${pair%%=*}")', not '${pair#*=}'"
  done
  size_kb=$(du -s -k --apparent-size "$dir" | cut -f1)
  estimated=$(($(reg_value "$uninstall_key" EstimatedSize)))
  if [ "$estimated" -lt $((size_kb * 9 / 10)) ] || [ "$estimated" -gt $((size_kb * 11 / 10)) ]; then
    fail "$label: EstimatedSize $estimated KB for $size_kb KB of files"
  fi
  check_cli "$label" "$dir_win\\tagwright-cli.exe"
}
# Runs the uninstall entry's QuietUninstallString and waits for the copy of
# the uninstaller that does the work.
uninstall_quietly() {
  local command exe
  command=$(reg_value "$uninstall_key" QuietUninstallString)
  exe=$(sed -n 's/^"\(.*\)" \/S$/\1/p' <<<"$command")
  [ -n "$exe" ] || { fail "no QuietUninstallString to run ('$command')"; return 0; }
  wine_timeout 120 "$exe" /S || fail "the uninstaller ended with $?"
  timeout 120 wineserver -w || true
}
# After an uninstall: the prefix as before the first setup, the user's PATH
# as given.
check_removed() {
  local label="$1" path="$2"
  local diff_lines
  diff_lines=$({ diff <(echo "$clean_state") <(prefix_state) || true; } | sed -n 's/^[<>] //p' |
    without_uninstaller_copy)
  [ -z "$diff_lines" ] || fail "$label: left or took away: $diff_lines"
  [ "$(user_path)" = "$path" ] || fail "$label: PATH is '$(user_path)', not '$path'"
}

installed_win="$local_appdata\\Programs\\Tagwright"
status=0
wine_timeout 120 "$setup" /S || status=$?
[ "$status" -eq 0 ] || fail "setup /S ended with $status"
check_installed "setup /S" "$installed_win"
[ ! -e "$desktop_link" ] || fail "setup /S made a desktop shortcut"
[ "$(user_path)" = "$path_before" ] || fail "setup /S changed PATH: $(user_path)"

echo "-- setup /S while the installed program runs"
installed="$(unix_path "$installed_win")"
stamp=$(stat -c %Z "$installed/tagwright.exe")
wine_timeout 120 "$installed_win\\tagwright.exe" &
window_pid=$!
window_title tagwright.exe '^Tagwright v' >/dev/null || fail "the installed tagwright.exe showed no window"
import -window root "$scratch/installed-window.png"
status=0
wine_timeout 120 "$setup" /S || status=$?
[ "$status" -eq 2 ] || fail "setup /S while the program runs ended with $status, not 2"
[ "$(stat -c %Z "$installed/tagwright.exe")" = "$stamp" ] || fail "setup /S replaced a running program"
wine_timeout 30 taskkill /IM tagwright.exe >/dev/null || true
status=0
wait "$window_pid" || status=$?
[ "$status" -eq 0 ] || fail "the installed tagwright.exe ended with $status"

echo "-- the silent uninstaller"
uninstall_quietly
check_removed "uninstall" "$path_before"

echo "-- an older version with a desktop shortcut and PATH, upgraded, installed again"
old_stage="$scratch/old-stage"
cp -a build/release-win64/package/Tagwright-"$version" "$old_stage"
echo "a page an older version had" >"$old_stage/docs/rules/retired-rule.md"
make_setup "$old_stage" 0.9.0 "$scratch/Tagwright-0.9.0-setup.exe"
wine_timeout 120 "$scratch/Tagwright-0.9.0-setup.exe" /S /DESKTOP /PATH || fail "the older setup ended with $?"
path_with_entry="$path_before;$installed_win"
[ "$(user_path)" = "$path_with_entry" ] || fail "setup /PATH: PATH is '$(user_path)'"
for round in upgrade again; do
  wine_timeout 120 "$setup" /S || fail "setup /S ($round) ended with $?"
  check_installed "setup /S ($round)" "$installed_win"
  [ -f "$desktop_link" ] || fail "setup /S ($round) dropped the desktop shortcut"
  [ "$(user_path)" = "$path_with_entry" ] || fail "setup /S ($round): PATH is '$(user_path)'"
done
uninstall_quietly
[ ! -e "$desktop_link" ] || fail "the uninstaller left the desktop shortcut"
check_removed "uninstall after the upgrade" "$path_before"

echo "-- setup /S /PATH /D= into a folder with Chinese characters and spaces, PATH too long"
long_value="$path_value$(printf ';C:\\Tools\\%04d' $(seq 100))"
wine_timeout 60 reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d "$long_value" /f >/dev/null
long_path="REG_EXPAND_SZ    $long_value"
mkdir -p "$drive_c/安装 目录"
clean_state=$(prefix_state)
chosen_win='C:\安装 目录\Tagwright 工具'
# /D= takes the rest of the command line unquoted, as cmd passes it on.
wine_timeout 120 cmd /c "$(winepath -w "$setup" | tr -d '\r') /S /PATH /D=$chosen_win" ||
  fail "setup /D= ended with $?"
check_installed "setup /D=" "$chosen_win"
[ "$(user_path)" = "$long_path" ] || fail "setup /PATH changed a PATH too long to change safely"
uninstall_quietly
check_removed "uninstall from the chosen folder" "$long_path"

echo "-- test-package: $(($(date +%s) - stage_start)) s, $failures failures"
[ "$failures" -eq 0 ]
