// The editor prefix of every catalogue entry: ASCII, stable, unique, and
// saying what the text is: the family and name of its main tag ("dede-" for a
// {dede:...} tag, "field-" for a [field:...] item field, "sql-"/"css-"/"html-"
// for text without a tag) and the field or qualifier that sets it apart from
// its neighbours (the group's kind where two groups hold the same text).
#pragma once

#include <string_view>

#include "snippets/catalogue.h"

namespace tagwright::exporting {

// The prefix of the entry whose radio button is `radio` (GBK control name);
// empty when there is none.
std::string_view cataloguePrefix(std::string_view radio);

// The tab page (index into kPageCaptions) whose box a snippet is written into.
int snippetPage(SnippetBox box);

}  // namespace tagwright::exporting
