// GBK <-> UTF-16 at the edge, malformed bytes included.
#include "ui/win32/text_convert.h"

#include <gtest/gtest.h>

namespace tagwright::win32 {
namespace {

TEST(TextConvert, CodePage936BothWays) {
  struct Case {
    Text gbk;
    std::wstring wide;
  };
  const Case cases[] = {
      {"", L""},
      {"\xB8\xB4\xD6\xC6", L"\u590D\u5236"},  // 复制
      {"a\r\nb", L"a\r\nb"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toWide(c.gbk), c.wide);
    bool exact = false;
    EXPECT_EQ(toGbk(c.wide, exact), c.gbk);
    EXPECT_TRUE(exact);
  }
  EXPECT_EQ(toWide("\x80"), L"\u20AC");
}

TEST(TextConvert, CharactersGbkLacksBecomeNumericReferences) {
  struct Case {
    std::wstring wide;
    Text gbk;
  };
  const Case cases[] = {
      {L"\U0001F600", "&#128512;"},
      {L"\u8868\U0001F600\u548C\U00020BB7", "\xB1\xED&#128512;\xBA\xCD&#134071;"},  // 表😀和𠮷
      {L"\u20AC5", "&#8364;5"},  // not the byte 0x80, which would swallow the 5
      {L"\u0151", "&#337;"},     // no best-fit 'o'
      {L"a?b", "a?b"},           // a question mark typed stays one
      {L"&#128512;", "&#128512;"},
      {std::wstring(1, wchar_t(0xD83D)) + L"x", "&#65533;x"},  // a lone surrogate
      {L"x" + std::wstring(1, wchar_t(0xDE00)), "x&#65533;"},
  };
  for (const Case& c : cases) {
    bool exact = true;
    EXPECT_EQ(toGbk(c.wide, exact), c.gbk);
    EXPECT_EQ(exact, c.wide == L"a?b" || c.wide == L"&#128512;");
  }
  // A long text with one such character in the middle keeps every other one.
  std::wstring big(300000, L'\u590D');
  big[150001] = 0xD83D;
  big.insert(150002, 1, wchar_t(0xDE00));
  const Text converted = toGbk(big);
  EXPECT_EQ(converted.size(), 2 * (big.size() - 2) + 9);
  EXPECT_EQ(converted.substr(2 * 150001, 9), "&#128512;");
}

TEST(TextConvert, MalformedGbkBecomesQuestionMarksWithoutReadingPastTheEnd) {
  // A lone lead byte at the end, and a lead byte before an invalid trail byte.
  const Text lone("ab\xB8", 3);
  EXPECT_EQ(toWide(lone), L"ab?");
  EXPECT_EQ(toWide(Text("\xB8\x05z", 3)).back(), L'z');
}

TEST(TextConvert, CutNeverSplitsATwoByteCharacter) {
  const Text text = "ab\xB8\xB4\xD6\xC6";
  EXPECT_EQ(cutGbk(text, 62), text);
  EXPECT_EQ(cutGbk(text, 4), "ab\xB8\xB4");
  EXPECT_EQ(cutGbk(text, 3), "ab");
  EXPECT_EQ(cutGbk(text, 0), "");
  EXPECT_EQ(cutGbk(Text("a\xB8", 2), 2), Text("a\xB8", 2));  // a lone lead byte is one byte
}

}  // namespace
}  // namespace tagwright::win32
