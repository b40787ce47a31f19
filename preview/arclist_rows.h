// The rows of the archives lists (arclist, likearticle): each archives row
// joined to its column's arctype row and the addon fields asked for, and the
// fields the libraries add to a row before its loop.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "preview/page.h"
#include "preview/site_data.h"
#include "preview/tag_template.h"

namespace tagwright::preview {

// templets/system/part_arclist.htm of V5.7.88, the rows' text when a list
// has none of its own.
constexpr std::string_view kPartArclist =
    "\xC2\xB7<a href=\"[field:filename /]\">[field:title /]</a><br/>\r\n";

// The addon table's columns addfields= names (with channelid=), added to
// each row.
struct AddFields {
  const Table* table = nullptr;
  std::vector<std::string> columns;
};

// Names of a row's columns.
using RowNames = std::set<std::string, std::less<>>;

// Which columns of archives and arctype a list's rows carry, found once
// for the list.
struct RowPlan {
  std::vector<std::size_t> archives;                       // archives' columns
  std::vector<std::pair<std::string, std::size_t>> types;  // arctype's joined ones
  std::map<double, std::size_t> typeRows;                  // arctype's row of each id
  std::size_t typeIdColumn = kNoColumn, idColumn = kNoColumn;
};

// The plan for rows with the columns in `wanted` (every column when
// nullopt).
RowPlan rowPlan(const SiteData& site, const std::optional<RowNames>& wanted);

// arc.*, the arctype columns and the addon fields of archives row `r`, as
// mysqli gives them (a NULL of the LEFT JOINs is no key at all), with the
// columns of `plan` and always the addon fields.
Row joinedRow(const SiteData& site, std::size_t r, const AddFields& add, const RowPlan& plan);

// The columns a list's rows need for the inner text `inner`: the names its
// fields read and the ones addRowFields reads; nullopt when [field:array]
// hands the whole row over.
std::optional<RowNames> rowNamesFor(const TagTemplate& inner);

// The value of `name` in `row`, "" when the row lacks it.
std::string rowField(const Row& row, std::string_view name);

// The names arclist and likearticle add to a row before the row's loop:
// info, the file's and the column's URL, the thumbnail, image, links and
// the title cut to `titleLen`. False, with `unsure` saying why, when a URL
// cannot be made as the CMS makes it.
bool addRowFields(Page& page, Row& row, long long titleLen, long long infoLen,
                  const std::string& imgWidth, const std::string& imgHeight, std::string& unsure);

}  // namespace tagwright::preview
