// A site's content as an SQL dump in the CMS's schema: one INSERT with
// explicit columns per table (`dede_` or the site's own prefix), MySQL's
// escapes, loadable by MySQL and by the kit's load_dump.php on SQLite. The
// settings go as the sysconfig rows that differ from a default install (and
// cfg_webname always).
#pragma once

#include <string>

#include "preview/site_data.h"

namespace tagwright::preview {

std::string writeSiteDump(const SiteData& site);

// `text` as a MySQL string literal: quoted, with \\ \' \" \0 \n \r \Z
// escaped as mysqldump writes them.
std::string sqlQuoted(std::string_view text);

}  // namespace tagwright::preview
