/*
 * Reproduces the CMS's text helpers on raw bytes: cutting text by whole characters, turning HTML
 * into plain text, and escaping HTML for storage. Small ASCII case-folding matchers serve the tag
 * and block searches. utf8Length decodes one character, and both validUtf8 and the UTF-8 cutter
 * rely on it. cnSubstr picks the UTF-8 or GBK cutter from the site charset. html2Text and
 * htmlReplace each run a fixed sequence of passes, each pass building a new string from the one
 * before.
 */
#include "preview/article_text.h"

#include <algorithm>
#include <cstdint>

namespace tagwright::preview::arctext {

namespace {

// Folds only ASCII capitals; bytes above 0x7F pass through unchanged, so multibyte characters are
// left alone.
char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// `word` must already be lower case, since only the text side is folded. The size test rejects a
// start past the end, or too few bytes left, before the loop reads anything.
bool startsFolded(std::string_view text, std::size_t at, std::string_view word) {
  if (at > text.size() || text.size() - at < word.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k) {
    if (lower(text[at + k]) != word[k]) return false;
  }
  return true;
}

// Returns the first case-folded match at or after `from`, or npos; a `from` beyond the end simply
// finds nothing.
std::size_t findFolded(std::string_view text, std::size_t from, std::string_view word) {
  for (std::size_t at = from; at + word.size() <= text.size(); ++at) {
    if (startsFolded(text, at, word)) return at;
  }
  return std::string_view::npos;
}

// Length of the UTF-8 character at `at`, 0 when the bytes there are none.
std::size_t utf8Length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  const std::uint8_t first = byte(at);
  if (first < 0x80) return 1;
  std::size_t length = 0;
  std::uint32_t code = 0;
  // Lead bytes C2..DF, E0..EF and F0..F4 open 2, 3 and 4 byte sequences; C0, C1, F5..FF and stray
  // continuation bytes give 0.
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
    code = first & 0x1F;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    code = first & 0x0F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    code = first & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid.
  if (text.size() - at < length) return 0;
  // Each continuation byte must be 10xxxxxx and adds six bits: E4 B8 AD gives 0x4, then 0x138,
  // then 0x4E2D, a 3-byte character.
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(at + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + k) & 0x3F);
  }
  // Overlong 3 and 4 byte forms, values above 0x10FFFF and UTF-16 surrogates are refused; 2-byte
  // overlongs are already excluded by the C2 lower bound.
  if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
      (code >= 0xD800 && code <= 0xDFFF)) {
    return 0;
  }
  return length;
}

std::string cnSubstrUtf8(std::string_view text, long long length, std::size_t start) {
  // The whole text is checked first, so utf8Length cannot return 0 in the loop below, where a 0
  // would stop `at` from moving.
  if (text.size() < start + 1 || !validUtf8(text)) return std::string();
  std::string out;
  std::size_t skipped = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t size = utf8Length(text, at);
    // Skipping counts whole characters, so a `start` inside a character moves on to the next
    // character boundary.
    if (skipped < start) {
      skipped += size;
    } else if (static_cast<long long>(out.size()) < length + static_cast<long long>(size)) {
      out.append(text, at, size);
    } else {
      break;
    }
    at += size;
  }
  return out;
}

std::string cnSubstrGbk(std::string_view text, long long signedLength, std::size_t start) {
  std::string out;
  // A negative length ends the loop before anything is kept.
  if (signedLength < 0) return out;
  std::size_t length = static_cast<std::size_t>(signedLength);
  const std::size_t size = text.size();
  if (size < start + 1) return out;
  // A zero length, or one running past the end, takes everything from `start` on.
  if (size < start + length || length == 0) length = size - start;
  const std::size_t last = start + length - 1;
  std::string c;
  // `c` holds the previous character and is appended one step later, only once `i` is past
  // `start`, or from the first step when start is 0.
  for (std::size_t i = 0; i < size; ++i) {
    if (start == 0 || i > start) out += c;
    // A byte above 0x80 starts a two-byte character, so `i` steps over its second byte; 0x80
    // itself counts as a single byte.
    if (static_cast<std::uint8_t>(text[i]) > 0x80) {
      if (size > i + 1) c = std::string(text.substr(i, 2));
      ++i;
    } else {
      c = std::string(1, text[i]);
    }
    // At the last wanted byte the current character is added only if it fits. For "ab" followed by
    // a two-byte character, with start 0 and length 3, out is "ab" when i reaches 2; the pair
    // would make 4 bytes, so the result is "ab".
    if (i >= last) {
      if (out.size() + c.size() <= length) out += c;
      break;
    }
  }
  return out;
}

}  // namespace

// An empty text counts as valid.
bool validUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t size = utf8Length(text, at);
    if (size == 0) return false;
    at += size;
  }
  return true;
}

std::string cnSubstr(std::string_view text, long long length, std::size_t start, bool utf8) {
  return utf8 ? cnSubstrUtf8(text, length, start) : cnSubstrGbk(text, length, start);
}

