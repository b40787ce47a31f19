// Sublime Text snippet syntax: \ and $ are escaped with a backslash, and } too
// inside a field's default. The text sits in CDATA, split wherever it holds
// "]]>". Sublime has no choices: a list becomes a field holding its start
// value, its values listed in a comment.
#include "export/formats.h"

namespace tagwright::exporting {
namespace {

std::string escapeText(const std::string& text, bool inField) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '$' || (inField && c == '}')) out += '\\';
    out += c;
  }
  return out;
}

std::string cdata(const std::string& text) {
  std::string out = "<![CDATA[";
  std::size_t from = 0;
  for (std::size_t end; (end = text.find("]]>", from)) != std::string::npos; from = end + 2) {
    out += text.substr(from, end + 2 - from) + "]]><![CDATA[";
  }
  return out + text.substr(from) + "]]>";
}

// A comment may not hold "--" nor end with "-".
std::string commentText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '-' && !out.empty() && out.back() == '-') out += ' ';
    out += c;
  }
  if (!out.empty() && out.back() == '-') out += ' ';
  return out;
}

}  // namespace

std::vector<SublimeFile> sublimeSnippets(const std::vector<EditorSnippet>& snippets) {
  std::vector<SublimeFile> files;
  for (const EditorSnippet& snippet : snippets) {
    std::string content, choices;
    for (const SnippetPiece& piece : snippet.pieces) {
      const std::string stop = std::to_string(piece.stop);
      const std::string& value =
          piece.kind == SnippetPiece::Kind::choice ? piece.items.front() : piece.text;
      if (piece.kind == SnippetPiece::Kind::text) {
        content += escapeText(piece.text, false);
        continue;
      }
      content += "${" + stop + (value.empty() ? "" : ":" + escapeText(value, true)) + "}";
      if (piece.kind != SnippetPiece::Kind::choice) continue;
      choices += "\t\t$" + stop + " " + piece.name + ":";
      for (const std::string& item : piece.items) {
        choices += "\n\t\t\t" + (item.empty() ? std::string("(none)") : item);
      }
      choices += "\n";
    }
    std::string xml = "<snippet>\n";
    if (!choices.empty()) xml += "\t<!--\n\t\tchoices:\n" + commentText(choices) + "\t-->\n";
    xml += "\t<content>" + cdata(content) + "</content>\n";
    xml += "\t<tabTrigger>" + xmlEscape(snippet.prefix) + "</tabTrigger>\n";
    xml += "\t<scope>text.html, source.php</scope>\n";
    xml += "\t<description>" + xmlEscape(snippet.description) + "</description>\n";
    xml += "</snippet>\n";
    files.push_back({snippet.prefix + ".sublime-snippet", std::move(xml)});
  }
  return files;
}

}  // namespace tagwright::exporting
