// lib_tag: the site's tags (dede_tagindex) by one of its counts, or on an
// article page the article's own tags.
#include "preview/lib_query.h"
#include "preview/lib_text.h"
#include "preview/tag_libraries.h"
#include "preview/tag_library.h"

namespace tagwright::preview {

// Chooses a WHERE clause from the article's taglist or from typeid, and an ORDER BY from sort. It
// then renders each tagindex row with derived keyword, escaped tag, link and highlight fields.
TagValue lib_tag(Page& page, TagTemplate& tpl, std::size_t i) {
  const std::string row = attributeOr(tpl, i, "row", "30");
  const std::string sort = attributeOr(tpl, i, "sort", "new");
  const std::string getall = attributeOr(tpl, i, "getall", "0");
  const std::string typeId = attributeOr(tpl, i, "typeid", "0");
  std::string innerText(tpl.inner(i));
  if (libtext::phpTrim(innerText).empty()) {
    const auto fallback = systemTemplate(page, "tag_one.htm");
    if (!fallback) return page.unrendered(tpl, i, "templets/system/tag_one.htm is not available");
    innerText = *fallback;
  }
  std::string marker;
  std::string addSql;
  const auto aid = page.fields.find("aid");
  // The article's own tags are used only when getall is loosely 0, the page has a tags field, and
  // aid is neither empty nor "0".
  if (libtext::looseEqualsInt(getall, 0) && page.fields.count("tags") != 0 &&
      aid != page.fields.end() && !libtext::phpEmpty(aid->second)) {
    const auto tids = libraryQuery(
        page, tpl, i, "SELECT tid FROM `#@__taglist` WHERE aid = '" + aid->second + "' ", marker);
    if (!tids) return marker;
    std::string ids;
    for (const RowFields& tid : *tids) ids += (ids.empty() ? "" : ",") + tid.at("tid");
    // An article with no taglist rows renders nothing, and the tagindex query is skipped.
    if (ids.empty()) return std::string();
    addSql = " WHERE id IN(" + ids + ") ";
  } else if (!libtext::phpEmpty(typeId)) {
    addSql = " WHERE typeid='" + typeId + "' ";
  }
  // A sort value that is not listed keeps addtime DESC.
  std::string orderBy = "addtime DESC  ";
  if (sort == "rand") {
    orderBy = "rand() ";
  } else if (sort == "week") {
    orderBy = " weekcc DESC ";
  } else if (sort == "month") {
    orderBy = " monthcc DESC ";
  } else if (sort == "hot") {
    orderBy = " count DESC ";
  } else if (sort == "total") {
    orderBy = " total DESC ";
  }
  const auto rows = libraryQuery(
      page, tpl, i,
      "SELECT * FROM `#@__tagindex` " + addSql + " ORDER BY " + orderBy + " LIMIT 0," + row,
      marker);
  if (!rows) return marker;
  TagTemplate inner = fieldTemplate(tpl, i, innerText);
  bool noted = false;
  std::string out;
  for (RowFields fields : *rows) {
    // keyword keeps the raw tag. tag becomes its HTML-escaped form, which is "" for invalid UTF-8
    // on a UTF-8 site, and link URL-encodes the raw keyword.
    fields["keyword"] = fields["tag"];
    fields["tag"] = libtext::htmlSpecialChars(fields["keyword"], page.utf8());
    fields["link"] = std::string(page.setting("cfg_cmsurl")) + "/tags.php?/" +
                     libtext::urlEncode(fields["keyword"]) + "/";
    // The CMS draws highlight at random from a pair; the lower one is shown.
    const auto number = [&fields](const char* name) {
      return libtext::leadingNumber(fields[name]);
    };
    // For example, monthcc 1200 gives "3"; monthcc 50, weekcc 10 and count 4000 give "5"; anything
    // lower gives "1".
    fields["highlight"] = number("monthcc") > 1000 || number("weekcc") > 300 ? "3"
                          : number("count") > 3000                           ? "5"
                                                                             : "1";
    for (std::size_t k = 0; k < inner.count(); ++k) {
      const auto found = fields.find(inner.name(k));
      if (found == fields.end()) continue;
      // The note is made once per tag, at the first inner field named highlight that is assigned.
      if (found->first == "highlight" && !noted) {
        page.unrendered(inner, k, "the CMS picks highlight at random from two values");
        noted = true;
      }
      page.assign(inner, k, found->second);
    }
    out += page.result(inner);
  }
  page.rows(tpl, i, rows->size());
  return out;
}

}  // namespace tagwright::preview
