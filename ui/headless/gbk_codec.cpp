#include "ui/headless/gbk_codec.h"

#include <cstdio>

#include "charset/charset.h"

namespace tagwright::headless {

bool GbkCodec::appendUtf8(std::string_view utf8, Text& out, std::string& problem) const {
  return charset::utf8ToGbk(utf8, out, problem);
}

std::string GbkCodec::toEscapedUtf8(std::string_view gbk) const {
  std::string out;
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
    if (charset::decodeGbkPair(gbk, i) != 0) {
      out += charset::toUtf8(gbk.substr(i, 2), charset::Charset::gbk);
      i += 2;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(b));
      out += hex;
      ++i;
    }
  }
  return out;
}

}  // namespace tagwright::headless
