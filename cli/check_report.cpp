#include "cli/check_report.h"

#include <nlohmann/json.hpp>
#include <ostream>

namespace tagwright::cli {

const char* severityName(check::Severity severity) {
  return severity == check::Severity::error ? "error" : "warning";
}

void writeTextFinding(std::ostream& out, const ReportedFinding& finding) {
  // One line a finding, whatever a message quotes from the template.
  std::string message = finding.message;
  for (char& c : message) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  out << finding.path << ':' << finding.line << ':' << finding.column << ": "
      << severityName(finding.rule->severity) << ": " << message << " [" << finding.rule->id
      << "]\n";
}

void writeTextSummary(std::ostream& out, std::size_t findings, std::size_t files,
                      Language language) {
  if (language == Language::zh) {
    out << files << " 个文件中有 " << findings << " 处问题\n";
  } else {
    out << findings << " findings in " << files << " files\n";
  }
}

void writeJsonReport(std::ostream& out, const std::vector<ReportedFinding>& findings,
                     std::size_t files) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const ReportedFinding& finding : findings) {
    list.push_back({
        {"path", finding.path},
        {"line", finding.line},
        {"column", finding.column},
        {"offset", finding.offset},
        {"severity", severityName(finding.rule->severity)},
        {"rule", std::string(finding.rule->id)},
        {"message", finding.message},
    });
  }
  const nlohmann::ordered_json report = {{"findings", std::move(list)}, {"files", files}};
  out << report.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

}  // namespace tagwright::cli
