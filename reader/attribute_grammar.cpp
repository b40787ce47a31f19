#include "reader/attribute_grammar.h"

namespace tagwright::reader {

std::string_view phpTrim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isTrimmed(text[begin])) ++begin;
  while (end > begin && isTrimmed(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

void prepare(std::string_view raw, std::string& out, std::vector<std::size_t>* offsets) {
  out.clear();
  out.reserve(raw.size());
  if (offsets != nullptr) offsets->clear();
  // Runs without blanks are copied whole; each run of blanks becomes one.
  std::size_t i = 0;
  while (i < raw.size()) {
    std::size_t run = i;
    while (run < raw.size() && !isCollapsedBlank(raw[run])) ++run;
    out.append(raw.data() + i, run - i);
    if (offsets != nullptr) {
      for (std::size_t k = i; k < run; ++k) offsets->push_back(k);
    }
    if (run == raw.size()) break;
    out += ' ';
    if (offsets != nullptr) offsets->push_back(run);
    i = run + 1;
    while (i < raw.size() && isCollapsedBlank(raw[i])) ++i;
  }
  if (offsets != nullptr) offsets->push_back(raw.size());
  const std::string_view trimmed = phpTrim(out);
  const std::size_t begin = static_cast<std::size_t>(trimmed.data() - out.data());
  const std::size_t end = begin + trimmed.size();
  if (begin == 0 && out.find("\\]") == std::string::npos) {
    out.resize(end);
    if (offsets != nullptr) offsets->resize(end + 1);
    return;
  }
  std::size_t kept = 0;
  for (std::size_t k = begin; k < end; ++k) {
    if (out[k] == '\\' && k + 1 < end && out[k + 1] == ']') continue;
    if (offsets != nullptr) (*offsets)[kept] = (*offsets)[k];
    out[kept++] = out[k];
  }
  if (offsets != nullptr) {
    (*offsets)[kept] = (*offsets)[end];
    offsets->resize(kept + 1);
  }
  out.resize(kept);
}

bool preparedInPlace(std::string_view raw) {
  char previous = '\0';
  for (const char c : raw) {
    if (c == '\t' || c == '\r' || c == '\n') return false;
    if ((c == ' ' && previous == ' ') || (c == ']' && previous == '\\')) return false;
    previous = c;
  }
  return true;
}

bool hasUpper(std::string_view text) {
  for (const char c : text) {
    if (c >= 'A' && c <= 'Z') return true;
  }
  return false;
}

void lowerInto(std::string_view text, char* out) {
  for (const char c : text) *out++ = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace tagwright::reader
