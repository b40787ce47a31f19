// The CMS's page makers, one file each: what each page class does from its
// constructor to GetResult().
#pragma once

#include "preview/page.h"
#include "preview/preview_engine.h"

namespace tagwright::preview {

// PartView on the home page (the admin's 更新主页HTML).
std::string makeHomePage(Page& page, const PreviewRequest& request);

}  // namespace tagwright::preview
