/*
 * Checks TextPositions::at, which maps a byte offset to a line and a column counted in characters
 * of the given charset. It is tested first on single labelled cases, then against a step-by-step
 * walk over a long GBK text.
 */
#include "cli/text_position.h"

#include <gtest/gtest.h>

#include <string>

namespace tagwright::cli {
namespace {

using charset::Charset;

TEST(TextPositions, LinesAndColumnsCountCharacters) {
  struct Case {
    const char* label;
    std::string text;
    Charset charset;
    std::size_t offset;
    std::size_t line;
    std::size_t column;
  };
  const Case cases[] = {
      {"start", "abc", Charset::utf8, 0, 1, 1},
      {"utf-8 sequence is one column", "新闻{dede:", Charset::utf8, 6, 1, 3},
      {"gbk pair is one column", "\xD0\xC2\xCE\xC5{dede:", Charset::gbk, 4, 1, 3},
      {"gbk bytes read as utf-8", "\xD0\xC2\xCE\xC5{dede:", Charset::utf8, 4, 1, 5},
      {"after LF", "ab\n\xD0\xC2x", Charset::gbk, 5, 2, 2},
      {"CR is a character", "a\r\nb", Charset::gbk, 3, 2, 1},
      {"inside a pair", "a\xD0\xC2", Charset::gbk, 2, 1, 2},
      {"byte-order mark takes no column", "\xEF\xBB\xBFx{", Charset::utf8, 4, 1, 2},
      {"end of text", "ab\n", Charset::gbk, 3, 2, 1},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.label);
    const TextPosition position = TextPositions(item.text, item.charset).at(item.offset);
    EXPECT_EQ(position.line, item.line);
    EXPECT_EQ(position.column, item.column);
  }
}

// Long lines cross many checkpoints: every offset must give what a walk from
// the start gives.
TEST(TextPositions, AgreesWithAWalkFromTheStartEverywhere) {
  std::string text;
  // Builds 3000 pieces that mix two-byte pairs, LFs, single 0xD0 bytes and ASCII, so that many
  // checkpoints are crossed.
  for (int k = 0; k < 3000; ++k) {
    text += (k % 7 == 0) ? "\xD0\xC2" : (k % 11 == 0) ? "\n" : (k % 13 == 0) ? "\xD0" : "x";
  }
  const TextPositions positions(text, Charset::gbk);
  TextPosition walked;
  std::size_t at = 0;
  for (std::size_t offset = 0; offset <= text.size(); ++offset) {
    // at trails offset by at most one character. Each step moves walked past the character that
    // starts at at.
    if (at < offset) {  // step over the character that ended before `offset`
      if (text[at] == '\n') {
        ++walked.line;
        walked.column = 1;
      } else {
        ++walked.column;
      }
      // Steps by the byte length of the character at this position under GBK, so the walk lands
      // only on character starts.
      at += charset::characterLength(text, at, Charset::gbk);
    }
    if (at != offset) continue;  // inside a pair: covered by the table above
    const TextPosition position = positions.at(offset);
    ASSERT_EQ(position.line, walked.line) << offset;
    ASSERT_EQ(position.column, walked.column) << offset;
  }
}

}  // namespace
}  // namespace tagwright::cli
