// Line and column of byte offsets in a template, as the commands report them:
// 1-based, a line ends at LF, a column counts characters of the charset (a GBK
// double-byte character or a UTF-8 sequence is one column; a byte that is no
// character is one column too). A UTF-8 byte order mark at the start takes no
// column.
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

// Built once per text in one pass; each look-up is a binary search and a
// walk over at most a few hundred bytes, so any number of look-ups in a text
// of any size stays fast. The text must outlive this object.
class TextPositions {
 public:
  TextPositions(std::string_view bytes, charset::Charset charset);

  // Position of the character holding byte `offset` (an offset inside a
  // double-byte character gives that character's column); the end of the
  // text or past it gives the position just after the last character.
  TextPosition at(std::size_t offset) const;

 private:
  struct Checkpoint {
    std::size_t offset;  // a character boundary
    TextPosition position;
  };

  std::string_view bytes_;
  charset::Charset charset_;
  std::vector<Checkpoint> checkpoints_;  // one at or after each block start, by offset
};

}  // namespace tagwright::cli
