// Line and column of byte offsets in a template, as the command reports them:
// 1-based, a line ends at LF, a column counts characters of the charset.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "charset/charset.h"

namespace tagwright::cli {

struct TextPosition {
  std::size_t line = 1;
  std::size_t column = 1;
};

// Walks `bytes` once from the start to each offset of `offsets`, which must be
// in ascending order. An offset inside a character gets the column of that
// character; an offset at or past the end, the position after the last byte.
class PositionFinder {
 public:
  PositionFinder(std::string_view bytes, charset::Charset charset)
      : bytes_(bytes), charset_(charset) {}

  // Position of `offset`; offsets must not go down between calls.
  TextPosition at(std::size_t offset);

 private:
  std::string_view bytes_;
  charset::Charset charset_;
  std::size_t index_ = 0;  // start of the character at position_
  TextPosition position_;
};

}  // namespace tagwright::cli
