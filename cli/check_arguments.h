// The options and paths of `tagwright-cli check`.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "charset/charset.h"
#include "check/checker.h"
#include "cli/check_config.h"
#include "cli/check_report.h"
#include "cli/console.h"
#include "cli/user_language.h"

namespace tagwright::cli {

struct CheckArguments {
  std::optional<charset::Charset> charset;  // none: auto, per file
  std::optional<check::PageKind> page;      // none: auto, from each file's name
  ReportFormat format = ReportFormat::text;
  std::optional<Language> language;  // none: from the locale
  std::vector<std::string> paths;    // "-" is standard input
  bool fix = false;                  // apply the safe fixes in place
  bool diff = false;                 // print the safe fixes as a unified diff
  std::optional<unsigned> cms;       // CmsVersionBits; none: the configuration's or the site's
  std::optional<std::string> site;   // the site's root
  std::optional<FailOn> failOn;      // none: the configuration's, else any finding fails
  bool verbose = false;              // say each template's page kind and why (standard error)
  bool help = false;
};

// Reads `arguments` (after the command's name). Options take their value as
// the next argument or after '='; "--" ends the options. False with a message
// in `error` on an unknown option, a missing or unknown value, or no path.
bool parseCheckArguments(const Arguments& arguments, CheckArguments& parsed, std::string& error);

// The usage text of the command.
extern const char* const kCheckUsage;

}  // namespace tagwright::cli
