// What decides how a document is checked: the configuration file found
// upward from the template (as `check` finds it), overridden by the editor's
// settings (the same keys, sent as initializationOptions and again with
// workspace/didChangeConfiguration).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "charset/charset.h"
#include "check/checker.h"
#include "check/site_code.h"
#include "lsp/session.h"

namespace tagwright::lsp {

enum class RuleLevel { off, error, warning };

struct Settings {
  std::optional<charset::Charset> charset;
  std::optional<unsigned> cms;  // CmsVersionBits
  std::optional<std::string> site;
  std::optional<check::PageKind> page;  // the kind the globs give the document
  std::map<std::string, RuleLevel> rules;
  std::optional<Language> language;
  std::string source;  // the configuration file, when one applies
};

// The configuration file's settings for the template at `path` (UTF-8); a
// file that cannot be read leaves `error` set and nothing else.
struct FileSettings {
  Settings settings;
  std::string error;
};
using SettingsLookup = std::function<FileSettings(const std::string& path)>;

// The site at a root folder (what its own PHP tells the check); nullptr when
// it cannot be read. The profile lives as long as the server.
using SiteLookup = std::function<const check::SiteProfile*(const std::string& root)>;

// The editor's settings: `json` is the `tagwright` object (or the object that
// holds it). Page globs are matched against the template's path relative to
// `root` by `matches` (glob, path). Unknown keys and values are ignored, so
// that an older server works with a newer editor.
struct ClientSettings {
  Json json = Json::object();
  std::string root;  // the workspace folder's path, UTF-8
};

// `base` with the client's settings laid over it, for the template at `path`.
Settings merged(Settings base, const ClientSettings& client, const std::string& path,
                const std::function<bool(const std::string&, const std::string&)>& matches);

}  // namespace tagwright::lsp
