/*
 * Finds `<!-- tagwright-... -->` comments in a template and turns each into a byte range with a
 * rule list; isSuppressed tests a finding against them. Comments are read in order. Line
 * directives use line boundaries, next-tag uses the reader's tags from `read`, which must come
 * from the same bytes. A disable region runs to the end of the text until a matching enable closes
 * it.
 */
#include "check/suppression.h"

#include <algorithm>

namespace tagwright::check {
namespace {

constexpr std::string_view kOpen = "<!--";
constexpr std::string_view kClose = "-->";
constexpr std::string_view kPrefix = "tagwright-";

enum class Directive { line, nextLine, nextTag, disable, enable };

struct DirectiveName {
  std::string_view name;
  Directive directive;
};

// Longest names first, so that "disable-next-line" is not read as "disable".
constexpr DirectiveName kDirectives[] = {
    {"disable-next-line", Directive::nextLine},
    {"disable-next-tag", Directive::nextTag},
    {"disable-line", Directive::line},
    {"disable", Directive::disable},
    {"enable", Directive::enable},
};

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::size_t lineStart(std::string_view bytes, std::size_t at) {
  // A line starts just after the previous newline, or at 0 when none comes before `at`.
  std::size_t nl = at == 0 ? std::string_view::npos : bytes.rfind('\n', at - 1);
  return nl == std::string_view::npos ? 0 : nl + 1;
}

// The end includes the newline, so the exclusive end sits at the start of the next line, or at the
// end of the text.
std::size_t lineEnd(std::string_view bytes, std::size_t at) {
  std::size_t nl = bytes.find('\n', at);
  return nl == std::string_view::npos ? bytes.size() : nl + 1;
}

// Example: " a, b,,c" gives a, b, c; runs of blanks and commas yield no empty ids.
std::vector<std::string> ruleList(std::string_view text) {
  std::vector<std::string> rules;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (isBlank(text[i]) || text[i] == ',')) ++i;
    std::size_t begin = i;
    while (i < text.size() && !isBlank(text[i]) && text[i] != ',') ++i;
    if (i > begin) rules.emplace_back(text.substr(begin, i - begin));
  }
  return rules;
}

// Order matters: "a b" and "b a" are different lists.
bool sameRules(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return a == b;
}

}  // namespace

std::vector<Suppression> readSuppressions(std::string_view bytes) {
  // Text without the prefix cannot hold a directive, so the template is not read at all.
  if (bytes.find("tagwright-") == std::string_view::npos) return {};
  return readSuppressions(bytes, reader::readTemplate(bytes));
}

std::vector<Suppression> readSuppressions(std::string_view bytes, const reader::ReadResult& read) {
  std::vector<Suppression> out;
  std::vector<Suppression> open;  // tagwright-disable regions not yet ended
  std::size_t at = 0;
  while ((at = bytes.find(kOpen, at)) != std::string_view::npos) {
    const std::size_t close = bytes.find(kClose, at + kOpen.size());
    // An unclosed comment ends the scan; later text is ignored.
    if (close == std::string_view::npos) break;
    std::string_view body = bytes.substr(at + kOpen.size(), close - at - kOpen.size());
    const std::size_t comment = at;
    // `at` moves past the comment before the directive is handled, so next-line and next-tag count
    // from the comment's end.
    at = close + kClose.size();
    std::size_t b = 0;
    while (b < body.size() && isBlank(body[b])) ++b;
    body.remove_prefix(b);
    // Only blanks may precede the prefix, which is case-sensitive.
    if (body.substr(0, kPrefix.size()) != kPrefix) continue;
    body.remove_prefix(kPrefix.size());
    const DirectiveName* found = nullptr;
    for (const DirectiveName& d : kDirectives) {
      // The name must be followed by a blank or the end, so "disable-lines" matches no directive
      // and is ignored.
      if (body.substr(0, d.name.size()) == d.name &&
          (body.size() == d.name.size() || isBlank(body[d.name.size()]))) {
        found = &d;
        break;
      }
    }
    if (found == nullptr) continue;
    Suppression s;
    s.rules = ruleList(body.substr(found->name.size()));
    s.commentOffset = comment;
    switch (found->directive) {
      case Directive::line:
        s.begin = lineStart(bytes, comment);
        s.end = lineEnd(bytes, comment);
        out.push_back(std::move(s));
        break;
      case Directive::nextLine: {
        const std::size_t next = lineEnd(bytes, at);
        s.begin = next;
        s.end = lineEnd(bytes, next);
        // A comment on the last line suppresses nothing.
        if (next < bytes.size()) out.push_back(std::move(s));
        break;
      }
      case Directive::nextTag: {
        // The first tag in read.tags starting at or after the comment's end.
        auto tag = std::find_if(read.tags.begin(), read.tags.end(),
                                [&](const reader::ReadTag& t) { return t.start >= at; });
        if (tag == read.tags.end()) break;
        s.begin = tag->start;
        // At least one byte, so a zero-length tag still covers its start.
        s.end = std::max(tag->end, tag->start + 1);
        out.push_back(std::move(s));
        break;
      }
      case Directive::disable:
        s.begin = comment;
        s.end = bytes.size();
        open.push_back(std::move(s));
        break;
      case Directive::enable:
        for (auto it = open.begin(); it != open.end();) {
          // An enable without rules closes every open region. With rules, it closes only regions
          // whose list is the same ids in the same order.
          if (s.rules.empty() || sameRules(it->rules, s.rules)) {
            it->end = comment;
            out.push_back(std::move(*it));
            it = open.erase(it);
          } else {
            ++it;
          }
        }
        break;
    }
  }
  // Regions never enabled again keep their end at the end of the text.
  for (Suppression& s : open) out.push_back(std::move(s));
  return out;
}

bool isSuppressed(const std::vector<Suppression>& suppressions, std::size_t offset,
                  std::string_view rule) {
  return std::any_of(suppressions.begin(), suppressions.end(), [&](const Suppression& s) {
    // Ranges are half-open, and rule ids match by exact string equality.
    if (offset < s.begin || offset >= s.end) return false;
    return s.rules.empty() || std::find(s.rules.begin(), s.rules.end(), rule) != s.rules.end();
  });
}

}  // namespace tagwright::check
