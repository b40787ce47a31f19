# Installs the Debian packages named as arguments when any is missing.
ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The sanitizer and libFuzzer runtimes of the clang that the unversioned
# `clang` package stands for (libclang-rt-14-dev beside clang 14); call it
# once clang is installed.
clang_runtime_package() {
  local version
  version=$(dpkg-query -W -f='${Depends}' clang 2>/dev/null | grep -o 'clang-[0-9]*' | head -n 1)
  [ -n "$version" ] || { echo "packages: cannot tell the version of clang" >&2; return 1; }
  echo "libclang-rt-${version#clang-}-dev"
}

# Installs clang and the runtimes that belong to its version.
ensure_clang() {
  ensure_packages clang
  ensure_packages "$(clang_runtime_package)"
}

native_packages=(cmake make g++ libgtest-dev clang libbenchmark-dev time nlohmann-json3-dev libcli11-dev python3)
mingw_packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-tools)
wine_packages=(wine wine64 fonts-wine xvfb xauth fonts-wqy-microhei locales x11-utils imagemagick)
