#include "check/context.h"

#include <algorithm>

#include "check/rule_list.h"

namespace tagwright::check {
namespace {

constexpr std::size_t kShownBytes = 60;

}  // namespace

void Context::report(std::string_view id, std::size_t offset, std::string zh,
                     std::string en) const {
  Finding f;
  f.offset = base + offset;
  f.rule = findRule(id);
  f.messageZh = std::move(zh);
  f.messageEn = std::move(en);
  out.push_back(std::move(f));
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

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(pattern.size() + 32);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
        pattern[i + 1] >= '0' && pattern[i + 1] <= '9') {
      std::size_t k = static_cast<std::size_t>(pattern[i + 1] - '0');
      if (k < args.size()) out += *(args.begin() + k);
      i += 2;
    } else {
      out.push_back(pattern[i]);
    }
  }
  return out;
}

}  // namespace tagwright::check
