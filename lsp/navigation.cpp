// Navigation over what the CMS's reader registers: the tags as an outline,
// blocks as folding ranges, a tag's opener and closer highlighted together,
// and {dede:include} as a link and a definition leading to the file.
#include <filesystem>
#include <string>

#include "check/tag_table.h"
#include "lsp/features.h"
#include "lsp/uri.h"
#include "reader/template_reader.h"

namespace tagwright::lsp {
namespace {

// SymbolKind and DocumentHighlightKind of the protocol.
constexpr int kSymbolModule = 2;
constexpr int kSymbolField = 8;
constexpr int kSymbolVariable = 13;
constexpr int kSymbolStruct = 23;
constexpr int kHighlightText = 1;
// Containers inside containers are outlined this deep.
constexpr int kMaxDepth = 8;

// Where a registered tag's parts stand in the template's bytes.
struct TagSpan {
  // These are offsets into the whole document's bytes once eachTag has added its base; spanOf
  // alone gives them relative to the bytes it was handed.
  std::size_t start;
  std::size_t nameEnd;     // after "{dede:NAME"
  std::size_t closer;      // where its closer starts; == end for a tag without one
  std::size_t closerName;  // after "{/dede:NAME"
  std::size_t end;
};

// Returns the first index at or after `from` that holds whitespace, '/' or '}', or bytes.size()
// when there is none. For "{dede:list row='5'}" from 6, that is 10, the space after "list".
std::size_t nameEndAt(std::string_view bytes, std::size_t from) {
  while (from < bytes.size()) {
    const char c = bytes[from];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '}') break;
    ++from;
  }
  return from;
}

// The name starts 6 bytes in, after "{dede:". A tag without a closer keeps closer == closerName ==
// end, which is the test the callers use. The closer is looked for only where the inner text ends,
// and that offset is taken by pointer difference, so tag.inner must point into `bytes`. When inner
// is empty but innerStart lies before end, the tag has an empty body, and innerStart is used
// instead.
TagSpan spanOf(std::string_view bytes, const reader::ReadTag& tag) {
  TagSpan span{tag.start, nameEndAt(bytes, tag.start + 6), tag.end, tag.end, tag.end};
  if (!tag.inner.empty() || tag.innerStart < tag.end) {
    const std::size_t innerEnd =
        tag.inner.empty()
            ? tag.innerStart
            : static_cast<std::size_t>(tag.inner.data() - bytes.data()) + tag.inner.size();
    if (innerEnd + 7 <= tag.end && bytes.substr(innerEnd, 7) == "{/dede:") {
      span.closer = innerEnd;
      span.closerName = nameEndAt(bytes, innerEnd + 7);
    }
  }
  return span;
}

// Calls visit(tag, span, depth) for every tag, containers' inner tags after
// their container.
template <typename Visit>
void eachTag(std::string_view bytes, std::size_t base, int depth, Visit&& visit) {
  // Each call reads only the bytes it was given, so the reader's offsets are local and `base` maps
  // them to the whole document. The visitor also gets `base`, for offsets such as fields that stay
  // local to the tag. It returns whether to descend. Only containers with inner text are entered,
  // down to kMaxDepth, and each level adds the inner text's start to `base`.
  const reader::ReadResult read = reader::readTemplate(bytes);
  for (const reader::ReadTag& tag : read.tags) {
    TagSpan span = spanOf(bytes, tag);
    span.start += base;
    span.nameEnd += base;
    span.closer += base;
    span.closerName += base;
    span.end += base;
    const bool descend = visit(tag, span, depth, base);
    const check::TagEntry* entry = check::findTag(tag.name);
    if (descend && depth < kMaxDepth && entry != nullptr &&
        entry->kind == check::TagKind::container && !tag.inner.empty()) {
      const std::size_t innerBegin = static_cast<std::size_t>(tag.inner.data() - bytes.data());
      eachTag(tag.inner, base + innerBegin, depth + 1, visit);
    }
  }
}

// Byte offsets go first to offsets in the editor's text, because the charset may give a character
// a different number of bytes. They then go to a line and character in the session's encoding.
Json textRange(const OpenDocument& d, std::size_t begin, std::size_t end, const Session& s) {
  return rangeJson(d.text, d.bytes.toTextOffset(begin), d.bytes.toTextOffset(end), s);
}

std::string utf8Of(const OpenDocument& d, std::string_view bytes) {
  return charset::toUtf8(bytes, d.charset);
}

// The kind comes from the tag table: a container is a module, a block is a struct, and any other
// tag, unknown ones included, is a variable. For field and global, the name attribute joins the
// name, so {dede:field name='title'/} shows as "{dede:field.title}" and its other attributes are
// dropped. For any other tag, each attribute goes into `detail` as name='value', cut at 120 bytes.
Json symbolOf(const OpenDocument& d, const reader::ReadTag& tag, const TagSpan& span,
              std::size_t base, const Session& s) {
  const check::TagEntry* entry = check::findTag(tag.name);
  int kind = kSymbolVariable;
  if (entry != nullptr && entry->kind == check::TagKind::block) kind = kSymbolStruct;
  if (entry != nullptr && entry->kind == check::TagKind::container) kind = kSymbolModule;
  std::string name = "{dede:" + utf8Of(d, tag.name);
  std::string detail;
  for (const reader::Attribute& a : tag.attributes) {
    if (tag.name == "field" || tag.name == "global") {
      if (a.name == "name") name += "." + utf8Of(d, a.value);
      continue;
    }
    if (!detail.empty()) detail += ' ';
    detail += utf8Of(d, a.name) + "='" + utf8Of(d, a.value) + "'";
  }
  name += "}";
  Json symbol = {{"name", name},
                 {"kind", kind},
                 {"range", textRange(d, span.start, span.end, s)},
                 {"selectionRange", textRange(d, span.start, span.nameEnd, s)},
                 {"children", Json::array()}};
  if (!detail.empty())
    symbol["detail"] = detail.size() > 120 ? detail.substr(0, 120) + "…" : detail;
  // A container's inner text is a template, not a pattern of fields.
  const bool container = entry != nullptr && entry->kind == check::TagKind::container;
  // Field offsets are local to the tag's bytes, so `base` is added here. Each field child is a
  // leaf without a "children" key.
  for (const reader::FieldTag& field : tag.fields) {
    if (container) break;
    const std::size_t start = base + field.start;
    const std::size_t end = base + field.end;
    symbol["children"].push_back({{"name", "[field:" + utf8Of(d, field.name) + "]"},
                                  {"kind", kSymbolField},
                                  {"range", textRange(d, start, end, s)},
                                  {"selectionRange", textRange(d, start, end, s)}});
  }
  return symbol;
}

// The file an include tag names: beside the template, then one folder up
// (where the CMS looks); empty when neither exists.
std::string includedFile(const OpenDocument& d, const std::string& name) {
  // The error_code overload keeps a missing or unreadable candidate from throwing. The first
  // regular file found wins, so a file beside the template hides one of the same name a folder up.
  if (d.path.empty() || name.empty()) return {};
  namespace fs = std::filesystem;
  const fs::path folder = fs::u8path(d.path).parent_path();
  for (const fs::path& candidate :
       {folder / fs::u8path(name), folder.parent_path() / fs::u8path(name)}) {
    std::error_code code;
    if (fs::is_regular_file(candidate, code)) return candidate.lexically_normal().u8string();
  }
  return {};
}

struct IncludeLink {
  std::size_t begin;  // the file name's bytes
  std::size_t end;
  std::string target;  // the file's path
};

// The visitor always returns true, so includes inside containers are found too. The name is taken
// from filename, or from file when filename is missing or empty. A name that resolves to no file
// gets no link. The value's bytes are searched for from the end of the tag name on, so the match
// never falls inside "{dede:include".
std::vector<IncludeLink> includeLinks(const OpenDocument& d) {
  std::vector<IncludeLink> links;
  const std::string_view bytes = d.bytes.bytes();
  eachTag(bytes, 0, 0, [&](const reader::ReadTag& tag, const TagSpan& span, int, std::size_t) {
    if (tag.name != "include") return true;
    const std::string_view* name = reader::findAttribute(tag.attributes, "filename");
    if (name == nullptr || name->empty()) name = reader::findAttribute(tag.attributes, "file");
    if (name == nullptr || name->empty()) return true;
    const std::string target = includedFile(d, charset::toUtf8(*name, d.charset));
    if (target.empty()) return true;
    const std::string_view text = bytes.substr(span.start, span.end - span.start);
    const std::size_t at = text.find(*name, span.nameEnd - span.start);
    if (at == std::string_view::npos) return true;
    links.push_back({span.start + at, span.start + at + name->size(), target});
    return true;
  });
  return links;
}

}  // namespace

