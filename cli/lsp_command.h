// `tagwright-cli lsp`: the language server for editors.
#pragma once

#include "cli/console.h"

namespace tagwright::cli {

// Serves until the client's exit notification (status 0 after a shutdown
// request, 1 without) or the end of standard input; 2 on an unknown argument.
int runLsp(const Arguments& arguments, Console& console);

}  // namespace tagwright::cli
