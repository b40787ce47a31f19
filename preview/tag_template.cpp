/*
 * Parses its source as {dede:} tags or as field tags, depending on its namespace, and keeps one
 * value per tag found. The source and the read result are held through unique_ptr, so their
 * addresses stay the same when a TagTemplate is moved. joined splices the values into the text,
 * and lineColumn maps a tag to a line and column of its file.
 */
#include "preview/tag_template.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tagwright::preview {

TagTemplate::TagTemplate(std::string source, Namespace space, SourcePlace place)
    : source_(std::make_unique<std::string>(std::move(source))),
      space_(space),
      read_(std::make_unique<reader::ReadResult>()),
      place_(std::move(place)) {
  if (space == Namespace::dede) {
    reader::readTemplate(std::string_view(*source_), *read_);
  } else {
    reader::readFieldTemplate(std::string_view(*source_), *read_);
  }
  values_.resize(read_->tags.size());
}

std::string_view TagTemplate::attribute(std::size_t i, std::string_view name) const {
  const std::string_view* found = reader::findAttribute(tag(i).attributes, name);
  return found ? *found : std::string_view();
}

bool TagTemplate::hasAttribute(std::size_t i, std::string_view name) const {
  return reader::findAttribute(tag(i).attributes, name) != nullptr;
}

// The reserved size is the full text plus every printed value, which is never less than the
// output. Each tag's span is replaced by its value, so "a{dede:x/}b" with value "V" gives "aVb".
std::string TagTemplate::joined() const {
  const std::string& text = *source_;
  std::string out;
  std::size_t size = text.size();
  for (const TagValue& value : values_) size += value.printed().size();
  out.reserve(size);
  std::size_t next = 0;
  for (std::size_t i = 0; i < count(); ++i) {
    const reader::ReadTag& t = tag(i);
    // The CMS takes substr(next, start - next): a tag that starts before the
    // last one's end (never, as registered) would add nothing.
    if (t.start > next) out.append(text, next, t.start - next);
    out += values_[i].printed();
    next = t.end;
  }
  if (next < text.size()) out.append(text, next, std::string::npos);
  return out;
}

std::pair<std::size_t, std::size_t> lineColumnOf(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::size_t line = 1;
  std::size_t lineStart = 0;
  const char* at = text.data();
  const char* end = text.data() + offset;
  while (const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at))) {
    at = static_cast<const char*>(found) + 1;
    ++line;
    lineStart = static_cast<std::size_t>(at - text.data());
  }
  return {line, offset - lineStart + 1};
}

std::pair<std::size_t, std::size_t> TagTemplate::lineColumn(std::size_t i) const {
  // Without file text the result is {0, 0}. A derived template, whose place is not exact, gives
  // the same place for every tag.
  if (!place_.fileText) return {0, 0};
  const std::size_t offset = place_.exact ? place_.base + tag(i).start : place_.base;
  return lineColumnOf(*place_.fileText, offset);
}

}  // namespace tagwright::preview
