// lib_sql: a SELECT the template writes, with ~field~ taking the page's
// fields, through the block's text.
#include <memory>

#include "preview/lib_query.h"
#include "preview/lib_text.h"
#include "preview/tag_libraries.h"
#include "preview/tag_library.h"

namespace tagwright::preview {

namespace {

bool isAlnum(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Each ~name~ of a field the page has becomes the field's value quoted, as
// preg_match_all then str_replace do (one match after another, left to right).
std::string withFields(const Page& page, std::string sql) {
  std::vector<std::string> names;
  for (std::size_t at = 0; at < sql.size();) {
    if (sql[at] != '~') {
      ++at;
      continue;
    }
    std::size_t end = at + 1;
    while (end < sql.size() && isAlnum(sql[end])) ++end;
    if (end > at + 1 && end < sql.size() && sql[end] == '~') {
      names.push_back(sql.substr(at + 1, end - at - 1));
      at = end + 1;
    } else {
      ++at;
    }
  }
  for (const std::string& name : names) {
    const auto found = page.fields.find(name);
    if (found == page.fields.end()) continue;
    const std::string from = "~" + name + "~";
    const std::string to = "'" + libtext::addSlashes(found->second) + "'";
    std::string out;
    std::size_t at = 0;
    for (std::size_t hit = sql.find(from); hit != std::string::npos; hit = sql.find(from, at)) {
      out.append(sql, at, hit - at);
      out += to;
      at = hit + from.size();
    }
    out.append(sql, at, std::string::npos);
    sql = std::move(out);
  }
  return sql;
}

}  // namespace

TagValue lib_sql(Page& page, TagTemplate& tpl, std::size_t i) {
  std::string sql = attributeOr(tpl, i, "sql", "appname");
  if (tpl.hasAttribute(i, "appname") && !libtext::phpEmpty(tpl.attribute(i, "appname")) &&
      tpl.attribute(i, "appname") != "default") {
    return page.unrendered(tpl, i, "appname names another database (data/tag/sql.inc.php)");
  }
  sql = withFields(page, std::move(sql));
  const std::string innerText(libtext::phpTrim(tpl.inner(i)));
  if (sql.empty() || innerText.empty()) return std::string();
  std::string marker;
  const auto rows = libraryQuery(page, tpl, i, sql, marker);
  if (!rows) return marker;
  TagTemplate inner = fieldTemplate(tpl, i, innerText);
  std::string out = rowsThroughInner(page, inner, *rows, true);
  page.rows(tpl, i, rows->size());
  return out;
}

}  // namespace tagwright::preview
