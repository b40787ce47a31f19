// The parts of tags the rules show and measure, asked of the reader: the name
// as written, the attribute tokens with their places, line ends.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "reader/attribute_text.h"
#include "reader/markers.h"
#include "reader/template_reader.h"

namespace tagwright::check {

using reader::AttributeToken;
using reader::kDedeMarkers;
using reader::kFieldMarkers;
using reader::Markers;
using reader::TagExtent;

using Tokens = reader::AttributeTokens;

// Where the attribute text of `tag` starts: just after its start marker.
inline std::size_t attributeBegin(const TagExtent& tag, const Markers& markers) {
  return tag.start + markers.start.size();
}

// The name of `tag` as written.
inline std::string_view writtenName(std::string_view text, const TagExtent& tag,
                                    const Markers& markers) {
  const std::size_t begin = attributeBegin(tag, markers);
  return text.substr(begin, tag.nameEnd - begin);
}

// The name as written of a tag (or closer) whose marker `prefix` starts at `at`.
std::string_view writtenNameAt(std::string_view text, std::size_t at, std::string_view prefix,
                               const Markers& markers);

// The attribute tokens of `tag` as the reader's grammar reads them.
Tokens attributeTokens(std::string_view text, const TagExtent& tag, const Markers& markers);

// True when the close that ends the attribute text of `tag` stands inside a
// quoted value (the last token's quote is still open and comes again soon
// after the close): the value was cut there.
bool closeCutsValue(std::string_view text, const TagExtent& tag, const Tokens& tokens,
                    const Markers& markers);

// Line ends (LF) in text[begin, end).
std::size_t countLineEnds(std::string_view text, std::size_t begin, std::size_t end);

}  // namespace tagwright::check
