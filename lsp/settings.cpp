/*
 * Lays the editor's settings over a template's file settings. It first picks the `tagwright`
 * object, or uses the sent object itself when there is none, then reads each known key into a copy
 * of `base`. Finally page globs, matched against the template's path relative to the workspace
 * root, set or clear the page kind. A missing key, or a value of the wrong type or an unknown
 * word, leaves the file's value as it was.
 */
#include "lsp/settings.h"

#include "check/cms_version.h"

namespace tagwright::lsp {
namespace {

// Only the four fixed kinds map; "auto" and unknown names give nullopt, so `merged` handles "auto"
// itself before calling this.
std::optional<check::PageKind> pageKind(const std::string& name) {
  if (name == "home") return check::PageKind::home;
  if (name == "list") return check::PageKind::list;
  if (name == "article") return check::PageKind::article;
  if (name == "other") return check::PageKind::other;
  return std::nullopt;
}

// A missing key and a non-string value both give an empty string, which callers take as "not set".
std::string text(const Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

Settings merged(Settings base, const ClientSettings& client, const std::string& path,
                const std::function<bool(const std::string&, const std::string&)>& matches) {
  // Either form is accepted: {"tagwright":{"lang":"zh"}} and {"lang":"zh"} both set Chinese. A
  // non-object `tagwright` keeps the outer object.
  const Json* json = &client.json;
  if (json->is_object() && json->contains("tagwright") && json->at("tagwright").is_object()) {
    json = &json->at("tagwright");
  }
  // Null, arrays or strings from the client leave the file settings untouched.
  if (!json->is_object()) return base;
  const std::string charset = text(*json, "charset");
  if (charset == "gbk") base.charset = charset::Charset::gbk;
  if (charset == "utf-8") base.charset = charset::Charset::utf8;
  // "auto" clears a charset the configuration file set; any other word is ignored.
  if (charset == "auto") base.charset.reset();
  const std::string cms = text(*json, "cms");
  if (!cms.empty()) {
    // A version text that does not parse keeps the file's value.
    if (auto bits = check::parseCmsVersion(cms)) base.cms = *bits;
  }
  const std::string site = text(*json, "site");
  if (!site.empty()) base.site = site;
  const std::string lang = text(*json, "lang");
  if (lang == "zh") base.language = Language::zh;
  if (lang == "en") base.language = Language::en;
  auto rules = json->find("rules");
  if (rules != json->end() && rules->is_object()) {
    // Each rule id is set on its own; an unknown level word keeps that rule's file level.
    for (const auto& [id, level] : rules->items()) {
      if (!level.is_string()) continue;
      const std::string name = level.get<std::string>();
      if (name == "off") base.rules[id] = RuleLevel::off;
      if (name == "error") base.rules[id] = RuleLevel::error;
      if (name == "warning") base.rules[id] = RuleLevel::warning;
    }
  }
  auto pages = json->find("pages");
  if (pages != json->end() && pages->is_object() && matches && !path.empty()) {
    std::string relative = path;
    // The root + "/" prefix keeps root /w from cutting /wx/a.htm, while /w/t/a.htm becomes
    // t/a.htm.
    if (!client.root.empty() && path.rfind(client.root + "/", 0) == 0) {
      relative = path.substr(client.root.size() + 1);
    }
    // nlohmann::json keeps object keys sorted, so globs are tried in key order and the last
    // matching one decides.
    for (const auto& [glob, kind] : pages->items()) {
      if (!kind.is_string() || !matches(glob, relative)) continue;
      const std::string name = kind.get<std::string>();
      if (name == "auto") {
        base.page.reset();
      } else if (auto k = pageKind(name)) {
        base.page = k;
      }
    }
  }
  return base;
}

}  // namespace tagwright::lsp
