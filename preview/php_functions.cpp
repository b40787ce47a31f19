// PHP's string functions as PHP 8.2 has them, the argument rules of
// internal functions, and the table of every function the evaluator runs.
#include "preview/php_functions.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "preview/php_ast.h"

namespace tagwright::preview::php {

// ---- Call: PHP 8's coercion of arguments to typed parameters -----------------

void Call::typeError(std::size_t i, std::string_view param, std::string_view expected) const {
  // Builds PHP 8's TypeError text, numbering arguments from 1, and always throws. A string given
  // at index 1 named "offset" where int is expected gives "substr(): Argument #2 ($offset) must be
  // of type int, string given".
  throwFatal(std::string(name) + "(): Argument #" + std::to_string(i + 1) + " ($" +
             std::string(param) + ") must be of type " + std::string(expected) + ", " +
             std::string(args[i].typeName()) + " given");
}

void Call::valueError(std::size_t i, std::string_view param, std::string_view what) const {
  // The ValueError message has the same shape as the TypeError one, with what placed after the
  // parameter name.
  throwFatal(std::string(name) + "(): Argument #" + std::to_string(i + 1) + " ($" +
             std::string(param) + ") " + std::string(what));
}

// A missing argument reads as "" and an array is a TypeError. Strings are returned as they are;
// other scalars go through toString.
std::string Call::str(std::size_t i, std::string_view param) const {
  if (!has(i)) return std::string();
  const PhpValue& v = args[i];
  if (v.isArray()) typeError(i, param, "string");
  if (v.isString()) return v.stringValue();
  return v.toString();
}

// Coerces as an internal int parameter does. Null and false give 0, true gives 1. Floats and
// numeric strings must fit int64 and are truncated toward zero, so 3.9 gives 3. Non-numeric
// strings, out-of-range floats and arrays are TypeErrors.
std::int64_t Call::integer(std::size_t i, std::string_view param) const {
  if (!has(i)) return 0;
  const PhpValue& v = args[i];
  switch (v.type()) {
    case PhpValue::Type::null:
      return 0;
    case PhpValue::Type::boolean:
      return v.boolValue() ? 1 : 0;
    case PhpValue::Type::integer:
      return v.intValue();
    case PhpValue::Type::floating:
      if (!floatFitsInt(v.floatValue())) typeError(i, param, "int");
      return static_cast<std::int64_t>(v.floatValue());
    case PhpValue::Type::string: {
      const auto n = numericString(v.stringValue(), false);
      if (!n) typeError(i, param, "int");
      if (n->isFloat) {
        if (!floatFitsInt(n->d)) typeError(i, param, "int");
        return static_cast<std::int64_t>(n->d);
      }
      return n->i;
    }
    case PhpValue::Type::array:
      break;
  }
  typeError(i, param, "int");
}

// A float parameter accepts numeric strings, parsed as integer or float. Non-numeric strings and
// arrays are TypeErrors; other scalars convert with toFloat.
double Call::number(std::size_t i, std::string_view param) const {
  if (!has(i)) return 0.0;
  const PhpValue& v = args[i];
  switch (v.type()) {
    case PhpValue::Type::string: {
      const auto n = numericString(v.stringValue(), false);
      if (!n) typeError(i, param, "float");
      return n->isFloat ? n->d : static_cast<double>(n->i);
    }
    case PhpValue::Type::array:
      typeError(i, param, "float");
    default:
      return v.toFloat();
  }
}

// A missing argument is false and an array is a TypeError; any other value converts with toBool.
bool Call::boolean(std::size_t i, std::string_view param) const {
  if (!has(i)) return false;
  if (args[i].isArray()) typeError(i, param, "bool");
  return args[i].toBool();
}

// Only an array satisfies an array parameter; anything else is a TypeError.
const PhpArray& Call::array(std::size_t i, std::string_view param) const {
  if (!has(i) || !args[i].isArray()) typeError(i, param, "array");
  return args[i].arrayValue();
}

// For an int|float parameter, numbers keep their type, an integer string gives an integer and
// "1.5" gives a float. It reads args[i] without has(), so the caller must make sure argument i
// exists.
PhpValue Call::intOrFloat(std::size_t i, std::string_view param) const {
  const PhpValue& v = args[i];
  switch (v.type()) {
    case PhpValue::Type::null:
      return PhpValue::integer(0);
    case PhpValue::Type::boolean:
      return PhpValue::integer(v.boolValue() ? 1 : 0);
    case PhpValue::Type::integer:
    case PhpValue::Type::floating:
      return v;
    case PhpValue::Type::string: {
      const auto n = numericString(v.stringValue(), false);
      if (!n) typeError(i, param, "int|float");
      return n->isFloat ? PhpValue::floating(n->d) : PhpValue::integer(n->i);
    }
    case PhpValue::Type::array:
      break;
  }
  typeError(i, param, "int|float");
}

// ---- shared pieces -------------------------------------------------------------

namespace {

// The six whitespace bytes that isspace accepts in the "C" locale, tested without consulting any
// locale.
bool cIsSpace(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
// Maps only ASCII letters; bytes of 0x80 and above, such as UTF-8 or GBK bytes, are left
// untouched.
char asciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char asciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = asciiLower(c);
  return out;
}

// php_charmask: the bytes of `chars`, with "a..b" ranges.
void charMask(std::string_view chars, bool mask[256]) {
  std::fill(mask, mask + 256, false);
  const std::size_t n = chars.size();
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(chars[i]);
    // A range needs two dots and an end byte not below its start. "a..c" marks a, b and c, while
    // "c..a" marks c, '.' and a as single bytes.
    if (i + 3 < n && chars[i + 1] == '.' && chars[i + 2] == '.' &&
        static_cast<unsigned char>(chars[i + 3]) >= c) {
      for (unsigned x = c; x <= static_cast<unsigned char>(chars[i + 3]); ++x) mask[x] = true;
      i += 3;
    } else {
      mask[c] = true;
    }
  }
}

std::size_t findCaseInsensitive(std::string_view hay, std::string_view needle, std::size_t from) {
  // An empty needle matches at from itself, or nowhere when from is past the end.
  if (needle.empty()) return from <= hay.size() ? from : std::string_view::npos;
  for (std::size_t i = from; i + needle.size() <= hay.size(); ++i) {
    std::size_t k = 0;
    while (k < needle.size() && asciiLower(hay[i + k]) == asciiLower(needle[k])) ++k;
    if (k == needle.size()) return i;
  }
  return std::string_view::npos;
}

}  // namespace

// Bit 1 of mode trims the start and bit 2 the end, so trim passes 3, ltrim 1 and rtrim 2. The end
// loop stops at start, so a string made only of masked bytes gives "".
std::string phpTrim(std::string_view s, std::string_view chars, int mode) {
  bool mask[256];
  charMask(chars, mask);
  std::size_t start = 0;
  std::size_t end = s.size();
  if (mode & 1) {
    while (start < end && mask[static_cast<unsigned char>(s[start])]) ++start;
  }
  if (mode & 2) {
    while (end > start && mask[static_cast<unsigned char>(s[end - 1])]) --end;
  }
  return std::string(s.substr(start, end - start));
}

std::string phpAddslashes(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    // A NUL byte becomes a backslash followed by '0'; a single quote, double quote or backslash
    // gets a backslash in front.
    if (c == '\0') {
      out += "\\0";
    } else {
      if (c == '\'' || c == '"' || c == '\\') out += '\\';
      out += c;
    }
  }
  return out;
}

std::string phpStripslashes(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A backslash is dropped and the byte after it kept, and "\0" turns back into a NUL byte. A
    // lone backslash at the very end disappears.
    if (s[i] == '\\') {
      if (i + 1 < s.size()) {
        ++i;
        out += s[i] == '0' ? '\0' : s[i];
      }
    } else {
      out += s[i];
    }
  }
  return out;
}

