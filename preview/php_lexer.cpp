/*
 * Cuts eval'd PHP code, which starts in PHP mode, into the PhpToken list the parser reads. run()
 * alternates skipSpaceAndComments() and scriptToken(). scriptToken() dispatches on the first byte
 * to number(), singleQuoted(), doubleQuoted(), castAt() or the operator table. An interpolating
 * double-quoted string is cut by doubleQuoted() into text pieces and variables. It hands "$a[...]"
 * to varOffset() and "{$...}" / "${...}" to scriptUntilBrace(), which calls scriptToken() again
 * for the embedded code. All state is the cursor `pos` and the growing `out` vector, and the last
 * token is always `end`. Errors leave through throwFatal (parse errors) or throwUnsupported.
 */
#include "preview/php_lexer.h"

#include <charconv>
#include <cmath>

#include "preview/php_value.h"

namespace tagwright::preview {

namespace {

bool isLabelStart(unsigned char c) {
  // Any byte from 0x80 up counts as a label byte, so UTF-8 encoded identifiers lex as one name
  // without being decoded.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}
bool isLabelChar(unsigned char c) {
  return isLabelStart(c) || (c >= '0' && c <= '9');
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isHex(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int hexValue(char c) {
  // Expects a hex digit. Decimal, octal and binary digits map to their own values too, which is
  // why number() uses it for every base.
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

[[noreturn]] void parseError(std::string why) {
  // Every scanner error carries PHP's "PHP Parse error: " prefix and goes out as a fatal PhpError.
  throwFatal("PHP Parse error: " + why);
}

void appendUtf8(std::string& out, std::uint32_t cp) {
  // Callers pass at most 0x10FFFF. Example: 0xE9 is below 0x800, giving 0xC0|(0xE9>>6) = 0xC3 and
  // 0x80|(0xE9&0x3F) = 0xA9.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// zend_scan_escape_string for a double-quoted string's text.
std::string unescapeDouble(std::string_view s) {
  // A backslash that ends the text, or that starts no known escape, is kept as written; the byte
  // after it is then copied on the next pass. So "\q" stays two bytes.
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c != '\\' || i + 1 >= s.size()) {
      out += c;
      continue;
    }
    const char n = s[i + 1];
    switch (n) {
      case 'n':
        out += '\n';
        ++i;
        break;
      case 't':
        out += '\t';
        ++i;
        break;
      case 'r':
        out += '\r';
        ++i;
        break;
      case 'v':
        out += '\v';
        ++i;
        break;
      case 'e':
        out += '\x1b';
        ++i;
        break;
      case 'f':
        out += '\f';
        ++i;
        break;
      case '"':
      case '`':
      case '\\':
      case '$':
        out += n;
        ++i;
        break;
      case 'x':
        // "\x" takes one or two hex digits, so "\x41B" is 'A' followed by 'B'. Without a hex digit
        // the backslash stays literal.
        if (i + 2 < s.size() && isHex(s[i + 2])) {
          int v = hexValue(s[i + 2]);
          std::size_t used = 3;
          if (i + 3 < s.size() && isHex(s[i + 3])) {
            v = v * 16 + hexValue(s[i + 3]);
            used = 4;
          }
          out += static_cast<char>(v);
          i += used - 1;
        } else {
          out += c;
        }
        break;
      case 'u': {
        if (i + 2 < s.size() && s[i + 2] == '{') {
          std::size_t j = i + 3;
          std::uint64_t cp = 0;
          std::size_t digits = 0;
          while (j < s.size() && isHex(s[j])) {
            cp = cp * 16 + static_cast<std::uint64_t>(hexValue(s[j]));
            // The value is pinned at 0x110000 once it is too large, so a long digit run cannot
            // overflow the 64-bit accumulator and still fails the range check below.
            if (cp > 0x10FFFF) cp = 0x110000;
            ++j;
            ++digits;
          }
          if (j >= s.size() || s[j] != '}' || digits == 0) {
            parseError("Invalid UTF-8 codepoint escape sequence");
          }
          if (cp > 0x10FFFF)
            parseError("Invalid UTF-8 codepoint escape sequence: Codepoint too large");
          appendUtf8(out, static_cast<std::uint32_t>(cp));
          i = j;
        } else {
          out += c;
        }
        break;
      }
      default:
        // Up to three octal digits, kept to the low byte: "\101" is 'A', and "\777" is 511 & 0xFF
        // = 255.
        if (n >= '0' && n <= '7') {
          int v = n - '0';
          std::size_t used = 2;
          for (int k = 0; k < 2 && i + used < s.size() && s[i + used] >= '0' && s[i + used] <= '7';
               ++k) {
            v = v * 8 + (s[i + used] - '0');
            ++used;
          }
          out += static_cast<char>(v & 0xFF);
          i += used - 1;
        } else {
          out += c;
        }
        break;
    }
  }
  return out;
}

// Scanner state: the source, a byte cursor into it, and the tokens emitted so far.
struct Lexer {
  std::string_view src;
  std::size_t pos = 0;
  std::vector<PhpToken> out;

  // Reads past the end return '\0', so lookahead such as at(pos + 2) never needs a bounds check.
  char at(std::size_t i) const { return i < src.size() ? src[i] : '\0'; }
  bool startsWith(std::size_t i, std::string_view s) const {
    // The size test comes first because substr throws when `i` is past the end.
    return src.size() >= i && src.substr(i).substr(0, s.size()) == s;
  }

  void push(PhpTok kind, std::string text, std::size_t offset) {
    PhpToken t;
    t.kind = kind;
    t.text = std::move(text);
    t.offset = offset;
    out.push_back(std::move(t));
  }

  std::size_t labelEnd(std::size_t i) const {
    while (i < src.size() && isLabelChar(static_cast<unsigned char>(src[i]))) ++i;
    return i;
  }

  // Digits of `isOk` with single underscores between them, from `i`.
  std::size_t digitRun(std::size_t i, bool (*isOk)(char)) const {
    // An underscore is taken only when a valid digit follows it. "1_000" is one run, while "1__0"
    // and "1_" stop before the first underscore, leaving it for the next token.
    if (!isOk(at(i))) return i;
    ++i;
    while (true) {
      if (isOk(at(i))) {
        ++i;
      } else if (at(i) == '_' && isOk(at(i + 1))) {
        i += 2;
      } else {
        return i;
      }
    }
  }

  void number() {
    const std::size_t start = pos;
    auto strip = [](std::string_view s) {
      std::string t;
      for (char c : s) {
        if (c != '_') t += c;
      }
      return t;
    };
    // Builds the value in 64 bits and marks overflow before it happens. A literal that overflows,
    // or is above INT64_MAX, becomes a float as in PHP. For example, 9223372036854775808 fits in
    // uint64 but exceeds INT64_MAX, so it comes out as a float. Decimal digits are re-read exactly
    // with from_chars, and other bases are summed in double. The token text keeps the underscores
    // as written.
    auto integerIn = [&](std::string digits, int base, std::size_t end) {
      std::uint64_t v = 0;
      bool overflow = false;
      for (char c : digits) {
        const std::uint64_t d = static_cast<std::uint64_t>(hexValue(c));
        if (v > (UINT64_MAX - d) / static_cast<std::uint64_t>(base)) overflow = true;
        v = v * static_cast<std::uint64_t>(base) + d;
      }
      PhpToken t;
      t.offset = start;
      if (!overflow && v <= static_cast<std::uint64_t>(INT64_MAX)) {
        t.kind = PhpTok::intLiteral;
        t.i = static_cast<std::int64_t>(v);
      } else {
        // zend_hex_strtod / zend_oct_strtod / zend_bin_strtod
        double d = 0.0;
        if (base == 10) {
          std::from_chars(digits.data(), digits.data() + digits.size(), d);
        } else {
          for (char c : digits) d = d * base + hexValue(c);
        }
        t.kind = PhpTok::floatLiteral;
        t.d = d;
      }
      t.text = std::string(src.substr(start, end - start));
      out.push_back(std::move(t));
      pos = end;
    };
    // A prefix counts only when a valid digit follows it. "0x" with no hex digit lexes as the
    // integer 0 and then the name "x".
    if (at(pos) == '0' && (at(pos + 1) == 'x' || at(pos + 1) == 'X') && isHex(at(pos + 2))) {
      const std::size_t end = digitRun(pos + 2, isHex);
      integerIn(strip(src.substr(pos + 2, end - pos - 2)), 16, end);
      return;
    }
    if (at(pos) == '0' && (at(pos + 1) == 'b' || at(pos + 1) == 'B') &&
        (at(pos + 2) == '0' || at(pos + 2) == '1')) {
      const std::size_t end = digitRun(pos + 2, [](char c) { return c == '0' || c == '1'; });
      integerIn(strip(src.substr(pos + 2, end - pos - 2)), 2, end);
      return;
    }
    if (at(pos) == '0' && (at(pos + 1) == 'o' || at(pos + 1) == 'O') && at(pos + 2) >= '0' &&
        at(pos + 2) <= '7') {
      const std::size_t end = digitRun(pos + 2, [](char c) { return c >= '0' && c <= '7'; });
      integerIn(strip(src.substr(pos + 2, end - pos - 2)), 8, end);
      return;
    }
    // LNUM, DNUM, EXPONENT_DNUM
    std::size_t i = pos;
    bool isFloat = false;
    const std::size_t intEnd = digitRun(i, isDigit);
    i = intEnd;
    // A '.' is part of the number when digits come before it ("1.") or after it (".5"). Otherwise,
    // as in "1 . 'a'", the concatenation operator stays separate.
    if (at(i) == '.' && (intEnd > pos || isDigit(at(i + 1)))) {
      isFloat = true;
      i = digitRun(i + 1, isDigit);
    }
    // An exponent is consumed only when a digit follows the optional sign. "1e" lexes as the
    // integer 1 followed by the name "e".
    if (at(i) == 'e' || at(i) == 'E') {
      std::size_t j = i + 1;
      if (at(j) == '+' || at(j) == '-') ++j;
      if (isDigit(at(j))) {
        isFloat = true;
        i = digitRun(j, isDigit);
      }
    }
    const std::string text = strip(src.substr(pos, i - pos));
    if (!isFloat) {
      // A leading 0 on a plain integer means octal, so "017" is 15 and "019" is a parse error. A
      // lone "0" stays decimal.
      if (text.size() > 1 && text[0] == '0') {
        // Octal.
        for (char c : text) {
          if (c > '7') parseError("Invalid numeric literal");
        }
        integerIn(text.substr(1), 8, i);
        return;
      }
      integerIn(text, 10, i);
      return;
    }
    std::string t = text;
    // Gives from_chars text that always starts with a digit, e.g. ".5" becomes "0.5".
    if (t[0] == '.') t.insert(t.begin(), '0');
    double d = 0.0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), d);
    // Out of range means underflow when the exponent is negative (the value becomes 0) and
    // overflow otherwise (the value becomes infinity).
    if (r.ec == std::errc::result_out_of_range) {
      const std::size_t e = t.find_first_of("eE");
      d = (e != std::string::npos && t[e + 1] == '-') ? 0.0 : HUGE_VAL;
    }
    PhpToken tok;
    tok.kind = PhpTok::floatLiteral;
    tok.d = d;
    tok.offset = pos;
    tok.text = std::string(src.substr(pos, i - pos));
    out.push_back(std::move(tok));
    pos = i;
  }

  void singleQuoted() {
    const std::size_t start = pos;
    std::string value;
    std::size_t i = pos + 1;
    while (true) {
      if (i >= src.size()) parseError("syntax error, unexpected end of file");
      const char c = src[i];
      if (c == '\'') break;
      if (c == '\\' && i + 1 < src.size() && (src[i + 1] == '\'' || src[i + 1] == '\\')) {
        value += src[i + 1];
        i += 2;
        continue;
      }
      value += c;
      ++i;
    }
    push(PhpTok::constString, std::move(value), start);
    pos = i + 1;
  }

  // True when the text of a double-quoted string from `i` (after the quote)
  // up to its closing quote interpolates.
  bool interpolates(std::size_t i, std::size_t& close) const {
    // Looks ahead without emitting anything, skipping each backslash together with the byte after
    // it. A "$label", "${" or "{$" marks interpolation. When no closing quote is found, `close` is
    // set to the source size, which the caller reports.
    bool any = false;
    while (i < src.size()) {
      const char c = src[i];
      if (c == '"') {
        close = i;
        return any;
      }
      if (c == '\\') {
        i += 2;
        continue;
      }
      if (c == '$' && (isLabelStart(static_cast<unsigned char>(at(i + 1))) || at(i + 1) == '{'))
        any = true;
      if (c == '{' && at(i + 1) == '$') any = true;
      ++i;
    }
    close = src.size();
    return any;
  }

  void doubleQuoted() {
    const std::size_t start = pos;
    std::size_t close = 0;
    const bool interp = interpolates(pos + 1, close);
    if (close >= src.size()) parseError("syntax error, unexpected end of file");
    // A string that does not interpolate becomes one constString with its escapes already applied,
    // so the parser sees it like a single-quoted string.
    if (!interp) {
      push(PhpTok::constString, unescapeDouble(src.substr(pos + 1, close - pos - 1)), start);
      pos = close + 1;
      return;
    }
    push(PhpTok::quoteStart, "\"", start);
    pos = start + 1;
    while (true) {
      // Literal text up to the next interpolation or the closing quote.
      const std::size_t textStart = pos;
      // Stops at the same points interpolates() found. Skipping a backslash pair keeps escaped
      // "\$" and "\"" inside the text piece, and each piece is unescaped on its own.
      while (pos < src.size()) {
        const char c = src[pos];
        if (c == '"') break;
        if (c == '\\' && pos + 1 < src.size()) {
          pos += 2;
          continue;
        }
        if (c == '$' &&
            (isLabelStart(static_cast<unsigned char>(at(pos + 1))) || at(pos + 1) == '{'))
          break;
        if (c == '{' && at(pos + 1) == '$') break;
        ++pos;
      }
      if (pos > textStart) {
        push(PhpTok::encapsed, unescapeDouble(src.substr(textStart, pos - textStart)), textStart);
      }
      if (pos >= src.size()) parseError("syntax error, unexpected end of file");
      const char c = src[pos];
      if (c == '"') {
        push(PhpTok::quoteEnd, "\"", pos);
        ++pos;
        return;
      }
      if (c == '{') {
        // The token spells "{$", but only the '{' is consumed, so the '$' begins the variable
        // token that scriptUntilBrace lexes.
        push(PhpTok::curlyOpen, "{$", pos);
        ++pos;
        scriptUntilBrace();
        continue;
      }
      // c == '$'
      if (at(pos + 1) == '{') {
        push(PhpTok::dollarOpenCurly, "${", pos);
        pos += 2;
        const std::size_t le = labelEnd(pos);
        // "${name}" and "${name[" give a stringVarname; any other "${expr}" is left to
        // scriptUntilBrace as ordinary script tokens.
        if (le > pos && isLabelStart(static_cast<unsigned char>(src[pos])) &&
            (at(le) == '[' || at(le) == '}')) {
          push(PhpTok::stringVarname, std::string(src.substr(pos, le - pos)), pos);
          pos = le;
        }
        scriptUntilBrace();
        continue;
      }
      const std::size_t le = labelEnd(pos + 1);
      push(PhpTok::variable, std::string(src.substr(pos + 1, le - pos - 1)), pos);
      pos = le;
      // Simple interpolation takes one level only. In "$a[0][1]" just [0] is an offset and "[1]"
      // stays text; likewise "$o->p->q" takes only ->p.
      if (at(pos) == '[') {
        varOffset();
      } else if (at(pos) == '-' && at(pos + 1) == '>' &&
                 isLabelStart(static_cast<unsigned char>(at(pos + 2)))) {
        push(PhpTok::op, "->", pos);
        pos += 2;
        const std::size_t e = labelEnd(pos);
        push(PhpTok::name, std::string(src.substr(pos, e - pos)), pos);
        pos = e;
      } else if (at(pos) == '?' && at(pos + 1) == '-' && at(pos + 2) == '>' &&
                 isLabelStart(static_cast<unsigned char>(at(pos + 3)))) {
        push(PhpTok::op, "?->", pos);
        pos += 3;
        const std::size_t e = labelEnd(pos);
        push(PhpTok::name, std::string(src.substr(pos, e - pos)), pos);
        pos = e;
      }
    }
  }

  // ST_VAR_OFFSET: "$a[" ... "]".
  void varOffset() {
    // Inside the brackets only numbers, variables, bare words and single punctuation bytes (such
    // as '-') are tokens. A number runs over all label bytes, so the parser can reject "12abc".
    // Whitespace, quotes, '#' and backslashes are the parse error PHP gives.
    push(PhpTok::op, "[", pos);
    ++pos;
    while (true) {
      const char c = at(pos);
      if (pos >= src.size()) parseError("syntax error, unexpected end of file");
      if (c == ']') {
        push(PhpTok::op, "]", pos);
        ++pos;
        return;
      }
      if (isDigit(c)) {
        std::size_t e = pos;
        while (isLabelChar(static_cast<unsigned char>(at(e)))) ++e;  // 0x1A, 012, 12abc all one run
        push(PhpTok::numString, std::string(src.substr(pos, e - pos)), pos);
        pos = e;
        continue;
      }
      if (c == '$' && isLabelStart(static_cast<unsigned char>(at(pos + 1)))) {
        const std::size_t e = labelEnd(pos + 1);
        push(PhpTok::variable, std::string(src.substr(pos + 1, e - pos - 1)), pos);
        pos = e;
        continue;
      }
      if (isLabelStart(static_cast<unsigned char>(c))) {
        const std::size_t e = labelEnd(pos);
        push(PhpTok::offsetName, std::string(src.substr(pos, e - pos)), pos);
        pos = e;
        continue;
      }
      if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\\' || c == '\'' || c == '#' ||
          c == '"') {
        parseError(
            "syntax error, unexpected string content \"\", expecting \"-\" or identifier or variable or number");
      }
      push(PhpTok::op, std::string(1, c), pos);
      ++pos;
    }
  }

  // Script tokens inside "{$...}" or "${...}" up to the matching '}'.
  void scriptUntilBrace() {
    // Braces nested inside the embedded code are counted, so "{$a[f(['k' => 1])]}" ends at the
    // right '}'. Strings in that code go through scriptToken whole, so braces inside them are not
    // counted. The final '}' is emitted as an op token, which the parser expects.
    int depth = 0;
    while (true) {
      skipSpaceAndComments();
      if (pos >= src.size()) parseError("syntax error, unexpected end of file");
      const char c = src[pos];
      if (c == '}') {
        if (depth == 0) {
          push(PhpTok::op, "}", pos);
          ++pos;
          return;
        }
        --depth;
      } else if (c == '{') {
        ++depth;
      }
      scriptToken();
    }
  }

  void skipSpaceAndComments() {
    while (pos < src.size()) {
      const char c = src[pos];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        ++pos;
      } else if (c == '#' && at(pos + 1) == '[') {
        // "#[" starts an attribute in PHP 8, not a comment, so it is refused rather than skipped.
        throwUnsupported("a PHP attribute (#[...])");
      } else if (c == '#' || (c == '/' && at(pos + 1) == '/')) {
        // A line comment also ends just before "?>", as in PHP, so a closing tag in a comment
        // still closes the code.
        while (pos < src.size() && src[pos] != '\n' && src[pos] != '\r' && !startsWith(pos, "?>"))
          ++pos;
      } else if (c == '/' && at(pos + 1) == '*') {
        const std::size_t e = src.find("*/", pos + 2);
        // An unterminated block comment runs to the end of the code.
        pos = e == std::string_view::npos ? src.size() : e + 2;
      } else {
        return;
      }
    }
  }

