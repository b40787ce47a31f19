// Positions in the editor's units, and the map between the editor's text and
// the bytes the CMS reads.
#include <gtest/gtest.h>

#include <string>

#include "lsp/template_bytes.h"
#include "lsp/text_document.h"
#include "lsp/uri.h"

namespace tagwright::lsp {
namespace {

constexpr auto kUtf16 = PositionEncoding::utf16;
constexpr auto kUtf8 = PositionEncoding::utf8;

TEST(TextDocument, PositionsInUtf16AndUtf8AcrossLineEnds) {
  // a, CR LF, 中 (3 bytes, 1 unit), 😀 (4 bytes, 2 units), LF, CR, x
  const TextDocument doc("a\r\n中😀b\n\rx");
  struct Case {
    std::size_t offset;
    Position utf16;
    Position utf8;
  };
  const Case cases[] = {
      {0, {0, 0}, {0, 0}},  {1, {0, 1}, {0, 1}},  {3, {1, 0}, {1, 0}},
      {6, {1, 1}, {1, 3}},  {10, {1, 3}, {1, 7}}, {11, {1, 4}, {1, 8}},
      {12, {2, 0}, {2, 0}}, {13, {3, 0}, {3, 0}}, {14, {3, 1}, {3, 1}},
  };
  for (const Case& c : cases) {
    const Position p16 = doc.positionAt(c.offset, kUtf16);
    const Position p8 = doc.positionAt(c.offset, kUtf8);
    EXPECT_EQ(p16.line, c.utf16.line) << c.offset;
    EXPECT_EQ(p16.character, c.utf16.character) << c.offset;
    EXPECT_EQ(p8.character, c.utf8.character) << c.offset;
    // offsetAt must invert positionAt exactly at each character boundary, in both encodings.
    EXPECT_EQ(doc.offsetAt(c.utf16, kUtf16), c.offset) << c.offset;
    EXPECT_EQ(doc.offsetAt(c.utf8, kUtf8), c.offset) << c.offset;
  }
  // Inside a character, past a line's end, past the last line: clamped.
  EXPECT_EQ(doc.offsetAt({1, 2}, kUtf16), 6u);  // between the surrogates of 😀
  EXPECT_EQ(doc.offsetAt({1, 2}, kUtf8), 3u);   // inside 中
  // A character past the line's end stops before the line break, not after it.
  EXPECT_EQ(doc.offsetAt({0, 99}, kUtf16), 1u);
  EXPECT_EQ(doc.offsetAt({9, 0}, kUtf16), doc.text().size());
  EXPECT_EQ(doc.positionAt(999, kUtf16).line, 3u);
}

TEST(TextDocument, ManyLinesAndLookUpsInAnyOrderAfterChanges) {
  std::string text;
  for (int k = 0; k < 1000; ++k) text += "第" + std::to_string(k) + "行\n";
  TextDocument doc(text);
  doc.replace(doc.offsetAt({500, 0}, kUtf16), doc.offsetAt({500, 0}, kUtf16), "😀😀\r\n");
  for (std::size_t line : {999u, 3u, 500u, 501u, 0u, 700u, 64u, 63u, 128u}) {
    const std::size_t offset = doc.offsetAt({line, 2}, kUtf16);
    const Position back = doc.positionAt(offset, kUtf16);
    EXPECT_EQ(back.line, line);
    EXPECT_EQ(back.character, 2u);
  }
  EXPECT_EQ(doc.positionAt(doc.offsetAt({500, 4}, kUtf16), kUtf8).character, 8u);
}

TEST(TemplateBytes, GbkBytesAndOffsetsBothWays) {
  const std::string text = "a中😀{誠}";
  TemplateBytes bytes;
  bytes.encode(text, charset::Charset::gbk);
  // 中 takes two GBK bytes, and 😀 has no GBK form, so it becomes '?'. 誠 ends in byte 0x5C, the
  // ASCII backslash.
  EXPECT_EQ(bytes.bytes(), std::string("a\xD6\xD0?{\xD5\x5C}"));
  ASSERT_EQ(bytes.unencodable().size(), 1u);
  EXPECT_EQ(bytes.unencodable()[0].offset, 4u);
  EXPECT_EQ(bytes.unencodable()[0].character, U'😀');
  // byte offset -> text offset; the trail byte of a pair gives its character.
  const std::size_t toText[][2] = {{0, 0}, {1, 1}, {2, 1},  {3, 4}, {4, 8},
                                   {5, 9}, {6, 9}, {7, 12}, {8, 13}};
  // Text offsets: a 0, 中 1-3, 😀 4-7, { 8, 誠 9-11, } 12, end 13. Byte offsets: a 0, 中 1-2, ? 3, {
  // 4, 誠 5-6, } 7, end 8.
  for (const auto& c : toText) EXPECT_EQ(bytes.toTextOffset(c[0]), c[1]) << c[0];
  const std::size_t toBytes[][2] = {{0, 0}, {1, 1}, {4, 3}, {8, 4}, {9, 5}, {12, 7}, {13, 8}};
  for (const auto& c : toBytes) EXPECT_EQ(bytes.toByteOffset(c[0]), c[1]) << c[0];

  // Long texts use checkpoints: every offset maps back to itself.
  std::string longText;
  for (int k = 0; k < 3000; ++k) longText += k % 7 == 0 ? "中文" : "ab";
  bytes.encode(longText, charset::Charset::gbk);
  for (std::size_t at = 0; at <= longText.size(); at += 37) {
    // An offset inside a character maps back to that character's start, at most two bytes earlier
    // for the three-byte characters here.
    const std::size_t start = bytes.toTextOffset(bytes.toByteOffset(at));
    EXPECT_LE(start, at);
    EXPECT_GT(start + 3, at);
  }
}

TEST(Uri, FileUrisAndPaths) {
  const std::pair<const char*, const char*> cases[] = {
      {"file:///srv/www/templets/default/index.htm", "/srv/www/templets/default/index.htm"},
      {"file:///tmp/a%20b/%E4%B8%AD.htm", "/tmp/a b/中.htm"},
      {"file:///c%3A/site/index.htm", "c:/site/index.htm"},
      {"file://localhost/x.htm", "/x.htm"},
      {"untitled:Untitled-1", ""},
      {"file:///bad%2", ""},
  };
  // Escapes are decoded, and a localhost host and the slash before a drive letter are dropped. A
  // non-file scheme or a cut-off escape gives an empty path.
  for (const auto& [uri, path] : cases) EXPECT_EQ(pathOfUri(uri), path) << uri;
  EXPECT_EQ(uriOfPath("/tmp/a b/中.htm"), "file:///tmp/a%20b/%E4%B8%AD.htm");
  // Backslashes become slashes and the drive letter keeps its case.
  EXPECT_EQ(uriOfPath("C:\\site\\index.htm"), "file:///C:/site/index.htm");
}

}  // namespace
}  // namespace tagwright::lsp
