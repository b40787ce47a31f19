// `tagwright-cli check`: reads templates as the CMS does and reports the
// faults it hides, as text, JSON or SARIF.
#pragma once

#include "cli/console.h"

namespace tagwright::cli {

// Exit status 0 when nothing was found, 1 with findings, 2 on a usage error
// or when an input could not be read (the other inputs are still checked).
int runCheck(const Arguments& arguments, Console& console);

}  // namespace tagwright::cli
