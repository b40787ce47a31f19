// lib_type: one column's row through the block's text (its address as
// [field:typelink] and [field:typeurl]).
#include "preview/cms_urls.h"
#include "preview/lib_columns.h"
#include "preview/lib_query.h"
#include "preview/lib_text.h"
#include "preview/tag_libraries.h"
#include "preview/tag_library.h"

namespace tagwright::preview {

// Resolves the column id, reads that column's arctype row through libraryQuery, and fills the
// inner text with the row's fields; when the inner text is blank it uses the site's
// part_type_list.htm, or else a built-in link to the column.
TagValue lib_type(Page& page, TagTemplate& tpl, std::size_t i) {
  std::string typeId = attributeOr(tpl, i, "typeid", "0");
  std::string innerText(libtext::phpTrim(tpl.inner(i)));
  // A typeid that equals 0 under PHP 8's loose comparison falls back to the page's own column id,
  // then to the typeid environment value, and is otherwise empty.
  if (libtext::looseEqualsInt(typeId, 0)) {
    const auto id = page.typeInfos.find("id");
    if (id != page.typeInfos.end()) {
      typeId = id->second;
    } else {
      const auto env = page.envs.find("typeid");
      typeId = env == page.envs.end() ? "" : env->second;
    }
  }
  if (libtext::phpEmpty(typeId)) return TagValue();
  std::string marker;
  const auto rows = libraryQuery(
      page, tpl, i,
      "SELECT " + std::string(kColumnFields) + " FROM `#@__arctype` WHERE id='" + typeId + "' ",
      marker);
  // When the query does not run, `marker` holds the text that stands in for the tag.
  if (!rows) return marker;
  if (rows->empty()) return TagValue();
  if (innerText.empty()) {
    innerText = systemTemplate(page, "part_type_list.htm")
                    .value_or("<a href=\"[field:typelink /]\">[field:typename /]</a>");
  }
  TagTemplate inner = fieldTemplate(tpl, i, innerText);
  // `if(!is_array($dtp->CTags)) return ''`: a text without a [field:] tag.
  if (inner.count() == 0) return TagValue();
  Row row = rows->front();
  // Both address fields get the same URL, computed once by oneTypeUrl from the row.
  row["typelink"] = row["typeurl"] = oneTypeUrl(page.site, row);
  // Records that this tag produced one row in the page report.
  page.rows(tpl, i, 1);
  return fillColumnRow(page, inner, row);
}

}  // namespace tagwright::preview
