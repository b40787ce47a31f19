// lib_likesgpage: the single pages that share the page's likeid, the page
// itself marked as the current one.
#include "preview/lib_query.h"
#include "preview/lib_text.h"
#include "preview/php_value.h"
#include "preview/tag_libraries.h"
#include "preview/tag_library.h"

namespace tagwright::preview {

namespace {

std::string fieldOr(const Page& page, std::string_view name, std::string_view fallback) {
  const auto found = page.fields.find(name);
  return found == page.fields.end() ? std::string(fallback) : found->second;
}

}  // namespace

TagValue lib_likesgpage(Page& page, TagTemplate& tpl, std::size_t i) {
  const std::string row = attributeOr(tpl, i, "row", "8");
  std::string innerText(libtext::phpTrim(tpl.inner(i)));
  if (innerText.empty()) {
    const auto fallback = systemTemplate(page, "part_likesgpage.htm");
    if (!fallback) {
      return page.unrendered(tpl, i, "templets/system/part_likesgpage.htm is not at hand");
    }
    innerText = *fallback;
  }
  const std::string aid = fieldOr(page, "aid", "0");
  std::string likeId = fieldOr(page, "likeid", "");
  if (libtext::phpEmpty(likeId)) likeId = "all";
  std::string marker;
  const auto rows = libraryQuery(page, tpl, i,
                                 "SELECT aid,title,filename FROM `#@__sgpage` WHERE likeid LIKE '" +
                                     likeId + "' LIMIT 0," + row,
                                 marker);
  if (!rows) return marker;
  TagTemplate inner = fieldTemplate(tpl, i, innerText);
  const std::string cmsUrl(page.setting("cfg_cmsurl"));
  std::string out;
  for (RowFields fields : *rows) {
    // $aid != $row['aid']: PHP's loose comparison of the two texts.
    if (!looseEquals(PhpValue::string(aid), PhpValue::string(fields["aid"]))) {
      fields["url"] = cmsUrl + "/" + fields["filename"];
      // Fields that are empty keep the value the last page gave them.
      assignRow(page, inner, fields, false, true);
      out += page.result(inner);
    } else {
      out += "<dd class=\"cur\"><span>" + fields["title"] + "</span></dd>";
    }
  }
  page.rows(tpl, i, rows->size());
  return out;
}

}  // namespace tagwright::preview
