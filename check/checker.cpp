#include "check/checker.h"

#include <algorithm>

#include "check/context.h"
#include "check/rule_list.h"
#include "check/tag_table.h"

namespace tagwright::check {
namespace {

// Containers inside containers are checked this deep.
constexpr int kMaxDepth = 16;

// The engines that may render a template of kind `page` holding the tags of
// `read`. On a page of a known kind, a tag only DedeTemplate renders tells a
// DedeTemplate page (the CMS's custom-form lists are list_diyform*.htm), and
// its absence a page of the CMS's own page engines.
unsigned pageEngines(PageKind page, const reader::ReadResult& read) {
  unsigned engines = enginesOf(page);
  if (page == PageKind::other) return engines;
  bool templateOnly = std::any_of(read.tags.begin(), read.tags.end(), [](const reader::ReadTag& t) {
    const TagEntry* entry = findTag(t.name);
    return entry != nullptr && (entry->engines & ~kTemplateEngine) == 0;
  });
  if (!templateOnly) return engines & ~kTemplateEngine;
  return (engines & kTemplateEngine) != 0 ? kTemplateEngine : engines;
}

void checkText(std::string_view text, std::size_t base, PageKind page, unsigned engines,
               charset::Charset cs, std::vector<Finding>& out, int depth,
               std::string_view replacedFields, const CheckOptions& options) {
  reader::ReadResult read = reader::readTemplate(text);
  if (depth == 0) engines = pageEngines(page, read);
  Context c{text, base, read, page, cs, out, depth > 0, {}, replacedFields, engines};
  c.versions = options.versions;
  c.site = options.site;
  c.sites = findSites(text, read);
  runRules(c);
  if (depth >= kMaxDepth) return;
  // A container's inner text is a template of its own.
  for (std::size_t k = 0; k < read.tags.size(); ++k) {
    const TagEntry* entry = findTag(read.tags[k].name);
    const reader::ReadTag& t = read.tags[k];
    if (entry == nullptr || entry->kind != TagKind::container || !t.closeFound() || t.slashEnd) {
      continue;
    }
    std::size_t begin = 0;
    std::size_t end = 0;
    trimmedInner(t, begin, end);
    checkText(text.substr(begin, end - begin), base + begin, page, engines, cs, out, depth + 1,
              entry->replacedFields, options);
  }
}

}  // namespace

std::vector<Finding> checkTemplate(std::string_view bytes, PageKind page,
                                   charset::Charset charset) {
  CheckOptions options;
  options.page = page;
  options.charset = charset;
  return checkTemplate(bytes, options);
}

std::vector<Finding> checkTemplate(std::string_view bytes, const CheckOptions& options) {
  std::vector<Finding> findings;
  checkText(bytes, 0, options.page, 0, options.charset, findings, 0, {}, options);
  const std::vector<const Rule*>& rules = allRules();
  const auto order = [&rules](const Rule* rule) {
    return std::find(rules.begin(), rules.end(), rule) - rules.begin();
  };
  std::stable_sort(findings.begin(), findings.end(), [&](const Finding& a, const Finding& b) {
    if (a.start != b.start) return a.start < b.start;
    return order(a.rule) < order(b.rule);
  });
  return findings;
}

}  // namespace tagwright::check
