/*
 * Reproduces the queries of the CMS's column list over the site's in-memory tables. openColumn
 * reads the column and its channel; crossColumnIds and listFilter decide which archives belong to
 * the list; listOrder turns orderby and orderway into a sort key; countListed and listedRows then
 * count and fetch the list. Every numeric cell is read as its leading integer through intOf, as
 * MySQL compares a text column with a number. listedRows takes one of two query shapes: a single
 * pass over archives for the joined orders, or ids from arctiny followed by the archives of those
 * ids.
 */
#include "preview/list_view.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <utility>

#include "preview/cms_urls.h"

namespace tagwright::preview {

namespace {

// The leading integer of a text as MySQL and PHP read a number from it.
std::int64_t intOf(std::string_view text) {
  // Skips spaces, tabs, newlines and carriage returns, then reads an optional sign and the digits
  // up to the first non-digit. For example, "  -12ab" gives -12 and "x" gives 0.
  std::size_t at = 0;
  while (at < text.size() &&
         (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) {
    ++at;
  }
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  std::int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    // Digits past this bound are dropped rather than overflowing the value.
    if (value > (INT64_MAX - 9) / 10) break;  // far past any id the tables hold
    value = value * 10 + (text[at] - '0');
  }
  return negative ? -value : value;
}

std::string_view trimmed(std::string_view text) {
  const std::string_view blanks = " \t\n\r\v";
  const std::size_t first = text.find_first_not_of(blanks);
  // An empty or all-blank text gives an empty view.
  if (first == std::string_view::npos) return std::string_view();
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

char lowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// MySQL's LIKE with % and _, ASCII letters folded, '\' escaping.
bool likeMatch(std::string_view text, std::string_view pattern) {
  std::size_t t = 0;
  std::size_t p = 0;
  // starP and starT remember the last '%' met; on a mismatch the match restarts after that '%',
  // with the '%' taking one more text byte.
  std::size_t starP = std::string_view::npos;
  std::size_t starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '%') {
      starP = ++p;
      starT = t;
      continue;
    }
    if (p < pattern.size()) {
      char want = pattern[p];
      std::size_t step = 1;
      // A backslash at the very end of the pattern has nothing to escape, so it is matched as a
      // literal backslash.
      if (want == '\\' && p + 1 < pattern.size()) {
        want = pattern[p + 1];
        step = 2;
      } else if (want == '_') {
        ++t;
        ++p;
        continue;
      }
      if (lowerAscii(want) == lowerAscii(text[t])) {
        ++t;
        p += step;
        continue;
      }
    }
    if (starP == std::string_view::npos) return false;
    p = starP;
    t = ++starT;
  }
  while (p < pattern.size() && pattern[p] == '%') ++p;
  return p == pattern.size();
}

const Table* rowsTable(const SiteData& site) {
  const Table* tiny = site.table("arctiny");
  // arctiny is used when the site has it; otherwise archives holds the same columns.
  return tiny ? tiny : site.table("archives");
}

// The column fields GetArcList joins to each archive (corank only in the
// two-query form).
constexpr std::string_view kJoinedTypeFields[] = {
    "typedir",   "typename", "corank",   "isdefault", "defaultname", "namerule",
    "namerule2", "ispart",   "moresite", "siteurl",   "sitepath"};

}  // namespace

