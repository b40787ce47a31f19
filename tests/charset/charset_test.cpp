#include "charset/charset.h"

#include <gtest/gtest.h>

namespace tagwright::charset {
namespace {

TEST(Charset, GbkToUtf8KeepsEveryByte) {
  // 复制 in GBK, then a lone lead byte at the end, then 0x80 and an invalid trail.
  EXPECT_EQ(toUtf8("\xB8\xB4\xD6\xC6", Charset::gbk), "复制");
  EXPECT_EQ(toUtf8("a\xB8", Charset::gbk), "a\uFFFD");
  EXPECT_EQ(toUtf8("\x80z\xB8\x7F", Charset::gbk), "\uFFFDz\uFFFD\x7F");
  // 誠 ends in 0x5C: still one character.
  EXPECT_EQ(toUtf8("\xD5\\", Charset::gbk), "誠");
}

TEST(Charset, Utf8InvalidBytesBecomeReplacement) {
  EXPECT_EQ(toUtf8("ok\xE5\xA4", Charset::utf8), "ok\uFFFD\uFFFD");
  EXPECT_EQ(toUtf8("\xC0\xAF", Charset::utf8), "\uFFFD\uFFFD");  // overlong
  EXPECT_EQ(toUtf8("标签", Charset::utf8), "标签");
}

TEST(Charset, AutoDetection) {
  struct Case {
    std::string bytes;
    Charset expected;
  } cases[] = {
      {"", Charset::gbk},
      {"plain ascii {dede:arclist/}", Charset::gbk},
      {"标题", Charset::utf8},
      {"\xEF\xBB\xBFplain", Charset::utf8},
      {"\xB1\xEA\xCC\xE2", Charset::gbk},  // 标题 in GBK
      {"标题\xB1\xEA", Charset::gbk},      // UTF-8 then a GBK pair: not valid UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(detectCharset(c.bytes), c.expected) << c.bytes;
}

TEST(Charset, CharacterLengthsAndCounts) {
  const std::string gbk = "a\xB1\xEA\xCC";  // a, 标, then a lone lead byte
  EXPECT_EQ(characterLength(gbk, 0, Charset::gbk), 1u);
  EXPECT_EQ(characterLength(gbk, 1, Charset::gbk), 2u);
  EXPECT_EQ(characterLength(gbk, 3, Charset::gbk), 1u);
  EXPECT_EQ(characterLength(gbk, 4, Charset::gbk), 0u);
  EXPECT_EQ(countCharacters(gbk, Charset::gbk), 3u);
  EXPECT_EQ(countCharacters("a标题\xE5", Charset::utf8), 4u);
}

TEST(Charset, Utf8ToGbkRoundTripsAndNamesWhatItCannot) {
  std::string out, problem;
  ASSERT_TRUE(utf8ToGbk("复制 {dede:field.title/}", out, problem));
  EXPECT_EQ(out, "\xB8\xB4\xD6\xC6 {dede:field.title/}");
  EXPECT_EQ(toUtf8(out, Charset::gbk), "复制 {dede:field.title/}");

  out.clear();
  EXPECT_FALSE(utf8ToGbk("a😀", out, problem));
  EXPECT_EQ(out, "a");
  EXPECT_NE(problem.find("U+1F600"), std::string::npos);

  out.clear();
  EXPECT_FALSE(utf8ToGbk("a\xFF", out, problem));
  EXPECT_EQ(problem, "malformed UTF-8");
}

}  // namespace
}  // namespace tagwright::charset
