#include "cli/check_command.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <system_error>

#include "check/apply_fixes.h"
#include "check/cms_version.h"
#include "check/page_inference.h"
#include "check/suppression.h"
#include "cli/check_arguments.h"
#include "cli/check_config.h"
#include "cli/check_report.h"
#include "cli/input_file.h"
#include "cli/run_in_order.h"
#include "cli/site_loader.h"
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
  out.severity = finding.rule->severity;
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

// Configurations and sites, each read once however many templates use it.
class Settings {
 public:
  explicit Settings(Console& console) : console_(console) {}

  // The configuration for the template at `path`; nullptr when there is
  // none, or when it could not be read (then `error` says why).
  const CheckConfig* configFor(const std::string& path, std::string& error) {
    error.clear();
    // The templates of one folder share the search.
    const std::string folder = std::filesystem::u8path(path).parent_path().u8string();
    auto found = folders_.find(folder);
    if (found == folders_.end() || path == "-") {
      found = folders_.emplace(folder, findCheckConfig(path)).first;
    }
    const std::string& file = found->second;
    if (file.empty()) return nullptr;
    auto it = configs_.find(file);
    if (it == configs_.end()) {
      std::string bytes;
      CheckConfig config;
      std::string message;
      if (!readInput(file, console_, bytes, message) ||
          !parseCheckConfig(bytes, file, config, message)) {
        it = configs_.emplace(file, Entry<CheckConfig>{{}, message}).first;
      } else {
        it = configs_.emplace(file, Entry<CheckConfig>{std::move(config), {}}).first;
      }
    }
    error = it->second.error;
    return error.empty() ? &it->second.value : nullptr;
  }

  // The site at `root`; nullptr when it could not be read (`error` says why).
  const check::SiteProfile* site(const std::string& root, std::string& error) {
    error.clear();
    auto it = sites_.find(root);
    if (it == sites_.end()) {
      check::SiteProfile profile;
      std::string message;
      if (!loadSite(root, profile, message)) profile = check::SiteProfile();
      it = sites_.emplace(root, Entry<check::SiteProfile>{std::move(profile), message}).first;
    }
    error = it->second.error;
    return error.empty() ? &it->second.value : nullptr;
  }

 private:
  template <typename T>
  struct Entry {
    T value;
    std::string error;
  };
  Console& console_;
  std::map<std::string, std::string> folders_;  // a template's folder, its configuration
  std::map<std::string, Entry<CheckConfig>> configs_;
  std::map<std::string, Entry<check::SiteProfile>> sites_;
};

bool isSearchPage(const std::string& path) {
  std::string name = std::filesystem::u8path(path).filename().u8string();
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name.rfind("search", 0) == 0;
}

// The page kind of a template: the option, the configuration's globs, the
// file's name, then the tags it holds.
check::PageGuess pageOf(const TemplateFile& file, const std::string& bytes,
                        const CheckArguments& arguments, const CheckConfig* config) {
  check::PageGuess guess;
  if (arguments.page) {
    guess.kind = *arguments.page;
    guess.evidence = check::PageEvidence::given;
    return guess;
  }
  if (config != nullptr && file.path != "-") {
    if (std::optional<check::PageKind> kind = config->pageFor(file.path)) {
      guess.kind = *kind;
      guess.evidence = check::PageEvidence::given;
      return guess;
    }
  }
  if (file.path != "-") {
    guess.kind = pageKindFromFileName(file.path);
    if (guess.kind != check::PageKind::other) {
      guess.evidence = check::PageEvidence::fileName;
      return guess;
    }
    // The search page renders {dede:list} too: its name is the CMS's own.
    if (isSearchPage(file.path)) return guess;
  }
  return check::inferPageKind(reader::readTemplate(std::string_view(bytes)));
}

// What one template is checked with: the check's options, where they came
// from, and what the configuration sets.
struct TemplateSetting {
  check::CheckOptions options;
  check::PageGuess page;
  const CheckConfig* config = nullptr;
};