  bool castAt(std::size_t i, std::string& type, std::size_t& end) const {
    // Recognises "(type)" with spaces or tabs inside, matching the type word case-insensitively. A
    // word that is not a cast, as in "(foo)", returns false and '(' lexes as an operator. "real"
    // and "unset" keep their own names so that scriptToken can report them.
    std::size_t j = i + 1;
    while (at(j) == ' ' || at(j) == '\t') ++j;
    const std::size_t ws = j;
    while (isLabelChar(static_cast<unsigned char>(at(j))) && !isDigit(at(j))) ++j;
    if (j == ws) return false;
    std::string word;
    for (std::size_t k = ws; k < j; ++k) word += lower(src[k]);
    while (at(j) == ' ' || at(j) == '\t') ++j;
    if (at(j) != ')') return false;
    static const std::pair<std::string_view, std::string_view> kCasts[] = {
        {"int", "int"},       {"integer", "int"},  {"bool", "bool"},     {"boolean", "bool"},
        {"float", "float"},   {"double", "float"}, {"real", "real"},     {"string", "string"},
        {"binary", "string"}, {"array", "array"},  {"object", "object"}, {"unset", "unset"},
    };
    for (const auto& [w, t] : kCasts) {
      if (word == w) {
        type = std::string(t);
        end = j + 1;
        return true;
      }
    }
    return false;
  }

