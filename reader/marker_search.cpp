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

void MarkerScan::clear(std::size_t end) {
  end_ = end;
  starts_.clear();
  startCursor_ = 0;
  slashEnds_.clear();
  slashCursor_ = 0;
  closerAt_.clear();
  closerName_.clear();
  closers_.clear();
  ranges_.clear();
  names_.clear();
}

void MarkerScan::take(std::string_view text, std::size_t at) {
  const Markers& markers = *markers_;
  if (standsAt(text, at, markers.start)) {
    starts_.push_back(static_cast<std::uint32_t>(at));
    return;
  }
  if (!standsAt(text, at, markers.closer)) return;
  // A name never holds the closing byte, so a closer's name is what lies
  // between the prefix and the next closing byte. It is named here, while
  // its bytes are at hand, rather than in a second pass that would fetch
  // them again.
  const std::size_t nameStart = at + markers.closer.size();
  const std::size_t window = std::min(text.size() - nameStart, kMaxNameLength + 1);
  const std::size_t nameEnd = findByte(text.data(), nameStart, nameStart + window, markers.close);
  if (nameEnd == nameStart + window || nameEnd == nameStart) return;
  const std::uint32_t named = names_.insert(text.substr(nameStart, nameEnd - nameStart),
                                            static_cast<std::uint32_t>(ranges_.size()));
  if (named == ranges_.size()) ranges_.push_back({0, 0});
  ++ranges_[named].end;  // a count for now
  closerAt_.push_back(static_cast<std::uint32_t>(at));
  closerName_.push_back(named);
}

static_assert(kDedeMarkers.slashEnd[0] == kFieldMarkers.slashEnd[0],
              "one byte begins the slash ends of both kinds");

void scanMarkers(std::string_view text, MarkerScan& first, MarkerScan& second) {
  first.clear(text.size());
  second.clear(text.size());
  // Each kind's markers begin with the same byte; the byte after it tells
  // them apart from each other and from the many other '{' and '[' of
  // scripts, styles and text.
  const Markers& a = *first.markers_;
  const Markers& b = *second.markers_;
  const char firstA = a.start[0];
  const char firstB = b.start[0];
  const char slash = a.slashEnd[0];
  const char* data = text.data();
  const std::size_t size = text.size();
  // Records what stands at `at`, whose byte is one looked for.
  const auto take = [&](std::size_t at) {
    const char c = data[at];
    if (c == firstA) {
      first.take(text, at);
    } else if (c == firstB) {
      second.take(text, at);
    } else if (at + 1 < size) {
      const auto kept = static_cast<std::uint32_t>(at);
      if (data[at + 1] == a.slashEnd[1]) first.slashEnds_.push_back(kept);
      if (data[at + 1] == b.slashEnd[1]) second.slashEnds_.push_back(kept);
    }
  };
  std::size_t at = 0;
#if defined(__SSE2__)
  // 16 places at a time, each with the byte after it. The bytes looked for
  // are set once: the markers are read through pointers that the recording
  // might alias.
  const __m128i firstsA = _mm_set1_epi8(firstA);
  const __m128i startsA = _mm_set1_epi8(a.start[1]);
  const __m128i closersA = _mm_set1_epi8(a.closer[1]);
  const __m128i firstsB = _mm_set1_epi8(firstB);
  const __m128i startsB = _mm_set1_epi8(b.start[1]);
  const __m128i closersB = _mm_set1_epi8(b.closer[1]);
  const __m128i slashes = _mm_set1_epi8(slash);
  const __m128i slashEndsA = _mm_set1_epi8(a.slashEnd[1]);
  const __m128i slashEndsB = _mm_set1_epi8(b.slashEnd[1]);
  for (; size - at >= 17; at += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 1));
    const __m128i hitsA =
        _mm_and_si128(_mm_cmpeq_epi8(here, firstsA),
                      _mm_or_si128(_mm_cmpeq_epi8(next, startsA), _mm_cmpeq_epi8(next, closersA)));
    const __m128i hitsB =
        _mm_and_si128(_mm_cmpeq_epi8(here, firstsB),
                      _mm_or_si128(_mm_cmpeq_epi8(next, startsB), _mm_cmpeq_epi8(next, closersB)));
    const __m128i hitsSlash = _mm_and_si128(
        _mm_cmpeq_epi8(here, slashes),
        _mm_or_si128(_mm_cmpeq_epi8(next, slashEndsA), _mm_cmpeq_epi8(next, slashEndsB)));
    unsigned hits = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(hitsA, hitsB), hitsSlash)));
    while (hits != 0) {
      take(at + static_cast<std::size_t>(__builtin_ctz(hits)));
      hits &= hits - 1;
    }
  }
#endif
  for (; at < size; ++at) {
    const char c = data[at];
    if (c == firstA || c == firstB || c == slash) take(at);
  }
  first.groupClosers();
  second.groupClosers();
}

void MarkerScan::groupClosers() {
  const std::size_t kept = closerAt_.size();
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

std::size_t MarkerScan::startsFrom(std::size_t position) {
  nextStart(position);
  std::size_t count = 0;
  while (startCursor_ + count < starts_.size() &&
         starts_[startCursor_ + count] + markers_->start.size() <= end_) {
    ++count;
  }
  return count;
}

std::size_t MarkerScan::nextCloser(std::string_view name, std::size_t position) {
  if (closers_.empty()) return kNotFound;
  const std::uint32_t named = names_.find(name);
  if (named == NameIndex::kAbsent) return kNotFound;
  Range& range = ranges_[named];
  while (range.cursor < range.end && closers_[range.cursor] < position) ++range.cursor;
  // The closer ends with the name and the close; past the end, so are all
  // that follow.
  if (range.cursor == range.end ||
      closers_[range.cursor] + markers_->closer.size() + name.size() + 1 > end_) {
    return kNotFound;
  }
  return closers_[range.cursor];
}

}  // namespace tagwright::reader
