#include "cli/check_report.h"

#include <ostream>

#include "cli/json_stream.h"
#include "cli/sarif_log.h"

namespace tagwright::cli {

namespace {

class TextReport final : public FindingReport {
 public:
  TextReport(std::ostream& out, Language language) : out_(out), language_(language) {}

  void add(const ReportedFinding& finding) override {
    // One line a finding, whatever a message quotes from the template.
    std::string message = finding.message;
    for (char& c : message) {
      if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    }
    out_ << finding.path << ':' << finding.line << ':' << finding.column << ": "
         << severityName(finding.rule->severity) << ": " << message << " [" << finding.rule->id
         << "]\n";
  }

  void finish(std::size_t findings, std::size_t files) override {
    if (language_ == Language::zh) {
      out_ << files << " 个文件中有 " << findings << " 处问题\n";
    } else {
      out_ << findings << " findings in " << files << " files\n";
    }
  }

 private:
  std::ostream& out_;
  Language language_;
};

class JsonReport final : public FindingReport {
 public:
  explicit JsonReport(std::ostream& out)
      : stream_(out, document(0), Json::json_pointer("/findings")) {}

  void add(const ReportedFinding& finding) override {
    stream_.add({
        {"path", finding.path},
        {"line", finding.line},
        {"column", finding.column},
        {"offset", finding.offset},
        {"severity", severityName(finding.rule->severity)},
        {"rule", std::string(finding.rule->id)},
        {"message", finding.message},
    });
  }

  void finish(std::size_t, std::size_t files) override { stream_.finish(document(files)); }

 private:
  static Json document(std::size_t files) {
    return {{"findings", Json::array()}, {"files", files}};
  }
  JsonArrayStream stream_;
};

}  // namespace

const char* severityName(check::Severity severity) {
  return severity == check::Severity::error ? "error" : "warning";
}

std::unique_ptr<FindingReport> makeReport(ReportFormat format, std::ostream& out, Language language,
                                          const std::string& workingFolder) {
  switch (format) {
    case ReportFormat::json:
      return std::make_unique<JsonReport>(out);
    case ReportFormat::sarif:
      return makeSarifReport(out, language, workingFolder);
    case ReportFormat::text:
      break;
  }
  return std::make_unique<TextReport>(out, language);
}

}  // namespace tagwright::cli
