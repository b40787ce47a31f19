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
  return reader::readAttributeTokens(text.substr(begin, tag.attributeEnd - begin), begin,
                                     text.data() + text.size());
}

namespace {

// True when the text at `at` goes on as the rest of an attribute text would:
// the close (or "/" and the close) or a further name=.
bool attributeTextGoesOn(std::string_view text, std::size_t at, char close) {
  const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
  const auto nameByte = [](char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
           ch == '_' || ch == '-';
  };
  while (at < text.size() && blank(text[at])) ++at;
  if (at >= text.size()) return false;
  if (text[at] == close || (text[at] == '/' && at + 1 < text.size() && text[at + 1] == close)) {
    return true;
  }
  const std::size_t name = at;
  while (at < text.size() && nameByte(text[at])) ++at;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  return at > name && at < text.size() && text[at] == '=';
}

}  // namespace

bool closeCutsValue(std::string_view text, const TagExtent& tag, const Tokens& tokens,
                    const Markers& markers) {
  // How far after the close the quote is looked for.
  constexpr std::size_t kLookahead = 256;
  if (!tag.closeFound() || tokens.empty()) return false;
  const AttributeToken& last = tokens.back();
  if (last.terminated || (last.quote != '\'' && last.quote != '"')) return false;
  const std::size_t from = tag.attributeEnd + 1;
  const std::size_t limit = std::min<std::size_t>({tag.contentEnd, text.size(), from + kLookahead});
  for (std::size_t i = from; i < limit; ++i) {
    // The value's own quote, followed by the rest of an attribute text. A
    // quote that opens an HTML attribute of the inner text (`typeid='12}<a
    // href='...'>`) tells a value whose closing quote is missing instead:
    // the CMS ends it at the close, as its author meant.
    if (text[i] == last.quote) return attributeTextGoesOn(text, i + 1, markers.close);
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
