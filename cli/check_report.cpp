/*
 * Builds the three report formats behind FindingReport. The text report prints each finding as it
 * is added and a summary line at finish. The JSON report passes findings into the "findings" array
 * of a document as they come, and completes the document at finish with the file count and pages.
 * SARIF comes from makeSarifReport, and makeReport picks among the three.
 */
#include "cli/check_report.h"

#include <ostream>

#include "cli/json_stream.h"
#include "cli/sarif_log.h"

namespace tagwright::cli {

namespace {

// plural(1, "file", "files") gives "1 file", and plural(0, ...) gives "0 files".
std::string plural(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

class TextReport final : public FindingReport {
 public:
  TextReport(std::ostream& out, Language language) : out_(out), language_(language) {}

  void add(const ReportedFinding& finding) override {
    // One line a finding, whatever a message quotes from the template.
    std::string message = finding.message;
    for (char& c : message) {
      if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    }
    // `finding.rule` is dereferenced, so every finding added needs a non-null rule.
    out_ << finding.path << ':' << finding.line << ':' << finding.column << ": "
         << severityName(finding.severity) << ": " << message << " [" << finding.rule->id << "]\n";
  }

  void finish(const ReportSummary& summary) override {
    out_ << summaryLine(summary, language_) << "\n";
  }

 private:
  std::ostream& out_;
  Language language_;
};

// Each fix becomes {safe, title, edits}, and each edit keeps its byte offsets and UTF-8 text.
Json fixesJson(const std::vector<ReportedFix>& fixes) {
  Json out = Json::array();
  for (const ReportedFix& fix : fixes) {
    Json edits = Json::array();
    for (const ReportedEdit& e : fix.edits) {
      edits.push_back({{"start", e.start}, {"end", e.end}, {"text", e.text}});
    }
    out.push_back({{"safe", fix.safe}, {"title", fix.title}, {"edits", std::move(edits)}});
  }
  return out;
}

}  // namespace

Json pagesJson(const std::vector<ReportedPage>& pages) {
  Json out = Json::array();
  for (const ReportedPage& p : pages) {
    out.push_back({{"path", p.path}, {"page", p.page}, {"reason", p.reason}});
  }
  return out;
}

namespace {

class JsonReport final : public FindingReport {
 public:
  // The stream gets a skeleton document (files 0, empty findings) and a pointer to its findings
  // array.
  explicit JsonReport(std::ostream& out)
      : stream_(out, document(0), Json::json_pointer("/findings")) {}

  void add(const ReportedFinding& finding) override {
    stream_.add({
        {"path", finding.path},
        {"line", finding.line},
        {"column", finding.column},
        {"offset", finding.offset},
        {"end", finding.end},
        {"endLine", finding.endLine},
        {"endColumn", finding.endColumn},
        {"severity", severityName(finding.severity)},
        {"rule", std::string(finding.rule->id)},
        {"message", finding.message},
        {"fixes", fixesJson(finding.fixes)},
    });
  }

  void finish(const ReportSummary& summary) override {
    // The closing document repeats the skeleton's shape with the real file count and adds the
    // pages.
    Json last = document(summary.files);
    last["pages"] = pagesJson(summary.pages);
    stream_.finish(std::move(last));
  }

 private:
  static Json document(std::size_t files) {
    return {{"findings", Json::array()}, {"files", files}};
  }
  JsonArrayStream stream_;
};

}  // namespace

// Any severity other than error is named "warning".
const char* severityName(check::Severity severity) {
  return severity == check::Severity::error ? "error" : "warning";
}

std::string summaryLine(const ReportSummary& s, Language language) {
  // When every file had findings, the "of" form is dropped: files 2 with 2 affected gives "3
  // findings in 2 files", while 2 of 40 gives "3 findings in 2 of 40 files".
  const bool all = s.filesWithFindings == s.files;
  if (language == Language::zh) {
    if (s.findings == 0) return std::to_string(s.files) + " 个文件中没有发现问题";
    std::string where = all ? std::to_string(s.files) + " 个文件中"
                            : std::to_string(s.files) + " 个文件中的 " +
                                  std::to_string(s.filesWithFindings) + " 个文件";
    return where + "有 " + std::to_string(s.findings) + " 处问题";
  }
  const std::string files = plural(s.files, "file", "files");
  if (s.findings == 0) return "no findings in " + files;
  const std::string findings = plural(s.findings, "finding", "findings");
  if (all) return findings + " in " + files;
  return findings + " in " + std::to_string(s.filesWithFindings) + " of " + files;
}

std::unique_ptr<FindingReport> makeReport(ReportFormat format, std::ostream& out, Language language,
                                          const std::string& workingFolder) {
  // Text is the fallback after the switch, so ReportFormat::text and any value the switch does not
  // list both get a TextReport.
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
