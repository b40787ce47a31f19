// lib_arclist and lib_arclistDone (arclist.lib.php): the attributes, the
// rows of arclist_query.h, the fields each row gets and the col/pagesize/
// isweight layout of the list.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "preview/arclist_query.h"
#include "preview/arclist_rows.h"
#include "preview/cms_date.h"
#include "preview/cms_urls.h"
#include "preview/lib_text.h"
#include "preview/site_charset.h"
#include "preview/tag_libraries.h"
#include "preview/tag_library.h"

namespace tagwright::preview {

namespace {

using libtext::cnSubstr;
using libtext::phpTrim;

// PHP's empty() for a string: only "" and "0" count. "0.0", " " and "00" are not empty, so attDef
// keeps them.
bool phpEmptyText(std::string_view text) {
  return text.empty() || text == "0";
}

// AttDef($value, $default).
std::string attDef(std::string_view value, std::string_view fallback) {
  // Returns the fallback for "" and "0". For example, titlelen="0" becomes 30 at the caller, not a
  // zero-length title.
  return std::string(phpEmptyText(value) ? fallback : value);
}

// Only ASCII letters fold. Bytes of multibyte text must match exactly.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    auto low = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (low(a[k]) != low(b[k])) return false;
  }
  return true;
}

// Scans every start position. An empty word matches any text, because position 0 already passes
// the size test.
bool containsIgnoringAsciiCase(std::string_view text, std::string_view word) {
  for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
    if (equalsIgnoringAsciiCase(text.substr(at, word.size()), word)) return true;
  }
  return false;
}

// preg_replace('#limit#is', '', $limit).
std::string withoutWordLimit(std::string_view limit) {
  // Drops every case-insensitive "limit" wherever it appears, even inside other words. For
  // example, "LIMIT 0,5" becomes " 0,5", which callers then trim to "0,5".
  std::string out;
  for (std::size_t at = 0; at < limit.size();) {
    if (at + 5 <= limit.size() && equalsIgnoringAsciiCase(limit.substr(at, 5), "limit")) {
      at += 5;
    } else {
      out += limit[at++];
    }
  }
  return out;
}

// ceil(100/$col) as PHP prints it; only used when col > 1, so a whole
// number from 1 to 100.
std::string printedNumber(double value) {
  // Truncates toward zero. The value is already whole after ceil, so this only removes the decimal
  // part that to_string would print for a double.
  return std::to_string(static_cast<long long>(value));
}

// The keyword is matched as plain alternatives; any other pattern is left
// to the database the engine does not have.
bool plainAlternatives(std::string_view keyword) {
  // Rejects regex metacharacters and quotes, including the backslashes addSlashes puts before
  // quotes. Such a keyword is refused, not matched loosely.
  return keyword.find_first_of("\\^$.[]()*+?{}'\"") == std::string_view::npos;
}

// The attributes lib_arclist reads and hands to lib_arclistDone.
struct ArclistCall {
  // All fields are raw attribute texts. Defaults are applied later with attDef, so "" here means
  // "not given".
  std::string tagName, listType, orderby, innerText, titleLen, infoLen, typeId, flag, channelId;
};