namespace {

// Bytes that can begin a character: ASCII, or 0xC2 through 0xF4. 0xC0, 0xC1 and 0xF5 and above
// never start valid UTF-8.
bool utf8Lead(unsigned char c) {
  return c < 0x80 || (c >= 0xC2 && c <= 0xF4);
}
bool utf8Trail(unsigned char c) {
  return c >= 0x80 && c <= 0xBF;
}

// php_next_utf8_char of ext/standard/html.c: true and the length of a valid
// character at pos, or false and how many bytes PHP steps over.
bool nextUtf8(std::string_view s, std::size_t pos, std::size_t& len) {
  // avail is checked before any byte past pos is read, so a sequence cut off at the end of the
  // string reports only the bytes that exist.
  const std::size_t avail = s.size() - pos;
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[pos + k]); };
  const unsigned char c = b(0);
  if (c < 0x80) {
    len = 1;
    return true;
  }
  if (c < 0xC2) {
    len = 1;
    return false;
  }
  if (c < 0xE0) {
    if (avail < 2) {
      len = 1;
      return false;
    }
    if (!utf8Trail(b(1))) {
      // When the second byte is itself a lead byte, only the first byte is skipped so that the
      // second can start the next character. The bytes C3 41 give false with len 1, and 'A' is
      // read next.
      len = utf8Lead(b(1)) ? 1 : 2;
      return false;
    }
    len = 2;
    return true;
  }
  if (c < 0xF0) {
    if (avail < 3 || !utf8Trail(b(1)) || !utf8Trail(b(2))) {
      if (avail < 2 || utf8Lead(b(1))) {
        len = 1;
      } else if (avail < 3 || utf8Lead(b(2))) {
        len = 2;
      } else {
        len = 3;
      }
      return false;
    }
    // Three-byte forms that encode below U+0800 (overlong) or a UTF-16 surrogate are invalid even
    // though every byte is well formed; len is still 3, so all three bytes are skipped.
    const unsigned cp = ((c & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    len = 3;
    return !(cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF));
  }
  if (c < 0xF5) {
    if (avail < 4 || !utf8Trail(b(1)) || !utf8Trail(b(2)) || !utf8Trail(b(3))) {
      if (avail < 2 || utf8Lead(b(1))) {
        len = 1;
      } else if (avail < 3 || utf8Lead(b(2))) {
        len = 2;
      } else if (avail < 4 || utf8Lead(b(3))) {
        len = 3;
      } else {
        len = 4;
      }
      return false;
    }
    const unsigned cp =
        ((c & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) | (b(3) & 0x3Fu);
    len = 4;
    // A four-byte character must lie between U+10000 and U+10FFFF; anything outside that range is
    // invalid with len 4.
    return cp >= 0x10000 && cp <= 0x10FFFF;
  }
  len = 1;
  return false;
}

// Length of a valid UTF-8 character at i, 0 when the bytes there are none.
std::size_t utf8CharLength(std::string_view s, std::size_t i) {
  // Lets callers treat any invalid sequence as length 0, without the skip length nextUtf8
  // computes.
  std::size_t len = 0;
  return nextUtf8(s, i, len) ? len : 0;
}

}  // namespace

// Reads PHP's ENT_ flag bits directly: 2 escapes double quotes (ENT_COMPAT), 3 escapes both quotes
// (ENT_QUOTES), 4 is ENT_IGNORE, 8 is ENT_SUBSTITUTE, and bits 16 and 32 give the document type,
// where 0 is HTML 4.01. '&', '<' and '>' are always escaped.
std::string phpHtmlspecialchars(std::string_view s, std::int64_t flags, bool utf8Check,
                                bool doubleEncode) {
  std::string out;
  out.reserve(s.size() + s.size() / 8);
  const bool quotesDouble = (flags & 2) != 0;
  const bool quotesSingle = (flags & 3) == 3;
  const bool substitute = (flags & 8) != 0;
  const bool ignore = (flags & 4) != 0;
  const int doctype = static_cast<int>(flags & (16 | 32));
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // With the UTF-8 check, each byte of 0x80 or above must begin a valid character. An invalid
    // one is dropped under ENT_IGNORE, becomes U+FFFD under ENT_SUBSTITUTE, and otherwise makes
    // the whole result the empty string.
    if (utf8Check && c >= 0x80) {
      std::size_t len = 0;
      if (!nextUtf8(s, i, len)) {
        if (ignore) {
          i += len;
          continue;
        }
        if (!substitute) return std::string();
        out += "\xEF\xBF\xBD";
        i += len;
        continue;
      }
      out.append(s, i, len);
      i += len;
      continue;
    }
    switch (c) {
      case '&':
        // Without double encoding, an existing numeric entity is copied as it is if it has one to
        // eight digits, ends in ';' and names a code point up to 0x10FFFF. "&#60;" stays as it is,
        // while "&#;" or "&#60" turns its '&' into "&amp;".
        if (!doubleEncode) {
          // Keep a valid entity: &name; &#123; &#x1F;
          std::size_t j = i + 1;
          bool valid = false;
          if (j < s.size() && s[j] == '#') {
            ++j;
            bool hex = false;
            if (j < s.size() && (s[j] == 'x' || s[j] == 'X')) {
              hex = true;
              ++j;
            }
            const std::size_t d = j;
            while (j < s.size() && (hex ? std::isxdigit(static_cast<unsigned char>(s[j]))
                                        : std::isdigit(static_cast<unsigned char>(s[j]))))
              ++j;
            valid = j > d && j < s.size() && s[j] == ';';
            if (valid) {
              // The code point must be allowed.
              unsigned long cp =
                  std::strtoul(std::string(s.substr(d, j - d)).c_str(), nullptr, hex ? 16 : 10);
              if (j - d > 8 || cp > 0x10FFFF) valid = false;
            }
          } else {
            const std::size_t d = j;
            while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])))) ++j;
            valid = j > d && j < s.size() && s[j] == ';';
            // A well-formed named entity such as "&copy;" makes the call unsupported, so no list
            // of entity names is consulted.
            if (valid)
              throwUnsupported("htmlspecialchars() without double encoding of named entities");
          }
          if (valid) {
            out.append(s, i, j + 1 - i);
            i = j + 1;
            continue;
          }
        }
        out += "&amp;";
        break;
      case '"':
        if (quotesDouble) {
          out += "&quot;";
        } else {
          out += '"';
        }
        break;
      case '\'':
        if (quotesSingle) {
          // Single quotes are escaped only under ENT_QUOTES: as "&#039;" for HTML 4.01, and as
          // "&apos;" for the other document types.
          out += doctype == 0 ? "&#039;" : "&apos;";
        } else {
          out += '\'';
        }
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += static_cast<char>(c);
        break;
    }
    ++i;
  }
  return out;
}

// Puts a break before each line ending and keeps the ending. "\r\n" and "\n\r" count as one
// ending, so "a\r\nb" gives "a<br />\r\nb", while "\n\n" gets two breaks.
std::string phpNl2br(std::string_view s, bool xhtml) {
  const char* br = xhtml ? "<br />" : "<br>";
  std::string out;
  out.reserve(s.size() + 16);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\r' || c == '\n') {
      out += br;
      out += c;
      if (i + 1 < s.size() && (s[i + 1] == '\r' || s[i + 1] == '\n') && s[i + 1] != c) {
        out += s[i + 1];
        ++i;
      }
    } else {
      out += c;
    }
  }
  return out;
}

