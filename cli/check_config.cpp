/*
 * Reads the configuration of `check` and applies it to template paths. parseCheckConfig turns the
 * JSON text into a CheckConfig, checking each key and stopping at the first bad one with a message
 * that names the file. findCheckConfig walks up from a template's folder to find that file.
 * pageFor makes a template path relative to the configuration's folder and runs it through the
 * page globs. globMatches normalizes both strings and hands them to GlobMatcher, whose table is
 * capped by kMaxGlob.
 */
#include "cli/check_config.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "check/cms_version.h"

namespace tagwright::cli {
namespace {

namespace fs = std::filesystem;

// Globs and paths longer than this match nothing (the matcher's table is
// their product).
constexpr std::size_t kMaxGlob = 4096;

// The glob matcher: `p` against `s`, each pair of positions decided once
// (`memo`: 0 unknown, 1 no, 2 yes), so that no glob takes more than
// |p| x |s| steps.
class GlobMatcher {
 public:
  GlobMatcher(const std::string& p, const std::string& s)
      : p_(p), s_(s), memo_((p.size() + 1) * (s.size() + 1), 0) {}

  // The memo cell of (pi, si) sits at pi * (|s| + 1) + si, and compute runs at most once for each
  // cell. For p "a*" and s "ab" that is a 3 x 3 table.
  bool matches(std::size_t pi, std::size_t si) {
    signed char& known = memo_[pi * (s_.size() + 1) + si];
    if (known == 0) known = compute(pi, si) ? 2 : 1;
    return known == 2;
  }

 private:
  bool compute(std::size_t pi, std::size_t si) {
    if (pi == p_.size()) return si == s_.size();
    if (p_.compare(pi, 2, "**") == 0) {
      std::size_t next = pi + 2;
      if (next < p_.size() && p_[next] == '/') ++next;  // "**/" also matches no folder
      for (std::size_t k = si; k <= s_.size(); ++k) {
        if (matches(next, k)) return true;
      }
      return false;
    }
    // A single `*` first tries the empty match, then longer ones. It stops after trying the
    // position of the first '/', so it can eat up to a slash but never past it.
    if (p_[pi] == '*') {
      for (std::size_t k = si; k <= s_.size(); ++k) {
        if (matches(pi + 1, k)) return true;
        if (k < s_.size() && s_[k] == '/') break;
      }
      return false;
    }
    // A literal or `?` needs one more character of the path.
    if (si >= s_.size()) return false;
    // `?` takes any one character but '/'. Every other character must equal the path's byte, so
    // case counts.
    if (p_[pi] == '?' ? s_[si] == '/' : p_[pi] != s_[si]) return false;
    return matches(pi + 1, si + 1);
  }

