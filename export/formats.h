// The three editor formats, each escaping the snippets by its own rules.
#pragma once

#include <string>
#include <vector>

#include "export/editor_snippets.h"

namespace tagwright::exporting {

// VS Code: one .code-snippets file (JSON), scopes html and php.
std::string vscodeSnippets(const std::vector<EditorSnippet>& snippets);

// JetBrains IDEs: one live-template set (XML), contexts HTML, XML and PHP.
std::string jetbrainsTemplates(const std::vector<EditorSnippet>& snippets);

// Sublime Text: one .sublime-snippet file (XML) per snippet.
struct SublimeFile {
  std::string name;  // "<prefix>.sublime-snippet"
  std::string content;
};
std::vector<SublimeFile> sublimeSnippets(const std::vector<EditorSnippet>& snippets);

// XML text of an attribute value or element content: & < > " escaped, and
// line feed, carriage return and tab as character references.
std::string xmlEscape(const std::string& text);

}  // namespace tagwright::exporting
