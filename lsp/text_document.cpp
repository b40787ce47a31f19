/*
 * Holds the document's UTF-8 text with a sparse line index and converts between byte offsets and
 * protocol positions. Every change (constructor, setText, replace) goes through index(), which
 * records the start of every 64th line in checkpoints_ and invalidates the hint. lineStart jumps
 * to the nearest checkpoint and walks at most 63 lines with lineEnd, and offsetAt then counts
 * units along that line. positionAt finds its checkpoint by binary search, may resume from the
 * mutable hint left by the previous call, and always rewrites that hint before returning.
 */
#include "lsp/text_document.h"

#include <algorithm>
#include <cstring>

namespace tagwright::lsp {
namespace {

constexpr std::size_t kLinesPerCheckpoint = 64;

// The end of the line starting at `from` (the offset of its CR or LF, or the
// end of the text), and where the next line starts.
std::size_t lineEnd(std::string_view text, std::size_t from, std::size_t& next) {
  for (std::size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      next = i + 1;
      return i;
    }
    if (c == '\r') {
      // CR LF is one line end, so the next line starts two bytes on; a lone CR also ends the line.
      next = (i + 1 < text.size() && text[i + 1] == '\n') ? i + 2 : i + 1;
      return i;
    }
  }
  // No line end: the line runs to the end of the text, and callers detect this by the return value
  // equalling text.size().
  next = text.size();
  return text.size();
}

// UTF-8 counts bytes; UTF-16 counts a code point above U+FFFF as a surrogate pair. U+1F600 (4
// bytes) is 4 units in UTF-8 and 2 in UTF-16.
std::size_t units(char32_t c, PositionEncoding encoding, std::size_t bytes) {
  if (encoding == PositionEncoding::utf8) return bytes;
  return c >= 0x10000 ? 2 : 1;
}

}  // namespace

std::size_t utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  // Continuation bytes 0x80–0xBF, 0xC0, 0xC1 and 0xF5 and above start no sequence, so they are
  // stepped over one byte at a time.
  return 1;
}

char32_t decodeUtf8At(std::string_view text, std::size_t i, std::size_t& length) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  length = utf8SequenceLength(lead);
  // A one-byte length with a lead of 0x80 or more is a byte that starts no sequence.
  if (length == 1) return lead < 0x80 ? lead : 0xFFFD;
  // A sequence cut off by the end of the text is replaced and only its lead byte consumed.
  if (i + length > text.size()) {
    length = 1;
    return 0xFFFD;
  }
  // Keeps the lead's payload bits: 0x7F >> 2 is 0x1F for two bytes. For "é" (C3 A9): 0xC3 & 0x1F =
  // 3, then (3 << 6) | 0x29 = 0xE9.
  char32_t c = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    // A missing continuation byte yields length 1, so the byte that broke the sequence is decoded
    // on its own at the next step.
    if ((byte(i + k) & 0xC0) != 0x80) {
      length = 1;
      return 0xFFFD;
    }
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  return c;
}

TextDocument::TextDocument(std::string text) : text_(std::move(text)) {
  index();
}

void TextDocument::setText(std::string text) {
  text_ = std::move(text);
  index();
}

void TextDocument::replace(std::size_t begin, std::size_t end, std::string_view replacement) {
  begin = std::min(begin, text_.size());
  end = std::clamp(end, begin, text_.size());
  // After clamping, a reversed or out-of-range span becomes an insertion: begin 10, end 5 on an
  // 8-byte text both become 8.
  text_.replace(begin, end - begin, replacement.data(), replacement.size());
  index();
}

