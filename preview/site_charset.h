// The content in the charset of the template a page is made from: the CMS
// stores and prints text in its site's charset (cfg_soft_lang).
#pragma once

#include <string>
#include <string_view>

#include "preview/site_data.h"

namespace tagwright::preview {

// GBK of UTF-8 text; a character GBK lacks becomes a numeric character
// reference (&#128512;), as a browser sends it from a GBK page, and a byte
// that is no UTF-8 stays as it is.
std::string gbkWithReferences(std::string_view utf8);

// Every value and setting of `site` (UTF-8) in GBK, and cfg_soft_lang
// gb2312.
SiteData siteInGbk(const SiteData& site);

}  // namespace tagwright::preview
