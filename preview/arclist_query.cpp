/*
 * Evaluates arclist's SELECT in memory over the site's archives table. selectArclist first turns
 * the IN lists and LIMIT into numbers, giving an error text and no rows when the database would
 * refuse either, then filters rows in table order, sorts them stably by the order key and applies
 * offset and count. Each comparison of a text cell with a number goes through sqlNumber, which
 * reads a text's leading number, and the IN lists are held as sets of doubles. sonIds expands a
 * column id into its descendants through arctype's reid links. sqlContains, findInSet and
 * matchesAlternatives compare ASCII letters without regard to case.
 */
#include "preview/arclist_query.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "preview/lib_text.h"

namespace tagwright::preview {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The length of the number at the start of `text` (sign, digits, a point,
// an exponent), 0 when there is none.
std::size_t numberLength(std::string_view text) {
  // "12.5e3x" gives 6; "1e" gives 1 (an exponent without digits is not taken); "." gives 0; "-.5"
  // gives 3. Digits on either side of the point count, so ".5" and "5." are numbers.
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  std::size_t digits = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at, ++digits;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at, ++digits;
  }
  if (digits == 0) return 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t exp = at + 1;
    if (exp < text.size() && (text[exp] == '+' || text[exp] == '-')) ++exp;
    std::size_t expDigits = 0;
    while (exp < text.size() && text[exp] >= '0' && text[exp] <= '9') ++exp, ++expDigits;
    if (expDigits > 0) at = exp;
  }
  return at;
}

bool allDigits(std::string_view text) {
  if (text.empty()) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// REGEXP with a pattern of plain alternatives (the callers let no other
// pattern through).
bool matchesAlternatives(std::string_view text, std::string_view pattern) {
  // Splits on '|' and looks for each part as a substring: "a|b" matches any text holding a or b.
  // An empty part, as in "a||b", matches every text because sqlContains takes an empty word as
  // found.
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = pattern.find('|', start);
    const std::string_view word =
        pattern.substr(start, bar == std::string_view::npos ? pattern.npos : bar - start);
    if (sqlContains(text, word)) return true;
    if (bar == std::string_view::npos) return false;
    start = bar + 1;
  }
}

}  // namespace

bool parseLimit(std::string_view limit, std::size_t& offset, std::size_t& count) {
  // "5" gives offset 0 and count 5; " 10 , 5 " gives offset 10 and count 5; "5," and "-1" are
  // refused because each part must be all digits.
  limit = trimmed(limit);
  const std::size_t comma = limit.find(',');
  std::string_view first = trimmed(limit.substr(0, comma));
  std::string_view second =
      comma == std::string_view::npos ? std::string_view() : trimmed(limit.substr(comma + 1));
  auto read = [](std::string_view digits, std::size_t& out) {
    // At most 18 digits keeps the value below 10^18, inside strtoull's range.
    if (!allDigits(digits) || digits.size() > 18) return false;
    out = static_cast<std::size_t>(std::strtoull(std::string(digits).c_str(), nullptr, 10));
    return true;
  };
  if (comma == std::string_view::npos) {
    offset = 0;
    return read(first, count);
  }
  return read(first, offset) && read(second, count);
}

bool numbersOf(const IdList& list, std::set<double>& out) {
  for (const std::string& item : list.items) {
    // Stops at the first item that is not a literal; numbers read before it stay in `out`. As
    // doubles, "1" and "1.0" are one entry.
    if (!sqlNumberLiteral(item)) return false;
    out.insert(sqlNumber(trimmed(item)));
  }
  return true;
}

// Bytes other than ASCII letters compare exactly, so non-ASCII letters match only in the same
// case.
bool sqlContains(std::string_view text, std::string_view word) {
  if (word.empty()) return true;
  if (word.size() > text.size()) return false;
  for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
    std::size_t k = 0;
    while (k < word.size() && lowerAscii(text[at + k]) == lowerAscii(word[k])) ++k;
    if (k == word.size()) return true;
  }
  return false;
}