void TextDocument::index() {
  // Any cached offset may now point into changed text, so the hint is dropped.
  hint_.valid = false;
  checkpoints_.clear();
  checkpoints_.push_back(0);
  std::size_t line = 0;
  const char* data = text_.data();
  const std::size_t size = text_.size();
  for (std::size_t i = 0; i < size; ++i) {
    // Most bytes are neither CR nor LF: jump to the next LF when there is no
    // CR before it.
    const char c = data[i];
    if (c != '\n' && c != '\r') {
      // Find the next LF, then any CR before it, and set i one byte before whichever comes first
      // so the loop's ++i lands on it; with neither, i becomes size - 1 and the loop ends.
      const void* lf = std::memchr(data + i, '\n', size - i);
      const std::size_t stop =
          lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : size;
      const void* cr = std::memchr(data + i, '\r', stop - i);
      i = (cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - data) : stop) - 1;
      continue;
    }
    // For CR LF, i moves onto the LF so the pair counts as one line end and the checkpoint starts
    // after it.
    if (c == '\r' && i + 1 < size && data[i + 1] == '\n') ++i;
    if (++line % kLinesPerCheckpoint == 0) checkpoints_.push_back(i + 1);
  }
}

std::size_t TextDocument::lineStart(std::size_t line) const {
  const std::size_t slot = line / kLinesPerCheckpoint;
  // The line lies beyond the last checkpoint's block, so it cannot exist.
  if (slot >= checkpoints_.size()) return text_.size();
  std::size_t at = checkpoints_[slot];
  // Walks from the block's first line; meeting the text's end before reaching `line` means the
  // line does not exist.
  for (std::size_t k = slot * kLinesPerCheckpoint; k < line; ++k) {
    std::size_t next = 0;
    if (lineEnd(text_, at, next) == text_.size()) return text_.size();  // past the last line
    at = next;
  }
  return at;
}

std::size_t TextDocument::offsetAt(Position position, PositionEncoding encoding) const {
  const std::size_t start = lineStart(position.line);
  std::size_t next = 0;
  const std::size_t end = lineEnd(text_, start, next);
  std::size_t at = start;
  std::size_t counted = 0;
  while (at < end) {
    std::size_t length = 0;
    const char32_t c = decodeUtf8At(text_, at, length);
    const std::size_t step = units(c, encoding, length);
    // Stops before a character that would overshoot. For the line "a😀b" in UTF-16, character 2
    // gives byte 1: 'a' counts 1, and 1 + 2 = 3 > 2 stops at the emoji's start.
    if (counted + step > position.character) break;
    counted += step;
    at += length;
  }
  return at;
}

Position TextDocument::positionAt(std::size_t offset, PositionEncoding encoding) const {
  offset = std::min(offset, text_.size());
  // The last checkpoint at or before `offset`, or the hint when it is closer.
  auto it = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), offset);
  // upper_bound gives the first checkpoint after `offset`; the one before it is at or before it,
  // and checkpoint 0 keeps the slot from underflowing.
  std::size_t slot = static_cast<std::size_t>(it - checkpoints_.begin()) - 1;
  Position position{slot * kLinesPerCheckpoint, 0};
  std::size_t start = checkpoints_[slot];
  // The hint is used only for the same encoding, at or before `offset`, and on a line no earlier
  // than the checkpoint, so resuming from it never goes back.
  const bool fromHint = hint_.valid && hint_.encoding == encoding && hint_.offset <= offset &&
                        hint_.lineStart >= start;
  if (fromHint) {
    position.line = hint_.position.line;
    start = hint_.lineStart;
  }
  while (true) {
    std::size_t next = 0;
    // The last line (no line end after it) or the line holding `offset`.
    if (lineEnd(text_, start, next) == text_.size() || next > offset) break;
    ++position.line;
    start = next;
  }
  std::size_t at = start;
  // The hint's character count is valid only when `offset` lies on the hint's own line.
  if (fromHint && hint_.lineStart == start) {
    at = hint_.offset;
    position.character = hint_.position.character;
  }
  while (at < offset) {
    std::size_t length = 0;
    const char32_t c = decodeUtf8At(text_, at, length);
    // An offset inside a multi-byte character stops at that character's start.
    if (at + length > offset) break;
    position.character += units(c, encoding, length);
    at += length;
  }
  // Stores `at`, a character boundary, not `offset`, so the next call resumes on a boundary.
  hint_ = {true, encoding, at, start, position};
  return position;
}

std::size_t TextDocument::memoryUse() const {
  // Capacities, not sizes: the bytes actually reserved.
  return text_.capacity() + checkpoints_.capacity() * sizeof(std::size_t);
}

}  // namespace tagwright::lsp
