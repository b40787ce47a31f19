// Reading a template: a file, or standard input for "-".
#pragma once

#include <string>

#include "cli/console.h"

namespace tagwright::cli {

// Reads the whole of `path` (UTF-8; "-" is standard input) into `bytes`.
// False with a message naming the path in `error` when it cannot be read.
bool readInput(const std::string& path, Console& console, std::string& bytes, std::string& error);

}  // namespace tagwright::cli
