#include "check/sites.h"

#include <algorithm>

#include "check/tag_table.h"
#include "check/tag_text.h"
#include "reader/byte_search.h"

namespace tagwright::check {
namespace {

// Calls found(offset, marker) for each occurrence of the three markers in
// `text`, in order.
template <typename Found>
void forEachMarker(std::string_view text, Found found) {
  const char* data = text.data();
  const std::size_t size = text.size();
  std::size_t brace = reader::findByte(data, 0, size, '{');
  std::size_t bracket = reader::findByte(data, 0, size, '[');
  while (brace < size || bracket < size) {
    const std::size_t i = std::min(brace, bracket);
    const std::string_view rest = text.substr(i);
    if (i == brace) {
      if (rest.substr(0, kDedeMarkers.start.size()) == kDedeMarkers.start) {
        found(i, Marker::open);
      } else if (rest.substr(0, kDedeMarkers.closer.size()) == kDedeMarkers.closer) {
        found(i, Marker::closer);
      }
      brace = reader::findByte(data, i + 1, size, '{');
    } else {
      if (rest.substr(0, kFieldMarkers.start.size()) == kFieldMarkers.start) {
        found(i, Marker::field);
      }
      bracket = reader::findByte(data, i + 1, size, '[');
    }
  }
}

// The dropped tag of `dropped` at or around `offset` (sorted by start, not
// overlapping): `cursor` walks on and never back.
const reader::DroppedTag* droppedAround(const std::vector<reader::DroppedTag>& dropped,
                                        std::size_t& cursor, std::size_t offset) {
  while (cursor < dropped.size() && dropped[cursor].end <= offset) ++cursor;
  if (cursor < dropped.size() && dropped[cursor].start <= offset) return &dropped[cursor];
  return nullptr;
}

void placeUnread(Site& s, const reader::DroppedTag& d, std::string_view text,
                 const Markers& markers) {
  if (d.start != s.offset) {
    s.place = Place::inUnread;
    return;
  }
  s.place = Place::unread;
  s.collapsedLength = d.preparedLength;
  if (d.reason == reader::DropReason::tooLong) {
    s.why = UnreadWhy::tooLong;
  } else if (writtenName(text, d, markers).substr(0, 1) == ".") {
    s.why = UnreadWhy::emptyName;
  }
}

// A [field:] site in the inner text of block `k`, placed by the block's own
// reading of its fields.
void placeField(Site& s, std::string_view text, const reader::ReadResult& read, std::size_t k) {
  const reader::ReadTag& tag = read.tags[k];
  s.tag = k;
  std::size_t begin = 0;
  std::size_t end = 0;
  trimmedInner(tag, begin, end);
  if (reader::tooShortToRead(text.substr(begin, end - begin), kFieldMarkers)) {
    s.place = Place::afterStop;
    s.why = UnreadWhy::shortInner;
    return;
  }
  if (tag.fieldsStopped != reader::StopReason::none && s.offset >= tag.fieldsStopOffset) {
    s.place = Place::afterStop;
    s.stopsHere = s.offset == tag.fieldsStopOffset;
    s.why = tag.fieldsStopped == reader::StopReason::emptyName ? UnreadWhy::emptyName
                                                               : UnreadWhy::noEnd;
    return;
  }
  // The first field that ends after the site (fields are in order and
  // apart), found by halving.
  std::size_t low = 0;
  std::size_t high = tag.fields.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (tag.fields[middle].end <= s.offset) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low < tag.fields.size()) {
    const reader::FieldTag field = tag.fields[low];
    if (field.start <= s.offset) {
      s.place = field.start == s.offset ? Place::tagStart : Place::inField;
      return;
    }
  }
  const auto dropped = std::upper_bound(
      read.droppedFields.begin(), read.droppedFields.end(), s.offset,
      [](std::size_t offset, const reader::DroppedTag& d) { return offset < d.end; });
  if (dropped != read.droppedFields.end() && dropped->start <= s.offset) {
    placeUnread(s, *dropped, text, kFieldMarkers);
    return;
  }
  // Every start the reading met is a field, a dropped one or its stop: this
  // one lies inside a field's text.
  s.place = Place::inField;
}

Place innerPlace(const reader::ReadTag& tag) {
  if (tag.slashEnd && tag.closeFound()) return Place::swallowed;
  const TagEntry* entry = findTag(tag.name);
  if (entry == nullptr) return Place::inOtherInner;
  if (entry->kind == TagKind::container) return Place::inContainer;
  if (entry->kind == TagKind::block) return Place::inBlock;
  return Place::inOtherInner;
}

// True for the places of text the reader took as a tag or a field: the
// tag's own start and closer and what lies inside them (attribute texts,
// fields, a container's inner template, which is checked as a template of
// its own).
bool registered(Place place) {
  return place == Place::tagStart || place == Place::ownCloser || place == Place::inAttributes ||
         place == Place::inContainer || place == Place::inField;
}

}  // namespace

void trimmedInner(const reader::ReadTag& tag, std::size_t& begin, std::size_t& end) {
  const std::string_view trimmed = reader::phpTrim(tag.inner);
  begin = tag.innerStart + static_cast<std::size_t>(trimmed.data() - tag.inner.data());
  end = begin + trimmed.size();
  if (tag.inner.empty()) begin = end = tag.innerStart;
}

std::vector<Site> findSites(std::string_view text, const reader::ReadResult& read) {
  std::vector<Site> sites;
  const bool shortSource = reader::tooShortToRead(text, kDedeMarkers);
  const bool stopped = read.stopped != reader::StopReason::none;
  std::size_t k = 0;
  std::size_t dropped = 0;
  forEachMarker(text, [&](std::size_t offset, Marker marker) {
    Site s;
    s.offset = offset;
    s.marker = marker;
    while (k < read.tags.size() && read.tags[k].end <= s.offset) ++k;
    if (shortSource) {
      s.place = Place::shortSource;
    } else if (k < read.tags.size() && read.tags[k].start <= s.offset) {
      const reader::ReadTag& t = read.tags[k];
      s.tag = k;
      if (s.offset == t.start) {
        s.place = Place::tagStart;
      } else if (!t.slashEnd && s.offset == t.contentEnd) {
        s.place = Place::ownCloser;
      } else if (s.offset < t.attributeEnd || !t.closeFound()) {
        s.place = Place::inAttributes;
      } else {
        s.place = innerPlace(t);
        if (s.place == Place::inBlock && s.marker == Marker::field) placeField(s, text, read, k);
      }
    } else if (stopped && s.offset >= read.stopOffset) {
      s.place = Place::afterStop;
    } else if (const reader::DroppedTag* d = droppedAround(read.dropped, dropped, s.offset)) {
      placeUnread(s, *d, text, kDedeMarkers);
      if (s.marker != Marker::open && s.place == Place::unread) s.place = Place::inUnread;
    } else {
      s.place = Place::outside;
    }
    if (!registered(s.place)) sites.push_back(s);
  });
  return sites;
}

}  // namespace tagwright::check
