// The rows a fresh V5.7.88 install puts into the tables the page engine
// reads (install/sql-dfdata.txt): the flag names (arcatt), member ranks
// (arcrank), the channel models (channeltype), link kinds (flinktype) and the
// home page's template (homepageset).
#pragma once

#include "preview/site_data.h"

namespace tagwright::preview {

// Sets those tables of `site` to a fresh install's rows.
void addDefaultInstallRows(SiteData& site);

}  // namespace tagwright::preview
