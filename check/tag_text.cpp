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

std::size_t countLineEnds(std::string_view text, std::size_t begin, std::size_t end) {
  end = std::min(end, text.size());
  if (begin >= end) return 0;
  return static_cast<std::size_t>(std::count(text.begin() + begin, text.begin() + end, '\n'));
}

}  // namespace tagwright::check
