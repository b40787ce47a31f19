// The check of a template: rules over what the CMS's reader registers, each
// naming a fault that the CMS hides.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "charset/charset.h"

namespace tagwright::check {

enum class Severity { error, warning };

// The kind of page a template renders; `other` when unknown, and then no rule
// that depends on the page kind fires.
enum class PageKind { home, list, article, other };

// A rule's fixed description.
struct RuleInfo {
  std::string_view id;  // stable, e.g. "empty-tag-name"
  Severity severity;
  std::string_view titleZh;  // one line, UTF-8
  std::string_view titleEn;
};

// Every rule, in a fixed order.
const std::vector<RuleInfo>& allRules();

// One finding: where it stands and what it says (both languages, UTF-8, with
// the template's own texts converted from its charset).
struct Finding {
  std::size_t offset = 0;  // byte offset in the template
  const RuleInfo* rule = nullptr;
  std::string messageZh;
  std::string messageEn;
};

// Checks the bytes of one template. Findings are sorted by offset, then by
// rule order.
std::vector<Finding> checkTemplate(std::string_view bytes, PageKind page, charset::Charset charset);

}  // namespace tagwright::check
