// VS Code snippet syntax: in text and in a placeholder's default, \ $ and } are
// escaped with a backslash ({ never is); inside a choice only \ , and | are
// (there $ and } stand for themselves). A choice cannot hold an empty item, so
// a list whose start value is empty becomes a plain tab stop, its values named
// in the description.
#include <nlohmann/json.hpp>

#include "export/formats.h"

namespace tagwright::exporting {
namespace {

std::string escapeText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '$' || c == '}') out += '\\';
    out += c;
  }
  return out;
}

std::string escapeChoiceItem(const std::string& item) {
  std::string out;
  for (char c : item) {
    if (c == '\\' || c == ',' || c == '|') out += '\\';
    out += c;
  }
  return out;
}

bool choiceFits(const SnippetPiece& piece) {
  for (const std::string& item : piece.items) {
    if (item.empty()) return false;
  }
  return true;
}

std::string body(const EditorSnippet& snippet, std::string& notes) {
  std::string text;
  for (const SnippetPiece& piece : snippet.pieces) {
    const std::string stop = std::to_string(piece.stop);
    switch (piece.kind) {
      case SnippetPiece::Kind::text:
        text += escapeText(piece.text);
        break;
      case SnippetPiece::Kind::field:
        text += "${" + stop + (piece.text.empty() ? "" : ":" + escapeText(piece.text)) + "}";
        break;
      case SnippetPiece::Kind::choice:
        if (choiceFits(piece)) {
          text += "${" + stop + "|";
          for (std::size_t i = 0; i < piece.items.size(); ++i) {
            text += (i == 0 ? "" : ",") + escapeChoiceItem(piece.items[i]);
          }
          text += "|}";
        } else {
          text +=
              "${" + stop + (piece.items[0].empty() ? "" : ":" + escapeText(piece.items[0])) + "}";
          notes += "; $" + stop + ":";
          for (std::size_t i = 0; i < piece.items.size(); ++i) {
            notes += (i == 0 ? " " : " | ") +
                     (piece.items[i].empty() ? std::string("(none)") : piece.items[i]);
          }
        }
        break;
    }
  }
  return text;
}

nlohmann::ordered_json lines(const std::string& text) {
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  std::size_t from = 0;
  for (;;) {
    const std::size_t end = text.find('\n', from);
    array.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
    if (end == std::string::npos) break;
    from = end + 1;
  }
  return array;
}

}  // namespace

std::string vscodeSnippets(const std::vector<EditorSnippet>& snippets) {
  nlohmann::ordered_json file = nlohmann::ordered_json::object();
  for (const EditorSnippet& snippet : snippets) {
    std::string notes;
    const std::string text = body(snippet, notes);
    nlohmann::ordered_json entry;
    entry["scope"] = "html,php";
    entry["prefix"] = snippet.prefix;
    entry["body"] = lines(text);
    entry["description"] = snippet.description + notes;
    file[snippet.prefix] = std::move(entry);
  }
  return file.dump(2) + "\n";
}

}  // namespace tagwright::exporting
