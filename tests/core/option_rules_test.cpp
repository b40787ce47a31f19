/*
 * Checks the rules that turn typed field text and drop-down picks into attribute fragments of a
 * TagOptions value. resetOptions and startOptions give the start fragments. Each FieldRule and
 * ListRule is looked up by the member pointer of the fragment it writes. Applying a rule must
 * change that fragment and no other, which changedFragments confirms against the start value.
 * Field rules wrap the typed text in a prefix and suffix or double it as an integer; list rules
 * map an item index to a fixed value.
 */
#include "core/option_rules.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "tests/core/options_fixture.h"

namespace tagwright {
namespace {

TEST(ResetOptions, GivesEveryFragmentItsStartValue) {
  TagOptions options;
  // Every fragment is first set to a sentinel, so any fragment that resetOptions skips still reads
  // "stale" and fails below.
  for (const FragmentInfo& f : fragmentTable()) options.*f.fragment = "stale";
  resetOptions(options);

  // Pairs each fragment's member pointer with its start text. Most start texts carry a leading
  // blank so they can follow the tag name directly; customOrderby has none.
  const struct {
    Text TagOptions::*fragment;
    const char* value;
  } expected[] = {
      {&TagOptions::navTypeid, ""},
      {&TagOptions::navRow, ""},
      {&TagOptions::navType, " type='top'"},
      {&TagOptions::arcTypeid, " typeid=1"},
      {&TagOptions::arcFlag, ""},
      {&TagOptions::arcChannelid, ""},
      {&TagOptions::arcOrderby, " orderby='pubdate'"},
      {&TagOptions::arcTitlelen, " titlelen=20"},
      {&TagOptions::arcRow, " row=5"},
      {&TagOptions::arcInfolen, ""},
      {&TagOptions::arcImgwidth, ""},
      {&TagOptions::arcImgheight, ""},
      {&TagOptions::arcDateStyle, ""},
      {&TagOptions::arcCol, ""},
      {&TagOptions::arcSubday, ""},
      {&TagOptions::arcKeyword, ""},
      {&TagOptions::customOrderby, "orderby='pubdate'"},
  };
  // The expected value is streamed into the failure message so a failing row names itself.
  for (const auto& e : expected) EXPECT_EQ(options.*e.fragment, e.value) << e.value;
}

// One row of field-rule cases: the fragment written, the text typed into its field and the
// fragment expected.
struct FieldCase {
  Text TagOptions::*fragment;
  Text typed;
  Text expected;
};

// Each row types into one field starting from the start values; only the
// field's own fragment may change.
TEST(FieldRules, RewriteTheirOwnFragment) {
  // Every rule shown turns empty input into an empty fragment, which drops the attribute. Typed
  // text is kept as is, blanks and quotes included, for example " 5" gives " col= 5".
  const FieldCase cases[] = {
      // Plain fields: prefix + text + suffix, the text used as typed.
      {&TagOptions::navTypeid, "3", " typeid='3'"},
      {&TagOptions::navRow, "8", " row='8'"},
      {&TagOptions::arcTypeid, "2", " typeid=2"},
      {&TagOptions::arcRow, "8", " row=8"},
      {&TagOptions::arcImgwidth, "120", " imgwidth=120"},
      {&TagOptions::arcImgheight, "90", " imgheight=90"},
      {&TagOptions::arcCol, " 5", " col= 5"},
      {&TagOptions::arcSubday, "7", " subday=7"},
      {&TagOptions::arcKeyword, "\xD0\xC2\xCE\xC5", " keyword='\xD0\xC2\xCE\xC5'"},
      {&TagOptions::arcTypeid, "abc'x", " typeid=abc'x"},
      {&TagOptions::arcRow, "", ""},
      {&TagOptions::arcTypeid, "", ""},
      {&TagOptions::navTypeid, "", ""},
      {&TagOptions::arcKeyword, "\xB0", " keyword='\xB0'"},
      // Doubled numbers: toInteger(text) * 2 through numberToText.
      {&TagOptions::arcTitlelen, "10", " titlelen=20"},
      {&TagOptions::arcTitlelen, "15", " titlelen=30"},
      {&TagOptions::arcTitlelen, "abc", " titlelen=0"},
      {&TagOptions::arcTitlelen, "10.7", " titlelen=20"},
      {&TagOptions::arcTitlelen, "\xA3\xB1\xA3\xB0", " titlelen=20"},
      {&TagOptions::arcTitlelen, "-3", " titlelen=-6"},
      {&TagOptions::arcTitlelen, "", ""},
      {&TagOptions::arcInfolen, "40", " infolen=80"},
      {&TagOptions::arcInfolen, "0", " infolen=0"},
      {&TagOptions::arcInfolen, "2147483648", " infolen=-4294967296"},
      {&TagOptions::arcInfolen, "", ""},
  };
  // One start value is kept and copied for each case, so earlier cases cannot leak into later
  // ones.
  const TagOptions start = startOptions();
  for (const FieldCase& c : cases) {
    const FieldRule* rule = findFieldRule(c.fragment);
    ASSERT_NE(rule, nullptr) << c.expected;
    // fieldFragment computes the fragment alone; applyFieldRule then has to write that same text
    // into the options.
    EXPECT_EQ(fieldFragment(*rule, c.typed), c.expected) << c.expected << " <- " << c.typed;

    TagOptions options = start;
    // A sentinel in the target fragment shows that applying the rule overwrites it rather than
    // leaving it.
    options.*c.fragment = "before";
    applyFieldRule(*rule, c.typed, options);
    EXPECT_EQ(options.*c.fragment, c.expected);
    // Once the rule's own fragment is put back, changedFragments must report nothing. That proves
    // no other fragment was touched.
    options.*c.fragment = start.*c.fragment;
    EXPECT_EQ(changedFragments(start, options), "") << c.expected;
  }
}

// There are eleven rules: nine plain fields plus the two doubled lengths. Drop-down fragments and
// a null pointer find no field rule.
TEST(FieldRules, CoverExactlyTheElevenParameterFields) {
  const Fragment fields[] = {
      &TagOptions::navTypeid,   &TagOptions::navRow,      &TagOptions::arcTypeid,
      &TagOptions::arcRow,      &TagOptions::arcImgwidth, &TagOptions::arcImgheight,
      &TagOptions::arcCol,      &TagOptions::arcSubday,   &TagOptions::arcKeyword,
      &TagOptions::arcTitlelen, &TagOptions::arcInfolen,
  };
  EXPECT_EQ(fieldRules().size(), std::size(fields));
  for (Fragment field : fields) EXPECT_NE(findFieldRule(field), nullptr);
  // The fragments of the lists have no field rule.
  EXPECT_EQ(findFieldRule(&TagOptions::arcFlag), nullptr);
  EXPECT_EQ(findFieldRule(&TagOptions::navType), nullptr);
  EXPECT_EQ(findFieldRule(nullptr), nullptr);
}

// A megabyte of one repeated byte is wrapped whole as a keyword. As a title length it holds no
// number, so it gives 0.
TEST(FieldRules, KeepAMegabyteTextWhole) {
  const Text typed(1 << 20, '\xB0');
  EXPECT_EQ(fieldFragment(*findFieldRule(&TagOptions::arcKeyword), typed),
            " keyword='" + typed + "'");
  EXPECT_EQ(fieldFragment(*findFieldRule(&TagOptions::arcTitlelen), typed), " titlelen=0");
}

// One list rule's expected values, in item order.
struct ListCase {
  Text TagOptions::*fragment;
  std::vector<Text> values;
};

TEST(ListRules, AssignTheValueOfThePickedItem) {
  // Items 0 and 1 of arcOrderby give the same value, so two picks can lead to the same fragment.
  const ListCase cases[] = {
      {&TagOptions::navType, {"type='top'", "type='self'", "type='son'"}},
      {&TagOptions::arcFlag, {"", " flag='h'", " flag='c'", " flag='f'", " flag='p'"}},
      {&TagOptions::arcChannelid, {"", " channelid=1", " channelid=2", " channelid=3"}},
      {&TagOptions::arcOrderby,
       {" orderby='pubdate'", " orderby='pubdate'", " orderby='click'", " orderby='lastpost'",
        " orderby='rand'"}},
      {&TagOptions::arcDateStyle,
       {"", "([field:pubdate function=MyDate('m-d',@me)/])",
        "([field:pubdate function=MyDate('y-m-d',@me)/])",
        "[field:pubdate function='strftime(\"%y-%m-%d %H:%M:%S\",@me)'/]",
        "[field:pubdate function='strftime(\"%m-%d %H:%M:%S\",@me)'/]",
        "[field:pubdate function='strftime(\"%m-%d %H:%M\",@me)'/]",
        "[field:pubdate function='strftime(\"%y\xC4\xEA%m\xD4\xC2%d\xC8\xD5\",@me)'/]",
        "[field:pubdate function='strftime(\"%Y年%m月%d日 %H点%M分%S秒\",@me)'/]",
        "[field:pubdate function='strftime(\"%b %d, %Y\",@me)'/]"}},
      {&TagOptions::customOrderby, {"orderby='pubdate'", "orderway='asc'", "orderway='desc'"}},
  };
  // The table has as many rows as there are list rules, so no list rule goes unchecked.
  EXPECT_EQ(listRules().size(), std::size(cases));
  const TagOptions start = startOptions();
  for (const ListCase& c : cases) {
    const ListRule* rule = findListRule(c.fragment);
    ASSERT_NE(rule, nullptr) << c.values[0];
    // The rule's item count must equal the number of listed values before any index is tried.
    ASSERT_EQ(rule->count, c.values.size()) << c.values[0];
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      TagOptions options = start;
      options.*c.fragment = "before";
      applyListRule(*rule, static_cast<int>(i), options);
      EXPECT_EQ(options.*c.fragment, c.values[i]) << c.values[0] << " item " << i;
      options.*c.fragment = start.*c.fragment;
      EXPECT_EQ(changedFragments(start, options), "") << c.values[0] << " item " << i;
    }
  }
}

// Indexes below 0, at count and far past it must all leave the fragment untouched, shown by the
// "kept" sentinel.
TEST(ListRules, IndexWithoutAnItemLeavesTheFragment) {
  for (const ListRule& rule : listRules()) {
    for (const int index : {-1, static_cast<int>(rule.count), 1000}) {
      TagOptions options = startOptions();
      options.*rule.fragment = "kept";
      applyListRule(rule, index, options);
      EXPECT_EQ(options.*rule.fragment, "kept") << rule.values[0] << " index " << index;
    }
  }
  // The fragments of the parameter fields have no list rule.
  EXPECT_EQ(findListRule(&TagOptions::arcRow), nullptr);
  EXPECT_EQ(findListRule(&TagOptions::navTypeid), nullptr);
}

// Order and subday are separate fragments: setting subday, picking an order and then clearing
// subday must not alter each other's text.
TEST(ListRules, OrderPickLeavesSubdayAlone) {
  TagOptions options = startOptions();
  applyFieldRule(*findFieldRule(&TagOptions::arcSubday), "7", options);
  applyListRule(*findListRule(&TagOptions::arcOrderby), 2, options);
  EXPECT_EQ(options.arcSubday, " subday=7");
  EXPECT_EQ(options.arcOrderby, " orderby='click'");
  applyFieldRule(*findFieldRule(&TagOptions::arcSubday), "", options);
  EXPECT_EQ(options.arcOrderby, " orderby='click'");
}

}  // namespace
}  // namespace tagwright