// This relies on eachTag visiting a container before its inner tags. On each visit, `parents` is
// cut to `depth` entries, leaving only the ancestors, and the new symbol goes into the children of
// the container one level up. A push can move the elements of the array it grows. The only
// pointers kept are the ancestors', and their arrays receive no push while they are held.
Json documentSymbols(const OpenDocument& document, const Session& session) {
  Json top = Json::array();
  // The symbols of each depth's open container, to nest inner tags in it.
  std::vector<Json*> parents;
  std::vector<std::size_t> parentEnds;
  eachTag(document.bytes.bytes(), 0, 0,
          [&](const reader::ReadTag& tag, const TagSpan& span, int depth, std::size_t base) {
            parents.resize(static_cast<std::size_t>(depth));
            parentEnds.resize(static_cast<std::size_t>(depth));
            Json& list = depth == 0 ? top : (*parents.back())["children"];
            list.push_back(symbolOf(document, tag, span, base, session));
            parents.push_back(&list.back());
            parentEnds.push_back(span.end);
            return true;
          });
  if (session.hierarchicalSymbols) return top;
  // Clients without nesting get a flat list of SymbolInformation.
  Json flat = Json::array();
  std::vector<const Json*> pending;
  for (const Json& s : top) pending.push_back(&s);
  for (std::size_t k = 0; k < pending.size(); ++k) {
    const Json& s = *pending[k];
    flat.push_back({{"name", s.at("name")},
                    {"kind", s.at("kind")},
                    {"location", {{"uri", document.uri}, {"range", s.at("range")}}}});
    for (const Json& child : s.at("children")) {
      if (child.contains("children")) pending.push_back(&child);
    }
  }
  return flat;
}

