// lib_adminname: the name of the document's editor, uname of the admin row
// its dutyadmin names, else the site's cfg_df_dutyadmin.
#include "preview/lib_text.h"
#include "preview/tag_libraries.h"

namespace tagwright::preview {

TagValue lib_adminname(Page& page, TagTemplate& /*tpl*/, std::size_t /*i*/) {
  const std::string fallback(page.setting("cfg_df_dutyadmin"));
  const auto duty = page.fields.find("dutyadmin");
  if (duty == page.fields.end() || libtext::phpEmpty(duty->second)) return fallback;
  // WHERE id='...': MySQL compares the integer column with the text's
  // leading number. A site without admin rows is a default install here,
  // whose one admin is named as cfg_df_dutyadmin is.
  const Table* admins = page.site.table("admin");
  if (!admins) return fallback;
  const double wanted = libtext::leadingNumber(duty->second);
  for (std::size_t r = 0; r < admins->rows.size(); ++r) {
    if (libtext::leadingNumber(admins->value(r, "id")) == wanted) {
      return std::string(admins->value(r, "uname"));
    }
  }
  return fallback;
}

}  // namespace tagwright::preview
