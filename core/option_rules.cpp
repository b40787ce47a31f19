/*
 * Tables that map each TagOptions fragment to how a typed field or a list pick rewrites it, with
 * look-ups and functions that apply one rule. Field rules wrap the typed text in a prefix and
 * suffix, doubling the number first for the two length fields. List rules index a fixed array of
 * values. Both tables are arrays searched in order, and a rule is applied by assigning through its
 * member pointer.
 */
#include "core/option_rules.h"

#include <iterator>

#include "core/numbers.h"

namespace tagwright {
namespace {

constexpr FieldForm kPlain = FieldForm::plain;
constexpr FieldForm kDoubled = FieldForm::doubledNumber;

// Navigation fields quote their values and most list fields do not: typing 3 gives " typeid='3'"
// for the channel tag but " typeid=3" for the article list.
constexpr FieldRule kFieldRules[] = {
    {&TagOptions::navTypeid, " typeid='", "'", kPlain},
    {&TagOptions::navRow, " row='", "'", kPlain},
    {&TagOptions::arcTypeid, " typeid=", "", kPlain},
    {&TagOptions::arcRow, " row=", "", kPlain},
    {&TagOptions::arcImgwidth, " imgwidth=", "", kPlain},
    {&TagOptions::arcImgheight, " imgheight=", "", kPlain},
    {&TagOptions::arcCol, " col=", "", kPlain},
    {&TagOptions::arcSubday, " subday=", "", kPlain},
    {&TagOptions::arcKeyword, " keyword='", "'", kPlain},
    {&TagOptions::arcTitlelen, " titlelen=", "", kDoubled},
    {&TagOptions::arcInfolen, " infolen=", "", kDoubled},
};

// List picks: one value per list item, by index.
constexpr const char* kNavTypeValues[] = {
    "type='top'",
    "type='self'",
    "type='son'",
};

// Index 0 maps to an empty fragment, so no flag attribute is written; the first channel item works
// the same way.
constexpr const char* kArcFlagValues[] = {
    "", " flag='h'", " flag='c'", " flag='f'", " flag='p'",
};

constexpr const char* kArcChannelValues[] = {
    "",
    " channelid=1",
    " channelid=2",
    " channelid=3",
};

constexpr const char* kArcOrderValues[] = {
    " orderby='pubdate'",  " orderby='pubdate'", " orderby='click'",
    " orderby='lastpost'", " orderby='rand'",
};

// Not attributes: placed after the item body of layouts 1 and 2, which has
// already closed the title's anchor.
constexpr const char* kArcDateStyleValues[] = {
    "",
    "([field:pubdate function=MyDate('m-d',@me)/])",
    "([field:pubdate function=MyDate('y-m-d',@me)/])",
    "[field:pubdate function='strftime(\"%y-%m-%d %H:%M:%S\",@me)'/]",
    "[field:pubdate function='strftime(\"%m-%d %H:%M:%S\",@me)'/]",
    "[field:pubdate function='strftime(\"%m-%d %H:%M\",@me)'/]",
    "[field:pubdate function='strftime(\"%y年%m月%d日\",@me)'/]",
    "[field:pubdate function='strftime(\"%Y年%m月%d日 %H点%M分%S秒\",@me)'/]",
    "[field:pubdate function='strftime(\"%b %d, %Y\",@me)'/]",
};

// The CMS takes the direction from orderway only (an orderby of 'desc' or
// 'asc' silently means its default order).
constexpr const char* kCustomOrderValues[] = {
    "orderby='pubdate'",
    "orderway='asc'",
    "orderway='desc'",
};

// Each count comes from std::size of its value array, so a rule's count matches its table.
constexpr ListRule kListRules[] = {
    {&TagOptions::navType, kNavTypeValues, std::size(kNavTypeValues)},
    {&TagOptions::arcFlag, kArcFlagValues, std::size(kArcFlagValues)},
    {&TagOptions::arcChannelid, kArcChannelValues, std::size(kArcChannelValues)},
    {&TagOptions::arcOrderby, kArcOrderValues, std::size(kArcOrderValues)},
    {&TagOptions::arcDateStyle, kArcDateStyleValues, std::size(kArcDateStyleValues)},
    {&TagOptions::customOrderby, kCustomOrderValues, std::size(kCustomOrderValues)},
};

}  // namespace

// Linear scan comparing member pointers; a fragment fed only by a list, such as navType, gives
// nullptr here.
const FieldRule* findFieldRule(Fragment fragment) {
  for (const FieldRule& rule : kFieldRules) {
    if (rule.fragment == fragment) return &rule;
  }
  return nullptr;
}

const ListRule* findListRule(Fragment fragment) {
  for (const ListRule& rule : kListRules) {
    if (rule.fragment == fragment) return &rule;
  }
  return nullptr;
}

TableView<FieldRule> fieldRules() {
  return kFieldRules;
}

TableView<ListRule> listRules() {
  return kListRules;
}

Text fieldFragment(const FieldRule& rule, const Text& typed) {
  // An empty field drops the attribute entirely rather than writing an empty value.
  if (typed.empty()) return Text();
  if (rule.form == FieldForm::doubledNumber)
    return rule.prefix + numberToText(toInteger(typed) * 2.0) + rule.suffix;
  return rule.prefix + typed + rule.suffix;
}

void applyFieldRule(const FieldRule& rule, const Text& typed, TagOptions& options) {
  options.*rule.fragment = fieldFragment(rule, typed);
}

void applyListRule(const ListRule& rule, int index, TagOptions& options) {
  // Rejects -1 from an empty selection and any index past the table, such as 9 on the nine-item
  // date-style list, leaving the fragment unchanged.
  if (index < 0 || static_cast<std::size_t>(index) >= rule.count) return;
  options.*rule.fragment = rule.values[index];
}

}  // namespace tagwright
