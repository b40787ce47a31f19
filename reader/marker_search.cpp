#include "reader/marker_search.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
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
  anyCursor_ = 0;
  closerName_.clear();
  closers_.clear();
  ranges_.clear();
  names_.clear();
  // Room for the markers of a small template from the start: a scan is made
  // for every template read, and most are a few kilobytes.
  constexpr std::size_t kFirstRoom = 64;
  starts_.reserve(kFirstRoom);
  slashEnds_.reserve(kFirstRoom);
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

namespace {

// The bytes a scan for two kinds of markers looks for: at a place, a kind's
// first byte followed by its start's or its closer's second byte, or the
// slash followed by either kind's close.
struct ScanBytes {
  char firstA, startA, closerA;
  char firstB, startB, closerB;
  char slash, closeA, closeB;
};

#if defined(__SSE2__)
// Hands each place of data[at, size - 16) where a looked-for pair stands to
// `take`, 16 places at a time (each with the byte after it); returns where it
// stopped.
template <typename Take>
std::size_t scanBy16(const char* data, std::size_t size, std::size_t at, const ScanBytes& b,
                     Take take) {
  const auto set = [](char c) { return _mm_set1_epi8(c); };
  const __m128i firstA = set(b.firstA), startA = set(b.startA), closerA = set(b.closerA);
  const __m128i firstB = set(b.firstB), startB = set(b.startB), closerB = set(b.closerB);
  const __m128i slash = set(b.slash), closeA = set(b.closeA), closeB = set(b.closeB);
  for (; size - at >= 17; at += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 1));
    const auto is = [](__m128i bytes, __m128i c) { return _mm_cmpeq_epi8(bytes, c); };
    const auto pair = [&](__m128i first, __m128i second, __m128i other) {
      return _mm_and_si128(is(here, first), _mm_or_si128(is(next, second), is(next, other)));
    };
    unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_or_si128(pair(firstA, startA, closerA), pair(firstB, startB, closerB)),
                     pair(slash, closeA, closeB))));
    while (hits != 0) {
      take(at + static_cast<std::size_t>(__builtin_ctz(hits)));
      hits &= hits - 1;
    }
  }
  return at;
}
#endif

#if defined(__GNUC__) && defined(__x86_64__)
// The same 32 places at a time, for processors with AVX2 (asked at run
// time): most of a template is text with no marker, and the scan is the one
// pass over all of it.
template <typename Take>
__attribute__((target("avx2"))) std::size_t scanBy32(const char* data, std::size_t size,
                                                     std::size_t at, const ScanBytes& b,
                                                     Take take) {
  // No lambdas here: they would not share the function's target.
  const __m256i firstA = _mm256_set1_epi8(b.firstA);
  const __m256i startA = _mm256_set1_epi8(b.startA);
  const __m256i closerA = _mm256_set1_epi8(b.closerA);
  const __m256i firstB = _mm256_set1_epi8(b.firstB);
  const __m256i startB = _mm256_set1_epi8(b.startB);
  const __m256i closerB = _mm256_set1_epi8(b.closerB);
  const __m256i slash = _mm256_set1_epi8(b.slash);
  const __m256i closeA = _mm256_set1_epi8(b.closeA);
  const __m256i closeB = _mm256_set1_epi8(b.closeB);
  for (; size - at >= 33; at += 32) {
    const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at + 1));
    const __m256i pairA = _mm256_and_si256(
        _mm256_cmpeq_epi8(here, firstA),
        _mm256_or_si256(_mm256_cmpeq_epi8(next, startA), _mm256_cmpeq_epi8(next, closerA)));
    const __m256i pairB = _mm256_and_si256(
        _mm256_cmpeq_epi8(here, firstB),
        _mm256_or_si256(_mm256_cmpeq_epi8(next, startB), _mm256_cmpeq_epi8(next, closerB)));
    const __m256i pairSlash = _mm256_and_si256(
        _mm256_cmpeq_epi8(here, slash),
        _mm256_or_si256(_mm256_cmpeq_epi8(next, closeA), _mm256_cmpeq_epi8(next, closeB)));
    std::uint32_t hits = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_or_si256(_mm256_or_si256(pairA, pairB), pairSlash)));
    while (hits != 0) {
      take(at + static_cast<std::size_t>(__builtin_ctz(hits)));
      hits &= hits - 1;
    }
  }
  return at;
}
#endif

}  // namespace

void scanMarkers(std::string_view text, MarkerScan& first, MarkerScan& second) {
  first.clear(text.size());
  second.clear(text.size());
  // Each kind's markers begin with the same byte; the byte after it tells
  // them apart from each other and from the many other '{' and '[' of
  // scripts, styles and text.
  const Markers& a = *first.markers_;
  const Markers& b = *second.markers_;
  const ScanBytes bytes{a.start[0],  a.start[1],    a.closer[1],   b.start[0],   b.start[1],
                        b.closer[1], a.slashEnd[0], a.slashEnd[1], b.slashEnd[1]};
  const char* data = text.data();
  const std::size_t size = text.size();
  // Records what stands at `at`, whose byte is one looked for.
  const auto take = [&](std::size_t at) {
    const char c = data[at];
    if (c == bytes.firstA) {
      first.take(text, at);
    } else if (c == bytes.firstB) {
      second.take(text, at);
    } else if (at + 1 < size) {
      const auto kept = static_cast<std::uint32_t>(at);
      if (data[at + 1] == bytes.closeA) first.slashEnds_.push_back(kept);
      if (data[at + 1] == bytes.closeB) second.slashEnds_.push_back(kept);
    }
  };
  std::size_t at = 0;
#if defined(__GNUC__) && defined(__x86_64__)
  if (__builtin_cpu_supports("avx2")) at = scanBy32(data, size, at, bytes, take);
#endif
#if defined(__SSE2__)
  at = scanBy16(data, size, at, bytes, take);
#endif
  for (; at < size; ++at) {
    const char c = data[at];
    if (c == bytes.firstA || c == bytes.firstB || c == bytes.slash) take(at);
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
         endsBefore(starts_[startCursor_ + count], markers_->start.size())) {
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
      !endsBefore(closers_[range.cursor], markers_->closer.size() + name.size() + 1)) {
    return kNotFound;
  }
  return closers_[range.cursor];
}

}  // namespace tagwright::reader
