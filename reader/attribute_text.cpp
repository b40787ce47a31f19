#include "reader/attribute_text.h"

#include <algorithm>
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
// first assignment and takes the value of its last. Its first entry is
// always "tagname"; since that entry is not among the attributes reported,
// it is kept aside (an attribute of that name overwrites it, and so renames
// the tag).
class Table {
 public:
  explicit Table(ParsedAttributes& out, std::size_t expected) : out_(out) {
    if (expected > 0) out_.attributes.reserve(expected);
  }

  void set(std::string name, std::string value) {
    if (name == "tagname") {
      out_.tagName = std::move(value);
      return;
    }
    if (Attribute* existing = find(name)) {
      existing->value = std::move(value);
      return;
    }
    Attributes& items = out_.attributes;
    if (!index_.empty() || items.size() >= kLinearLimit) {
      if (index_.empty()) {
        for (std::size_t k = 0; k < items.size(); ++k) index_.emplace(items[k].name, k);
      }
      index_.emplace(name, items.size());
    }
    items.push_back({std::move(name), std::move(value)});
  }

 private:
  Attribute* find(const std::string& name) {
    Attributes& items = out_.attributes;
    if (!index_.empty()) {
      const auto found = index_.find(name);
      return found == index_.end() ? nullptr : &items[found->second];
    }
    for (Attribute& item : items) {
      if (item.name == name) return &item;
    }
    return nullptr;
  }

  static constexpr std::size_t kLinearLimit = 16;
  ParsedAttributes& out_;
  std::unordered_map<std::string, std::size_t> index_;  // once the table grows long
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
// limit long). A name or value is always one run of `s`, so runs are kept as
// offsets and cut out once.
void readTable(std::string_view s, ParsedAttributes& out) {
  // Room for one attribute per '=' and the name after a dot: exact for most
  // tags, and none at all for a bare [field:name/].
  const std::size_t space = s.find(' ');
  const std::size_t dotted = s.substr(0, space).find('.') != std::string_view::npos ? 1 : 0;
  Table table(out, static_cast<std::size_t>(std::count(s.begin(), s.end(), '=')) + dotted);
  setTagName(s.substr(0, space), table);
  if (space == std::string_view::npos) return;

  enum class State { name, beforeValue, value } state = State::name;
  // The blank that ends the tag's name starts the first attribute's name.
  std::size_t nameBegin = space;
  std::size_t valueBegin = 0;
  std::string name;
  char quote = 0;
  std::size_t i = space;
  while (i < s.size()) {
    switch (state) {
      case State::name: {
        const std::size_t equals = s.find('=', i);
        if (equals == std::string_view::npos) {
          i = s.size();
          break;
        }
        name = asciiLower(phpTrim(s.substr(nameBegin, equals - nameBegin)));
        state = State::beforeValue;
        i = equals + 1;
        break;
      }
      case State::beforeValue: {
        const char d = s[i];
        if (d == ' ') {
          ++i;
          break;
        }
        if (d == '"' || d == '\'') {
          quote = d;
          valueBegin = i + 1;
        } else {
          quote = ' ';
          valueBegin = i;
        }
        state = State::value;
        ++i;
        break;
      }
      case State::value: {
        // A backslash before the closing quote (or blank) keeps the value open.
        const std::size_t close = s.find(quote, i);
        if (close == std::string_view::npos) {
          i = s.size();
          break;
        }
        i = close + 1;
        if (s[close - 1] == '\\') break;
        table.set(std::move(name), std::string(phpTrim(s.substr(valueBegin, close - valueBegin))));
        name.clear();
        nameBegin = close + 1;
        state = State::name;
        break;
      }
    }
  }
  // What is still open at the end is kept when it has a name: a bare word
  // (no '=') as written, leading blank included, with an empty value; a name
  // with '=' and what value was read.
  switch (state) {
    case State::name:
      if (nameBegin < s.size()) table.set(std::string(s.substr(nameBegin)), std::string());
      break;
    case State::beforeValue:
      if (!name.empty()) table.set(std::move(name), std::string());
      break;
    case State::value:
      if (!name.empty()) table.set(std::move(name), std::string(phpTrim(s.substr(valueBegin))));
      break;
  }
}

}  // namespace

std::string_view phpTrim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isTrimmed(text[begin])) ++begin;
  while (end > begin && isTrimmed(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

void prepareAttributeText(std::string_view raw, std::string& out) {
  out.clear();
  out.reserve(raw.size());
  // Runs without blanks are copied whole; each run of blanks becomes one.
  std::size_t i = 0;
  while (i < raw.size()) {
    std::size_t run = i;
    while (run < raw.size() && !isCollapsedBlank(raw[run])) ++run;
    out.append(raw.data() + i, run - i);
    if (run == raw.size()) break;
    out += ' ';
    i = run + 1;
    while (i < raw.size() && isCollapsedBlank(raw[i])) ++i;
  }
  const std::string_view trimmed = phpTrim(out);
  const std::size_t begin = static_cast<std::size_t>(trimmed.data() - out.data());
  const std::size_t end = begin + trimmed.size();
  if (begin == 0 && out.find("\\]") == std::string::npos) {
    out.resize(end);
    return;
  }
  std::size_t kept = 0;
  for (std::size_t k = begin; k < end; ++k) {
    if (out[k] == '\\' && k + 1 < end && out[k + 1] == ']') continue;
    out[kept++] = out[k];
  }
  out.resize(kept);
}

std::string prepareAttributeText(std::string_view raw) {
  std::string out;
  prepareAttributeText(raw, out);
  return out;
}

ParsedAttributes parseAttributeText(std::string_view raw, std::string& scratch) {
  ParsedAttributes parsed;
  prepareAttributeText(raw, scratch);
  if (scratch.empty() || scratch.size() > kMaxAttributeText) return parsed;
  readTable(scratch, parsed);
  return parsed;
}

ParsedAttributes parseAttributeText(std::string_view raw) {
  std::string scratch;
  return parseAttributeText(raw, scratch);
}

}  // namespace tagwright::reader
