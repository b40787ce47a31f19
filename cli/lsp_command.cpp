// `tagwright-cli lsp [--stdio]`: the language server over standard input and
// output.
#include "cli/lsp_command.h"

#include <csignal>
#include <cstdlib>
#include <istream>
#include <ostream>

#include "cli/template_files.h"
#include "cli/user_language.h"
#include "lsp/server.h"

namespace tagwright::cli {

namespace {

const char* const kLspUsage =
    "usage: tagwright-cli lsp [--stdio]\n"
    "\n"
    "A language server (LSP 3.17) over standard input and output, for editors.\n"
    "Diagnostics are the findings of `check`; completion, hover, the outline,\n"
    "folding and {dede:include} links come with them. --stdio is accepted and\n"
    "changes nothing (it is the only transport).\n";

const char* environmentValue(const char* name) {
  return std::getenv(name);
}

}  // namespace

int runLsp(const Arguments& arguments, Console& console) {
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      console.out << kLspUsage;
      return kExitDone;
    }
    // What language clients add on their own.
    if (argument == "--stdio" || argument.rfind("--clientProcessId", 0) == 0) continue;
    console.err << "tagwright-cli lsp: unknown argument '" << argument << "'\n" << kLspUsage;
    return kExitUsage;
  }
#ifdef SIGPIPE
  // A client that vanished makes writes fail instead of ending the process.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  lsp::ServerSetup setup;
  setup.pageOf = [](std::string_view path) { return pageKindFromFileName(path); };
  setup.language =
      languageFromLocale(environmentValue) == Language::zh ? lsp::Language::zh : lsp::Language::en;
  setup.log = &console.err;
  return lsp::runServer(*console.in.rdbuf(), console.out, std::move(setup));
}

}  // namespace tagwright::cli
