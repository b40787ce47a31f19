// What a site's own PHP tells about its CMS, read without running it: the
// attributes a tag library reads, the functions a file defines, the release in
// data/admin/ver.txt, the charset in data/common.inc.php, and whether a tag
// library is a stock release's copy.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "charset/charset.h"

namespace tagwright::check {

// A tag library of include/taglib (or include/tpllib) of the site.
struct SiteLibrary {
  std::string path;                  // for messages, relative to the site's root
  std::set<std::string> attributes;  // read via $attlist/FillAttsDefault and GetAtt('…')
  std::set<std::string> words;       // every name in its code (columns, keys, variables)
  bool selectsAll = false;           // a query of it selects every column (SELECT *, tp.*)
  bool stock = false;                // the same code as a stock release's library
};

struct SiteProfile {
  std::string root;
  std::optional<unsigned> version;               // CmsVersionBits, from data/admin/ver.txt
  std::optional<charset::Charset> charset;       // from data/common.inc.php
  std::map<std::string, SiteLibrary> libraries;  // by tag name (file name without .lib.php)
  std::set<std::string> functions;               // lower case, defined outside classes
  bool empty() const { return libraries.empty() && functions.empty() && !version; }
};

// The attribute names a library's code reads: the names of every
// `$attlist = "name|default,..."` string and of every GetAtt('name') call,
// and when it extracts its attribute table into variables
// (extract($ctag->CAttribute->Items)), the name of every variable it uses.
std::set<std::string> libraryAttributes(std::string_view php);

// True when a query in the code selects every column of a table
// ("SELECT *", "SELECT tp.*, ...").
bool selectsEveryColumn(std::string_view php);

// Every name in the code (outside comments), lower case: a column a library
// selects or a key it assigns shows among them.
std::set<std::string> codeWords(std::string_view php);

// Functions `php` defines outside a class body, lower case.
std::set<std::string> definedFunctions(std::string_view php);

// The charset data/common.inc.php sets ($cfg_db_language or $cfg_soft_lang).
std::optional<charset::Charset> charsetFromCommonInc(std::string_view php);

// A fingerprint of the code of `php` (comments and blanks outside strings
// left out), the same as tools/gen/php_functions.py computes for the stock
// libraries.
std::uint64_t codeFingerprint(std::string_view php);

// True when `fingerprint` is that of the stock library of `tag` in one of
// `versions`.
bool isStockLibrary(std::string_view tag, std::uint64_t fingerprint, unsigned versions);

}  // namespace tagwright::check
