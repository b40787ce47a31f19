// Finding one byte in a short stretch of text. The reader looks for a byte
// many times in stretches of a few bytes (a name, a value, an attribute
// text), where a call to memchr costs more than the bytes it reads. With
// SSE2 (every x86-64 processor) 16 bytes are compared at once; loads never
// reach past the stretch.
#pragma once

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tagwright::reader {

// The first `c` in data[from, to), or `to` when there is none. Never reads
// outside [from, to).
inline std::size_t findByte(const char* data, std::size_t from, std::size_t to, char c) {
  if (from >= to) return to;
#if defined(__SSE2__)
  const __m128i key = _mm_set1_epi8(c);
  while (to - from >= 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
    const int hits = _mm_movemask_epi8(_mm_cmpeq_epi8(block, key));
    if (hits != 0) return from + static_cast<std::size_t>(__builtin_ctz(hits));
    from += 16;
  }
#endif
  for (; from < to; ++from) {
    if (data[from] == c) return from;
  }
  return to;
}

// The same, where the bytes from data + from up to `readableEnd` may be
// read: a short stretch is then looked at with one load and no loop, whose
// end would be a mispredicted branch on every call.
inline std::size_t findByte(const char* data, std::size_t from, std::size_t to, char c,
                            const char* readableEnd) {
#if defined(__SSE2__)
  if (from < to && to - from < 16 && readableEnd - (data + from) >= 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
    const unsigned inside = (1u << (to - from)) - 1;
    const unsigned hits =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(c)))) & inside;
    return hits != 0 ? from + static_cast<std::size_t>(__builtin_ctz(hits)) : to;
  }
#else
  (void)readableEnd;
#endif
  return findByte(data, from, to, c);
}

}  // namespace tagwright::reader