Json foldingRanges(const OpenDocument& document, const Session& session) {
  Json out = Json::array();
  eachTag(document.bytes.bytes(), 0, 0,
          [&](const reader::ReadTag&, const TagSpan& span, int, std::size_t) {
            if (span.closer >= span.end) return true;
            const Position first =
                document.text.positionAt(document.bytes.toTextOffset(span.start), session.encoding);
            const Position closer = document.text.positionAt(
                document.bytes.toTextOffset(span.closer), session.encoding);
            // The closer's line stays in sight.
            if (closer.line > first.line + 1) {
              out.push_back(
                  {{"startLine", first.line}, {"endLine", closer.line - 1}, {"kind", "region"}});
            }
            return true;
          });
  return out;
}

// The cursor is on a tag anywhere from the opener's "{" through the end of its name, end included,
// and the same holds for the closer. The first match in visiting order wins: after it, every visit
// returns at once without descending. The opener and the closer are both highlighted, whichever
// one the cursor is on.
Json highlights(const OpenDocument& document, std::size_t offset, const Session& session) {
  const std::size_t at = document.bytes.toByteOffset(offset);
  Json out = Json::array();
  eachTag(document.bytes.bytes(), 0, 0,
          [&](const reader::ReadTag&, const TagSpan& span, int, std::size_t) {
            if (!out.empty()) return false;
            const bool onOpener = at >= span.start && at <= span.nameEnd;
            const bool onCloser =
                span.closer < span.end && at >= span.closer && at <= span.closerName;
            if (!onOpener && !onCloser) return true;
            out.push_back({{"range", textRange(document, span.start, span.nameEnd, session)},
                           {"kind", kHighlightText}});
            if (span.closer < span.end) {
              out.push_back({{"range", textRange(document, span.closer, span.closerName, session)},
                             {"kind", kHighlightText}});
            }
            return false;
          });
  return out;
}

Json documentLinks(const OpenDocument& document, const Session& session) {
  Json out = Json::array();
  for (const IncludeLink& link : includeLinks(document)) {
    out.push_back({{"range", textRange(document, link.begin, link.end, session)},
                   {"target", uriOfPath(link.target)}});
  }
  return out;
}

// The cursor must lie within a link's file name, ends included. The answer points at the start of
// the included file.
Json definition(const OpenDocument& document, std::size_t offset, const Session& session) {
  const std::size_t at = document.bytes.toByteOffset(offset);
  for (const IncludeLink& link : includeLinks(document)) {
    if (at < link.begin || at > link.end) continue;
    return {
        {"uri", uriOfPath(link.target)},
        {"range",
         {{"start", {{"line", 0}, {"character", 0}}}, {"end", {{"line", 0}, {"character", 0}}}}}};
  }
  (void)session;
  return nullptr;
}

}  // namespace tagwright::lsp