  void scriptToken() {
    const std::size_t start = pos;
    const char c = src[pos];
    const unsigned char uc = static_cast<unsigned char>(c);
    if (c == '$') {
      if (isLabelStart(static_cast<unsigned char>(at(pos + 1)))) {
        const std::size_t e = labelEnd(pos + 1);
        push(PhpTok::variable, std::string(src.substr(pos + 1, e - pos - 1)), start);
        pos = e;
        return;
      }
      // A '$' without a name after it is for variable variables ($$a, ${expr}); the parser handles
      // it.
      push(PhpTok::op, "$", start);
      ++pos;
      return;
    }
    // Qualified names keep their backslashes, with or without a leading one ("\strlen", "A\B"). A
    // lone backslash falls through to the operator table.
    if (isLabelStart(uc) || (c == '\\' && isLabelStart(static_cast<unsigned char>(at(pos + 1))))) {
      std::size_t e = pos;
      if (c == '\\') ++e;
      while (true) {
        e = labelEnd(e);
        if (at(e) == '\\' && isLabelStart(static_cast<unsigned char>(at(e + 1)))) {
          ++e;
          continue;
        }
        break;
      }
      push(PhpTok::name, std::string(src.substr(pos, e - pos)), start);
      pos = e;
      return;
    }
    if (isDigit(c) || (c == '.' && isDigit(at(pos + 1)))) {
      number();
      return;
    }
    if (c == '\'') {
      singleQuoted();
      return;
    }
    if (c == '"') {
      doubleQuoted();
      return;
    }
    if (c == '`') throwUnsupported("a shell command in backticks");
    if (startsWith(pos, "<<<")) throwUnsupported("a heredoc string");
    if (c == '(') {
      std::string type;
      std::size_t end = 0;
      if (castAt(pos, type, end)) {
        if (type == "real") parseError("The (real) cast has been removed, use (float) instead");
        if (type == "unset") throwFatal("PHP Fatal error: The (unset) cast is no longer supported");
        push(PhpTok::cast, type, start);
        pos = end;
        return;
      }
    }
    if (startsWith(pos, "?>")) {
      // The closing tag ends the statement; what follows is page output.
      push(PhpTok::op, ";", start);
      pos += 2;
      if (at(pos) == '\n') {
        ++pos;
      } else if (at(pos) == '\r') {
        ++pos;
        if (at(pos) == '\n') ++pos;
      }
      if (pos < src.size()) throwUnsupported("text after ?> (page output)");
      return;
    }
    static const std::string_view kOps[] = {
        "===", "!==", "<=>", "**=", "...", "<<=", ">>=", "?\?=", "?->", "==", "!=", "<>",
        "<=",  ">=",  "&&",  "||",  "++",  "--",  "+=",  "-=",   "*=",  "/=", ".=", "%=",
        "&=",  "|=",  "^=",  "->",  "=>",  "::",  "<<",  ">>",   "??",  "**", "+",  "-",
        "*",   "/",   "%",   "=",   "<",   ">",   "!",   ".",    "(",   ")",  "[",  "]",
        "{",   "}",   ",",   ";",   "?",   ":",   "&",   "|",    "^",   "~",  "@",  "\\",
    };
    for (std::string_view op : kOps) {
      if (startsWith(pos, op)) {
        // "<>" is emitted as "!=", so the parser handles a single inequality spelling.
        push(PhpTok::op, std::string(op == "<>" ? std::string_view("!=") : op), start);
        pos += op.size();
        return;
      }
    }
    // The unexpected byte is reported as two upper-case hex digits, e.g. byte 1 gives "0x01".
    parseError(std::string("syntax error, unexpected character 0x") + "0123456789ABCDEF"[uc >> 4] +
               "0123456789ABCDEF"[uc & 15]);
  }

