// The two kinds of tags the CMS's reader looks for: {dede:...} tags in a
// template and [field:...] tags in a block's inner text. One reader serves
// both, with these markers.
#pragma once

#include <cstddef>
#include <string_view>

namespace tagwright::reader {

struct Markers {
  std::string_view start;     // "{dede:"
  std::string_view closer;    // "{/dede:", followed by the name and `close`
  char close;                 // '}': ends the attribute text and a closer
  std::string_view slashEnd;  // "/}": two bytes, as the marker scan looks for them
};

inline constexpr Markers kDedeMarkers{"{dede:", "{/dede:", '}', "/}"};
inline constexpr Markers kFieldMarkers{"[field:", "[/field:", ']', "/]"};

// The reader takes at most this many bytes of a tag's name after the start.
inline constexpr std::size_t kMaxNameLength = 64;

// A source of at most (start marker + 3) bytes is never read.
inline constexpr std::size_t kShortSourceSlack = 3;

}  // namespace tagwright::reader