TemplateSetting settingOf(const TemplateFile& file, const std::string& bytes,
                          const CheckArguments& arguments, const CheckConfig* config,
                          const check::SiteProfile* site) {
  TemplateSetting s;
  s.config = config;
  check::CheckOptions& o = s.options;
  o.charset = arguments.charset           ? *arguments.charset
              : config && config->charset ? *config->charset
              : site && site->charset     ? *site->charset
                                          : charset::detectCharset(bytes);
  o.versions = arguments.cms           ? *arguments.cms
               : config && config->cms ? *config->cms
               : site && site->version ? *site->version
                                       : check::kAllVersions;
  o.site = site;
  s.page = pageOf(file, bytes, arguments, config);
  o.page = s.page.kind;
  return s;
}

// The findings of `bytes` that are reported: without the rules the
// configuration turns off and those the template's comments suppress.
std::vector<check::Finding> checked(std::string_view bytes, const TemplateSetting& setting) {
  std::vector<check::Finding> findings = check::checkTemplate(bytes, setting.options);
  const std::vector<check::Suppression> suppressions = check::readSuppressions(bytes);
  const CheckConfig* config = setting.config;
  findings.erase(
      std::remove_if(findings.begin(), findings.end(),
                     [&](const check::Finding& f) {
                       if (config != nullptr) {
                         auto it = config->rules.find(std::string(f.rule->id));
                         if (it != config->rules.end() && it->second == RuleSetting::off) {
                           return true;
                         }
                       }
                       return check::isSuppressed(suppressions, f.start, f.rule->id);
                     }),
      findings.end());
  return findings;
}

// The severity of a finding of `rule`: the rule's, or the configuration's.
check::Severity severityOf(const check::Rule& rule, const CheckConfig* config) {
  if (config != nullptr) {
    auto it = config->rules.find(std::string(rule.id));
    if (it != config->rules.end() && it->second != RuleSetting::off) {
      return it->second == RuleSetting::error ? check::Severity::error : check::Severity::warning;
    }
  }
  return rule.severity;
}

// True when a finding of `severity` makes the exit status 1 under `failOn`.
bool fails(check::Severity severity, FailOn failOn) {
  switch (failOn) {
    case FailOn::error:
      return severity == check::Severity::error;
    case FailOn::warning:
      return true;
    case FailOn::never:
      break;
  }
  return false;
}

bool writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  return static_cast<bool>(file);
}

// --fix and --diff: the safe fixes of `findings` made to `bytes` in passes;
// then `bytes` and `findings` are the fixed text's. The diff goes to `out`
// (with --diff), the fixed text to the file (with --fix). False with `error`
// when the file cannot be written.
bool fixOne(const TemplateFile& file, std::string& bytes, std::vector<check::Finding>& findings,
            const TemplateSetting& setting, const CheckArguments& arguments, std::string& out,
            std::string& notes, std::string& error) {
  check::FixedText fixed = check::fixInPasses(
      bytes, findings, [&](std::string_view text) { return checked(text, setting); });
  if (fixed.passLeftOut) {
    notes += "tagwright-cli: " + file.path +
             ": fixes left out: the fixed text would give more findings\n";
  }
  if (fixed.edits.empty()) return true;
  if (arguments.diff) {
    out += unifiedDiff(file.path, bytes, fixed.edits, setting.options.charset);
  }
  if (arguments.fix && !writeFile(file.path, fixed.text)) {
    error = file.path + ": cannot write the fixed text";
    return false;
  }
  bytes = std::move(fixed.text);
  findings = std::move(fixed.findings);
  return true;
}

// One template to check: where it is, its configuration and site (resolved
// beforehand, in order), and for standard input the bytes read.
struct FileJob {
  TemplateFile file;
  const CheckConfig* config = nullptr;
  const check::SiteProfile* site = nullptr;
  std::string error;       // the configuration or site could not be read
  std::string inputBytes;  // standard input's, read before the jobs start
};

// What checking one template gives, for the report in the order of the files.
struct FileOutcome {
  std::string error;  // an input that could not be read (or written)
  std::string out;    // the diff (--diff)
  std::string notes;  // for standard error
  bool checked = false;
  ReportedPage page;
  std::size_t findings = 0;
  bool failing = false;
  std::vector<ReportedFinding> reported;
};

