// {dede:pagelist} of a column's list made as static files (ListView's
// GetPageListST): links to the list's page files named by namerule2.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "preview/page.h"

namespace tagwright::preview {

struct ListPaging {
  std::int64_t pageNo = 1;
  std::int64_t totalResult = 0;
  std::int64_t pageSize = 20;  // above 0
  std::string fileRule;        // the page's file name with "{page}" left in it
};

// GetMakeFileRule(id, 'list', typedir, defaultname, namerule2) cut to the
// file name, as GetPageListST links its pages.
std::string listFileRule(const Page& page, std::string_view typeId, std::string_view typeDir,
                         std::string_view nameRule2);

// GetPageListST($listsize, $listitem) with listsize already trimmed.
std::string staticPageList(const Page& page, const ListPaging& paging, std::string_view listSize,
                           std::string_view listItem);

}  // namespace tagwright::preview