  // Only references are kept, so a matcher must not outlive its strings; globMatches uses it as a
  // temporary.
  const std::string& p_;
  const std::string& s_;
  std::vector<signed char> memo_;
};

std::string slashed(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

// "auto" returns nullopt just as an unknown name does, and only the flag tells the caller which
// case it was.
std::optional<check::PageKind> pageKind(const std::string& name, bool& isAuto) {
  isAuto = name == "auto";
  if (name == "home") return check::PageKind::home;
  if (name == "list") return check::PageKind::list;
  if (name == "article") return check::PageKind::article;
  if (name == "other") return check::PageKind::other;
  return std::nullopt;
}

// Always false, so callers can write `return fail(...)`.
bool fail(std::string& error, const std::string& path, const std::string& message) {
  error = path + ": " + message;
  return false;
}

}  // namespace

std::optional<FailOn> parseFailOn(const std::string& name) {
  if (name == "error") return FailOn::error;
  if (name == "warning") return FailOn::warning;
  if (name == "never") return FailOn::never;
  return std::nullopt;
}

bool globMatches(const std::string& glob, const std::string& path) {
  const std::string p = slashed(glob);
  std::string s = slashed(path);
  while (s.rfind("./", 0) == 0) s.erase(0, 2);
  // With glob "list_*.htm" and path "templets/default/list_a.htm", only "list_a.htm" is compared.
  if (p.find('/') == std::string::npos) {
    const std::size_t slash = s.rfind('/');
    if (slash != std::string::npos) s.erase(0, slash + 1);
  }
  // The check comes before the (|p| + 1) x (|s| + 1) table is allocated.
  if (p.size() > kMaxGlob || s.size() > kMaxGlob) return false;
  return GlobMatcher(p, s).matches(0, 0);
}

std::optional<check::PageKind> CheckConfig::pageFor(const std::string& templatePath) const {
  std::error_code code;
  // Failures of fs::absolute only land in `code`. lexically_relative gives an empty path when none
  // exists, and then the path is used as given.
  const fs::path absolute = fs::absolute(fs::u8path(templatePath), code);
  const fs::path relative = absolute.lexically_relative(fs::absolute(fs::u8path(folder), code));
  const std::string rel = relative.empty() ? templatePath : relative.generic_u8string();
  std::optional<check::PageKind> kind;
  bool matched = false;
  // Every glob is tried, so a later match overrides an earlier one. Any matching "auto" glob is
  // applied after all of these and clears the kind, wherever it stood in the file.
  for (const auto& glob : pages) {
    if (globMatches(glob.first, rel)) {
      kind = glob.second;
      matched = true;
    }
  }
  for (const auto& glob : autoPages) {
    if (globMatches(glob.first, rel)) {
      kind.reset();
      matched = true;
    }
  }
  // A path cleared by "auto" and a path no glob matched both return nullopt.
  return matched ? kind : std::nullopt;
}

bool parseCheckConfig(const std::string& json, const std::string& path, CheckConfig& config,
                      std::string& error) {
  // Starting from defaults keeps nothing from an earlier `config`. On failure, the keys read
  // before the bad one stay set.
  config = CheckConfig();
  config.path = path;
  // A bare file name has an empty parent, which becomes ".".
  config.folder = fs::u8path(path).parent_path().u8string();
  if (config.folder.empty()) config.folder = ".";
  nlohmann::json root;
  try {
    // Comments in the file are allowed. Malformed text throws parse_error, which becomes the error
    // message.
    root = nlohmann::json::parse(json, nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::parse_error& e) {
    return fail(error, path, std::string("not valid JSON (") + e.what() + ")");
  }
  if (!root.is_object()) return fail(error, path, "the configuration must be a JSON object");
  for (auto it = root.begin(); it != root.end(); ++it) {
    const std::string& key = it.key();
    const nlohmann::json& value = it.value();
    const bool text = value.is_string();
    if (key == "cms") {
      if (!text) return fail(error, path, "\"cms\" must be a text");
      config.cms = check::parseCmsVersion(value.get<std::string>());
      if (!config.cms) {
        return fail(error, path,
                    "unknown \"cms\" '" + value.get<std::string>() +
                        "' (one of: " + std::string(check::cmsVersionNames()) + ")");
      }
    } else if (key == "site") {
      if (!text) return fail(error, path, "\"site\" must be a text");
      const fs::path site = fs::u8path(value.get<std::string>());
      // A relative site is joined to the configuration's folder without being normalized, so
      // folder "a/b" with "../.." gives "a/b/../..".
      config.site = (site.is_absolute() ? site : fs::u8path(config.folder) / site).u8string();
    } else if (key == "charset") {
      // A value that is not a string counts as "" and is rejected. "auto" leaves charset unset.
      const std::string name = text ? value.get<std::string>() : std::string();
      if (name == "gbk") {
        config.charset = charset::Charset::gbk;
      } else if (name == "utf-8" || name == "utf8") {
        config.charset = charset::Charset::utf8;
      } else if (name != "auto") {
        return fail(error, path, "\"charset\" must be \"gbk\", \"utf-8\" or \"auto\"");
      }
    } else if (key == "pages") {
      if (!value.is_object()) return fail(error, path, "\"pages\" must map globs to page kinds");
      for (auto page = value.begin(); page != value.end(); ++page) {
        // An oversized glob is refused here rather than left to match nothing in globMatches.
        if (page.key().size() > kMaxGlob) {
          return fail(error, path,
                      "a glob of \"pages\" is longer than " + std::to_string(kMaxGlob) + " bytes");
        }
        bool isAuto = false;
        // A kind that is not a string becomes "" and ends in the error below.
        const std::string kind = page.value().is_string() ? page.value().get<std::string>() : "";
        std::optional<check::PageKind> parsed = pageKind(kind, isAuto);
        if (parsed) {
          config.pages.emplace_back(page.key(), *parsed);
        } else if (isAuto) {
          // The kind is kept as the text "auto"; pageFor reads only the glob.
          config.autoPages.emplace_back(page.key(), kind);
        } else {
          return fail(
              error, path,
              "page kind of \"" + page.key() + "\" must be home, list, article, other or auto");
        }
      }
    } else if (key == "rules") {
      if (!value.is_object()) return fail(error, path, "\"rules\" must map rule ids to settings");
      for (auto rule = value.begin(); rule != value.end(); ++rule) {
        // Rule ids are stored as given, without checking them against any list of rules.
        const std::string setting = rule.value().is_string() ? rule.value().get<std::string>() : "";
        if (setting == "off") {
          config.rules[rule.key()] = RuleSetting::off;
        } else if (setting == "error") {
          config.rules[rule.key()] = RuleSetting::error;
        } else if (setting == "warning") {
          config.rules[rule.key()] = RuleSetting::warning;
        } else {
          return fail(
              error, path,
              "rule \"" + rule.key() + "\" must be set to \"off\", \"error\" or \"warning\"");
        }
      }
    } else if (key == "failOn") {
      // A value that is not a string is parsed as "" and so fails.
      config.failOn = parseFailOn(text ? value.get<std::string>() : std::string());
      if (!config.failOn) {
        return fail(error, path, "\"failOn\" must be \"error\", \"warning\" or \"never\"");
      }
    } else {
      return fail(error, path,
                  "unknown key \"" + key + "\" (known: cms, site, charset, pages, rules, failOn)");
    }
  }
  return true;
}

std::string findCheckConfig(const std::string& templatePath) {
  std::error_code code;
  // For "-" the search starts at the working folder. Otherwise it starts at the parent of the
  // template's absolute path.
  fs::path folder = templatePath == "-"
                        ? fs::current_path(code)
                        : fs::absolute(fs::u8path(templatePath), code).parent_path();
  // If the starting folder cannot be found, the result is the same as finding no file.
  if (code) return {};
  while (true) {
    const fs::path candidate = folder / kConfigFileName;
    // An error while testing a candidate counts as "not here", and the walk goes on upward.
    if (fs::is_regular_file(candidate, code)) return candidate.u8string();
    const fs::path parent = folder.parent_path();
    // At the root, parent_path is empty or equals the folder itself, which ends the walk.
    if (parent.empty() || parent == folder) return {};
    folder = parent;
  }
}

}  // namespace tagwright::cli
