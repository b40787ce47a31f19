// lib_memberlist: members (dede_member with their space's spacename and
// sign) whose space is open and who are no administrators, newest by
// `orderby` first, each through the block's text with spaceurl and a
// default face by sex.
#include <algorithm>
#include <vector>

#include "preview/cms_schema.h"
#include "preview/lib_query.h"
#include "preview/lib_text.h"
#include "preview/site_charset.h"
#include "preview/tag_libraries.h"
#include "preview/tag_library.h"

namespace tagwright::preview {

namespace {

// templets/system/memberlist.htm as V5.7.88 ships it.
constexpr std::string_view kDefaultText =
    "<li>\r\n"
    "\t<div><a href=\"[field:spaceurl/]\" target=\"_blank\"><img src=\"[field:face/]\" "
    "alt='[field:spacename/]' /></a></div>\r\n"
    "\t<div class='mbname'><a href=\"[field:spaceurl/]\" "
    "target=\"_blank\">[field:uname/]</a></div>\r\n"
    "</li>";

// True only for a non-empty run of ASCII digits, so "", "-1" and "6 " are all rejected and the
// later stoll and stoull never see a sign or a space.
bool allDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Filters the member table in memory instead of running SQL. It picks the rows and sorts them by
// `orderby`, descending. It then joins each member to its member_space rows by mid and renders at
// most `row` results through the block's text. Finally it reports how many results it made through
// page.rows.
TagValue lib_memberlist(Page& page, TagTemplate& tpl, std::size_t i) {
  const std::string count = attributeOr(tpl, i, "row", "6");
  const std::string iscommend = attributeOr(tpl, i, "iscommend", "0");
  const std::string orderby = attributeOr(tpl, i, "orderby", "logintime");
  // A block that is empty, or "0" after trimming, falls back to the site's system/memberlist.htm,
  // then to kDefaultText.
  std::string text(libtext::phpTrim(tpl.inner(i)));
  if (libtext::phpEmpty(text)) {
    const auto own = systemTemplate(page, "memberlist.htm");
    text = own ? *own : std::string(kDefaultText);
  }

  const Table* members = page.site.table("member");
  const SchemaTable* schema = findCmsTable("member");
  // hasColumn is false when the member table is absent. A missing table therefore ends in the
  // unrendered marker below, before the loops touch `members`.
  const auto hasColumn = [members](std::string_view name) {
    return members && std::find(members->columns.begin(), members->columns.end(), name) !=
                          members->columns.end();
  };
  if (!allDigits(count) || !allDigits(iscommend) || !hasColumn(orderby)) {
    return page.unrendered(tpl, i,
                           "the CMS's SELECT of members fails for this row, iscommend or orderby");
  }
  // Only the first nine digits are parsed, which keeps the value in range. For example, row
  // "12345678901" gives a limit of 123456789.
  const long long commend = std::stoll(iscommend.substr(0, 9));
  const std::size_t limit = static_cast<std::size_t>(std::stoull(count.substr(0, 9)));

  std::vector<std::size_t> picked;
  for (std::size_t r = 0; r < members->rows.size(); ++r) {
    // A spacesta below zero, such as "-1" or "-2x", drops the member. Text with no leading number
    // reads as 0 and is kept.
    if (libtext::leadingNumber(members->value(r, "spacesta")) <= -1) continue;
    const double matt = libtext::leadingNumber(members->value(r, "matt"));
    if (matt >= 10) continue;
    // With iscommend above 0, only an exact match on matt remains. For example, iscommend "2"
    // keeps matt "2" and "2.0" but not "3".
    if (commend > 0 && matt != static_cast<double>(commend)) continue;
    picked.push_back(r);
  }
  // ORDER BY mb.orderby DESC: integer columns as numbers, others as text;
  // ties stay in table order.
  const SchemaColumn* column = schema ? schema->column(orderby) : nullptr;
  // Without a schema entry, or for a non-integer column, values compare as bytes, so "9" sorts
  // above "10".
  const bool numeric = column && column->type.isInteger();
  std::stable_sort(picked.begin(), picked.end(), [&](std::size_t a, std::size_t b) {
    const std::string_view x = members->value(a, orderby);
    const std::string_view y = members->value(b, orderby);
    if (numeric) return libtext::leadingNumber(x) > libtext::leadingNumber(y);
    return x > y;
  });

  const Table* spaces = page.site.table("member_space");
  const std::string base(page.setting("cfg_basehost"));
  const std::string memberUrl(page.setting("cfg_memberurl"));
  // The comparison value is in the site's charset so that it matches the stored sex byte for byte.
  const std::string girl = page.utf8() ? std::string("女") : gbkWithReferences("女");
  TagTemplate inner = fieldTemplate(tpl, i, text);
  std::string out;
  std::size_t made = 0;
  const auto emit = [&](RowFields row) {
    row["spaceurl"] = base + "/member/index.php?uid=" + row["userid"];
    // An empty face, or "0", gets the default image under cfg_memberurl; only the girl value picks
    // dfgirl.png.
    if (libtext::phpEmpty(row["face"])) {
      row["face"] = memberUrl + (row["sex"] == girl ? "/templets/images/dfgirl.png"
                                                    : "/templets/images/dfboy.png");
    }
    // Only fields present in the row are assigned. The no-space branch relies on this to leave
    // spacename and sign unassigned.
    for (std::size_t k = 0; k < inner.count(); ++k) {
      const auto found = row.find(inner.name(k));
      if (found != row.end()) page.assign(inner, k, found->second);
    }
    out += page.result(inner);
    ++made;
  };
  // A member yields one result per matching space row, so a member with two spaces appears twice.
  // The limit is checked in both loops so that output stops at exactly `limit`.
  for (std::size_t r : picked) {
    if (made >= limit) break;
    const RowFields member = rowFields(*members, r);
    bool joined = false;
    for (std::size_t s = 0; spaces && s < spaces->rows.size() && made < limit; ++s) {
      // The mids compare as numbers, so "07" matches "7".
      if (libtext::leadingNumber(spaces->value(s, "mid")) !=
          libtext::leadingNumber(members->value(r, "mid")))
        continue;
      RowFields row = member;
      row["spacename"] = std::string(spaces->value(s, "spacename"));
      row["sign"] = std::string(spaces->value(s, "sign"));
      emit(std::move(row));
      joined = true;
    }
    // No space: spacename and sign are NULL, which the CMS does not assign.
    if (!joined && made < limit) {
      RowFields row = member;
      row.erase("spacename");
      row.erase("sign");
      emit(std::move(row));
    }
  }
  // Records the results actually made, not picked.size().
  page.rows(tpl, i, made);
  return out;
}

}  // namespace tagwright::preview
