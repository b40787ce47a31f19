#!/usr/bin/env python3
"""Writes check/php_function_table.cpp: the functions a function= value may
call without dying, as two sorted tables.

- PHP's own functions: every internal function of the php-cli that runs this
  script (get_defined_functions), plus those of the extensions a DedeCMS host
  loads (mbstring, gd, mysqli, curl, ...) and those PHP 5 had that sites still
  call, as prefixes and names below.
- The CMS's functions, per release: every function defined outside a class in
  include/ of each release tag of a DedeCMS git repository (taglib functions,
  helpers, common.func.php, extend.func.php, ...), with the set of releases
  that define it.

Run from the repository root with a clone of dedecms/DedeCMS:
    python3 tools/gen/php_functions.py /path/to/DedeCMS > check/php_function_table.cpp
"""
import re
import subprocess
import sys

# Release tag -> the version bits of check/cms_version.h that it stands for.
# 5.7 SP1 has no tag; its include/ is taken as v5.7.7's (see cms_version.cpp).
RELEASES = [
    ("v5.7.7", ["kSp1", "kSp2"]),
    ("V5.7.80", ["kV580"]),
    ("V5.7.88", ["kV588"]),
]

# Functions of extensions a DedeCMS host loads that this php-cli may lack, and
# of PHP 5 (removed later, still called by old sites): known, never reported.
EXTRA_PREFIXES = ["mb_", "iconv", "image", "gd_", "mysqli_", "mysql_", "curl_", "bc", "gz",
                  "xml", "utf8_", "ereg", "intl", "grapheme_", "idn_", "exif_", "zip_"]
EXTRA_NAMES = ["split", "spliti", "each", "create_function", "money_format", "getimagesize",
               "get_magic_quotes_gpc", "get_magic_quotes_runtime", "set_magic_quotes_runtime",
               "mcrypt_encrypt", "mcrypt_decrypt", "sql_regcase", "call_user_method"]

FUNCTION = re.compile(r"\bfunction\s+&?\s*([A-Za-z_][A-Za-z0-9_]*)\s*\(")
CLASS = re.compile(r"\b(class|interface|trait)\s+[A-Za-z_]")


def strip_php(text):
    """The code of a PHP file with strings and comments blanked out."""
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i) or c == "#":
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
        elif c in "'\"":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def top_level_functions(text):
    """Names of functions defined outside a class body."""
    code = strip_php(text)
    names = []
    depth = 0
    class_depth = []  # brace depths at which class bodies open
    pending_class = False
    i = 0
    while i < len(code):
        m_class = CLASS.match(code, i)
        m_function = FUNCTION.match(code, i)
        c = code[i]
        if m_class and (i == 0 or not (code[i - 1].isalnum() or code[i - 1] in "_$")):
            pending_class = True
            i = m_class.end()
            continue
        if m_function and (i == 0 or not (code[i - 1].isalnum() or code[i - 1] in "_$")):
            if not class_depth:
                names.append(m_function.group(1).lower())
            i = m_function.end()
            continue
        if c == "{":
            depth += 1
            if pending_class:
                class_depth.append(depth)
                pending_class = False
        elif c == "}":
            if class_depth and class_depth[-1] == depth:
                class_depth.pop()
            depth -= 1
        i += 1
    return names


