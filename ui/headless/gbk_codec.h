// GBK <-> UTF-8 at the driver's edge, over the program's GBK table (charset/).
// Every byte of 0x80 or above begins a two-byte character, so none stands
// alone: code page 936's single-byte euro sign (0x80) is not taken, and the
// euro sign has no GBK form.
#pragma once

#include <string>
#include <string_view>

#include "core/text.h"

namespace tagwright::headless {

class GbkCodec {
 public:
  // Appends `utf8` converted to GBK. False, with `problem` set and `out`
  // holding what was converted before, on malformed UTF-8 or on a character
  // that GBK lacks.
  bool appendUtf8(std::string_view utf8, Text& out, std::string& problem) const;
  // The same for text a user types, which has no wrong characters: one that
  // GBK lacks becomes a decimal numeric character reference ("&#128512;"),
  // as the Windows edge makes it. False only on malformed UTF-8.
  bool appendTyped(std::string_view utf8, Text& out, std::string& problem) const;

  // UTF-8 for output: backslash as \\, CR \r, LF \n, tab \t, and every byte
  // that is not part of a valid GBK character as \xHH. Nothing is dropped.
  std::string toEscapedUtf8(std::string_view gbk) const;
};

}  // namespace tagwright::headless
