// lib_likearticle: the documents related to the page's document by its
// keywords, in its column and the columns under it.
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "preview/arclist_query.h"
#include "preview/arclist_rows.h"
#include "preview/cms_date.h"
#include "preview/lib_query.h"
#include "preview/lib_text.h"
#include "preview/site_charset.h"
#include "preview/tag_libraries.h"
#include "preview/tag_library.h"

namespace tagwright::preview {

namespace {

using libtext::phpEmpty;
using libtext::phpTrim;

// A field the page does not have reads as an empty text.
std::string pageField(const Page& page, std::string_view name) {
  const auto found = page.fields.find(name);
  return found == page.fields.end() ? std::string() : found->second;
}

// The column ORDER BY sorts on for orderby= (compared as written), "" for
// rand().
std::string_view orderColumn(std::string_view orderby) {
  struct Word {
    std::string_view word, column;
  };
  static constexpr Word kWords[] = {
      {"hot", "click"},
      {"click", "click"},
      {"sortrank", "sortrank"},
      {"pubdate", "sortrank"},
      {"id", "id"},
      {"near", "id"},
      {"lastpost", "lastpost"},
      {"scores", "scores"},
      {"senddate", "senddate"},
      {"weight", "weight"},
      {"goodpost", "goodpost"},
      {"badpost", "badpost"},
      {"rand", ""},
  };
  for (const Word& w : kWords) {
    if (w.word == orderby) return w.column;
  }
  return "sortrank";
}

// What the SELECT asks for.
struct Related {
  std::vector<std::string> keywords;  // CONCAT(arc.keywords,' ',arc.title) LIKE '%k%', any
  bool byType = false;                // arc.typeid IN (...) AND arc.id<>arcid
  // Column ids held as numbers, matched against each row's typeid taken as a number.
  std::set<double> types;
  std::string arcId;
  std::string_view orderBy;
  // Sort by distance from the page's document id instead of by the column's value; orderway is
  // then ignored.
  bool nearest = false;
  bool descending = true;
  // The LIMIT's row count; selectRelated stops once it has this many rows.
  std::size_t count = 0;
};

// Why the SELECT cannot be given as the CMS gives it.
struct Refusal {
  // A fatal refusal stops the page; a non-fatal one only leaves the tag unrendered.
  bool fatal = false;
  std::string why;
};

// Fills `query` from the attributes and the page's fields. An empty `why` in the result means the
// SELECT can be run.
Refusal buildQuery(Page& page, const TagTemplate& tpl, std::size_t i, Related& query) {
  // $refObj->Typelink is not the page's TypeLink (PHP's names of members
  // are case-sensitive), so the column's parent is never taken.
  std::string typeId = attributeOr(tpl, i, "mytypeid", "0");
  // An empty mytypeid, which includes the default "0", takes the page's typeid. If that is empty
  // too, the value becomes "0", which still counts as empty, so no column filter is applied.
  if (phpEmpty(typeId)) {
    typeId = pageField(page, "typeid");
    if (phpEmpty(typeId)) typeId = "0";
  }
  IdList types;
  if (!phpEmpty(typeId)) {
    // A single id expands to that column and the columns under it; a comma list is used as
    // written.
    types = typeId.find(',') == std::string::npos ? sonIds(page.site, typeId)
                                                  : IdList{libtext::explode(typeId, ',')};
  }
  const std::string keywords = pageField(page, "keywords");
  if (!phpEmpty(keywords)) {
    // At most three non-blank keywords are kept, in order, and blank pieces do not count toward
    // the three.
    for (const std::string& word : libtext::explode(phpTrim(keywords), ',')) {
      if (query.keywords.size() == 3) break;
      if (phpTrim(word).empty()) continue;
      // A keyword containing %, _ or a backslash leaves the tag unrendered rather than failing the
      // page.
      if (word.find_first_of("%_\\") != std::string::npos) {
        return {false, "the keyword '" + word + "' is a LIKE pattern the engine does not match"};
      }
      query.keywords.push_back(word);
    }
  }
  query.arcId = phpEmpty(pageField(page, "id")) ? "0" : pageField(page, "aid");
  if (!phpEmpty(typeId)) {
    query.byType = true;
    // If the column ids or the document id are not numbers the database accepts, the SELECT fails,
    // so the refusal is fatal.
    if (!numbersOf(types, query.types) || !sqlNumberLiteral(query.arcId)) {
      return {true, "the SELECT fails: typeid IN (" + typeId + ") AND arc.id<>" + query.arcId};
    }
  } else if (query.keywords.empty()) {
    return {true, "the SELECT fails: the page has no keywords and no column"};
  }

  const std::string orderby = attributeOr(tpl, i, "orderby", "");
  query.orderBy = orderColumn(orderby);
  if (query.orderBy.empty()) return {false, "orderby='rand' gives the rows in a random order"};
  query.nearest = orderby == "near";
  if (!query.nearest) {
    const std::string way = attributeOr(tpl, i, "orderway", "desc");
    std::string lower(phpTrim(way));
    // The direction is lowercased as ASCII after trimming. An empty value or "asc" sorts
    // ascending, and " DESC " becomes "desc" and sorts descending. Any other word is fatal.
    for (char& c : lower) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower.empty() || lower == "asc") {
      query.descending = false;
    } else if (lower != "desc") {
      return {true, "orderway='" + way + "' makes a SELECT the database refuses"};
    }
  }
  std::size_t offset = 0;
  const std::string row = attributeOr(tpl, i, "row", "12");
  // parseLimit reads the whole "0,row" text and sets `count`. The offset it returns is not used
  // afterwards.
  if (!parseLimit("0," + row, offset, query.count)) {
    return {true, "the SELECT fails: LIMIT 0, " + row};
  }
  return {};
}

// The archives rows the SELECT gives, in order.
std::vector<std::size_t> selectRelated(const SiteData& site, const Related& query) {
  std::vector<std::pair<double, std::size_t>> keyed;
  const Table* archives = site.table("archives");
  if (archives == nullptr) return {};
  const std::size_t keyColumn = archives->column(query.orderBy);
  const double arcId = sqlNumber(query.arcId);
  for (std::size_t r = 0; r < archives->rows.size(); ++r) {
    if (!(sqlNumber(archives->value(r, "arcrank")) > -1)) continue;
    if (!query.keywords.empty()) {
      const std::string text = std::string(archives->value(r, "keywords")) + " " +
                               std::string(archives->value(r, "title"));
      if (std::none_of(query.keywords.begin(), query.keywords.end(),
                       [&](const std::string& k) { return sqlContains(text, k); })) {
        continue;
      }
    }
    const double id = sqlNumber(archives->value(r, "id"));
    if (query.byType &&
        (query.types.count(sqlNumber(archives->value(r, "typeid"))) == 0 || id == arcId)) {
      continue;
    }
    // With no such sort column every key is 0, so the stable sort leaves the table's order.
    double key = keyColumn == kNoColumn ? 0 : sqlNumber(archives->rows[r][keyColumn]);
    // For "near", the key is the distance from the page's id: with arcId 10, ids 7 and 12 get keys
    // 3 and 2, so id 12 comes first.
    if (query.nearest) key = std::fabs(key - arcId);
    keyed.emplace_back(key, r);
  }
  // Ties keep the table's order, as the database's scan gives them.
  const bool descending = !query.nearest && query.descending;
  std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto& a, const auto& b) {
    return descending ? a.first > b.first : a.first < b.first;
  });
  std::vector<std::size_t> rows;
  // Only the first `count` sorted rows are kept.
  for (std::size_t k = 0; k < keyed.size() && rows.size() < query.count; ++k) {
    rows.push_back(keyed[k].second);
  }
  return rows;
}

}  // namespace

