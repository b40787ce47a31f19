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

void OptionParser::ordered(const std::string& names, const std::string& key,
                           std::vector<std::pair<std::string, std::string>>& given) {
  CLI::Option* option = app_->add_option(names);
  option->trigger_on_parse();
  option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  option->each([&given, key](const std::string& value) { given.emplace_back(key, value); });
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
  // CLI11 reads "--name=" as "--name" with its value still to come: an empty
  // value is given as an argument of its own instead.
  std::vector<std::string> given;
  bool ended = false;
  for (const std::string& argument : arguments) {
    ended = ended || argument == "--";
    if (!ended && argument.size() > 3 && argument.rfind("--", 0) == 0 && argument.back() == '=' &&
        argument.find('=') == argument.size() - 1) {
      given.push_back(argument.substr(0, argument.size() - 1));
      given.emplace_back();
      continue;
    }
    given.push_back(argument);
  }
  std::vector<std::string> reversed(given.rbegin(), given.rend());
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
