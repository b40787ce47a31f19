/*
 * Locates the parts of one tag in the template bytes and reads its attribute text the way the CMS
 * does. layoutOf measures a tag the reader registered: its written name, the close that ends the
 * opening text, the inner text and whether "/}" or a closer ends it. readAttributeText collapses
 * the bytes from attributeBegin to attributeEnd, tokenizes that copy, and maps each position back
 * into the template through the per-byte offsets that collapse records. NextFinder and
 * countLineEnds serve callers that scan a template forward.
 */
#include "check/tag_layout.h"

#include <algorithm>

namespace tagwright::check {
namespace {

// The written name is cut after this many bytes, so a tag with no blank, '/' or close near its
// start still yields at most 64 bytes of name.
constexpr std::size_t kMaxNameLength = 64;

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The attribute text collapsed as the CMS does (runs of blanks to one space,
// trimmed, "\]" to "]"), with the offset in the template of each byte.
struct Collapsed {
  std::string bytes;
  std::vector<std::size_t> offsets;
};

// Leading blanks vanish because a pending blank is written only once a byte is already out, and
// trailing blanks vanish because nothing follows to flush them. The one space written for a run
// takes the offset of the byte just before the next kept byte.
Collapsed collapse(std::string_view text, std::size_t begin, std::size_t end) {
  Collapsed out;
  bool pendingBlank = false;
  for (std::size_t i = begin; i < end; ++i) {
    char c = text[i];
    if (isBlank(c)) {
      pendingBlank = true;
      continue;
    }
    // The backslash is dropped and the ']' is kept on the next pass, so "\]" counts as one byte of
    // collapsed length.
    if (c == '\\' && i + 1 < end && text[i + 1] == ']') continue;
    if (pendingBlank && !out.bytes.empty()) {
      out.bytes.push_back(' ');
      out.offsets.push_back(i - 1);
    }
    pendingBlank = false;
    out.bytes.push_back(c);
    out.offsets.push_back(i);
  }
  return out;
}

std::string trimmed(std::string_view s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace

std::string_view writtenNameAt(std::string_view text, std::size_t start, const Syntax& syntax) {
  std::size_t begin = start + syntax.start.size();
  std::size_t i = begin;
  while (i < text.size() && i < begin + kMaxNameLength && !isBlank(text[i]) && text[i] != '/' &&
         text[i] != syntax.close) {
    ++i;
  }
  // The min calls keep substr and the length in range when start plus the marker runs past the
  // text, which gives an empty name.
  return text.substr(std::min(begin, text.size()), i - std::min(begin, i));
}

TagLayout layoutOf(std::string_view text, std::size_t start, std::size_t end,
                   const Syntax& syntax) {
  TagLayout t;
  t.start = start;
  t.end = std::min(end, text.size());
  t.writtenName = writtenNameAt(text, start, syntax);
  t.attributeBegin = std::min(start + syntax.start.size(), t.end);
  t.slashEnd =
      t.end >= t.attributeBegin + 2 && text[t.end - 1] == syntax.close && text[t.end - 2] == '/';
  // For "{/dede:arclist}" this is 7 + 7 + 1 = 15 bytes taken off the end; the closer's bytes are
  // not compared, only its length is used.
  std::size_t closerLength = syntax.closer.size() + t.writtenName.size() + 1;
  if (t.slashEnd) {
    t.contentEnd = t.end - 2;
  } else {
    t.contentEnd = t.end >= t.attributeBegin + closerLength ? t.end - closerLength : t.end;
  }
  t.attributeEnd = t.contentEnd;
  for (std::size_t j = t.attributeBegin; j < t.contentEnd; ++j) {
    // An escaped "\}" does not end the attribute text. For a "/}" tag, contentEnd stops two bytes
    // short of the end, so its final brace is never scanned and, without an earlier close,
    // closeFound stays false.
    if (text[j] == syntax.close && text[j - 1] != '\\') {
      t.attributeEnd = j;
      t.closeFound = true;
      break;
    }
  }
  return t;
}

AttributeText readAttributeText(std::string_view text, std::size_t begin, std::size_t end) {
  AttributeText out;
  Collapsed c = collapse(text, begin, end);
  out.collapsedLength = c.bytes.size();
  const std::string& s = c.bytes;
  std::size_t i = s.find(' ');
  // Everything up to the first space of the collapsed text is the tag's name, so a tag without
  // attributes gives no tokens.
  if (i == std::string::npos) return out;  // the name alone
  ++i;
  // One token per '=' (a trailing bare name adds one more).
  out.tokens.reserve(static_cast<std::size_t>(std::count(s.begin() + i, s.end(), '=')));

  AttributeToken token;
  std::string rawName;
  std::size_t nameFirst = std::string::npos;  // first non-blank byte of the name
  enum { inName, beforeValue, inValue } state = inName;
  auto finish = [&](bool terminated) {
    token.terminated = terminated;
    if (token.valueEnd < token.valueOffset) token.valueEnd = token.valueOffset;
    if (token.end < token.valueEnd) token.end = token.valueEnd;
    token.value = trimmed(token.value);
    out.tokens.push_back(std::move(token));
    token = AttributeToken{};
    rawName.clear();
    nameFirst = std::string::npos;
  };
  // A name made only of blanks, as in "=5", has no first byte and takes the offset of the '='
  // itself.
  auto nameOffset = [&](std::size_t fallback) {
    return c.offsets[nameFirst == std::string::npos ? fallback : nameFirst];
  };
  for (; i < s.size(); ++i) {
    char d = s[i];
    if (state == inName) {
      // Blanks go into the raw name, so "nocache row='5'" is read as one name, "nocache row".
      if (d != '=') {
        if (d != ' ' && nameFirst == std::string::npos) nameFirst = i;
        rawName.push_back(d);
        continue;
      }
      token.hasEquals = true;
      token.nameOffset = nameOffset(i);
      token.name = trimmed(rawName);
      for (char& ch : token.name) ch = lower(ch);
      state = beforeValue;
    } else if (state == beforeValue) {
      if (d == ' ') {
        token.blankAfterEquals = true;
        continue;
      }
      if (d == '"' || d == '\'') {
        token.quote = d;
        token.valueOffset = c.offsets[i] + 1;
      } else {
        // An unquoted value uses the space as its quote, so the next blank ends it and it is
        // finished as terminated, like a quoted value.
        token.quote = ' ';
        token.valueOffset = c.offsets[i];
        token.valueEnd = c.offsets[i] + 1;
        token.value.push_back(d);
      }
      state = inValue;
    } else if (d == token.quote && s[i - 1] != '\\') {
      token.valueEnd = c.offsets[i];
      token.end = c.offsets[i] + 1;
      finish(true);
      state = inName;
    } else {
      token.value.push_back(d);
      if (d != ' ') token.valueEnd = c.offsets[i] + 1;
    }
  }
  if (state != inName) {
    if (state == beforeValue) token.valueOffset = c.offsets.back() + 1;
    finish(false);
  } else if (!rawName.empty()) {
    // A trailing name without '=' is stored as written (not trimmed) with "".
    token.name = rawName;
    for (char& ch : token.name) ch = lower(ch);
    // After a quoted value, the blank that follows becomes part of the raw name, so "row='5'
    // nocache" stores " nocache" with its blank; nameOffset still points at the 'n'.
    token.nameOffset = nameOffset(s.size() - 1);
    token.valueOffset = token.valueEnd = token.end = c.offsets.back() + 1;
    finish(false);
  }
  return out;
}

// A cached hit is reused when the old search started at or before `from` and the hit is not before
// it. No occurrence lies between the old start and the hit, so the hit is still the first at or
// after `from`. An old result of npos answers every later position; moving backward searches
// again.
std::size_t NextFinder::next(std::size_t from) {
  bool reusable = searchedFrom_ != std::string_view::npos && searchedFrom_ <= from &&
                  (found_ == std::string_view::npos || found_ >= from);
  if (!reusable) {
    found_ = text_.find(needle_, from);
    searchedFrom_ = from;
  }
  return found_;
}

std::size_t countLineEnds(std::string_view text, std::size_t begin, std::size_t end) {
  end = std::min(end, text.size());
  if (begin >= end) return 0;
  return static_cast<std::size_t>(std::count(text.begin() + begin, text.begin() + end, '\n'));
}

}  // namespace tagwright::check
