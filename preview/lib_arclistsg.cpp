// lib_arclistsg: the documents of a channel kept in one table of its own
// (分类信息 and the other single-table models), from that table joined to
// arctype.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "preview/arclist_query.h"
#include "preview/cms_date.h"
#include "preview/cms_urls.h"
#include "preview/lib_query.h"
#include "preview/lib_text.h"
#include "preview/site_charset.h"
#include "preview/tag_libraries.h"
#include "preview/tag_library.h"

namespace tagwright::preview {

namespace {

using libtext::phpTrim;

// templets/system/part_arclistsg.htm of V5.7.88 (no line end).
constexpr std::string_view kPartArclistsg =
    "\xC2\xB7<a href=\"[field:arcurl/]\">[field:title/]</a><br />";

// The arctype columns the SELECT joins.
constexpr std::string_view kTypeColumns[] = {"typedir",  "typename",  "isdefault", "defaultname",
                                             "namerule", "namerule2", "ispart",    "moresite",
                                             "siteurl",  "sitepath"};

// Lowercases byte by byte through unsigned char, so bytes above 127 (GBK or UTF-8) reach
// std::tolower as valid values and, in the C locale, come out unchanged.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// `$text > 0` in PHP 8: a number compares as one, any other text as text
// with "0".
bool phpAboveZero(std::string_view text) {
  // A numeric string such as "2" or " 1.5" is compared as a number; other text is compared
  // bytewise with "0", so "abc" counts as above zero and "" does not.
  if (auto number = libtext::numericString(text)) return *number > 0;
  return std::string_view(text) > std::string_view("0");
}

// A missing name gives an empty string, which the callers then test with phpEmpty.
std::string envOr(const Page& page, std::string_view name) {
  const auto found = page.envs.find(name);
  return found == page.envs.end() ? std::string() : found->second;
}

// The table a name of channeltype's addtable names (with or without the
// site's prefix).
const Table* addonTable(const SiteData& site, std::string name) {
  // "#@__" is the CMS's placeholder for the table prefix, so both "#@__addoninfos" and a name with
  // the site's real prefix reach the same bare table name; any other name is looked up as it
  // stands.
  if (name.rfind("#@__", 0) == 0) {
    name.erase(0, 4);
  } else if (!site.prefix.empty() && name.rfind(site.prefix, 0) == 0) {
    name.erase(0, site.prefix.size());
  }
  return site.table(name);
}

// What lib_arclistsg asks the database for.
struct SgQuery {
  // Set by buildQuery once the channel's addtable is found; selectRows and madeRow dereference it,
  // so they run only after buildQuery returned no refusal.
  const Table* table = nullptr;
  std::vector<std::string> columns;  // the addon table's columns selected, as keys
  bool byIdList = false;             // WHERE arc.aid IN (...), no other condition
  // Numeric aids from the idlist attribute; a set, so duplicates in the attribute collapse into
  // one.
  std::set<double> idList;
  bool joinOnly = false;  // no WHERE: arcrank > -1 joins the column, keeps every row
  bool bySendDate = false;
  // Unix time a row's senddate must exceed; only read when bySendDate is set.
  double sentAfter = 0;
  // Each flag must be in the row's comma-separated flag column; all of them must match.
  std::vector<std::string> flags;
  bool byType = false;
  std::set<double> types;
  bool byChannel = false;
  double channel = 0;
  // Stays "aid" unless sort names hot/click ("click") or near ("id").
  std::string orderColumn = "aid";
  bool nearest = false;
  double nearId = 0;
  bool descending = true;
  // From LIMIT: rows skipped after sorting, then the most kept.
  std::size_t offset = 0, count = 0;
};

struct Refusal {
  // A fatal refusal stops the page through page.fatal; a non-fatal one leaves the tag unrendered
  // with `why` as the reason.
  bool fatal = false;
  std::string why;
  std::string returned;  // the library's own answer ("No addtable info!")
};

// Mirrors the library's steps in order and stops at the first one that cannot be reproduced. A
// Refusal with only `returned` set is the tag's literal output. One with `why` set reports a fatal
// or non-fatal stop. An empty Refusal means `query` is complete. Later steps rely on earlier ones,
// for example `found` being a real row once addTable is non-empty.
Refusal buildQuery(Page& page, const TagTemplate& tpl, std::size_t i, SgQuery& query) {
  std::string typeId = attributeOr(tpl, i, "typeid", "0");
  std::string channelId = attributeOr(tpl, i, "channelid", "0");
  // channelid falls back to the page's environment only when the environment has the key at all.
  // typeid falls back only when the environment's value is itself non-empty.
  if (phpEmpty(channelId) && page.envs.count("channelid") != 0)
    channelId = envOr(page, "channelid");
  if (phpEmpty(typeId) && !phpEmpty(envOr(page, "typeid"))) typeId = envOr(page, "typeid");
  if (phpEmpty(typeId) && phpEmpty(channelId)) return {false, "", "No channel info!"};
  // Without a channel the column's channel is looked up with "WHERE id=",
  // which both tables of the join have: the database refuses it, GetOne
  // gives nothing and the library finds no table.
  if (phpEmpty(channelId)) return {false, "", "No addtable info!"};

  const Table* channels = page.site.table("channeltype");
  std::size_t found = kNoColumn;
  // Ids are compared through sqlNumber, as SQL compares them, so channelid "1" matches a stored
  // "01".
  for (std::size_t r = 0; channels != nullptr && r < channels->rows.size(); ++r) {
    if (sqlNumber(channels->value(r, "id")) == sqlNumber(channelId)) {
      found = r;
      break;
    }
  }
  // A channel with no row, or with a blank addtable, gives the library's own "No addtable info!"
  // text rather than a refusal.
  const std::string addTable(found == kNoColumn ? std::string_view()
                                                : phpTrim(channels->value(found, "addtable")));
  if (addTable.empty()) return {false, "", "No addtable info!"};
  query.table = addonTable(page.site, addTable);
  // An addtable naming a table the site data lacks makes the real SELECT fail, so it is reported
  // as fatal.
  if (query.table == nullptr) return {true, "the table " + addTable + " does not exist", ""};
  const Table& table = *query.table;
  const Table* types = page.site.table("arctype");

  // The columns: aid, typeid and listfields, each named without a table.
  std::vector<std::string> names{"aid", "typeid"};
  // `found` is a real row here, because a missing channel would already have returned at the empty
  // addTable check.
  const std::string_view listFields = channels->value(found, "listfields");
  if (!listFields.empty()) {
    for (const std::string& name : libtext::explode(listFields, ',')) {
      // Duplicate names in listfields are dropped, keeping the first position, so "aid,title,aid"
      // selects aid, typeid, title.
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
  }
  for (const std::string& name : names) {
    const std::string column(phpTrim(name));
    const bool inTable = table.column(column) != kNoColumn;
    const bool inTypes = types != nullptr && types->column(column) != kNoColumn;
    // A name in neither table makes the SELECT fail. A name also found in arctype is left
    // unrendered instead of guessing which table's value the join returns.
    if (!inTable && !inTypes) {
      return {true, "the SELECT fails: " + addTable + " has no column '" + column + "'", ""};
    }
    if (inTypes) return {false, "listfields names " + column + ", a column of arctype too", ""};
    query.columns.push_back(column);
  }
  // senddate is needed whatever listfields says: it becomes pubdate and feeds the subday filter.
  for (std::string_view needed : {"senddate"}) {
    if (table.column(needed) == kNoColumn) {
      return {true,
              "the SELECT fails: " + addTable + " has no column '" + std::string(needed) + "'", ""};
    }
  }

  const std::string idList = attributeOr(tpl, i, "idlist", "");
  if (idList.empty()) {
    const std::string subday = attributeOr(tpl, i, "subday", "0");
    if (phpAboveZero(subday)) {
      const std::optional<double> days = libtext::arithmeticNumber(subday);
      if (!days) return {true, "subday='" + subday + "' stops PHP's arithmetic", ""};
      // Floors `now` to 00:00 UTC of its day, with the double modulo keeping negative times
      // correct. For now = 90000 this gives 86400, and subday = 2 then sets sentAfter to 86400 -
      // 172800 = -86400.
      const double midnight =
          static_cast<double>(page.options.now - ((page.options.now % 86400) + 86400) % 86400);
      query.bySendDate = true;
      query.sentAfter = midnight - *days * 24 * 3600;
    }
    const std::string flag = attributeOr(tpl, i, "flag", "");
    if (!flag.empty()) {
      for (const std::string& f : libtext::explode(flag, ',')) {
        // A quote inside a flag would end the SQL string literal early, so the real SELECT fails.
        if (f.find('\'') != std::string::npos) {
          return {true, "the SELECT fails: flag='" + flag + "' breaks its quotes", ""};
        }
        query.flags.push_back(f);
      }
    }
    if (!phpEmpty(typeId)) {
      IdList ids;
      if (typeId.find(',') != std::string::npos) {
        ids.items = libtext::explode(typeId, ',');
      } else {
        // Cross columns are considered when the environment or the attribute asks for them, unless
        // nocross='1' overrides.
        const bool cross = (page.envs.count("cross") != 0 || tpl.attribute(i, "cross") == "1") &&
                           tpl.attribute(i, "nocross") != "1";
        if (cross && types != nullptr) {
          for (std::size_t r = 0; r < types->rows.size(); ++r) {
            if (sqlNumber(types->value(r, "id")) != sqlNumber(typeId)) continue;
            const double kind = sqlNumber(types->value(r, "cross"));
            // Only a column with cross 0, or cross 2 with no crossid list, can be matched by its
            // subtree alone; other cross settings pull in rows from elsewhere and are not
            // modelled.
            if (!(kind == 0 || (kind == 2 && types->value(r, "crossid").empty()))) {
              return {false, "cross columns are not looked up", ""};
            }
            break;
          }
        }
        ids = sonIds(page.site, typeId);
        // A column with no subtree still gives the IN list one empty item rather than none.
        if (ids.items.empty()) ids.items.emplace_back();
      }
      query.byType = true;
      if (!numbersOf(ids, query.types)) {
        return {true, "the SELECT fails: typeid IN (" + typeId + ")", ""};
      }
    }
    if (!phpEmpty(channelId)) {
      if (table.column("channel") == kNoColumn) {
        return {true, "the SELECT fails: " + addTable + " has no column 'channel'", ""};
      }
      query.byChannel = true;
      query.channel = sqlNumber(channelId);
    }
  } else {
    IdList ids{libtext::explode(idList, ',')};
    // On the home page environment an idlist adds no WHERE at all, so every row of the table is a
    // candidate.
    if (page.arclistEnv == "index") {
      // The home page keeps the SELECT without a WHERE.
      query.joinOnly = true;
    } else {
      query.byIdList = true;
      if (!numbersOf(ids, query.idList)) {
        return {true, "the SELECT fails: arc.aid IN(" + idList + ")", ""};
      }
    }
  }

  // Any sort other than hot, click, near or rand keeps ordering by aid.
  const std::string sort = lower(attributeOr(tpl, i, "sort", "default"));
  if (sort == "hot" || sort == "click") {
    query.orderColumn = "click";
  } else if (sort == "near") {
    query.nearest = true;
    // For near the order key becomes |id - arcid|, and the SELECT fails if the table lacks an id
    // column or arcid is not a number literal.
    query.orderColumn = "id";
    const std::string arcId = attributeOr(tpl, i, "arcid", "0");
    if (table.column("id") == kNoColumn || !sqlNumberLiteral(arcId)) {
      return {true, "the SELECT fails: ORDER BY ABS(arc.id - " + arcId + ")", ""};
    }
    query.nearId = sqlNumber(arcId);
  } else if (sort == "rand") {
    return {false, "sort='rand' gives the rows in a random order", ""};
  }
  if (table.column(query.orderColumn) == kNoColumn) {
    return {true, "the SELECT fails: " + addTable + " has no column '" + query.orderColumn + "'",
            ""};
  }
  if (!query.nearest) {
    const std::string way = attributeOr(tpl, i, "orderway", "desc");
    const std::string word = lower(phpTrim(way));
    // An empty or "asc" orderway sorts ascending. For example, orderway=" ASC " trims and
    // lowercases to "asc".
    if (word.empty() || word == "asc") {
      query.descending = false;
    } else if (word != "desc") {
      return {true, "orderway='" + way + "' makes a SELECT the database refuses", ""};
    }
  }
  std::string limit;
  {
    const std::string given = attributeOr(tpl, i, "limit", "");
    std::string cleaned;
    // Removes every case-insensitive "limit" inside the attribute, so " LIMIT 0,5" becomes " 0,5"
    // and then "0,5" after the trim.
    for (std::size_t at = 0; at < given.size();) {
      if (at + 5 <= given.size() && lower(std::string_view(given).substr(at, 5)) == "limit") {
        at += 5;
      } else {
        cleaned += given[at++];
      }
    }
    limit = std::string(phpTrim(cleaned));
  }
  // With no limit the row attribute sets the count: row=8 gives "0,8".
  if (limit.empty()) limit = "0," + attributeOr(tpl, i, "row", "10");
  if (!parseLimit(limit, query.offset, query.count)) {
    return {true, "the SELECT fails: LIMIT " + limit, ""};
  }
  return {};
}

// The rows of the addon table the SELECT gives, in order, each with
// whether its column was joined.
std::vector<std::pair<std::size_t, bool>> selectRows(const SgQuery& query) {
  const Table& table = *query.table;
  std::vector<std::pair<double, std::pair<std::size_t, bool>>> keyed;
  const std::size_t keyColumn = table.column(query.orderColumn);
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    // arcrank above -1 marks a row as one the join keeps. joinOnly keeps every row anyway but
    // records which rows got their arctype columns.
    const bool ranked = sqlNumber(table.value(r, "arcrank")) > -1;
    if (query.byIdList) {
      // An idlist filters on aid alone, with no rank, date, flag, type or channel test.
      if (query.idList.count(sqlNumber(table.value(r, "aid"))) == 0) continue;
    } else if (!query.joinOnly) {
      if (query.bySendDate && !(sqlNumber(table.value(r, "senddate")) > query.sentAfter)) continue;
      const std::string_view flag = table.value(r, "flag");
      if (!std::all_of(query.flags.begin(), query.flags.end(),
                       [&](const std::string& f) { return findInSet(f, flag); })) {
        continue;
      }
      if (query.byType && query.types.count(sqlNumber(table.value(r, "typeid"))) == 0) continue;
      if (query.byChannel && sqlNumber(table.value(r, "channel")) != query.channel) continue;
      if (!ranked) continue;
    }
    double key = sqlNumber(table.rows[r][keyColumn]);
    if (query.nearest) key = std::fabs(key - query.nearId);
    // The boolean tells madeRow whether the arctype columns were joined for this row. It is false
    // only for rows that joinOnly keeps despite their rank.
    keyed.push_back({key, {r, ranked || !query.joinOnly}});
  }
  // Ties keep the table's order, as the database's scan gives them.
  const bool descending = !query.nearest && query.descending;
  std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto& a, const auto& b) {
    return descending ? a.first > b.first : a.first < b.first;
  });
  std::vector<std::pair<std::size_t, bool>> rows;
  // The offset is counted from the sorted list, so offset 5 with count 3 takes sorted positions 5,
  // 6 and 7 when they exist.
  for (std::size_t k = query.offset; k < keyed.size() && rows.size() < query.count; ++k) {
    rows.push_back(keyed[k].second);
  }
  return rows;
}

