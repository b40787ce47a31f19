/*
 * Converts a UTF-8 site into the GBK text a GBK template's page holds. decodeUtf8 reads one code
 * point at a time. gbkWithReferences maps each code point to ASCII, a GBK byte pair or a numeric
 * reference. siteInGbk applies that to every table value and setting of a copy.
 */
#include "preview/site_charset.h"

#include "charset/charset.h"

namespace tagwright::preview {

namespace {

// The code point of the UTF-8 sequence at `i` and its length; length 0 for
// a byte that starts no valid sequence.
std::size_t decodeUtf8(std::string_view text, std::size_t i, char32_t& c) {
  const std::size_t length = charset::characterLength(text, i, charset::Charset::utf8);
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  if (length == 1) {
    // A byte of 0x80 or more that characterLength counts as a one-byte character starts no valid
    // sequence, so it is reported as length 0.
    if (byte(0) >= 0x80) return 0;
    c = byte(0);
  } else if (length == 2) {
    // The lead byte gives five payload bits and the next byte gives six. For example, C3 A9 gives
    // (0x03 << 6) | 0x29 = 0xE9.
    c = (char32_t(byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
  } else if (length == 3) {
    c = (char32_t(byte(0) & 0x0F) << 12) | (char32_t(byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
  } else {
    c = (char32_t(byte(0) & 0x07) << 18) | (char32_t(byte(1) & 0x3F) << 12) |
        (char32_t(byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
  }
  return length;
}

}  // namespace

std::string gbkWithReferences(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = 0;
    const std::size_t length = decodeUtf8(utf8, i, c);
    if (length == 0) {
      // An undecodable byte is copied unchanged and skipped on its own, so decoding resumes at the
      // very next byte.
      out += utf8[i++];
      continue;
    }
    i += length;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (const unsigned pair = charset::gbkPairOf(c)) {
      out += static_cast<char>(pair >> 8);
      out += static_cast<char>(pair & 0xFF);
    } else {
      out += "&#" + std::to_string(static_cast<unsigned long>(c)) + ";";
    }
  }
  return out;
}

SiteData siteInGbk(const SiteData& site) {
  SiteData out = site;
  for (const Table& table : site.tables()) {
    Table converted = table;
    for (auto& row : converted.rows) {
      for (std::string& value : row) value = gbkWithReferences(value);
    }
    out.setTable(std::move(converted));
  }
  for (auto& [name, value] : out.settings) value = gbkWithReferences(value);
  out.settings["cfg_soft_lang"] = "gb2312";
  return out;
}

}  // namespace tagwright::preview
