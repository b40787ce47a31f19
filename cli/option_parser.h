// The one option parser of every tagwright-cli command, over CLI11: an option
// takes its value as the next argument or after '=' (`--format json`,
// `--format=json`), "--" ends the options, "-" is an argument (standard
// input). Each command declares its options and arguments, then parses.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cli/console.h"

namespace CLI {
class App;
}

namespace tagwright::cli {

class OptionParser {
 public:
  explicit OptionParser(std::string command);
  ~OptionParser();
  OptionParser(const OptionParser&) = delete;
  OptionParser& operator=(const OptionParser&) = delete;

  // An option with a value (`names` as CLI11 spells them, e.g. "-o,--output").
  // `given` (when not null) tells whether it was given.
  void value(const std::string& names, std::string& target, bool* given = nullptr);
  // An option without a value.
  void flag(const std::string& names, bool& target);
  // An option with a value that may be given many times: each (key, value)
  // is appended to `given` in the order of the command line.
  void ordered(const std::string& names, const std::string& key,
               std::vector<std::pair<std::string, std::string>>& given);
  // Every other argument, in order.
  void arguments(std::vector<std::string>& target);

  // Parses `arguments`. False with a one-line message in `error` (naming the
  // command) on an unknown option or a missing value. `help` is set when
  // --help or -h was given (nothing else is then checked).
  bool parse(const Arguments& arguments, bool& help, std::string& error);

 private:
  std::string command_;
  std::unique_ptr<CLI::App> app_;
  std::vector<std::string> valueOptions_;  // names of options that take a value
};

}  // namespace tagwright::cli