// The selected columns of row `r`, the joined column's, and the names the
// library adds before the row's loop.
Row madeRow(Page& page, const SgQuery& query, std::size_t r, bool joined, long long titleLen,
            const std::string& imgWidth, const std::string& imgHeight, std::string& unsure) {
  const SiteData& site = page.site;
  const Table& table = *query.table;
  Row row;
  // Only the columns buildQuery accepted are copied; anything a template asks for beyond them
  // stays unset.
  for (const std::string& column : query.columns) row[column] = std::string(table.value(r, column));
  // id and pubdate copy aid and senddate, which the arcurl, stime and field lookups below read.
  row["id"] = std::string(table.value(r, "aid"));
  row["pubdate"] = std::string(table.value(r, "senddate"));
  const Table* types = site.table("arctype");
  // An unjoined row keeps no typedir, namerule or site columns, so its URLs are made from empty
  // type values.
  if (joined && types != nullptr) {
    const double typeId = sqlNumber(table.value(r, "typeid"));
    for (std::size_t t = 0; t < types->rows.size(); ++t) {
      if (sqlNumber(types->value(t, "id")) != typeId) continue;
      for (std::string_view column : kTypeColumns) {
        if (types->column(column) != kNoColumn) {
          row[std::string(column)] = std::string(types->value(t, column));
        }
      }
      break;
    }
  }
  const auto value = [&row](std::string_view name) {
    const auto found = row.find(name);
    return found == row.end() ? std::string() : found->second;
  };
  const std::string id = value("id"), typeId = value("typeid"), sendDate = value("senddate"),
                    title = value("title"), nameRule = value("namerule"),
                    typeDir = value("typedir"), moreSite = value("moresite"),
                    siteUrl = value("siteurl"), sitePath = value("sitepath");
  FileUrlArgs file;
  file.aid = id;
  file.typeId = typeId;
  file.timeTag = sendDate;
  file.title = title;
  file.isMake = "1";
  file.rank = "0";
  file.nameRule = nameRule;
  file.typeDir = typeDir;
  file.money = "0";
  file.fileName = "";
  file.moreSite = moreSite;
  file.siteUrl = siteUrl;
  file.sitePath = sitePath;
  // getFileUrl writes into `unsure` when it cannot settle the URL, and the caller then leaves the
  // whole tag unrendered.
  row["filename"] = row["arcurl"] = getFileUrl(site, file, &unsure);
  const std::string isDefault = value("isdefault"), defaultName = value("defaultname"),
                    isPart = value("ispart"), nameRule2 = value("namerule2");
  TypeUrlArgs type;
  type.typeId = typeId;
  type.typeDir = typeDir;
  type.isDefault = isDefault;
  type.defaultName = defaultName;
  type.isPart = isPart;
  type.nameRule2 = nameRule2;
  type.moreSite = moreSite;
  type.siteUrl = siteUrl;
  type.sitePath = sitePath;
  row["typeurl"] = getTypeUrl(site, type);
  std::string litpic = value("litpic");
  // A litpic of "-" or empty falls back to the CMS's default picture under cfg_cmspath.
  if (litpic == "-" || litpic.empty()) {
    litpic = std::string(site.setting("cfg_cmspath")) + "/images/defaultpic.gif";
  }
  if (lower(std::string_view(litpic).substr(0, std::min<std::size_t>(7, litpic.size()))) !=
          "http://" &&
      site.setting("cfg_multi_site") == "Y") {
    litpic = std::string(site.setting("cfg_mainsite")) + litpic;
  }
  row["litpic"] = row["picname"] = litpic;
  std::string alt = title;
  // Quotes and angle brackets are removed from alt so that the single-quoted attribute stays
  // whole.
  alt.erase(std::remove_if(alt.begin(), alt.end(),
                           [](char c) { return c == '\'' || c == '>' || c == '<'; }),
            alt.end());
  row["image"] = "<img src='" + litpic + "' border='0' width='" + imgWidth + "' height='" +
                 imgHeight + "' alt='" + alt + "' />";
  row["imglink"] = "<a href='" + row["filename"] + "'>" + row["image"] + "</a>";
  // Reads the pubdate set from senddate above.
  row["stime"] = getDateMk(site, value("pubdate"));
  row["typelink"] = "<a href='" + row["typeurl"] + "'>" + value("typename") + "</a>";
  row["fulltitle"] = title;
  // title is cut to titleLen by cnSubstr in the page's charset, while fulltitle keeps it whole.
  row["title"] = libtext::cnSubstr(title, titleLen, page.utf8());
  row["textlink"] = "<a href='" + row["filename"] + "'>" + row["title"] + "</a>";
  row["plusurl"] = row["phpurl"] = std::string(site.setting("cfg_phpurl"));
  row["memberurl"] = std::string(site.setting("cfg_memberurl"));
  row["templeturl"] = std::string(site.setting("cfg_templeturl"));
  return row;
}

}  // namespace

