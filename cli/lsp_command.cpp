// `tagwright-cli lsp [--stdio]`: the language server over standard input and
// output.
#include "cli/lsp_command.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>

#include "cli/check_config.h"
#include "cli/input_file.h"
#include "cli/option_parser.h"
#include "cli/site_loader.h"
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

// Passed to languageFromLocale as its way of looking up environment variables.
const char* environmentValue(const char* name) {
  return std::getenv(name);
}

// The settings of the configuration file found upward from `path`, as
// `check` finds and reads it.
lsp::FileSettings configurationFor(const std::string& path) {
  lsp::FileSettings out;
  // No configuration file found gives default settings with no error.
  const std::string file = findCheckConfig(path);
  if (file.empty()) return out;
  std::ifstream stream(std::filesystem::u8path(file), std::ios::binary);
  const std::string json((std::istreambuf_iterator<char>(stream)),
                         std::istreambuf_iterator<char>());
  CheckConfig config;
  // `!stream` catches a file that could not be opened. A parse fault leaves its own message in
  // out.error, and any failure without a message gets "cannot read".
  if (!stream || !parseCheckConfig(json, file, config, out.error)) {
    if (out.error.empty()) out.error = file + ": cannot read";
    return out;
  }
  lsp::Settings& s = out.settings;
  s.source = file;
  s.charset = config.charset;
  s.cms = config.cms;
  s.site = config.site;
  // The page setting is the configuration's choice for this particular path, not a single value
  // for every file.
  s.page = config.pageFor(path);
  for (const auto& [id, setting] : config.rules) {
    // Any setting other than off or error becomes warning.
    s.rules[id] = setting == RuleSetting::off     ? lsp::RuleLevel::off
                  : setting == RuleSetting::error ? lsp::RuleLevel::error
                                                  : lsp::RuleLevel::warning;
  }
  return out;
}

}  // namespace

int runLsp(const Arguments& arguments, Console& console) {
  // --stdio and --clientProcessId are what language clients add on their own.
  OptionParser parser("lsp");
  bool stdio = false;
  std::string clientProcess;
  std::vector<std::string> rest;
  parser.flag("--stdio", stdio);
  parser.value("--clientProcessId", clientProcess);
  parser.arguments(rest);
  bool help = false;
  std::string error;
  // Leftover arguments are refused unless help was asked for, since help skips every other check.
  if (!parser.parse(arguments, help, error) || (!help && !rest.empty())) {
    // The parser's own message takes precedence; an empty error here means parsing succeeded and
    // `rest` is not empty, so rest.front() exists.
    if (error.empty()) error = "lsp: unexpected argument '" + rest.front() + "'";
    console.err << "tagwright-cli " << error << "\n" << kLspUsage;
    return kExitUsage;
  }
  if (help) {
    console.out << kLspUsage;
    return kExitDone;
  }
#ifdef SIGPIPE
  // A client that vanished makes writes fail instead of ending the process.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  lsp::ServerSetup setup;
  // The page kind of an open document is guessed from its file name.
  setup.pageOf = [](std::string_view path) { return pageKindFromFileName(path); };
  setup.settingsFor = configurationFor;
  // Each site is read once, when a document first names it.
  std::map<std::string, std::unique_ptr<check::SiteProfile>> sites;
  setup.siteAt = [&sites, &console](const std::string& root) -> const check::SiteProfile* {
    auto it = sites.find(root);
    if (it == sites.end()) {
      auto profile = std::make_unique<check::SiteProfile>();
      std::string error;
      // A site that fails to load is logged once and stored as null, so later lookups of the same
      // root return null without reading it again.
      if (!loadSite(root, *profile, error)) {
        console.err << "tagwright-cli lsp: " << error << "\n";
        profile.reset();
      }
      it = sites.emplace(root, std::move(profile)).first;
    }
    return it->second.get();
  };
  setup.globMatches = [](const std::string& glob, const std::string& path) {
    return globMatches(glob, path);
  };
  setup.language = languageFromLocale(environmentValue);
  setup.log = &console.err;
  // Serves over the raw stream buffer of standard input, and the server's status becomes the
  // command's exit status.
  return lsp::runServer(*console.in.rdbuf(), console.out, std::move(setup));
}

}  // namespace tagwright::cli
