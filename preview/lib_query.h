// What the small tag libraries share: attributes with FillAttsDefault's
// defaults, and their SELECTs run over the tables with a note on the page
// when one cannot be evaluated or comes out in an order the CMS shuffles.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preview/page.h"
#include "preview/tag_template.h"

namespace tagwright::preview {

// The attribute, or `fallback` when the tag does not have it.
std::string attributeOr(const TagTemplate& tpl, std::size_t i, std::string_view name,
                        std::string_view fallback);

// The rows of `sql` for tag i; nullopt with `marker` set to the tag's
// "not rendered" marker when the statement is not evaluated.
std::optional<std::vector<RowFields>> libraryQuery(Page& page, const TagTemplate& tpl,
                                                   std::size_t i, std::string_view sql,
                                                   std::string& marker);

// The rows through `inner`, one GetResult each, with $GLOBALS['autoindex']
// counting them from 1 (loop and sql: a field that is empty or "0" is
// cleared when `clearEmpty`, else keeps the last row's value).
std::string rowsThroughInner(Page& page, TagTemplate& inner, const std::vector<RowFields>& rows,
                             bool clearEmpty);

// A text of templets/system (GetSysTemplets): the site's own file when the
// engine can read it, else the CMS's default; nullopt when neither.
std::optional<std::string> systemTemplate(const Page& page, std::string_view file);

}  // namespace tagwright::preview
