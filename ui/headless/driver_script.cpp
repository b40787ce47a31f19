/*
 * Parses driver script lines into an action word, a fixed number of blank-separated argument words
 * and an optional trailing text, and decodes that text into GBK `Text`. `splitArguments` finds the
 * action with `actionWord`, then takes each argument between single blanks. `decodeText` copies
 * escape sequences as raw bytes and passes the plain runs between them through
 * `GbkCodec::appendTyped`. Every malformed line or escape is reported by throwing `ScriptError`,
 * and `shownWord` shortens long words for display.
 */
#include "ui/headless/driver_script.h"

#include <string>

namespace tagwright::headless {

namespace {

// Returns the digit's value 0..15 for either letter case, or -1 for any other character; callers
// treat a negative result as "not a hex digit".
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Converts one plain run and appends it to `out`; a failure from the codec becomes a `ScriptError`
// that carries the codec's own problem text.
void appendConverted(std::string_view utf8, const GbkCodec& codec, Text& out) {
  std::string problem;
  if (!codec.appendTyped(utf8, out, problem)) throw ScriptError(problem);
}

}  // namespace

// With no blank, `find` gives npos and `substr` clamps, so the whole line is the action; an empty
// line gives an empty action.
std::string_view actionWord(std::string_view line) {
  return line.substr(0, line.find(' '));
}

// Example: a 70-byte word whose bytes 63..65 form one 3-byte character has a continuation byte at
// 64, so the cut backs up to 63 and the result is 63 bytes plus "...".
std::string shownWord(std::string_view word) {
  constexpr std::size_t kShownBytes = 64;
  if (word.size() <= kShownBytes) return std::string(word);
  std::size_t cut = kShownBytes;
  // Back up over UTF-8 continuation bytes so that no character is split.
  while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
  return std::string(word.substr(0, cut)) + "...";
}

// Exactly one blank separates the words, so "a  b" throws "empty argument". With wordCount 2 and
// withText, "set a b two words" gives action "set", words "a" and "b", and text "two words";
// without withText that line throws.
ScriptLine splitArguments(std::string_view line, std::size_t wordCount, bool withText) {
  ScriptLine result;
  result.action = actionWord(line);
  // Invariant of the loop: position is either a blank that ends the previous word or the end of
  // the line.
  std::size_t position = result.action.size();  // at the blank after the last word, or the end
  for (std::size_t i = 0; i < wordCount; ++i) {
    if (position >= line.size()) throw ScriptError("missing argument");
    const std::size_t start = position + 1;
    std::size_t end = line.find(' ', start);
    if (end == std::string_view::npos) end = line.size();
    if (end == start) throw ScriptError("empty argument");
    result.words.push_back(line.substr(start, end - start));
    position = end;
  }
  // The text keeps its inner blanks; it stays empty when the line ends right after the last word.
  if (withText) {
    if (position < line.size()) result.text = line.substr(position + 1);
  } else if (position < line.size()) {
    throw ScriptError("unexpected argument");
  }
  return result;
}

// Scans for backslashes and leaves the bytes between them as a pending run; each run is converted
// only when an escape or the end of the text closes it, so a multi-byte UTF-8 character is never
// split across conversions.
Text decodeText(std::string_view text, const GbkCodec& codec) {
  Text out;
  out.reserve(text.size());
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '\\') {
      ++i;
      continue;
    }
    appendConverted(text.substr(runStart, i - runStart), codec, out);
    if (i + 1 >= text.size()) throw ScriptError("backslash at the end of the text");
    const char kind = text[i + 1];
    switch (kind) {
      case '\\':
        out += '\\';
        i += 2;
        break;
      case 'r':
        out += '\r';
        i += 2;
        break;
      case 'n':
        out += '\n';
        i += 2;
        break;
      case 't':
        out += '\t';
        i += 2;
        break;
      case 'x': {
        // Each digit is read only when it lies inside the text; a missing one counts as -1.
        // Example: "\x41" gives 4*16+1 = 65, while "\x4" at the end throws.
        const int high = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
        const int low = i + 3 < text.size() ? hexValue(text[i + 3]) : -1;
        if (high < 0 || low < 0) throw ScriptError("malformed escape \\x: two hex digits expected");
        // This byte goes straight into the output without passing through the codec, so any byte
        // value, including one that is not valid GBK, can be written.
        out += static_cast<char>(high * 16 + low);
        i += 4;
        break;
      }
      default: {
        // Name the sequence as written, one whole UTF-8 character after the backslash.
        std::size_t length = 1;
        while (i + 1 + length < text.size() &&
               (static_cast<unsigned char>(text[i + 1 + length]) & 0xC0) == 0x80 && length < 4) {
          ++length;
        }
        throw ScriptError("malformed escape \\" + std::string(text.substr(i + 1, length)));
      }
    }
    // The next plain run starts just after the escape that was consumed.
    runStart = i;
  }
  // Flushes the final run, which may be empty when the text ends with an escape.
  appendConverted(text.substr(runStart), codec, out);
  return out;
}

}  // namespace tagwright::headless
