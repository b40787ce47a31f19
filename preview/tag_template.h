// A template as the CMS's DedeTagParse holds it while a page is made: its
// text, the tags its reader registered, and the value each tag has been
// given so far. Values stay from one GetResult to the next, as the CMS's
// tag objects keep them (a tag library that gives a row no value for a
// field leaves the last row's there).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "preview/tag_value.h"
#include "reader/template_reader.h"

namespace tagwright::preview {

// Where a template's text comes from, to tell the author where a tag is.
struct SourcePlace {
  std::string file;                             // as the author named it
  std::shared_ptr<const std::string> fileText;  // the file's bytes, for lines
  std::size_t base = 0;                         // offset of the text in the file
  bool exact = true;  // false when a library changed the text: places are `base`
};

enum class Namespace { dede, field };

class TagTemplate {
 public:
  TagTemplate(std::string source, Namespace space, SourcePlace place);
  TagTemplate(TagTemplate&&) = default;
  TagTemplate& operator=(TagTemplate&&) = default;

  const std::string& source() const { return *source_; }
  Namespace space() const { return space_; }
  std::size_t count() const { return read_->tags.size(); }
  const reader::ReadTag& tag(std::size_t i) const { return read_->tags[i]; }
  std::string_view name(std::size_t i) const { return tag(i).name; }
  // GetAtt: the attribute's value, empty when the tag has none.
  std::string_view attribute(std::size_t i, std::string_view name) const;
  bool hasAttribute(std::size_t i, std::string_view name) const;
  std::string_view inner(std::size_t i) const { return tag(i).inner; }

  const TagValue& value(std::size_t i) const { return values_[i]; }
  void setValue(std::size_t i, TagValue value) { values_[i] = std::move(value); }

  // The tags in order, then the text between them: GetResult's joining,
  // after the caller has given the tags their values.
  std::string joined() const;

  const SourcePlace& place() const { return place_; }
  // 1-based line and byte column of tag i in its file.
  std::pair<std::size_t, std::size_t> lineColumn(std::size_t i) const;
  // Where the reader gave up ("Tag Character postion" and the rest stays raw).
  reader::StopReason stopped() const { return read_->stopped; }
  std::size_t stopOffset() const { return read_->stopOffset; }

 private:
  std::unique_ptr<std::string> source_;  // the reader's views point into it
  Namespace space_;
  std::unique_ptr<reader::ReadResult> read_;
  std::vector<TagValue> values_;
  SourcePlace place_;
};

// 1-based line and byte column of `offset` in `text`.
std::pair<std::size_t, std::size_t> lineColumnOf(std::string_view text, std::size_t offset);

}  // namespace tagwright::preview
