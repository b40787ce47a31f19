// Archives::ReplaceKeyword: the site's keyword links (the keywords table's
// rows with an address and sta 1) put into an article's htmltext field.
#pragma once

#include <string>
#include <string_view>

#include "preview/site_data.h"

namespace tagwright::preview {

struct KeywordLinks {
  std::string body;  // the field after the links went in
  std::string why;   // not empty when the engine cannot tell what the CMS writes
};

// ReplaceKeyword($kw, $body) with cfg_replace_num `replaceNum`: the body's
// <a ...>...</a> parts are set aside, each keyword (rank DESC, then
// CHAR_LENGTH DESC, ties in table order) becomes
// <a href='URL' target='_blank'><u>KEYWORD</u></a> at its first
// `replaceNum` places (every place when it is not above 0), ASCII letters
// matched in either case, and the parts set aside come back.
KeywordLinks replaceKeywordLinks(const SiteData& site, std::string_view replaceNum,
                                 std::string body);

}  // namespace tagwright::preview
