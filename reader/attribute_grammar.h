// The CMS's grammar of a tag's attribute text, shared by the reader's table
// (attribute_table.h) and the checker's tokens (attribute_text.h): the
// prepared text, and the attributes the grammar reads from it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "reader/byte_search.h"

namespace tagwright::reader {

inline bool isCollapsedBlank(char c) {
  return c == ' ' || c == '\r' || c == '\n' || c == '\t';
}

// The bytes PHP's trim() removes.
inline bool isTrimmed(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0' || c == '\x0B';
}

// `text` without the bytes PHP's trim() removes at both ends.
inline std::string_view phpTrim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isTrimmed(text[begin])) ++begin;
  while (end > begin && isTrimmed(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// The prepared text of `raw` into `out`, and with `offsets` the offset in
// `raw` of each of its bytes (a collapsed run of blanks: its first blank; `]`
// of `\]`: the `]`), one more for its end.
void prepare(std::string_view raw, std::string& out, std::vector<std::size_t>* offsets);

// True when `raw` is a short word the grammar leaves as it is and reads as a
// tag's name alone (`title`, `arcurl`, the commonest attribute text): not
// empty, at most 16 bytes, none of them a blank, tab, CR, LF, NUL, vertical
// tab, backslash, dot or capital. False says nothing. The bytes from `raw` up
// to `readableEnd` (at least its end) may be read.
bool isPlainWord(std::string_view raw, const char* readableEnd);

// What one look at a raw attribute text tells.
struct RawSurvey {
  // The prepared text of `raw` is phpTrim(raw), a run of `raw` itself: no
  // tab, CR or LF, no two blanks in a row and no `\]`.
  bool inPlace;
  // `raw` may hold an ASCII capital (always true when not inPlace).
  bool upper;
};
// The bytes from `raw` up to `readableEnd` (at least its end) may be read.
RawSurvey surveyAttributeText(std::string_view raw, const char* readableEnd);

// One attribute as the grammar reads it, as offsets in the prepared text.
struct GrammarRead {
  std::size_t nameBegin;  // the name runs to nameEnd, untrimmed
  std::size_t nameEnd;
  bool hasEquals;  // false: a bare word at the end, stored as written
  bool blankAfterEquals;
  char quote;  // '\'', '"', ' ' (unquoted) or 0 (no value)
  bool terminated;
  std::size_t valueBegin;  // the value runs to valueEnd, untrimmed
  std::size_t valueEnd;
  std::size_t end;  // just after the closing quote or blank
};

// The attribute grammar over the prepared text `s` (not empty, at most the
// limit long), whose tag's name ends at `space`, its first blank (s.size()
// when it has none): calls `take(const GrammarRead&)` for each attribute the
// table gets, in order. A name or value is always one run of `s`, so runs are
// kept as offsets. The bytes from `s` up to `readableEnd` (at least its end)
// may be read.
template <typename Take>
void walkAttributes(std::string_view s, std::size_t space, const char* readableEnd, Take take) {
  // Where `c` comes next in `s` from `i`, or npos.
  const auto find = [&s, readableEnd](char c, std::size_t i) {
    const std::size_t at = findByte(s.data(), i, s.size(), c, readableEnd);
    return at == s.size() ? std::string_view::npos : at;
  };
  // The grammar is a loop over three states (name, before the value, the
  // value); written as straight code, each state is where the code stands.
  const std::size_t n = s.size();
  // What is still open at the end is kept when it has a name: a bare word
  // (no '=') as written, leading blank included, with an empty value; a name
  // with '=' and what value was read.
  const auto takeNamed = [&s, &take](const GrammarRead& open) {
    if (!phpTrim(s.substr(open.nameBegin, open.nameEnd - open.nameBegin)).empty()) take(open);
  };
  // The blank that ends the tag's name starts the first attribute's name.
  std::size_t i = space;
  while (i < n) {
    GrammarRead r{i, 0, false, false, 0, false, 0, 0, 0};
    const std::size_t equals = find('=', i);
    if (equals == std::string_view::npos) {
      r.nameEnd = r.valueBegin = r.valueEnd = r.end = n;
      take(r);
      return;
    }
    r.nameEnd = equals;
    r.hasEquals = true;
    std::size_t j = equals + 1;
    while (j < n && s[j] == ' ') {
      r.blankAfterEquals = true;
      ++j;
    }
    if (j == n) {
      r.valueBegin = r.valueEnd = r.end = n;
      takeNamed(r);
      return;
    }
    const char d = s[j];
    const bool quoted = d == '"' || d == '\'';
    r.quote = quoted ? d : ' ';
    r.valueBegin = quoted ? j + 1 : j;
    // A backslash before the closing quote (or blank) keeps the value open.
    std::size_t close = find(r.quote, j + 1);
    while (close != std::string_view::npos && s[close - 1] == '\\') {
      close = find(r.quote, close + 1);
    }
    if (close == std::string_view::npos) {
      r.valueEnd = r.end = n;
      takeNamed(r);
      return;
    }
    r.terminated = true;
    r.valueEnd = close;
    r.end = close + 1;
    take(r);
    i = close + 1;
  }
}

// The name and value the table stores for `r`, as runs of `s` (a name with
// '=' is stored lower-cased: see hasUpper).
inline std::string_view readName(std::string_view s, const GrammarRead& r) {
  const std::string_view name = s.substr(r.nameBegin, r.nameEnd - r.nameBegin);
  return r.hasEquals ? phpTrim(name) : name;
}

inline std::string_view readValue(std::string_view s, const GrammarRead& r) {
  return phpTrim(s.substr(r.valueBegin, r.valueEnd - r.valueBegin));
}

// True when `text` holds an ASCII capital, which the table stores lower-cased.
bool hasUpper(std::string_view text);

// `text` with ASCII capitals lower-cased, into `out`.
void lowerInto(std::string_view text, char* out);

}  // namespace tagwright::reader
