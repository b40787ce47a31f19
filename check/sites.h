// Every place in a template where tag text stands ("{dede:", "{/dede:",
// "[field:"), with what the CMS's reader made of it. Rules about text that
// reaches the page raw are filters over these sites.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "reader/template_reader.h"

namespace tagwright::check {

enum class Marker : std::uint8_t { open, closer, field };

enum class Place : std::uint8_t {
  tagStart,      // a registered tag (or field) starts here
  ownCloser,     // the closer of a registered tag
  inAttributes,  // inside a registered tag's attribute text
  inBlock,       // in the inner text of a block tag, which reads only [field:]
  inContainer,   // in the inner text of a container (read as a template of its own)
  inOtherInner,  // in the inner text of a single or unknown tag
  swallowed,     // in text a tag swallowed up to a later "/}"
  inUnread,      // inside the extent of a tag the reader stepped over
  unread,        // a tag the reader stepped over without registering it
  afterStop,     // after the point where the reader gave up
  shortSource,   // in a source too short for the reader to look at
  outside,       // outside every tag
  inField,       // [field:] inside another [field:] tag's extent
};

enum class UnreadWhy : std::uint8_t {
  unknown,
  tooLong,     // prepared attribute text over the limit
  emptyName,   // empty name: the reading stops here (or a name starting with '.')
  noEnd,       // neither closer nor "/}": the reading stops here
  shortInner,  // a block's inner text too short to be read for [field:]
};

struct Site {
  std::size_t offset = 0;
  std::size_t tag = 0;              // index in read.tags for places inside a tag
  std::size_t collapsedLength = 0;  // for unread tags: their prepared attribute text
  Marker marker = Marker::open;
  Place place = Place::outside;
  UnreadWhy why = UnreadWhy::unknown;
  bool stopsHere = false;  // the (field) reading gave up at this site
};

// Sites of `text` (a template read as `read`), in order. Block tags' [field:]
// sites are placed by the block's own reading. The sites of text the reader
// took as a tag or a field (their starts, closers, attribute texts, the
// fields of blocks and a container's inner template, checked on its own)
// are left out: no rule looks at them, and a large template has millions.
std::vector<Site> findSites(std::string_view text, const reader::ReadResult& read);

// The inner text of `tag` as a block's library reads it (PHP trim()), as
// offsets in the template.
void trimmedInner(const reader::ReadTag& tag, std::size_t& begin, std::size_t& end);

}  // namespace tagwright::check