std::string html2Text(std::string_view text, bool utf8) {
  // preg_replace("/<sty(.*)\/style>|<scr(.*)\/script>|<!--(.*)-->/isU", "")
  std::string bare;
  bare.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    static constexpr std::string_view kBlocks[][2] = {
        {"<sty", "/style>"}, {"<scr", "/script>"}, {"<!--", "-->"}};
    bool removed = false;
    for (const auto& block : kBlocks) {
      // The opener is matched case-folded and the nearest closer after it ends the block. An
      // opener with no closer is kept as ordinary bytes, and scanning goes on one byte further.
      if (!startsFolded(text, at, block[0])) continue;
      const std::size_t end = findFolded(text, at + block[0].size(), block[1]);
      if (end == std::string_view::npos) continue;
      at = end + block[1].size();
      removed = true;
      break;
    }
    if (!removed) bare += text[at++];
  }
  std::string words;
  bool outside = true;
  // A '<' starts a tag and emits one blank in its place, and '>' ends it. Bytes up to 31, such as
  // newlines and tabs, are dropped outside tags, and a '<' that is never closed drops the rest of
  // the text.
  for (const char c : bare) {
    if (!outside && c == '>') {
      outside = true;
    } else if (outside) {
      if (c == '<') {
        outside = false;
        words += ' ';
      } else if (static_cast<std::uint8_t>(c) > 31) {
        words += c;
      }
    }
  }
  // The ideographic blank of the site's charset becomes a blank.
  const std::string_view wide =
      utf8 ? std::string_view("\xE3\x80\x80") : std::string_view("\xA1\xA1");
  std::string spaced;
  for (std::size_t at = 0; at < words.size();) {
    if (words.compare(at, wide.size(), wide) == 0) {
      spaced += ' ';
      at += wide.size();
    } else {
      spaced += words[at++];
    }
  }
  // preg_replace("/&([^;&]*)(;|&)/", "") then runs of blanks as one.
  std::string out;
  for (std::size_t at = 0; at < spaced.size();) {
    if (spaced[at] == '&') {
      // An '&' with a later ';' or '&' loses everything through that byte; an '&' with neither is
      // kept.
      const std::size_t end = spaced.find_first_of(";&", at + 1);
      if (end != std::string::npos) {
        at = end + 1;
        continue;
      }
    }
    // A blank is skipped only when it follows a blank already written, so one leading or trailing
    // blank can remain.
    if (spaced[at] == ' ' && !out.empty() && out.back() == ' ') {
      ++at;
      continue;
    }
    out += spaced[at++];
  }
  return out;
}

std::string htmlReplace(std::string_view text, bool utf8) {
  std::string unslashed;
  // A backslash is dropped and the next byte kept; "\0" becomes a NUL byte, and a lone backslash
  // at the end vanishes.
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\\') {
      unslashed += text[at];
    } else if (at + 1 < text.size()) {
      ++at;
      unslashed += text[at] == '0' ? '\0' : text[at];
    }
  }
  // preg_replace("/<[\/]{0,1}style([^>]*)>(.*)<\/style>/i", ''): one line.
  std::string styled;
  for (std::size_t at = 0; at < unslashed.size();) {
    std::size_t open = at;
    if (unslashed[open] == '<' && open + 1 < unslashed.size() && unslashed[open + 1] == '/') ++open;
    // Matches "<style" or "</style", case-folded; open+6 is the first byte after the word.
    if (unslashed[at] == '<' && startsFolded(unslashed, open + 1, "style")) {
      const std::size_t close = unslashed.find('>', open + 6);
      if (close != std::string::npos) {
        // The search for "</style>" stops at the line's end and takes the last one on that line,
        // so the removal runs from the opening tag through it. With none on the line, the '<' is
        // copied as text.
        const std::size_t lineEnd = std::min(unslashed.find('\n', close), unslashed.size());
        const std::string_view line(unslashed.data() + close + 1, lineEnd - close - 1);
        std::size_t last = std::string_view::npos;
        for (std::size_t k = findFolded(line, 0, "</style>"); k != std::string_view::npos;
             k = findFolded(line, k + 1, "</style>")) {
          last = k;
        }
        if (last != std::string_view::npos) {
          at = close + 1 + last + 8;
          continue;
        }
      }
    }
    styled += unslashed[at++];
  }
  std::string out;
  if (utf8 && !validUtf8(styled)) styled.clear();
  // A single pass over the bytes, so the '&' of an entity just written is not escaped again.
  for (const char c : styled) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#039;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  std::string slashed;
  // NUL bytes become the two characters "\0", and backslashes get a backslash in front.
  for (const char c : out) {
    if (c == '\0') {
      slashed += "\\0";
      continue;
    }
    if (c == '\\' || c == '\'' || c == '"') slashed += '\\';
    slashed += c;
  }
  return slashed;
}

}  // namespace tagwright::preview::arctext
