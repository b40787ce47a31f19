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
  f.end = base + std::max(start, end);
  f.rule = &rule;
  f.messageKey = rule.message(key).key;
  f.arguments = std::move(arguments);
  return f;
}

void Context::fix(Finding& finding, bool safe, std::string titleZh, std::string titleEn,
                  std::vector<Edit> edits) const {
  for (Edit& e : edits) {
    e.start += base;
    e.end += base;
  }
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
  const TagLayout& t = layouts[k];
  begin = t.start;
  end = openingEnd(t);
  const std::size_t dot = t.writtenName.find('.');
  if (dot != std::string_view::npos) {
    const std::string_view rest = t.writtenName.substr(dot + 1);
    begin = t.attributeBegin + dot + 1;
    end = begin + rest.substr(0, rest.find('.')).size();
    return true;
  }
  bool found = false;
  for (const AttributeToken& token : attributes[k].tokens) {
    if (token.name == "name" && token.quote != 0) {
      begin = token.valueOffset;
      end = token.valueEnd;
      found = true;
    }
  }
  return found;
}

std::string Context::show(std::string_view bytes) const {
  if (bytes.size() <= kShownBytes) return charset::toUtf8(bytes, charset);
  std::size_t cut = 0;
  while (cut < kShownBytes) {
    std::size_t step = charset::characterLength(bytes, cut, charset);
    if (cut + step > kShownBytes) break;
    cut += step;
  }
  return charset::toUtf8(bytes.substr(0, cut), charset) + "…";
}

std::string Context::show(std::size_t begin, std::size_t end) const {
  begin = std::min(begin, text.size());
  end = std::clamp(end, begin, text.size());
  return show(text.substr(begin, end - begin));
}

}  // namespace tagwright::check
