#include "reader/attribute_grammar.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tagwright::reader {

void prepare(std::string_view raw, std::string& out, std::vector<std::size_t>* offsets) {
  out.clear();
  out.reserve(raw.size());
  if (offsets != nullptr) offsets->clear();
  // Runs without blanks are copied whole; each run of blanks becomes one.
  std::size_t i = 0;
  while (i < raw.size()) {
    std::size_t run = i;
    while (run < raw.size() && !isCollapsedBlank(raw[run])) ++run;
    out.append(raw.data() + i, run - i);
    if (offsets != nullptr) {
      for (std::size_t k = i; k < run; ++k) offsets->push_back(k);
    }
    if (run == raw.size()) break;
    out += ' ';
    if (offsets != nullptr) offsets->push_back(run);
    i = run + 1;
    while (i < raw.size() && isCollapsedBlank(raw[i])) ++i;
  }
  if (offsets != nullptr) offsets->push_back(raw.size());
  const std::string_view trimmed = phpTrim(out);
  const std::size_t begin = static_cast<std::size_t>(trimmed.data() - out.data());
  const std::size_t end = begin + trimmed.size();
  if (begin == 0 && out.find("\\]") == std::string::npos) {
    out.resize(end);
    if (offsets != nullptr) offsets->resize(end + 1);
    return;
  }
  std::size_t kept = 0;
  for (std::size_t k = begin; k < end; ++k) {
    if (out[k] == '\\' && k + 1 < end && out[k + 1] == ']') continue;
    if (offsets != nullptr) (*offsets)[kept] = (*offsets)[k];
    out[kept++] = out[k];
  }
  if (offsets != nullptr) {
    (*offsets)[kept] = (*offsets)[end];
    offsets->resize(kept + 1);
  }
  out.resize(kept);
}

#if defined(__SSE2__)
namespace {

// The lanes of `bytes` that hold `c`.
__m128i is(__m128i bytes, char c) {
  return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c));
}

// The lanes of `bytes` that hold a capital. Signed bytes: those of 0x80 and
// above are negative, never capitals.
__m128i capitalLanes(__m128i bytes) {
  return _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('A' - 1)),
                       _mm_cmplt_epi8(bytes, _mm_set1_epi8('Z' + 1)));
}

// The survey of 16 bytes `here`, each with the byte after it in `next`:
// true when one of them makes the prepared text differ; capitals are added
// to `capitals`.
bool changesPrepared(__m128i here, __m128i next, __m128i& capitals) {
  const __m128i lineBlanks =
      _mm_or_si128(_mm_or_si128(is(here, '\t'), is(here, '\r')), is(here, '\n'));
  const __m128i twoBlanks = _mm_and_si128(is(here, ' '), is(next, ' '));
  const __m128i escaped = _mm_and_si128(is(here, '\\'), is(next, ']'));
  capitals = _mm_or_si128(capitals, capitalLanes(here));
  return _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(lineBlanks, twoBlanks), escaped)) != 0;
}

// A block whose first `count` (at most 16) bytes are 0xFF, the rest zero.
__m128i firstLanes(std::size_t count) {
  static const unsigned char kLanes[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                           0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLanes + 16 - count));
}

}  // namespace
#endif

bool isPlainWord(std::string_view raw, const char* readableEnd) {
#if defined(__SSE2__)
  if (raw.empty() || raw.size() > 16 || readableEnd - raw.data() < 16) return false;
  const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(raw.data()));
  const __m128i blanks = _mm_or_si128(_mm_or_si128(is(here, ' '), is(here, '\t')),
                                      _mm_or_si128(is(here, '\r'), is(here, '\n')));
  const __m128i others = _mm_or_si128(_mm_or_si128(is(here, '\0'), is(here, '\x0B')),
                                      _mm_or_si128(is(here, '\\'), is(here, '.')));
  const __m128i any = _mm_or_si128(_mm_or_si128(blanks, others), capitalLanes(here));
  return (_mm_movemask_epi8(_mm_and_si128(any, firstLanes(raw.size())))) == 0;
#else
  (void)raw;
  (void)readableEnd;
  return false;
#endif
}

RawSurvey surveyAttributeText(std::string_view raw, const char* readableEnd) {
  // Once the prepared text is known to differ, capitals are assumed.
  constexpr RawSurvey kChanged{false, true};
  const char* data = raw.data();
  const std::size_t size = raw.size();
  // Bytes from `i` on are looked at one by one.
  std::size_t i = 0;
  bool upper = false;
#if defined(__SSE2__)
  if (size > 0 && size <= 16 && readableEnd - data >= 17) {
    // A short text with readable bytes after it: one block, with what lies
    // past the text made zero bytes, which change nothing (for the byte
    // after each byte, past its last byte).
    const __m128i here =
        _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data)), firstLanes(size));
    const __m128i next = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 1)),
                                       firstLanes(size - 1));
    __m128i capitals = _mm_setzero_si128();
    if (changesPrepared(here, next, capitals)) return kChanged;
    return {true, _mm_movemask_epi8(capitals) != 0};
  }
  if (size >= 17) {
    // 16 bytes at a time, each with the byte after it; the last block is
    // the one that ends one byte before the end (it may overlap the one
    // before, which is harmless), and the last byte is looked at alone.
    __m128i capitals = _mm_setzero_si128();
    for (std::size_t at = 0;; at += 16) {
      if (at > size - 17) at = size - 17;
      const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
      const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 1));
      if (changesPrepared(here, next, capitals)) return kChanged;
      if (at == size - 17) break;
    }
    upper = _mm_movemask_epi8(capitals) != 0;
    i = size - 1;
  }
#endif
  for (; i < size; ++i) {
    const char c = data[i];
    if (c == '\t' || c == '\r' || c == '\n') return kChanged;
    if (c == ' ' && i + 1 < size && data[i + 1] == ' ') return kChanged;
    if (c == '\\' && i + 1 < size && data[i + 1] == ']') return kChanged;
    upper = upper || (c >= 'A' && c <= 'Z');
  }
  return {true, upper};
}

bool hasUpper(std::string_view text) {
  for (const char c : text) {
    if (c >= 'A' && c <= 'Z') return true;
  }
  return false;
}

void lowerInto(std::string_view text, char* out) {
  for (const char c : text) *out++ = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace tagwright::reader
