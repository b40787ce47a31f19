/*
 * Parses the check command's arguments. Each option is registered with OptionParser into a local
 * string that has a "given" flag. After parsing, every given value is mapped through a table or a
 * parser onto CheckArguments, and absent options keep their defaults. The function then rejects
 * --fix together with --diff, and an empty path list. With --help it returns true right after
 * parsing, so neither the values nor the paths are checked.
 */
#include "cli/check_arguments.h"

#include <string_view>

#include "check/cms_version.h"
#include "cli/option_parser.h"

namespace tagwright::cli {

// The value lists in this text must match the tables below, since choose accepts only their names.
const char* const kCheckUsage =
    "usage: tagwright-cli check [--charset gbk|utf-8|auto] [--page home|list|article|other|auto]\n"
    "                           [--format text|json|sarif] [--lang zh|en] [--fix | --diff]\n"
    "                           [--cms 5.7sp1|5.7sp2|5.7.80|5.7.88] [--site DIR]\n"
    "                           [--fail-on error|warning|never] [--verbose] PATH...\n"
    "\n"
    "Checks DedeCMS templates for the faults the CMS hides. PATH is a file, a folder\n"
    "(walked for *.htm and *.html) or - for standard input. Options take their value\n"
    "as the next argument or after '='.\n"
    "  --cms      the CMS's release (v5.7.7 is 5.7 SP2); default: the site's, else all\n"
    "  --site     the site's root: its own tag libraries, functions, release, charset\n"
    "  --fail-on  the least severity that makes the exit status 1 (default: warning)\n"
    "  --verbose  says each template's page kind and why, on standard error\n"
    "The first .tagwright.json in a template's folder or above it sets the same\n"
    "(see README); options win over it.\n"
    "  --fix   applies the safe fixes in place (bytes outside the edits unchanged) and\n"
    "          reports what is left (not for standard input)\n"
    "  --diff  prints the safe fixes as a unified diff and changes nothing\n"
    "Exit status: 0 nothing found, 1 findings, 2 usage error or an unreadable input.\n";

namespace {

// One accepted spelling of an option value. An empty value stands for auto and leaves the target
// empty.
template <typename Value>
struct Choice {
  std::string_view name;
  std::optional<Value> value;  // none: auto
};

// "utf8" is accepted as a second spelling of utf-8. Auto leaves the charset empty, so it is
// detected for each file.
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

// This table has no auto row, so choose always leaves a value here.
constexpr Choice<ReportFormat> kFormats[] = {
    {"text", ReportFormat::text},
    {"json", ReportFormat::json},
    {"sarif", ReportFormat::sarif},
};

constexpr Choice<Language> kLanguages[] = {
    {"zh", Language::zh},
    {"en", Language::en},
};

// Names are matched exactly and with case. On a miss, the error lists every name: for example,
// "--page foo" gives "check: unknown value 'foo' for --page (one of: home list article other
// auto)".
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
  // The output is reset first, so an object used before carries none of its earlier values.
  parsed = CheckArguments();
  OptionParser parser("check");
  std::string charsetName, pageName, formatName, languageName;
  // The "given" flags tell an absent option from one given empty. An empty --charset= is still
  // passed to choose and rejected there.
  bool charsetGiven = false, pageGiven = false, formatGiven = false, languageGiven = false;
  parser.value("--charset", charsetName, &charsetGiven);
  parser.value("--page", pageName, &pageGiven);
  parser.value("--format", formatName, &formatGiven);
  parser.value("--lang", languageName, &languageGiven);
  parser.flag("--fix", parsed.fix);
  parser.flag("--diff", parsed.diff);
  std::string cmsName, siteName, failOnName;
  bool cmsGiven = false, siteGiven = false, failOnGiven = false;
  parser.value("--cms", cmsName, &cmsGiven);
  parser.value("--site", siteName, &siteGiven);
  parser.value("--fail-on", failOnName, &failOnGiven);
  parser.flag("--verbose", parsed.verbose);
  parser.arguments(parsed.paths);
  if (!parser.parse(arguments, parsed.help, error)) return false;
  // With --help, no value, conflict or path is checked.
  if (parsed.help) return true;
  if (charsetGiven && !choose(kCharsets, "--charset", charsetName, parsed.charset, error)) {
    return false;
  }
  if (pageGiven && !choose(kPages, "--page", pageName, parsed.page, error)) return false;
  if (formatGiven) {
    std::optional<ReportFormat> format;
    if (!choose(kFormats, "--format", formatName, format, error)) return false;
    // The dereference relies on choose having set a value, which kFormats guarantees for every
    // name it accepts.
    parsed.format = *format;
  }
  if (languageGiven && !choose(kLanguages, "--lang", languageName, parsed.language, error)) {
    return false;
  }
  if (cmsGiven) {
    // An unknown release leaves the optional empty. The error then lists the names from
    // cmsVersionNames.
    parsed.cms = check::parseCmsVersion(cmsName);
    if (!parsed.cms) {
      error = "check: unknown value '" + cmsName +
              "' for --cms (one of: " + std::string(check::cmsVersionNames()) + ")";
      return false;
    }
  }
  if (siteGiven) {
    // An empty --site value gets its own message instead of naming an empty folder.
    if (siteName.empty()) {
      error = "check: --site needs a folder";
      return false;
    }
    parsed.site = siteName;
  }
  if (failOnGiven) {
    // The same pattern applies: an empty result means an unknown value.
    parsed.failOn = parseFailOn(failOnName);
    if (!parsed.failOn) {
      error =
          "check: unknown value '" + failOnName + "' for --fail-on (one of: error warning never)";
      return false;
    }
  }
  // The --fix/--diff conflict is checked after every value, so a bad value is reported before it.
  if (parsed.fix && parsed.diff) {
    error = "check: --fix and --diff exclude each other";
    return false;
  }
  // A missing path is the last check, so an invalid value or the --fix/--diff conflict is reported
  // before it.
  if (parsed.paths.empty()) {
    error = "check: no PATH given";
    return false;
  }
  return true;
}

}  // namespace tagwright::cli