// Turns the tag's name aliases into the attributes of the plain arclist call.
ArclistCall readCall(Page& page, const TagTemplate& tpl, std::size_t i) {
  ArclistCall call;
  call.tagName = std::string(tpl.name(i));
  call.channelId = std::string(tpl.attribute(i, "channelid"));
  // imglist and imginfolist force the image type, specart forces channel -1, and coolart forces
  // commend. autolist leaves the type empty. Every other name reads the type attribute.
  if (call.tagName == "imglist" || call.tagName == "imginfolist") {
    call.listType = "image";
  } else if (call.tagName == "specart") {
    call.channelId = "-1";
  } else if (call.tagName == "coolart") {
    call.listType = "commend";
  } else if (call.tagName != "autolist") {
    call.listType = std::string(tpl.attribute(i, "type"));
  }
  // A non-empty sort wins over orderby. hotart defaults to ordering by click only when sort is
  // absent.
  if (!tpl.attribute(i, "sort").empty()) {
    call.orderby = std::string(tpl.attribute(i, "sort"));
  } else if (call.tagName == "hotart") {
    call.orderby = "click";
  } else {
    call.orderby = std::string(tpl.attribute(i, "orderby"));
  }
  call.innerText = std::string(tpl.inner(i));
  // The long attribute names (titlelength, infolength) win whenever they are non-empty.
  call.titleLen =
      std::string(!tpl.attribute(i, "titlelength").empty() ? tpl.attribute(i, "titlelength")
                                                           : tpl.attribute(i, "titlelen"));
  call.infoLen =
      std::string(!tpl.attribute(i, "infolength").empty() ? tpl.attribute(i, "infolength")
                                                          : tpl.attribute(i, "infolen"));
  // A trimmed typeid of "" or "0" falls back to the page's typeid field, then to the typeid env.
  // If neither exists it becomes "", which buildQuery treats as no type filter.
  call.typeId = std::string(phpTrim(tpl.attribute(i, "typeid")));
  if (phpEmptyText(call.typeId)) {
    const auto field = page.fields.find("typeid");
    if (field != page.fields.end()) {
      call.typeId = field->second;
    } else {
      const auto env = page.envs.find("typeid");
      call.typeId = env != page.envs.end() ? env->second : std::string();
    }
  }
  // att wins over flag when both are given.
  call.flag = std::string(tpl.attribute(i, "att").empty() ? tpl.attribute(i, "flag")
                                                          : tpl.attribute(i, "att"));
  return call;
}

// Why the engine cannot give the tag as the CMS does, or "".
struct Refusal {
  // An empty why means the tag can be rendered. fatal decides between page.fatal (true) and
  // leaving the tag unrendered (false).
  bool fatal = false;
  std::string why;
};

