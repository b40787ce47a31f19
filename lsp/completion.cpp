// Completion: tag names after "{dede:", the attributes of the tag at the
// cursor and the values of an enumerated one, the [field:] names a block
// fills, {dede:field.} and {dede:global.} names, and the catalogue snippets
// by their export prefixes.
#include <string>
#include <vector>

#include "check/tag_table.h"
#include "export/editor_snippets.h"
#include "lsp/cursor_context.h"
#include "lsp/features.h"
#include "lsp/tag_notes.h"

namespace tagwright::lsp {
namespace {

// CompletionItemKind and InsertTextFormat of the protocol.
constexpr int kKindField = 5;
constexpr int kKindVariable = 6;
constexpr int kKindProperty = 10;
constexpr int kKindValue = 12;
constexpr int kKindKeyword = 14;
constexpr int kKindSnippet = 15;
constexpr int kPlainText = 1;
constexpr int kSnippet = 2;

// The catalogue's entries come first in the export, in catalogue order.
constexpr std::size_t kCatalogueEntries = 82;

std::string escapeSnippet(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '$' || c == '}' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// Splits a bar-separated list, dropping empty pieces: a||b| gives a and b, and an empty list gives
// nothing.
std::vector<std::string_view> splitBars(std::string_view list) {
  std::vector<std::string_view> out;
  while (true) {
    const std::size_t bar = list.find('|');
    if (!list.substr(0, bar).empty()) out.push_back(list.substr(0, bar));
    if (bar == std::string_view::npos) return out;
    list.remove_prefix(bar + 1);
  }
}

// A plain string unless the client takes markdown, then a markdown content object.
Json documentation(const Session& session, const std::string& text) {
  if (!session.markdown) return text;
  return {{"kind", "markdown"}, {"value", text}};
}

// The item's edit replaces the typed word from at.wordBegin to the cursor; the max keeps the range
// from ending before it begins. Snippet items carry insertTextFormat 2 so the client expands their
// tab stops.
Json item(const TextDocument& document, const CursorContext& at, std::size_t offset,
          const std::string& label, int kind, const std::string& newText, bool snippet,
          const Session& session) {
  Json out = {
      {"label", label},
      {"kind", kind},
      {"insertTextFormat", snippet ? kSnippet : kPlainText},
      {"textEdit",
       {{"range", rangeJson(document, at.wordBegin, std::max(offset, at.wordBegin), session)},
        {"newText", newText}}},
  };
  return out;
}

// Copies the text in the session's language into room and returns room itself, so the result holds
// only until room is next assigned; callers put it into JSON at once.
const std::string& words(const Session& s, std::string_view zh, std::string_view en,
                         std::string& room) {
  room = std::string(s.language == Language::zh ? zh : en);
  return room;
}

// The kind of tag followed by the engines that render it, both in the session's language.
std::string tagDetail(const check::TagEntry& tag, const Session& s) {
  const bool zh = s.language == Language::zh;
  std::string kind;
  switch (tag.kind) {
    case check::TagKind::single:
      kind = zh ? "单标签" : "single tag";
      break;
    case check::TagKind::block:
      kind = zh ? "块标签" : "block";
      break;
    case check::TagKind::container:
      kind = zh ? "容器标签" : "container";
      break;
    case check::TagKind::code:
      kind = zh ? "代码标签" : "code tag";
      break;
  }
  return kind + (zh ? "，用于" : ", rendered on ") +
         (zh ? check::enginesZh(tag.engines) : check::enginesEn(tag.engines));
}

void tagNames(const TextDocument& document, const CursorContext& at, std::size_t offset,
              const Session& session, Json& items) {
  std::string room;
  for (const check::TagEntry& tag : check::allTags()) {
    const std::string name(tag.name);
    std::string text = name;
    // With snippets a paired tag inserts its opening with a tab stop for attributes, an indented
    // body stop and its closer; a single tag inserts its name and a self-closing end.
    if (session.snippets) {
      const bool paired = tag.kind != check::TagKind::single;
      text = paired ? name + " $1}\n\t$0\n{/dede:" + name + "}" : name + " $1/}";
    }
    Json entry = item(document, at, offset, name, session.snippets ? kKindSnippet : kKindKeyword,
                      text, session.snippets, session);
    entry["detail"] = tagDetail(tag, session);
    if (const Note* note = tagNote(tag.name)) {
      entry["documentation"] = documentation(session, words(session, note->zh, note->en, room));
    }
    items.push_back(std::move(entry));
  }
}

// Up to three paragraphs separated by blank lines: default, accepted values for oneOf and wordsIn,
// and what any other value does; empty when none apply, and then the caller sets no documentation.
std::string attributeDocumentation(const check::AttributeEntry& a, const Session& s) {
  const bool zh = s.language == Language::zh;
  std::string out;
  if (!a.defaultValue.empty()) out += (zh ? "默认值：" : "Default: ") + std::string(a.defaultValue);
  if (a.check == check::ValueCheck::oneOf || a.check == check::ValueCheck::wordsIn) {
    std::string list;
    for (std::string_view v : splitBars(a.accepted))
      list += (list.empty() ? "" : ", ") + std::string(v);
    if (!out.empty()) out += "\n\n";
    out += (zh ? "接受的值：" : "Accepted: ") + list;
  }
  const std::string_view otherwise = zh ? a.otherwiseZh : a.otherwiseEn;
  if (!otherwise.empty()) {
    if (!out.empty()) out += "\n\n";
    out += (zh ? "其他值：" : "Any other value: ") + std::string(otherwise);
  }
  return out;
}

// Lists each attribute name once, even when the table holds it more than once, then adds function
// and runphp when findAttribute finds them for this tag and they were not listed yet.
void attributeNames(const TextDocument& document, const CursorContext& at, std::size_t offset,
                    const Session& session, Json& items) {
  const check::TagEntry* tag = check::findTag(at.tag);
  if (tag == nullptr) return;
  std::vector<std::string_view> seen;
  auto add = [&](const check::AttributeEntry& a) {
    for (std::string_view s : seen) {
      if (s == a.name) return;
    }
    seen.push_back(a.name);
    const std::string name(a.name);
    std::string text = name + "=''";
    if (session.snippets) {
      std::vector<std::string_view> values = splitBars(a.accepted);
      // A oneOf attribute with values becomes a choice of them; any other gets a placeholder
      // holding its escaped default, empty when it has none.
      if (a.check == check::ValueCheck::oneOf && !values.empty()) {
        std::string choice;
        for (std::string_view v : values) choice += (choice.empty() ? "" : ",") + std::string(v);
        text = name + "='${1|" + choice + "|}'";
      } else {
        text = name + "='${1:" + escapeSnippet(a.defaultValue) + "}'";
      }
    }
    Json entry = item(document, at, offset, name, kKindProperty, text, session.snippets, session);
    const std::string doc = attributeDocumentation(a, session);
    if (!a.defaultValue.empty()) entry["detail"] = "= '" + std::string(a.defaultValue) + "'";
    if (!doc.empty()) entry["documentation"] = documentation(session, doc);
    items.push_back(std::move(entry));
  };
  for (const check::AttributeEntry& a : tag->attributes) add(a);
  for (std::string_view common : {"function", "runphp"}) {
    if (const check::AttributeEntry* a = check::findAttribute(*tag, common)) add(*a);
  }
}

// Walks every table entry for the attribute under the cursor, findAttribute resuming after the
// previous one, and offers each accepted value of the enumerated ones once, as plain text.
void attributeValues(const TextDocument& document, const CursorContext& at, std::size_t offset,
                     const Session& session, Json& items) {
  const check::TagEntry* tag = check::findTag(at.tag);
  if (tag == nullptr) return;
  std::vector<std::string_view> seen;
  for (const check::AttributeEntry* a = check::findAttribute(*tag, at.attribute); a != nullptr;
       a = check::findAttribute(*tag, at.attribute, check::kAllEngines, a)) {
    if (a->check != check::ValueCheck::oneOf && a->check != check::ValueCheck::wordsIn) continue;
    for (std::string_view v : splitBars(a->accepted)) {
      bool again = false;
      for (std::string_view s : seen) again = again || s == v;
      if (again) continue;
      seen.push_back(v);
      Json entry =
          item(document, at, offset, std::string(v), kKindValue, std::string(v), false, session);
      if (v == a->defaultValue)
        entry["detail"] = session.language == Language::zh ? "默认" : "default";
      items.push_back(std::move(entry));
    }
  }
}

// One plain-text item per note, its name inserted as is and its detail in the session's language,
// one room reused across the loop.
void notes(const TextDocument& document, const CursorContext& at, std::size_t offset,
           const std::vector<Note>& list, int kind, const Session& session, Json& items) {
  std::string room;
  for (const Note& note : list) {
    Json entry = item(document, at, offset, std::string(note.name), kind, std::string(note.name),
                      false, session);
    entry["detail"] = words(session, note.zh, note.en, room);
    items.push_back(std::move(entry));
  }
}

// The word of prefix characters before `offset` ("dede-arc").
std::size_t prefixStart(std::string_view text, std::size_t offset) {
  std::size_t begin = offset;
  // Walks back over letters, digits, hyphens and underscores: in x dede-arc with the cursor at the
  // end, begin stops at 2.
  while (begin > 0) {
    const char c = text[begin - 1];
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_';
    if (!word) break;
    --begin;
  }
  return begin;
}

void catalogue(const TextDocument& document, std::size_t offset, const Session& session,
               Json& items) {
  // Built once on first use and kept for the rest of the run.
  static const std::vector<exporting::EditorSnippet> snippets = exporting::editorSnippets();
  CursorContext at;
  at.wordBegin = prefixStart(document.text(), offset);
  // Not after a blank or a quote typed in the page's HTML: only on a word.
  if (at.wordBegin == offset) return;
  // Only the first kCatalogueEntries of the export are offered, fewer if the export holds fewer.
  const std::size_t count = std::min(kCatalogueEntries, snippets.size());
  for (std::size_t k = 0; k < count; ++k) {
    const exporting::EditorSnippet& s = snippets[k];
    const std::string text = exporting::defaultText(s);
    // With snippet support the text is escaped so its $ and } insert literally; the documentation
    // shows it unescaped, fenced as HTML under markdown.
    Json entry = item(document, at, offset, s.prefix, kKindSnippet,
                      session.snippets ? escapeSnippet(text) : text, session.snippets, session);
    entry["detail"] = s.description;
    entry["documentation"] =
        documentation(session, session.markdown ? "```html\n" + text + "\n```" : text);
    items.push_back(std::move(entry));
  }
}

}  // namespace

Json completion(const OpenDocument& document, std::size_t offset, const Session& session) {
  const TextDocument& text = document.text;
  const CursorContext at = contextAt(text.text(), offset);
  Json items = Json::array();
  switch (at.place) {
    case CursorPlace::tagName:
      tagNames(text, at, offset, session, items);
      break;
    case CursorPlace::closerName: {
      // After a closer's start, offers the name of the block enclosing the word together with the
      // closing brace, or nothing when no block encloses it.
      const std::string block = enclosingBlock(text.text(), at.wordBegin);
      if (!block.empty()) {
        items.push_back(item(text, at, offset, block, kKindKeyword, block + "}", false, session));
      }
      break;
    }
    case CursorPlace::pageField:
      notes(text, at, offset, pageFields(), kKindField, session, items);
      break;
    case CursorPlace::globalName:
      notes(text, at, offset, globalNames(), kKindVariable, session, items);
      break;
    case CursorPlace::fieldName: {
      const std::vector<Note>& fields = blockFields(at.tag);
      // A block without known fields offers the page's fields instead.
      notes(text, at, offset, fields.empty() ? pageFields() : fields, kKindField, session, items);
      break;
    }
    case CursorPlace::attributeName:
      // Attribute names and values are offered only outside a field.
      if (!at.inField) attributeNames(text, at, offset, session, items);
      break;
    case CursorPlace::attributeValue:
      if (!at.inField) attributeValues(text, at, offset, session, items);
      break;
    case CursorPlace::none:
      // Elsewhere, the catalogue snippets, and only when the cursor ends a word.
      catalogue(text, offset, session, items);
      break;
  }
  // The list is complete, so the client filters it while typing without asking again.
  return {{"isIncomplete", false}, {"items", std::move(items)}};
}

}  // namespace tagwright::lsp
