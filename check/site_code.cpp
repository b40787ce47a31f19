/*
 * Reads a site's PHP text without running it. Most readers first split the text into code pieces
 * and string pieces, with comments dropped. libraryAttributes and charsetFromCommonInc look for a
 * string piece that directly follows code ending in an assignment or call they know.
 * definedFunctions counts braces to skip class bodies. codeFingerprint hashes the code with
 * comments and outside blanks removed, so reformatted copies hash alike, and isStockLibrary
 * matches that hash against the table from php_function_table.h.
 */
#include "check/site_code.h"

#include <algorithm>
#include <vector>

#include "check/php_function_table.h"

namespace tagwright::check {
namespace {

bool isNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool isNameChar(char c) {
  return isNameStart(c) || (c >= '0' && c <= '9');
}
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// ASCII-only lower-casing: bytes outside A–Z, including multibyte text, pass through unchanged.
std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// One piece of PHP code: code outside strings and comments, or a string
// literal (its text without the quotes).
struct Piece {
  bool isString = false;
  std::string_view text;
};

// Splits `php` into code and strings, leaving comments out.
std::vector<Piece> pieces(std::string_view php) {
  std::vector<Piece> out;
  std::size_t i = 0;
  // Start of the current run of plain code; each string or comment branch first flushes the run,
  // then moves this past itself.
  std::size_t code = 0;
  auto flush = [&](std::size_t end) {
    if (end > code) out.push_back({false, php.substr(code, end - code)});
  };
  while (i < php.size()) {
    const char c = php[i];
    if (c == '\'' || c == '"') {
      flush(i);
      std::size_t j = i + 1;
      while (j < php.size() && php[j] != c) j += php[j] == '\\' ? 2 : 1;
      j = std::min(j, php.size());
      // An unclosed string runs to the end of the input.
      out.push_back({true, php.substr(i + 1, j - i - 1)});
      i = j + 1;
      code = i;
    } else if (php.compare(i, 2, "//") == 0 || c == '#') {
      flush(i);
      std::size_t j = php.find('\n', i);
      i = j == std::string_view::npos ? php.size() : j;
      code = i;
    } else if (php.compare(i, 2, "/*") == 0) {
      flush(i);
      std::size_t j = php.find("*/", i + 2);
      // An unclosed block comment swallows the rest of the input.
      i = j == std::string_view::npos ? php.size() : j + 2;
      code = i;
    } else {
      ++i;
    }
  }
  // After an unclosed string, i can be one past the end, so it is clamped before the last flush.
  flush(std::min(i, php.size()));
  return out;
}

// Example: "titlelen|30, infolen|160" adds titlelen and infolen. Defaults after '|' are skipped up
// to the next comma, leading blanks are skipped and trailing blanks trimmed.
void addNames(std::string_view list, std::set<std::string>& out) {
  // "name|default,name|default": a name runs to '|' or ','.
  std::size_t i = 0;
  while (i < list.size()) {
    while (i < list.size() && (list[i] == ',' || isBlank(list[i]))) ++i;
    std::size_t begin = i;
    while (i < list.size() && list[i] != '|' && list[i] != ',') ++i;
    std::string_view name = list.substr(begin, i - begin);
    while (!name.empty() && isBlank(name.back())) name.remove_suffix(1);
    if (!name.empty()) out.insert(lowered(name));
    while (i < list.size() && list[i] != ',') ++i;
  }
}

// The code `c` ends with `$attlist =` (blanks allowed) or `GetAtt(`.
bool endsWithWord(std::string_view c, std::string_view a, std::string_view b) {
  while (!c.empty() && isBlank(c.back())) c.remove_suffix(1);
  // Blanks after b are dropped first, so "$attlist  =  " still ends with "=".
  if (c.size() < b.size() || c.substr(c.size() - b.size()) != b) return false;
  c.remove_suffix(b.size());
  while (!c.empty() && isBlank(c.back())) c.remove_suffix(1);
  if (c.size() < a.size()) return false;
  // a is matched case-insensitively. Unless a starts with '$', it must follow a non-name byte, so
  // "xGetAtt(" does not match.
  return lowered(c.substr(c.size() - a.size())) == lowered(a) &&
         (c.size() == a.size() || !isNameChar(c[c.size() - a.size() - 1]) || a.front() == '$');
}

// The names of the variables the code uses ($name), lower case.
void addVariables(const std::vector<Piece>& all, std::set<std::string>& out) {
  // Only code pieces are scanned, so variables written inside double-quoted strings are not seen.
  for (const Piece& p : all) {
    if (p.isString) continue;
    const std::string_view t = p.text;
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
      // "$$x" yields x, and "$1" yields nothing, since a name must start with a letter or '_'.
      if (t[i] != '$' || !isNameStart(t[i + 1])) continue;
      std::size_t end = i + 1;
      while (end < t.size() && isNameChar(t[end])) ++end;
      out.insert(lowered(t.substr(i + 1, end - i - 1)));
      // Jumps to the name's last byte so that the loop's increment lands just after it.
      i = end - 1;
    }
  }
}

}  // namespace

