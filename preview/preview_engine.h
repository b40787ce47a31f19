// The page engine's entry: the page the CMS would write for a template, on
// the given content, with what it could not render beside it.
#pragma once

#include <string>

#include "preview/page.h"
#include "preview/site_data.h"
#include "preview/unrendered.h"

namespace tagwright::preview {

struct PreviewRequest {
  PageKind kind = PageKind::home;
  int column = 0;   // list, cover, single: the column (arctype id) or page id
  int article = 0;  // article: the archive id
  int pageNo = 1;
  std::string templatePath;   // as the author named it
  std::string templateBytes;  // its text
};

struct PreviewPage {
  std::string page;  // the bytes the CMS's GetResult() gives
  PageReport report;
};

// Makes the page. Throws PageError for what stops it (an unknown column or
// article, a template that includes itself).
PreviewPage makePage(const PreviewRequest& request, const SiteData& site,
                     const EngineOptions& options);

}  // namespace tagwright::preview
