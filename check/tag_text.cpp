#include "check/tag_text.h"

#include <algorithm>

namespace tagwright::check {

std::string_view writtenNameAt(std::string_view text, std::size_t at, std::string_view prefix,
                               const Markers& markers) {
  const std::size_t begin = std::min(text.size(), at + prefix.size());
  return text.substr(begin, reader::readNameEnd(text, begin, markers) - begin);
}

Tokens attributeTokens(std::string_view text, const TagExtent& tag, const Markers& markers) {
  const std::size_t begin = attributeBegin(tag, markers);
  if (tag.attributeEnd <= begin) return {};
  return reader::readAttributeTokens(text.substr(begin, tag.attributeEnd - begin), begin);
}

bool closeCutsValue(std::string_view text, const TagExtent& tag, const Tokens& tokens,
                    const Markers& markers) {
  // How far after the close the quote is looked for.
  constexpr std::size_t kLookahead = 256;
  if (!tag.closeFound() || tokens.empty()) return false;
  const AttributeToken& last = tokens.back();
  if (last.terminated || (last.quote != '\'' && last.quote != '"')) return false;
  const std::size_t from = tag.attributeEnd + 1;
  const std::size_t limit = std::min({tag.contentEnd, text.size(), from + kLookahead});
  for (std::size_t i = from; i < limit; ++i) {
    if (text[i] == last.quote) return true;
    if (text[i] == markers.close) return false;
  }
  return false;
}

std::size_t countLineEnds(std::string_view text, std::size_t begin, std::size_t end) {
  end = std::min(end, text.size());
  if (begin >= end) return 0;
  return static_cast<std::size_t>(std::count(text.begin() + begin, text.begin() + end, '\n'));
}

}  // namespace tagwright::check
