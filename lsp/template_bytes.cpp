/*
 * Keeps a document's UTF-8 text with the bytes it is stored as, and converts offsets between the
 * two. For UTF-8 the bytes are the text and offsets only snap to character starts. For GBK the
 * text is encoded once: an unencodable character becomes '?' and is recorded, and a checkpoint
 * pairing byte and text offsets is laid roughly every 512 encoded bytes. A conversion finds the
 * last checkpoint at or before its offset and walks character by character from there.
 */
#include "lsp/template_bytes.h"

#include <algorithm>

#include "lsp/text_document.h"

namespace tagwright::lsp {
namespace {

// Spacing of checkpoints in encoded bytes: closer ones mean shorter walks but more memory.
constexpr std::size_t kCheckpointBytes = 512;

// Bytes of the GBK form of a text character whose UTF-8 starts with `lead`:
// an ASCII byte or the '?' standing for an unencodable character is one, a
// GBK pair two. `encodedLead` is the first byte written for it.
std::size_t gbkLength(unsigned char encodedLead) {
  // Every byte of 0x80 or more written below starts a GBK pair; ASCII and '?' are single bytes
  // under 0x80.
  return encodedLead >= 0x80 ? 2 : 1;
}

}  // namespace

void TemplateBytes::encode(std::string_view text, charset::Charset charset) {
  charset_ = charset;
  text_ = text;
  unencodable_.clear();
  checkpoints_.clear();
  if (charset == charset::Charset::utf8) {
    encoded_.clear();
    // UTF-8 needs no encoded copy, so the buffer's memory is given back.
    encoded_.shrink_to_fit();
    bytes_ = text;
    return;
  }
  encoded_.clear();
  encoded_.reserve(text.size());
  // The first checkpoint pairs 0 with 0, so every lookup finds one at or before its offset.
  checkpoints_.push_back({0, 0});
  std::size_t lastCheckpoint = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (encoded_.size() - lastCheckpoint >= kCheckpointBytes) {
      checkpoints_.push_back({encoded_.size(), i});
      lastCheckpoint = encoded_.size();
    }
    // A run of ASCII is copied as it is (up to the next checkpoint).
    const std::size_t limit = std::min(text.size(), i + kCheckpointBytes);
    std::size_t run = i;
    while (run < limit && static_cast<unsigned char>(text[run]) < 0x80) ++run;
    if (run > i) {
      encoded_.append(text, i, run - i);
      i = run;
      continue;
    }
    std::size_t length = 0;
    const char32_t c = decodeUtf8At(text, i, length);
    const unsigned pair = charset::gbkPairOf(c);
    // A zero from gbkPairOf means no GBK pair; the text offset, length and code point of the
    // character are kept.
    if (pair != 0) {
      encoded_ += static_cast<char>(pair >> 8);
      encoded_ += static_cast<char>(pair & 0xFF);
    } else {
      encoded_ += '?';
      unencodable_.push_back({i, length, c});
    }
    i += length;
  }
  bytes_ = encoded_;
}

std::size_t TemplateBytes::toTextOffset(std::size_t offset) const {
  if (charset_ == charset::Charset::utf8) {
    offset = std::min(offset, text_.size());
    // The start of the character holding the byte.
    while (offset > 0 && offset < text_.size() &&
           (static_cast<unsigned char>(text_[offset]) & 0xC0) == 0x80) {
      --offset;
    }
    return offset;
  }
  // An offset at or past the end of the bytes maps to the text's end.
  if (offset >= bytes_.size()) return text_.size();
  auto it = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), offset,
                             [](std::size_t o, const Checkpoint& c) { return o < c.byte; });
  // upper_bound gives the first checkpoint past the offset; the one before it always exists
  // because the first checkpoint is at 0.
  const Checkpoint& from = *(it - 1);
  std::size_t byte = from.byte;
  std::size_t text = from.text;
  while (byte < bytes_.size() && text < text_.size()) {
    const std::size_t step = gbkLength(static_cast<unsigned char>(bytes_[byte]));
    // An offset inside a GBK pair maps to its character's start: for "a" then a pair, byte 2 gives
    // text 1.
    if (byte + step > offset) break;
    byte += step;
    text += utf8SequenceLength(static_cast<unsigned char>(text_[text]));
  }
  return text;
}

std::size_t TemplateBytes::toByteOffset(std::size_t offset) const {
  if (charset_ == charset::Charset::utf8) return std::min(offset, text_.size());
  if (offset >= text_.size()) return bytes_.size();
  auto it = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), offset,
                             [](std::size_t o, const Checkpoint& c) { return o < c.text; });
  const Checkpoint& from = *(it - 1);
  std::size_t byte = from.byte;
  std::size_t text = from.text;
  while (text < text_.size() && byte < bytes_.size()) {
    const std::size_t step = utf8SequenceLength(static_cast<unsigned char>(text_[text]));
    // Likewise an offset inside a UTF-8 sequence maps to the first byte of that character's
    // encoding.
    if (text + step > offset) break;
    text += step;
    byte += gbkLength(static_cast<unsigned char>(bytes_[byte]));
  }
  return byte;
}

// Counts by capacity the encoded buffer, the checkpoints and the unencodable records.
std::size_t TemplateBytes::memoryUse() const {
  return encoded_.capacity() + checkpoints_.capacity() * sizeof(Checkpoint) +
         unencodable_.capacity() * sizeof(UnencodableCharacter);
}

}  // namespace tagwright::lsp