// The WHERE and ORDER BY lib_arclistDone builds.
Refusal buildQuery(Page& page, const TagTemplate& tpl, std::size_t i, const ArclistCall& call,
                   const std::string& row, ArclistQuery& query) {
  const std::string idList(tpl.attribute(i, "idlist"));
  const std::string orderby = [&] {
    std::string word = attDef(call.orderby, "default");
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
  }();
  const std::string listType = attDef(call.listType, "all");
  const std::string channelId = attDef(call.channelId, "0");
  std::string att = call.flag;
  // "0" means no flag. Only the shortcuts "1" and "3" are turned into letters; other texts pass
  // through as flag letters.
  if (att == "0") att.clear();
  if (att == "3") att = "f";
  if (att == "1") att = "h";

  const auto aid = page.envs.find("aid");
  // A missing aid env becomes "0", which is a numeric literal, so orderby near can still order by
  // distance from id 0.
  const std::string arcId =
      attDef(aid != page.envs.end() ? std::string_view(aid->second) : std::string_view(), "0");

  // With idlist, every other filter and the LIMIT are skipped. Only the ordering is still built.
  if (!idList.empty()) {
    query.byIdList = true;
    for (const std::string& item : libtext::explode(idList, ','))
      query.idList.items.push_back(item);
  } else {
    std::string keyword(phpTrim(tpl.attribute(i, "keyword")));
    // orderby near on a site with cfg_keyword_like N drops the keyword filter.
    if (orderby == "near" && page.setting("cfg_keyword_like") == "N") keyword.clear();
    if (tpl.attribute(i, "writer") == "this") {
      query.byWriter = true;
      const auto mid = page.fields.find("mid");
      query.writer = mid != page.fields.end() ? mid->second : "0";
    }
    const std::string subday = attDef(tpl.attribute(i, "subday"), "0");
    const std::optional<double> days = libtext::arithmeticNumber(subday);
    if (days && *days > 0) {
      // Rounds now down to UTC midnight, and the double modulo keeps negative times correct. For
      // example, with now=200000, now%86400 is 27200, so midnight is 172800. With subday=1,
      // sentAfter is 86400.
      const std::int64_t midnight = page.options.now - ((page.options.now % 86400) + 86400) % 86400;
      query.bySendDate = true;
      query.sentAfter = midnight - static_cast<std::int64_t>(*days * 24 * 3600);
      // A fractional day count must give whole seconds. subday=0.5 gives 43200 and passes, while
      // 0.00001 gives 0.864 and the tag is left unrendered.
      if (std::floor(*days * 24 * 3600) != *days * 24 * 3600)
        return {false, "subday is not a whole number of seconds"};
    }
    if (!keyword.empty()) {
      // preg_match("/~([A-Za-z0-9]+)~/s"): the first ~word~ names a field.
      for (std::size_t open = keyword.find('~'); open != std::string::npos;
           open = keyword.find('~', open + 1)) {
        std::size_t end = open + 1;
        while (end < keyword.size() && std::isalnum(static_cast<unsigned char>(keyword[end])) != 0)
          ++end;
        // Skips a "~" with no alphanumerics after it or no closing "~". The loop stops at the
        // first well-formed ~word~, whether or not a field of that name exists.
        if (end == open + 1 || end >= keyword.size() || keyword[end] != '~') continue;
        const auto found = page.fields.find(keyword.substr(open + 1, end - open - 1));
        if (found != page.fields.end()) keyword = libtext::addSlashes(found->second);
        break;
      }
      // Commas become alternatives and stray bars are trimmed. For example, a field value ",a,b,"
      // ends as "a|b".
      for (char& c : keyword) {
        if (c == ',') c = '|';
      }
      while (!keyword.empty() && keyword.front() == '|') keyword.erase(keyword.begin());
      while (!keyword.empty() && keyword.back() == '|') keyword.pop_back();
      if (!plainAlternatives(keyword))
        return {false, "keyword is a pattern the engine does not match"};
      query.byKeyword = true;
      query.keyword = keyword;
    }
    // These are case-insensitive substring tests, so type="commend,image" adds both c and p.
    if (containsIgnoringAsciiCase(listType, "commend")) query.flags.push_back("c");
    if (containsIgnoringAsciiCase(listType, "image")) query.flags.push_back("p");
    if (!att.empty()) {
      for (const std::string& f : libtext::explode(att, ',')) query.flags.push_back(f);
    }

    const std::string& typeId = call.typeId;
    // "top", "" and "0" mean no type filter.
    if (!phpEmptyText(typeId) && typeId != "top") {
      query.byType = true;
      // For a comma list, getall="1" or a page without a typeid expands each id to its sons.
      // Otherwise the ids are used as written.
      if (typeId.find(',') != std::string::npos) {
        const auto pageType = page.fields.find("typeid");
        const bool homeLike = pageType == page.fields.end() || phpEmptyText(pageType->second);
        if (tpl.attribute(i, "getall") == "1" || homeLike) {
          for (const std::string& one : libtext::explode(typeId, ',')) {
            IdList sons = sonIds(page.site, one);
            // An id with no sons adds one empty item, keeping the list's shape as in "IN (1,,2)".
            if (sons.items.empty()) sons.items.emplace_back();  // "IN (1,,2)"
            for (std::string& son : sons.items) query.typeIds.items.push_back(std::move(son));
          }
        } else {
          query.typeIds.items = libtext::explode(typeId, ',');
        }
      } else {
        query.typeIds = sonIds(page.site, typeId);
        if (tpl.attribute(i, "cross") == "1") {
          // When cross="1", the tag renders only if the arctype row has cross 0, or cross 2 with
          // an empty crossid. A missing arctype table or row also lets it through.
          const Refusal crossed = [&]() -> Refusal {
            const Table* types = page.site.table("arctype");
            if (types == nullptr) return {};
            for (std::size_t r = 0; r < types->rows.size(); ++r) {
              if (sqlNumber(types->value(r, "id")) != sqlNumber(typeId)) continue;
              const std::string_view cross = types->value(r, "cross");
              if (sqlNumber(cross) == 0 ||
                  (sqlNumber(cross) == 2 && types->value(r, "crossid").empty()))
                return {};
              return {false, "cross columns are not looked up"};
            }
            return {};
          }();
          if (!crossed.why.empty()) return crossed;
        }
      }
      // An empty list keeps one empty item, matching "IN ()", so it selects nothing rather than
      // dropping the filter.
      if (query.typeIds.items.empty()) query.typeIds.items.emplace_back();  // "IN ()"
    }
    const std::string notTypeId(tpl.attribute(i, "notypeid"));
    if (!phpEmptyText(notTypeId)) {
      query.byNotType = true;
      query.notTypeIds = sonIds(page.site, notTypeId);
      // When sonIds yields a single item for a comma list, the list is split on commas instead.
      if (query.notTypeIds.items.size() == 1 && notTypeId.find(',') != std::string::npos) {
        query.notTypeIds.items = libtext::explode(notTypeId, ',');
      }
    }
    if (!phpEmptyText(channelId)) {
      query.byChannel = true;
      query.channel = channelId;
    }
    const std::string noFlag(tpl.attribute(i, "noflag"));
    if (!phpEmptyText(noFlag)) {
      // A single noflag is kept untrimmed. In a comma list, blank entries are dropped.
      if (noFlag.find(',') == std::string::npos) {
        query.noFlags.push_back(noFlag);
      } else {
        for (const std::string& f : libtext::explode(noFlag, ',')) {
          if (!phpTrim(f).empty()) query.noFlags.push_back(f);
        }
      }
    }
  }

  query.order = arclistOrder(orderby);
  if (query.order == ArclistOrder::rand)
    return {false, "orderby='rand' gives the rows in a random order"};
  // near needs a numeric aid, because the database refuses a non-numeric one. That case is fatal.
  if (query.order == ArclistOrder::near) {
    if (!sqlNumberLiteral(arcId))
      return {true, "ORDER BY ABS(arc.id - " + arcId + ") is refused by the database"};
    query.nearId = static_cast<std::int64_t>(sqlNumber(arcId));
  } else {
    // The trimmed orderway is compared to asc or desc ignoring case. Any other word is fatal,
    // since it breaks the SELECT.
    const std::string orderWay = attDef(tpl.attribute(i, "orderway"), "desc");
    const std::string_view way = phpTrim(orderWay);
    if (equalsIgnoringAsciiCase(way, "asc")) {
      query.descending = false;
    } else if (!equalsIgnoringAsciiCase(way, "desc")) {
      return {true, "orderway='" + orderWay + "' makes a SELECT the database refuses"};
    }
  }
  if (!query.byIdList) {
    const std::string limit(phpTrim(withoutWordLimit(tpl.attribute(i, "limit"))));
    // With no limit attribute, the limit is "0,"+row, e.g. "0,10".
    query.limit = limit.empty() ? "0," + row : limit;
  }
  return {};
}

