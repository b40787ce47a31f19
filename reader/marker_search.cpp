#include "reader/marker_search.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "reader/byte_search.h"

namespace tagwright::reader {

namespace {

// True when `pattern` stands in `text` at `at`.
bool standsAt(std::string_view text, std::size_t at, std::string_view pattern) {
  if (at > text.size() || text.size() - at < pattern.size()) return false;
  // Markers are a few bytes long: compared in place, not with a call.
  for (std::size_t k = 0; k < pattern.size(); ++k) {
    if (text[at + k] != pattern[k]) return false;
  }
  return true;
}

}  // namespace

ForwardSearch::ForwardSearch(std::string_view text, std::string_view pattern)
    : text_(text), pattern_(pattern) {}

std::size_t ForwardSearch::from(std::size_t position) {
  // The last answer stands while it lies at or after `position`: it was the
  // first occurrence after an earlier, smaller position.
  if (searched_ && (found_ == kNotFound || found_ >= position)) return found_;
  searched_ = true;
  const std::size_t at = findPair(text_.data(), position, text_.size(), pattern_[0], pattern_[1]);
  found_ = at == text_.size() ? kNotFound : at;
  return found_;
}

void MarkerScan::scan(std::string_view text, const Markers& markers) {
  starts_.clear();
  startCursor_ = 0;
  closerAt_.clear();
  // Both markers begin with the same byte; the byte after it tells them
  // apart from each other and from the many other '{' of scripts and styles.
  const char first = markers.start[0];
  const char startSecond = markers.start[1];
  const char closerSecond = markers.closer[1];
  const auto take = [&](std::size_t at) {
    if (standsAt(text, at, markers.start)) {
      starts_.push_back(at);
    } else if (standsAt(text, at, markers.closer)) {
      closerAt_.push_back(at);
    }
  };
  const char* data = text.data();
  const std::size_t size = text.size();
  std::size_t at = 0;
#if defined(__SSE2__)
  // 16 places at a time, each with the byte after it.
  const __m128i firsts = _mm_set1_epi8(first);
  const __m128i startSeconds = _mm_set1_epi8(startSecond);
  const __m128i closerSeconds = _mm_set1_epi8(closerSecond);
  for (; size - at >= 17; at += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 1));
    unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(
        _mm_cmpeq_epi8(here, firsts),
        _mm_or_si128(_mm_cmpeq_epi8(next, startSeconds), _mm_cmpeq_epi8(next, closerSeconds)))));
    while (hits != 0) {
      take(at + static_cast<std::size_t>(__builtin_ctz(hits)));
      hits &= hits - 1;
    }
  }
#endif
  for (; at < size; ++at) {
    at = findByte(data, at, size, first);
    if (at == size) break;
    take(at);
  }
  groupClosers(text, markers);
}

void MarkerScan::groupClosers(std::string_view text, const Markers& markers) {
  closerName_.clear();
  closers_.clear();
  ranges_.clear();
  // A map that held names is made anew rather than cleared, so that clearing
  // costs nothing on the many texts that have no closer.
  if (!names_.empty()) names_ = {};
  const std::size_t prefix = markers.closer.size();
  std::size_t kept = 0;
  for (const std::size_t at : closerAt_) {
    // A name never holds the closing byte, so a closer's name is what lies
    // between the prefix and the next closing byte.
    const std::size_t nameStart = at + prefix;
    const std::size_t window = std::min(text.size() - nameStart, kMaxNameLength + 1);
    const std::size_t nameEnd = findByte(text.data(), nameStart, nameStart + window, markers.close);
    if (nameEnd == nameStart + window) continue;
    if (nameEnd == nameStart) continue;
    // try_emplace makes no node for a name already met.
    const auto named =
        names_.try_emplace(text.substr(nameStart, nameEnd - nameStart), ranges_.size());
    if (named.second) ranges_.push_back({0, 0});
    ++ranges_[named.first->second].end;  // a count for now
    closerAt_[kept++] = at;
    closerName_.push_back(named.first->second);
  }
  closerAt_.resize(kept);
  // Each name's closers as one run, in the order of the text (a counting sort).
  std::size_t next = 0;
  for (Range& range : ranges_) {
    range.cursor = next;
    next += range.end;
    range.end = range.cursor;
  }
  closers_.resize(kept);
  for (std::size_t k = 0; k < kept; ++k) closers_[ranges_[closerName_[k]].end++] = closerAt_[k];
}

std::size_t MarkerScan::nextStart(std::size_t position) {
  while (startCursor_ < starts_.size() && starts_[startCursor_] < position) ++startCursor_;
  return startCursor_ < starts_.size() ? starts_[startCursor_] : kNotFound;
}

std::size_t MarkerScan::nextCloser(std::string_view name, std::size_t position) {
  if (closers_.empty()) return kNotFound;
  const auto named = names_.find(name);
  if (named == names_.end()) return kNotFound;
  Range& range = ranges_[named->second];
  while (range.cursor < range.end && closers_[range.cursor] < position) ++range.cursor;
  return range.cursor < range.end ? closers_[range.cursor] : kNotFound;
}

}  // namespace tagwright::reader
