/*
 * Checks the exact text that three block builders produce: the list tag, the custom-field arclist
 * block and the slideshow script. Each builder fills named markers in a fixed template one after
 * another. The tests therefore also type marker text into an early input, to show that a later
 * replacement step rewrites it while an earlier step leaves it alone. Empty inputs and a
 * one-megabyte field check that values are copied whole, neither trimmed nor cut.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/builders.h"

namespace tagwright {
namespace {

// The second argument is the title length and comes out doubled (15 gives 30); the third is the
// page size and the first is the row count.
TEST(ListTag, DoublesTheTitleLength) {
  // Everything after the opening tag is fixed text: two CRLFs, the link line, two CRLFs and the
  // closing tag.
  const Text body = "\r\n\r\n<a href='[field:arcurl/]'>[field:title/]</a>\r\n\r\n{/dede:list}";
  EXPECT_EQ(buildListTag("20", "15", "20"),
            "{dede:list row='20' pagesize='20' titlelen='30'}" + body);
  // An empty row is copied as empty quotes; no default takes its place.
  EXPECT_EQ(buildListTag("", "15", "20"), "{dede:list row='' pagesize='20' titlelen='30'}" + body);
  // An empty title length still gives titlelen='0', because it is converted and doubled. The field
  // rules of option_rules_test drop the attribute in that case instead.
  EXPECT_EQ(buildListTag("x", "", ""), "{dede:list row='x' pagesize='' titlelen='0'}" + body);
  // A title length typed in non-ASCII characters is still converted to a number here rather than
  // falling back to 0.
  EXPECT_EQ(buildListTag("1", "\xA3\xAD\xA3\xB3", "2"),
            "{dede:list row='1' pagesize='2' titlelen='-6'}" + body);
}

// Every text starts empty except orderby, which is inserted as a whole attribute. That is why a
// test can swap it for orderway='asc' and see that text in its place.
CustomFieldTexts customTexts() {
  CustomFieldTexts texts;
  texts.orderby = "orderby='pubdate'";
  return texts;
}

// The five field slots sit between six pairs of CRLFs. With every slot empty, those pairs alone
// remain: 6 × 2 = 12 line breaks between the tags.
TEST(CustomFieldBlock, AllFieldsEmptyLeaveTwelveLineBreaks) {
  Text breaks;
  for (int i = 0; i < 12; ++i) breaks += "\r\n";
  EXPECT_EQ(buildCustomFieldBlock(customTexts()),
            "{dede:arclist addfields='' row='' channelid='' orderby='pubdate' typeid=''}" + breaks +
                "{/dede:arclist}");
}

TEST(CustomFieldBlock, FillsEveryMarker) {
  CustomFieldTexts texts = customTexts();
  texts.row = "10";
  texts.channel = "1";
  texts.orderby = "orderway='asc'";
  texts.typeId = "5";
  // Only slots 2 and 4 are set. In addfields, the first field is written bare and each later
  // non-empty field adds a comma and its name, so this gives ",writer,source".
  texts.fields = {"", "writer", "", "source", ""};
  // The call prefix is 字段名N 调用 followed by a full-width colon and two blanks.
  const Text call2 =
      "\xD7\xD6\xB6\xCE\xC3\xFB"
      "2 \xB5\xF7\xD3\xC3\xA3\xBA  [field:writer /]";
  const Text call4 =
      "\xD7\xD6\xB6\xCE\xC3\xFB"
      "4 \xB5\xF7\xD3\xC3\xA3\xBA  [field:source /]";
  // Call lines appear only for the filled slots and keep the slot's own number (2 and 4). Empty
  // slots keep their CRLF pairs, giving four breaks between each pair of items.
  EXPECT_EQ(buildCustomFieldBlock(texts),
            "{dede:arclist addfields=',writer,source' row='10' channelid='1' orderway='asc' "
            "typeid='5'}\r\n\r\n\r\n\r\n" +
                call2 + "\r\n\r\n\r\n\r\n" + call4 + "\r\n\r\n\r\n\r\n{/dede:arclist}");

  texts.fields = {"a", "b", "c", "d", "e"};
  const Text all = buildCustomFieldBlock(texts);
  // rfind(prefix, 0) == 0 is a starts-with test: the search may only match at position 0.
  EXPECT_EQ(all.rfind("{dede:arclist addfields='a,b,c,d,e' row='10'", 0), 0u);
  EXPECT_NE(all.find("\xD7\xD6\xB6\xCE\xC3\xFB"
                     "1 \xB5\xF7\xD3\xC3\xA3\xBA  [field:a /]\r\n\r\n"
                     "\xD7\xD6\xB6\xCE\xC3\xFB"
                     "2 "),
            Text::npos);
  EXPECT_NE(all.find("[field:e /]\r\n\r\n{/dede:arclist}"), Text::npos);
  EXPECT_EQ(all.find("\xB1\xEA\xBC\xC7"), Text::npos) << "no marker (标记) left";
}

TEST(CustomFieldBlock, FieldOneEmptyAndFieldTwoSetStartsWithAComma) {
  CustomFieldTexts texts = customTexts();
  texts.fields[1] = "body";
  EXPECT_EQ(buildCustomFieldBlock(texts).rfind("{dede:arclist addfields=',body' row=''", 0), 0u);
}

// Substitution works on the whole text built so far. What a typed marker becomes therefore depends
// on where its replacement step falls in the order, not on which input it came from.
TEST(CustomFieldBlock, TypedMarkersOfLaterStepsAreReplacedAgain) {
  CustomFieldTexts texts = customTexts();
  texts.row = "栏目ID标记";        // replaced by the type id in a later step
  texts.channel = "调用条数标记";  // the row step has already run: stays
  texts.typeId = "7";
  texts.fields[0] = "字段2标记";
  texts.fields[1] = "x";
  const Text block = buildCustomFieldBlock(texts);
  EXPECT_EQ(block.rfind("{dede:arclist addfields=',x,x' row='7' channelid='"
                        "\xB5\xF7\xD3\xC3\xCC\xF5\xCA\xFD\xB1\xEA\xBC\xC7' ",
                        0),
            0u);
}

TEST(CustomFieldBlock, KeepsAMegabyteFieldWhole) {
  Text field;
  for (int i = 0; i < (1 << 19); ++i) field += "\xB8\xB4";  // 复 repeated: one megabyte
  CustomFieldTexts texts = customTexts();
  texts.fields[2] = field;
  const Text call3 =
      "\xD7\xD6\xB6\xCE\xC3\xFB"
      "3 \xB5\xF7\xD3\xC3\xA3\xBA  [field:";
  // Slots 1 and 2 are empty before the third and slots 4 and 5 after it, hence six CRLFs on each
  // side of the call line.
  EXPECT_EQ(buildCustomFieldBlock(texts),
            "{dede:arclist addfields='," + field +
                "' row='' channelid='' orderby='pubdate' typeid=''}\r\n\r\n\r\n\r\n\r\n\r\n" +
                call3 + field + " /]\r\n\r\n\r\n\r\n\r\n\r\n{/dede:arclist}");
}

// Splits on CRLF only; a lone LF stays inside a line. Text without CRLF gives one element, and a
// trailing CRLF would add an empty last element.
std::vector<Text> splitLines(const Text& text) {
  std::vector<Text> lines;
  std::size_t start = 0;
  for (auto at = text.find("\r\n"); at != Text::npos; at = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, at - start));
    start = at + 2;
  }
  lines.push_back(text.substr(start));
  return lines;
}

TEST(SlideshowScript, FillsWidthHeightAndCount) {
  const Text script = buildSlideshowScript("280", "192", "5");
  const std::vector<Text> lines = splitLines(script);
  // 33 lines means 32 CRLFs. The next check makes sure no trailing break is padding the count.
  ASSERT_EQ(lines.size(), 33u);
  EXPECT_NE(script.substr(script.size() - 2), "\r\n");
  EXPECT_EQ(lines[0], "<script language='javascript'>");
  EXPECT_EQ(lines[4], "var swf_width=280;");
  EXPECT_EQ(lines[5], "var swf_height=192;");
  EXPECT_EQ(lines[9], "//\xD5\xE2\xC0\xEF\xC9\xE8\xD6\xC3\xB5\xF7\xD3\xC3\xB1\xEA\xBC\xC7");
  // The count argument fills the arclist row attribute.
  EXPECT_EQ(lines[10], "{dede:arclist flag='f' row='5'}");
  EXPECT_EQ(lines[13],
            "textarr[[field:global.autoindex/]] = \"[field:title function='html2text(@me)'/]\";");
  EXPECT_EQ(lines[16], "  if(files==\"\") files = picarr[i];");
  EXPECT_EQ(lines[32], "</script>");
}

// The flash lines are compared byte for byte against the builder's template, trailing blanks
// included.
TEST(SlideshowScript, FlashLinesKeepTheirQuirks) {
  const std::vector<Text> lines = splitLines(buildSlideshowScript("1", "2", "3"));
  ASSERT_EQ(lines.size(), 33u);
  EXPECT_EQ(lines[27],
            "document.write('<object classid=\"clsid:d27cdb6e-ae6d-11cf-96b8-444553540000\" "
            "codebase=\"http://download.macromedia.com/pub/shockwave/cabs/flash/"
            "swflash.cab#version=6,0,0,0\" width=\"'+ swf_width +'\" height=\"'+ swf_height "
            "+'\">');");
  EXPECT_EQ(lines[28],
            "document.write('<param name=\"movie\" "
            "value=\"{dede:global.$cfg_templeturl/}/images/bcastr3.swf\"><param "
            "name=\"quality\" value=\"high\">');");
  EXPECT_EQ(lines[31],
            "document.write('<embed src=\"{dede:global.cfg_templeturl/}/images/bcastr3.swf\" "
            "wmode=\"opaque\" "
            "FlashVars=\"bcastr_file='+files+'&bcastr_link='+links+'&bcastr_title='+texts+'& "
            "menu=\"false\" quality=\"high\" width=\"'+ swf_width +'\" height=\"'+ swf_height "
            "+'\" type=\"application/x-shockwave-flash\" "
            "pluginspage=\"http://www.macromedia.com/go/getflashplayer\" />'); "
            "document.write('</object>'); ");
}

TEST(SlideshowScript, EmptyFieldsAndLaterMarkers) {
  // Empty arguments leave the attribute and variable values empty rather than dropping them.
  const std::vector<Text> empty = splitLines(buildSlideshowScript("", "", ""));
  ASSERT_EQ(empty.size(), 33u);
  EXPECT_EQ(empty[4], "var swf_width=;");
  EXPECT_EQ(empty[10], "{dede:arclist flag='f' row=''}");

  // The width step runs first, so a typed height marker is filled by the height.
  const std::vector<Text> lines = splitLines(buildSlideshowScript("高度标记", "9", "1"));
  // The typed width text is replaced by the height, 9, before the output is read.
  EXPECT_EQ(lines[4], "var swf_width=9;");
}

}  // namespace
}  // namespace tagwright
