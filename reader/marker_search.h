// Forward searches the reader makes for every tag, kept linear over a whole
// template. The CMS searches the rest of the text anew for each tag (next
// start, next "/}", next closer of the tag's name), which is quadratic on
// hostile input; these give the same answers with each byte looked at a
// bounded number of times.
#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "reader/markers.h"

namespace tagwright::reader {

constexpr std::size_t kNotFound = std::string_view::npos;

// First occurrence of the two-byte `pattern` (a "/}" or "/]") at or after a
// position, for positions that never decrease from one call to the next.
class ForwardSearch {
 public:
  ForwardSearch(std::string_view text, std::string_view pattern);

  std::size_t from(std::size_t position);

 private:
  std::string_view text_;
  std::string_view pattern_;
  bool searched_ = false;
  std::size_t found_ = kNotFound;
};

// Every start marker ("{dede:") and closer ("{/dede:NAME}") of a text, found
// in one pass over it (both begin with the same byte). Reused from text to
// text, it keeps its room.
class MarkerScan {
 public:
  void scan(std::string_view text, const Markers& markers);

  // How many start markers the text holds.
  std::size_t startCount() const { return starts_.size(); }

  // First start marker at or after `position`; positions never decrease.
  std::size_t nextStart(std::size_t position);

  // First closer of `name` at or after `position`; positions asked for one
  // name never decrease.
  std::size_t nextCloser(std::string_view name, std::size_t position);

 private:
  // The closers of one name in `closers_`, and the first not yet passed.
  struct Range {
    std::size_t cursor;
    std::size_t end;
  };

  void groupClosers(std::string_view text, const Markers& markers);

  std::vector<std::size_t> starts_;
  std::size_t startCursor_ = 0;
  std::vector<std::size_t> closerAt_;    // closers in the order of the text
  std::vector<std::size_t> closerName_;  // the index of each one's name in ranges_
  std::vector<std::size_t> closers_;     // positions grouped by name, in order within a name
  std::vector<Range> ranges_;            // by name index
  std::unordered_map<std::string_view, std::size_t> names_;  // name -> index in ranges_
};

}  // namespace tagwright::reader
