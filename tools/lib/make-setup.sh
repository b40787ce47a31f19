# shellcheck shell=bash
# Sourced by tools/package-windows and the package tests. make_setup STAGE
# VERSION OUTFILE compiles packaging/windows/tagwright.nsi into OUTFILE: the
# setup installs every file under STAGE, in byte order of the paths, and its
# uninstaller deletes exactly those. The setup's file times are those of
# STAGE's files.
make_setup() {
  local stage="$1" version="$2" outfile="$3" root lists dir file file_dir
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
  lists="$(mktemp -d)"
  local files=()
  mapfile -t files < <(cd "$stage" && find . -type f -printf '%P\n' | LC_ALL=C sort)
  for file in "${files[@]}"; do
    case "$file" in
      *[!A-Za-z0-9._/-]*)
        echo "make-setup: '$file': a name the setup script cannot carry" >&2
        rm -rf "$lists"
        return 1
        ;;
    esac
  done
  # The File lines, with the folder of each run of files set before it.
  dir=""
  for file in "${files[@]}"; do
    file_dir=$(dirname "$file")
    if [ "$file_dir" != "$dir" ]; then
      dir="$file_dir"
      if [ "$dir" = . ]; then
        # shellcheck disable=SC2016 # NSIS's variable, not the shell's
        echo 'SetOutPath "$INSTDIR"'
      else
        echo "SetOutPath \"\$INSTDIR\\${dir//\//\\}\""
      fi
    fi
    echo "File \"$stage/$file\""
  done >"$lists/install.nsh"
  # The Delete lines, then the folders, deepest first.
  {
    for file in "${files[@]}"; do
      echo "Delete \"\$INSTDIR\\${file//\//\\}\""
    done
    for file in "${files[@]}"; do
      dir=$(dirname "$file")
      while [ "$dir" != . ]; do
        echo "$dir"
        dir=$(dirname "$dir")
      done
    done | LC_ALL=C sort -u -r | while read -r dir; do
      echo "RMDir \"\$INSTDIR\\${dir//\//\\}\""
    done
  } >"$lists/uninstall.nsh"
  rm -f "$outfile"
  local status=0
  makensis -V2 -WX -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DLISTS="$lists" \
    -DICON="$root/ui/images/tagwright.ico" -DOUTFILE="$outfile" \
    "$root/packaging/windows/tagwright.nsi" >"$lists/makensis.log" 2>&1 || status=$?
  [ "$status" -eq 0 ] || cat "$lists/makensis.log" >&2
  rm -rf "$lists"
  return "$status"
}
