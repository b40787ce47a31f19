// The CMS's reading of a tag's attribute text: the bytes between the tag's
// start marker and its first unescaped closing byte, e.g.
// `arclist row='5' titlelen="20"` or `field.title`.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reader/attribute_grammar.h"  // phpTrim
#include "reader/template_reader.h"

namespace tagwright::reader {

// Longest attribute text the CMS reads, counted after blanks are collapsed,
// the ends trimmed and each `\]` turned into `]`; a longer (or empty) text
// leaves the tag unregistered.
inline constexpr std::size_t kMaxAttributeText = 1024;

// The attribute text as the CMS prepares it for reading: each run of blanks,
// tabs, CR and LF as one blank, trimmed as PHP trim() does, `\]` as `]`.
std::string prepareAttributeText(std::string_view raw);
void prepareAttributeText(std::string_view raw, std::string& out);

// What the CMS's attribute table holds for a tag, as copies.
struct ParsedAttributes {
  std::string tagName;  // the table's "tagname": empty means the tag is not registered
  std::vector<std::pair<std::string, std::string>> attributes;  // the rest, in its order
};

// Reads `raw` as the CMS does (prepareAttributeText, the length limit, then
// the attribute grammar).
ParsedAttributes parseAttributeText(std::string_view raw);
// The same, with `scratch` as the buffer for the prepared text (reused from
// tag to tag, it saves an allocation each).
ParsedAttributes parseAttributeText(std::string_view raw, std::string& scratch);

// Length of the prepared attribute text of `raw` (what the limit counts).
std::size_t preparedLength(std::string_view raw);

// One attribute as the grammar reads it, with where it stands in the template.
// Its name and value are views into the template, or into the AttributeTokens
// that hold it where the grammar changes them.
struct AttributeToken {
  std::string_view name;      // as the table stores it (lower case, or a bare word as written)
  std::string_view value;     // as stored
  std::size_t nameStart = 0;  // the name's bytes, blanks around it left out
  std::size_t nameEnd = 0;
  std::size_t valueStart = 0;  // the value's bytes (inside the quotes), trailing blanks left out
  std::size_t valueEnd = 0;
  std::size_t end = 0;  // just after the closing quote (or the value)
  char quote = 0;       // '\'', '"', ' ' for an unquoted value, 0 for a bare word
  bool hasEquals = false;
  bool blankAfterEquals = false;
  bool terminated = false;  // a value met its closing quote or blank
};

// The tokens of one attribute text, with the names and values the grammar
// changes (blanks collapsed, `\]`, lower case). Moved, never copied: the
// tokens' views stay valid when it moves.
class AttributeTokens {
 public:
  using const_iterator = std::vector<AttributeToken>::const_iterator;
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const AttributeToken& operator[](std::size_t i) const { return items_[i]; }
  const AttributeToken& front() const { return items_.front(); }
  const AttributeToken& back() const { return items_.back(); }

 private:
  friend AttributeTokens readAttributeTokens(std::string_view raw, std::size_t base,
                                             const char* readableEnd);
  std::vector<AttributeToken> items_;
  std::unique_ptr<char[]> text_;  // the changed names and values
};

// The attributes of the attribute text `raw` (a view into the template, which
// starts at offset `base` of it), in the order the grammar reads them, each
// one the table gets (later ones of a name included); none when the tag is
// not registered for its length. The tag's own name is not among them.
// The bytes of the template from `raw` up to `readableEnd` (at least its
// end) may be read.
AttributeTokens readAttributeTokens(std::string_view raw, std::size_t base,
                                    const char* readableEnd);
inline AttributeTokens readAttributeTokens(std::string_view raw, std::size_t base) {
  return readAttributeTokens(raw, base, raw.data() + raw.size());
}

}  // namespace tagwright::reader
