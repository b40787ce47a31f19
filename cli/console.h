// What a command reads and writes: standard input, output and error, given as
// streams so that tests run commands in process.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tagwright::cli {

struct Console {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

// The arguments after the command's name, UTF-8.
using Arguments = std::vector<std::string>;

// Exit statuses of every command.
enum ExitStatus : int {
  kExitDone = 0,
  kExitFindings = 1,
  kExitUsage = 2,  // a usage error, or an input that could not be read
};

}  // namespace tagwright::cli
