/*
 * Implements the rule helpers for pages and messages, the look-up of a rule by id over the fixed
 * rule list, and the filling of message patterns that Finding::message uses.
 */
#include "check/finding.h"

#include <algorithm>

#include "check/rule_list.h"

namespace tagwright::check {

namespace {

// Where the repository's docs/rules/ is published.
constexpr std::string_view kRulePagesUri =
    "https://github.com/tagwright/tagwright/blob/main/docs/rules/";

}  // namespace

std::string Rule::page() const {
  return "docs/rules/" + std::string(id) + ".md";
}

std::string Rule::helpUri() const {
  return std::string(kRulePagesUri) + std::string(id) + ".md";
}

const MessageTemplate& Rule::message(std::string_view key) const {
  for (const MessageTemplate& m : messages) {
    if (m.key == key) return m;
  }
  // An unknown key falls back to the default message, so messages must not be empty.
  return messages.front();
}

const std::vector<const Rule*>& allRules() {
  return ruleList();
}

const Rule* findRule(std::string_view id) {
  const auto& rules = allRules();
  // A linear scan that returns the first rule with the id.
  auto it = std::find_if(rules.begin(), rules.end(), [&](const Rule* r) { return r->id == id; });
  return it == rules.end() ? nullptr : *it;
}

std::string fillMessage(std::string_view pattern, const std::vector<Argument>& args,
                        Language language) {
  std::string out;
  out.reserve(pattern.size() + 32);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Only one-digit placeholders are replaced. "{12}" is copied as it stands, and "{1} of {0}"
    // with arguments "a" and "b" gives "b of a".
    if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
        pattern[i + 1] >= '0' && pattern[i + 1] <= '9') {
      const auto k = static_cast<std::size_t>(pattern[i + 1] - '0');
      // A placeholder with no matching argument is dropped and nothing is written in its place.
      if (k < args.size()) out += language == Language::zh ? args[k].zh : args[k].en;
      i += 2;
    } else {
      out.push_back(pattern[i]);
    }
  }
  return out;
}

std::string Finding::message(Language language) const {
  const MessageTemplate& m = rule->message(messageKey);
  return fillMessage(language == Language::zh ? m.zh : m.en, arguments, language);
}

}  // namespace tagwright::check
