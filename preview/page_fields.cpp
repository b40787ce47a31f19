/*
 * Copies seven site-wide settings into a page's fields under fixed keys, overwriting any earlier
 * values of those keys.
 */
#include "preview/page_fields.h"

#include <string>

namespace tagwright::preview {

void addPublicFields(Page& page) {
  const auto s = [&](const char* name) { return std::string(page.setting(name)); };
  page.fields["phpurl"] = s("cfg_phpurl");
  // indexurl and templetdef join two settings each; only templetdef puts a slash between its
  // parts.
  page.fields["indexurl"] = s("cfg_mainsite") + s("cfg_indexurl");
  page.fields["templeturl"] = s("cfg_templeturl");
  page.fields["memberurl"] = s("cfg_memberurl");
  page.fields["specurl"] = s("cfg_specialurl");
  page.fields["indexname"] = s("cfg_indexname");
  page.fields["templetdef"] = s("cfg_templets_dir") + "/" + s("cfg_df_style");
}

}  // namespace tagwright::preview
