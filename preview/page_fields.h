// Fields every page class starts from.
#pragma once

#include "preview/page.h"

namespace tagwright::preview {

// $GLOBALS['PubFields'] of channelunit.func.php, copied into a page's fields.
void addPublicFields(Page& page);

}  // namespace tagwright::preview
