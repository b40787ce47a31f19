// The renderers of the CMS's tag libraries, one file each (lib_NAME).
#pragma once

#include <cstddef>

#include "preview/page.h"
#include "preview/tag_template.h"
#include "preview/tag_value.h"

namespace tagwright::preview {}  // namespace tagwright::preview
