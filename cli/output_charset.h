// `--charset utf-8|gbk` of the commands that print the window's texts: the
// texts are GBK inside the program and UTF-8 unless GBK is asked for.
#pragma once

#include <ostream>
#include <string>

#include "charset/charset.h"

namespace tagwright::cli {

// False when `name` is neither "utf-8" nor "gbk".
inline bool parseOutputCharset(const std::string& name, charset::Charset& charset) {
  if (name == "utf-8" || name == "utf8") {
    charset = charset::Charset::utf8;
  } else if (name == "gbk") {
    charset = charset::Charset::gbk;
  } else {
    return false;
  }
  return true;
}

// Writes the GBK `text` in `charset`, byte for byte for GBK.
inline void writeText(std::ostream& out, const std::string& text, charset::Charset charset) {
  if (charset == charset::Charset::gbk) {
    out << text;
  } else {
    out << charset::toUtf8(text, charset::Charset::gbk);
  }
}

}  // namespace tagwright::cli