TagValue lib_likearticle(Page& page, TagTemplate& tpl, std::size_t i) {
  std::string tableWidth = attributeOr(tpl, i, "tablewidth", "100");
  if (phpEmpty(tableWidth)) tableWidth = "100";
  const std::string colText = attributeOr(tpl, i, "col", "1");
  double col = 1;
  // col must read as a non-zero number. An empty col stays 1.
  if (!phpEmpty(colText)) {
    const std::optional<double> number = libtext::arithmeticNumber(colText);
    if (!number || *number == 0) {
      page.fatal(tpl, i,
                 "col='" + colText + "' stops PHP where the list's column width is worked out");
      return std::string();
    }
    col = *number;
  }
  // Each cell's width is ceil(100/col) percent: col 3 gives "34%".
  const std::string colWidth = std::to_string(static_cast<long long>(std::ceil(100 / col))) + "%";
  tableWidth += "%";

  Related query;
  const Refusal refusal = buildQuery(page, tpl, i, query);
  if (!refusal.why.empty()) {
    if (!refusal.fatal) return page.unrendered(tpl, i, refusal.why);
    page.fatal(tpl, i, refusal.why);
    return std::string();
  }
  const std::vector<std::size_t> rows = selectRelated(page.site, query);

  // A blank block falls back to the built-in arclist part, converted when the page is not UTF-8.
  std::string innerText(phpTrim(tpl.inner(i)));
  if (innerText.empty()) {
    innerText = std::string(kPartArclist);
    if (!page.utf8()) innerText = gbkWithReferences(innerText);
  }
  const long long titleLen = phpLeadingInt(attributeOr(tpl, i, "titlelen", "28"));
  const long long infoLen = phpLeadingInt(attributeOr(tpl, i, "infolen", "150"));
  const std::string imgWidth = attributeOr(tpl, i, "imgwidth", "120");
  const std::string imgHeight = attributeOr(tpl, i, "imgheight", "90");
  const double line = static_cast<double>(query.count);
  // The check caps the cell count at ceil(line/col) × ceil(col). For example, row 12 with col 3
  // makes 4 × 3 = 12 cells.
  if (col > 1 && std::ceil(line / col) * std::ceil(col) > 1e6) {
    return page.unrendered(tpl, i, "the table of row and col is too large to make");
  }

  std::string list;
  if (col > 1)
    list = "<table width='" + tableWidth + "' border='0' cellspacing='0' cellpadding='0'>\r\n";
  TagTemplate inner = fieldTemplate(tpl, i, innerText);
  const RowPlan plan = rowPlan(page.site, rowNamesFor(inner));
  // autoindex starts at 0 and is set to the 1-based count of each row just before that row's text
  // is made.
  page.setGlobal("autoindex", PhpValue::integer(0));
  long long autoIndex = 0;
  std::size_t next = 0;
  const AddFields noAddon;
  for (double k = 0; k < line; ++k) {
    // Past the rows a one-column list gains nothing, a table empty cells.
    if (col <= 1 && next >= rows.size()) break;
    if (col > 1) list += "<tr>\r\n";
    for (double j = 0; j < col; ++j) {
      if (col > 1) list += "    <td width='" + colWidth + "'>\r\n";
      if (next < rows.size()) {
        Row fields = joinedRow(page.site, rows[next++], noAddon, plan);
        std::string unsure;
        // If a row's fields cannot be filled as the CMS fills them, the whole tag is left
        // unrendered, even partway through the list.
        if (!addRowFields(page, fields, titleLen, infoLen, imgWidth, imgHeight, unsure)) {
          return page.unrendered(tpl, i, unsure);
        }
        assignRow(page, inner, fields, true);
        page.setGlobal("autoindex", PhpValue::integer(++autoIndex));
        list += page.result(inner) + "\r\n";
      }
      if (col > 1) list += "    </td>\r\n";
    }
    if (col > 1) k += col - 1;
    if (col > 1) list += "    </tr>\r\n";
  }
  if (col > 1) list += "    </table>\r\n";
  // `next` counts only the documents actually used, not the empty cells.
  page.rows(tpl, i, next);
  return list;
}

}  // namespace tagwright::preview
