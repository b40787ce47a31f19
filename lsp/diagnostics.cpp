// The findings of the checker, and characters the charset cannot hold, as the
// protocol's diagnostics.
#include <cstdio>

#include "lsp/features.h"
#include "lsp/rule_pages.h"

namespace tagwright::lsp {
namespace {

// The protocol's DiagnosticSeverity numbers for Error and Warning; every severity other than error
// is sent as a warning.
constexpr int kError = 1;
constexpr int kWarning = 2;

// At least four upper-case hex digits, more when needed: 0x4E2D gives U+4E2D and 0x1F600 gives
// U+1F600.
std::string codePoint(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

}  // namespace

// An empty or inverted range is widened to the character at textBegin, by the sequence length of
// its lead byte; at the end of the text it stays empty.
std::size_t textEnd(const OpenDocument& document, std::size_t textBegin, std::size_t byteEnd) {
  const std::size_t end = document.bytes.toTextOffset(byteEnd);
  if (end > textBegin) return end;
  // An empty range still marks the character there.
  const std::string& text = document.text.text();
  if (textBegin >= text.size()) return textBegin;
  return textBegin + utf8SequenceLength(static_cast<unsigned char>(text[textBegin]));
}

Json findingDiagnostic(const OpenDocument& document, const check::Finding& finding,
                       const Session& session) {
  // Finding offsets are byte offsets, so both ends go through document.bytes before rangeJson,
  // which takes text offsets.
  const std::size_t begin = document.bytes.toTextOffset(finding.start);
  const std::size_t end = textEnd(document, begin, finding.end);
  const check::Severity severity = effectiveSeverity(document, *finding.rule);
  Json diagnostic = {
      {"range", rangeJson(document.text, begin, end, session)},
      {"severity", severity == check::Severity::error ? kError : kWarning},
      {"code", finding.rule->id},
      {"codeDescription", {{"href", finding.rule->helpUri()}}},
      {"source", "tagwright"},
      {"message", finding.message(session.language)},
  };
  // Related locations are sent only when the session allows them, and always point into this same
  // document.
  if (session.relatedInformation && !finding.related.empty()) {
    Json related = Json::array();
    for (const check::RelatedLocation& r : finding.related) {
      const std::size_t b = document.bytes.toTextOffset(r.start);
      related.push_back(
          {{"location",
            {{"uri", document.uri},
             {"range", rangeJson(document.text, b, textEnd(document, b, r.end), session)}}},
           {"message", pick(session, r.messageZh, r.messageEn)}});
    }
    diagnostic["relatedInformation"] = std::move(related);
  }
  return diagnostic;
}

Json diagnostics(const OpenDocument& document, const Session& session) {
  Json out = Json::array();
  const std::string_view text = document.text.text();
  for (const check::Finding& finding : document.findings) {
    if (isReported(document, finding)) {
      out.push_back(findingDiagnostic(document, finding, session));
    }
  }
  // Unencodable characters already carry text offsets and go to rangeJson unconverted; they are
  // always errors and do not pass through isReported.
  for (const UnencodableCharacter& u : document.bytes.unencodable()) {
    const std::string shown(text.substr(u.offset, u.length));
    const std::string zh =
        "“" + shown + "”（" + codePoint(u.character) + "）在 GBK 中没有：这个 GBK 文件存不下它";
    const std::string en = "'" + shown + "' (" + codePoint(u.character) +
                           ") has no GBK form: this GBK file cannot hold it";
    out.push_back({
        {"range", rangeJson(document.text, u.offset, u.offset + u.length, session)},
        {"severity", kError},
        {"code", kUnencodableRule},
        {"source", "tagwright"},
        {"message", pick(session, zh, en)},
    });
  }
  return out;
}

}  // namespace tagwright::lsp
