#include "cli/check_arguments.h"

#include <string_view>

namespace tagwright::cli {

const char* const kCheckUsage =
    "usage: tagwright-cli check [--charset gbk|utf-8|auto] [--page home|list|article|other|auto]\n"
    "                           [--format text|json|sarif] [--lang zh|en] PATH...\n"
    "\n"
    "Checks DedeCMS templates for the faults the CMS hides. PATH is a file, a folder\n"
    "(walked for *.htm and *.html) or - for standard input.\n"
    "Exit status: 0 nothing found, 1 findings, 2 usage error or an unreadable input.\n";

namespace {

template <typename Value>
struct Choice {
  std::string_view name;
  std::optional<Value> value;  // none: auto
};

constexpr Choice<charset::Charset> kCharsets[] = {
    {"gbk", charset::Charset::gbk},
    {"utf-8", charset::Charset::utf8},
    {"utf8", charset::Charset::utf8},
    {"auto", std::nullopt},
};

constexpr Choice<check::PageKind> kPages[] = {
    {"home", check::PageKind::home},
    {"list", check::PageKind::list},
    {"article", check::PageKind::article},
    {"other", check::PageKind::other},
    {"auto", std::nullopt},
};

constexpr Choice<ReportFormat> kFormats[] = {
    {"text", ReportFormat::text},
    {"json", ReportFormat::json},
    {"sarif", ReportFormat::sarif},
};

constexpr Choice<Language> kLanguages[] = {
    {"zh", Language::zh},
    {"en", Language::en},
};

template <typename Value, std::size_t N>
bool choose(const Choice<Value> (&choices)[N], std::string_view option, std::string_view name,
            std::optional<Value>& target, std::string& error) {
  for (const Choice<Value>& choice : choices) {
    if (choice.name == name) {
      target = choice.value;
      return true;
    }
  }
  error =
      "check: unknown value '" + std::string(name) + "' for " + std::string(option) + " (one of:";
  for (const Choice<Value>& choice : choices) error += " " + std::string(choice.name);
  error += ")";
  return false;
}

}  // namespace

bool parseCheckArguments(const Arguments& arguments, CheckArguments& parsed, std::string& error) {
  parsed = CheckArguments();
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded || argument == "-" || argument.rfind("-", 0) != 0) {
      parsed.paths.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (argument == "--help" || argument == "-h") {
      parsed.help = true;
      return true;
    }
    std::string option = argument;
    std::string value;
    const std::size_t equals = argument.find('=');
    if (equals != std::string::npos) {
      option = argument.substr(0, equals);
      value = argument.substr(equals + 1);
    }
    const bool known =
        option == "--charset" || option == "--page" || option == "--format" || option == "--lang";
    if (!known) {
      error = "check: unknown option '" + option + "'";
      return false;
    }
    if (equals == std::string::npos) {
      if (i + 1 >= arguments.size()) {
        error = "check: " + option + " needs a value";
        return false;
      }
      value = arguments[++i];
    }
    bool ok = false;
    if (option == "--charset") {
      ok = choose(kCharsets, option, value, parsed.charset, error);
    } else if (option == "--page") {
      ok = choose(kPages, option, value, parsed.page, error);
    } else if (option == "--format") {
      std::optional<ReportFormat> format;
      ok = choose(kFormats, option, value, format, error);
      if (ok) parsed.format = *format;
    } else {
      ok = choose(kLanguages, option, value, parsed.language, error);
    }
    if (!ok) return false;
  }
  if (parsed.paths.empty()) {
    error = "check: no PATH given";
    return false;
  }
  return true;
}

}  // namespace tagwright::cli
