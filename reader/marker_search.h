// Forward searches the reader makes for every tag, kept linear over a whole
// template. The CMS searches the rest of the text anew for each tag (next
// start, next "/}", next closer of the tag's name), which is quadratic on
// hostile input; these give the same answers with each byte looked at a
// bounded number of times.
#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "reader/markers.h"

namespace tagwright::reader {

constexpr std::size_t kNotFound = std::string_view::npos;

// Occurrences of `pattern` in `text` (looked for as ForwardSearch does).
std::size_t countOccurrences(std::string_view text, std::string_view pattern, std::size_t anchor);

// First occurrence of `pattern` at or after a position, for positions that
// never decrease from one call to the next. `anchor` is the index in `pattern`
// of a byte that is rare in templates, looked for with memchr.
class ForwardSearch {
 public:
  ForwardSearch(std::string_view text, std::string_view pattern, std::size_t anchor);

  std::size_t from(std::size_t position);

 private:
  std::string_view text_;
  std::string_view pattern_;
  std::size_t anchor_;
  bool searched_ = false;
  std::size_t found_ = kNotFound;
};

// Every closer ("{/dede:NAME}") of a text by NAME, built in one pass when
// first asked. Positions asked for one name must never decrease.
class CloserIndex {
 public:
  CloserIndex(std::string_view text, const Markers& markers);

  // First closer of `name` starting at or after `position`.
  std::size_t next(std::string_view name, std::size_t position);

 private:
  // The closers of one name in `closers_`, and the first not yet passed.
  struct Range {
    std::size_t cursor;
    std::size_t end;
  };

  void build();

  std::string_view text_;
  const Markers& markers_;
  bool built_ = false;
  std::vector<std::pair<std::string_view, std::size_t>> closers_;  // by name, then position
  std::unordered_map<std::string_view, Range> asked_;              // names asked so far
};

}  // namespace tagwright::reader
