#include <gtest/gtest.h>

#include "tests/cli/run_cli.h"

namespace tagwright::cli {
namespace {

TEST(Cli, UsageErrorsExitTwo) {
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

}  // namespace
}  // namespace tagwright::cli
