// Code actions: the checker's fixes as quick fixes (a safe fix preferred, a
// suggestion plain) and every safe fix of the document as source.fixAll.
#include <algorithm>

#include "check/apply_fixes.h"
#include "lsp/features.h"

namespace tagwright::lsp {
namespace {

constexpr std::string_view kQuickFix = "quickfix";
constexpr std::string_view kFixAll = "source.fixAll";

// True when an action of `kind` is asked for: `only` empty, or one of its
// kinds is `kind` or a parent of it ("source" holds "source.fixAll").
bool wanted(const std::vector<std::string>& only, std::string_view kind) {
  if (only.empty()) return true;
  return std::any_of(only.begin(), only.end(), [&](const std::string& k) {
    return kind == k ||
           (kind.size() > k.size() && kind.substr(0, k.size()) == k && kind[k.size()] == '.');
  });
}

Json textEdit(const OpenDocument& document, const check::Edit& edit, const Session& session) {
  const std::size_t begin = document.bytes.toTextOffset(edit.start);
  const std::size_t end = std::max(begin, document.bytes.toTextOffset(edit.end));
  return {{"range", rangeJson(document.text, begin, end, session)},
          {"newText", charset::toUtf8(edit.text, document.charset)}};
}

Json workspaceEdit(const OpenDocument& document, const Json& edits) {
  return {{"changes", {{document.uri, edits}}}};
}

// Every safe fix of the document in passes as `check --fix` makes them, each
// pass's text checked as the document is. Edits of the document's bytes.
std::vector<check::Edit> fixAllEdits(const OpenDocument& document) {
  std::vector<check::Finding> findings;
  for (const check::Finding& f : document.findings) {
    if (isReported(document, f)) findings.push_back(f);
  }
  return check::fixInPasses(document.bytes.bytes(), std::move(findings),
                            [&](std::string_view text) { return document.reportedFindings(text); })
      .edits;
}

}  // namespace

bool isReported(const OpenDocument& document, const check::Finding& finding) {
  return isShown(document.settings, document.suppressions, finding);
}

check::Severity effectiveSeverity(const OpenDocument& document, const check::Rule& rule) {
  auto it = document.settings.rules.find(std::string(rule.id));
  if (it == document.settings.rules.end()) return rule.severity;
  return it->second == RuleLevel::error ? check::Severity::error : check::Severity::warning;
}

Json codeActions(const OpenDocument& document, std::size_t begin, std::size_t end,
                 const std::vector<std::string>& only, const Session& session) {
  Json out = Json::array();
  const std::size_t byteBegin = document.bytes.toByteOffset(begin);
  const std::size_t byteEnd = document.bytes.toByteOffset(end);
  if (wanted(only, kQuickFix)) {
    for (const check::Finding& finding : document.findings) {
      if (finding.fixes.empty() || !isReported(document, finding)) continue;
      // The finding touches the range asked about (an empty range: the cursor).
      const bool touches =
          finding.start <= byteEnd && byteBegin <= std::max(finding.end, finding.start + 1);
      if (!touches) continue;
      const Json diagnostic = findingDiagnostic(document, finding, session);
      for (const check::Fix& fix : finding.fixes) {
        Json edits = Json::array();
        for (const check::Edit& edit : fix.edits)
          edits.push_back(textEdit(document, edit, session));
        out.push_back({{"title", pick(session, fix.titleZh, fix.titleEn)},
                       {"kind", kQuickFix},
                       {"diagnostics", Json::array({diagnostic})},
                       {"isPreferred", fix.safe},
                       {"edit", workspaceEdit(document, edits)}});
      }
    }
  }
  if (wanted(only, kFixAll)) {
    const std::vector<check::Edit> made = fixAllEdits(document);
    if (!made.empty()) {
      Json edits = Json::array();
      for (const check::Edit& edit : made) edits.push_back(textEdit(document, edit, session));
      const bool zh = session.language == Language::zh;
      out.push_back(
          {{"title", zh ? "修正所有确定的问题（tagwright）" : "Fix all safe fixes (tagwright)"},
           {"kind", kFixAll},
           {"edit", workspaceEdit(document, edits)}});
    }
  }
  return out;
}

}  // namespace tagwright::lsp