// Replaces every non-overlapping match from left to right and adds each one to count, which the
// caller starts at zero. An empty search returns the subject unchanged and counts nothing.
std::string phpStrReplace(std::string_view search, std::string_view replace,
                          std::string_view subject, bool caseInsensitive, std::int64_t& count) {
  if (search.empty()) return std::string(subject);
  std::string out;
  std::size_t i = 0;
  if (!caseInsensitive) {
    while (true) {
      const std::size_t j = subject.find(search, i);
      if (j == std::string_view::npos) break;
      out.append(subject, i, j - i);
      out.append(replace);
      checkStringSize(out.size());
      ++count;
      i = j + search.size();
    }
  } else {
    // Case-insensitive matching runs on ASCII-lowercased copies of the same length, so the
    // positions found there copy the original bytes with their case intact.
    const std::string lowSubject = lowerAscii(subject);
    const std::string lowSearch = lowerAscii(search);
    while (true) {
      const std::size_t j = std::string_view(lowSubject).find(lowSearch, i);
      if (j == std::string_view::npos) break;
      out.append(subject, i, j - i);
      out.append(replace);
      checkStringSize(out.size());
      ++count;
      i = j + search.size();
    }
  }
  // Appends whatever follows the last match, or the whole subject when nothing matched.
  out.append(subject, i, std::string_view::npos);
  return out;
}

namespace {

// ---- string functions ------------------------------------------------------------

PhpValue fnStrlen(Call& c) {
  return PhpValue::integer(static_cast<std::int64_t>(c.str(0, "string").size()));
}

// An offset past the end gives "". A negative offset counts from the end and is clamped to 0, and
// a negative length drops that many bytes from the end. substr("hello", -3, -1) gets offset 2 and
// length 5-2-1=2, giving "ll".
PhpValue fnSubstr(Call& c) {
  const std::string s = c.str(0, "string");
  std::int64_t f = c.integer(1, "offset");
  const bool lenNull = c.isNull(2);
  const std::int64_t lenArg = lenNull ? 0 : c.integer(2, "length");
  const std::int64_t len = static_cast<std::int64_t>(s.size());
  if (f > len) return PhpValue::string("");
  if (f < 0) f = -f > len ? 0 : len + f;
  std::int64_t l = len - f;
  if (!lenNull) {
    l = lenArg;
    if (l < 0) {
      l = (-l > len - f) ? 0 : len - f + l;
    } else if (l > len - f) {
      l = len - f;
    }
  }
  // Charges the budget for the bytes actually copied, not for the input's length.
  c.budget.bytes(static_cast<std::size_t>(l));
  return PhpValue::string(s.substr(static_cast<std::size_t>(f), static_cast<std::size_t>(l)));
}

// The byte length of each character of `s` in an mbstring encoding; false
// when the evaluator cannot be sure what mbstring does with the bytes.
enum class MbEncoding { utf8, gbk };

// A null encoding means UTF-8; "gbk" and "cp936" select GBK, and any other name makes the call
// unsupported.
MbEncoding mbEncoding(Call& c, std::size_t index) {
  if (c.isNull(index)) return MbEncoding::utf8;
  const std::string e = lowerAscii(c.str(index, "encoding"));
  if (e == "utf-8" || e == "utf8") return MbEncoding::utf8;
  if (e == "gbk" || e == "cp936") return MbEncoding::gbk;
  throwUnsupported("mbstring encoding " + e);
}

// Returns the byte offset of each character, then the string's length as a sentinel, so character
// k spans starts[k] to starts[k+1] and the character count is size()-1. Invalid text makes the
// call unsupported rather than guessing.
std::vector<std::size_t> mbChars(std::string_view s, MbEncoding enc) {
  std::vector<std::size_t> starts;
  std::size_t i = 0;
  while (i < s.size()) {
    starts.push_back(i);
    if (enc == MbEncoding::utf8) {
      const std::size_t len = utf8CharLength(s, i);
      if (len == 0) throwUnsupported("mbstring over text that is not valid UTF-8");
      i += len;
    } else {
      // In GBK a byte below 0x80 is one character. Any other lead byte needs a second byte that is
      // not below 0x40, not 0x7F and not 0xFF; a lead of 0x80 or 0xFF, or a lead with no byte
      // after it, is unsupported.
      const unsigned char b = static_cast<unsigned char>(s[i]);
      if (b < 0x80) {
        ++i;
      } else {
        if (b == 0x80 || b == 0xFF || i + 1 >= s.size())
          throwUnsupported("mbstring over text that is not valid GBK");
        const unsigned char t = static_cast<unsigned char>(s[i + 1]);
        if (t < 0x40 || t == 0x7F || t == 0xFF)
          throwUnsupported("mbstring over text that is not valid GBK");
        i += 2;
      }
    }
  }
  starts.push_back(s.size());
  return starts;
}

// Counts characters rather than bytes. For "你好世界" in UTF-8 the offsets are 0,3,6,9,12 and the
// count is 4; start 1 with length 2 gives end min(4, 3) = 3, so bytes 3 to 9 are kept, "好世". A
// negative start counts back from the last character.
PhpValue fnMbSubstr(Call& c) {
  const std::string s = c.str(0, "string");
  std::int64_t from = c.integer(1, "start");
  const bool lenNull = c.isNull(2);
  std::int64_t len = lenNull ? 0 : c.integer(2, "length");
  const MbEncoding enc = mbEncoding(c, 3);
  c.budget.bytes(s.size());
  const std::vector<std::size_t> starts = mbChars(s, enc);
  const std::int64_t count = static_cast<std::int64_t>(starts.size()) - 1;
  if (from < 0) {
    from = count + from;
    if (from < 0) from = 0;
  }
  if (lenNull) {
    len = count;
  } else if (len < 0) {
    len = (count - from) + len;
    if (len < 0) len = 0;
  }
  if (from >= count) return PhpValue::string("");
  // Taking min(len, count) before adding keeps from + len from overflowing when a huge length is
  // given.
  const std::int64_t end = std::min(count, from + std::min(len, count));
  if (end <= from) return PhpValue::string("");
  return PhpValue::string(
      s.substr(starts[static_cast<std::size_t>(from)],
               starts[static_cast<std::size_t>(end)] - starts[static_cast<std::size_t>(from)]));
}

PhpValue fnMbStrlen(Call& c) {
  const std::string s = c.str(0, "string");
  const MbEncoding enc = mbEncoding(c, 1);
  c.budget.bytes(s.size());
  // Subtracts the sentinel offset that mbChars appends.
  return PhpValue::integer(static_cast<std::int64_t>(mbChars(s, enc).size()) - 1);
}

PhpValue replaceIn(Call& c, bool ci) {
  const PhpValue& search = c.arg(0);
  const PhpValue& replace = c.arg(1);
  // A string search with an array replace is fatal before any subject is touched.
  if (!search.isArray() && replace.isArray()) {
    throwFatal(
        std::string(c.name) +
        "(): Argument #2 ($replace) must be of type string when argument #1 ($search) is a string");
  }
  std::int64_t count = 0;
  // Each subject is replaced on its own. With an array search, each non-empty entry is applied in
  // turn to the previous result, paired by position with the replace entries ("" once they run
  // out) or with the single replace string.
  auto one = [&](const std::string& subject) -> std::string {
    c.budget.bytes(subject.size());
    if (!search.isArray()) {
      return phpStrReplace(search.toString(), replace.toString(), subject, ci, count);
    }
    std::string result = subject;
    const auto& reps = replace.isArray() ? replace.arrayValue().entries()
                                         : std::vector<std::pair<PhpKey, PhpValue>>();
    std::size_t r = 0;
    const std::string fixed = replace.isArray() ? std::string() : replace.toString();
    for (const auto& [k, sv] : search.arrayValue().entries()) {
      const std::string s = sv.toString();
      if (s.empty()) continue;
      std::string rep = fixed;
      if (replace.isArray()) {
        rep = r < reps.size() ? reps[r].second.toString() : std::string();
        ++r;
      }
      result = phpStrReplace(s, rep, result, ci, count);
      c.budget.bytes(result.size());
      // Once the result is empty no later search can match, so the loop stops early.
      if (result.empty()) break;
    }
    return result;
  };
  PhpValue out;
  const PhpValue& subject = c.arg(2);
  if (subject.isArray()) {
    PhpArray arr;
    for (const auto& [k, v] : subject.arrayValue().entries()) {
      // Array subjects keep their keys; each value is converted to a string before replacing.
      arr.set(k, PhpValue::string(one(v.toString())));  // a nested array is "Array" here
    }
    out = PhpValue::array(std::move(arr));
  } else {
    out = PhpValue::string(one(c.str(2, "subject")));
  }
  // The total count is written back into the fourth argument. The table rows for these functions
  // set bit 3, which matches that argument's index.
  if (c.has(3)) c.args[3] = PhpValue::integer(count);
  return out;
}

PhpValue fnStrReplace(Call& c) {
  return replaceIn(c, false);
}
PhpValue fnStrIreplace(Call& c) {
  return replaceIn(c, true);
}

// The default set ends with a NUL byte, so it is built with an explicit length of 6; a C-string
// read would stop before the NUL.
const char kTrimDefault[] = " \n\r\t\v\0";
PhpValue trimWith(Call& c, int mode) {
  const std::string s = c.str(0, "string");
  // A characters argument replaces the default set entirely and may use "a..z" ranges.
  const std::string chars = c.has(1) ? c.str(1, "characters") : std::string(kTrimDefault, 6);
  return PhpValue::string(phpTrim(s, chars, mode));
}
PhpValue fnTrim(Call& c) {
  return trimWith(c, 3);
}
PhpValue fnLtrim(Call& c) {
  return trimWith(c, 1);
}
PhpValue fnRtrim(Call& c) {
  return trimWith(c, 2);
}

PhpValue fnStrtolower(Call& c) {
  return PhpValue::string(lowerAscii(c.str(0, "string")));
}
PhpValue fnStrtoupper(Call& c) {
  std::string s = c.str(0, "string");
  for (char& ch : s) ch = asciiUpper(ch);
  return PhpValue::string(std::move(s));
}
PhpValue fnUcfirst(Call& c) {
  std::string s = c.str(0, "string");
  if (!s.empty()) s[0] = asciiUpper(s[0]);
  return PhpValue::string(std::move(s));
}
PhpValue fnLcfirst(Call& c) {
  std::string s = c.str(0, "string");
  if (!s.empty()) s[0] = asciiLower(s[0]);
  return PhpValue::string(std::move(s));
}
PhpValue fnUcwords(Call& c) {
  std::string s = c.str(0, "string");
  // The first byte is always uppercased, and so is any byte that follows a separator. With the
  // default separators, "hello world-x" gives "Hello World-x".
  const std::string delims = c.has(1) ? c.str(1, "separators") : std::string(" \t\r\n\f\v");
  bool mask[256];
  charMask(delims, mask);
  if (!s.empty()) s[0] = asciiUpper(s[0]);
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (mask[static_cast<unsigned char>(s[i - 1])]) s[i] = asciiUpper(s[i]);
  }
  return PhpValue::string(std::move(s));
}

