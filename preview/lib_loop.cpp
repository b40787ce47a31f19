// lib_loop: the rows of any table, filtered and sorted by the tag's SQL
// fragments, through the block's text.
#include "preview/lib_query.h"
#include "preview/lib_text.h"
#include "preview/tag_libraries.h"
#include "preview/tag_library.h"

namespace tagwright::preview {

// table overrides tablename and `if` overrides ifcase. An empty table name or a blank block gives
// empty output without running a query.
TagValue lib_loop(Page& page, TagTemplate& tpl, std::size_t i) {
  const std::string table = attributeOr(tpl, i, "table", "");
  std::string tableName = attributeOr(tpl, i, "tablename", "");
  const std::string row = attributeOr(tpl, i, "row", "8");
  std::string sort = attributeOr(tpl, i, "sort", "");
  const std::string condition = attributeOr(tpl, i, "if", "");
  std::string ifcase = attributeOr(tpl, i, "ifcase", "");
  const std::string orderway = attributeOr(tpl, i, "orderway", "desc");
  const std::string innerText(libtext::phpTrim(tpl.inner(i)));
  if (!libtext::phpEmpty(table)) tableName = table;
  if (tableName.empty() || innerText.empty()) return std::string();
  if (!condition.empty()) ifcase = condition;
  // orderway takes effect only together with sort. The sort and WHERE fragments are pasted into
  // the SQL as written.
  if (!sort.empty()) sort = " ORDER BY " + sort + " " + orderway + " ";
  if (!ifcase.empty()) ifcase = " WHERE " + ifcase + " ";
  std::string marker;
  const auto rows = libraryQuery(
      page, tpl, i, "SELECT * FROM " + tableName + " " + ifcase + " " + sort + " LIMIT 0," + row,
      marker);
  if (!rows) return marker;
  TagTemplate inner = fieldTemplate(tpl, i, innerText);
  // Every row goes through the block with `rowsThroughInner`, and the result is the tag's output.
  std::string out = rowsThroughInner(page, inner, *rows, false);
  page.rows(tpl, i, rows->size());
  return out;
}

}  // namespace tagwright::preview
