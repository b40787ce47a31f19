#include "cli/check_command.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <system_error>

#include "cli/check_arguments.h"
#include "cli/check_report.h"
#include "cli/input_file.h"
#include "cli/template_files.h"
#include "cli/text_position.h"

namespace tagwright::cli {

namespace {

const char* environmentValue(const char* name) {
  return std::getenv(name);
}

std::string workingFolder() {
  std::error_code code;
  const std::filesystem::path folder = std::filesystem::current_path(code);
  return code ? std::string() : folder.u8string();
}

// A finding placed and worded for the report (its fixes' texts as UTF-8).
ReportedFinding place(const TemplateFile& file, check::Finding&& finding,
                      const TextPositions& positions, charset::Charset charset, Language language) {
  ReportedFinding out;
  const TextPosition start = positions.at(finding.start);
  const TextPosition end = positions.at(finding.end);
  out.path = file.path;
  out.line = start.line;
  out.column = start.column;
  out.endLine = end.line;
  out.endColumn = end.column;
  out.offset = finding.start;
  out.end = finding.end;
  out.rule = finding.rule;
  out.message = finding.message(language);
  for (check::Fix& fix : finding.fixes) {
    ReportedFix reported;
    reported.safe = fix.safe;
    reported.title = std::move(language == Language::zh ? fix.titleZh : fix.titleEn);
    for (check::Edit& edit : fix.edits) {
      reported.edits.push_back({edit.start, edit.end, charset::toUtf8(edit.text, charset)});
    }
    out.fixes.push_back(std::move(reported));
  }
  return out;
}

// The findings of one template, placed and worded for the report.
std::vector<ReportedFinding> checkOne(const TemplateFile& file, const std::string& bytes,
                                      const CheckArguments& arguments, Language language) {
  const charset::Charset charset =
      arguments.charset ? *arguments.charset : charset::detectCharset(bytes);
  const check::PageKind page = arguments.page.value_or(
      file.path == "-" ? check::PageKind::other : pageKindFromFileName(file.path));
  std::vector<check::Finding> findings = check::checkTemplate(bytes, page, charset);

  std::vector<ReportedFinding> reported;
  reported.reserve(findings.size());
  const TextPositions positions(bytes, charset);
  for (check::Finding& finding : findings) {
    reported.push_back(place(file, std::move(finding), positions, charset, language));
  }
  return reported;
}

}  // namespace

int runCheck(const Arguments& arguments, Console& console) {
  CheckArguments parsed;
  std::string error;
  if (!parseCheckArguments(arguments, parsed, error)) {
    console.err << "tagwright-cli " << error << "\n" << kCheckUsage;
    return kExitUsage;
  }
  if (parsed.help) {
    console.out << kCheckUsage;
    return kExitDone;
  }
  const Language language = parsed.language.value_or(languageFromLocale(environmentValue));
  const std::unique_ptr<FindingReport> report =
      makeReport(parsed.format, console.out, language, workingFolder());

  ReportSummary summary;
  std::string bytes;
  for (const std::string& argument : parsed.paths) {
    std::vector<TemplateFile> templates;
    std::vector<std::string> errors;
    collectTemplates(argument, templates, errors);
    for (const std::string& message : errors) {
      console.err << "tagwright-cli: " << message << "\n";
      summary.unreadable.push_back(message);
    }
    for (const TemplateFile& file : templates) {
      if (!readInput(file.path, console, bytes, error)) {
        console.err << "tagwright-cli: " << error << "\n";
        summary.unreadable.push_back(error);
        continue;
      }
      const std::vector<ReportedFinding> found = checkOne(file, bytes, parsed, language);
      ++summary.files;
      summary.findings += found.size();
      if (!found.empty()) ++summary.filesWithFindings;
      for (const ReportedFinding& finding : found) report->add(finding);
    }
  }
  report->finish(summary);
  if (!summary.unreadable.empty()) return kExitUsage;
  return summary.findings > 0 ? kExitFindings : kExitDone;
}

}  // namespace tagwright::cli
