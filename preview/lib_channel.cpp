// lib_channel: a list of columns (the top ones, a column's children, or its
// siblings), the current one written with `currentstyle`. The cacheid block
// is read as a fresh site has it: empty.
#include "preview/cms_urls.h"
#include "preview/lib_columns.h"
#include "preview/lib_query.h"
#include "preview/lib_text.h"
#include "preview/tag_libraries.h"
#include "preview/tag_library.h"

namespace tagwright::preview {

namespace {

// Replaces every non-overlapping occurrence, scanning left to right, so text inserted by `to` is
// never searched again.
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t start = 0;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
    out.append(text, start, at - start);
    out += to;
    start = at + from.size();
  }
  out.append(text, start, std::string::npos);
  return out;
}

// The text of a PHP value that may be null (a column that is not there).
struct Maybe {
  // Defaults to null, the value of a missing column.
  bool null = true;
  std::string text;
};

Maybe fieldOf(const Row& row, std::string_view name) {
  const auto it = row.find(name);
  return it == row.end() ? Maybe{} : Maybe{false, it->second};
}

// `$a == $b` of two database values, either of which may be null.
bool looseEqual(const Maybe& a, const Maybe& b) {
  // A null equals only another null or an empty string, so a null id never equals "0".
  if (a.null || b.null) {
    const Maybe& other = a.null ? b : a;
    return other.null || other.text.empty();
  }
  // Two numeric strings compare as numbers, so "1" equals "01"; otherwise the texts must match
  // exactly.
  const auto x = libtext::numericString(a.text);
  const auto y = libtext::numericString(b.text);
  if (x && y) return *x == *y;
  return a.text == b.text;
}

bool looseZero(const Maybe& v) {
  // A missing value counts as zero, as does any text that loosely equals 0.
  return v.null || libtext::looseEqualsInt(v.text, 0);
}

}  // namespace

TagValue lib_channel(Page& page, TagTemplate& tpl, std::size_t i) {
  const std::string typeIdAtt = attributeOr(tpl, i, "typeid", "0");
  const std::string rowAtt = attributeOr(tpl, i, "row", "100");
  const std::string col = attributeOr(tpl, i, "col", "1");
  std::string type = attributeOr(tpl, i, "type", "son");
  const std::string currentStyle = attributeOr(tpl, i, "currentstyle", "");
  std::string innerText(tpl.inner(i));
  // An empty or "0" row attribute becomes "100", which is also the LIMIT count.
  const std::string line = libtext::phpEmpty(rowAtt) ? "100" : rowAtt;

  Maybe typeId{false, "0"};
  Maybe reid{false, "0"};
  Maybe topId{false, "0"};
  std::string marker;
  // Without a typeid the page's own column is used; on a page with no column, all three stay "0".
  if (libtext::phpEmpty(typeIdAtt)) {
    if (page.typeInfos.count("id") != 0) {
      typeId = fieldOf(page.typeInfos, "id");
      reid = fieldOf(page.typeInfos, "reid");
      topId = fieldOf(page.typeInfos, "topid");
    }
  } else {
    const auto found = libraryQuery(
        page, tpl, i, "SELECT * FROM `#@__arctype` WHERE id='" + typeIdAtt + "' ", marker);
    // A failed query returns the marker libraryQuery filled in as the tag's output.
    if (!found) return marker;
    const Row none;
    // No matching row leaves all three values null.
    const Row& row = found->empty() ? none : found->front();
    typeId = fieldOf(row, "id");
    reid = fieldOf(row, "reid");
    topId = fieldOf(row, "topid");
  }

  // An empty type, or "sun", is read as "son".
  if (type.empty() || type == "sun") type = "son";
  if (innerText.empty()) {
    innerText = systemTemplate(page, "channel_list.htm")
                    .value_or(" | <a href='[field:typelink /]'>[field:typename /]</a>\r\n");
  }
  const std::string select = "SELECT " + std::string(kColumnFields) + " From `#@__arctype` WHERE ";
  const std::string tail = " And ishidden<>1 order by sortrank asc limit 0, " + line + " ";
  std::string sql;
  if (type == "top") {
    sql = select + "reid=0" + tail;
  } else if (type == "son") {
    // son and self need a non-zero column or parent; otherwise the tag gives nothing, as does an
    // unknown type.
    if (looseZero(typeId)) return TagValue();
    sql = select + "reid='" + typeId.text + "'" + tail;
  } else if (type == "self") {
    if (looseZero(reid)) return TagValue();
    sql = select + "reid='" + reid.text + "'" + tail;
  } else {
    return TagValue();
  }
  TagTemplate inner = fieldTemplate(tpl, i, innerText);
  // Child ids are only looked up when the inner text names a rel field.
  const bool needRel = innerText.find(":rel") != std::string::npos;

  auto rows = libraryQuery(page, tpl, i, sql, marker);
  if (!rows) return marker;
  // A column with no children lists its siblings.
  if (type == "son" && !looseZero(reid) && rows->empty()) {
    // A column with no children lists its siblings.
    rows = libraryQuery(page, tpl, i, select + "reid='" + reid.text + "'" + tail, marker);
    if (!rows) return marker;
  }

  page.setGlobal("autoindex", PhpValue::integer(0));
  auto cell = [&](std::size_t k) {
    // The CMS counts the cells after each one is made.
    page.setGlobal("autoindex", PhpValue::integer(static_cast<std::int64_t>(k)));
    Row row = (*rows)[k];
    row["sonids"] = "";
    row["rel"] = "";
    if (needRel) {
      row["sonids"] = sonIdsOf(page.site, row["id"]);
      if (!row["sonids"].empty()) row["rel"] = " rel='dropmenu" + row["id"] + "'";
    }
    const Maybe id = fieldOf(row, "id");
    // A cell is current when its id equals the column's, or when its id is the top id under type
    // top. currentStyle then replaces the inner template for that cell.
    if ((looseEqual(id, typeId) || (looseEqual(topId, id) && type == "top")) &&
        !currentStyle.empty()) {
      const std::string link = oneTypeUrl(page.site, row);
      // The placeholders are replaced in this fixed order: ~rel~, ~id~, ~typelink~, ~typename~.
      std::string text = replaceAll(currentStyle, "~rel~", row["rel"]);
      text = replaceAll(text, "~id~", row["id"]);
      text = replaceAll(text, "~typelink~", link);
      return replaceAll(text, "~typename~", row["typename"]);
    }
    row["typelink"] = row["typeurl"] = oneTypeUrl(page.site, row);
    return fillColumnRow(page, inner, row);
  };
  std::string out;
  // Fails when row or col is not numeric, or when a grid would exceed layOutColumns' cell bound.
  if (!layOutColumns(line, col, rows->size(), cell, out)) {
    return page.unrendered(tpl, i, "row or col is not a number the CMS loops over");
  }
  page.rows(tpl, i, rows->size());
  return out;
}

}  // namespace tagwright::preview