// php_strip_tags_ex of PHP 8.2.
std::string stripTags(std::string_view input, std::string_view allow) {
  // A byte-level state machine: state 0 is text, 1 is inside a tag, 2 is inside "<?" code, 3 is
  // inside a "<!" declaration and 4 is inside a "<!--" comment. Only state 0 copies input to rbuf.
  // depth counts '<' nested inside a tag, inQ holds the open quote and lc the last significant
  // byte. When tags are allowed, tbuf gathers the tag text so that an allowed tag can be copied
  // whole.
  std::string rbuf;
  rbuf.reserve(input.size());
  const std::size_t len = input.size();
  auto at = [&](std::size_t i) -> char { return i < len ? input[i] : '\0'; };
  const bool hasAllow = !allow.empty();
  const std::string allowLower = lowerAscii(allow);
  std::string tbuf;
  int depth = 0;
  char inQ = 0;
  char lc = '\0';
  int br = 0;
  bool isXml = false;
  int state = 0;
  std::size_t p = 0;
  // Lowercases the tag, drops the slash of "</" or "/>", stops at the first whitespace after the
  // name and closes with '>'. "</B>", "<b class=x>" and "<b/>" all become "<b>", which is then
  // looked up in the lowercased allow text.
  auto tagFind = [&](const std::string& tag) {
    // php_tag_find: normalise "<a href>" to "<a>", "</a>" to "<a>".
    if (tag.empty()) return false;
    std::string norm;
    std::size_t t = 0;
    int st = 0;
    bool done = false;
    char ch = asciiLower(tag[0]);
    while (!done) {
      switch (ch) {
        case '<':
          norm += ch;
          break;
        case '>':
          done = true;
          break;
        default:
          if (!cIsSpace(static_cast<unsigned char>(ch))) {
            if (st == 0) st = 1;
            const char prev = t > 0 ? tag[t - 1] : '\0';
            const char nxt = t + 1 < tag.size() ? tag[t + 1] : '\0';
            if (ch != '/' || (prev != '<' && nxt != '>')) norm += ch;
          } else if (st == 1) {
            done = true;
          }
          break;
      }
      ++t;
      ch = t < tag.size() ? asciiLower(tag[t]) : '\0';
      if (t > tag.size()) break;
    }
    norm += '>';
    return allowLower.find(norm) != std::string::npos;
  };
  while (p < len) {
    const char c = input[p];
    switch (state) {
      case 0:
        switch (c) {
          case '\0':
            break;
          // A '<' followed by whitespace is text, not a tag, so "a < b" keeps its '<'.
          case '<':
            if (inQ) break;
            if (cIsSpace(static_cast<unsigned char>(at(p + 1)))) {
              rbuf += c;
              break;
            }
            lc = '<';
            state = 1;
            if (hasAllow) tbuf += '<';
            break;
          case '>':
            // A '>' that closes a nested '<' is swallowed instead of being printed.
            if (depth) {
              --depth;
              break;
            }
            if (inQ) break;
            rbuf += c;
            break;
          default:
            rbuf += c;
            break;
        }
        ++p;
        break;
      case 1: {
        bool regChar = false;
        switch (c) {
          case '\0':
            break;
          case '<':
            if (inQ) break;
            if (cIsSpace(static_cast<unsigned char>(at(p + 1)))) {
              regChar = true;
              break;
            }
            ++depth;
            break;
          case '>':
            if (depth) {
              --depth;
              break;
            }
            if (inQ) break;
            lc = '>';
            // In a "<?xml" tag, a '>' right after '-' does not end the tag.
            if (isXml && p >= 1 && input[p - 1] == '-') break;
            inQ = 0;
            state = 0;
            isXml = false;
            if (hasAllow) {
              tbuf += '>';
              if (tagFind(tbuf)) rbuf += tbuf;
              tbuf.clear();
            }
            break;
          case '"':
          case '\'':
            // A quote opens only when none is open and closes only the same kind, so a single
            // quote inside double quotes does not end the attribute.
            if (p != 0 && (!inQ || c == inQ)) inQ = inQ ? 0 : c;
            regChar = true;
            break;
          case '!':
            // Right after '<', a '!' starts a declaration and a '?' starts code; anywhere else in
            // a tag these are ordinary bytes.
            if (p >= 1 && input[p - 1] == '<') {
              state = 3;
              lc = c;
            } else {
              regChar = true;
            }
            break;
          case '?':
            if (p >= 1 && input[p - 1] == '<') {
              br = 0;
              state = 2;
            } else {
              regChar = true;
            }
            break;
          default:
            regChar = true;
            break;
        }
        if (regChar && hasAllow) tbuf += c;
        ++p;
        break;
      }
      case 2:
        switch (c) {
          case '(':
            // Parentheses outside quotes are counted, and a '>' after '?' ends the code block only
            // when the count is back at zero.
            if (lc != '"' && lc != '\'') {
              lc = '(';
              ++br;
            }
            break;
          case ')':
            if (lc != '"' && lc != '\'') {
              lc = ')';
              --br;
            }
            break;
          case '>':
            if (depth) {
              --depth;
              break;
            }
            if (inQ) break;
            if (!br && p >= 1 && lc != '"' && input[p - 1] == '?') {
              inQ = 0;
              state = 0;
              tbuf.clear();
            }
            break;
          case '"':
          case '\'':
            if (p >= 1 && input[p - 1] != '\\') {
              if (lc == c) {
                lc = '\0';
              } else if (lc != '\\') {
                lc = c;
              }
              if (p != 0 && (!inQ || c == inQ)) inQ = inQ ? 0 : c;
            }
            break;
          case 'l':
          case 'L':
            // "<?xml" moves from the code state to the tag state with isXml set.
            if (p > 4 && (input[p - 1] == 'm' || input[p - 1] == 'M') &&
                (input[p - 2] == 'x' || input[p - 2] == 'X') && input[p - 3] == '?' &&
                input[p - 4] == '<') {
              state = 1;
              isXml = true;
            }
            break;
          default:
            break;
        }
        ++p;
        break;
      case 3:
        switch (c) {
          case '>':
            if (depth) {
              --depth;
              break;
            }
            if (inQ) break;
            inQ = 0;
            state = 0;
            tbuf.clear();
            break;
          case '"':
          case '\'':
            if (p != 0 && input[p - 1] != '\\' && (!inQ || c == inQ)) inQ = inQ ? 0 : c;
            break;
          case '-':
            // "<!--" enters the comment state, which ends only at "-->".
            if (p >= 2 && input[p - 1] == '-' && input[p - 2] == '!') state = 4;
            break;
          case 'E':
          case 'e':
            // "<!doctype" in any letter case goes back to the tag state and ends there like a tag.
            if (p > 6 && (input[p - 1] == 'p' || input[p - 1] == 'P') &&
                (input[p - 2] == 'y' || input[p - 2] == 'Y') &&
                (input[p - 3] == 't' || input[p - 3] == 'T') &&
                (input[p - 4] == 'c' || input[p - 4] == 'C') &&
                (input[p - 5] == 'o' || input[p - 5] == 'O') &&
                (input[p - 6] == 'd' || input[p - 6] == 'D')) {
              state = 1;
            }
            break;
          default:
            break;
        }
        ++p;
        break;
      case 4:
        // A comment ends only at "-->" outside quotes; every byte up to it is dropped.
        if (c == '>' && !inQ && p >= 2 && input[p - 1] == '-' && input[p - 2] == '-') {
          inQ = 0;
          state = 0;
          tbuf.clear();
        }
        ++p;
        break;
    }
  }
  return rbuf;
}

