// Forward searches the reader makes for every tag, kept linear over a whole
// template. The CMS searches the rest of the text anew for each tag (next
// start, next "/}", next closer of the tag's name), which is quadratic on
// hostile input; these give the same answers with each byte looked at a
// bounded number of times.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "reader/markers.h"
#include "reader/name_index.h"

namespace tagwright::reader {

constexpr std::size_t kNotFound = std::string_view::npos;

// The start markers ("{dede:"), closers ("{/dede:NAME}") and slash ends
// ("/}") of one kind in a text. Both kinds are found in one pass over a
// template (scanMarkers): the [field:] tags of the blocks are then read from
// what that pass found, with no pass of their own over the blocks' inner
// texts. Reused from text to text, it keeps its room.
class MarkerScan {
 public:
  explicit MarkerScan(const Markers& markers) : markers_(&markers) {}

  // How many start markers the text holds.
  std::size_t startCount() const { return starts_.size(); }

  // From now on, only markers that lie wholly before `end` are found: a
  // block's inner text is read as if the template ended there. Ends never
  // decrease.
  void limitTo(std::size_t end) { end_ = end; }

  // How many start markers lie at or after `position` (and wholly before
  // the end); positions never decrease.
  std::size_t startsFrom(std::size_t position);

  // First start marker at or after `position`; positions never decrease.
  std::size_t nextStart(std::size_t position) {
    while (startCursor_ < starts_.size() && starts_[startCursor_] < position) ++startCursor_;
    // Past the end, so are all that follow.
    if (startCursor_ == starts_.size() ||
        !endsBefore(starts_[startCursor_], markers_->start.size())) {
      return kNotFound;
    }
    return starts_[startCursor_];
  }

  // First closer of `name` at or after `position`; positions asked for one
  // name never decrease.
  std::size_t nextCloser(std::string_view name, std::size_t position);

  // First closer of any name at or after `position`; positions never
  // decrease. No closer of a name comes before it, which spares looking the
  // name up where a nearer end is already known.
  std::size_t nextAnyCloser(std::size_t position) {
    while (anyCursor_ < closerAt_.size() && closerAt_[anyCursor_] < position) ++anyCursor_;
    return anyCursor_ < closerAt_.size() ? closerAt_[anyCursor_] : kNotFound;
  }

  // First slash end ("/}") at or after `position`; positions never decrease.
  std::size_t nextSlashEnd(std::size_t position) {
    while (slashCursor_ < slashEnds_.size() && slashEnds_[slashCursor_] < position) {
      ++slashCursor_;
    }
    if (slashCursor_ == slashEnds_.size() ||
        !endsBefore(slashEnds_[slashCursor_], markers_->slashEnd.size())) {
      return kNotFound;
    }
    return slashEnds_[slashCursor_];
  }

  friend void scanMarkers(std::string_view text, MarkerScan& first, MarkerScan& second);

 private:
  // The closers of one name in `closers_`, and the first not yet passed.
  struct Range {
    std::size_t cursor;
    std::size_t end;
  };

  // True when `length` bytes from `at` lie wholly before the end.
  bool endsBefore(std::size_t at, std::size_t length) const { return at + length <= end_; }

  void clear(std::size_t end);
  // Records the marker that starts at `at` with the markers' first byte.
  void take(std::string_view text, std::size_t at);
  // Sorts the recorded closers into one run per name.
  void groupClosers();

  const Markers* markers_;
  std::size_t end_ = 0;
  // Positions in 32 bits, as a template is less than 4 GiB long: a large
  // template holds millions of markers.
  std::vector<std::uint32_t> starts_;
  std::size_t startCursor_ = 0;
  std::vector<std::uint32_t> slashEnds_;
  std::size_t slashCursor_ = 0;
  std::vector<std::uint32_t> closerAt_;    // closers in the order of the text
  std::size_t anyCursor_ = 0;              // the first in closerAt_ not yet passed
  std::vector<std::uint32_t> closerName_;  // the index of each one's name in ranges_
  std::vector<std::uint32_t> closers_;     // positions grouped by name, in order within a name
  std::vector<Range> ranges_;              // by name index
  NameIndex names_;                        // name -> index in ranges_
};

// Finds every start marker, closer and slash end of both scans' kinds in
// `text`, in one pass, and sets both to read `text`. The kinds' markers begin
// with bytes of their own; their slash ends with the same byte.
void scanMarkers(std::string_view text, MarkerScan& first, MarkerScan& second);

}  // namespace tagwright::reader