// Builds the query, selects and sorts the rows, then lays them out row by row or in col-wide
// groups of <div> blocks. Each row's fields are assigned to the inner template, which is rendered
// once per row.
TagValue lib_arclistsg(Page& page, TagTemplate& tpl, std::size_t i) {
  const std::string rowText = attributeOr(tpl, i, "row", "10");
  std::string colText = attributeOr(tpl, i, "col", "1");
  // An empty col attribute counts as 1. A non-arithmetic one stops the page before any query is
  // built.
  if (colText.empty()) colText = "1";
  const std::optional<double> col = libtext::arithmeticNumber(colText);
  if (!col) {
    page.fatal(tpl, i, "col='" + colText + "' stops PHP where the list's layout is worked out");
    return std::string();
  }
  std::string innerText(phpTrim(tpl.inner(i)));
  if (innerText.empty()) {
    innerText = std::string(kPartArclistsg);
    // The default text is held as UTF-8 bytes; on a non-UTF-8 page it is converted to GBK, with
    // references for what GBK cannot hold.
    if (!page.utf8()) innerText = gbkWithReferences(innerText);
  }

  SgQuery query;
  const Refusal refusal = buildQuery(page, tpl, i, query);
  // A literal library answer wins over any reason and is the tag's whole output.
  if (!refusal.returned.empty()) return refusal.returned;
  if (!refusal.why.empty()) {
    if (!refusal.fatal) return page.unrendered(tpl, i, refusal.why);
    page.fatal(tpl, i, refusal.why);
    return std::string();
  }
  const std::vector<std::pair<std::size_t, bool>> rows = selectRows(query);

  // `$i < $line` runs over the row attribute, not the LIMIT's count.
  const double line = libtext::arithmeticNumber(rowText).value_or(0);
  // Limits the grid's cell count. For row=10 and col=3 it is ceil(10/3) * 3 = 12 cells, far below
  // the bound.
  if (*col > 1 && std::ceil(line / *col) * std::ceil(*col) > 1e6) {
    return page.unrendered(tpl, i, "the list of row and col is too large to make");
  }
  const long long titleLen = phpLeadingInt(attributeOr(tpl, i, "titlelen", "30"));
  const std::string imgWidth = attributeOr(tpl, i, "imgwidth", "");
  const std::string imgHeight = attributeOr(tpl, i, "imgheight", "");
  TagTemplate inner = fieldTemplate(tpl, i, innerText);
  page.setGlobal("autoindex", PhpValue::integer(0));
  long long autoIndex = 0;
  std::size_t next = 0;
  std::string list;
  // With col > 1 each pass emits col cells and advances k by col. For row=10 and col=3 that is k =
  // 0, 3, 6, 9: four groups and twelve cells, with empty <div>s once rows run out.
  for (double k = 0; k < line; ++k) {
    // Past the rows a one-column list gains nothing.
    if (*col <= 1 && next >= rows.size()) break;
    for (double j = 0; j < *col; ++j) {
      if (*col > 1) list += "    <div>\r\n";
      if (next < rows.size()) {
        std::string unsure;
        const auto& [r, joined] = rows[next++];
        Row fields = madeRow(page, query, r, joined, titleLen, imgWidth, imgHeight, unsure);
        // One uncertain URL leaves the whole tag unrendered, even if earlier rows were made.
        if (!unsure.empty()) return page.unrendered(tpl, i, unsure);
        assignRow(page, inner, fields, true);
        // autoindex is raised before the row is rendered, so the first row's template sees 1.
        page.setGlobal("autoindex", PhpValue::integer(++autoIndex));
        list += page.result(inner) + "\r\n";
      }
      if (*col > 1) list += "    </div>\r\n";
    }
    if (*col > 1) k += *col - 1;
  }
  // Reports how many selected rows were used, which the row attribute can make fewer than the
  // query gave.
  page.rows(tpl, i, next);
  return list;
}

}  // namespace tagwright::preview
