#include "reader/template_reader.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "reader/attribute_table.h"
#include "reader/attribute_text.h"
#include "reader/byte_search.h"
#include "reader/marker_search.h"
#include "reader/markers.h"

namespace tagwright::reader {

namespace {

// An offset as an extent keeps it: it fits, since a template is at most
// kMaxTemplateSize long.
std::uint32_t kept(std::size_t offset) {
  return static_cast<std::uint32_t>(offset);
}

// Where a level's reading gave up.
struct Stop {
  StopReason reason = StopReason::none;
  std::size_t offset = 0;
};

// Bytes that end a tag's name after the start marker.
bool endsName(char c, char close) {
  return c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == close;
}

// One tag as read at either level, with offsets in the text read; its
// attributes are those of the table reader's last read.
struct LevelTag : TagExtent {
  std::string_view name;
  std::string_view inner;
  std::size_t innerStart = 0;
};

// The buffers reading reuses from level to level and tag to tag.
struct Scratch {
  MarkerScan dede{kDedeMarkers};
  MarkerScan fields{kFieldMarkers};
  AttributeTableReader table;
  std::vector<Attribute> fieldAttributes;  // of one block's fields, in order
};

// The CMS's loop over a text: find the next start marker, read the name,
// choose the end, split attribute text from inner text, register the tag when
// its attribute table names it; go on after the tag's end. The text read runs
// from `begin` to the end of `text` (a block's inner text is read as the part
// of the template that ends where it ends: offsets are the template's).
// Each registered tag is handed to `take` in order (its attributes in
// `table`), each tag stepped over to `drop`. `scan` holds the markers of
// `text`; searches may look at bytes up to `readable`.
template <typename Take, typename Drop>
Stop readLevel(std::string_view text, std::size_t begin, const char* readable,
               const Markers& markers, MarkerScan& scan, AttributeTableReader& table,
               ChunkPool<char>& store, Take take, Drop drop) {
  Stop stop;
  const std::size_t size = text.size();
  const std::size_t startLength = markers.start.size();

  // `i` follows the CMS's loop variable: after a tag it is the tag's end, the
  // loop steps it by one and the next search starts one byte back.
  for (std::size_t i = begin; i < size; ++i) {
    const std::size_t start = scan.nextStart(i == begin ? begin : i - 1);
    if (start == kNotFound) break;

    const std::size_t nameStart = start + startLength;
    const std::size_t nameEnd = readNameEnd(text, nameStart, markers);
    const std::string_view name = text.substr(nameStart, nameEnd - nameStart);
    if (name.empty()) {
      stop = {StopReason::emptyName, start};
      break;
    }

    // The nearest "/}" ends the tag when it comes before both the next start
    // and the closer; otherwise the closer does (the next "/}" when there is
    // no closer). With no later start at all, a closer wins over a nearer "/}".
    const std::size_t slashEnd = scan.nextSlashEnd(nameStart);
    const std::size_t nextStart = scan.nextStart(nameStart);
    // A "/}" before the next start and before every closer wins whatever
    // the tag's name (the commonest case): its closer is not looked up.
    const bool slashFirst = slashEnd != kNotFound && nextStart != kNotFound && slashEnd < nextStart;
    const std::size_t anyCloser = slashFirst ? scan.nextAnyCloser(nameStart) : kNotFound;
    const std::size_t closer = slashFirst && (anyCloser == kNotFound || anyCloser > slashEnd)
                                   ? kNotFound
                                   : scan.nextCloser(name, nameStart);
    std::size_t endPos = kNotFound;
    std::size_t end = kNotFound;
    const bool slashWins = closer == kNotFound || (slashFirst && slashEnd < closer);
    if (slashWins) {
      if (slashEnd != kNotFound) {
        endPos = slashEnd;
        end = slashEnd + markers.slashEnd.size();
      }
    } else {
      endPos = closer;
      end = closer + markers.closer.size() + name.size() + 1;
    }
    if (endPos == kNotFound) {
      stop = {StopReason::noEnd, start};
      break;
    }
    i = end;

    // The attribute text runs to the first closing byte not preceded by a
    // backslash; what follows up to the end is the inner text.
    std::size_t close = findByte(text.data(), nameStart, endPos, markers.close, readable);
    while (close < endPos && text[close - 1] == '\\') {
      close = findByte(text.data(), close + 1, endPos, markers.close, readable);
    }
    const bool registered = table.read(text.substr(nameStart, close - nameStart), readable, store);
    TagExtent extent;
    extent.start = kept(start);
    extent.end = kept(end);
    extent.nameEnd = kept(nameEnd);
    extent.attributeEnd = kept(close);
    extent.contentEnd = kept(endPos);
    extent.slashEnd = slashWins;
    if (!registered) {
      DroppedTag dropped;
      static_cast<TagExtent&>(dropped) = extent;
      dropped.preparedLength = table.preparedLength();
      dropped.reason =
          table.preparedLength() > kMaxAttributeText ? DropReason::tooLong : DropReason::noName;
      drop(dropped);
      continue;
    }

    LevelTag tag;
    static_cast<TagExtent&>(tag) = extent;
    tag.name = table.tagName();
    if (close < endPos) {
      tag.innerStart = close + 1;
      tag.inner = text.substr(close + 1, endPos - close - 1);
    } else {
      tag.innerStart = end;
    }
    take(tag);
  }
  return stop;
}

// The [field:] tags a block reads: its inner text trimmed as PHP does, read
// with the field markers the template's scan found in it. The fields it steps
// over go to `dropped`, with `block` the block's index.
void readFields(std::string_view source, ReadTag& tag, std::size_t block, Scratch& scratch,
                ReadResult& result) {
  if (tag.inner.empty()) return;
  const std::string_view trimmed = phpTrim(tag.inner);
  if (tooShortToRead(trimmed, kFieldMarkers)) return;
  const std::size_t begin = static_cast<std::size_t>(trimmed.data() - source.data());
  const std::size_t end = begin + trimmed.size();
  MarkerScan& scan = scratch.fields;
  scan.limitTo(end);
  // The fields are written straight into the pool, with room for one per
  // start marker (each registered field has its own) and the rest given back.
  const std::size_t room = scan.startsFrom(begin);
  if (room == 0) return;
  ReadResult::Storage& storage = result.storage;
  FieldRecord* fields = storage.fields.allocate(room);
  std::size_t count = 0;
  // The attributes of all the block's fields are kept as one run.
  std::vector<Attribute>& blockAttributes = scratch.fieldAttributes;
  blockAttributes.clear();
  const Stop stop = readLevel(
      source.substr(0, end), begin, source.data() + source.size(), kFieldMarkers, scan,
      scratch.table, storage.text,
      [&](const LevelTag& field) {
        // Lengths fit: a name is at most kMaxNameLength long and an
        // attribute table's texts at most kMaxAttributeText.
        const std::vector<Attribute>& attributes = scratch.table.attributes();
        FieldRecord& out = fields[count++];
        out.name = field.name.data();
        out.start = field.start;
        out.attributeEnd = field.attributeEnd;
        out.contentEnd = field.contentEnd;
        out.firstAttribute = kept(blockAttributes.size());
        blockAttributes.insert(blockAttributes.end(), attributes.begin(), attributes.end());
        out.nameLength = static_cast<std::uint16_t>(field.name.size());
        out.attributeCount = static_cast<std::uint16_t>(attributes.size());
        out.writtenNameLength =
            static_cast<std::uint8_t>(field.nameEnd - field.start - kFieldMarkers.start.size());
        out.slashEnd = field.slashEnd;
      },
      [&](DroppedTag field) {
        field.block = block;
        result.droppedFields.push_back(field);
      });
  storage.fields.giveBack(room - count);
  if (count > 0) {
    const Attribute* attributes =
        storage.attributes.append(blockAttributes.data(), blockAttributes.size()).begin();
    tag.fields = FieldList(fields, count, attributes, source.data());
  }
  tag.fieldsStopped = stop.reason;
  if (stop.reason != StopReason::none) tag.fieldsStopOffset = kept(stop.offset);
}

}  // namespace

namespace {

// Reads `source` at the top level with `markers`; for {dede:} tags each
// block's [field:] tags are read too.
void readSource(std::string_view source, const Markers& markers, ReadResult& result) {
  if (source.size() > kMaxTemplateSize) {
    throw std::length_error("a template of 4 GiB or more is not read");
  }
  result.tags.clear();
  result.dropped.clear();
  result.droppedFields.clear();
  result.storage.attributes.clear();
  result.storage.fields.clear();
  result.storage.text.clear();
  result.stopped = StopReason::none;
  result.stopOffset = 0;
  if (tooShortToRead(source, markers)) return;

  const bool fieldLevel = &markers == &kFieldMarkers;
  Scratch scratch;
  scanMarkers(source, scratch.dede, scratch.fields);
  MarkerScan& scan = fieldLevel ? scratch.fields : scratch.dede;
  // No more tags than start markers are registered.
  result.tags.reserve(scan.startCount());
  ReadResult::Storage& storage = result.storage;
  const Stop stop = readLevel(
      source, 0, source.data() + source.size(), markers, scan, scratch.table, storage.text,
      [&](const LevelTag& read) {
        // Made here and then moved in whole: a tag made in the vector is
        // first cleared byte by byte with a slow string instruction.
        ReadTag tag;
        static_cast<TagExtent&>(tag) = read;
        tag.name = read.name;
        const std::vector<Attribute>& attributes = scratch.table.attributes();
        tag.attributes = storage.attributes.append(attributes.data(), attributes.size());
        tag.inner = read.inner;
        tag.innerStart = kept(read.innerStart);
        if (!fieldLevel) readFields(source, tag, result.tags.size(), scratch, result);
        result.tags.push_back(tag);
      },
      [&](const DroppedTag& dropped) { result.dropped.push_back(dropped); });
  result.stopped = stop.reason;
  result.stopOffset = stop.offset;
}

}  // namespace

void readTemplate(std::string_view source, ReadResult& result) {
  readSource(source, kDedeMarkers, result);
}

void readFieldTemplate(std::string_view source, ReadResult& result) {
  readSource(source, kFieldMarkers, result);
}

ReadResult readTemplate(std::string_view source) {
  ReadResult result;
  readTemplate(source, result);
  return result;
}

std::size_t readNameEnd(std::string_view text, std::size_t nameStart, const Markers& markers) {
  std::size_t nameEnd = std::min(nameStart, text.size());
  const std::size_t nameLimit = std::min(text.size(), nameStart + kMaxNameLength);
#if defined(__SSE2__)
  // 16 bytes at a time while that many are left before the limit, looking
  // for the bytes of endsName.
  const auto is = [](__m128i bytes, char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
  while (nameLimit - nameEnd >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + nameEnd));
    const __m128i ends = _mm_or_si128(
        _mm_or_si128(_mm_or_si128(is(bytes, '/'), is(bytes, ' ')), is(bytes, markers.close)),
        _mm_or_si128(_mm_or_si128(is(bytes, '\t'), is(bytes, '\r')), is(bytes, '\n')));
    const int hits = _mm_movemask_epi8(ends);
    if (hits != 0) return nameEnd + static_cast<std::size_t>(__builtin_ctz(hits));
    nameEnd += 16;
  }
#endif
  while (nameEnd < nameLimit && !endsName(text[nameEnd], markers.close)) ++nameEnd;
  return nameEnd;
}

