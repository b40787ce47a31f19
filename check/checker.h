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

struct SiteProfile;

// What the check knows of the template and of the CMS that renders it.
struct CheckOptions {
  PageKind page = PageKind::other;
  charset::Charset charset = charset::Charset::gbk;
  // The CMS releases it may run on (CmsVersionBits of check/cms_version.h);
  // a finding that holds in some of them only says in which.
  unsigned versions = 0xFu;
  // The site's own code (--site), or none.
  const SiteProfile* site = nullptr;
};

// Checks the bytes of one template. Findings are sorted by start, then by
// rule order.
std::vector<Finding> checkTemplate(std::string_view bytes, const CheckOptions& options);
std::vector<Finding> checkTemplate(std::string_view bytes, PageKind page, charset::Charset charset);

}  // namespace tagwright::check
