// Where the parts of a tag stand in the template bytes, measured the way the
// CMS's reader measures them: the name as written, the attribute text and the
// brace that ends it, the inner text and how the tag ends. The reader model
// says what is registered; rules need these positions to say where and why.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tagwright::check {

// The markers of one kind of tag.
struct Syntax {
  std::string_view start;     // "{dede:"
  std::string_view closer;    // "{/dede:"
  char close;                 // '}'
  std::string_view slashEnd;  // "/}"
};

inline constexpr Syntax kDedeSyntax{"{dede:", "{/dede:", '}', "/}"};
inline constexpr Syntax kFieldSyntax{"[field:", "[/field:", ']', "/]"};

// The CMS drops a tag whose collapsed attribute text is longer than this.
inline constexpr std::size_t kMaxAttributeText = 1024;

struct TagLayout {
  std::size_t start = 0;
  std::size_t end = 0;             // exclusive
  std::string_view writtenName;    // the name as written, up to a blank, '/' or the close
  std::size_t attributeBegin = 0;  // just after the start marker
  std::size_t attributeEnd = 0;    // the close that ends the attribute text, or contentEnd
  bool closeFound = false;         // the attribute text ends at a close before contentEnd
  std::size_t contentEnd = 0;      // where the "/}" or the closer starts
  bool slashEnd = false;           // ended by "/}" rather than by its closer
};

// The end of the opening text of tag `t`: just after the close that ends
// its attribute text, or its end.
inline std::size_t openingEnd(const TagLayout& t) {
  return t.closeFound ? t.attributeEnd + 1 : t.end;
}

// The written name of the tag whose start marker is at `start`.
std::string_view writtenNameAt(std::string_view text, std::size_t start, const Syntax& syntax);

// Layout of a tag the reader registered from `start` to `end`.
TagLayout layoutOf(std::string_view text, std::size_t start, std::size_t end, const Syntax& syntax);

// One attribute as the CMS's grammar reads it, with where it stands.
struct AttributeToken {
  std::string name;            // lower case, trimmed (as stored)
  std::size_t nameOffset = 0;  // offset in the text of the name's first byte
  bool hasEquals = false;
  bool blankAfterEquals = false;
  char quote = 0;               // '\'' or '"', ' ' for an unquoted value, 0 without a value
  bool terminated = false;      // a quoted value met its closing quote
  std::size_t valueOffset = 0;  // offset in the text of the value's first byte
  std::size_t valueEnd = 0;     // offset just after the value's last byte
  std::size_t end = 0;          // offset just after the token (its closing quote)
  std::string value;            // trimmed (as stored)
};

struct AttributeText {
  std::size_t collapsedLength = 0;  // bytes after collapsing blanks and trimming
  std::vector<AttributeToken> tokens;
};

// Reads the attribute text of a tag (the bytes from attributeBegin to
// attributeEnd) with the CMS's grammar, keeping offsets into `text`.
AttributeText readAttributeText(std::string_view text, std::size_t begin, std::size_t end);

// The next occurrence of one needle at or after a position that only grows
// between calls: each byte of the text is searched at most once.
class NextFinder {
 public:
  NextFinder(std::string_view text, std::string needle) : text_(text), needle_(std::move(needle)) {}
  std::size_t next(std::size_t from);

 private:
  std::string_view text_;
  std::string needle_;
  std::size_t searchedFrom_ = std::string_view::npos;
  std::size_t found_ = std::string_view::npos;
};

// Line ends (LF) in text[begin, end).
std::size_t countLineEnds(std::string_view text, std::size_t begin, std::size_t end);

}  // namespace tagwright::check
