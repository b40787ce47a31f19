// JetBrains live templates: in a template's text $ is written $$ and a
// variable $NAME$; each variable's default is an expression, a string literal
// in double quotes with \ and " escaped; a list is enum("...", ...) with its
// start value first. Everything is then XML-escaped into attributes.
#include "export/formats.h"

namespace tagwright::exporting {
namespace {

// Doubles every dollar sign so that literal text is not taken as a variable; for example, a$b
// becomes a$$b.
std::string dollars(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '$') out += '$';
  }
  return out;
}

// Quotes the text and puts a backslash before each backslash or double quote; for example, a"b
// becomes "a\"b".
std::string literal(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

// Works byte by byte, so other bytes, including multibyte UTF-8, pass unchanged. Line feed,
// carriage return and tab become character references so that attribute values keep them.
std::string xmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\n':
        out += "&#10;";
        break;
      case '\r':
        out += "&#13;";
        break;
      case '\t':
        out += "&#9;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string jetbrainsTemplates(const std::vector<EditorSnippet>& snippets) {
  std::string xml = "<templateSet group=\"Tagwright DedeCMS\">\n";
  for (const EditorSnippet& snippet : snippets) {
    std::string value, variables;
    for (const SnippetPiece& piece : snippet.pieces) {
      if (piece.kind == SnippetPiece::Kind::text) {
        value += dollars(piece.text);
        continue;
      }
      // Each field or choice becomes $NAME$ in the template text plus one variable element.
      // Repeated inputs carry a _2, _3 suffix, so each tab stop keeps its own variable.
      value += "$" + piece.name + "$";
      std::string expression;
      // A field keeps an empty expression and its window text as the default. A choice becomes
      // enum over all its items, with the first item, its start value, also used as the default.
      std::string start = piece.text;
      if (piece.kind == SnippetPiece::Kind::choice) {
        start = piece.items.front();
        expression = "enum(";
        for (std::size_t i = 0; i < piece.items.size(); ++i) {
          expression += (i == 0 ? "" : ",") + literal(piece.items[i]);
        }
        expression += ")";
      }
      // The quoting from literal is done first, then the XML escaping, so the quotes end up as
      // &quot; inside the attribute.
      variables += "    <variable name=\"" + piece.name + "\" expression=\"" +
                   xmlEscape(expression) + "\" defaultValue=\"" + xmlEscape(literal(start)) +
                   "\" alwaysStopAt=\"true\" />\n";
    }
    xml += "  <template name=\"" + xmlEscape(snippet.prefix) + "\" value=\"" + xmlEscape(value) +
           "\" description=\"" + xmlEscape(snippet.description) +
           "\" toReformat=\"false\" toShortenFQNames=\"false\">\n";
    xml += variables;
    xml += "    <context>\n";
    // Every template is enabled in the same three contexts.
    for (const char* context : {"HTML", "XML", "PHP"}) {
      xml += "      <option name=\"" + std::string(context) + "\" value=\"true\" />\n";
    }
    xml += "    </context>\n  </template>\n";
  }
  return xml + "</templateSet>\n";
}

}  // namespace tagwright::exporting
