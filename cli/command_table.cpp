/*
 * Sends the first argument to one command of a fixed table, and prints a usage text that lists
 * that table. runCli handles --help, -h and --version itself before it searches the table. Any
 * other name must match a command's name exactly. That command then gets the remaining arguments,
 * without its own name. A missing or unknown name prints the usage on standard error and returns
 * kExitUsage.
 */
#include <iterator>
#include <ostream>

#include "cli/check_command.h"
#include "cli/commands.h"
#include "cli/editor_commands.h"
#include "cli/lsp_command.h"
#include "cli/preview_command.h"
#include "cli/tags_command.h"
#include "version/version.h"

namespace tagwright::cli {

namespace {

// Declared ahead of its body so the table can point at it, while the body, which prints the table,
// comes after it.
int runHelp(const Arguments& arguments, Console& console);

// One row a command; `help` lists them in this order.
const Command kCommands[] = {
    {"check", runCheck, "report the faults DedeCMS hides in templates"},
    {"help", runHelp, "this list"},
    {"tags", runTags, "what DedeCMS's reader registers in a template (JSON)"},
    {"export", runExport,
     "the snippets and builders as VS Code, Sublime Text or JetBrains snippets"},
    {"snippet", runSnippet, "one snippet, as the window writes it"},
    {"build", runBuild, "what a builder of the window writes for the given fields and lists"},
    {"lsp", runLsp, "a language server for editors (LSP over standard input and output)"},
    {"preview", runPreview, "the page DedeCMS would make from a template, offline"},
};

void printUsage(std::ostream& stream) {
  stream << "usage: tagwright-cli COMMAND [OPTIONS] [ARGUMENTS]\n\ncommands:\n";
  for (const Command& command : kCommands) {
    // Pads each name to 12 columns so the summaries line up; "check" (5 characters) gets 7 spaces.
    stream << "  " << command.name << std::string(12 - command.name.size(), ' ') << command.summary
           << "\n";
  }
  stream << "\n'tagwright-cli COMMAND --help' describes a command; "
            "'tagwright-cli --version' prints the version.\n";
}

int runHelp(const Arguments&, Console& console) {
  printUsage(console.out);
  return kExitDone;
}

}  // namespace

int runCli(const Arguments& arguments, Console& console) {
  if (arguments.empty()) {
    // No command at all is an error, so the usage goes to standard error; `help` writes the same
    // text to standard output.
    printUsage(console.err);
    return kExitUsage;
  }
  const std::string& name = arguments.front();
  // Calls runHelp with no arguments, so anything after --help or -h is ignored.
  if (name == "--help" || name == "-h") return runHelp({}, console);
  if (name == "--version") {
    // `--version x`, for example, is a usage error rather than a version print.
    if (arguments.size() > 1) {
      console.err << "tagwright-cli: --version takes no arguments\n";
      return kExitUsage;
    }
    console.out << "tagwright-cli " << TAGWRIGHT_VERSION << "\n";
    return kExitDone;
  }
  for (const Command& command : kCommands) {
    if (command.name == name) {
      // Passes every argument after the command's name; `check a.htm` gives runCheck the single
      // argument "a.htm".
      return command.run(Arguments(std::next(arguments.begin()), arguments.end()), console);
    }
  }
  console.err << "tagwright-cli: unknown command '" << name << "'\n";
  printUsage(console.err);
  return kExitUsage;
}

}  // namespace tagwright::cli
