// The CMS's reading of a tag's attribute text: the bytes between the tag's
// start marker and its first unescaped closing byte, e.g.
// `arclist row='5' titlelen="20"` or `field.title`.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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

// What the CMS's attribute table holds for a tag.
struct ParsedAttributes {
  std::string tagName;    // the table's "tagname": empty means the tag is not registered
  Attributes attributes;  // the rest of the table, in its order
};

// Reads `raw` as the CMS does (prepareAttributeText, the length limit, then
// the attribute grammar).
ParsedAttributes parseAttributeText(std::string_view raw);
// The same, with `scratch` as the buffer for the prepared text (reused from
// tag to tag, it saves an allocation each).
ParsedAttributes parseAttributeText(std::string_view raw, std::string& scratch);

// `text` without the bytes PHP's trim() removes at both ends.
std::string_view phpTrim(std::string_view text);

}  // namespace tagwright::reader