def fingerprint(data):
    """FNV-1a 64 of the code with comments, blanks outside strings and every
    byte above 0x7F left out (the GBK and UTF-8 editions differ only there);
    the same as codeFingerprint in check/site_code.cpp."""
    out = bytearray()
    i = 0
    n = len(data)
    while i < n:
        c = data[i]
        if c in (0x27, 0x22):
            j = i + 1
            while j < n and data[j] != c:
                j += 2 if data[j] == 0x5C else 1
            out += data[i:min(j + 1, n)]
            i = j + 1
        elif data[i:i + 2] == b"//" or c == 0x23:
            j = data.find(b"\n", i)
            i = n if j < 0 else j
        elif data[i:i + 2] == b"/*":
            j = data.find(b"*/", i + 2)
            i = n if j < 0 else j + 2
        elif c in (0x20, 0x09, 0x0D, 0x0A):
            i += 1
        else:
            out.append(c)
            i += 1
    h = 0xCBF29CE484222325
    for b in out:
        if b >= 0x80:
            continue
        h ^= b
        h = (h * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return h


def stock_libraries(repo):
    """(tag, fingerprint) -> version bits of every library in include/taglib."""
    found = {}
    for tag, bits in RELEASES:
        files = git(repo, "ls-tree", "-r", "--name-only", tag, "--", "include/taglib",
                    "include/tpllib").decode().split()
        for path in files:
            name = path.rsplit("/", 1)[-1]
            if path.count("/") != 2 or not name.endswith(".php"):
                continue
            name = name[:-len(".lib.php")] if name.endswith(".lib.php") else name[:-len(".php")]
            key = (name, fingerprint(git(repo, "show", f"{tag}:{path}")))
            found.setdefault(key, [])
            for b in bits:
                if b not in found[key]:
                    found[key].append(b)
    return found


def git(repo, *args):
    return subprocess.run(["git", "-C", repo, *args], check=True, capture_output=True).stdout


def cms_functions(repo):
    found = {}
    for tag, bits in RELEASES:
        files = git(repo, "ls-tree", "-r", "--name-only", tag, "--", "include").decode().split()
        for path in files:
            if not path.endswith(".php"):
                continue
            try:
                text = git(repo, "show", f"{tag}:{path}").decode("latin-1")
            except subprocess.CalledProcessError:
                continue
            for name in top_level_functions(text):
                found.setdefault(name, [])
                for b in bits:
                    if b not in found[name]:
                        found[name].append(b)
    return found


def php_functions():
    out = subprocess.run(["php", "-r", 'echo implode("\\n", get_defined_functions()["internal"]);'],
                         check=True, capture_output=True).stdout.decode()
    names = {n.strip().lower() for n in out.split("\n") if n.strip()}
    names.update(EXTRA_NAMES)
    return sorted(names)


def main():
    repo = sys.argv[1]
    builtins = php_functions()
    cms = cms_functions(repo)
    print("// Generated by tools/gen/php_functions.py: do not edit.")
    print('#include "check/php_function_table.h"')
    print()
    print("namespace tagwright::check {")
    print()
    print("const std::string_view kPhpFunctions[] = {")
    for name in builtins:
        print(f'    "{name}",')
    print("};")
    print("const std::size_t kPhpFunctionCount = sizeof kPhpFunctions / sizeof kPhpFunctions[0];")
    print()
    print("const std::string_view kPhpFunctionPrefixes[] = {")
    for prefix in EXTRA_PREFIXES:
        print(f'    "{prefix}",')
    print("};")
    print("const std::size_t kPhpFunctionPrefixCount =")
    print("    sizeof kPhpFunctionPrefixes / sizeof kPhpFunctionPrefixes[0];")
    print()
    print("const CmsFunction kCmsFunctions[] = {")
    for name in sorted(cms):
        bits = " | ".join(b for _, bs in RELEASES for b in bs if b in cms[name])
        print(f'    {{"{name}", {bits}}},')
    print("};")
    print("const std::size_t kCmsFunctionCount = sizeof kCmsFunctions / sizeof kCmsFunctions[0];")
    print()
    print("const StockLibrary kStockLibraries[] = {")
    for (name, h), bits in sorted(stock_libraries(repo).items()):
        mask = " | ".join(b for _, bs in RELEASES for b in bs if b in bits)
        print(f'    {{"{name}", 0x{h:016X}u, {mask}}},')
    print("};")
    print("const std::size_t kStockLibraryCount = sizeof kStockLibraries / sizeof kStockLibraries[0];")
    print()
    print("}  // namespace tagwright::check")


if __name__ == "__main__":
    main()
