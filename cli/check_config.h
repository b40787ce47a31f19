// The configuration file of `check`, found upward from each template's
// folder as linters and editors find theirs: the first `.tagwright.json` in
// the template's folder or one above it applies (no merging). Every key is
// optional; paths and globs are relative to the file's folder:
//
//   {
//     "cms": "5.7sp2",                      // as --cms
//     "site": "../..",                      // as --site
//     "charset": "gbk",                     // as --charset
//     "pages": {"list_*.htm": "list", "templets/m/**": "other"},
//     "rules": {"unread-attribute": "off", "bad-value": "error"},
//     "failOn": "warning"                   // as --fail-on
//   }
//
// Options given on the command line win over the file.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "charset/charset.h"
#include "check/checker.h"

namespace tagwright::cli {

constexpr const char* kConfigFileName = ".tagwright.json";

enum class FailOn { error, warning, never };

// What a rule is set to: off, or reported with another severity.
enum class RuleSetting { off, error, warning };

struct CheckConfig {
  std::string path;    // the file, UTF-8
  std::string folder;  // its folder, UTF-8
  std::optional<unsigned> cms;
  std::optional<std::string> site;  // resolved against `folder`
  std::optional<charset::Charset> charset;
  std::vector<std::pair<std::string, check::PageKind>> pages;  // glob, kind (auto: none)
  std::vector<std::pair<std::string, std::string>> autoPages;  // globs set to "auto"
  std::map<std::string, RuleSetting> rules;
  std::optional<FailOn> failOn;

  // The page kind the globs give `templatePath` (UTF-8, as found), if any;
  // the last glob that matches wins.
  std::optional<check::PageKind> pageFor(const std::string& templatePath) const;
};

// Reads the configuration text `json` of `path`. False with a message in
// `error` (naming the file) on malformed JSON, an unknown key or value.
bool parseCheckConfig(const std::string& json, const std::string& path, CheckConfig& config,
                      std::string& error);

// The configuration file that applies to the template at `templatePath`
// (UTF-8; "-" looks from the working folder): "" when there is none.
std::string findCheckConfig(const std::string& templatePath);

// True when `path` (with '/' separators) matches `glob`: `*` and `?` within
// one segment, `**` across segments; a glob without '/' matches the last
// segment alone.
bool globMatches(const std::string& glob, const std::string& path);

// fail-on names: "error", "warning", "never".
std::optional<FailOn> parseFailOn(const std::string& name);

}  // namespace tagwright::cli
