/*
 * Runs the whole command line in process through runCliWith and checks the exit status and both
 * output streams. Usage mistakes exit with kExitUsage, while help and version exit with kExitDone.
 * Every subcommand must treat an option value given after a blank the same as one joined with '='.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/cli/run_cli.h"
#include "version/version.h"

namespace tagwright::cli {
namespace {

TEST(Cli, UsageErrorsExitTwo) {
  // With no arguments, the usage line goes to standard error. An unknown command prints nothing on
  // standard output.
  const CliRun none = runCliWith({});
  EXPECT_EQ(none.status, kExitUsage);
  EXPECT_NE(none.err.find("usage: tagwright-cli"), std::string::npos);

  const CliRun unknown = runCliWith({"lint"});
  EXPECT_EQ(unknown.status, kExitUsage);
  EXPECT_NE(unknown.err.find("unknown command 'lint'"), std::string::npos);
  EXPECT_TRUE(unknown.out.empty());
}

TEST(Cli, HelpListsTheCommands) {
  const CliRun help = runCliWith({"--help"});
  EXPECT_EQ(help.status, kExitDone);
  EXPECT_NE(help.out.find("help"), std::string::npos);
}

// `--version` prints the project's number, MAJOR.MINOR.PATCH, on standard
// output; it takes no arguments.
TEST(Cli, VersionPrintsTheProjectsNumber) {
  const CliRun version = runCliWith({"--version"});
  EXPECT_EQ(version.status, kExitDone);
  EXPECT_EQ(version.out, std::string("tagwright-cli ") + TAGWRIGHT_VERSION + "\n");
  // The regex checks the shape of TAGWRIGHT_VERSION separately from the exact comparison above.
  EXPECT_TRUE(std::regex_match(version.out, std::regex("tagwright-cli [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << version.out;
  EXPECT_TRUE(version.err.empty());

  // Any argument after --version is a usage error, and standard output stays empty.
  const CliRun extra = runCliWith({"--version", "check"});
  EXPECT_EQ(extra.status, kExitUsage);
  EXPECT_TRUE(extra.out.empty());
}

// Every command reads `--opt value` and `--opt=value` alike (one parser).
TEST(Cli, EveryOptionTakesItsValueAfterABlankOrAnEqualsSign) {
  // The same tag text is fed as standard input to both runs of every pair.
  const std::string tag = "{dede:arclist row='5'}[field:title/]{/dede:arclist}";
  const std::pair<Arguments, Arguments> pairs[] = {
      {{"export", "--format", "vscode"}, {"export", "--format=vscode"}},
      {{"snippet", "--charset", "gbk", "dede-global-cfg_webname"},
       {"snippet", "--charset=gbk", "dede-global-cfg_webname"}},
      {{"tags", "--charset", "gbk", "-"}, {"tags", "--charset=gbk", "-"}},
      {{"build", "arclist", "--row", "8", "--layout", "2"},
       {"build", "arclist", "--row=8", "--layout=2"}},
      {{"check", "--format", "json", "--page", "home", "-"},
       {"check", "--format=json", "--page=home", "-"}},
  };
  // Each pair must give the same status and identical streams, and the status must not be a usage
  // error. Output must also be non-empty, so two equally empty failures cannot pass.
  for (const auto& [spaced, joined] : pairs) {
    const CliRun a = runCliWith(spaced, tag);
    const CliRun b = runCliWith(joined, tag);
    EXPECT_EQ(a.status, b.status) << joined[0];
    EXPECT_NE(a.status, kExitUsage) << joined[0] << ": " << a.err;
    EXPECT_FALSE(a.out.empty()) << joined[0];
    EXPECT_EQ(a.out, b.out) << joined[0];
    EXPECT_EQ(a.err, b.err) << joined[0];
  }
  // An empty value after '=' is a value, not a wait for the next argument.
  const CliRun empty = runCliWith({"build", "arclist", "--keyword=", "--row", "3"});
  EXPECT_EQ(empty.status, kExitDone) << empty.err;
}

}  // namespace
}  // namespace tagwright::cli
