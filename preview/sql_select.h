// A small evaluator of the SELECT statements templates and tag libraries
// send to the CMS's database, over the tables held in memory:
//
//   SELECT cols|* FROM #@__t [WHERE cond] [ORDER BY col [ASC|DESC], ...]
//   [LIMIT n[,m] | LIMIT m OFFSET n]
//
// with conditions of =, <>, !=, <, >, <=, >=, [NOT] IN (...), [NOT] LIKE,
// AND, OR, NOT, parentheses and LENGTH(col). Values compare as MySQL
// compares them: numerically when a side is a number or an integer column,
// otherwise as text without regard to ASCII case. Anything else is refused
// with a reason, never guessed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "preview/site_data.h"

namespace tagwright::preview {

struct SelectResult {
  bool ok = false;
  std::string error;  // why the statement was not evaluated
  std::vector<RowFields> rows;
  bool randomOrder = false;  // ORDER BY RAND(): rows are left in table order
};

SelectResult runSelect(const SiteData& site, std::string_view sql);

}  // namespace tagwright::preview
