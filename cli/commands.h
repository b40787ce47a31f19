// The table of commands of tagwright-cli.
#pragma once

#include <string_view>

#include "cli/console.h"

namespace tagwright::cli {

using CommandFunction = int (*)(const Arguments& arguments, Console& console);

struct Command {
  std::string_view name;
  CommandFunction run;
  std::string_view summary;  // one line for the usage text
};

// Runs `tagwright-cli ARGUMENTS...` (the program's name not included).
int runCli(const Arguments& arguments, Console& console);

}  // namespace tagwright::cli
