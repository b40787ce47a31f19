// The content a preview is made from: the built-in sample site, or a site's
// own from a dump, in the template's charset, with the site's settings.
#pragma once

#include <string>

#include "charset/charset.h"
#include "cli/console.h"
#include "preview/page.h"
#include "preview/site_data.h"

namespace tagwright::cli {

struct ContentRequest {
  std::string dataPath;  // --data: a dump or a backup folder; empty for the sample
  std::string siteDir;   // --site: the site's root
  std::string style;     // the template's folder name, the style when none is set
  charset::Charset charset = charset::Charset::utf8;
};

// Fills `site` (and the site's own tag libraries into `engine`); false with
// a message naming the file and line in `error`.
bool loadContent(const ContentRequest& request, preview::SiteData& site,
                 preview::EngineOptions& engine, std::string& error);

// preview --dump-sample FILE
int dumpSample(const std::string& path, Console& console);

}  // namespace tagwright::cli
