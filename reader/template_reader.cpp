#include "reader/template_reader.h"

#include <algorithm>
#include <cstring>

#include "reader/attribute_text.h"
#include "reader/marker_search.h"
#include "reader/markers.h"

namespace tagwright::reader {

namespace {

// One tag as read at either level, with offsets in the text read.
struct LevelTag : TagExtent {
  std::string name;
  Attributes attributes;
  std::string_view inner;
  std::size_t innerStart = 0;
};

// Moves the offsets of `extent` by `base`.
void shift(TagExtent& extent, std::size_t base) {
  extent.start += base;
  extent.end += base;
  extent.nameEnd += base;
  extent.attributeEnd += base;
  extent.contentEnd += base;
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

// The CMS's loop over a text: find the next start marker, read the name,
// choose the end, split attribute text from inner text, register the tag when
// its attribute table names it; go on after the tag's end. Each registered
// tag is handed to `take` in order, each tag stepped over to `drop`.
template <typename Take, typename Drop>
Stop readLevel(std::string_view text, const Markers& markers, Take take, Drop drop) {
  Stop stop;
  const std::size_t size = text.size();
  const std::size_t startLength = markers.start.size();
  if (tooShortToRead(text, markers)) return stop;

  ForwardSearch starts(text, markers.start, 0);
  ForwardSearch slashEnds(text, markers.slashEnd, 1);
  CloserIndex closers(text, markers);
  std::string scratch;

  // `i` follows the CMS's loop variable: after a tag it is the tag's end, the
  // loop steps it by one and the next search starts one byte back.
  for (std::size_t i = 0; i < size; ++i) {
    const std::size_t start = starts.from(i == 0 ? 0 : i - 1);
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
    const std::size_t slashEnd = slashEnds.from(nameStart);
    const std::size_t nextStart = starts.from(nameStart);
    const std::size_t closer = closers.next(name, nameStart);
    std::size_t endPos = kNotFound;
    std::size_t end = kNotFound;
    const bool slashWins =
        closer == kNotFound || (slashEnd != kNotFound && nextStart != kNotFound &&
                                slashEnd < nextStart && slashEnd < closer);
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
    std::size_t close = nameStart;
    for (;;) {
      const void* hit = std::memchr(text.data() + close, markers.close, endPos - close);
      if (hit == nullptr) {
        close = endPos;
        break;
      }
      close = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
      if (text[close - 1] != '\\') break;
      ++close;
    }
    ParsedAttributes parsed =
        parseAttributeText(text.substr(nameStart, close - nameStart), scratch);
    TagExtent extent;
    extent.start = start;
    extent.end = end;
    extent.nameEnd = nameEnd;
    extent.attributeEnd = close;
    extent.contentEnd = endPos;
    extent.slashEnd = slashWins;
    if (parsed.tagName.empty()) {
      DroppedTag dropped;
      static_cast<TagExtent&>(dropped) = extent;
      dropped.preparedLength = scratch.size();
      dropped.reason =
          scratch.size() > kMaxAttributeText ? DropReason::tooLong : DropReason::noName;
      drop(std::move(dropped));
      continue;
    }

    LevelTag tag;
    static_cast<TagExtent&>(tag) = extent;
    tag.name = std::move(parsed.tagName);
    tag.attributes = std::move(parsed.attributes);
    if (close < endPos) {
      tag.innerStart = close + 1;
      tag.inner = text.substr(close + 1, endPos - close - 1);
    } else {
      tag.innerStart = end;
    }
    take(std::move(tag));
  }
  return stop;
}

// Room for the tags of `text`: at most one per start marker, and no more than
// the shortest registered tag (start, one byte of name, "/}") fits.
std::size_t expectedTags(std::string_view text, const Markers& markers) {
  const std::size_t shortest = markers.start.size() + 1 + markers.slashEnd.size();
  return std::min(countOccurrences(text, markers.start, 0), text.size() / shortest + 1);
}

// The [field:] tags a block reads: its inner text trimmed as PHP does, read
// with the field markers. Offsets are moved into the whole template; the
// fields it steps over go to `dropped`, with `block` the block's index.
void readFields(std::string_view inner, ReadTag& tag, std::size_t block,
                std::vector<DroppedTag>& dropped) {
  if (inner.empty()) return;
  const std::string_view trimmed = phpTrim(inner);
  const std::size_t base = tag.innerStart + static_cast<std::size_t>(trimmed.data() - inner.data());
  if (tooShortToRead(trimmed, kFieldMarkers)) return;
  tag.fields.reserve(expectedTags(trimmed, kFieldMarkers));
  const Stop stop = readLevel(
      trimmed, kFieldMarkers,
      [&tag, base](LevelTag&& field) {
        FieldTag out;
        static_cast<TagExtent&>(out) = field;
        shift(out, base);
        out.name = std::move(field.name);
        out.attributes = std::move(field.attributes);
        out.inner = field.inner;
        tag.fields.push_back(std::move(out));
      },
      [&dropped, base, block](DroppedTag&& field) {
        shift(field, base);
        field.block = block;
        dropped.push_back(std::move(field));
      });
  tag.fieldsStopped = stop.reason;
  if (stop.reason != StopReason::none) tag.fieldsStopOffset = base + stop.offset;
}

}  // namespace

void readTemplate(std::string_view source, ReadResult& result) {
  // Tags already in `result` are written over (their vectors keep their
  // room); surplus ones go at the end. No more tags than start markers are
  // registered, so the reserve holds them all.
  std::vector<ReadTag>& tags = result.tags;
  tags.reserve(expectedTags(source, kDedeMarkers));
  std::size_t used = 0;
  result.dropped.clear();
  result.droppedFields.clear();
  const Stop stop = readLevel(
      source, kDedeMarkers,
      [&tags, &used, &result](LevelTag&& read) {
        if (used == tags.size()) tags.emplace_back();
        const std::size_t index = used++;
        ReadTag& tag = tags[index];
        static_cast<TagExtent&>(tag) = read;
        tag.name = std::move(read.name);
        tag.attributes = std::move(read.attributes);
        tag.inner = read.inner;
        tag.fields.clear();
        tag.innerStart = read.innerStart;
        tag.fieldsStopped = StopReason::none;
        tag.fieldsStopOffset = 0;
        readFields(read.inner, tag, index, result.droppedFields);
      },
      [&result](DroppedTag&& dropped) { result.dropped.push_back(std::move(dropped)); });
  tags.erase(tags.begin() + static_cast<std::ptrdiff_t>(used), tags.end());
  result.stopped = stop.reason;
  result.stopOffset = stop.offset;
}

ReadResult readTemplate(std::string_view source) {
  ReadResult result;
  readTemplate(source, result);
  return result;
}

std::size_t readNameEnd(std::string_view text, std::size_t nameStart, const Markers& markers) {
  std::size_t nameEnd = std::min(nameStart, text.size());
  const std::size_t nameLimit = std::min(text.size(), nameStart + kMaxNameLength);
  while (nameEnd < nameLimit && !endsName(text[nameEnd], markers.close)) ++nameEnd;
  return nameEnd;
}

bool tooShortToRead(std::string_view text, const Markers& markers) {
  return text.size() <= markers.start.size() + kShortSourceSlack;
}

const std::string* findAttribute(const Attributes& attributes, std::string_view name) {
  for (const Attribute& attribute : attributes) {
    if (attribute.name == name) return &attribute.value;
  }
  return nullptr;
}

}  // namespace tagwright::reader
