/*
 * Builds one tag's attribute table from its raw text, reusing the reader's buffers from tag to
 * tag. read resets the state, then either takes a lone plain word as the tag's name or surveys the
 * text to decide whether the prepared text is viewed in the template or made in copy_. It then
 * feeds the dotted name and each grammar attribute through set, which stores runs via keep and
 * copy. Lookups are linear until kLinearLimit entries, then go through index_.
 */
#include "reader/attribute_table.h"

#include "reader/attribute_grammar.h"
#include "reader/attribute_text.h"
#include "reader/byte_search.h"

namespace tagwright::reader {

bool AttributeTableReader::read(std::string_view raw, const char* readableEnd,
                                ChunkPool<char>& store) {
  store_ = &store;
  tagName_ = {};
  items_.clear();
  // Clearing a map wipes its buckets even when it holds nothing.
  if (!index_.empty()) index_.clear();
  if (isPlainWord(raw, readableEnd)) {
    // The table of the commonest text, a name alone: that name.
    inTemplate_ = true;
    upper_ = false;
    prepared_ = raw;
    tagName_ = raw;
    return true;
  }
  // When the survey says inPlace, the prepared text is just phpTrim(raw), so its runs stay valid
  // as template views; otherwise it is made in copy_, which the next tag overwrites, so keep must
  // copy every stored run.
  const RawSurvey survey = surveyAttributeText(raw, readableEnd);
  inTemplate_ = survey.inPlace;
  upper_ = survey.upper;
  if (inTemplate_) {
    prepared_ = phpTrim(raw);
  } else {
    prepare(raw, copy_, nullptr);
    prepared_ = copy_;
  }
  // The limit counts the prepared text, not raw: 1030 raw bytes that collapse to 1000 pass, while
  // 1025 prepared bytes return false.
  if (prepared_.empty() || prepared_.size() > kMaxAttributeText) return false;

  const std::string_view s = prepared_;
  // The prepared text is a run of the template, or of copy_.
  const char* readable = inTemplate_ ? readableEnd : s.data() + s.size();
  // "name.rest": the table's tagname (lower case) and, from what follows the
  // first dot up to a second one, its name.
  const std::size_t space = findByte(s.data(), 0, s.size(), ' ', readable);
  const std::string_view word = s.substr(0, space);
  const std::size_t dot = findByte(word.data(), 0, word.size(), '.', readable);
  const std::string_view tagName = word.substr(0, dot);
  tagName_ = upper_ && hasUpper(tagName) ? copy(tagName, true) : keep(tagName);
  if (dot != word.size()) {
    // For `field.title.more`, rest is `title.more` and name is `title`; `field.` gives an empty
    // name and no entry.
    const std::string_view rest = word.substr(dot + 1);
    const std::string_view name =
        rest.substr(0, findByte(rest.data(), 0, rest.size(), '.', readable));
    if (!name.empty()) items_.push_back({"name", keep(name)});
  }
  walkAttributes(s, space, readable, [this, s](const GrammarRead& r) {
    set(readName(s, r), r.hasEquals, readValue(s, r));
  });
  return !tagName_.empty();
}

std::string_view AttributeTableReader::copy(std::string_view piece, bool lower) {
  if (piece.empty()) return {};
  char* room = store_->allocate(piece.size());
  if (lower) {
    lowerInto(piece, room);
  } else {
    piece.copy(room, piece.size());
  }
  return std::string_view(room, piece.size());
}

std::string_view AttributeTableReader::keep(std::string_view piece) {
  return inTemplate_ ? piece : copy(piece, false);
}

void AttributeTableReader::set(std::string_view name, bool lower, std::string_view value) {
  // Only names read with '=' are lowered, and bare words keep their case; lowered_ is scratch
  // reused by the next call, so a lowered name is copied into the store before it is stored.
  const bool lowered = lower && upper_ && hasUpper(name);
  if (lowered) {
    lowered_.resize(name.size());
    lowerInto(name, lowered_.data());
    name = lowered_;
  }
  if (name == "tagname") {
    tagName_ = keep(value);
    return;
  }
  if (Attribute* existing = find(name)) {
    existing->value = keep(value);
    return;
  }
  name = lowered ? copy(name, false) : keep(name);
  // At kLinearLimit entries the index is built from every existing item and then kept in step, so
  // once it is non-empty it covers all of items_.
  if (!index_.empty() || items_.size() >= kLinearLimit) {
    if (index_.empty()) {
      for (std::size_t k = 0; k < items_.size(); ++k) index_.emplace(items_[k].name, k);
    }
    index_.emplace(name, items_.size());
  }
  items_.push_back({name, keep(value)});
}

Attribute* AttributeTableReader::find(std::string_view name) {
  if (!index_.empty()) {
    const auto found = index_.find(name);
    return found == index_.end() ? nullptr : &items_[found->second];
  }
  for (Attribute& item : items_) {
    if (item.name == name) return &item;
  }
  return nullptr;
}

}  // namespace tagwright::reader
