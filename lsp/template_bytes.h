// The bytes the CMS reads for an open document: the editor's text (UTF-8)
// written in the template's charset, and the map between offsets in those
// bytes and offsets in the editor's text. A character the charset cannot hold
// is written as '?' (as an editor saving the file would, or it refuses) and
// recorded, so that it can be reported where it stands.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "charset/charset.h"

namespace tagwright::lsp {

struct UnencodableCharacter {
  std::size_t offset = 0;  // in the editor's text (UTF-8)
  std::size_t length = 0;  // bytes of UTF-8
  char32_t character = 0;
};

class TemplateBytes {
 public:
  // Writes `text` (UTF-8) in `charset`. For UTF-8 nothing is copied: the
  // bytes are a view of `text`, which must outlive this object's use.
  void encode(std::string_view text, charset::Charset charset);

  std::string_view bytes() const { return bytes_; }
  charset::Charset charset() const { return charset_; }
  const std::vector<UnencodableCharacter>& unencodable() const { return unencodable_; }

  // The offset in the editor's text of byte `offset` (an offset inside a
  // character gives its start; past the end gives the end).
  std::size_t toTextOffset(std::size_t offset) const;
  // The offset in the bytes of text offset `offset`.
  std::size_t toByteOffset(std::size_t offset) const;

  std::size_t memoryUse() const;

 private:
  struct Checkpoint {
    std::size_t byte;  // a character boundary in bytes_
    std::size_t text;  // the same boundary in the text
  };

  charset::Charset charset_ = charset::Charset::utf8;
  std::string_view text_;
  std::string encoded_;  // for GBK
  std::string_view bytes_;
  std::vector<Checkpoint> checkpoints_;  // for GBK: about one every kCheckpointBytes
  std::vector<UnencodableCharacter> unencodable_;
};

}  // namespace tagwright::lsp
