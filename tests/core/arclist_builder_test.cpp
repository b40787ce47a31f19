/*
 * Checks the text that buildArclistBlock and buildChannelBlock produce from TagOptions: the
 * attribute run in its fixed order, the body chosen by ArcLayout, and how list picks and field
 * rules change single fragments. Options start from startOptions and are changed through the rules
 * found by the member they set. The builders then join the stored fragments.
 */
#include <gtest/gtest.h>

#include "core/builders.h"
#include "core/option_rules.h"
#include "tests/core/options_fixture.h"

namespace tagwright {
namespace {

// The fragments that startOptions gives, in the order they follow "{dede:arclist". Each one begins
// with a blank, so they join with no separator.
constexpr const char* kStartRun = " typeid=1 row=5 titlelen=20 orderby='pubdate'";

// The search resumes one byte after each hit, so overlapping matches are counted too.
std::size_t countOf(const Text& text, const Text& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != Text::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// findListRule's result is dereferenced directly, so list must be a member that has a list rule.
void pick(TagOptions& options, Fragment list, int index) {
  applyListRule(*findListRule(list), index, options);
}

// The default date style adds nothing between the title anchor and <br/>. Every break in the block
// is CRLF.
TEST(ArclistBlock, LayoutTwoFromTheStartValues) {
  EXPECT_EQ(
      buildArclistBlock(startOptions(), ArcLayout::title),
      Text("{dede:arclist") + kStartRun +
          "}\r\n\r\n<a href='[field:arcurl/]'>[field:title/]</a><br/>\r\n\r\n{/dede:arclist}");
}

TEST(ArclistBlock, LayoutOnePutsTheDateStyleBeforeTheLineBreakTag) {
  TagOptions options = startOptions();
  // Date style 1 adds a MyDate call in parentheses just before <br/>.
  pick(options, &TagOptions::arcDateStyle, 1);
  EXPECT_EQ(buildArclistBlock(options, ArcLayout::typelink),
            Text("{dede:arclist") + kStartRun +
                "}\r\n\r\n[field:typelink/]<a href='[field:arcurl/]'>[field:title/]</a>"
                "([field:pubdate function=MyDate('m-d',@me)/])<br/>\r\n\r\n{/dede:arclist}");
}

// Items 7 and 8 follow the closed title anchor with the date alone: no second
// title and no stray </a>.
TEST(ArclistBlock, DateStylesSevenAndEightFollowTheTitleOnce) {
  for (const int item : {7, 8}) {
    TagOptions options = startOptions();
    pick(options, &TagOptions::arcDateStyle, item);
    for (const ArcLayout layout : {ArcLayout::typelink, ArcLayout::title}) {
      const Text block = buildArclistBlock(options, layout);
      EXPECT_EQ(countOf(block, "[field:title/]"), 1u) << item;
      EXPECT_EQ(countOf(block, "</a>"), 1u) << item;
      // The strftime date must follow the closing </a> directly.
      EXPECT_NE(block.find("[field:title/]</a>[field:pubdate function='strftime("), Text::npos);
      const Text end = "'/]<br/>\r\n\r\n{/dede:arclist}";
      EXPECT_EQ(block.compare(block.size() - end.size(), end.size(), end), 0) << item;
    }
  }
}

// Every fragment is set to its own name in angle brackets, so the output shows where each one
// went. The nav fragments and customOrderby must appear in no layout. arcDateStyle must appear
// only in the typelink and title layouts.
TEST(ArclistBlock, AttributesFollowTheirFixedOrder) {
  TagOptions options;
  const char* const order[] = {"arcTypeid",   "arcRow",       "arcChannelid", "arcCol",
                               "arcTitlelen", "arcInfolen",   "arcFlag",      "arcOrderby",
                               "arcImgwidth", "arcImgheight", "arcKeyword",   "arcSubday"};
  Text expectedRun;
  // fragmentTable pairs each member pointer with its name. options.*f.fragment writes through that
  // pointer.
  for (const FragmentInfo& f : fragmentTable()) options.*f.fragment = "<" + Text(f.name) + ">";
  for (const char* name : order) expectedRun += Text("<") + name + ">";

  for (const ArcLayout layout : {ArcLayout::typelink, ArcLayout::title, ArcLayout::image,
                                 ArcLayout::imageInfo, ArcLayout::info}) {
    const Text block = buildArclistBlock(options, layout);
    EXPECT_EQ(block.rfind("{dede:arclist" + expectedRun + "}\r\n\r\n", 0), 0u)
        << static_cast<int>(layout);
    for (const char* name : {"<navTypeid>", "<navRow>", "<navType>", "<customOrderby>"}) {
      EXPECT_EQ(block.find(name), Text::npos) << name;
    }
    const bool usesDateStyle = layout == ArcLayout::typelink || layout == ArcLayout::title;
    EXPECT_EQ(block.find("<arcDateStyle>") != Text::npos, usesDateStyle)
        << static_cast<int>(layout);
  }
}

// Picking a date style shows that the table layouts ignore it: each block is the start run
// followed by the layout's fixed body.
TEST(ArclistBlock, TableLayoutsEndWithTheirBodies) {
  TagOptions options = startOptions();
  pick(options, &TagOptions::arcDateStyle, 2);
  const Text head = Text("{dede:arclist") + kStartRun + "}\r\n\r\n";
  EXPECT_EQ(buildArclistBlock(options, ArcLayout::image),
            head +
                "<table cellspacing=2 cellpadding=0 width=\"98%\" border=0>\r\n<tbody>\r\n<tr>\r\n"
                "<td align=middle>[field:imglink/]</td></tr>\r\n<tr>\r\n"
                "<td align=middle>[field:textlink/]</td></tr></tbody></table>\r\n"
                "{/dede:arclist}");
  EXPECT_EQ(buildArclistBlock(options, ArcLayout::imageInfo),
            head +
                "<table cellspacing=2 cellpadding=2 width=\"100%\" border=0>\r\n<tbody>\r\n<tr>\r\n"
                "<td align=middle width=\"30%\" rowspan=2>[field:imglink/]</td>\r\n"
                "<td width=\"70%\"><a href=\"[field:filename/]\">[field:title/]</a></td></tr>\r\n"
                "<tr>\r\n<td>[field:info/]</td></tr></tbody></table>\r\n{/dede:arclist}");
  EXPECT_EQ(buildArclistBlock(options, ArcLayout::info),
            head +
                "<table cellspacing=2 cellpadding=0 width=\"98%\" border=0>\r\n<tbody>\r\n<tr>\r\n"
                "<td width=\"70%\"><a href=\"[field:filename/]\">[field:title/]</a></td></tr>\r\n"
                "<tr>\r\n<td>[field:info/]</td></tr></tbody></table>\r\n{/dede:arclist}");
}

// An empty row drops the attribute. " 5" keeps its leading blank, giving "col= 5". The field text
// 40 gives " infolen=80". Item 2 of the flag list gives flag='c'.
TEST(ArclistBlock, EmptyFragmentsLeaveNoAttribute) {
  TagOptions options = startOptions();
  applyFieldRule(*findFieldRule(&TagOptions::arcRow), "", options);
  applyFieldRule(*findFieldRule(&TagOptions::arcCol), " 5", options);
  applyFieldRule(*findFieldRule(&TagOptions::arcInfolen), "40", options);
  pick(options, &TagOptions::arcFlag, 2);
  EXPECT_EQ(buildArclistBlock(options, ArcLayout::imageInfo)
                .rfind("{dede:arclist typeid=1 col= 5 titlelen=20 infolen=80 flag='c' "
                       "orderby='pubdate'}\r\n",
                       0),
            0u);
  // Layout 5 with no summary length builds without one.
  EXPECT_EQ(buildArclistBlock(startOptions(), ArcLayout::info).find("infolen"), Text::npos);
}

// A value of 0, outside the layouts used here, yields an empty string.
TEST(ArclistBlock, UnknownLayoutGivesNothing) {
  EXPECT_EQ(buildArclistBlock(startOptions(), static_cast<ArcLayout>(0)), "");
}

// The notice is compared byte for byte. The last check ties the field text to the fragment through
// the arcInfolen rule.
TEST(ArclistBlock, AutoFillTexts) {
  EXPECT_EQ(Text(kAutoFillNotice),
            "\xD5\xAA\xD2\xAA\xD7\xD6\xCA\xFD\xC3\xBB\xCC\xEE\xD0\xB4!"
            "\xCE\xD2\xB0\xEF\xC4\xE3\xCC\xEE\xB0\xC9");
  EXPECT_EQ(Text(kAutoFillFieldText), "40");
  EXPECT_EQ(Text(kAutoFillFragment), " infolen=80");
  // The fragment is what the field text gives through its own rule.
  EXPECT_EQ(fieldFragment(*findFieldRule(&TagOptions::arcInfolen), kAutoFillFieldText),
            kAutoFillFragment);
}

// Start options leave two blanks before type='top'. Picking item 0 of navType leaves one. Item 2
// gives type='son', followed by the typeid and row fields in quotes.
TEST(ChannelBlock, TwoBlanksBeforeTheFirstPick) {
  const Text body =
      "}\r\n\r\n<a href='[field:typelink/]'>[field:typename/]</a>\r\n\r\n{/dede:channel}";
  TagOptions options = startOptions();
  EXPECT_EQ(buildChannelBlock(options), "{dede:channel  type='top'" + body);

  pick(options, &TagOptions::navType, 0);
  EXPECT_EQ(buildChannelBlock(options), "{dede:channel type='top'" + body);

  pick(options, &TagOptions::navType, 2);
  applyFieldRule(*findFieldRule(&TagOptions::navTypeid), "3", options);
  applyFieldRule(*findFieldRule(&TagOptions::navRow), "8", options);
  EXPECT_EQ(buildChannelBlock(options), "{dede:channel type='son' typeid='3' row='8'" + body);
}

}  // namespace
}  // namespace tagwright