ListColumn openColumn(const SiteData& site, int typeId) {
  const Table* types = site.table("arctype");
  ListColumn column;
  column.typeId = typeId;
  bool found = false;
  // A typeId of 0 or below is never found, so it throws below.
  if (types && typeId > 0) {
    for (std::size_t r = 0; r < types->rows.size(); ++r) {
      if (intOf(types->value(r, "id")) == typeId) {
        column.typeInfos = rowFields(*types, r);
        found = true;
        break;
      }
    }
  }
  if (!found) throw PageError{"no column " + std::to_string(typeId) + " in the site's arctype"};
  // A column without a channeltype field reads as channel 0.
  const std::int64_t channelId = intOf(column.typeInfos["channeltype"]);
  const Table* channels = site.table("channeltype");
  bool channelFound = false;
  if (channels) {
    for (std::size_t r = 0; r < channels->rows.size(); ++r) {
      if (intOf(channels->value(r, "id")) == channelId) {
        column.channel = rowFields(*channels, r);
        channelFound = true;
        break;
      }
    }
  }
  // LEFT JOIN channeltype: the channel's name, table and kind.
  column.typeInfos["ctypename"] = channelFound ? column.channel["typename"] : std::string();
  column.typeInfos["addtable"] = channelFound ? column.channel["addtable"] : std::string();
  column.typeInfos["issystem"] = channelFound ? column.channel["issystem"] : std::string();
  // The column's three template names are turned into template paths by mfTemplet.
  for (const char* name : {"tempindex", "templist", "temparticle"}) {
    column.typeInfos[name] = mfTemplet(site, column.typeInfos[name]);
  }
  // The throw comes after the channel fields have been set to empty.
  if (!channelFound) {
    throw PageError{"column " + std::to_string(typeId) + "'s channel " + std::to_string(channelId) +
                    " is not in channeltype: the CMS stops reading the channel"};
  }
  return column;
}

std::set<std::int64_t> sonColumnIds(const SiteData& site, int typeId, std::int64_t channel) {
  std::set<std::int64_t> ids;
  // Id 0 is not put in the result, but the walk still starts from it, so typeId 0 collects the
  // top-level columns and everything below them.
  if (typeId != 0) ids.insert(typeId);
  const Table* types = site.table("arctype");
  if (!types) return ids;
  // A depth-first walk over reid links. `walked` expands each parent once, even when reid values
  // form a cycle. A son with another channel is skipped along with its whole subtree.
  std::vector<std::int64_t> todo{typeId};
  std::set<std::int64_t> walked;
  while (!todo.empty()) {
    const std::int64_t parent = todo.back();
    todo.pop_back();
    if (!walked.insert(parent).second) continue;
    for (std::size_t r = 0; r < types->rows.size(); ++r) {
      if (intOf(types->value(r, "reid")) != parent) continue;
      if (channel != 0 && intOf(types->value(r, "channeltype")) != channel) continue;
      const std::int64_t son = intOf(types->value(r, "id"));
      if (son != 0) ids.insert(son);
      todo.push_back(son);
    }
  }
  return ids;
}

std::string crossColumnIds(const SiteData& site, const ListColumn& column) {
  const Row& infos = column.typeInfos;
  const auto get = [&](const char* name) {
    const auto found = infos.find(name);
    return found == infos.end() ? std::string_view() : std::string_view(found->second);
  };
  const std::int64_t cross = intOf(get("cross"));
  // Crossing applies only to columns with cross above 0 and ispart 0.
  if (cross <= 0 || intOf(get("ispart")) != 0) return std::string();
  const Table* types = site.table("arctype");
  if (!types) return std::string();
  std::set<std::int64_t> wanted;
  if (cross != 1) {
    std::string list;
    // Only the digits and commas of crossid are kept: "3, 5a" becomes "3,5".
    for (char c : trimmed(get("crossid"))) {
      if ((c >= '0' && c <= '9') || c == ',') list += c;
    }
    if (list.empty()) return std::string();
    std::size_t from = 0;
    // The `<=` test reads the item after the last comma too, so an empty item is caught when the
    // list has a leading, trailing or doubled comma, as in "3," or "3,,5".
    while (from <= list.size()) {
      const std::size_t comma = std::min(list.find(',', from), list.size());
      if (comma == from) {
        throw PageError{"column " + std::to_string(column.typeId) + "'s crossid '" + list +
                        "' makes an SQL list the database refuses: the CMS's page dies"};
      }
      wanted.insert(intOf(list.substr(from, comma - from)));
      from = comma + 1;
    }
  }
  std::string ids;
  for (std::size_t r = 0; r < types->rows.size(); ++r) {
    const std::int64_t id = intOf(types->value(r, "id"));
    // The column itself, and columns whose topid is this column, are never crossed.
    if (id == column.typeId || intOf(types->value(r, "topid")) == column.typeId) continue;
    const bool take =
        cross == 1 ? likeMatch(types->value(r, "typename"), get("typename")) : wanted.count(id) > 0;
    if (!take) continue;
    if (!ids.empty()) ids += ',';
    // The id is copied as the table writes it, not re-formatted from intOf.
    ids += std::string(types->value(r, "id"));
  }
  return ids;
}

