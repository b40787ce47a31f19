/*
 * Brings an open document's derived state up to date with its text. refresh() picks the charset,
 * encodes the text into the bytes the CMS reads, settles the page kind and runs the check; it does
 * nothing while the document is not stale. reportedFindings checks other bytes with the options
 * refresh() set, filtered as the editor would show them. memoryUse sums an estimate from member
 * sizes and capacities.
 */
#include "lsp/open_document.h"

#include <algorithm>

#include "check/cms_version.h"
#include "check/page_inference.h"
#include "reader/template_reader.h"

namespace tagwright::lsp {

void OpenDocument::refresh() {
  if (!stale) return;
  // The settings' charset comes first, then the site's, then the charset detected from the file on
  // disk.
  charset = settings.charset        ? *settings.charset
            : site && site->charset ? *site->charset
                                    : charsetOnDisk;
  bytes.encode(text.text(), charset);
  const bool chinese = settings.language.value_or(check::Language::en) == check::Language::zh;
  // The page kind and options keep their previous values here; only the findings, the suppressions
  // and the reason change.
  if (bytes.bytes().size() > reader::kMaxTemplateSize) {
    // Grown by changes past the longest template the reader reads.
    findings.clear();
    suppressions.clear();
    pageReason = chinese ? "太长，无法检查" : "too long to check";
    stale = false;
    return;
  }
  const reader::ReadResult read = reader::readTemplate(bytes.bytes());
  // The page kind is taken from the configuration first, then from the file name, then from a
  // search page (taken as other), and last from a guess based on the tags read.
  if (settings.page) {
    page = *settings.page;
    pageReason = chinese ? "由配置指定" : "set by the configuration";
  } else if (namedPage != check::PageKind::other) {
    page = namedPage;
    pageReason = chinese ? "由文件名得出" : "from the file name";
  } else if (searchPage) {
    // The search page renders {dede:list} too: its name is the CMS's own.
    page = check::PageKind::other;
    pageReason = chinese ? "搜索页" : "the search page";
  } else {
    const check::PageGuess guess = check::inferPageKind(read);
    page = guess.kind;
    pageReason = check::describePageGuess(guess, chinese);
  }
  suppressions = check::readSuppressions(bytes.bytes(), read);
  // It is reset first so that no field from a previous refresh carries over.
  options = check::CheckOptions();
  options.page = page;
  options.charset = charset;
  options.versions = settings.cms            ? *settings.cms
                     : site && site->version ? *site->version
                                             : check::kAllVersions;
  options.site = site;
  findings = check::checkTemplate(bytes.bytes(), options);
  stale = false;
}

bool isShown(const Settings& settings, const std::vector<check::Suppression>& suppressions,
             const check::Finding& finding) {
  const std::string id(finding.rule->id);
  const auto it = settings.rules.find(id);
  // Only a rule turned off hides its findings here. Any other level leaves a finding shown unless
  // a suppression covers its start.
  if (it != settings.rules.end() && it->second == RuleLevel::off) return false;
  return !check::isSuppressed(suppressions, finding.start, id);
}

std::vector<check::Finding> OpenDocument::reportedFindings(std::string_view other) const {
  std::vector<check::Finding> found = check::checkTemplate(other, options);
  const std::vector<check::Suppression> held = check::readSuppressions(other);
  found.erase(std::remove_if(found.begin(), found.end(),
                             [&](const check::Finding& f) { return !isShown(settings, held, f); }),
              found.end());
  return found;
}

std::size_t OpenDocument::memoryUse() const {
  std::size_t total = sizeof(*this) + uri.capacity() + path.capacity() + text.memoryUse() +
                      bytes.memoryUse() + findings.capacity() * sizeof(check::Finding);
  for (const check::Finding& f : findings) {
    for (const check::Argument& a : f.arguments) total += a.zh.capacity() + a.en.capacity();
    total += f.arguments.capacity() * sizeof(check::Argument) +
             f.related.capacity() * sizeof(check::RelatedLocation) +
             f.fixes.capacity() * sizeof(check::Fix);
  }
  return total;
}

}  // namespace tagwright::lsp
