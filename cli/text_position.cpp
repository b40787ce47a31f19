#include "cli/text_position.h"

namespace tagwright::cli {

TextPosition PositionFinder::at(std::size_t offset) {
  while (index_ < bytes_.size()) {
    const std::size_t length = charset::characterLength(bytes_, index_, charset_);
    if (index_ + length > offset) break;
    if (bytes_[index_] == '\n') {
      ++position_.line;
      position_.column = 1;
    } else {
      ++position_.column;
    }
    index_ += length;
  }
  return position_;
}

}  // namespace tagwright::cli