PhpValue fnStripTags(Call& c) {
  const std::string s = c.str(0, "string");
  std::string allow;
  // Array entries are each wrapped in angle brackets, so ["a","b"] becomes "<a><b>". A null or
  // absent argument strips every tag.
  if (c.has(1) && !c.arg(1).isNull()) {
    if (c.arg(1).isArray()) {
      for (const auto& [k, v] : c.arg(1).arrayValue().entries()) {
        allow += "<" + v.toString() + ">";
      }
    } else {
      allow = c.str(1, "allowed_tags");
    }
  }
  c.budget.bytes(s.size());
  return PhpValue::string(stripTags(s, allow));
}

// Null or "" means UTF-8 and turns the validity check on. The listed single-byte and East Asian
// names turn it off, so their bytes pass through; any other charset is unsupported.
bool isUtf8Charset(Call& c, std::size_t index) {
  if (c.isNull(index)) return true;
  const std::string e = lowerAscii(c.str(index, "encoding"));
  if (e == "utf-8" || e == "utf8" || e.empty()) return true;
  if (e == "iso-8859-1" || e == "iso8859-1" || e == "latin1" || e == "gbk" || e == "gb2312" ||
      e == "cp936" || e == "936" || e == "big5") {
    return false;  // single-byte or East Asian: no UTF-8 check (GBK bytes are kept)
  }
  throwUnsupported("htmlspecialchars() with charset " + e);
}

PhpValue fnHtmlspecialchars(Call& c) {
  const std::string s = c.str(0, "string");
  // The default flags 3|8 are ENT_QUOTES and ENT_SUBSTITUTE with the HTML 4.01 document type.
  const std::int64_t flags = c.has(1) ? c.integer(1, "flags") : (3 | 8);
  const bool utf8 = isUtf8Charset(c, 2);
  const bool doubleEncode = c.has(3) ? c.boolean(3, "double_encode") : true;
  c.budget.bytes(s.size());
  return PhpValue::string(phpHtmlspecialchars(s, flags, utf8, doubleEncode));
}

// Always decodes &amp;, &lt; and &gt;. &quot; needs bit 2, and &apos; needs ENT_QUOTES and a
// document type other than HTML 4.01. Numeric entities decode only when they name one of those
// five characters under the same quote rules: "&#60;" and "&#x3C;" give '<', while "&#65;" stays
// as text.
PhpValue fnHtmlspecialcharsDecode(Call& c) {
  const std::string s = c.str(0, "string");
  const std::int64_t flags = c.has(1) ? c.integer(1, "flags") : (3 | 8);
  const bool decodeDouble = (flags & 2) != 0;
  const bool decodeSingle = (flags & 3) == 3;
  const bool html401 = (flags & (16 | 32)) == 0;
  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] != '&') {
      out += s[i++];
      continue;
    }
    auto starts = [&](std::string_view e) { return s.compare(i, e.size(), e) == 0; };
    if (starts("&amp;")) {
      out += '&';
      i += 5;
      continue;
    }
    if (starts("&lt;")) {
      out += '<';
      i += 4;
      continue;
    }
    if (starts("&gt;")) {
      out += '>';
      i += 4;
      continue;
    }
    if (decodeDouble && starts("&quot;")) {
      out += '"';
      i += 6;
      continue;
    }
    if (decodeSingle && !html401 && starts("&apos;")) {
      out += '\'';
      i += 6;
      continue;
    }
    if (i + 2 < s.size() && s[i + 1] == '#') {
      // A numeric entity of one of the five characters.
      std::size_t j = i + 2;
      const bool hex = s[j] == 'x' || s[j] == 'X';
      if (hex) ++j;
      const std::size_t d = j;
      unsigned long long cp = 0;
      // At most 20 digits are read; if more follow, the next byte is not ';' and the entity stays
      // as text.
      while (j < s.size() && j - d < 20 &&
             (hex ? std::isxdigit(static_cast<unsigned char>(s[j]))
                  : std::isdigit(static_cast<unsigned char>(s[j])))) {
        cp = cp * (hex ? 16 : 10) +
             static_cast<unsigned>(
                 std::isdigit(static_cast<unsigned char>(s[j]))
                     ? s[j] - '0'
                     : (std::tolower(static_cast<unsigned char>(s[j])) - 'a' + 10));
        ++j;
      }
      if (j > d && j < s.size() && s[j] == ';') {
        const bool ok = cp == '&' || cp == '<' || cp == '>' || (cp == '"' && decodeDouble) ||
                        (cp == '\'' && decodeSingle);
        if (ok) {
          out += static_cast<char>(cp);
          i = j + 1;
          continue;
        }
      }
    }
    // An '&' that starts no decodable entity is copied as it is, and the scan moves on one byte.
    out += s[i++];
  }
  return PhpValue::string(std::move(out));
}

PhpValue fnNl2br(Call& c) {
  const std::string s = c.str(0, "string");
  // use_xhtml defaults to true, giving "<br />".
  const bool xhtml = c.has(1) ? c.boolean(1, "use_xhtml") : true;
  return PhpValue::string(phpNl2br(s, xhtml));
}

PhpValue fnAddslashes(Call& c) {
  return PhpValue::string(phpAddslashes(c.str(0, "string")));
}
PhpValue fnStripslashes(Call& c) {
  return PhpValue::string(phpStripslashes(c.str(0, "string")));
}