bool tooShortToRead(std::string_view text, const Markers& markers) {
  return text.size() <= markers.start.size() + kShortSourceSlack;
}

FieldTag FieldList::operator[](std::size_t i) const {
  const FieldRecord& r = records_[i];
  FieldTag field;
  field.start = r.start;
  field.nameEnd = kept(r.start + kFieldMarkers.start.size() + r.writtenNameLength);
  field.attributeEnd = r.attributeEnd;
  field.contentEnd = r.contentEnd;
  field.slashEnd = r.slashEnd;
  // The tag ends after its "/]", or after its closer: "[/field:", the name
  // as written and the close.
  field.end =
      kept(r.slashEnd ? r.contentEnd + kFieldMarkers.slashEnd.size()
                      : r.contentEnd + kFieldMarkers.closer.size() + r.writtenNameLength + 1);
  field.name = std::string_view(r.name, r.nameLength);
  field.attributes = Attributes(attributes_ + r.firstAttribute, r.attributeCount);
  if (r.attributeEnd < r.contentEnd) {
    field.inner = std::string_view(text_ + r.attributeEnd + 1, r.contentEnd - r.attributeEnd - 1);
  }
  return field;
}

const std::string_view* findAttribute(const Attributes& attributes, std::string_view name) {
  for (const Attribute& attribute : attributes) {
    if (attribute.name == name) return &attribute.value;
  }
  return nullptr;
}

}  // namespace tagwright::reader
