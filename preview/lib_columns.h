// What the column libraries (channel, sonchannel, type) share: the row a
// column's SELECT gives with its address, its [field:] tags filled as the
// CMS fills them, and the `row`/`col` loop that lays the rows out.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "preview/page.h"
#include "preview/tag_template.h"

namespace tagwright::preview {

// The columns the column libraries SELECT from arctype.
inline constexpr std::string_view kColumnFields =
    "id,typename,typedir,isdefault,ispart,defaultname,namerule2,moresite,siteurl,sitepath";

// `foreach($dtp2->CTags ...) if(isset($row[NAME])) Assign(...)`, then
// GetResult: a field the row lacks keeps its last value.
std::string fillColumnRow(Page& page, TagTemplate& inner, const Row& row);

// The libraries' loop `for($i=0;$i<$line;$i++)` with `col` columns: each
// cell takes the next row (`cell` makes its text), and with col > 1 every
// line of cells is a <dl> of <dd>s, empty ones too once the rows are used
// up. False when `line` or `col` is no number the engine loops over.
bool layOutColumns(std::string_view line, std::string_view col, std::size_t rowCount,
                   const std::function<std::string(std::size_t)>& cell, std::string& out);

// GetSonIds($id, 0, false): the columns under `id` in the order the CMS's
// catalog cache walks them, joined by ','.
std::string sonIdsOf(const SiteData& site, std::string_view id);

}  // namespace tagwright::preview
