/*
 * Converts text between GBK and UTF-8 and answers questions about byte text in either charset.
 * UTF-8 goes through decodeUtf8, which checks each sequence in full, while GBK pairs are read from
 * the kGbkPairs table by lead and trail byte. Encoding to GBK uses a reverse map built from that
 * same table on its first use. Scanning stops at the first bad character in utf8ToGbk, whereas
 * toUtf8 puts U+FFFD there and goes on.
 */
#include "charset/charset.h"

#include <cstdint>
#include <cstdio>
#include <unordered_map>

#include "charset/gbk_table.h"

namespace tagwright::charset {

namespace {

// Written by toUtf8 in place of each byte that cannot be decoded.
constexpr char32_t kReplacement = 0xFFFD;

// Picks 1 to 4 bytes by range; for example U+4E2D is below 0x10000 and gives E4 B8 AD.
void appendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 character at `i`; 0 on a malformed sequence.
std::size_t decodeUtf8(std::string_view s, std::size_t i, char32_t& c) {
  const unsigned char b = static_cast<unsigned char>(s[i]);
  std::size_t length;
  char32_t min;
  if (b < 0x80) {
    c = b;
    return 1;
  } else if ((b & 0xE0) == 0xC0) {
    // The lead byte sets the length, the smallest code point that length may carry, and its
    // payload bits.
    length = 2, min = 0x80, c = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    length = 3, min = 0x800, c = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    length = 4, min = 0x10000, c = b & 0x07;
  } else {
    return 0;
  }
  // Too few bytes are left for the sequence the lead byte announces.
  if (s.size() - i < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xC0) != 0x80) return 0;
    c = (c << 6) | (t & 0x3F);
  }
  // Rejects overlong forms (C0 80 decodes to 0, below min 0x80), values past U+10FFFF and
  // surrogates.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

char32_t decodeGbkPair(std::string_view s, std::size_t i) {
  // A lead byte that is the last byte of the text also counts as undecodable.
  if (i + 1 >= s.size()) return 0;
  const unsigned lead = static_cast<unsigned char>(s[i]);
  const unsigned trail = static_cast<unsigned char>(s[i + 1]);
  if (lead < kGbkFirstLead || lead > kGbkLastLead || trail < kGbkFirstTrail ||
      trail > kGbkLastTrail) {
    return 0;
  }
  // Rows run by lead byte, each kGbkTrailCount wide; a 0 entry marks a pair with no character.
  return kGbkPairs[(lead - kGbkFirstLead) * kGbkTrailCount + (trail - kGbkFirstTrail)];
}

namespace {

const std::unordered_map<char32_t, std::uint16_t>& gbkEncodeTable() {
  static const auto table = [] {
    std::unordered_map<char32_t, std::uint16_t> map;
    map.reserve(kGbkPairCount);
    for (std::size_t k = 0; k < kGbkPairCount; ++k) {
      // Unassigned slots are skipped; if two pairs hold one character, emplace keeps the first.
      if (kGbkPairs[k] == 0) continue;
      const unsigned lead = kGbkFirstLead + static_cast<unsigned>(k / kGbkTrailCount);
      const unsigned trail = kGbkFirstTrail + static_cast<unsigned>(k % kGbkTrailCount);
      // The lead byte goes in the high byte, the order utf8ToGbk writes them out.
      map.emplace(kGbkPairs[k], static_cast<std::uint16_t>(lead << 8 | trail));
    }
    return map;
  }();
  return table;
}

}  // namespace

std::string_view charsetName(Charset charset) {
  return charset == Charset::gbk ? "gbk" : "utf-8";
}

bool isValidUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    char32_t c = 0;
    const std::size_t length = decodeUtf8(bytes, i, c);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

Charset detectCharset(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return Charset::utf8;
  bool multiByte = false;
  for (std::size_t i = 0; i < bytes.size();) {
    char32_t c = 0;
    const std::size_t length = decodeUtf8(bytes, i, c);
    // Any malformed sequence means GBK, and text that is all ASCII, or empty, is also called GBK.
    if (length == 0) return Charset::gbk;
    multiByte = multiByte || length > 1;
    i += length;
  }
  return multiByte ? Charset::utf8 : Charset::gbk;
}

std::size_t characterLength(std::string_view bytes, std::size_t i, Charset charset) {
  if (i >= bytes.size()) return 0;
  if (charset == Charset::utf8) {
    char32_t c = 0;
    const std::size_t length = decodeUtf8(bytes, i, c);
    // A malformed byte counts as one, so callers always move forward.
    return length == 0 ? 1 : length;
  }
  return decodeGbkPair(bytes, i) != 0 ? 2 : 1;
}

std::size_t countCharacters(std::string_view bytes, Charset charset) {
  std::size_t count = 0;
  // Each step moves at least one byte, since characterLength returns at least 1 while i is inside
  // the text.
  for (std::size_t i = 0; i < bytes.size(); i += characterLength(bytes, i, charset)) ++count;
  return count;
}

std::string toUtf8(std::string_view bytes, Charset charset) {
  std::string out;
  // Two GBK bytes become three UTF-8 bytes, hence the extra half.
  out.reserve(bytes.size() + bytes.size() / 2);
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    if (charset == Charset::utf8) {
      char32_t c = 0;
      const std::size_t length = decodeUtf8(bytes, i, c);
      if (length == 0) {
        appendUtf8(kReplacement, out);
        ++i;
      } else {
        out.append(bytes.substr(i, length));
        i += length;
      }
      continue;
    }
    const char32_t c = decodeGbkPair(bytes, i);
    appendUtf8(c != 0 ? c : kReplacement, out);
    // Only the bad byte is consumed, so the next byte is tried again as a lead.
    i += c != 0 ? 2 : 1;
  }
  return out;
}

unsigned gbkPairOf(char32_t c) {
  // ASCII also gives 0, so 0 always means no two-byte GBK form.
  if (c < 0x80) return 0;
  const auto& table = gbkEncodeTable();
  const auto found = table.find(c);
  return found == table.end() ? 0 : found->second;
}

// Appends to out without clearing it; on failure out keeps the part already converted, and problem
// names the first character that stopped it.
bool utf8ToGbk(std::string_view utf8, std::string& out, std::string& problem) {
  const auto& table = gbkEncodeTable();
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c = 0;
    const std::size_t length = decodeUtf8(utf8, i, c);
    if (length == 0) {
      problem = "malformed UTF-8";
      return false;
    }
    i += length;
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    const auto found = table.find(c);
    if (found == table.end()) {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
      problem = std::string("character ") + name + " has no GBK form";
      return false;
    }
    out += static_cast<char>(found->second >> 8);
    out += static_cast<char>(found->second & 0xFF);
  }
  return true;
}

}  // namespace tagwright::charset