FileOutcome runJob(FileJob& job, const CheckArguments& parsed, Language language, bool report) {
  FileOutcome o;
  if (!job.error.empty()) {
    o.error = job.error;
    return o;
  }
  std::string bytes;
  if (job.file.path == "-") {
    bytes = std::move(job.inputBytes);
  } else {
    std::istringstream none;
    std::ostringstream ignored;
    Console quiet{none, ignored, ignored};
    if (!readInput(job.file.path, quiet, bytes, o.error)) return o;
  }
  if (parsed.fix && job.file.path == "-") {
    o.error = "-: standard input cannot be fixed in place; use --diff";
    return o;
  }
  const TemplateSetting setting = settingOf(job.file, bytes, parsed, job.config, job.site);
  std::vector<check::Finding> findings = checked(bytes, setting);
  std::string error;
  if ((parsed.fix || parsed.diff) &&
      !fixOne(job.file, bytes, findings, setting, parsed, o.out, o.notes, error)) {
    o.error = error;
  }
  o.checked = true;
  o.page = ReportedPage{job.file.path, std::string(check::pageKindName(setting.page.kind)),
                        check::describePageGuess(setting.page, language == Language::zh)};
  if (parsed.verbose) o.notes += job.file.path + ": " + o.page.reason + "\n";
  o.findings = findings.size();
  const CheckConfig* config = job.config;
  const FailOn failOn = parsed.failOn                         ? *parsed.failOn
                        : config != nullptr && config->failOn ? *config->failOn
                                                              : FailOn::warning;
  for (const check::Finding& finding : findings) {
    o.failing = o.failing || fails(severityOf(*finding.rule, config), failOn);
  }
  if (!report) return o;
  const TextPositions positions(bytes, setting.options.charset);
  for (check::Finding& finding : findings) {
    ReportedFinding placed =
        place(job.file, std::move(finding), positions, setting.options.charset, language);
    placed.severity = severityOf(*placed.rule, config);
    o.reported.push_back(std::move(placed));
  }
  return o;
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
  Settings settings(console);
  bool failing = false;
  // The templates in order, each with its configuration and site.
  std::vector<FileJob> jobs;
  for (const std::string& argument : parsed.paths) {
    std::vector<TemplateFile> templates;
    std::vector<std::string> errors;
    collectTemplates(argument, templates, errors);
    for (const std::string& message : errors) {
      console.err << "tagwright-cli: " << message << "\n";
      summary.unreadable.push_back(message);
    }
    for (TemplateFile& file : templates) {
      FileJob& job = jobs.emplace_back();
      job.file = std::move(file);
      job.config = settings.configFor(job.file.path, error);
      const std::optional<std::string> root =
          parsed.site ? parsed.site : (job.config != nullptr ? job.config->site : std::nullopt);
      if (error.empty() && root) job.site = settings.site(*root, error);
      job.error = error;
      if (job.error.empty() && job.file.path == "-" &&
          !readInput(job.file.path, console, job.inputBytes, error)) {
        job.error = error;
      }
    }
  }
  // Checked on every core, reported in the order of the files.
  runInOrder(
      jobs.size(),
      [&](std::size_t i) { return runJob(jobs[i], parsed, language, report != nullptr); },
      [&](FileOutcome&& o) {
        console.out << o.out;
        console.err << o.notes;
        if (!o.error.empty()) {
          console.err << "tagwright-cli: " << o.error << "\n";
          summary.unreadable.push_back(o.error);
        }
        if (!o.checked) return;
        summary.pages.push_back(std::move(o.page));
        ++summary.files;
        summary.findings += o.findings;
        if (o.findings > 0) ++summary.filesWithFindings;
        failing = failing || o.failing;
        if (report == nullptr) return;
        for (const ReportedFinding& finding : o.reported) report->add(finding);
      });
  if (report != nullptr) report->finish(summary);
  if (!summary.unreadable.empty()) return kExitUsage;
  return failing ? kExitFindings : kExitDone;
}

}  // namespace tagwright::cli