ArclistOrder arclistOrder(std::string_view orderby) {
  // Lower-cased first, so "HOT" orders by click.
  std::string word(orderby);
  for (char& c : word) c = lowerAscii(c);
  if (word == "hot" || word == "click") return ArclistOrder::click;
  if (word == "sortrank" || word == "pubdate") return ArclistOrder::sortrank;
  if (word == "id") return ArclistOrder::id;
  if (word == "near") return ArclistOrder::near;
  if (word == "lastpost") return ArclistOrder::lastpost;
  if (word == "scores") return ArclistOrder::scores;
  if (word == "goodpost") return ArclistOrder::goodpost;
  if (word == "badpost") return ArclistOrder::badpost;
  if (word == "rand") return ArclistOrder::rand;
  return ArclistOrder::sortrank;
}

// "12abc" gives 12, "abc" gives 0, " 3.5 " gives 3.5.
double sqlNumber(std::string_view text) {
  text = trimmed(text);
  const std::size_t length = numberLength(text);
  if (length == 0) return 0;
  return libtext::decimalValue(text.substr(0, length));
}

bool sqlNumberLiteral(std::string_view text) {
  text = trimmed(text);
  // One leading '-' is allowed, a leading '+' is not: "-3" and "1e5" are literals, "+3", "3x" and
  // "1e" are not.
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  return !text.empty() && numberLength(text) == text.size() && text.front() != '+';
}

bool findInSet(std::string_view needle, std::string_view set) {
  if (set.empty()) return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = set.find(',', start);
    const std::string_view item =
        set.substr(start, comma == std::string_view::npos ? set.npos : comma - start);
    // Items compare whole, by length first; an empty needle matches an empty item, as in "a,,b".
    if (item.size() == needle.size()) {
      std::size_t k = 0;
      while (k < item.size() && lowerAscii(item[k]) == lowerAscii(needle[k])) ++k;
      if (k == item.size()) return true;
    }
    if (comma == std::string_view::npos) return false;
    start = comma + 1;
  }
}

IdList sonIds(const SiteData& site, std::string_view id) {
  IdList out;
  // A text that is not a number, such as "1,2", is returned as given; an empty id gives an empty
  // list.
  if (!sqlNumberLiteral(id)) {
    // No column's reid equals a text that is not a number: the id alone.
    if (!id.empty()) out.items.emplace_back(id);
    return out;
  }
  const double root = sqlNumber(id);
  // Root 0 is not listed itself, but the columns whose reid is 0 are.
  if (root != 0) out.items.emplace_back(id);
  const Table* types = site.table("arctype");
  if (types == nullptr) return out;
  const std::size_t idColumn = types->column("id");
  const std::size_t reidColumn = types->column("reid");
  if (idColumn == kNoColumn || reidColumn == kNoColumn) return out;
  // `seen` keeps a reid loop or a repeated id from being listed or walked twice; `pending` is a
  // stack, and each step scans all of arctype. With rows (1, reid 0), (2, reid 1), (3, reid 2),
  // sonIds("1") gives 1, 2, 3.
  std::set<double> seen{root};
  std::vector<double> pending{root};
  while (!pending.empty()) {
    const double parent = pending.back();
    pending.pop_back();
    for (const auto& row : types->rows) {
      if (sqlNumber(row[reidColumn]) != parent) continue;
      const double child = sqlNumber(row[idColumn]);
      if (!seen.insert(child).second) continue;
      // The id is kept as written in the row, not as its number.
      out.items.push_back(row[idColumn]);
      pending.push_back(child);
    }
  }
  return out;
}

