// lib_sonchannel: the children of the page's column, or `nosonmsg` on a
// page without one.
#include "preview/cms_urls.h"
#include "preview/lib_columns.h"
#include "preview/lib_query.h"
#include "preview/tag_libraries.h"
#include "preview/tag_library.h"

namespace tagwright::preview {

// Queries the child columns of page.typeId, then lays the rows out as a grid through
// layOutColumns. Each cell gets typelink and typeurl from oneTypeUrl before fillColumnRow renders
// it.
TagValue lib_sonchannel(Page& page, TagTemplate& tpl, std::size_t i) {
  const std::string line = attributeOr(tpl, i, "row", "100");
  const std::string col = attributeOr(tpl, i, "col", "1");
  // $_sys_globals['typeid']: the column the page class set first.
  if (page.typeId == 0) return std::string(tpl.attribute(i, "nosonmsg"));
  // The row text goes into the LIMIT as written and is also passed to layOutColumns, which decides
  // whether it can be looped over.
  const std::string sql = "SELECT " + std::string(kColumnFields) +
                          " FROM `#@__arctype` WHERE reid='" + std::to_string(page.typeId) +
                          "' AND ishidden<>1 ORDER BY sortrank ASC LIMIT 0," + line;
  TagTemplate inner = fieldTemplate(tpl, i, std::string(tpl.inner(i)));
  std::string marker;
  auto rows = libraryQuery(page, tpl, i, sql, marker);
  if (!rows) return marker;
  auto cell = [&](std::size_t k) {
    // Copied per cell, so the URL fields added here leave the query rows unchanged.
    Row row = (*rows)[k];
    row["typelink"] = row["typeurl"] = oneTypeUrl(page.site, row);
    return fillColumnRow(page, inner, row);
  };
  std::string out;
  if (!layOutColumns(line, col, rows->size(), cell, out)) {
    return page.unrendered(tpl, i, "row or col is not a number the CMS loops over");
  }
  // Counts the query rows, whatever col is.
  page.rows(tpl, i, rows->size());
  return out;
}

}  // namespace tagwright::preview
