// The site's settings: the cfg_* globals a page sees. The CMS keeps them as
// dede_sysconfig rows, writes them to data/config.cache.inc.php (the admin's
// ReWriteConfig) and include/common.inc.php derives the rest from them
// (cfg_templets_skin, cfg_cmsurl, cfg_phpurl, ...). A site's sysconfig table
// here holds only the rows that differ from a default install; the others
// are the defaults below.
#pragma once

#include <string_view>
#include <vector>

#include "preview/site_data.h"

namespace tagwright::preview {

struct SysconfigRow {
  int aid;
  std::string_view varname;
  int groupid;
  std::string_view type;  // string, bstring, bool or number
  std::string_view value;
};

// The dede_sysconfig rows of a default V5.7.88 install (install/sql-dfdata.txt
// with the installer's own values: http://localhost, no cmspath).
const std::vector<SysconfigRow>& defaultSysconfig();
const SysconfigRow* findDefaultSysconfig(std::string_view varname);

// The globals of a site whose sysconfig rows are the defaults overridden by
// `sysconfig` (may be null) and whose tables have `prefix`.
Settings settingsFromSysconfig(const Table* sysconfig, std::string_view prefix);
// site.settings recomputed from its sysconfig table and prefix.
void refreshSettings(SiteData& site);
// Sets the sysconfig row `varname` (added when the site has none) and
// recomputes the settings.
void setSysconfig(SiteData& site, std::string_view varname, std::string_view value);
// The site's template style (cfg_df_style) and what follows from it.
void setStyle(SiteData& site, std::string_view style);

}  // namespace tagwright::preview
