#include "reader/attribute_text.h"

#include <unordered_map>

namespace tagwright::reader {

namespace {

bool isCollapsedBlank(char c) {
  return c == ' ' || c == '\r' || c == '\n' || c == '\t';
}

bool isTrimmed(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0' || c == '\x0B';
}

std::string asciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The CMS's attribute table: a PHP array, so a name keeps the place of its
// first assignment and takes the value of its last.
class Table {
 public:
  void set(std::string name, std::string value) {
    if (Attribute* existing = find(name)) {
      existing->value = std::move(value);
      return;
    }
    if (!index_.empty() || items_.size() >= kLinearLimit) {
      if (index_.empty()) {
        for (std::size_t k = 0; k < items_.size(); ++k) index_.emplace(items_[k].name, k);
      }
      index_.emplace(name, items_.size());
    }
    items_.push_back({std::move(name), std::move(value)});
  }

  Attribute* find(const std::string& name) {
    if (!index_.empty()) {
      const auto found = index_.find(name);
      return found == index_.end() ? nullptr : &items_[found->second];
    }
    for (Attribute& item : items_) {
      if (item.name == name) return &item;
    }
    return nullptr;
  }

  Attributes take() { return std::move(items_); }

 private:
  static constexpr std::size_t kLinearLimit = 16;
  Attributes items_;
  std::unordered_map<std::string, std::size_t> index_;
};

// "name.rest": the table's tagname (lower case) and, from what follows the
// first dot up to a second one, its name.
void setTagName(std::string_view word, Table& table) {
  const std::size_t dot = word.find('.');
  table.set("tagname", asciiLower(word.substr(0, dot)));
  if (dot == std::string_view::npos) return;
  const std::string_view rest = word.substr(dot + 1);
  const std::string_view name = rest.substr(0, rest.find('.'));
  if (!name.empty()) table.set("name", std::string(name));
}

// The attribute grammar over the prepared text `s` (not empty, at most the
// limit long).
Attributes readTable(std::string_view s) {
  Table table;
  const std::size_t space = s.find(' ');
  setTagName(s.substr(0, space), table);
  if (space == std::string_view::npos) return table.take();

  enum class State { name, beforeValue, value } state = State::name;
  std::string name;
  std::string value;
  char quote = 0;
  // The blank that ends the tag's name starts the first attribute's name.
  for (std::size_t i = space; i < s.size(); ++i) {
    const char d = s[i];
    switch (state) {
      case State::name:
        if (d != '=') {
          name += d;
        } else {
          name = asciiLower(phpTrim(name));
          state = State::beforeValue;
        }
        break;
      case State::beforeValue:
        if (d == ' ') break;
        if (d == '"' || d == '\'') {
          quote = d;
        } else {
          value += d;
          quote = ' ';
        }
        state = State::value;
        break;
      case State::value:
        // A backslash before the closing quote (or blank) keeps the value open.
        if (d == quote && s[i - 1] != '\\') {
          table.set(std::move(name), std::string(phpTrim(value)));
          name.clear();
          value.clear();
          state = State::name;
        } else {
          value += d;
        }
        break;
    }
  }
  // A name still open at the end (a bare word has no '=' and is kept as
  // written, leading blank included) takes what value was read.
  if (!name.empty()) table.set(std::move(name), std::string(phpTrim(value)));
  return table.take();
}

}  // namespace

std::string_view phpTrim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isTrimmed(text[begin])) ++begin;
  while (end > begin && isTrimmed(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::string prepareAttributeText(std::string_view raw) {
  std::string collapsed;
  collapsed.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (isCollapsedBlank(raw[i])) {
      collapsed += ' ';
      while (i + 1 < raw.size() && isCollapsedBlank(raw[i + 1])) ++i;
    } else {
      collapsed += raw[i];
    }
  }
  const std::string_view trimmed = phpTrim(collapsed);
  std::string out;
  out.reserve(trimmed.size());
  for (std::size_t i = 0; i < trimmed.size(); ++i) {
    if (trimmed[i] == '\\' && i + 1 < trimmed.size() && trimmed[i + 1] == ']') continue;
    out += trimmed[i];
  }
  return out;
}

ParsedAttributes parseAttributeText(std::string_view raw) {
  ParsedAttributes parsed;
  const std::string text = prepareAttributeText(raw);
  if (text.empty() || text.size() > kMaxAttributeText) return parsed;
  Attributes table = readTable(text);
  // The table's first entry is always "tagname"; an attribute of that name
  // overwrites it in place (and so renames the tag).
  parsed.tagName = std::move(table.front().value);
  table.erase(table.begin());
  parsed.attributes = std::move(table);
  return parsed;
}

}  // namespace tagwright::reader
