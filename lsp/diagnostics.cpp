// The findings of the checker, and characters the charset cannot hold, as the
// protocol's diagnostics.
#include <cstdio>

#include "lsp/features.h"
#include "lsp/rule_pages.h"

namespace tagwright::lsp {
namespace {

constexpr int kError = 1;
constexpr int kWarning = 2;

bool isStop(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\'' || c == '"' || c == '}' ||
         c == ']' || c == '=' || c == '/';
}

// The end of the text a finding at byte `offset` names: a tag up to the
// brace that closes its start, otherwise the word there; never past the line.
std::size_t findingEnd(std::string_view bytes, std::size_t offset) {
  if (offset >= bytes.size()) return bytes.size();
  constexpr std::size_t kLongest = 200;
  const char first = bytes[offset];
  std::size_t end = offset + 1;
  if (first == '{' || first == '[') {
    const char close = first == '{' ? '}' : ']';
    while (end < bytes.size() && end - offset < kLongest && bytes[end] != '\n' &&
           bytes[end] != close) {
      ++end;
    }
    if (end < bytes.size() && bytes[end] == close) ++end;
    return end;
  }
  while (end < bytes.size() && end - offset < kLongest && !isStop(bytes[end])) ++end;
  return end;
}

std::string codePoint(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

}  // namespace

Json diagnostics(const OpenDocument& document, const Session& session) {
  Json out = Json::array();
  const std::string_view bytes = document.bytes.bytes();
  const std::string_view text = document.text.text();
  for (const check::Finding& finding : document.findings) {
    const std::size_t begin = document.bytes.toTextOffset(finding.offset);
    std::size_t end = document.bytes.toTextOffset(findingEnd(bytes, finding.offset));
    if (end <= begin) end = std::min(text.size(), begin + 1);
    Json diagnostic = {
        {"range", rangeJson(document.text, begin, end, session)},
        {"severity", finding.rule->severity == check::Severity::error ? kError : kWarning},
        {"code", finding.rule->id},
        {"source", "tagwright"},
        {"message", pick(session, finding.messageZh, finding.messageEn)},
    };
    out.push_back(std::move(diagnostic));
  }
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
