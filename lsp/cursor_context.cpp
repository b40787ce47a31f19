/*
 * Works out from the raw editor text what the cursor at a byte offset stands in. contextAt finds
 * the last whole marker ({dede:, {/dede: or [field:) in the look-back window before the cursor. It
 * gives up if that tag's closing brace or bracket comes before the cursor. Otherwise it either
 * classifies the name under the cursor by its prefix or passes the rest of the tag to
 * readAttributes. For a [field:] name it calls enclosingBlock, which pairs openers and closers
 * backwards by name to find the block around the field.
 */
#include "lsp/cursor_context.h"

#include <algorithm>
#include <map>

namespace tagwright::lsp {
namespace {

// How far back the start of the tag at the cursor is looked for.
constexpr std::size_t kLookBack = 4096;
// How many tags back the enclosing block is looked for.
constexpr int kMaxTagsBack = 512;

// Characters a name may run over; '.', '-' and ':' count, so a name such as field.title is read as
// one run.
bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '.' || c == '-' || c == ':';
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// ASCII-only lower-casing; bytes of other characters pass through unchanged, which leaves UTF-8
// sequences intact.
std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Returns the first offset at or after `from` that is not a name character; it equals `from` when
// there is no name there.
std::size_t nameEnd(std::string_view text, std::size_t from) {
  while (from < text.size() && isNameChar(text[from])) ++from;
  return from;
}

// at is an absolute offset into the text, npos when no marker was found; text is the matched
// marker string itself.
struct Marker {
  std::size_t at = std::string_view::npos;
  std::string_view text;
};

// The last of the markers that starts before `offset` within the look-back.
Marker lastMarker(std::string_view text, std::size_t offset) {
  // The window ends at the cursor, so a marker must end at or before it; for offset 5000 the
  // search starts at 904.
  const std::size_t from = offset > kLookBack ? offset - kLookBack : 0;
  std::string_view window = text.substr(from, offset - from);
  Marker best;
  for (std::string_view m :
       {std::string_view("{dede:"), std::string_view("{/dede:"), std::string_view("[field:")}) {
    // A marker may be cut by the cursor ("{de|"): only whole ones count.
    std::size_t at = window.rfind(m);
    if (at == std::string_view::npos) continue;
    // The marker that starts latest wins, so in "{dede:list}[field:title" the [field: marker is
    // chosen over {dede:.
    if (best.at == std::string_view::npos || from + at > best.at) best = {from + at, m};
  }
  return best;
}

// Reads the attribute text from `begin` up to `offset` and sets the context
// when the cursor stands in an attribute name or value.
void readAttributes(std::string_view text, std::size_t begin, std::size_t offset,
                    CursorContext& context) {
  std::size_t i = begin;
  // Each pass reads one name, then optionally '=' and a value; i stays at or below offset, except
  // after an opening quote at the cursor, which returns.
  while (i <= offset) {
    while (i < offset && isBlank(text[i])) ++i;
    const std::size_t nameBegin = i;
    while (i < offset && !isBlank(text[i]) && text[i] != '=') ++i;
    // The name run reached the cursor: the cursor is inside a name, or at a fresh name's start
    // after a blank, where wordBegin equals offset.
    if (i == offset) {
      if (i < text.size() && text[i] == '=') break;  // the cursor just before '='
      context.place = CursorPlace::attributeName;
      context.wordBegin = nameBegin;
      // The word runs on past the cursor over name characters, so the whole name is the word.
      context.wordEnd = nameEnd(text, offset);
      return;
    }
    const std::string name = lowered(text.substr(nameBegin, i - nameBegin));
    std::size_t look = i;
    while (look < offset && isBlank(text[look])) ++look;
    // No '=' before the cursor means a bare word: in "{dede:tag a b|" a is skipped and b, at the
    // cursor, becomes the attribute name.
    if (look == offset || text[look] != '=') {
      i = look;  // a bare word: the next name starts here
      continue;
    }
    i = look + 1;
    while (i < offset && isBlank(text[i])) ++i;
    char quote = 0;
    if (i < text.size() && (text[i] == '\'' || text[i] == '"')) quote = text[i++];
    // When the opening quote sits right at the cursor, i is already one past offset; the min keeps
    // the value's start at the cursor.
    const std::size_t valueBegin = std::min(i, offset);
    if (quote != 0) {
      while (i < offset && text[i] != quote) ++i;
    } else {
      while (i < offset && !isBlank(text[i])) ++i;
    }
    if (i >= offset) {
      context.place = CursorPlace::attributeValue;
      context.attribute = name;
      context.quote = quote;
      context.wordBegin = valueBegin;
      std::size_t end = offset;
      // The value's end is looked for past the cursor: it stops at '}', ']' or a newline, and also
      // at the closing quote or, unquoted, at a blank or '/', as in name=x/}.
      while (end < text.size() && text[end] != '}' && text[end] != ']' && text[end] != '\n' &&
             (quote != 0 ? text[end] != quote : !isBlank(text[end]) && text[end] != '/')) {
        ++end;
      }
      context.wordEnd = end;
      return;
    }
    ++i;  // past the closing quote or the blank
  }
}

}  // namespace

std::string enclosingBlock(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::map<std::string, int> closed;
  std::size_t end = offset;
  // closed counts, per name, the closers not yet paired; each opener of that name found further
  // back uses one up before it can be the answer.
  for (int seen = 0; seen < kMaxTagsBack && end > 0; ++seen) {
    const std::size_t at = text.rfind("dede:", end - 1);
    // A hit at 0 cannot have '{' before it; stopping here also keeps at - 1 in range below.
    if (at == std::string_view::npos || at == 0) break;
    end = at;
    const bool closer = at >= 2 && text[at - 1] == '/' && text[at - 2] == '{';
    if (!closer && text[at - 1] != '{') continue;
    const std::size_t nameBegin = at + 5;
    const std::size_t nameStop = nameEnd(text, nameBegin);
    std::string name = lowered(text.substr(nameBegin, nameStop - nameBegin));
    if (name.empty()) continue;
    if (closer) {
      ++closed[name];
      continue;
    }
    // A tag closed by "/}" holds nothing.
    const std::size_t brace = text.find('}', nameStop);
    // An opener whose '}' is missing, or lies at or after offset, has no text before the cursor,
    // so the cursor is in that tag itself, not in its body.
    if (brace == std::string_view::npos || brace >= offset) continue;
    if (text[brace - 1] == '/') continue;
    // Example: in "{dede:list}{dede:arclist}x{/dede:arclist}|" the closer sets closed[arclist] to
    // 1, the arclist opener uses it up, and list is returned.
    int& count = closed[name];
    if (count > 0) {
      --count;
      continue;
    }
    return name;
  }
  return {};
}

CursorContext contextAt(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  CursorContext context;
  const Marker marker = lastMarker(text, offset);
  if (marker.at == std::string_view::npos) return context;
  const bool field = marker.text[0] == '[';
  const char close = field ? ']' : '}';
  const std::size_t nameBegin = marker.at + marker.text.size();
  // The tag was closed before the cursor.
  if (text.substr(nameBegin, offset - nameBegin).find(close) != std::string_view::npos) {
    return context;
  }
  context.inField = field;
  const std::size_t nameStop = nameEnd(text, nameBegin);
  // The cursor is within or at the end of the name: the word is the whole name, which may run past
  // the cursor.
  if (offset <= nameStop) {
    std::string_view name = text.substr(nameBegin, nameStop - nameBegin);
    context.wordBegin = nameBegin;
    context.wordEnd = nameStop;
    const std::string lower = lowered(name);
    if (marker.text == "{/dede:") {
      context.place = CursorPlace::closerName;
    } else if (lower.rfind("global.", 0) == 0 && offset >= nameBegin + 7) {
      context.place = CursorPlace::globalName;
      context.wordBegin = nameBegin + 7;
    } else if (!field && lower.rfind("field.", 0) == 0 && offset >= nameBegin + 6) {
      context.place = CursorPlace::pageField;
      context.wordBegin = nameBegin + 6;
    } else if (field) {
      context.place = CursorPlace::fieldName;
      // The block is looked for from the marker's start, so the [field:] tag itself is not
      // counted.
      context.tag = enclosingBlock(text, marker.at);
    } else {
      context.place = CursorPlace::tagName;
    }
    return context;
  }
  if (marker.text == "{/dede:") return context;
  // Attributes belong to the part of the name before a dot: {dede:field.title ...} gives tag
  // field, while a [field:] tag gets an empty tag.
  std::string name = lowered(text.substr(nameBegin, nameStop - nameBegin));
  const std::size_t dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  context.tag = field ? "" : name;
  readAttributes(text, nameStop, offset, context);
  return context;
}

}  // namespace tagwright::lsp
