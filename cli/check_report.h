// What `check` prints: one finding a line with a summary (text), a JSON
// object, or a SARIF 2.1.0 log. Findings are written as they come, file by
// file, so that a report never holds more than one file's findings.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>

#include "check/checker.h"
#include "cli/user_language.h"

namespace tagwright::cli {

enum class ReportFormat { text, json, sarif };

// A finding placed in its file, its message in the chosen language (UTF-8).
struct ReportedFinding {
  std::string path;  // as the user named the file ("-" for standard input)
  std::size_t line = 1;
  std::size_t column = 1;
  std::size_t offset = 0;
  const check::RuleInfo* rule = nullptr;
  std::string message;
};

class FindingReport {
 public:
  virtual ~FindingReport() = default;
  virtual void add(const ReportedFinding& finding) = 0;
  // After the last finding: `files` templates were checked.
  virtual void finish(std::size_t findings, std::size_t files) = 0;
};

// text: PATH:LINE:COLUMN: SEVERITY: MESSAGE [RULE-ID], then "N findings in M
// files" in the chosen language. json: {"findings": [{"path", "line",
// "column", "offset", "severity", "rule", "message"}], "files": M}, one
// finding a line. sarif: see sarif_log.h. `workingFolder` is where SARIF
// artifact URIs are relative to.
std::unique_ptr<FindingReport> makeReport(ReportFormat format, std::ostream& out, Language language,
                                          const std::string& workingFolder);

// "error" or "warning".
const char* severityName(check::Severity severity);

}  // namespace tagwright::cli
