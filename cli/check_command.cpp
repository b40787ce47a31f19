#include "cli/check_command.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <system_error>

#include "check/apply_fixes.h"
#include "cli/check_arguments.h"
#include "cli/check_report.h"
#include "cli/input_file.h"
#include "cli/template_files.h"
#include "cli/text_position.h"
#include "cli/unified_diff.h"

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

// What is read and checked of one template: its charset and page kind.
struct TemplateSetting {
  charset::Charset charset;
  check::PageKind page;
};

TemplateSetting settingOf(const TemplateFile& file, const std::string& bytes,
                          const CheckArguments& arguments) {
  return {arguments.charset ? *arguments.charset : charset::detectCharset(bytes),
          arguments.page.value_or(file.path == "-" ? check::PageKind::other
                                                   : pageKindFromFileName(file.path))};
}

bool writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  return static_cast<bool>(file);
}

// --fix and --diff: the safe fixes of `findings` made to `bytes` when the
// fixed text gives no more findings than the text did; then `bytes` and
// `findings` are the fixed text's. The diff goes to `out` (with --diff), the
// fixed text to the file (with --fix). False with `error` when the file
// cannot be written.
bool fixOne(const TemplateFile& file, std::string& bytes, std::vector<check::Finding>& findings,
            const TemplateSetting& setting, const CheckArguments& arguments, Console& console,
            std::string& error) {
  const std::vector<check::Edit> edits = check::fixEdits(bytes, findings);
  if (edits.empty()) return true;
  std::string fixed = check::applyEdits(bytes, edits);
  std::vector<check::Finding> again = check::checkTemplate(fixed, setting.page, setting.charset);
  if (again.size() > findings.size()) {
    console.err << "tagwright-cli: " << file.path
                << ": fixes left out: the fixed text would give more findings\n";
    return true;
  }
  if (arguments.diff) console.out << unifiedDiff(file.path, bytes, edits, setting.charset);
  if (arguments.fix && !writeFile(file.path, fixed)) {
    error = file.path + ": cannot write the fixed text";
    return false;
  }
  bytes = std::move(fixed);
  findings = std::move(again);
  return true;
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
  // --diff prints the diff alone; its status tells what the fixed text holds.
  const std::unique_ptr<FindingReport> report =
      parsed.diff ? nullptr : makeReport(parsed.format, console.out, language, workingFolder());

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
      if (parsed.fix && file.path == "-") {
        error = "-: standard input cannot be fixed in place; use --diff";
        console.err << "tagwright-cli: " << error << "\n";
        summary.unreadable.push_back(error);
        continue;
      }
      const TemplateSetting setting = settingOf(file, bytes, parsed);
      std::vector<check::Finding> findings =
          check::checkTemplate(bytes, setting.page, setting.charset);
      if ((parsed.fix || parsed.diff) &&
          !fixOne(file, bytes, findings, setting, parsed, console, error)) {
        console.err << "tagwright-cli: " << error << "\n";
        summary.unreadable.push_back(error);
      }
      ++summary.files;
      summary.findings += findings.size();
      if (!findings.empty()) ++summary.filesWithFindings;
      if (report == nullptr) continue;
      const TextPositions positions(bytes, setting.charset);
      for (check::Finding& finding : findings) {
        report->add(place(file, std::move(finding), positions, setting.charset, language));
      }
    }
  }
  if (report != nullptr) report->finish(summary);
  if (!summary.unreadable.empty()) return kExitUsage;
  return summary.findings > 0 ? kExitFindings : kExitDone;
}

}  // namespace tagwright::cli
