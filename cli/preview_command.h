// tagwright-cli preview: the page the CMS would write for a template.
#pragma once

#include "cli/console.h"

namespace tagwright::cli {

int runPreview(const Arguments& arguments, Console& console);

}  // namespace tagwright::cli
