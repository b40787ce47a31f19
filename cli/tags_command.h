// `tagwright-cli tags [--charset C] PATH`: what the CMS's template reader
// registers in one template, as one JSON object.
#pragma once

#include "cli/console.h"

namespace tagwright::cli {

int runTags(const Arguments& arguments, Console& console);

}  // namespace tagwright::cli
