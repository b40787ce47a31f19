/*
 * Writes the findings of a check as a SARIF 2.1.0 log. The whole log is first built as JSON, with
 * a descriptor for each rule and an empty results array. SarifReport streams each finding into
 * that array through a JsonArrayStream as add is called. finish then fills in the invocation and
 * the page properties and hands the log over to be written out. Paths become URIs relative to the
 * working folder, or file URIs when no relative path exists. add must come before finish, since
 * finish moves the log out.
 */
#include "cli/sarif_log.h"

#include <filesystem>
#include <system_error>

#include "check/checker.h"
#include "cli/json_stream.h"
#include "version/version.h"

namespace tagwright::cli {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema =
    "https://docs.oasis-open.org/sarif/sarif/v2.1.0/errata01/os/schemas/sarif-schema-2.1.0.json";

// Letters, digits, - . _ ~ and '/' stay as they are, and every other byte becomes %XX in
// upper-case hex. UTF-8 is therefore encoded byte by byte, and a space becomes %20.
std::string percentEncode(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri;
  for (const char c : path) {
    const unsigned char byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                            byte == '_' || byte == '~' || byte == '/';
    if (unreserved) {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0x0F];
    }
  }
  return uri;
}

// Every severity other than error is reported as warning.
const char* sarifLevel(check::Severity severity) {
  return severity == check::Severity::error ? "error" : "warning";
}

// The Chinese title is used only for Language::zh; every other language gets the English one.
Json ruleDescriptor(const check::Rule& rule, Language language) {
  const std::string title(language == Language::zh ? rule.titleZh : rule.titleEn);
  return {
      {"id", std::string(rule.id)},
      {"shortDescription", {{"text", title}}},
      {"helpUri", rule.helpUri()},
      {"defaultConfiguration", {{"level", sarifLevel(rule.severity)}}},
  };
}

// Where `rule` stands in the rules of the log.
std::size_t ruleIndex(const std::vector<const check::Rule*>& rules, const check::Rule& rule) {
  // The search compares addresses, so `rule` must be the very object held in `rules`; a rule that
  // is not there gives rules.size().
  std::size_t index = 0;
  while (index < rules.size() && rules[index] != &rule) ++index;
  return index;
}

Json sarifLog(Language language) {
  Json descriptors = Json::array();
  // Descriptors follow the order of allRules, which is the order ruleIndex counts in, so a
  // result's ruleIndex points at its own descriptor.
  for (const check::Rule* rule : check::allRules()) {
    descriptors.push_back(ruleDescriptor(*rule, language));
  }
  return {
      {"$schema", kSchema},
      {"version", "2.1.0"},
      {"runs", Json::array({{
                   {"tool",
                    {{"driver",
                      {{"name", "tagwright-cli"},
                       {"version", TAGWRIGHT_VERSION},
                       {"rules", std::move(descriptors)}}}}},
                   {"columnKind", "unicodeCodePoints"},
                   {"results", Json::array()},
                   // After the results, which are written before it is known.
                   {"invocations", Json::array({{{"executionSuccessful", true}}})},
               }})},
  };
}

class SarifReport final : public FindingReport {
 public:
  // log_ is declared before stream_, so it is built first, and stream_ gets a log that already
  // exists together with the pointer to its results array.
  SarifReport(std::ostream& out, Language language, std::string workingFolder)
      : log_(sarifLog(language)),
        workingFolder_(std::move(workingFolder)),
        stream_(out, log_, Json::json_pointer("/runs/0/results")) {}

  void add(const ReportedFinding& finding) override {
    const std::string uri = artifactUri(finding.path, workingFolder_);
    // byteLength comes from end - offset; the lines and columns are in the code points the run's
    // columnKind declares.
    Json region = {{"startLine", finding.line},    {"startColumn", finding.column},
                   {"endLine", finding.endLine},   {"endColumn", finding.endColumn},
                   {"byteOffset", finding.offset}, {"byteLength", finding.end - finding.offset}};
    Json location = {{"physicalLocation",
                      {{"artifactLocation", {{"uri", uri}}}, {"region", std::move(region)}}}};
    Json result = {
        {"ruleId", std::string(finding.rule->id)},
        {"ruleIndex", ruleIndex(check::allRules(), *finding.rule)},
        {"level", sarifLevel(finding.severity)},
        {"message", {{"text", finding.message}}},
        {"locations", Json::array({std::move(location)})},
    };
    // Only the safe fixes: a code-scanning service may offer them as they are.
    Json fixes = Json::array();
    for (const ReportedFix& fix : finding.fixes) {
      if (!fix.safe) continue;
      Json replacements = Json::array();
      // Each edit becomes a deleted region, given by byte offset and length, plus the text
      // inserted in its place, all against the finding's own URI.
      for (const ReportedEdit& e : fix.edits) {
        replacements.push_back(
            {{"deletedRegion", {{"byteOffset", e.start}, {"byteLength", e.end - e.start}}},
             {"insertedContent", {{"text", e.text}}}});
      }
      fixes.push_back(
          {{"description", {{"text", fix.title}}},
           {"artifactChanges", Json::array({{{"artifactLocation", {{"uri", uri}}},
                                             {"replacements", std::move(replacements)}}})}});
    }
    // The key appears only when at least one safe fix exists.
    if (!fixes.empty()) result["fixes"] = std::move(fixes);
    stream_.add(result);
  }

  void finish(const ReportSummary& summary) override {
    // An input that could not be read is recorded as a failed notification
    // of the run's invocation.
    Json& invocation = log_["runs"][0]["invocations"][0];
    // Any unreadable input marks the whole run as unsuccessful.
    invocation["executionSuccessful"] = summary.unreadable.empty();
    if (!summary.unreadable.empty()) {
      Json notifications = Json::array();
      for (const std::string& message : summary.unreadable) {
        notifications.push_back({{"level", "error"}, {"message", {{"text", message}}}});
      }
      invocation["toolExecutionNotifications"] = std::move(notifications);
    }
    // The page kinds go into the run's properties, next to the results.
    log_["runs"][0]["properties"] = {{"pages", pagesJson(summary.pages)}};
    // Called once at the end: log_ is moved into the stream, so nothing can be added after it.
    stream_.finish(std::move(log_));
  }

 private:
  Json log_;
  std::string workingFolder_;
  JsonArrayStream stream_;
};

}  // namespace

// For example, with workingFolder /home/u, the path src/a.htm gives "src/a.htm", and a name with a
// space gives "%20" in its place.
std::string artifactUri(const std::string& path, const std::string& workingFolder) {
  if (path == "-") return path;
  std::error_code code;
  const fs::path absolute = fs::absolute(fs::u8path(path), code).lexically_normal();
  const fs::path relative = absolute.lexically_relative(fs::u8path(workingFolder));
  // lexically_relative gives an empty path when the roots differ, such as another drive.
  if (relative.empty()) {
    // Another drive or root: the absolute path as a file URI.
    std::string generic = absolute.generic_u8string();
    if (generic.empty() || generic.front() != '/') generic.insert(0, "/");
    return "file://" + percentEncode(generic);
  }
  return percentEncode(relative.generic_u8string());
}

std::unique_ptr<FindingReport> makeSarifReport(std::ostream& out, Language language,
                                               const std::string& workingFolder) {
  return std::make_unique<SarifReport>(out, language, workingFolder);
}

}  // namespace tagwright::cli
