// The snippets an editor export holds: every catalogue entry as plain text, and
// every builder (the article list in each layout) as text with tab stops where
// the window has fields and choices where it has drop-down lists. Texts are
// UTF-8 with LF line ends; the formats only escape them.
#pragma once

#include <string>
#include <vector>

namespace tagwright::exporting {

struct SnippetPiece {
  enum class Kind { text, field, choice } kind = Kind::text;
  std::string text;  // text: the literal; field: its default (the window's start value)
  int stop = 0;      // field, choice: tab stop number, from 1 in text order
  std::string name;  // field, choice: ASCII variable name, e.g. "ROW", "FIELD1_2"
  std::vector<std::string> items;  // choice: the values; items[0] is the start value
};

struct EditorSnippet {
  std::string prefix;       // ASCII
  std::string description;  // Chinese label and page
  std::vector<SnippetPiece> pieces;
};

// The text a snippet inserts when every tab stop keeps its default.
std::string defaultText(const EditorSnippet& snippet);

// The 82 catalogue entries in catalogue order, then the builders.
std::vector<EditorSnippet> editorSnippets();

}  // namespace tagwright::exporting
