#include "cli/check_arguments.h"

#include <string_view>

#include "cli/option_parser.h"

namespace tagwright::cli {

const char* const kCheckUsage =
    "usage: tagwright-cli check [--charset gbk|utf-8|auto] [--page home|list|article|other|auto]\n"
    "                           [--format text|json|sarif] [--lang zh|en] [--fix | --diff]\n"
    "                           PATH...\n"
    "\n"
    "Checks DedeCMS templates for the faults the CMS hides. PATH is a file, a folder\n"
    "(walked for *.htm and *.html) or - for standard input. Options take their value\n"
    "as the next argument or after '='.\n"
    "  --fix   applies the safe fixes in place (bytes outside the edits unchanged) and\n"
    "          reports what is left (not for standard input)\n"
    "  --diff  prints the safe fixes as a unified diff and changes nothing\n"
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
  OptionParser parser("check");
  std::string charsetName, pageName, formatName, languageName;
  bool charsetGiven = false, pageGiven = false, formatGiven = false, languageGiven = false;
  parser.value("--charset", charsetName, &charsetGiven);
  parser.value("--page", pageName, &pageGiven);
  parser.value("--format", formatName, &formatGiven);
  parser.value("--lang", languageName, &languageGiven);
  parser.flag("--fix", parsed.fix);
  parser.flag("--diff", parsed.diff);
  parser.arguments(parsed.paths);
  if (!parser.parse(arguments, parsed.help, error)) return false;
  if (parsed.help) return true;
  if (charsetGiven && !choose(kCharsets, "--charset", charsetName, parsed.charset, error)) {
    return false;
  }
  if (pageGiven && !choose(kPages, "--page", pageName, parsed.page, error)) return false;
  if (formatGiven) {
    std::optional<ReportFormat> format;
    if (!choose(kFormats, "--format", formatName, format, error)) return false;
    parsed.format = *format;
  }
  if (languageGiven && !choose(kLanguages, "--lang", languageName, parsed.language, error)) {
    return false;
  }
  if (parsed.fix && parsed.diff) {
    error = "check: --fix and --diff exclude each other";
    return false;
  }
  if (parsed.paths.empty()) {
    error = "check: no PATH given";
    return false;
  }
  return true;
}

}  // namespace tagwright::cli
