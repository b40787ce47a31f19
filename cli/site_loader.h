// Reads a site's root (the folder holding include/ and data/) for what its
// own PHP tells the check: its tag libraries, functions, release and charset.
// Nothing is run; files are only read.
#pragma once

#include <string>

#include "check/site_code.h"

namespace tagwright::cli {

// Learns `root` (UTF-8 path) into `site`. False with a message in `error`
// when `root` is no folder or holds no include/ folder.
bool loadSite(const std::string& root, check::SiteProfile& site, std::string& error);

}  // namespace tagwright::cli
