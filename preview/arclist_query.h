// The rows arclist's SELECT gives (lib_arclistDone in arclist.lib.php), as
// C++ over the archives and arctype tables: the WHERE the attributes build,
// ORDER BY with the database's number order, and LIMIT.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "preview/site_data.h"

namespace tagwright::preview {

// The ORDER BY arclist writes for its orderby= word.
enum class ArclistOrder { sortrank, click, id, near, lastpost, scores, goodpost, badpost, rand };

// orderby= as lib_arclistDone reads it (lower-cased first); any word it does
// not know is sortrank.
ArclistOrder arclistOrder(std::string_view orderby);

// A list of values written into "IN (...)": each must read as a number, or
// the SELECT fails.
struct IdList {
  std::vector<std::string> items;  // as written, blanks trimmed
};

struct ArclistQuery {
  // idlist=: only these ids, none of the other conditions, no LIMIT.
  bool byIdList = false;
  IdList idList;

  bool byType = false;  // arc.typeid IN (...)
  IdList typeIds;
  bool byNotType = false;  // arc.typeid NOT IN (...)
  IdList notTypeIds;
  std::vector<std::string> flags;    // FIND_IN_SET(f, arc.flag)>0 for each
  std::vector<std::string> noFlags;  // FIND_IN_SET(f, arc.flag)<1 for each
  bool byChannel = false;            // arc.channel = 'N'
  std::string channel;
  bool bySendDate = false;  // arc.senddate > N
  std::int64_t sentAfter = 0;
  bool byWriter = false;  // arc.mid = 'N'
  std::string writer;
  bool byKeyword = false;  // CONCAT(arc.title,arc.keywords) REGEXP 'a|b'
  std::string keyword;

  ArclistOrder order = ArclistOrder::sortrank;
  bool descending = true;   // orderway=, checked to be asc or desc
  std::int64_t nearId = 0;  // ORDER BY ABS(arc.id - nearId)
  std::string limit;        // "LIMIT ..." text: "N" or "M,N"; empty with idlist
};

// What the SELECT gives: rows of the archives table in order, or why the
// database refuses it (the CMS's page dies there).
struct ArclistSelection {
  std::vector<std::size_t> rows;
  std::string error;
};

ArclistSelection selectArclist(const SiteData& site, const ArclistQuery& query);

// GetSonIds($id): the column and every column under it, from arctype's reid
// (a column whose parents loop is walked once). A list text ("1,2", which
// no column's reid equals) is itself alone.
IdList sonIds(const SiteData& site, std::string_view id);

// "N" or "M,N" of LIMIT; false when the database would refuse it.
bool parseLimit(std::string_view limit, std::size_t& offset, std::size_t& count);

// The numbers of an IN list; false when one is not a number literal.
bool numbersOf(const IdList& list, std::set<double>& out);

// LIKE '%word%' as the database matches it: ASCII letters in either case,
// every other byte as it is.
bool sqlContains(std::string_view text, std::string_view word);

// MySQL's FIND_IN_SET(needle, set) > 0.
bool findInSet(std::string_view needle, std::string_view set);

// The number MySQL reads from a text it compares with a number column: the
// longest leading number, 0 when there is none.
double sqlNumber(std::string_view text);
// True when the whole text (blanks aside) is a number MySQL's parser takes
// as a literal in an IN list.
bool sqlNumberLiteral(std::string_view text);

}  // namespace tagwright::preview
