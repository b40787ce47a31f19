#include "reader/attribute_text.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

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

// One attribute as the grammar reads it, as offsets in the prepared text.
struct Read {
  std::size_t nameBegin;  // the name runs to nameEnd, untrimmed
  std::size_t nameEnd;
  bool hasEquals;  // false: a bare word at the end, stored as written
  bool blankAfterEquals;
  char quote;  // '\'', '"', ' ' (unquoted) or 0 (no value)
  bool terminated;
  std::size_t valueBegin;  // the value runs to valueEnd, untrimmed
  std::size_t valueEnd;
  std::size_t end;  // just after the closing quote or blank
};

// The attribute grammar over the prepared text `s` (not empty, at most the
// limit long): calls `take(const Read&)` for each attribute the table gets,
// in order, and returns where the tag's name ends. A name or value is always
// one run of `s`, so runs are kept as offsets.
template <typename Take>
std::size_t walkAttributes(std::string_view s, Take take) {
  const std::size_t space = s.find(' ');
  if (space == std::string_view::npos) return s.size();

  enum class State { name, beforeValue, value } state = State::name;
  // The blank that ends the tag's name starts the first attribute's name.
  Read r{space, 0, false, false, 0, false, 0, 0, 0};
  std::size_t i = space;
  while (i < s.size()) {
    switch (state) {
      case State::name: {
        const std::size_t equals = s.find('=', i);
        if (equals == std::string_view::npos) {
          i = s.size();
          break;
        }
        r.nameEnd = equals;
        r.hasEquals = true;
        r.blankAfterEquals = false;
        state = State::beforeValue;
        i = equals + 1;
        break;
      }
      case State::beforeValue: {
        const char d = s[i];
        if (d == ' ') {
          r.blankAfterEquals = true;
          ++i;
          break;
        }
        if (d == '"' || d == '\'') {
          r.quote = d;
          r.valueBegin = i + 1;
        } else {
          r.quote = ' ';
          r.valueBegin = i;
        }
        state = State::value;
        ++i;
        break;
      }
      case State::value: {
        // A backslash before the closing quote (or blank) keeps the value open.
        const std::size_t close = s.find(r.quote, i);
        if (close == std::string_view::npos) {
          i = s.size();
          break;
        }
        i = close + 1;
        if (s[close - 1] == '\\') break;
        r.terminated = true;
        r.valueEnd = close;
        r.end = close + 1;
        take(r);
        r = Read{close + 1, 0, false, false, 0, false, 0, 0, 0};
        state = State::name;
        break;
      }
    }
  }
  // What is still open at the end is kept when it has a name: a bare word
  // (no '=') as written, leading blank included, with an empty value; a name
  // with '=' and what value was read.
  const auto named = [&s](const Read& open) {
    return !phpTrim(s.substr(open.nameBegin, open.nameEnd - open.nameBegin)).empty();
  };
  switch (state) {
    case State::name:
      if (r.nameBegin < s.size()) {
        r.nameEnd = r.valueBegin = r.valueEnd = r.end = s.size();
        take(r);
      }
      break;
    case State::beforeValue:
      r.valueBegin = r.valueEnd = r.end = s.size();
      if (named(r)) take(r);
      break;
    case State::value:
      r.valueEnd = r.end = s.size();
      if (named(r)) take(r);
      break;
  }
  return space;
}

// The name and value the table stores for `r`.
std::string storedName(std::string_view s, const Read& r) {
  const std::string_view name = s.substr(r.nameBegin, r.nameEnd - r.nameBegin);
  return r.hasEquals ? asciiLower(phpTrim(name)) : std::string(name);
}

std::string storedValue(std::string_view s, const Read& r) {
  return std::string(phpTrim(s.substr(r.valueBegin, r.valueEnd - r.valueBegin)));
}

void readTable(std::string_view s, ParsedAttributes& out) {
  // Room for one attribute per '=' and the name after a dot: exact for most
  // tags, and none at all for a bare [field:name/].
  const std::size_t space = s.find(' ');
  const std::size_t dotted = s.substr(0, space).find('.') != std::string_view::npos ? 1 : 0;
  Table table(out, static_cast<std::size_t>(std::count(s.begin(), s.end(), '=')) + dotted);
  setTagName(s.substr(0, space), table);
  walkAttributes(s, [&](const Read& r) { table.set(storedName(s, r), storedValue(s, r)); });
}

}  // namespace

std::string_view phpTrim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isTrimmed(text[begin])) ++begin;
  while (end > begin && isTrimmed(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

namespace {

// The prepared text of `raw`, and with `offsets` the offset in `raw` of each
// of its bytes (a collapsed run of blanks: its first blank; `]` of `\]`: the
// `]`), one more for its end.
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

}  // namespace

void prepareAttributeText(std::string_view raw, std::string& out) {
  prepare(raw, out, nullptr);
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

std::size_t preparedLength(std::string_view raw) {
  std::string prepared;
  prepare(raw, prepared, nullptr);
  return prepared.size();
}

std::vector<AttributeToken> readAttributeTokens(std::string_view raw, std::size_t base) {
  std::vector<AttributeToken> tokens;
  std::string s;
  std::vector<std::size_t> offsets;
  prepare(raw, s, &offsets);
  if (s.empty() || s.size() > kMaxAttributeText) return tokens;
  const auto at = [&](std::size_t k) { return base + offsets[k]; };
  walkAttributes(s, [&](const Read& r) {
    AttributeToken t;
    t.name = storedName(s, r);
    t.value = storedValue(s, r);
    // The name's range without the blanks around it.
    std::size_t nameBegin = r.nameBegin;
    std::size_t nameEnd = r.nameEnd;
    while (nameBegin < nameEnd && isTrimmed(s[nameBegin])) ++nameBegin;
    while (nameEnd > nameBegin && isTrimmed(s[nameEnd - 1])) --nameEnd;
    t.nameStart = at(nameBegin);
    t.nameEnd = nameEnd > nameBegin ? at(nameEnd - 1) + 1 : t.nameStart;
    std::size_t valueEnd = r.valueEnd;
    while (valueEnd > r.valueBegin && isTrimmed(s[valueEnd - 1])) --valueEnd;
    t.valueStart = at(r.valueBegin);
    t.valueEnd = valueEnd > r.valueBegin ? at(valueEnd - 1) + 1 : t.valueStart;
    t.end = r.end > 0 && r.end <= s.size() && r.terminated ? at(r.end - 1) + 1 : t.valueEnd;
    t.quote = r.hasEquals ? r.quote : 0;
    t.hasEquals = r.hasEquals;
    t.blankAfterEquals = r.blankAfterEquals;
    t.terminated = r.terminated;
    tokens.push_back(std::move(t));
  });
  return tokens;
}

}  // namespace tagwright::reader
