// Reading a template: a file, or standard input for "-".
#pragma once

#include <cstddef>
#include <string>

#include "cli/console.h"
#include "reader/template_reader.h"

namespace tagwright::cli {

// Reads the whole of `path` (UTF-8; "-" is standard input) into `bytes`.
// False with a message naming the path in `error` when it cannot be read,
// or when it is longer than `limit` bytes (by default the longest template
// the reader reads).
bool readInput(const std::string& path, Console& console, std::string& bytes, std::string& error,
               std::size_t limit = reader::kMaxTemplateSize);

}  // namespace tagwright::cli
