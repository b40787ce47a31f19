// The catalogue as a whole: every radio button once, pages in order, lookup, target boxes,
// and line breaks and encoding that hold for every text.
#include "snippets/catalogue.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "snippets/pages.h"

namespace tagwright {
namespace {

constexpr std::string_view kRadioPrefix = "单选框";

// For example radioName(13) gives the prefix followed by "13"; no leading zeros are ever written.
std::string radioName(int number) {
  return std::string(kRadioPrefix) + std::to_string(number);
}

// 13 for "单选框13"; -1 when the name is not the prefix followed by a number.
int radioNumber(std::string_view radio) {
  // Names shorter than the prefix are clamped by substr and compare unequal, so they give -1
  // instead of throwing.
  if (radio.substr(0, kRadioPrefix.size()) != kRadioPrefix) return -1;
  const std::string digits(radio.substr(kRadioPrefix.size()));
  // Only ASCII digits may follow, so stoi never sees a sign or blank; "01" is accepted and gives
  // 1.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoi(digits);
}

// The box each radio button writes into, by its number.
SnippetBox expectedBox(int number) {
  // The two narrow ranges are tested before the `<= 27` catch-all. So 20 gives softFieldEdit, 13
  // and 27 give listOutputEdit, 74 gives contentOutputEdit and 75 gives sqlOutputEdit. A -1 from
  // radioNumber falls to headFootEdit.
  if (number <= 7) return SnippetBox::headFootEdit;
  if (number >= 19 && number <= 22) return SnippetBox::softFieldEdit;
  if (number >= 23 && number <= 26) return SnippetBox::shopFieldEdit;
  if (number <= 27) return SnippetBox::listOutputEdit;
  if (number <= 74) return SnippetBox::contentOutputEdit;
  return SnippetBox::sqlOutputEdit;
}

struct PageCase {
  const char* page;
  TableView<Snippet> (*entries)();
  int firstNumber;  // the page holds exactly the radio buttons firstNumber..lastNumber
  int lastNumber;
};

// The ranges hold 7 + 15 + 47 + 13 = 82 numbers, the count checked below. Numbers 8 to 12 belong
// to no page.
const PageCase kPages[] = {
    {"首页标签", homeSnippets, 1, 7},
    {"列表标签", listSnippets, 13, 27},
    {"内容标签", contentSnippets, 28, 74},
    {"SQL调用整理", sqlSnippets, 75, 87},
};

TEST(SnippetCatalogue, HoldsEightyTwoEntriesThePagesJoinedInPageOrder) {
  const TableView<Snippet> all = allSnippets();
  ASSERT_EQ(all.size(), 82u);
  // `at` walks the joined catalogue alongside each page. The ASSERT stops it reading past the end
  // when the pages hold more entries than the catalogue does.
  std::size_t at = 0;
  for (const PageCase& page : kPages) {
    for (const Snippet& snippet : page.entries()) {
      ASSERT_LT(at, all.size());
      EXPECT_EQ(all.begin()[at].radio, snippet.radio) << page.page << " entry " << at;
      EXPECT_EQ(all.begin()[at].text, snippet.text) << snippet.radio;
      ++at;
    }
  }
  // This catches a catalogue with entries beyond those the pages hold.
  EXPECT_EQ(at, all.size());
}

TEST(SnippetCatalogue, EveryPageHoldsItsRadioButtonsEachOnceWritingTheirBoxes) {
  for (const PageCase& page : kPages) {
    std::map<std::string, int> seen;
    // The map counts each name, so an entry that appears twice shows up as 2.
    for (const Snippet& snippet : page.entries()) ++seen[std::string(snippet.radio)];
    for (int number = page.firstNumber; number <= page.lastNumber; ++number) {
      // `operator[]` inserts a zero count for a missing number. After the loop `seen` therefore
      // holds every number in range, plus any name from outside it.
      EXPECT_EQ(seen[radioName(number)], 1) << page.page << ": " << radioName(number);
    }
    // The size matches the range only when no name from outside the range was counted.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(page.lastNumber - page.firstNumber + 1))
        << page.page << " holds a radio button of another page";
    for (const Snippet& snippet : page.entries()) {
      EXPECT_EQ(snippet.box, expectedBox(radioNumber(snippet.radio))) << snippet.radio;
    }
  }
}

TEST(SnippetCatalogue, FindsEveryEntryByItsRadioButtonAndNothingElse) {
  for (const Snippet& snippet : allSnippets()) {
    // The comparison is by pointer, so findSnippet must return the catalogue's own entry.
    EXPECT_EQ(findSnippet(snippet.radio), &snippet) << snippet.radio;
  }
  // These are the bare prefix, number 0, the gap 8 to 12, 88 past the end, names with blanks, a
  // leading zero, a label and a box name.
  for (std::string_view unknown :
       {"", "单选框", "单选框0", "单选框8", "单选框12", "单选框88", "单选框1 ", " 单选框1",
        "单选框01", "网站名称", "headFootEdit"}) {
    EXPECT_EQ(findSnippet(unknown), nullptr) << unknown;
  }
}

// A byte of 0x81..0xFE begins a two-byte character whose second byte is 0x40..0xFE but not 0x7F.
bool isWellFormedGbk(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) continue;
    // A lead byte with no byte after it is malformed. For example, a text ending in "\xA3" fails
    // here.
    if (lead == 0x80 || lead == 0xFF || i + 1 == text.size()) return false;
    // The pre-increment consumes the trail byte, so the loop resumes at the next character. For
    // example, "\xA3\xBA" passes with lead 0xA3 and trail 0xBA.
    const unsigned char trail = static_cast<unsigned char>(text[++i]);
    if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
  }
  return true;
}

TEST(SnippetCatalogue, TextsUseCrLfBetweenLinesAndNeverEndWithALineBreak) {
  for (const Snippet& snippet : allSnippets()) {
    const std::string_view text = snippet.text;
    // Without this ASSERT, `text.back()` below would be undefined on an empty text.
    ASSERT_FALSE(text.empty()) << snippet.radio;
    EXPECT_EQ(text.find('\0'), std::string_view::npos) << snippet.radio;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Together with the next check, each LF must follow a CR and each CR must precede an LF, so
      // a lone CR or a lone LF fails.
      if (text[i] == '\n') {
        EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << snippet.radio << " @" << i;
      }
      if (text[i] == '\r') {
        EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << snippet.radio << " @" << i;
      }
    }
    EXPECT_NE(text.back(), '\n') << snippet.radio;
    EXPECT_NE(text.back(), '\r') << snippet.radio;
    // A line break may not start the text either.
    EXPECT_NE(text.substr(0, 2), "\r\n") << snippet.radio;
  }
}

TEST(SnippetCatalogue, NamesLabelsAndTextsAreGbk) {
  // 单选框 and 网站名称 spelled out: the literals must reach the program as GBK, not UTF-8.
  EXPECT_EQ(allSnippets().begin()->radio,
            "\xB5\xA5\xD1\xA1\xBF\xF2"
            "1");
  EXPECT_EQ(allSnippets().begin()->label, "\xCD\xF8\xD5\xBE\xC3\xFB\xB3\xC6");
  for (const Snippet& snippet : allSnippets()) {
    EXPECT_FALSE(snippet.label.empty()) << snippet.radio;
    EXPECT_TRUE(isWellFormedGbk(snippet.label)) << snippet.radio;
    EXPECT_TRUE(isWellFormedGbk(snippet.text)) << snippet.radio;
  }
}

}  // namespace
}  // namespace tagwright
