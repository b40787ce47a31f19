#!/usr/bin/env bash
# Bad input through `tagwright-cli check`, run by tools/test from the
# repository root: binary files, malformed GBK and UTF-8, a 100 MB template, tags
# of 10 MB, unreadable paths and symbolic-link loops. Every run is under a time
# limit; a crash, a hang, a wrong exit status, output that is not UTF-8 or
# memory that grows faster than the template ends the script with a non-zero
# status.
set -euo pipefail
export LC_ALL=C
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
source tools/lib/packages.sh
ensure_packages cmake make g++ libgtest-dev time perl nlohmann-json3-dev libcli11-dev

cmake --preset native >/dev/null
cmake --build build/native -j 2 --target tagwright-cli >/dev/null
cli="$root/build/native/cli/tagwright-cli"
work="$root/build/native/check-input"
rm -rf "$work"
mkdir -p "$work"
g++ -std=c++17 -O2 -I. bench/check_templates.cpp charset/*.cpp -o "$work/check_templates"

failures=0
fail() {
  echo "check-input: $*" >&2
  failures=$((failures + 1))
}

# check NAME WANT ARGS...: runs `tagwright-cli check ARGS` with output in
# $work/NAME.out and .err and the peak resident memory (KiB) in $work/NAME.peak;
# the exit status must be one of WANT ("01" means 0 or 1).
check() {
  local name="$1" want="$2" status=0
  shift 2
  /usr/bin/time -f '%M' -o "$work/$name.time" timeout --kill-after=5 300 "$cli" check "$@" \
    >"$work/$name.out" 2>"$work/$name.err" || status=$?
  tail -n 1 "$work/$name.time" >"$work/$name.peak"
  if [[ "$want" != *"$status"* ]] || [ "$status" -gt 9 ]; then
    fail "$name: exit status $status, expected one of $want: $(head -c 300 "$work/$name.err")"
    return 1
  fi
  if ! iconv -f UTF-8 -t UTF-8 "$work/$name.out" >/dev/null 2>&1; then
    fail "$name: the output is not UTF-8"
    return 1
  fi
}

# ---- binary files -------------------------------------------------------------------
echo "check-input: binary files"
head -c 4194304 /dev/urandom >"$work/random.htm"
# Random bytes with the reader's markers strewn among them.
perl -e 'srand(7); my @m = ("{dede:", "{/dede:", "[field:", "/}", "/]", "}", "]", "\\", "\x27", "\x22", "=",
  "{dede:arclist ", "{dede: ", "\xd5\\"); my $s = "";
  while (length($s) < 4194304) { $s .= rand() < 0.3 ? $m[int(rand(@m))] : chr(int(rand(256))) }
  print $s' >"$work/markers.htm"
head -c 1048576 /dev/zero >"$work/zeros.htm"
: >"$work/empty.htm"
if check binary 01 --format json "$work/random.htm" "$work/markers.htm" "$work/zeros.htm" \
  "$work/empty.htm"; then
  grep -q '"files":4[,}]' "$work/binary.out" || fail "binary: not every file reported"
fi
check stdin-empty 0 - </dev/null && { grep -qx 'no findings in 1 file' "$work/stdin-empty.out" ||
  fail "empty standard input: $(cat "$work/stdin-empty.out")"; }

# ---- malformed GBK and UTF-8 ----------------------------------------------------------
echo "check-input: malformed GBK and UTF-8"
mkdir -p "$work/malformed"
cases=(
  '{dede:arclist keyword=\x27\xd5\\\x27 row=\x275\x27}[field:title/]{/dede:arclist}'
  '\xb1{dede:field.title/}\xb1'
  '{dede:field.title/}\x81'
  '\x80\xff\xfe{dede:global.cfg_webname/}'
  '\xe6\xa0{dede:arclist}[field:title/]\xe6{/dede:arclist}\xe6\xa0'
  '\xef\xbb\xbf\xc0\xaf{dede:arclist}[field:title/]{/dede:arclist}\xed\xa0\x80'
  '\xf4\x90\x80\x80{dede:bshare/}\xf0\x9f\x98'
  '{dede:\xb1\xea\xcc\xe2/}{dede:list \xa1\xae5\xa1\xaf}[field:\xd5\\/]{/dede:list}'
  '{dede:arclist row=\xe2\x80\x985\xe2\x80\x99}\r\n[field:title/]\r\n{/dede:arclist}\xd5'
)
for i in "${!cases[@]}"; do printf "${cases[$i]}" >"$work/malformed/case$i.htm"; done
for charset in auto gbk utf-8; do
  check "malformed-$charset" 01 --charset "$charset" --format sarif "$work/malformed" &&
    { grep -q '"version":"2.1.0"' "$work/malformed-$charset.out" || fail "malformed: no SARIF log"; }
  check "malformed-text-$charset" 01 --charset "$charset" --lang zh "$work/malformed" &&
    { grep -q "处问题$\|没有发现问题$" "$work/malformed-text-$charset.out" || fail "malformed: no summary"; }
done

# ---- tags of 10 MB ------------------------------------------------------------------------
echo "check-input: tags of 10 MB"
ten=10485760
{ printf "{dede:arclist titlelen='"; head -c "$ten" /dev/zero | tr '\0' x; printf "'}[field:title/]{/dede:arclist}\n"; } \
  >"$work/attribute.htm"
{ printf "{dede:arclist row='5'}[field:title function='"; head -c "$ten" /dev/zero | tr '\0' y
  printf "'/]{/dede:arclist}\n"; } >"$work/field.htm"
{ printf "{dede:arclist row='5'}"; head -c "$ten" /dev/zero | tr '\0' z; printf "{/dede:arclist}\n"; } \
  >"$work/inner.htm"
{ printf "{dede:arclist "; head -c "$ten" /dev/zero | tr '\0' ' '; printf "row='5'}[field:title/]{/dede:arclist}"; } \
  >"$work/blanks.htm"
perl -e 'print "{dede:x/}" x 1165084' >"$work/many.htm"
for name in attribute field inner blanks many; do
  check "tag-$name" 01 --format json "$work/$name.htm" || continue
  # A finding quotes the template only in part: the report stays small.
  size=$(stat -c %s "$work/tag-$name.out")
  if [ "$name" != many ] && [ "$size" -gt 65536 ]; then fail "tag-$name: a report of $size bytes"; fi
done
grep -q '"rule":"attribute-text-too-long"' "$work/tag-attribute.out" ||
  fail "10 MB of attribute text: not reported as too long"
grep -q '"rule":"attribute-text-too-long"' "$work/tag-field.out" ||
  fail "10 MB in a [field:] tag: not reported as too long"
[ "$(grep -c '"rule":"unknown-tag"' "$work/tag-many.out")" -eq 1165084 ] ||
  fail "a million unknown tags: not each reported"

# ---- a safe fix on every line --------------------------------------------------------------
echo "check-input: a safe fix on each of 200,000 lines"
perl -e 'print "{dede:global.\$cfg_webname/}\n" x 200000' >"$work/fixes.htm"
started=$(date +%s)
if check fixes 0 --diff "$work/fixes.htm"; then
  # Each fix weighed against all those taken before took about a minute here.
  seconds=$(($(date +%s) - started))
  [ "$seconds" -le 30 ] || fail "200,000 fixes: the diff took $seconds s"
  [ "$(grep -cx '+{dede:global.cfg_webname/}' "$work/fixes.out")" -eq 200000 ] ||
    fail "200,000 fixes: not each in the diff"
fi
if check fixes-made 0 --fix "$work/fixes.htm"; then
  cmp -s "$work/fixes.htm" <(perl -e 'print "{dede:global.cfg_webname/}\n" x 200000') ||
    fail "200,000 fixes: the fixed file is not what the diff showed"
fi

# ---- a 100 MB template, memory linear in its size ---------------------------------------
echo "check-input: a template of 100 MB and one of 10 MB"
"$work/check_templates" "$work/large" 1 104857600
"$work/check_templates" "$work/small" 1 10485760
check large 01 --format sarif "$work/large/site0/index.htm"
check small 01 --format sarif "$work/small/site0/index.htm"
large=$(cat "$work/large.peak")
small=$(cat "$work/small.peak")
echo "check-input: peak RSS $small KiB for 10 MB, $large KiB for 100 MB"
# Ten times the bytes may take at most twelve times the memory.
[ "$large" -le $((small * 12)) ] || fail "100 MB: peak memory $large KiB against $small KiB for 10 MB"
cmp -s <(grep -o '"ruleId":"[a-z-]*"' "$work/large.out" | sort -u) \
  <(grep -o '"ruleId":"[a-z-]*"' "$work/small.out" | sort -u) ||
  fail "100 MB: other rules fire than in the same template of 10 MB"

# ---- unreadable paths and symbolic-link loops ---------------------------------------------
echo "check-input: unreadable paths and link loops"
tree="$work/tree"
mkdir -p "$tree/site/sub"
printf "{dede:arclist orderby='desc'}[field:title/]{/dede:arclist}" >"$tree/site/list_a.htm"
ln -s ../site "$tree/site/sub/up"           # a folder loop, never followed
ln -s loop.htm "$tree/site/loop.htm"        # a file linked to itself
ln -s nowhere.htm "$tree/site/dead.htm"     # a link to nothing
mkfifo "$tree/site/pipe.htm"                # no file: skipped when walked
if [ "$(id -u)" -ne 0 ]; then
  printf x >"$tree/site/secret.htm"
  chmod 000 "$tree/site/secret.htm"
fi
if check unreadable 2 --lang en "$tree/site" "$tree/missing.htm"; then
  for named in site/loop.htm site/dead.htm missing.htm; do
    grep -q "$tree/$named: " "$work/unreadable.err" || fail "unreadable: $named not named"
  done
  [ "$(id -u)" -eq 0 ] || grep -q "secret.htm: cannot open" "$work/unreadable.err" ||
    fail "unreadable: a file without read permission not named"
  grep -qx '1 finding in 1 file' "$work/unreadable.out" ||
    fail "unreadable: the readable template was not checked: $(cat "$work/unreadable.out")"
fi

if [ "$failures" -ne 0 ]; then
  echo "check-input: $failures failure(s)" >&2
  exit 1
fi
echo "check-input: no failures"
