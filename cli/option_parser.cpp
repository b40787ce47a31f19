#include "cli/option_parser.h"

#include <CLI/CLI.hpp>
#include <algorithm>

namespace tagwright::cli {

OptionParser::OptionParser(std::string command)
    : command_(std::move(command)), app_(std::make_unique<CLI::App>()) {
  app_->set_help_flag();  // --help is read as a flag of our own below
  app_->allow_extras();   // unknown options are named by parse()
  app_->positionals_at_end(false);
}

OptionParser::~OptionParser() = default;

void OptionParser::value(const std::string& names, std::string& target, bool* given) {
  CLI::Option* option = app_->add_option(names, target);
  if (given != nullptr) {
    option->each([given](const std::string&) { *given = true; });
  }
  option->take_last();
  for (const std::string& name : option->get_lnames()) valueOptions_.push_back("--" + name);
  for (const std::string& name : option->get_snames()) valueOptions_.push_back("-" + name);
}

void OptionParser::flag(const std::string& names, bool& target) {
  app_->add_flag(names, target);
}

void OptionParser::arguments(std::vector<std::string>& target) {
  app_->add_option("arguments", target);
}

bool OptionParser::parse(const Arguments& arguments, bool& help, std::string& error) {
  help = false;
  bool wantsHelp = false;
  app_->add_flag("-h,--help", wantsHelp);
  // Help wins over every other fault, as `COMMAND --help` is asked to explain.
  for (const std::string& argument : arguments) {
    if (argument == "--") break;
    if (argument == "--help" || argument == "-h") {
      help = true;
      return true;
    }
  }
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app_->parse(reversed);
  } catch (const CLI::ParseError& fault) {
    // A value option last, with nothing after it, is the usual cause.
    const std::string last = arguments.empty() ? std::string() : arguments.back();
    if (std::find(valueOptions_.begin(), valueOptions_.end(), last) != valueOptions_.end()) {
      error = command_ + ": " + last + " needs a value";
    } else {
      error = command_ + ": " + fault.what();
    }
    return false;
  }
  for (const std::string& extra : app_->remaining()) {
    if (extra == "--") break;  // what follows it is arguments
    if (extra.size() > 1 && extra.front() == '-') {
      const std::string name = extra.substr(0, extra.find('='));
      error = command_ + ": unknown option '" + name + "'";
      return false;
    }
  }
  return true;
}

}  // namespace tagwright::cli