ListFilter listFilter(const Page& page, const ListColumn& column) {
  ListFilter filter;
  const std::string_view son = page.setting("cfg_list_son");
  std::string_view typeId2 = page.setting("cfg_need_typeid2");
  if (typeId2.empty()) typeId2 = "N";
  // "N" lists only the column; any other cfg_list_son value adds the sub-columns of the same
  // channel.
  if (son == "N") {
    filter.typeIds.insert(column.typeId);
  } else {
    const auto found = column.typeInfos.find("channeltype");
    const std::int64_t channel = found == column.typeInfos.end() ? 0 : intOf(found->second);
    filter.typeIds = sonColumnIds(page.site, column.typeId, channel);
  }
  std::size_t from = 0;
  const std::string& cross = column.crossId;
  // Each crossId item is read with intOf; an empty crossId adds nothing.
  while (!cross.empty() && from <= cross.size()) {
    const std::size_t comma = std::min(cross.find(',', from), cross.size());
    filter.typeIds.insert(intOf(std::string_view(cross).substr(from, comma - from)));
    from = comma + 1;
  }
  // The typeid2 match is on only when cfg_need_typeid2 is not "N" (empty counts as "N"); the cross
  // match further needs cfg_cross_sectypeid set to "Y".
  if (typeId2 != "N") {
    filter.typeId2Like = "," + std::to_string(column.typeId) + ",";
    if (!cross.empty() && page.setting("cfg_cross_sectypeid") == "Y") {
      filter.crossLike = "," + cross + ",";
    }
  }
  return filter;
}

bool ListFilter::matches(std::string_view arcrank, std::string_view typeId,
                         std::string_view typeId2) const {
  // An arcrank of -1 or below is never listed.
  if (intOf(arcrank) <= -1) return false;
  if (typeIds.count(intOf(typeId)) > 0) return true;
  if (typeId2Like.empty() && crossLike.empty()) return false;
  // Wrapping in commas matches whole items only. For example, typeid2 "15,5" becomes ",15,5,",
  // which contains ",5,"; "15" alone does not.
  const std::string around = "," + std::string(typeId2) + ",";
  if (!typeId2Like.empty() && around.find(typeId2Like) != std::string::npos) return true;
  return !crossLike.empty() && around.find(crossLike) != std::string::npos;
}

bool listOrder(std::string_view orderby, std::string_view orderway, ListOrder& order) {
  if (orderby == "senddate" || orderby == "id") {
    order.column = "id";
  } else if (orderby == "hot" || orderby == "click") {
    order.column = "click";
  } else if (orderby == "lastpost") {
    order.column = "lastpost";
  } else if (orderby == "weight") {
    order.column = "weight";
  } else {
    // An orderby with no mapping sorts by sortrank.
    order.column = "sortrank";
  }
  // `joined` is decided by substring, separately from the column chosen above, so an orderby that
  // merely contains one of these words uses the joined form while sorting by sortrank.
  order.joined = orderby.find("hot") != std::string_view::npos ||
                 orderby.find("click") != std::string_view::npos ||
                 orderby.find("lastpost") != std::string_view::npos ||
                 orderby.find("weight") != std::string_view::npos;
  std::string way;
  for (char c : trimmed(orderway)) way += lowerAscii(c);
  // Only "desc" or "asc" are accepted, in any case and with surrounding blanks; anything else
  // returns false and leaves `descending` as it was.
  if (way == "desc") {
    order.descending = true;
  } else if (way == "asc") {
    order.descending = false;
  } else {
    return false;
  }
  return true;
}

