// The text of an open document as the editor holds it (UTF-8), with positions
// in the units the client and the server agreed on: UTF-16 code units (the
// protocol's default) or UTF-8 bytes. A line ends at LF, CR LF or CR, as the
// protocol says.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tagwright::lsp {

enum class PositionEncoding { utf16, utf8 };

struct Position {
  std::size_t line = 0;
  std::size_t character = 0;
};

class TextDocument {
 public:
  explicit TextDocument(std::string text = {});

  const std::string& text() const { return text_; }

  // The byte offset of `position`; a character past the line's end gives the
  // line's end, a line past the last gives the end of the text, and a
  // position inside a character (a surrogate pair's middle) gives its start.
  std::size_t offsetAt(Position position, PositionEncoding encoding) const;

  // The position of byte `offset` (clamped to the text; an offset inside a
  // character gives that character's start).
  Position positionAt(std::size_t offset, PositionEncoding encoding) const;

  // Replaces text[begin, end) with `replacement` (offsets clamped, begin <= end).
  void replace(std::size_t begin, std::size_t end, std::string_view replacement);
  void setText(std::string text);

  // Bytes held for the text and its index.
  std::size_t memoryUse() const;

 private:
  void index();
  // Offset of the start of line `line` (the end of the text past the last).
  std::size_t lineStart(std::size_t line) const;

  std::string text_;
  // The last position found: look-ups in increasing order (the diagnostics of
  // a document) go on from it instead of starting over.
  struct Hint {
    bool valid = false;
    PositionEncoding encoding = PositionEncoding::utf16;
    std::size_t offset = 0;     // a character boundary
    std::size_t lineStart = 0;  // the start of its line
    Position position;
  };
  mutable Hint hint_;
  // The start of every kLinesPerCheckpoint-th line: small, and rebuilt in one
  // pass over the text after each change.
  std::vector<std::size_t> checkpoints_;
};

// Length in bytes of the UTF-8 sequence starting with byte `lead` (1 for a
// byte that starts none).
std::size_t utf8SequenceLength(unsigned char lead);

// Code point of the UTF-8 character at `i` and its length (at least 1; an
// invalid sequence gives U+FFFD and length 1).
char32_t decodeUtf8At(std::string_view text, std::size_t i, std::size_t& length);

}  // namespace tagwright::lsp