// Searches only string pieces, lower-cased. A '*' counts when, past any blanks, "select" or a '.'
// comes before it: "SELECT *" and "tp.*" match, "count(*)" does not.
bool selectsEveryColumn(std::string_view php) {
  for (const Piece& p : pieces(php)) {
    if (!p.isString) continue;
    const std::string text = lowered(p.text);
    for (std::size_t at = text.find('*'); at != std::string::npos; at = text.find('*', at + 1)) {
      std::size_t before = at;
      while (before > 0 && isBlank(text[before - 1])) --before;
      // "select *" or "alias.*"
      if (before >= 6 && text.compare(before - 6, 6, "select") == 0) return true;
      if (before > 0 && text[before - 1] == '.') return true;
    }
  }
  return false;
}

std::set<std::string> libraryAttributes(std::string_view php) {
  std::set<std::string> out;
  const std::vector<Piece> all = pieces(php);
  const std::string code = lowered(php);
  // Checked on the whole lower-cased text, strings and comments included, with no blanks allowed
  // inside the call. When it matches, every variable the code uses counts as an attribute.
  if (code.find("extract($ctag->cattribute->items") != std::string::npos) addVariables(all, out);
  for (std::size_t k = 1; k < all.size(); ++k) {
    // Only a string directly after a code piece is taken, so the literal that follows `$attlist =`
    // or `GetAtt(` is the one read.
    if (!all[k].isString || all[k - 1].isString) continue;
    const std::string_view before = all[k - 1].text;
    if (endsWithWord(before, "$attlist", "=")) {
      addNames(all[k].text, out);
    } else if (endsWithWord(before, "GetAtt", "(")) {
      // The GetAtt argument is taken whole, not split on '|' or ','.
      if (!all[k].text.empty()) out.insert(lowered(all[k].text));
    }
  }
  return out;
}

// Scans string pieces as well as code, so a column named inside a SQL string shows up. A digit
// never starts a word: "2x" gives x, while "a2b" is one word.
std::set<std::string> codeWords(std::string_view php) {
  std::set<std::string> out;
  for (const Piece& p : pieces(php)) {
    std::string_view t = p.text;
    for (std::size_t i = 0; i < t.size();) {
      if (!isNameStart(t[i])) {
        ++i;
        continue;
      }
      std::size_t begin = i;
      while (i < t.size() && isNameChar(t[i])) ++i;
      out.insert(lowered(t.substr(begin, i - begin)));
    }
  }
  return out;
}