  void run() {
    while (true) {
      skipSpaceAndComments();
      if (pos >= src.size()) break;
      scriptToken();
    }
    // The end token sits at the source size, so the parser can always peek one token and error
    // messages have an offset.
    push(PhpTok::end, "", src.size());
  }
};

}  // namespace

std::vector<PhpToken> lexPhp(std::string_view code) {
  Lexer lexer;
  lexer.src = code;
  lexer.run();
  return std::move(lexer.out);
}

std::string describeToken(const PhpToken& t) {
  // Wording follows PHP's "unexpected ..." messages. A constString is named without its bytes,
  // while text pieces of interpolated strings show theirs.
  switch (t.kind) {
    case PhpTok::end:
      return "end of file";
    case PhpTok::variable:
      return "variable \"$" + t.text + "\"";
    case PhpTok::name:
      return "identifier \"" + t.text + "\"";
    case PhpTok::intLiteral:
      return "integer \"" + t.text + "\"";
    case PhpTok::floatLiteral:
      return "floating-point number \"" + t.text + "\"";
    case PhpTok::constString:
      return "string content";
    case PhpTok::quoteStart:
      return "token \"\"\"";
    case PhpTok::quoteEnd:
      return "token \"\"\"";
    case PhpTok::encapsed:
      return "string content \"" + t.text + "\"";
    case PhpTok::curlyOpen:
      return "token \"{$\"";
    case PhpTok::dollarOpenCurly:
      return "token \"${\"";
    case PhpTok::stringVarname:
      return "variable name \"" + t.text + "\"";
    case PhpTok::numString:
      return "number \"" + t.text + "\"";
    case PhpTok::offsetName:
      return "identifier \"" + t.text + "\"";
    case PhpTok::cast:
      return "token \"(" + t.text + ")\"";
    case PhpTok::op:
      return "token \"" + t.text + "\"";
  }
  return "token";
}

}  // namespace tagwright::preview
