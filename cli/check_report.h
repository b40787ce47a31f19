// What `check` prints: one finding a line with a summary (text), a JSON
// object, or a SARIF 2.1.0 log.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "check/checker.h"
#include "cli/user_language.h"

namespace tagwright::cli {

// A finding placed in its file, its message in the chosen language (UTF-8).
struct ReportedFinding {
  std::string path;  // as the user named the file ("-" for standard input)
  std::size_t line = 1;
  std::size_t column = 1;
  std::size_t offset = 0;
  const check::RuleInfo* rule = nullptr;
  std::string message;
};

// "error" or "warning".
const char* severityName(check::Severity severity);

// PATH:LINE:COLUMN: SEVERITY: MESSAGE [RULE-ID], one line.
void writeTextFinding(std::ostream& out, const ReportedFinding& finding);

// "N findings in M files", in the chosen language.
void writeTextSummary(std::ostream& out, std::size_t findings, std::size_t files,
                      Language language);

// {"findings": [{"path", "line", "column", "offset", "severity", "rule",
// "message"}], "files": M}
void writeJsonReport(std::ostream& out, const std::vector<ReportedFinding>& findings,
                     std::size_t files);

}  // namespace tagwright::cli
