/*
 * Implements the Context helpers that rules call. report appends a finding to the shared `out`
 * list, and fix and relate attach edits and related places to it. All three add `base`, so a
 * container's inner template reports offsets of the whole template. tokens caches the attribute
 * tokens of each tag, or for a large text only the last tag asked for. show turns template bytes
 * into UTF-8 for messages, cut at a character boundary.
 */
#include "check/context.h"

#include <algorithm>

namespace tagwright::check {
namespace {

constexpr std::size_t kShownBytes = 60;

}  // namespace

Finding& Context::report(const Rule& rule, std::string_view key, std::size_t start, std::size_t end,
                         std::vector<Argument> arguments) const {
  Finding& f = out.emplace_back();
  f.start = base + start;
  // End is raised to at least start, so a reversed range becomes an empty one at start.
  f.end = base + std::max(start, end);
  f.rule = &rule;
  f.messageKey = rule.message(key).key;
  f.arguments = std::move(arguments);
  return f;
}

const Tokens& Context::tokens(std::size_t k) const {
  if (text.size() <= kKeptTokensBytes) {
    // The cache is sized on the first call, one empty slot per tag, and each slot is filled when
    // its tag is first asked for.
    if (keptTokens.empty()) keptTokens.resize(read.tags.size());
    if (!keptTokens[k]) keptTokens[k] = attributeTokens(text, read.tags[k], kDedeMarkers);
    return *keptTokens[k];
  }
  // For a large text the one kept entry is replaced, so a reference returned earlier changes when
  // another tag is asked for.
  if (lastTokensTag != k) {
    lastTokens = attributeTokens(text, read.tags[k], kDedeMarkers);
    lastTokensTag = k;
  }
  return lastTokens;
}

void Context::fix(Finding& finding, bool safe, std::string titleZh, std::string titleEn,
                  std::vector<Edit> edits) const {
  for (Edit& e : edits) {
    e.start += base;
    e.end += base;
  }
  // applyEdits and fixEdits need a fix's edits sorted by start, whatever order the rule wrote them
  // in.
  std::sort(edits.begin(), edits.end(),
            [](const Edit& a, const Edit& b) { return a.start < b.start; });
  finding.fixes.push_back({safe, std::move(titleZh), std::move(titleEn), std::move(edits)});
}

void Context::relate(Finding& finding, std::size_t start, std::size_t end, std::string zh,
                     std::string en) const {
  finding.related.push_back(
      {base + start, base + std::max(start, end), std::move(zh), std::move(en)});
}

bool Context::nameRange(std::size_t k, std::size_t& begin, std::size_t& end) const {
  const reader::ReadTag& t = read.tags[k];
  begin = t.start;
  end = t.openingEnd();
  // A name= written later wins over the name after the dot.
  bool found = false;
  for (const AttributeToken& token : tokens(k)) {
    if (token.name == "name" && token.quote != 0) {
      begin = token.valueStart;
      end = token.valueEnd;
      found = true;
    }
  }
  if (found) return true;
  const std::string_view written = writtenName(text, t, kDedeMarkers);
  const std::size_t dot = written.find('.');
  // With no quoted name= and no dot, the range stays the whole opening.
  if (dot == std::string_view::npos) return false;
  const std::string_view rest = written.substr(dot + 1);
  begin = attributeBegin(t, kDedeMarkers) + dot + 1;
  // For the written name "field.title.x", dot is 5 and rest is "title.x", so the range covers the
  // five bytes of "title" only.
  end = begin + rest.substr(0, rest.find('.')).size();
  return true;
}

std::string Context::show(std::string_view bytes) const {
  if (bytes.size() <= kShownBytes) return charset::toUtf8(bytes, charset);
  std::size_t cut = 0;
  while (cut < kShownBytes) {
    std::size_t step = charset::characterLength(bytes, cut, charset);
    // Only whole characters are taken. With a two-byte character at byte 59, cut stops at 59
    // rather than split the character.
    if (cut + step > kShownBytes) break;
    cut += step;
  }
  return charset::toUtf8(bytes.substr(0, cut), charset) + "…";
}

std::string Context::show(std::size_t begin, std::size_t end) const {
  // Offsets past the text are pulled back, so a bad range shows as empty or shortened.
  begin = std::min(begin, text.size());
  end = std::clamp(end, begin, text.size());
  return show(text.substr(begin, end - begin));
}

}  // namespace tagwright::check
