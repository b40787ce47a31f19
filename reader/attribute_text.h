// The CMS's reading of a tag's attribute text: the bytes between the tag's
// start marker and its first unescaped closing byte, e.g.
// `arclist row='5' titlelen="20"` or `field.title`.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
struct AttributeToken {
  std::string name;           // as the table stores it (lower case, or a bare word as written)
  std::string value;          // as stored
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

// The attributes of the attribute text `raw` (which starts at offset `base` of
// the template), in the order the grammar reads them, each one the table gets
// (later ones of a name included); none when the tag is not registered for
// its length. The tag's own name is not among them.
std::vector<AttributeToken> readAttributeTokens(std::string_view raw, std::size_t base);

// `text` without the bytes PHP's trim() removes at both ends.
std::string_view phpTrim(std::string_view text);

}  // namespace tagwright::reader
