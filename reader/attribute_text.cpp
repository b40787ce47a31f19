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

AttributeTokens readAttributeTokens(std::string_view raw, std::size_t base,
                                    const char* readableEnd) {
  AttributeTokens tokens;
  std::vector<AttributeToken>& items = tokens.items_;
  // Where the prepared text is a run of `raw` (the common case), it is read
  // in place and its offsets are those of `raw` moved by the trimmed lead;
  // else it is made, with the offset in `raw` of each of its bytes.
  const bool inPlace = surveyAttributeText(raw, readableEnd).inPlace;
  std::string made;
  std::vector<std::size_t> offsets;
  std::string_view s;
  std::size_t lead = 0;
  if (inPlace) {
    s = phpTrim(raw);
    lead = static_cast<std::size_t>(s.data() - raw.data());
  } else {
    prepare(raw, made, &offsets);
    s = made;
  }
  if (s.empty() || s.size() > kMaxAttributeText) return tokens;
  // Each token but a last open one ends at or after an '=': room for all at once.
  items.reserve(static_cast<std::size_t>(std::count(s.begin(), s.end(), '=')) + 1);
  const auto at = [&](std::size_t k) { return base + (inPlace ? lead + k : offsets[k]); };
  // Names stored lower-cased (those with '=' and a capital) take room of
  // their own; the rest are runs of `s`, to be kept where they stay.
  const auto lowered = [](const AttributeToken& t) { return t.hasEquals && hasUpper(t.name); };
  std::size_t loweredBytes = 0;
  const char* readable = inPlace ? readableEnd : s.data() + s.size();
  const std::size_t space = findByte(s.data(), 0, s.size(), ' ', readable);
  walkAttributes(s, space, readable, [&](const GrammarRead& r) {
    AttributeToken t;
    t.name = readName(s, r);
    t.value = readValue(s, r);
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
    if (lowered(t)) loweredBytes += t.name.size();
    items.push_back(t);
  });

  // Runs of a text read in place are runs of the template already; a made
  // text is kept by the tokens, with the lowered names after it.
  const std::size_t copied = inPlace ? 0 : s.size();
  if (copied + loweredBytes == 0) return tokens;  // every name and value is in the template
  tokens.text_.reset(new char[copied + loweredBytes]);
  s.copy(tokens.text_.get(), copied);
  const auto kept = [&](std::string_view run) {
    if (inPlace) return run;
    const std::size_t offset = static_cast<std::size_t>(run.data() - s.data());
    return std::string_view(tokens.text_.get() + offset, run.size());
  };
  char* free = tokens.text_.get() + copied;
  for (AttributeToken& t : items) {
    if (lowered(t)) {
      lowerInto(t.name, free);
      t.name = std::string_view(free, t.name.size());
      free += t.name.size();
    } else {
      t.name = kept(t.name);
    }
    t.value = kept(t.value);
  }
  return tokens;
}

}  // namespace tagwright::reader