Refusal readAddFields(Page& page, const TagTemplate& tpl, std::size_t i,
                      const std::string& channelId, AddFields& out) {
  const std::string_view addfield = phpTrim(tpl.attribute(i, "addfields"));
  // addfields apply only when channelid is neither "" nor "0". A missing channeltype table or row
  // silently adds nothing.
  if (addfield.empty() || phpEmptyText(channelId)) return {};
  const Table* channels = page.site.table("channeltype");
  if (channels == nullptr) return {};
  for (std::size_t r = 0; r < channels->rows.size(); ++r) {
    if (sqlNumber(channels->value(r, "id")) != sqlNumber(channelId)) continue;
    std::string name(phpTrim(channels->value(r, "addtable")));
    if (name.empty()) return {};
    // The addon table name is taken without "#@__" or the site's prefix, because site tables are
    // keyed by the bare name.
    if (name.rfind("#@__", 0) == 0) {
      name.erase(0, 4);
    } else if (name.rfind(page.site.prefix, 0) == 0) {
      name.erase(0, page.site.prefix.size());
    }
    out.table = page.site.table(name);
    // A missing addon table, or a named column the table lacks, is fatal. Column names are
    // trimmed, so "a, b" reads as a and b.
    if (out.table == nullptr) return {true, "the addon table " + name + " does not exist"};
    for (const std::string& column : libtext::explode(addfield, ',')) {
      const std::string_view trimmed = phpTrim(column);
      if (out.table->column(trimmed) == kNoColumn) {
        return {true, "addfields names " + std::string(trimmed) + ", which the addon table lacks"};
      }
      out.columns.emplace_back(trimmed);
    }
    return {};
  }
  return {};
}

}  // namespace

