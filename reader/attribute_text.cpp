#include "reader/attribute_text.h"

#include <algorithm>

#include "reader/attribute_grammar.h"
#include "reader/attribute_table.h"

namespace tagwright::reader {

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
  AttributeTableReader table;
  ChunkPool<char> store;
  const bool registered = table.read(raw, store);
  scratch.assign(prepareAttributeText(raw));
  if (!registered) return parsed;
  parsed.tagName = std::string(table.tagName());
  for (const Attribute& a : table.attributes()) {
    parsed.attributes.emplace_back(std::string(a.name), std::string(a.value));
  }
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

namespace {

std::string storedName(std::string_view s, const GrammarRead& r) {
  std::string name(readName(s, r));
  if (r.hasEquals) lowerInto(name, name.data());
  return name;
}

}  // namespace

std::vector<AttributeToken> readAttributeTokens(std::string_view raw, std::size_t base) {
  std::vector<AttributeToken> tokens;
  std::string s;
  std::vector<std::size_t> offsets;
  prepare(raw, s, &offsets);
  if (s.empty() || s.size() > kMaxAttributeText) return tokens;
  // Each token but a last open one ends at or after an '=': room for all at once.
  tokens.reserve(static_cast<std::size_t>(std::count(s.begin(), s.end(), '=')) + 1);
  const auto at = [&](std::size_t k) { return base + offsets[k]; };
  walkAttributes(s, [&](const GrammarRead& r) {
    AttributeToken t;
    t.name = storedName(s, r);
    t.value = std::string(readValue(s, r));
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
