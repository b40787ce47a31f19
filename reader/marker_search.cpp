#include "reader/marker_search.h"

#include <algorithm>
#include <cstring>

namespace tagwright::reader {

namespace {

// First occurrence of `pattern` in `text` at or after `from`, found by
// looking for its byte at `anchor` with memchr.
std::size_t findFrom(std::string_view text, std::string_view pattern, std::size_t anchor,
                     std::size_t from) {
  const std::size_t size = text.size();
  if (pattern.size() > size) return kNotFound;
  const char key = pattern[anchor];
  const std::size_t last = size - pattern.size();  // last possible start
  const char* data = text.data();
  std::size_t start = from;
  while (start <= last) {
    const void* hit = std::memchr(data + start + anchor, key, last - start + 1);
    if (hit == nullptr) return kNotFound;
    const std::size_t candidate =
        static_cast<std::size_t>(static_cast<const char*>(hit) - data) - anchor;
    // Markers are a few bytes long: compared in place, not with a call.
    std::size_t k = 0;
    while (k < pattern.size() && data[candidate + k] == pattern[k]) ++k;
    if (k == pattern.size()) return candidate;
    start = candidate + 1;
  }
  return kNotFound;
}

}  // namespace

std::size_t countOccurrences(std::string_view text, std::string_view pattern, std::size_t anchor) {
  std::size_t count = 0;
  for (std::size_t at = findFrom(text, pattern, anchor, 0); at != kNotFound;
       at = findFrom(text, pattern, anchor, at + pattern.size())) {
    ++count;
  }
  return count;
}

ForwardSearch::ForwardSearch(std::string_view text, std::string_view pattern, std::size_t anchor)
    : text_(text), pattern_(pattern), anchor_(anchor) {}

std::size_t ForwardSearch::from(std::size_t position) {
  // The last answer stands while it lies at or after `position`: it was the
  // first occurrence after an earlier, smaller position.
  if (searched_ && (found_ == kNotFound || found_ >= position)) return found_;
  searched_ = true;
  found_ = findFrom(text_, pattern_, anchor_, position);
  return found_;
}

CloserIndex::CloserIndex(std::string_view text, const Markers& markers)
    : text_(text), markers_(markers) {}

void CloserIndex::build() {
  built_ = true;
  const std::size_t prefix = markers_.closer.size();
  for (std::size_t at = findFrom(text_, markers_.closer, 0, 0); at != kNotFound;
       at = findFrom(text_, markers_.closer, 0, at + 1)) {
    // A name never holds the closing byte, so a closer's name is what lies
    // between the prefix and the next closing byte.
    const std::size_t nameStart = at + prefix;
    const std::size_t window = std::min(text_.size() - nameStart, kMaxNameLength + 1);
    const void* close = std::memchr(text_.data() + nameStart, markers_.close, window);
    if (close == nullptr) continue;
    const std::size_t nameEnd =
        static_cast<std::size_t>(static_cast<const char*>(close) - text_.data());
    if (nameEnd == nameStart) continue;
    closers_.emplace_back(text_.substr(nameStart, nameEnd - nameStart), at);
  }
  std::stable_sort(closers_.begin(), closers_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

std::size_t CloserIndex::next(std::string_view name, std::size_t position) {
  if (!built_) build();
  if (closers_.empty()) return kNotFound;
  auto asked = asked_.find(name);
  if (asked == asked_.end()) {
    // The first question for a name finds its closers by binary search; later
    // ones walk on from where the last stopped.
    const auto byName = [](const auto& closer, std::string_view key) { return closer.first < key; };
    const auto first = std::lower_bound(closers_.begin(), closers_.end(), name, byName);
    auto last = first;
    while (last != closers_.end() && last->first == name) ++last;
    asked = asked_
                .emplace(name, Range{static_cast<std::size_t>(first - closers_.begin()),
                                     static_cast<std::size_t>(last - closers_.begin())})
                .first;
  }
  Range& range = asked->second;
  while (range.cursor < range.end && closers_[range.cursor].second < position) ++range.cursor;
  return range.cursor < range.end ? closers_[range.cursor].second : kNotFound;
}

}  // namespace tagwright::reader
