/*
 * Runs the snippet command. It parses an optional --charset and one NAME, looks NAME up first as
 * an editor-export prefix and then as a radio-button caption converted to GBK, and prints that
 * snippet's text in the chosen charset. --help lists every snippet with its prefix, caption, label
 * and page, converting the catalogue's GBK text to UTF-8 for the listing.
 */
#include <ostream>

#include "charset/charset.h"
#include "cli/editor_commands.h"
#include "cli/option_parser.h"
#include "cli/output_charset.h"
#include "core/form_texts.h"
#include "export/catalogue_prefixes.h"
#include "export/editor_snippets.h"
#include "snippets/catalogue.h"

namespace tagwright::cli {
namespace {

constexpr const char* kSnippetUsage =
    "usage: tagwright-cli snippet [--charset utf-8|gbk] NAME\n"
    "\n"
    "Prints one of the 82 snippets exactly as the window writes it (CR LF line ends).\n"
    "NAME is its radio button (单选框13) or its prefix in the editor export.\n";

std::string utf8(std::string_view gbk) {
  return charset::toUtf8(gbk, charset::Charset::gbk);
}

void listSnippets(std::ostream& out) {
  out << kSnippetUsage << "\nsnippets (prefix, radio button, label, page):\n";
  for (const Snippet& entry : allSnippets()) {
    const std::string_view prefix = exporting::cataloguePrefix(entry.radio);
    // Prefixes are padded to 34 columns, and longer ones get a single space: a 30-character prefix
    // is followed by 4 spaces.
    out << "  " << prefix << std::string(prefix.size() < 34 ? 34 - prefix.size() : 1, ' ')
        << utf8(entry.radio) << "  " << utf8(entry.label) << " ("
        << utf8(kPageCaptions[exporting::snippetPage(entry.box)]) << ")\n";
  }
}

const Snippet* lookUp(const std::string& name) {
  for (const Snippet& entry : allSnippets()) {
    // The export prefix is tried first, as given, before any conversion.
    if (exporting::cataloguePrefix(entry.radio) == name) return &entry;
  }
  std::string gbk, problem;
  // A name with no GBK form cannot be a caption, so the lookup ends there without searching.
  if (!charset::utf8ToGbk(name, gbk, problem)) return nullptr;
  return findSnippet(gbk);
}

}  // namespace

int runSnippet(const Arguments& arguments, Console& console) {
  charset::Charset charset = charset::Charset::utf8;
  OptionParser parser("snippet");
  std::string charsetName;
  bool charsetGiven = false;
  std::vector<std::string> names;
  parser.value("--charset", charsetName, &charsetGiven);
  parser.arguments(names);
  bool help = false;
  std::string error;
  if (!parser.parse(arguments, help, error)) {
    console.err << "tagwright-cli " << error << "\n";
    return kExitUsage;
  }
  if (help) {
    listSnippets(console.out);
    return kExitDone;
  }
  // Help has already returned, so --help lists the snippets even when --charset is bad.
  if (charsetGiven && !parseOutputCharset(charsetName, charset)) {
    console.err << "tagwright-cli snippet: --charset takes utf-8 or gbk\n";
    return kExitUsage;
  }
  if (names.size() > 1) {
    // Only the first two names are quoted, however many are given.
    console.err << "tagwright-cli snippet: one NAME only ('" << names[0] << "', '" << names[1]
                << "')\n";
    return kExitUsage;
  }
  if (names.empty()) {
    console.err << kSnippetUsage;
    return kExitUsage;
  }
  const std::string& name = names[0];
  const Snippet* entry = lookUp(name);
  if (entry == nullptr) {
    console.err << "tagwright-cli snippet: no snippet '" << name << "'";
    // Names of the builders' snippets get a pointer to the build command.
    if (name.rfind("dede-arclist", 0) == 0 || name == "dede-channel" || name == "dede-list") {
      console.err << " (the builders' snippets come from 'tagwright-cli build')";
    }
    console.err << "; 'tagwright-cli snippet --help' lists them\n";
    return kExitUsage;
  }
  // Without --charset the text is written as UTF-8.
  writeText(console.out, std::string(entry->text), charset);
  return kExitDone;
}

}  // namespace tagwright::cli