// Reads the call, builds and runs the query, then renders each row into the inner template. Rows
// are laid out either as plain lines or as a table of col cells per row.
TagValue lib_arclist(Page& page, TagTemplate& tpl, std::size_t i) {
  const ArclistCall call = readCall(page, tpl, i);
  std::string innerText = call.innerText;
  // An empty inner text takes the default part. On non-UTF-8 sites that text is converted to GBK
  // with references. imglist and imginfolist have no held default, so they are left unrendered.
  if (phpTrim(innerText).empty()) {
    if (call.tagName == "imglist" || call.tagName == "imginfolist") {
      return page.unrendered(tpl, i,
                             "the default text of " + call.tagName + " is not held by the engine");
    }
    innerText = std::string(phpTrim(kPartArclist));
    if (!page.utf8()) innerText = gbkWithReferences(innerText);
  }
  innerText = std::string(phpTrim(innerText));

  // Defaults: row 10, titlelen 30, infolen 160, image sizes 120 and pagesize 0. Because attDef
  // also replaces "0", titlelen="0" means 30.
  const std::string row = attDef(tpl.attribute(i, "row"), "10");
  const long long titleLen = phpLeadingInt(attDef(call.titleLen, "30"));
  const long long infoLen = phpLeadingInt(attDef(call.infoLen, "160"));
  const std::string imgWidth = attDef(tpl.attribute(i, "imgwidth"), "120");
  const std::string imgHeight = attDef(tpl.attribute(i, "imgheight"), "120");
  const std::string pageSizeText = attDef(tpl.attribute(i, "pagesize"), "0");
  const double pageSize = libtext::arithmeticNumber(pageSizeText).value_or(0);
  std::string tableWidth(tpl.attribute(i, "tablewidth"));
  if (tableWidth.empty()) tableWidth = "100";
  const std::string colText(tpl.attribute(i, "col"));
  double col = 1;
  // col="0" and an absent col keep one column. A col that does not parse, or parses to zero (like
  // "0.0"), is fatal.
  if (!phpEmptyText(colText)) {
    const std::optional<double> number = libtext::arithmeticNumber(colText);
    if (!number || *number == 0) {
      page.fatal(tpl, i,
                 "col='" + colText + "' stops PHP where the list's column width is worked out");
      return std::string();
    }
    col = *number;
  }
  // For example, col=3 gives ceil(33.33)=34, so each cell gets "34%".
  const std::string colWidth = printedNumber(std::ceil(100 / col)) + "%";
  tableWidth += "%";
  std::string tagId;
  // Paging needs tagid, because it names the list's div.
  if (pageSize > 0) {
    tagId = std::string(tpl.attribute(i, "tagid"));
    if (tagId.empty())
      return page.unrendered(tpl, i, "pagesize without tagid: the CMS names the list by a hash");
  }

  ArclistQuery query;
  // addfields are read only after the query builds without a refusal. A non-fatal refusal leaves
  // the tag unrendered; a fatal one stops with an empty value.
  Refusal refusal = buildQuery(page, tpl, i, call, row, query);
  AddFields add;
  if (refusal.why.empty()) refusal = readAddFields(page, tpl, i, attDef(call.channelId, "0"), add);
  if (!refusal.why.empty()) {
    if (!refusal.fatal) return page.unrendered(tpl, i, refusal.why);
    page.fatal(tpl, i, refusal.why);
    return std::string();
  }
  ArclistSelection selection = selectArclist(page.site, query);
  if (!selection.error.empty()) {
    page.fatal(tpl, i, "the SELECT fails: " + selection.error);
    return std::string();
  }

  // The loop count is row, unless limit has a second number. For example, limit="2,5" gives 5
  // lines, while limit="5" keeps row.
  double line = libtext::arithmeticNumber(row).value_or(0);
  const std::string limitText(phpTrim(withoutWordLimit(tpl.attribute(i, "limit"))));
  if (!limitText.empty()) {
    const std::vector<std::string> parts = libtext::explode(limitText, ',');
    if (parts.size() > 1) line = libtext::arithmeticNumber(parts[1]).value_or(0);
  }
  const bool weighted = [&] {
    std::string word(tpl.attribute(i, "isweight"));
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word == "y";
  }();

  // The CMS loops `row` times even when the rows run out; past them a
  // one-column list gains nothing, a table gains empty cells.
  if (col > 1 && std::ceil(line / col) * std::ceil(col) > 1e6) {
    return page.unrendered(tpl, i, "the table of row and col is too large to make");
  }
  std::string list;
  if (pageSize > 0) list += "    <div id='" + tagId + "'>\r\n";
  if (col > 1)
    list = "<table width='" + tableWidth + "' border='0' cellspacing='0' cellpadding='0'>\r\n";
  TagTemplate inner = fieldTemplate(tpl, i, innerText);
  // Only the fields the inner template names are planned for each joined row.
  const RowPlan plan = rowPlan(page.site, rowNamesFor(inner));
  std::size_t next = 0, given = 0;
  long long autoIndex = 0;
  // autoindex is reset before the loop and set after each row is assigned, so the first row
  // renders with 1.
  page.setGlobal("autoindex", PhpValue::integer(0));
  std::string listStr;
  std::vector<std::pair<double, std::string>> weights;  // weight, the row's text
  for (double k = 0; k < line; ++k) {
    // A one-column list stops once the rows run out. The k>0 test still lets the first pass run
    // with zero rows.
    if (col <= 1 && (next >= selection.rows.size() || col <= 0) && k > 0) break;
    if (col > 1) list += "<tr>\r\n";
    for (double j = 0; j < col; ++j) {
      if (col > 1) list += "    <td width='" + colWidth + "'>\r\n";
      if (next < selection.rows.size()) {
        // Rows are used in selection order. Table cells past the last row get only their td
        // wrapper.
        Row fields = joinedRow(page.site, selection.rows[next++], add, plan);
        ++given;
        std::string unsure;
        // One row whose fields cannot be worked out leaves the whole tag unrendered.
        if (!addRowFields(page, fields, titleLen, infoLen, imgWidth, imgHeight, unsure)) {
          return page.unrendered(tpl, i, unsure);
        }
        assignRow(page, inner, fields, true);
        ++autoIndex;
        page.setGlobal("autoindex", PhpValue::integer(autoIndex));
        const double weight = sqlNumber(rowField(fields, "weight"));
        // With pagesize, rows past it still count toward given and autoindex, but are not rendered
        // into the list.
        if (pageSize > 0 && static_cast<double>(autoIndex) > pageSize) {
          weights.emplace_back(weight, std::string());
        } else {
          listStr = page.result(inner);
          list += listStr + "\r\n";
        }
        weights.emplace_back(weight, listStr);
      }
      // With isweight='y', list is rebuilt after each cell from the weights gathered so far. They
      // are sorted ascending, with ties kept in arrival order, and afterwards list holds only the
      // joined texts.
      if (weighted) {
        // list_sort_by: asort on the weights (stable), the texts joined.
        std::stable_sort(weights.begin(), weights.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        list.clear();
        for (const auto& entry : weights) list += entry.second;
      }
      if (col > 1) list += "    </td>\r\n";
    }
    // Each table row uses up col lines. For example, with line=10 and col=3, k takes the values 0,
    // 3, 6 and 9, giving 4 rows and 12 cells.
    if (col > 1) k += col - 1;
    if (col > 1) list += "    </tr>\r\n";
  }
  if (col > 1) list += "    </table>\r\n";
  if (pageSize > 0) list += "    </div>\r\n";
  // Reports how many selected rows were rendered or counted, not how many cells were made.
  page.rows(tpl, i, given);
  return list;
}

}  // namespace tagwright::preview
