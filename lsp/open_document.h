// An open document: the editor's text, how the CMS reads it (charset, page
// kind) and what the last check found in it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "charset/charset.h"
#include "check/checker.h"
#include "check/suppression.h"
#include "lsp/settings.h"
#include "lsp/template_bytes.h"
#include "lsp/text_document.h"

namespace tagwright::lsp {

// True when `finding` is shown under `settings` (its rule not turned off)
// and not suppressed by `suppressions`.
bool isShown(const Settings& settings, const std::vector<check::Suppression>& suppressions,
             const check::Finding& finding);

struct OpenDocument {
  std::string uri;
  std::string path;  // the file's path for a file: URI, empty otherwise
  long long version = 0;
  TextDocument text;
  // What the configuration file and the editor's settings say.
  Settings settings;
  const check::SiteProfile* site = nullptr;  // the settings' site, when it could be read
  // The charset of the file's bytes on disk (UTF-8 for a file not saved yet).
  charset::Charset charsetOnDisk = charset::Charset::utf8;
  // The page kind its file name gives.
  check::PageKind namedPage = check::PageKind::other;
  bool searchPage = false;  // named search*.htm
  // What the check used, set by refresh().
  charset::Charset charset = charset::Charset::utf8;
  check::PageKind page = check::PageKind::other;
  std::string pageReason;  // how the page kind was found (UTF-8)
  std::vector<check::Suppression> suppressions;
  check::CheckOptions options;  // the check's options, set by refresh()
  // The bytes the CMS reads; refreshed by refresh() after a change.
  TemplateBytes bytes;
  std::vector<check::Finding> findings;  // of `bytes`, sorted by offset
  bool stale = true;                     // `bytes` and `findings` do not yet reflect `text`
  bool publish = false;                  // diagnostics to be sent

  // Encodes the text and checks it again when it changed.
  void refresh();
  // The findings the editor is shown for `bytes` checked as this document is
  // (its options, rules turned off, the suppressions `bytes` hold).
  std::vector<check::Finding> reportedFindings(std::string_view bytes) const;
  std::size_t memoryUse() const;
};

}  // namespace tagwright::lsp
