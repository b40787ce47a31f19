/*
 * PHP-like string helpers for the tag libraries: trim and empty, numeric tests and leading-number
 * conversion, explode, URL and HTML escaping, addslashes, and expansion of back references in a
 * replacement. numberLength is the shared scanner. numericString accepts a text only when the
 * scanner consumes all of it after trimming, while leadingNumber takes whatever prefix it finds.
 * Both convert through decimalValue. validUtf8 gates htmlSpecialChars in UTF-8 mode.
 */
#include "preview/lib_text.h"

#include <cctype>
#include <cstdlib>

#include "preview/article_text.h"

namespace tagwright::preview::libtext {

namespace {

// The same six bytes that PHP's trim strips by default.
bool isTrimmed(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0' || c == '\x0B';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Length of the number at the start of `text` (sign, digits, fraction,
// exponent), 0 when none.
std::size_t numberLength(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  std::size_t digits = 0;
  while (at < text.size() && isDigit(text[at])) ++at, ++digits;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && isDigit(text[at])) ++at, ++digits;
  }
  // A lone sign or dot is no number: "-" and "." give length 0, while "5." and ".5" both count.
  if (digits == 0) return 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t exp = at + 1;
    if (exp < text.size() && (text[exp] == '+' || text[exp] == '-')) ++exp;
    // The exponent is consumed only when digits follow it, so "3e" has length 1 and "3e+2" has
    // length 4.
    if (exp < text.size() && isDigit(text[exp])) {
      while (exp < text.size() && isDigit(text[exp])) ++exp;
      at = exp;
    }
  }
  return at;
}

}  // namespace

// Plain integers of up to 15 digits are built digit by digit, which is exact in a double. Anything
// with a fraction, an exponent or more digits goes to strtod.
double decimalValue(std::string_view literal) {
  const bool negative = !literal.empty() && literal.front() == '-';
  const std::string_view digits =
      negative || (!literal.empty() && literal.front() == '+') ? literal.substr(1) : literal;
  if (!digits.empty() && digits.size() <= 15 &&
      digits.find_first_not_of("0123456789") == std::string_view::npos) {
    double value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return negative ? -value : value;
  }
  return std::strtod(std::string(literal).c_str(), nullptr);
}

std::string_view phpTrim(std::string_view text) {
  while (!text.empty() && isTrimmed(text.front())) text.remove_prefix(1);
  while (!text.empty() && isTrimmed(text.back())) text.remove_suffix(1);
  return text;
}

bool phpEmpty(std::string_view text) {
  return text.empty() || text == "0";
}

std::optional<double> numericString(std::string_view text) {
  // The trimmed set includes \f but not \0, which differs from phpTrim.
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' ||
                           text.front() == '\r' || text.front() == '\v' || text.front() == '\f')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' ||
                           text.back() == '\r' || text.back() == '\v' || text.back() == '\f')) {
    text.remove_suffix(1);
  }
  const std::size_t length = numberLength(text);
  // For example, "  12 " gives 12, while "12abc" and "" give nullopt.
  if (length == 0 || length != text.size()) return std::nullopt;
  return decimalValue(text);
}

std::optional<double> arithmeticNumber(std::string_view text) {
  if (auto exact = numericString(text)) return exact;
  const std::string_view trimmed = phpTrim(text);
  // The fallback applies only when the trimmed text starts with a digit, sign or dot. For example,
  // "12abc" gives 12 and "abc" gives nullopt.
  if (trimmed.empty() ||
      !(std::isdigit(static_cast<unsigned char>(trimmed.front())) || trimmed.front() == '-' ||
        trimmed.front() == '+' || trimmed.front() == '.')) {
    return std::nullopt;
  }
  return leadingNumber(text);
}

// Always yields at least one element: "" gives {""}, and "a,,b," gives "a", "", "b", "".
std::vector<std::string> explode(std::string_view text, char by) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(by, start);
    out.emplace_back(text.substr(start, at == std::string_view::npos ? text.npos : at - start));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

double leadingNumber(std::string_view text) {
  // Only leading whitespace is skipped and trailing text is ignored, so "  7px" gives 7 and "px"
  // gives 0.
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  const std::size_t length = numberLength(text);
  return length == 0 ? 0.0 : decimalValue(text.substr(0, length));
}

bool looseEqualsInt(std::string_view text, long long number) {
  // Numeric strings compare by value, so "0.0" and " 0" equal 0. Any other text must spell the
  // number exactly.
  if (const auto value = numericString(text)) return *value == static_cast<double>(number);
  return text == std::to_string(number);
}

bool validUtf8(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const auto c = static_cast<unsigned char>(text[at]);
    std::size_t extra = 0;
    unsigned min = 0;
    unsigned code = 0;
    if (c < 0x80) {
      ++at;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1, min = 0x80, code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2, min = 0x800, code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3, min = 0x10000, code = c & 0x07;
    } else {
      return false;
    }
    // A truncated sequence fails. For example, "\xE4\xB8" at the end leaves 2 bytes for a lead
    // byte that needs 2 more plus itself.
    if (text.size() - at <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[at + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    at += extra + 1;
  }
  return true;
}

std::string cnSubstr(std::string_view text, long long length, bool utf8) {
  return arctext::cnSubstr(text, length, 0, utf8);
}

std::string urlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // For example, "a b/" becomes "a+b%2F".
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string htmlSpecialChars(std::string_view text, bool utf8) {
  // In UTF-8 mode, invalid input yields "" as a whole, not a partly escaped text.
  if (utf8 && !validUtf8(text)) return std::string();
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#039;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string addSlashes(std::string_view text) {
  std::string out;
  for (char c : text) {
    // A NUL byte becomes a backslash followed by the character 0.
    if (c == '\0') {
      out += "\\0";
      continue;
    }
    if (c == '\'' || c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::string expandReplacement(std::string_view replacement,
                              const std::vector<std::string_view>& groups) {
  std::string out;
  char last = 0;
  std::size_t at = 0;
  while (at < replacement.size()) {
    const char c = replacement[at];
    if (c == '\\' || c == '$') {
      // A backslash or $ right after a literal backslash overwrites it. For example, "\\1" emits
      // "\1" and "\$" emits "$".
      if (last == '\\') {
        out.back() = c;
        ++at;
        last = 0;
        continue;
      }
      // A back reference: \N, $N or ${N}, N of one or two digits.
      std::size_t next = at + 1;
      const bool braced = c == '$' && next < replacement.size() && replacement[next] == '{';
      if (braced) ++next;
      if (next < replacement.size() && isDigit(replacement[next])) {
        std::size_t number = static_cast<std::size_t>(replacement[next] - '0');
        ++next;
        if (next < replacement.size() && isDigit(replacement[next])) {
          number = number * 10 + static_cast<std::size_t>(replacement[next] - '0');
          ++next;
        }
        bool ok = true;
        if (braced) {
          // "${1" without a closing brace is no reference, so the $ is emitted literally and
          // scanning resumes at the next character.
          ok = next < replacement.size() && replacement[next] == '}';
          ++next;
        }
        if (ok) {
          // A group number beyond `groups` expands to nothing; for example, $9 with three groups
          // is dropped.
          if (number < groups.size()) out.append(groups[number]);
          at = next;
          continue;
        }
      }
    }
    out += c;
    last = c;
    ++at;
  }
  return out;
}

}  // namespace tagwright::preview::libtext
