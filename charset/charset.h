// Conversions between the charsets a template may be written in (GBK or UTF-8)
// and UTF-8 for output. Plain C++ over a generated table, so the native and
// the Windows builds convert alike. Nothing here reads past its input, and a
// byte that is no character is never dropped silently: it becomes U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tagwright::charset {

enum class Charset { gbk, utf8 };

// "gbk" or "utf-8".
std::string_view charsetName(Charset charset);

// True when `bytes` is well-formed UTF-8 (no overlong forms, surrogates or
// values past U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// The rule of `--charset auto`: UTF-8 when the bytes start with a UTF-8 byte
// order mark, or are valid UTF-8 holding at least one multi-byte character;
// GBK otherwise.
Charset detectCharset(std::string_view bytes);

// Length in bytes of the character at `i` (1 for a byte that is no
// character); never more than what is left of `bytes`.
std::size_t characterLength(std::string_view bytes, std::size_t i, Charset charset);

// Code point of the GBK two-byte character at `i`, 0 when the bytes there are
// none (a single byte, a lead byte at the end, or a pair that is no character).
char32_t decodeGbkPair(std::string_view bytes, std::size_t i);

// Characters in `bytes`, each counted as characterLength steps through them.
std::size_t countCharacters(std::string_view bytes, Charset charset);

// UTF-8 of `bytes` read in `charset`; every byte that is not part of a valid
// character becomes U+FFFD. A UTF-8 byte order mark is kept as U+FEFF.
std::string toUtf8(std::string_view bytes, Charset charset);

// The GBK pair of code point `c` (lead byte << 8 | trail byte), 0 when GBK has
// no two-byte form for it (ASCII included).
unsigned gbkPairOf(char32_t c);

// GBK of the UTF-8 `utf8`. False, with `problem` set and `out` holding what was
// converted before, on malformed UTF-8 or a character that GBK lacks.
bool utf8ToGbk(std::string_view utf8, std::string& out, std::string& problem);

}  // namespace tagwright::charset
