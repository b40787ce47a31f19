// Runs tagwright-cli in process with the given standard input.
#pragma once

#include <sstream>
#include <string>

#include "cli/commands.h"

namespace tagwright::cli {

struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline CliRun runCliWith(const Arguments& arguments, const std::string& input = {}) {
  std::istringstream in(input);
  std::ostringstream out, err;
  Console console{in, out, err};
  CliRun run;
  run.status = runCli(arguments, console);
  run.out = out.str();
  run.err = err.str();
  return run;
}

}  // namespace tagwright::cli
