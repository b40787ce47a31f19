// What the check reports, as one model for every tool built on it (the
// command line, its --fix, a language server): rules as units, findings as
// byte ranges with the rule, its message arguments, related places and fixes.
//
// Offsets are bytes of the template as given, `end` exclusive. Texts of
// messages are UTF-8 (the template's own texts converted from its charset);
// the replacement text of an edit is in the template's own bytes, so that a
// fix applied to the file keeps its charset.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tagwright::check {

enum class Severity { error, warning };

enum class Language { zh, en };

// One message a rule may give, Chinese and English side by side; {0}, {1}, ...
// stand for the finding's arguments.
struct MessageTemplate {
  std::string_view key;  // unique within the rule, e.g. "hint"
  std::string_view zh;
  std::string_view en;
};

struct Context;

// A rule as one unit: what it is called, how severe it is, what it says, where
// its page is, whether it offers fixes, and its check.
struct Rule {
  std::string_view id;  // stable once published, e.g. "forgotten-slash"
  Severity severity;
  std::string_view titleZh;  // one line
  std::string_view titleEn;
  std::vector<MessageTemplate> messages;  // the first is the default
  bool fixable;                           // some findings carry a fix
  void (*run)(const Context&);

  // The rule's page in the repository: "docs/rules/ID.md".
  std::string page() const;
  // The page on the web, for links from reports (SARIF helpUri).
  std::string helpUri() const;
  // The message of `key`; the first message when there is no such key.
  const MessageTemplate& message(std::string_view key) const;
};

// Every rule, in a fixed order (the order of findings at one offset).
const std::vector<const Rule*>& allRules();

// The rule of `id`, nullptr when there is none.
const Rule* findRule(std::string_view id);

// An argument of a message: most are the same text in both languages (a name,
// a value, a count); a few are words of each language.
struct Argument {
  Argument(std::string both) : zh(both), en(std::move(both)) {}  // NOLINT: implicit on purpose
  Argument(const char* both) : Argument(std::string(both)) {}    // NOLINT
  Argument(std::string zhText, std::string enText) : zh(std::move(zhText)), en(std::move(enText)) {}
  std::string zh;
  std::string en;
};

// Replace the bytes [start, end) of the template with `text` (an insertion
// when start == end, a deletion when `text` is empty).
struct Edit {
  std::size_t start = 0;
  std::size_t end = 0;
  std::string text;  // bytes in the template's charset
};

// A change that mends the fault. A safe fix gives the text the author meant
// beyond doubt and is applied by `check --fix`; a suggestion guesses the
// author's meaning and is only offered.
struct Fix {
  bool safe = false;
  std::string titleZh;
  std::string titleEn;
  std::vector<Edit> edits;  // sorted, not overlapping
};

// Another place that explains a finding (the tag a closer should close, where
// a tag really ends).
struct RelatedLocation {
  std::size_t start = 0;
  std::size_t end = 0;
  std::string messageZh;
  std::string messageEn;
};

struct Finding {
  std::size_t start = 0;  // byte range in the template, end exclusive
  std::size_t end = 0;
  const Rule* rule = nullptr;
  std::string_view messageKey;  // one of rule->messages
  std::vector<Argument> arguments;
  std::vector<RelatedLocation> related;
  std::vector<Fix> fixes;

  // The message in `language`, its arguments filled in.
  std::string message(Language language) const;
};

// `pattern` with {0}, {1}, ... replaced by `args` in `language`.
std::string fillMessage(std::string_view pattern, const std::vector<Argument>& args,
                        Language language);

}  // namespace tagwright::check