// Letters, digits, '-', '_' and '.' pass through, and '~' does too for rawurlencode. A space
// becomes '+' for urlencode and "%20" for rawurlencode; every other byte becomes '%' followed by
// two uppercase hex digits.
std::string urlEncode(std::string_view s, bool raw) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : s) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || (raw && c == '~')) {
      out += ch;
    } else if (c == ' ' && !raw) {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string urlDecode(std::string_view s, bool raw) {
  std::string out;
  auto hex = [](char h) {
    if (h >= '0' && h <= '9') return h - '0';
    if (h >= 'a' && h <= 'f') return h - 'a' + 10;
    if (h >= 'A' && h <= 'F') return h - 'A' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+' && !raw) {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
      out += static_cast<char>(hex(s[i + 1]) * 16 + hex(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

PhpValue fnUrlencode(Call& c) {
  return PhpValue::string(urlEncode(c.str(0, "string"), false));
}
PhpValue fnRawurlencode(Call& c) {
  return PhpValue::string(urlEncode(c.str(0, "string"), true));
}
PhpValue fnUrldecode(Call& c) {
  return PhpValue::string(urlDecode(c.str(0, "string"), false));
}
PhpValue fnRawurldecode(Call& c) {
  return PhpValue::string(urlDecode(c.str(0, "string"), true));
}

// MD5 (RFC 1321).
std::string md5Hex(std::string_view data) {
  static const std::uint32_t K[64] = {
      0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
      0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
      0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
      0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
      0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
      0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
      0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
      0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
      0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
      0xeb86d391};
  static const int R[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
  std::uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  std::string msg(data);
  const std::uint64_t bits = static_cast<std::uint64_t>(data.size()) * 8;
  // Pads the message with one 0x80 byte, then zeros until its length is 56 mod 64, then the
  // original length in bits as 64-bit little-endian, so it splits into whole 64-byte blocks.
  msg += static_cast<char>(0x80);
  while (msg.size() % 64 != 56) msg += '\0';
  for (int i = 0; i < 8; ++i) msg += static_cast<char>((bits >> (8 * i)) & 0xFF);
  for (std::size_t off = 0; off < msg.size(); off += 64) {
    std::uint32_t w[16];
    for (int i = 0; i < 16; ++i) {
      // Each block is read as sixteen 32-bit little-endian words.
      w[i] = static_cast<std::uint32_t>(static_cast<unsigned char>(msg[off + 4 * i])) |
             static_cast<std::uint32_t>(static_cast<unsigned char>(msg[off + 4 * i + 1])) << 8 |
             static_cast<std::uint32_t>(static_cast<unsigned char>(msg[off + 4 * i + 2])) << 16 |
             static_cast<std::uint32_t>(static_cast<unsigned char>(msg[off + 4 * i + 3])) << 24;
    }
    std::uint32_t a = h[0], b = h[1], cc = h[2], d = h[3];
    // Each of the 64 steps uses one of four mixing functions, chosen by its group of sixteen,
    // picks a message word by index g, and rotates the sum by R[i] bits.
    for (int i = 0; i < 64; ++i) {
      std::uint32_t f = 0;
      int g = 0;
      if (i < 16) {
        f = (b & cc) | (~b & d);
        g = i;
      } else if (i < 32) {
        f = (d & b) | (~d & cc);
        g = (5 * i + 1) % 16;
      } else if (i < 48) {
        f = b ^ cc ^ d;
        g = (3 * i + 5) % 16;
      } else {
        f = cc ^ (b | ~d);
        g = (7 * i) % 16;
      }
      const std::uint32_t tmp = d;
      d = cc;
      cc = b;
      const std::uint32_t x = a + f + K[i] + w[g];
      b = b + ((x << R[i]) | (x >> (32 - R[i])));
      a = tmp;
    }
    h[0] += a;
    h[1] += b;
    h[2] += cc;
    h[3] += d;
  }
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  // The four state words are written low byte first as lowercase hex, giving 32 characters.
  for (std::uint32_t v : h) {
    for (int i = 0; i < 4; ++i) {
      const unsigned byte = (v >> (8 * i)) & 0xFF;
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

PhpValue fnMd5(Call& c) {
  // Raw binary output is unsupported; only the hex digest is produced.
  if (c.has(1) && c.boolean(1, "binary")) throwUnsupported("md5() binary output");
  const std::string s = c.str(0, "string");
  c.budget.bytes(s.size());
  return PhpValue::string(md5Hex(s));
}

PhpValue fnStrPad(Call& c) {
  const std::string s = c.str(0, "string");
  const std::int64_t length = c.integer(1, "length");
  const std::string pad = c.has(2) ? c.str(2, "pad_string") : std::string(" ");
  const std::int64_t type = c.has(3) ? c.integer(3, "pad_type") : 1;
  // The input comes back unchanged when length does not exceed it. This happens before the pad is
  // validated, so an empty pad string is accepted when no padding is needed.
  if (length < 0 || static_cast<std::size_t>(length) <= s.size()) return PhpValue::string(s);
  if (pad.empty()) c.valueError(2, "pad_string", "must be a non-empty string");
  if (type < 0 || type > 2) {
    c.valueError(3, "pad_type", "must be STR_PAD_LEFT, STR_PAD_RIGHT, or STR_PAD_BOTH");
  }
  checkStringSize(static_cast<std::size_t>(length));
  c.budget.bytes(static_cast<std::size_t>(length));
  const std::size_t total = static_cast<std::size_t>(length) - s.size();
  std::size_t left = 0;
  std::size_t right = 0;
  // pad_type 0 is STR_PAD_LEFT, 1 is STR_PAD_RIGHT (the default) and 2 is STR_PAD_BOTH, which
  // gives the odd byte to the right: padding to 5 extra bytes adds 2 on the left and 3 on the
  // right.
  if (type == 0) {
    left = total;
  } else if (type == 1) {
    right = total;
  } else {
    left = total / 2;
    right = total - left;
  }
  std::string out;
  // The pad string restarts on each side, so str_pad("5", 4, "xy", STR_PAD_LEFT) gives "xyx5".
  for (std::size_t i = 0; i < left; ++i) out += pad[i % pad.size()];
  out += s;
  for (std::size_t i = 0; i < right; ++i) out += pad[i % pad.size()];
  return PhpValue::string(std::move(out));
}

PhpValue fnStrRepeat(Call& c) {
  const std::string s = c.str(0, "string");
  const std::int64_t times = c.integer(1, "times");
  if (times < 0) c.valueError(1, "times", "must be greater than or equal to 0");
  if (s.empty() || times == 0) return PhpValue::string("");
  // Overflow is tested by dividing rather than multiplying: if times exceeds the maximum over the
  // length, checkStringSize is handed one byte more than kMaxPhpString.
  if (static_cast<std::uint64_t>(times) > kMaxPhpString / s.size())
    checkStringSize(kMaxPhpString + 1);
  const std::size_t total = s.size() * static_cast<std::size_t>(times);
  c.budget.bytes(total);
  std::string out;
  out.reserve(total);
  for (std::int64_t i = 0; i < times; ++i) out += s;
  return PhpValue::string(std::move(out));
}

// Converts each value with toString and checks the size after every piece; the budget is charged
// once, for the final length.
std::string implodeValues(const PhpArray& arr, std::string_view glue, Budget& budget) {
  std::string out;
  bool first = true;
  for (const auto& [k, v] : arr.entries()) {
    if (!first) out.append(glue);
    first = false;
    out += v.toString();
    checkStringSize(out.size());
  }
  budget.bytes(out.size());
  return out;
}

PhpValue fnImplode(Call& c) {
  // A single argument must be an array, joined with "". With two arguments, an array first is
  // accepted only with a null second and any other second is fatal; otherwise the first is the
  // separator and the second must be an array.
  if (c.count() == 1) {
    if (!c.arg(0).isArray()) {
      throwFatal(std::string(c.name) + "(): Argument #1 ($pieces) must be of type array, " +
                 std::string(c.arg(0).typeName()) + " given");
    }
    return PhpValue::string(implodeValues(c.arg(0).arrayValue(), "", c.budget));
  }
  if (c.arg(0).isArray()) {
    if (c.arg(1).isArray())
      throwFatal(std::string(c.name) +
                 "(): Argument #1 ($separator) must be of type string, array given");
    if (c.arg(1).isNull())
      return PhpValue::string(implodeValues(c.arg(0).arrayValue(), "", c.budget));
    throwFatal(std::string(c.name) + "(): Argument #2 ($array) must be of type ?array, " +
               std::string(c.arg(1).typeName()) + " given");
  }
  const std::string glue = c.str(0, "separator");
  if (!c.arg(1).isArray()) {
    throwFatal(std::string(c.name) + "(): Argument #2 ($array) must be of type ?array, " +
               std::string(c.arg(1).typeName()) + " given");
  }
  return PhpValue::string(implodeValues(c.arg(1).arrayValue(), glue, c.budget));
}

PhpValue fnExplode(Call& c) {
  const std::string sep = c.str(0, "separator");
  const std::string s = c.str(1, "string");
  std::int64_t limit = c.has(2) ? c.integer(2, "limit") : INT64_MAX;
  if (sep.empty()) c.valueError(0, "separator", "cannot be empty");
  c.budget.bytes(s.size());
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (true) {
    const std::size_t j = s.find(sep, i);
    if (j == std::string::npos) break;
    parts.push_back(s.substr(i, j - i));
    i = j + sep.size();
  }
  parts.push_back(s.substr(i));
  PhpArray arr;
  // A limit of 0 acts as 1, returning the whole string as one element.
  if (limit == 0) limit = 1;
  if (limit > 0) {
    if (static_cast<std::uint64_t>(limit) >= parts.size()) {
      for (auto& p : parts) arr.append(PhpValue::string(std::move(p)));
    } else {
      // The first limit-1 pieces, then the rest of the string.
      std::size_t pos = 0;
      // The remainder is cut from s at the summed lengths of the kept pieces and separators, so it
      // keeps its inner separators: explode(",", "a,b,c", 2) gives ["a", "b,c"].
      for (std::int64_t k = 0; k < limit - 1; ++k) {
        arr.append(PhpValue::string(parts[static_cast<std::size_t>(k)]));
        pos += parts[static_cast<std::size_t>(k)].size() + sep.size();
      }
      arr.append(PhpValue::string(s.substr(pos)));
    }
  } else {
    // A negative limit drops that many pieces from the end, so -1 on "a,b,c" gives ["a","b"].
    // Dropping every piece yields an empty array, and an empty string returns one directly.
    if (s.empty()) return PhpValue::emptyArray();
    const std::int64_t keep = static_cast<std::int64_t>(parts.size()) + limit;
    for (std::int64_t k = 0; k < keep; ++k)
      arr.append(PhpValue::string(parts[static_cast<std::size_t>(k)]));
  }
  return PhpValue::array(std::move(arr));
}

// For a forward search, a negative offset counts from the end and must land within 0 to len, or a
// ValueError is thrown; the case-insensitive form folds only ASCII letters.
PhpValue findIn(Call& c, bool ci, bool reverse) {
  const std::string hay = c.str(0, "haystack");
  const std::string needle = c.str(1, "needle");
  std::int64_t offset = c.has(2) ? c.integer(2, "offset") : 0;
  const std::int64_t len = static_cast<std::int64_t>(hay.size());
  c.budget.bytes(hay.size());
  if (!reverse) {
    if (offset < 0) offset += len;
    if (offset < 0 || offset > len)
      c.valueError(2, "offset", "must be contained in argument #1 ($haystack)");
    const std::size_t r = ci ? findCaseInsensitive(hay, needle, static_cast<std::size_t>(offset))
                             : hay.find(needle, static_cast<std::size_t>(offset));
    if (r == std::string::npos) return PhpValue::boolean(false);
    return PhpValue::integer(static_cast<std::int64_t>(r));
  }
  // strrpos / strripos
  std::size_t lo = 0;
  std::size_t hi = hay.size();  // the match must end at or before hi... (start <= hi - needle)
  if (offset >= 0) {
    if (offset > len) c.valueError(2, "offset", "must be contained in argument #1 ($haystack)");
    lo = static_cast<std::size_t>(offset);
  } else {
    if (offset < -len) c.valueError(2, "offset", "must be contained in argument #1 ($haystack)");
    // The needle may start at most at len + offset (and end before the string's end).
    const std::int64_t lastStart = len + offset;
    // With a negative offset, the last allowed start is len + offset, limited so that the needle
    // still fits. strrpos("abcabc", "b", -2) has lastStart 4 and hi 5, so the scan starts at 4 and
    // finds it.
    hi = static_cast<std::size_t>(
        std::min<std::int64_t>(len, lastStart + static_cast<std::int64_t>(needle.size())));
  }
  if (needle.size() > hi) return PhpValue::boolean(false);
  // Scans start positions downward from hi minus the needle's length to lo, so the first match
  // found is the rightmost allowed one.
  for (std::size_t s = hi - needle.size() + 1; s-- > lo;) {
    bool ok = true;
    for (std::size_t k = 0; k < needle.size(); ++k) {
      const char a = hay[s + k];
      const char b = needle[k];
      if (ci ? asciiLower(a) != asciiLower(b) : a != b) {
        ok = false;
        break;
      }
    }
    if (ok) return PhpValue::integer(static_cast<std::int64_t>(s));
    if (s == 0) break;
  }
  return PhpValue::boolean(false);
}

PhpValue fnStrpos(Call& c) {
  return findIn(c, false, false);
}
PhpValue fnStripos(Call& c) {
  return findIn(c, true, false);
}
PhpValue fnStrrpos(Call& c) {
  return findIn(c, false, true);
}
PhpValue fnStrripos(Call& c) {
  return findIn(c, true, true);
}

// Returns the text from the first match to the end, or with before_needle the part before the
// match; false when there is no match. An empty needle matches at 0.
PhpValue strstrWith(Call& c, bool ci) {
  const std::string hay = c.str(0, "haystack");
  const std::string needle = c.str(1, "needle");
  const bool before = c.has(2) ? c.boolean(2, "before_needle") : false;
  const std::size_t r = ci ? findCaseInsensitive(hay, needle, 0) : hay.find(needle);
  if (r == std::string::npos) return PhpValue::boolean(false);
  return PhpValue::string(before ? hay.substr(0, r) : hay.substr(r));
}
PhpValue fnStrstr(Call& c) {
  return strstrWith(c, false);
}
PhpValue fnStristr(Call& c) {
  return strstrWith(c, true);
}

PhpValue fnStrrchr(Call& c) {
  const std::string hay = c.str(0, "haystack");
  const std::string needle = c.str(1, "needle");
  if (c.has(2)) throwUnsupported("strrchr() with before_needle");
  // Only the needle's first byte is looked for, at its last occurrence; an empty needle looks for
  // a NUL byte.
  const char ch = needle.empty() ? '\0' : needle[0];
  const std::size_t r = hay.rfind(ch);
  if (r == std::string::npos) return PhpValue::boolean(false);
  return PhpValue::string(hay.substr(r));
}

PhpValue fnSubstrCount(Call& c) {
  const std::string hay = c.str(0, "haystack");
  const std::string needle = c.str(1, "needle");
  if (needle.empty()) c.valueError(1, "needle", "cannot be empty");
  if (c.has(2)) throwUnsupported("substr_count() with an offset");
  std::int64_t n = 0;
  std::size_t i = 0;
  // Matches are counted without overlap: "aa" occurs twice in "aaaa" and once in "aaa".
  while (true) {
    const std::size_t j = hay.find(needle, i);
    if (j == std::string::npos) break;
    ++n;
    i = j + needle.size();
  }
  return PhpValue::integer(n);
}

PhpValue fnStrContains(Call& c) {
  return PhpValue::boolean(c.str(0, "haystack").find(c.str(1, "needle")) != std::string::npos);
}
PhpValue fnStrStartsWith(Call& c) {
  const std::string h = c.str(0, "haystack");
  const std::string n = c.str(1, "needle");
  // An empty needle is a prefix of every string, so the result is true.
  return PhpValue::boolean(h.compare(0, n.size(), n) == 0 && h.size() >= n.size());
}
PhpValue fnStrEndsWith(Call& c) {
  const std::string h = c.str(0, "haystack");
  const std::string n = c.str(1, "needle");
  return PhpValue::boolean(h.size() >= n.size() &&
                           h.compare(h.size() - n.size(), n.size(), n) == 0);
}

PhpValue fnStrrev(Call& c) {
  std::string s = c.str(0, "string");
  std::reverse(s.begin(), s.end());
  return PhpValue::string(std::move(s));
}

PhpValue fnStrSplit(Call& c) {
  const std::string s = c.str(0, "string");
  const std::int64_t n = c.has(1) ? c.integer(1, "length") : 1;
  if (n < 1) c.valueError(1, "length", "must be greater than 0");
  PhpArray arr;
  // The last chunk may be shorter than length, and an empty string gives an empty array here.
  for (std::size_t i = 0; i < s.size(); i += static_cast<std::size_t>(n)) {
    arr.append(PhpValue::string(s.substr(i, static_cast<std::size_t>(n))));
  }
  return PhpValue::array(std::move(arr));
}

// zend_binary_strcmp: the difference of the first bytes that differ (glibc's
// memcmp), else -1, 0 or 1 by length.
std::int64_t binaryCompare(const std::string& a, const std::string& b, bool foldCase) {
  // Returns the byte difference at the first mismatch, else -1, 0 or 1 by length. strcmp("a", "c")
  // gives -2 and strcmp("ab", "abc") gives -1; the case-folding form lowers only ASCII letters.
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char x = foldCase ? asciiLower(a[i]) : a[i];
    const char y = foldCase ? asciiLower(b[i]) : b[i];
    if (x != y)
      return static_cast<std::int64_t>(static_cast<unsigned char>(x)) -
             static_cast<unsigned char>(y);
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

PhpValue fnStrcmp(Call& c) {
  const std::string a = c.str(0, "string1");
  const std::string b = c.str(1, "string2");
  return PhpValue::integer(binaryCompare(a, b, false));
}

PhpValue fnStrcasecmp(Call& c) {
  const std::string a = c.str(0, "string1");
  const std::string b = c.str(1, "string2");
  return PhpValue::integer(binaryCompare(a, b, true));
}

PhpValue fnChr(Call& c) {
  // Wraps modulo 256, so 321 gives byte 65 ("A") and -1 gives byte 255.
  std::int64_t v = c.integer(0, "codepoint") % 256;
  if (v < 0) v += 256;
  return PhpValue::string(std::string(1, static_cast<char>(v)));
}

PhpValue fnOrd(Call& c) {
  const std::string s = c.str(0, "character");
  // An empty string gives 0; otherwise the first byte's unsigned value.
  return PhpValue::integer(s.empty() ? 0 : static_cast<unsigned char>(s[0]));
}

PhpValue fnNumberStringCheck(Call& c) {
  // is_numeric
  const PhpValue& v = c.arg(0);
  // Integers and floats are numeric, strings go through numericString, and null, booleans and
  // arrays are false.
  if (v.isInt() || v.isFloat()) return PhpValue::boolean(true);
  if (!v.isString()) return PhpValue::boolean(false);
  return PhpValue::boolean(numericString(v.stringValue(), false).has_value());
}

// Some handlers serve two names: chop shares rtrim's, join shares implode's and strchr shares
// strstr's.
const BuiltinInfo kStringBuiltins[] = {
    {"strlen", fnStrlen, 1, 1},
    {"substr", fnSubstr, 2, 3},
    {"mb_substr", fnMbSubstr, 2, 4},
    {"mb_strlen", fnMbStrlen, 1, 2},
    {"str_replace", fnStrReplace, 3, 4, 1u << 3},
    {"str_ireplace", fnStrIreplace, 3, 4, 1u << 3},
    {"trim", fnTrim, 1, 2},
    {"ltrim", fnLtrim, 1, 2},
    {"rtrim", fnRtrim, 1, 2},
    {"chop", fnRtrim, 1, 2},
    {"strtolower", fnStrtolower, 1, 1},
    {"strtoupper", fnStrtoupper, 1, 1},
    {"ucfirst", fnUcfirst, 1, 1},
    {"lcfirst", fnLcfirst, 1, 1},
    {"ucwords", fnUcwords, 1, 2},
    {"strip_tags", fnStripTags, 1, 2},
    {"htmlspecialchars", fnHtmlspecialchars, 1, 4},
    {"htmlspecialchars_decode", fnHtmlspecialcharsDecode, 1, 2},
    {"nl2br", fnNl2br, 1, 2},
    {"addslashes", fnAddslashes, 1, 1},
    {"stripslashes", fnStripslashes, 1, 1},
    {"urlencode", fnUrlencode, 1, 1},
    {"rawurlencode", fnRawurlencode, 1, 1},
    {"urldecode", fnUrldecode, 1, 1},
    {"rawurldecode", fnRawurldecode, 1, 1},
    {"md5", fnMd5, 1, 2},
    {"str_pad", fnStrPad, 2, 4},
    {"str_repeat", fnStrRepeat, 2, 2},
    {"implode", fnImplode, 1, 2},
    {"join", fnImplode, 1, 2},
    {"explode", fnExplode, 2, 3},
    {"strpos", fnStrpos, 2, 3},
    {"stripos", fnStripos, 2, 3},
    {"strrpos", fnStrrpos, 2, 3},
    {"strripos", fnStrripos, 2, 3},
    {"strstr", fnStrstr, 2, 3},
    {"strchr", fnStrstr, 2, 3},
    {"stristr", fnStristr, 2, 3},
    {"strrchr", fnStrrchr, 2, 3},
    {"substr_count", fnSubstrCount, 2, 4},
    {"str_contains", fnStrContains, 2, 2},
    {"str_starts_with", fnStrStartsWith, 2, 2},
    {"str_ends_with", fnStrEndsWith, 2, 2},
    {"strrev", fnStrrev, 1, 1},
    {"str_split", fnStrSplit, 1, 2},
    {"strcmp", fnStrcmp, 2, 2},
    {"strcasecmp", fnStrcasecmp, 2, 2},
    {"chr", fnChr, 1, 1},
    {"ord", fnOrd, 1, 1},
    {"is_numeric", fnNumberStringCheck, 1, 1},
};

}  // namespace

// Hands out the string table and its length through count, for findBuiltin.
const BuiltinInfo* stringBuiltins(std::size_t& count) {
  count = sizeof kStringBuiltins / sizeof kStringBuiltins[0];
  return kStringBuiltins;
}

const BuiltinInfo* findBuiltin(std::string_view lowerName) {
  // The table is built once, on the first lookup, from the five lists in order. emplace keeps the
  // first row for a name, so an earlier list wins over a later row with the same name. The keys
  // view each row's name in the static tables.
  static const std::unordered_map<std::string_view, const BuiltinInfo*> table = [] {
    std::unordered_map<std::string_view, const BuiltinInfo*> t;
    using Source = const BuiltinInfo* (*)(std::size_t&);
    for (Source source :
         {stringBuiltins, arrayMathBuiltins, dateBuiltins, formatBuiltins, cmsBuiltins}) {
      std::size_t n = 0;
      const BuiltinInfo* list = source(n);
      for (std::size_t i = 0; i < n; ++i) t.emplace(list[i].name, &list[i]);
    }
    return t;
  }();
  // Lookup is exact, so callers pass the name already lowercased; an unknown name gives nullptr.
  const auto it = table.find(lowerName);
  return it == table.end() ? nullptr : it->second;
}

}  // namespace tagwright::preview::php
