// A model of DedeCMS's template reader: given the bytes of a template, what
// the CMS registers in it, byte for byte, quirks included. The CMS reads bytes,
// so nothing here depends on the charset of the template.
//
// A ReadResult refers to the bytes it was read from: names, attribute values
// and inner texts are views into them, so those bytes must outlive the result
// (and must not change while it is used). Where the CMS stores a text changed
// (lower-cased, blanks collapsed, `\]`), the view is into a copy the result
// keeps. Attribute tables and [field:] lists are views into storage the
// result owns, so a result is moved, never copied. Offsets are kept in 32
// bits where there are many of them, so a template is less than 4 GiB long.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reader/chunk_pool.h"
#include "reader/list_view.h"
#include "reader/markers.h"

namespace tagwright::reader {

// One attribute as the CMS stores it: the name lower-cased, the value as read.
struct Attribute {
  std::string_view name;
  std::string_view value;
};

// Attributes in the CMS's table order: the first occurrence of a name fixes
// its place, the last occurrence its value. The tag's own name is not in it.
using Attributes = ListView<Attribute>;

enum class StopReason : std::uint8_t {
  none,
  emptyName,  // {dede: followed by no name: the reader gives up silently
  noEnd,      // neither a closer nor a /} follows: the CMS prints its one error
};

// Where the parts of a tag stand, as byte offsets in the whole template.
struct TagExtent {
  std::uint32_t start = 0;  // the start marker; `end` exclusive, as the CMS records them
  std::uint32_t end = 0;
  std::uint32_t nameEnd = 0;  // the name as written runs from the marker's end to here
  // The close ('}' or ']') that ends the attribute text, or contentEnd when
  // there is none before it (the attribute text then runs to contentEnd).
  std::uint32_t attributeEnd = 0;
  std::uint32_t contentEnd = 0;  // where the "/}" or the closer starts
  bool slashEnd = false;         // ended by "/}" (or "/]") rather than by its closer

  bool closeFound() const { return attributeEnd < contentEnd; }
  // Just after the attribute text's close, or the end: the opening text.
  std::size_t openingEnd() const { return closeFound() ? attributeEnd + 1 : end; }
};

// The longest template the reader reads: the offsets of its tags and fields
// are kept in 32 bits.
inline constexpr std::size_t kMaxTemplateSize = 0xFFFFFFFFu;

// A [field:...] tag read from a block's inner text.
struct FieldTag : TagExtent {
  std::string_view name;
  Attributes attributes;
  std::string_view inner;  // a view into the template's bytes
};

// A [field:] tag as a block's list keeps it: a large template holds
// millions, so the rest of a FieldTag is worked out when it is read out.
struct FieldRecord {
  const char* name;  // the stored name, nameLength bytes
  std::uint32_t start;
  std::uint32_t attributeEnd;
  std::uint32_t contentEnd;
  std::uint32_t firstAttribute;  // its table in the list's attributes
  std::uint16_t nameLength;
  std::uint16_t attributeCount;
  std::uint8_t writtenNameLength;  // of the name as written, at most kMaxNameLength
  bool slashEnd;
};

// The [field:] tags of a block, in order, each read out as a FieldTag.
class FieldList {
 public:
  FieldList() = default;
  // `records` of the template that starts at `text`, their tables in
  // `attributes`.
  FieldList(const FieldRecord* records, std::size_t size, const Attribute* attributes,
            const char* text)
      : records_(records), size_(size), attributes_(attributes), text_(text) {}

  class Iterator {
   public:
    Iterator(const FieldList* list, std::size_t i) : list_(list), i_(i) {}
    FieldTag operator*() const { return (*list_)[i_]; }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return i_ == other.i_; }
    bool operator!=(const Iterator& other) const { return i_ != other.i_; }

