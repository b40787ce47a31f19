// Hover: a tag (what it prints, where, which engines), an attribute (default,
// accepted values, what the CMS does with another value), a field name, and
// on a diagnostic the explanation of its rule.
#include <string>

#include "check/tag_table.h"
#include "lsp/cursor_context.h"
#include "lsp/features.h"
#include "lsp/rule_pages.h"
#include "lsp/tag_notes.h"

namespace tagwright::lsp {
namespace {

// Builds Markdown: the bold tag, its note after a hard line break (two spaces before the newline),
// its engines, engines where it is disabled, the tag whose library it runs, and each attribute as
// `name='default'`.
std::string tagText(const check::TagEntry& tag, const Session& s) {
  const bool zh = s.language == Language::zh;
  std::string out = "**{dede:" + std::string(tag.name) + "}**";
  if (const Note* note = tagNote(tag.name)) out += "  \n" + std::string(zh ? note->zh : note->en);
  out += zh ? "\n\n用于：" : "\n\nRendered on: ";
  out += zh ? check::enginesZh(tag.engines) : check::enginesEn(tag.engines);
  if (tag.disabledIn != 0) {
    out += zh ? "（默认在 " + check::enginesZh(tag.disabledIn) + " 被禁用）"
              : " (disabled on " + check::enginesEn(tag.disabledIn) + " in a stock installation)";
  }
  if (!tag.aliasOf.empty()) {
    out += zh ? "\n\n运行 " + std::string(tag.aliasOf) + " 的库"
              : "\n\nRuns the library of " + std::string(tag.aliasOf);
  }
  if (!tag.attributes.empty()) {
    out += zh ? "\n\n属性：" : "\n\nAttributes: ";
    bool first = true;
    for (const check::AttributeEntry& a : tag.attributes) {
      out += first ? "" : ", ";
      first = false;
      out += "`" + std::string(a.name);
      if (!a.defaultValue.empty()) out += "='" + std::string(a.defaultValue) + "'";
      out += "`";
    }
  }
  return out;
}

// For an unknown attribute it returns empty when the table may lack attributes, so no hover is
// given rather than a wrong claim that it is ignored.
std::string attributeText(const check::TagEntry& tag, const std::string& name, const Session& s) {
  const bool zh = s.language == Language::zh;
  const check::AttributeEntry* a = check::findAttribute(tag, name);
  if (a == nullptr) {
    if (!tag.attributesComplete) return {};
    return "**" + name + "**  \n" +
           (zh ? "{dede:" + std::string(tag.name) + "} 不读取这个属性：它被忽略"
               : "{dede:" + std::string(tag.name) +
                     "} does not read this attribute: it is ignored");
  }
  std::string out = "**" + name + "**";
  // Passing the previous entry yields the next entry of the same name, so an attribute defined
  // separately per engine gets one section for each.
  for (; a != nullptr; a = check::findAttribute(tag, name, check::kAllEngines, a)) {
    if (a->engines != 0) {
      out += zh ? "\n\n用于 " + check::enginesZh(a->engines) + "："
                : "\n\nOn " + check::enginesEn(a->engines) + ":";
    }
    if (!a->defaultValue.empty()) {
      out += (zh ? "\n\n默认值：`" : "\n\nDefault: `") + std::string(a->defaultValue) + "`";
    }
    // accepted is a '|'-separated list; empty pieces are skipped, so "a||b" shows `a`, `b`.
    // commaList attributes are not listed.
    if (!a->accepted.empty() && a->check != check::ValueCheck::commaList) {
      std::string list;
      std::string_view rest = a->accepted;
      while (true) {
        const std::size_t bar = rest.find('|');
        const std::string_view v = rest.substr(0, bar);
        if (!v.empty()) list += (list.empty() ? "`" : ", `") + std::string(v) + "`";
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
      }
      out += (zh ? "\n\n接受的值：" : "\n\nAccepted values: ") + list;
    }
    const std::string_view otherwise = zh ? a->otherwiseZh : a->otherwiseEn;
    if (!otherwise.empty()) {
      out += (zh ? "\n\n其他值：" : "\n\nAny other value: ") + std::string(otherwise);
    }
    if (!a->needs.empty()) {
      out += zh ? "\n\n只在设置了 " + std::string(a->needs) + " 时读取"
                : "\n\nRead only when " + std::string(a->needs) + " is set";
    }
  }
  return out;
}

// Null when the name has no note, which leaves only any finding text for the hover.
std::string noteText(const std::string& prefix, const Note* note, const Session& s) {
  if (note == nullptr) return {};
  return "**" + prefix + std::string(note->name) + "**  \n" +
         std::string(s.language == Language::zh ? note->zh : note->en);
}

// The explanation of the findings whose range holds `offset`.
std::string findingsText(const OpenDocument& document, const Json& published, std::size_t offset,
                         const Session& session, std::size_t& begin, std::size_t& end) {
  std::string out;
  for (const Json& d : published) {
    // Converts a published range back to text offsets with the client's position encoding, so it
    // matches the range the editor was sent.
    const auto at = [&](const char* which) {
      const Json& p = d.at("range").at(which);
      return document.text.offsetAt(
          {p.at("line").get<std::size_t>(), p.at("character").get<std::size_t>()},
          session.encoding);
    };
    const std::size_t b = at("start");
    const std::size_t e = at("end");
    // Half-open: the last character of a range counts, the one after it does not.
    if (offset < b || offset >= e) continue;
    const std::string code = d.at("code").get<std::string>();
    if (!out.empty()) out += "\n\n---\n\n";
    const std::string_view page = rulePage(code);
    out += page.empty() ? "**" + code + "**: " + d.at("message").get<std::string>()
                        : std::string(page);
    // When several diagnostics overlap, the hover range is that of the last matching one.
    begin = b;
    end = e;
  }
  return out;
}

}  // namespace

Json hover(const OpenDocument& document, std::size_t offset, const Session& session) {
  const std::string_view text = document.text.text();
  const CursorContext at = contextAt(text, offset);
  std::string value;
  switch (at.place) {
    case CursorPlace::tagName:
    case CursorPlace::closerName: {
      // The name is lower-cased before lookup, because this word comes straight from the text,
      // while contextAt's tag field is already lower case.
      std::string name(text.substr(at.wordBegin, at.wordEnd - at.wordBegin));
      for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      }
      if (const check::TagEntry* tag = check::findTag(name)) value = tagText(*tag, session);
      break;
    }
    case CursorPlace::attributeName: {
      // [field:] tags get no attribute hover; at.tag is the tag name before any dot.
      const check::TagEntry* tag = at.inField ? nullptr : check::findTag(at.tag);
      std::string name(text.substr(at.wordBegin, at.wordEnd - at.wordBegin));
      for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      }
      if (tag != nullptr && !name.empty()) value = attributeText(*tag, name, session);
      break;
    }
    case CursorPlace::pageField:
      // Page field and global names are looked up as typed, without lower-casing.
      value = noteText(
          "field.",
          findNote(pageFields(), std::string(text.substr(at.wordBegin, at.wordEnd - at.wordBegin))),
          session);
      break;
    case CursorPlace::globalName:
      value = noteText("global.",
                       findNote(globalNames(),
                                std::string(text.substr(at.wordBegin, at.wordEnd - at.wordBegin))),
                       session);
      break;
    case CursorPlace::fieldName: {
      const std::string name(text.substr(at.wordBegin, at.wordEnd - at.wordBegin));
      const std::vector<Note>& fields = blockFields(at.tag);
      // A block with no field notes of its own falls back to the page's fields.
      value = noteText("field:", findNote(fields.empty() ? pageFields() : fields, name), session);
      break;
    }
    case CursorPlace::attributeValue:
    case CursorPlace::none:
      break;
  }
  // The range defaults to the word under the cursor; a finding there replaces it with the
  // finding's range.
  std::size_t begin = at.wordBegin;
  std::size_t end = at.wordEnd;
  // Diagnostics are rebuilt with the same filters and settings as the published ones, so only
  // reported findings are explained.
  const std::string explained =
      findingsText(document, diagnostics(document, session), offset, session, begin, end);
  if (!explained.empty()) {
    // The rule explanation comes first, separated from the tag text by a horizontal rule.
    value = value.empty() ? explained : explained + "\n\n---\n\n" + value;
  }
  // A null result tells the client there is no hover.
  if (value.empty()) return nullptr;
  Json contents = session.markdown ? Json{{"kind", "markdown"}, {"value", value}}
                                   : Json{{"kind", "plaintext"}, {"value", value}};
  return {{"contents", contents}, {"range", rangeJson(document.text, begin, end, session)}};
}

}  // namespace tagwright::lsp
