// The check of a template: rules over what the CMS's reader registers, each
// naming a fault that the CMS hides. The model of rules and findings is in
// check/finding.h.
#pragma once

#include <string_view>
#include <vector>

#include "charset/charset.h"
#include "check/finding.h"

namespace tagwright::check {

// The kind of page a template renders; `other` when unknown, and then no rule
// that depends on the page kind fires.
enum class PageKind { home, list, article, other };

// Checks the bytes of one template. Findings are sorted by start, then by
// rule order.
std::vector<Finding> checkTemplate(std::string_view bytes, PageKind page, charset::Charset charset);

}  // namespace tagwright::check
