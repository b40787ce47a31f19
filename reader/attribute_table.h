// The attribute table the CMS makes of a tag's attribute text, as the reader
// registers it: the tag's name and its attributes as views into the template
// where the CMS stores a run of it unchanged, and into the result's own text
// store where it changes it (blanks collapsed, `\]`, lower case).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "reader/chunk_pool.h"
#include "reader/template_reader.h"

namespace tagwright::reader {

// Reads one tag's table at a time, reusing its buffers from tag to tag.
class AttributeTableReader {
 public:
  // Reads the attribute text `raw` (a view into the template). False when the
  // CMS registers no tag for it (empty or too long once prepared, or no
  // name). Texts that are not runs of `raw` are copied into `store`.
  // The bytes from `raw` up to `readableEnd` (at least its end) may be read.
  bool read(std::string_view raw, const char* readableEnd, ChunkPool<char>& store);
  bool read(std::string_view raw, ChunkPool<char>& store) {
    return read(raw, raw.data() + raw.size(), store);
  }

  std::string_view tagName() const { return tagName_; }
  const std::vector<Attribute>& attributes() const { return items_; }
  // Length of the prepared attribute text (what the limit counts).
  std::size_t preparedLength() const { return prepared_.size(); }

 private:
  // Sets `name` (lower-cased first when `lower`) to `value`, as the CMS's
  // PHP array does: a name keeps the place of its first assignment and takes
  // the value of its last; "tagname" is the tag's own name.
  void set(std::string_view name, bool lower, std::string_view value);
  Attribute* find(std::string_view name);
  // `piece` (a run of the prepared text) kept valid after this tag: itself
  // when the prepared text lies in the template, else a copy in the store.
  std::string_view keep(std::string_view piece);
  // A copy of `piece` in the store, lower-cased when `lower`.
  std::string_view copy(std::string_view piece, bool lower);

  static constexpr std::size_t kLinearLimit = 16;
  ChunkPool<char>* store_ = nullptr;
  bool inTemplate_ = true;  // prepared_ is a run of the template
  bool upper_ = true;       // prepared_ may hold a capital
  std::string_view prepared_;
  std::string copy_;     // the prepared text when the CMS changes it
  std::string lowered_;  // a name being lower-cased
  std::string_view tagName_;
  std::vector<Attribute> items_;
  std::unordered_map<std::string_view, std::size_t> index_;  // once the table grows long
};

}  // namespace tagwright::reader
