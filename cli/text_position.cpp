/*
 * Records line and column at checkpoints so that a look-up only walks from the nearest one. The
 * constructor walks the whole text once, skipping a leading UTF-8 mark. at() binary-searches the
 * checkpoints, then steps character by character by the same rules up to the offset.
 */
#include "cli/text_position.h"

#include <algorithm>

namespace tagwright::cli {

namespace {

// Bytes between checkpoints: the longest walk of a look-up.
constexpr std::size_t kBlock = 256;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

}  // namespace

TextPositions::TextPositions(std::string_view bytes, charset::Charset charset)
    : bytes_(bytes), charset_(charset) {
  checkpoints_.reserve(bytes.size() / kBlock + 1);
  std::size_t offset = 0;
  if (charset == charset::Charset::utf8 && bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
    offset = kUtf8Mark.size();
  }
  checkpoints_.push_back({offset, {}});
  TextPosition position;
  std::size_t nextBlock = kBlock;
  while (offset < bytes.size()) {
    if (offset >= nextBlock) {
      checkpoints_.push_back({offset, position});
      // Realigns to the next block start after a character that crossed one: at offset 257,
      // nextBlock becomes 512.
      nextBlock = (offset / kBlock + 1) * kBlock;
    }
    if (bytes[offset] == '\n') {
      ++position.line;
      position.column = 1;
      ++offset;
    } else {
      ++position.column;
      offset += charset::characterLength(bytes, offset, charset);
    }
  }
}

TextPosition TextPositions::at(std::size_t offset) const {
  auto after = std::upper_bound(
      checkpoints_.begin(), checkpoints_.end(), offset,
      [](std::size_t value, const Checkpoint& checkpoint) { return value < checkpoint.offset; });
  const Checkpoint& from = after == checkpoints_.begin() ? checkpoints_.front() : *(after - 1);
  std::size_t at = from.offset;
  TextPosition position = from.position;
  while (at < offset && at < bytes_.size()) {
    const std::size_t length =
        bytes_[at] == '\n' ? 1 : charset::characterLength(bytes_, at, charset_);
    if (at + length > offset) break;  // `offset` is inside this character
    if (bytes_[at] == '\n') {
      ++position.line;
      position.column = 1;
    } else {
      ++position.column;
    }
    at += length;
  }
  return position;
}

}  // namespace tagwright::cli
