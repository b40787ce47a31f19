// lib_memberinfos: a member (the page's author unless mid= names one) with
// the member's space and rank name, through the block's text.
#include "preview/lib_query.h"
#include "preview/lib_text.h"
#include "preview/tag_libraries.h"
#include "preview/tag_library.h"

namespace tagwright::preview {

namespace {

// The first row of `table` whose `column` equals `value` as numbers.
const std::vector<std::string>* firstWith(const Table* table, std::string_view column, double value,
                                          std::size_t& index) {
  // A missing table gives nullptr. `index` is written only when a match is found, and the column
  // is compared through its leading number.
  if (!table) return nullptr;
  for (std::size_t r = 0; r < table->rows.size(); ++r) {
    if (libtext::leadingNumber(table->value(r, column)) == value) {
      index = r;
      return &table->rows[r];
    }
  }
  return nullptr;
}

}  // namespace

TagValue lib_memberinfos(Page& page, TagTemplate& tpl, std::size_t i) {
  // The default mid "0" counts as empty, so the page's own mid is used, or "1" when the page has
  // none. Otherwise the leading number is cut to an integer: "12abc" gives "12".
  std::string mid = attributeOr(tpl, i, "mid", "0");
  if (libtext::phpEmpty(mid)) {
    const auto own = page.fields.find("mid");
    mid = own != page.fields.end() && !libtext::phpEmpty(own->second) ? own->second : "1";
  } else {
    mid = std::to_string(static_cast<long long>(libtext::leadingNumber(mid)));
  }
  std::string innerText(libtext::phpTrim(tpl.inner(i)));
  if (libtext::phpEmpty(innerText)) {
    const auto fallback = systemTemplate(page, "memberinfos.htm");
    if (!fallback) {
      return page.unrendered(tpl, i, "templets/system/memberinfos.htm is not available");
    }
    innerText = *fallback;
  }
  const Table* members = page.site.table("member");
  if (!members) return page.unrendered(tpl, i, "the content has no table member");
  // mb.mid='{$mid}' LIMIT 0,1, with the member's space and rank joined.
  std::size_t index = 0;
  // When no member matches, zero rows are recorded and the output is empty.
  if (!firstWith(members, "mid", libtext::leadingNumber(mid), index)) {
    page.rows(tpl, i, 0);
    return std::string();
  }
  RowFields row = rowFields(*members, index);
  std::size_t other = 0;
  const Table* spaces = page.site.table("member_space");
  // The space is joined on the member's mid. If no space row matches, spacename and sign stay
  // absent.
  if (firstWith(spaces, "mid", libtext::leadingNumber(row["mid"]), other)) {
    row["spacename"] = std::string(spaces->value(other, "spacename"));
    row["sign"] = std::string(spaces->value(other, "sign"));
  }
  const Table* ranks = page.site.table("arcrank");
  // The rank name comes from the arcrank row whose rank equals the member's rank.
  if (firstWith(ranks, "rank", libtext::leadingNumber(row["rank"]), other)) {
    row["rankname"] = std::string(ranks->value(other, "membername"));
  }
  // A member whose matt is loosely 10 gives empty output, returned before any row count is
  // recorded.
  if (libtext::looseEqualsInt(row["matt"], 10)) return std::string();
  row["spaceurl"] =
      std::string(page.setting("cfg_basehost")) + "/member/index.php?uid=" + row["userid"];
  // An empty face gets the default girl or boy image. The value compared with sex is a byte
  // sequence chosen by the page's charset.
  if (libtext::phpEmpty(row["face"])) {
    const std::string female = page.utf8() ? "\xE5\xA5\xB3" : "\xC5\xAE";
    row["face"] =
        std::string(page.setting("cfg_memberurl")) +
        (row["sex"] == female ? "/templets/images/dfgirl.png" : "/templets/images/dfboy.png");
  }
  TagTemplate inner = fieldTemplate(tpl, i, innerText);
  // Only names that exist in the joined row are assigned, and other inner tags keep their text.
  for (std::size_t k = 0; k < inner.count(); ++k) {
    const auto found = row.find(inner.name(k));
    if (found != row.end()) page.assign(inner, k, found->second);
  }
  page.rows(tpl, i, 1);
  return page.result(inner);
}

}  // namespace tagwright::preview
