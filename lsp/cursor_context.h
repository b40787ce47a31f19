// What stands at a place in a template being edited: inside a tag's name, an
// attribute's name or value, a [field:] name, and the tag or block around it.
// Read from the editor's text (the tag syntax is ASCII, so UTF-8 serves), and
// forgiving: the text is often half typed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tagwright::lsp {

enum class CursorPlace {
  none,
  tagName,         // {dede:NA|
  closerName,      // {/dede:NA|
  pageField,       // {dede:field.NA|
  globalName,      // {dede:global.NA| or [field:global.NA|
  fieldName,       // [field:NA|
  attributeName,   // {dede:tag NA| or [field:name NA|
  attributeValue,  // {dede:tag name='VA|
};

struct CursorContext {
  CursorPlace place = CursorPlace::none;
  // The whole word at the place (name or value), around the cursor.
  std::size_t wordBegin = 0;
  std::size_t wordEnd = 0;
  std::string tag;        // the tag (lower case); for a [field:] name, the enclosing block
  bool inField = false;   // the place is inside a [field:] tag
  std::string attribute;  // attributeValue: the attribute's name (lower case)
  char quote = 0;         // attributeValue: the value's quote, 0 when unquoted
};

CursorContext contextAt(std::string_view text, std::size_t offset);

// The block tag (lower case) whose inner text holds `offset`, found by
// pairing openers and closers backwards; empty when none.
std::string enclosingBlock(std::string_view text, std::size_t offset);

}  // namespace tagwright::lsp
