// What `check` prints: one finding a line with a summary (text), a JSON
// object, or a SARIF 2.1.0 log. Findings are written as they come, file by
// file, so that a report never holds more than one file's findings.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "check/checker.h"
#include "cli/user_language.h"

namespace tagwright::cli {

enum class ReportFormat { text, json, sarif };

// One edit of a fix as reported: byte offsets of the input, text in UTF-8.
struct ReportedEdit {
  std::size_t start = 0;
  std::size_t end = 0;
  std::string text;
};

struct ReportedFix {
  bool safe = false;
  std::string title;
  std::vector<ReportedEdit> edits;
};

// A finding placed in its file, its message in the chosen language (UTF-8).
struct ReportedFinding {
  std::string path;  // as the user named the file ("-" for standard input)
  std::size_t line = 1;
  std::size_t column = 1;
  std::size_t endLine = 1;  // the position just after the range
  std::size_t endColumn = 1;
  std::size_t offset = 0;  // byte range, end exclusive
  std::size_t end = 0;
  const check::Rule* rule = nullptr;
  // The rule's severity, or what the configuration sets it to.
  check::Severity severity = check::Severity::warning;
  std::string message;
  std::vector<ReportedFix> fixes;
};

// The page kind a template was checked as, and why (UTF-8, in the chosen
// language).
struct ReportedPage {
  std::string path;
  std::string page;  // "home", "list", "article" or "other"
  std::string reason;
};

// The totals a report ends with.
struct ReportSummary {
  std::size_t findings = 0;
  std::size_t filesWithFindings = 0;
  std::size_t files = 0;  // templates read
  // Inputs that could not be read, each with the message given.
  std::vector<std::string> unreadable;
  // The page kind of each template checked, in order.
  std::vector<ReportedPage> pages;
};

class FindingReport {
 public:
  virtual ~FindingReport() = default;
  virtual void add(const ReportedFinding& finding) = 0;
  // After the last finding.
  virtual void finish(const ReportSummary& summary) = 0;
};

// text: PATH:LINE:COLUMN: SEVERITY: MESSAGE [RULE-ID], then a summary line in
// the chosen language. json: {"findings": [{"path", "line", "column",
// "offset", "end", "endLine", "endColumn", "severity", "rule", "message",
// "fixes"}], "files": M, "pages": [{"path", "page", "reason"}]}, one finding
// a line. sarif: see sarif_log.h (the pages in the run's properties).
// `workingFolder` is where SARIF artifact URIs are relative to.
std::unique_ptr<FindingReport> makeReport(ReportFormat format, std::ostream& out, Language language,
                                          const std::string& workingFolder);

// "error" or "warning".
const char* severityName(check::Severity severity);

// The summary line of the text report, without its line end: "1 finding in 1
// file", "3 findings in 2 of 40 files", "no findings in 40 files".
std::string summaryLine(const ReportSummary& summary, Language language);

}  // namespace tagwright::cli
