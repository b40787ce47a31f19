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

// The findings of one template, placed and worded for the report.
std::vector<ReportedFinding> checkOne(const TemplateFile& file, const std::string& bytes,
                                      const CheckArguments& arguments, Language language) {
  const charset::Charset charset =
      arguments.charset ? *arguments.charset : charset::detectCharset(bytes);
  const check::PageKind page = arguments.page.value_or(
      file.path == "-" ? check::PageKind::other : pageKindFromFileName(file.path));
  std::vector<check::Finding> findings = check::checkTemplate(bytes, page, charset);

  std::vector<ReportedFinding> reported(findings.size());
  const TextPositions positions(bytes, charset);
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const TextPosition position = positions.at(findings[i].offset);
    ReportedFinding& out = reported[i];
    out.path = file.path;
    out.line = position.line;
    out.column = position.column;
    out.offset = findings[i].offset;
    out.rule = findings[i].rule;
    out.message =
        std::move(language == Language::zh ? findings[i].messageZh : findings[i].messageEn);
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

  bool unreadable = false;
  std::size_t files = 0;
  std::size_t findingCount = 0;
  std::string bytes;
  for (const std::string& argument : parsed.paths) {
    std::vector<TemplateFile> templates;
    std::vector<std::string> errors;
    collectTemplates(argument, templates, errors);
    for (const std::string& message : errors) console.err << "tagwright-cli: " << message << "\n";
    unreadable = unreadable || !errors.empty();
    for (const TemplateFile& file : templates) {
      if (!readInput(file.path, console, bytes, error)) {
        console.err << "tagwright-cli: " << error << "\n";
        unreadable = true;
        continue;
      }
      const std::vector<ReportedFinding> found = checkOne(file, bytes, parsed, language);
      ++files;
      findingCount += found.size();
      for (const ReportedFinding& finding : found) report->add(finding);
    }
  }
  report->finish(findingCount, files);
  if (unreadable) return kExitUsage;
  return findingCount > 0 ? kExitFindings : kExitDone;
}

}  // namespace tagwright::cli
