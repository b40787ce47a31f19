// tagwright-cli preview as a script or an author runs it: the page on
// standard output, what was not rendered on standard error, and exit 2 with
// a message for what stops a page.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "charset/charset.h"
#include "tests/cli/run_cli.h"

namespace tagwright::cli {
namespace {

// The source tree's root, taken from the TAGWRIGHT_SOURCE_DIR macro. It is used to find fixture
// files such as loop.htm and to build a path that does not exist.
const std::string kSource = TAGWRIGHT_SOURCE_DIR;

// Uses gtest's temporary folder. The prefix keeps these files apart from other tests' files.
std::string temporaryPath(const std::string& name) {
  return testing::TempDir() + "/tagwright-preview-" + name;
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Uses one global setting and a top-level channel loop of two rows, so the page shows the sample
// site's name and two column names.
const char kNav[] =
    "<h1>{dede:global.cfg_webname/}</h1>{dede:channel type='top' row='2'}"
    "[[field:typename/]]{/dede:channel}";

TEST(PreviewCommand, MakesThePageInTheTemplatesCharset) {
  // The "é" after the tags checks that plain text passes through unchanged.
  const CliRun utf8 = runCliWith({"preview", "-"}, std::string(kNav) + "é");
  EXPECT_EQ(utf8.status, kExitDone) << utf8.err;
  EXPECT_EQ(utf8.out, "<h1>知行示例站</h1>[技术教程][新闻中心]é");
  EXPECT_EQ(utf8.err, "");
  // A GBK template gets the sample's text in GBK.
  std::string gbk;
  std::string problem;
  // The template is converted to GBK before the run and the page is converted back after it. This
  // shows the page is written in the template's own charset.
  ASSERT_TRUE(charset::utf8ToGbk(std::string(kNav) + "中", gbk, problem));
  const CliRun run = runCliWith({"preview", "-"}, gbk);
  EXPECT_EQ(run.status, kExitDone) << run.err;
  EXPECT_EQ(charset::toUtf8(run.out, charset::Charset::gbk),
            "<h1>知行示例站</h1>[技术教程][新闻中心]中");
}

// A tag the engine cannot run is replaced in the page by an HTML comment. It is also warned about
// on standard error at 2:1, the first column after the LF, and listed in the JSON form.
TEST(PreviewCommand, WhatIsNotRenderedIsMarkedWarnedAndListed) {
  const std::string text = "a\n{dede:vote id='1'/}b";
  const CliRun html = runCliWith({"preview", "-"}, text);
  EXPECT_EQ(html.status, kExitDone);
  EXPECT_EQ(html.out,
            "a\n<!-- tagwright: not rendered: {dede:vote id='1'/}: the engine does not run this "
            "tag library yet -->b");
  EXPECT_EQ(html.err,
            "-:2:1: warning: not rendered: {dede:vote id='1'/} (the engine does not run this tag "
            "library yet)\n");
  const CliRun json = runCliWith({"preview", "--format", "json", "-"}, text);
  ASSERT_EQ(json.status, kExitDone);
  const auto parsed = nlohmann::json::parse(json.out);
  // The JSON page equals the text page, so the format changes only the wrapping. With no --page
  // given, the kind is "home".
  EXPECT_EQ(parsed["page"], html.out);
  EXPECT_EQ(parsed["kind"], "home");
  ASSERT_EQ(parsed["unrendered"].size(), 1u);
  EXPECT_EQ(parsed["unrendered"][0]["line"], 2);
  EXPECT_EQ(parsed["unrendered"][0]["column"], 1);
  EXPECT_EQ(parsed["unrendered"][0]["what"], "{dede:vote id='1'/}");
}

// Every case must exit with kExitUsage, put the given fragment on standard error, and print no
// page.
TEST(PreviewCommand, WhatStopsAPageExitsTwoWithAMessage) {
  struct Case {
    Arguments arguments;
    std::string message;
  };
  const std::string loop = kSource + "/tests/cli/preview/loop.htm";
  const Case cases[] = {
      {{"preview", "--page", "list", "--column", "99", "-"}, "99"},
      {{"preview", "--page", "article", "--article", "999", "-"}, "999"},
      {{"preview", "--page", "list", "--column", "12", "-"},
       "column 12 is of 分类信息, a channel kept in one table of its own"},
      {{"preview", "--page", "list", "--column", "x1", "-"}, "--column takes a number"},
      {{"preview", "--page", "shop", "-"}, "unknown page kind 'shop'"},
      {{"preview", "--format", "xml", "-"}, "unknown format 'xml'"},
      {{"preview", loop}, "includes itself"},
      {{"preview", "--data", kSource + "/no/such/dump.sql", "-"}, "no/such/dump.sql"},
      {{"preview"}, "no template given"},
  };
  for (const Case& one : cases) {
    // "x" goes to standard input in every case. Cases that name a template file do not depend on
    // it.
    const CliRun run = runCliWith(one.arguments, "x");
    EXPECT_EQ(run.status, kExitUsage) << one.message;
    EXPECT_NE(run.err.find(one.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << one.message;
  }
}

// The sample dump is written to a file, read back with --data, and must give the same page as the
// built-in sample. A one-row settings dump must set the site name. A malformed dump must be
// reported with its file and line.
TEST(PreviewCommand, TheSampleDumpReadsBackAndAMalformedDumpNamesItsLine) {
  const std::string dump = temporaryPath("sample.sql");
  const CliRun written = runCliWith({"preview", "--dump-sample", dump});
  ASSERT_EQ(written.status, kExitDone) << written.err;
  const std::string sql = readFile(dump);
  EXPECT_NE(sql.find("INSERT INTO `dede_archives`"), std::string::npos);
  EXPECT_NE(sql.find("'cfg_webname'"), std::string::npos);
  // The page made from the dump is the page made from the sample.
  const CliRun fromDump = runCliWith({"preview", "--data", dump, "-"}, kNav);
  EXPECT_EQ(fromDump.status, kExitDone) << fromDump.err;
  EXPECT_EQ(fromDump.out, runCliWith({"preview", "-"}, kNav).out);
  // A site's own name, from its settings row.
  const std::string own = temporaryPath("own.sql");
  writeFile(own,
            "-- a site\nINSERT INTO `dede_sysconfig` (`varname`,`info`,`value`,`type`,`groupid`) "
            "VALUES ('cfg_webname','name','My Site','string',1);\n");
  const CliRun named = runCliWith({"preview", "--data", own, "-"}, "{dede:global.cfg_webname/}");
  EXPECT_EQ(named.out, "My Site") << named.err;
  writeFile(own, "-- a site\n\nINSERT INTO `dede_arctype` VALUES ('1', 'unclosed);\n");
  const CliRun bad = runCliWith({"preview", "--data", own, "-"}, kNav);
  EXPECT_EQ(bad.status, kExitUsage);
  EXPECT_NE(bad.err.find(own + ":3"), std::string::npos) << bad.err;
  std::remove(dump.c_str());
  std::remove(own.c_str());
}

}  // namespace
}  // namespace tagwright::cli