// Counts braces in code pieces only. A class, interface or trait keyword arms pendingClass, and
// the next '{' records its depth. While any class depth is recorded, function names are not
// collected.
std::set<std::string> definedFunctions(std::string_view php) {
  std::set<std::string> out;
  int depth = 0;
  std::vector<int> classDepths;
  bool pendingClass = false;
  for (const Piece& p : pieces(php)) {
    if (p.isString) continue;
    std::string_view t = p.text;
    for (std::size_t i = 0; i < t.size();) {
      const char c = t[i];
      // A word must not follow a name byte or '$', so $class or $function are not taken as
      // keywords.
      if (isNameStart(c) && (i == 0 || (!isNameChar(t[i - 1]) && t[i - 1] != '$'))) {
        std::size_t begin = i;
        while (i < t.size() && isNameChar(t[i])) ++i;
        const std::string word = lowered(t.substr(begin, i - begin));
        if (word == "class" || word == "interface" || word == "trait") {
          pendingClass = true;
        } else if (word == "function") {
          std::size_t j = i;
          while (j < t.size() && (isBlank(t[j]) || t[j] == '&')) ++j;
          std::size_t nameBegin = j;
          while (j < t.size() && isNameChar(t[j])) ++j;
          // An anonymous "function (" has no name (j == nameBegin) and is skipped.
          if (j > nameBegin && classDepths.empty())
            out.insert(lowered(t.substr(nameBegin, j - nameBegin)));
          i = j;
        }
        continue;
      }
      if (c == '{') {
        ++depth;
        if (pendingClass) {
          classDepths.push_back(depth);
          pendingClass = false;
        }
      } else if (c == '}') {
        // The brace that closes a recorded depth ends that class body.
        if (!classDepths.empty() && classDepths.back() == depth) classDepths.pop_back();
        --depth;
      }
      ++i;
    }
  }
  return out;
}

// The first recognised value wins; an unrecognised one does not stop the search. Example:
// `$cfg_soft_lang = 'UTF-8';` gives utf8.
std::optional<charset::Charset> charsetFromCommonInc(std::string_view php) {
  const std::vector<Piece> all = pieces(php);
  for (std::size_t k = 1; k < all.size(); ++k) {
    if (!all[k].isString || all[k - 1].isString) continue;
    if (!endsWithWord(all[k - 1].text, "$cfg_db_language", "=") &&
        !endsWithWord(all[k - 1].text, "$cfg_soft_lang", "=")) {
      continue;
    }
    const std::string value = lowered(all[k].text);
    if (value == "utf8" || value == "utf-8") return charset::Charset::utf8;
    if (value == "gbk" || value == "gb2312" || value == "gb18030") return charset::Charset::gbk;
  }
  return std::nullopt;
}

// Walks the raw text with the same string and comment rules as pieces. String bytes are hashed
// with their quotes, comments and blanks outside strings are left out, and each byte is xored in
// and then multiplied.
std::uint64_t codeFingerprint(std::string_view php) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  auto add = [&](char ch) {
    const auto b = static_cast<unsigned char>(ch);
    // Bytes of 0x80 and above are skipped everywhere, so non-ASCII text never changes the hash.
    if (b >= 0x80) return;
    h ^= b;
    h *= 0x100000001B3ull;
  };
  std::size_t i = 0;
  const std::size_t n = php.size();
  while (i < n) {
    const char c = php[i];
    if (c == '\'' || c == '"') {
      std::size_t j = i + 1;
      while (j < n && php[j] != c) j += php[j] == '\\' ? 2 : 1;
      // Includes the closing quote, clamped for an unclosed string.
      const std::size_t end = std::min(j + 1, n);
      for (std::size_t k = i; k < end; ++k) add(php[k]);
      i = j + 1;
    } else if (php.compare(i, 2, "//") == 0 || c == '#') {
      std::size_t j = php.find('\n', i);
      i = j == std::string_view::npos ? n : j;
    } else if (php.compare(i, 2, "/*") == 0) {
      std::size_t j = php.find("*/", i + 2);
      i = j == std::string_view::npos ? n : j + 2;
    } else if (isBlank(c)) {
      ++i;
    } else {
      add(c);
      ++i;
    }
  }
  return h;
}

// A linear search. Tags are compared exactly, and versions is a bit set that matches when it
// shares any bit with the entry's.
bool isStockLibrary(std::string_view tag, std::uint64_t fingerprint, unsigned versions) {
  for (std::size_t k = 0; k < kStockLibraryCount; ++k) {
    const StockLibrary& s = kStockLibraries[k];
    if (s.tag == tag && s.fingerprint == fingerprint && (s.versions & versions) != 0) return true;
  }
  return false;
}

}  // namespace tagwright::check