ArclistSelection selectArclist(const SiteData& site, const ArclistQuery& query) {
  ArclistSelection out;
  const Table* archives = site.table("archives");
  if (archives == nullptr) {
    out.error = "the site has no archives table";
    return out;
  }
  // A missing column gives kNoColumn, which `cell` turns into an empty text, read as 0.
  auto column = [&](std::string_view name) { return archives->column(name); };
  const std::size_t idColumn = column("id");
  const std::size_t typeColumn = column("typeid");
  const std::size_t flagColumn = column("flag");
  const std::size_t channelColumn = column("channel");
  const std::size_t sendColumn = column("senddate");
  const std::size_t midColumn = column("mid");
  const std::size_t titleColumn = column("title");
  const std::size_t keywordsColumn = column("keywords");
  const std::size_t rankColumn = column("arcrank");
  auto cell = [](const std::vector<std::string>& row, std::size_t c) -> std::string_view {
    return c == kNoColumn ? std::string_view() : std::string_view(row[c]);
  };

  std::set<double> ids, types, notTypes;
  // Every IN list is checked before the scan, so one bad item fails the query even when no row
  // would reach it.
  if (query.byIdList && !numbersOf(query.idList, ids)) {
    out.error = "idlist is not a list of numbers";
    return out;
  }
  if (query.byType && !numbersOf(query.typeIds, types)) {
    out.error = "typeid is not a list of numbers";
    return out;
  }
  if (query.byNotType && !numbersOf(query.notTypeIds, notTypes)) {
    out.error = "notypeid is not a list of numbers";
    return out;
  }
  // The largest count means no limit, which is what idlist uses.
  std::size_t offset = 0, count = static_cast<std::size_t>(-1);
  if (!query.byIdList && !parseLimit(query.limit, offset, count)) {
    out.error = "LIMIT " + query.limit + " is not a limit the database takes";
    return out;
  }
  const double channel = sqlNumber(query.channel);
  const double writer = sqlNumber(query.writer);

  for (std::size_t r = 0; r < archives->rows.size(); ++r) {
    const auto& row = archives->rows[r];
    if (query.byIdList) {
      // idlist ignores every other condition.
      if (ids.count(sqlNumber(cell(row, idColumn))) == 0) continue;
      out.rows.push_back(r);
      continue;
    }
    if (query.byWriter && sqlNumber(cell(row, midColumn)) != writer) continue;
    // Strictly later than sentAfter; a missing senddate reads as 0.
    if (query.bySendDate &&
        !(sqlNumber(cell(row, sendColumn)) > static_cast<double>(query.sentAfter)))
      continue;
    if (query.byKeyword) {
      // Title and keywords are joined with no separator, so with title "ab" and keywords "cd" the
      // word "bc" matches.
      const std::string both =
          std::string(cell(row, titleColumn)) + std::string(cell(row, keywordsColumn));
      if (!matchesAlternatives(both, query.keyword)) continue;
    }
    const std::string_view flag = cell(row, flagColumn);
    // Every flag must be in the row's set; with no flags the test passes.
    if (!std::all_of(query.flags.begin(), query.flags.end(),
                     [&](const std::string& f) { return findInSet(f, flag); }))
      continue;
    if (query.byType && types.count(sqlNumber(cell(row, typeColumn))) == 0) continue;
    if (query.byNotType && notTypes.count(sqlNumber(cell(row, typeColumn))) != 0) continue;
    if (query.byChannel && sqlNumber(cell(row, channelColumn)) != channel) continue;
    if (std::any_of(query.noFlags.begin(), query.noFlags.end(),
                    [&](const std::string& f) { return findInSet(f, flag); }))
      continue;
    // A missing arcrank column reads as 0 and passes.
    if (!(sqlNumber(cell(row, rankColumn)) > -1)) continue;
    out.rows.push_back(r);
  }

  // ORDER BY: ties keep the table's order, as the database's scan gives them.
  std::string_view key;
  switch (query.order) {
    case ArclistOrder::click:
      key = "click";
      break;
    case ArclistOrder::id:
    case ArclistOrder::near:
      key = "id";
      break;
    case ArclistOrder::lastpost:
      key = "lastpost";
      break;
    case ArclistOrder::scores:
      key = "scores";
      break;
    case ArclistOrder::goodpost:
      key = "goodpost";
      break;
    case ArclistOrder::badpost:
      key = "badpost";
      break;
    // rand sorts as sortrank, so the order is repeatable.
    case ArclistOrder::rand:
    case ArclistOrder::sortrank:
      key = "sortrank";
      break;
  }
  // With the key column missing, every key is 0 and the rows keep table order.
  const std::size_t keyColumn = column(key);
  std::vector<std::pair<double, std::size_t>> keyed;
  keyed.reserve(out.rows.size());
  for (std::size_t r : out.rows) {
    double value = sqlNumber(cell(archives->rows[r], keyColumn));
    if (query.order == ArclistOrder::near)
      value = std::fabs(value - static_cast<double>(query.nearId));
    keyed.emplace_back(value, r);
  }
  // near always sorts nearest first, whatever orderway says.
  const bool descending = query.order != ArclistOrder::near && query.descending;
  std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto& a, const auto& b) {
    return descending ? a.first > b.first : a.first < b.first;
  });
  out.rows.clear();
  // An offset past the end gives no rows.
  for (std::size_t k = offset; k < keyed.size() && out.rows.size() < count; ++k)
    out.rows.push_back(keyed[k].second);
  return out;
}

}  // namespace tagwright::preview