   private:
    const FieldList* list_;
    std::size_t i_;
  };

  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, size_); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  FieldTag operator[](std::size_t i) const;
  FieldTag front() const { return (*this)[0]; }
  FieldTag back() const { return (*this)[size_ - 1]; }

 private:
  const FieldRecord* records_ = nullptr;
  std::size_t size_ = 0;
  const Attribute* attributes_ = nullptr;
  const char* text_ = nullptr;
};

struct ReadTag : TagExtent {
  std::string_view name;  // lower case; {dede:field.title/} is "field" with name=title
  Attributes attributes;
  std::string_view inner;  // into the template's bytes; empty for a tag closed by /}
  FieldList fields;
  // Where the inner text starts in the template: after the `}` that ends the
  // attribute text, or == end when there is no such `}` (e.g. {dede:x/}).
  std::uint32_t innerStart = 0;
  // Where reading the [field:] tags of the inner text gave up (the rest of
  // the inner text stays raw), as an offset in the template.
  StopReason fieldsStopped = StopReason::none;
  std::uint32_t fieldsStopOffset = 0;
};

// Why the reader stepped over a tag without registering it.
enum class DropReason {
  tooLong,  // its prepared attribute text is longer than kMaxAttributeText
  noName,   // its attribute table names no tag (a name starting with '.', ...)
};

// A tag the reader stepped over: it stays raw text. The reader goes on after
// its `end`.
struct DroppedTag : TagExtent {
  DropReason reason = DropReason::noName;
  std::size_t preparedLength = 0;  // of its attribute text
  std::size_t block = 0;           // for a dropped [field:]: the index of its block in tags
};

struct ReadResult {
  std::vector<ReadTag> tags;  // in the order the CMS registers them
  StopReason stopped = StopReason::none;
  std::size_t stopOffset = 0;             // where the reader gave up (when stopped)
  std::vector<DroppedTag> dropped;        // {dede:} tags stepped over, in order
  std::vector<DroppedTag> droppedFields;  // [field:] tags of blocks stepped over, in order

  // What the tags' views point into besides the template.
  struct Storage {
    ChunkPool<Attribute> attributes;
    ChunkPool<FieldRecord> fields;
    ChunkPool<char> text;  // names and values the CMS stores changed
  };
  Storage storage;
};

// Where the name of a tag ends when it starts at `nameStart` (just after the
// start marker): at '/', a blank, tab, CR, LF or the close, after at most
// kMaxNameLength bytes.
std::size_t readNameEnd(std::string_view text, std::size_t nameStart, const Markers& markers);

// True when the reader never looks at `text` for tags of `markers`: it is at
// most the marker and kShortSourceSlack bytes long.
bool tooShortToRead(std::string_view text, const Markers& markers);

// Reads `source` as DedeCMS's template reader does. The result's views point
// into `source`, which must outlive it. A source longer than kMaxTemplateSize
// throws std::length_error.
ReadResult readTemplate(std::string_view source);
// A temporary string would be gone before its result is used.
ReadResult readTemplate(const std::string&& source) = delete;
// For literals and other NUL-terminated texts (the overload above would
// otherwise make them ambiguous).
inline ReadResult readTemplate(const char* source) {
  return readTemplate(std::string_view(source));
}

// The same into `result`, reusing the room of what it held before: a tool
// that reads many templates keeps one result and spares the allocator. What
// `result` held is gone; its views now point into `source`.
void readTemplate(std::string_view source, ReadResult& result);
void readTemplate(const std::string&& source, ReadResult& result) = delete;
inline void readTemplate(const char* source, ReadResult& result) {
  readTemplate(std::string_view(source), result);
}

// Reads `source` as the CMS reads a text whose namespace is "field" (a
// block's inner text that a tag library loads): its [field:] tags are the
// result's tags, at the offsets of `source`, with no [field:] level below.
void readFieldTemplate(std::string_view source, ReadResult& result);
void readFieldTemplate(const std::string&& source, ReadResult& result) = delete;

// Value of attribute `name` in `attributes`, nullptr when absent.
const std::string_view* findAttribute(const Attributes& attributes, std::string_view name);

}  // namespace tagwright::reader
