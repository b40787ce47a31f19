/*
 * Converts between UTF-8 and GBK using the charset module's table functions. `appendUtf8` is a
 * direct conversion. `appendTyped` retries one character at a time after a failure, turning each
 * character that GBK lacks into a decimal numeric character reference. `toEscapedUtf8` goes the
 * other way and writes the same backslash escapes that the script decoder reads.
 */
#include "ui/headless/gbk_codec.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "charset/charset.h"

namespace tagwright::headless {

bool GbkCodec::appendUtf8(std::string_view utf8, Text& out, std::string& problem) const {
  return charset::utf8ToGbk(utf8, out, problem);
}

bool GbkCodec::appendTyped(std::string_view utf8, Text& out, std::string& problem) const {
  // Remembered so the partial output of a failed whole-string attempt can be dropped before the
  // per-character retry.
  const std::size_t start = out.size();
  if (charset::utf8ToGbk(utf8, out, problem)) return true;
  // Character by character from the start: each that GBK lacks is named by
  // its code point in the problem, which the reference is made of.
  out.resize(start);
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    // The character's length is taken from its lead byte. `substr` clamps at the end, so a
    // truncated sequence gives a shorter view, and `i` advances by that view's real size.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    const std::string_view one = utf8.substr(i, length);
    i += one.size();
    const std::size_t before = out.size();
    if (charset::utf8ToGbk(one, out, problem)) continue;
    out.resize(before);
    // The code point is parsed as hex after "U+" in the problem text. Example: "U+1F600" gives
    // 128512, which is written as "&#128512;".
    const std::size_t at = problem.find("U+");
    if (at == std::string::npos) return false;  // malformed UTF-8
    const unsigned long code = std::strtoul(problem.c_str() + at + 2, nullptr, 16);
    out += "&#" + std::to_string(code) + ";";
  }
  // Earlier per-character failures set `problem`, so it is cleared before reporting success.
  problem.clear();
  return true;
}

std::string GbkCodec::toEscapedUtf8(std::string_view gbk) const {
  std::string out;
  // The reserve allows for half again the input size, since GBK pairs usually grow to three UTF-8
  // bytes.
  out.reserve(gbk.size() + gbk.size() / 2);
  for (std::size_t i = 0; i < gbk.size();) {
    const unsigned char b = static_cast<unsigned char>(gbk[i]);
    if (b < 0x80) {
      switch (b) {
        case '\\':
          out += "\\\\";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          out += static_cast<char>(b);
      }
      ++i;
      continue;
    }
    // A byte of 0x80 or above is taken as a pair only when `decodeGbkPair` accepts it at `i`.
    // Otherwise just that one byte is escaped, and the next byte is tried as a fresh start.
    if (charset::decodeGbkPair(gbk, i) != 0) {
      out += charset::toUtf8(gbk.substr(i, 2), charset::Charset::gbk);
      i += 2;
    } else {
      // Five bytes hold the backslash, the "x", two hex digits and the terminating NUL.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(b));
      out += hex;
      ++i;
    }
  }
  return out;
}

}  // namespace tagwright::headless