std::int64_t countListed(const SiteData& site, const ListFilter& filter) {
  const Table* table = rowsTable(site);
  if (!table) return 0;
  std::int64_t count = 0;
  for (std::size_t r = 0; r < table->rows.size(); ++r) {
    if (filter.matches(table->value(r, "arcrank"), table->value(r, "typeid"),
                       table->value(r, "typeid2"))) {
      ++count;
    }
  }
  return count;
}

namespace {

// Rows of `table` that pass `filter`, in the list's order, then the window.
std::vector<std::size_t> orderedWindow(const Table& table, const ListFilter& filter,
                                       const ListOrder& order, std::int64_t start,
                                       std::int64_t count) {
  std::vector<std::pair<std::int64_t, std::size_t>> keyed;
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    if (filter.matches(table.value(r, "arcrank"), table.value(r, "typeid"),
                       table.value(r, "typeid2"))) {
      // The sort key is the leading integer of the order column.
      keyed.emplace_back(intOf(table.value(r, order.column)), r);
    }
  }
  // stable_sort keeps table order among rows with equal keys.
  std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
    return order.descending ? a.first > b.first : a.first < b.first;
  });
  std::vector<std::size_t> window;
  // A negative start reads from row 0 but still counts from start. For example, start -2 with
  // count 5 gives rows 0..2.
  for (std::int64_t k = std::max<std::int64_t>(start, 0);
       k < static_cast<std::int64_t>(keyed.size()) && k - start < count; ++k) {
    window.push_back(keyed[static_cast<std::size_t>(k)].second);
  }
  return window;
}

Row archiveRow(const Table& archives, std::size_t r, const Table* types, bool withCorank) {
  Row row = rowFields(archives, r);
  const std::int64_t typeId = intOf(archives.value(r, "typeid"));
  // An archive whose typeid matches no arctype row gets an empty string for each joined field.
  std::size_t typeRow = kNoColumn;
  if (types) {
    for (std::size_t t = 0; t < types->rows.size(); ++t) {
      if (intOf(types->value(t, "id")) == typeId) {
        typeRow = t;
        break;
      }
    }
  }
  for (std::string_view name : kJoinedTypeFields) {
    // corank is joined only in the two-query form, which passes withCorank true.
    if (name == "corank" && !withCorank) continue;
    row[std::string(name)] =
        typeRow == kNoColumn ? std::string() : std::string(types->value(typeRow, name));
  }
  return row;
}

}  // namespace

std::vector<Row> listedRows(const SiteData& site, const ListFilter& filter, const ListOrder& order,
                            std::int64_t start, std::int64_t count) {
  std::vector<Row> rows;
  const Table* archives = site.table("archives");
  const Table* types = site.table("arctype");
  if (!archives) return rows;
  if (order.joined) {
    for (std::size_t r : orderedWindow(*archives, filter, order, start, count)) {
      rows.push_back(archiveRow(*archives, r, types, false));
    }
    return rows;
  }
  // SELECT id FROM arctiny ... LIMIT, then the archives of those ids in
  // the same order.
  const Table* tiny = rowsTable(site);
  // The window's ids go into a set, which loses the window's order, so the matching archives are
  // sorted again by the same key using the archives' own values.
  std::set<std::int64_t> ids;
  for (std::size_t r : orderedWindow(*tiny, filter, order, start, count)) {
    ids.insert(intOf(tiny->value(r, "id")));
  }
  if (ids.empty()) return rows;
  std::vector<std::pair<std::int64_t, std::size_t>> keyed;
  for (std::size_t r = 0; r < archives->rows.size(); ++r) {
    if (ids.count(intOf(archives->value(r, "id"))) > 0) {
      keyed.emplace_back(intOf(archives->value(r, order.column)), r);
    }
  }
  std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
    return order.descending ? a.first > b.first : a.first < b.first;
  });
  for (const auto& one : keyed) rows.push_back(archiveRow(*archives, one.second, types, true));
  return rows;
}

}  // namespace tagwright::preview
