/*
 * Implements `export`: parses --format and -o, then writes the editor snippets in one of three
 * editor formats. For vscode and jetbrains the whole text is built as one string, then written to
 * standard output or to a file. For sublime, each snippet becomes its own file in a folder, which
 * is created first if it is missing. Every failure prints a message naming the command and returns
 * kExitUsage.
 */
#include <filesystem>
#include <fstream>
#include <ostream>
#include <system_error>

#include "cli/editor_commands.h"
#include "cli/option_parser.h"
#include "export/formats.h"

namespace tagwright::cli {
namespace {

constexpr const char* kExportUsage =
    "usage: tagwright-cli export --format vscode|sublime|jetbrains [-o PATH]\n"
    "\n"
    "Writes the 82 snippets and the builders as editor snippets (UTF-8, LF line ends):\n"
    "  vscode     one .code-snippets file (JSON), standard output unless -o PATH\n"
    "  jetbrains  one live-template set (XML), standard output unless -o PATH\n"
    "  sublime    one .sublime-snippet per snippet in the folder PATH\n"
    "             (default tagwright-sublime/)\n";

// Creates or truncates the file in binary mode so LF line ends are written as they are. The stream
// is checked after opening, after writing and after closing, so a failed flush on close also gives
// "cannot write".
bool writeFile(const std::filesystem::path& path, const std::string& content, std::string& error) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file << content;
  if (file) file.close();
  if (!file) {
    error = path.u8string() + ": cannot write";
    return false;
  }
  return true;
}

int fail(Console& console, const std::string& message) {
  console.err << "tagwright-cli export: " << message << "\n";
  return kExitUsage;
}

}  // namespace

int runExport(const Arguments& arguments, Console& console) {
  std::string format, output;
  bool haveOutput = false;
  OptionParser parser("export");
  std::vector<std::string> rest;
  parser.value("--format", format);
  // haveOutput tells an explicit -o apart from the default, which decides both the sublime folder
  // name and whether output goes to standard output.
  parser.value("-o,--output", output, &haveOutput);
  parser.arguments(rest);
  bool help = false;
  std::string error;
  if (!parser.parse(arguments, help, error)) {
    console.err << kExportUsage;
    console.err << "tagwright-cli " << error << "\n";
    return kExitUsage;
  }
  if (help) {
    console.out << kExportUsage;
    return kExitDone;
  }
  // Positional arguments are collected only so they can be refused by name.
  if (!rest.empty()) {
    console.err << kExportUsage;
    return fail(console, "unknown argument '" + rest.front() + "'");
  }
  if (format.empty()) {
    console.err << kExportUsage;
    return fail(console, "--format is missing");
  }
  // A wrong format prints no usage text, only the message with the three valid names.
  if (format != "vscode" && format != "sublime" && format != "jetbrains") {
    return fail(console, "unknown format '" + format + "' (vscode, sublime, jetbrains)");
  }

  const std::vector<exporting::EditorSnippet> snippets = exporting::editorSnippets();
  if (format == "sublime") {
    // "-" stands for standard output only for the single-file formats.
    if (output == "-") return fail(console, "sublime writes a folder, not standard output");
    const std::filesystem::path folder =
        std::filesystem::u8path(haveOutput ? output : "tagwright-sublime");
    std::error_code code;
    // The error from create_directories is not looked at; the is_directory test afterwards
    // decides. An existing folder passes, and a path that names a file fails.
    std::filesystem::create_directories(folder, code);
    if (!std::filesystem::is_directory(folder, code)) {
      return fail(console, folder.u8string() + ": cannot make the folder");
    }
    for (const exporting::SublimeFile& file : exporting::sublimeSnippets(snippets)) {
      // Stops at the first file that cannot be written, and the files already written stay on
      // disk.
      if (!writeFile(folder / std::filesystem::u8path(file.name), file.content, error)) {
        return fail(console, error);
      }
    }
    return kExitDone;
  }
  const std::string content = format == "vscode" ? exporting::vscodeSnippets(snippets)
                                                 : exporting::jetbrainsTemplates(snippets);
  // No -o and `-o -` both mean standard output.
  if (!haveOutput || output == "-") {
    console.out << content;
    return kExitDone;
  }
  if (!writeFile(std::filesystem::u8path(output), content, error)) return fail(console, error);
  return kExitDone;
}

}  // namespace tagwright::cli
