// `tagwright-cli check` run in process over real templates: the three
// formats, the languages, page kinds, charsets, unreadable inputs and the exit
// statuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "cli/sarif_log.h"
#include "tests/cli/run_cli.h"

namespace tagwright::cli {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// orderby='desc' is read as the default order; {dede:list} reads no row.
constexpr const char* kFaulty =
    "<ul>\n{dede:arclist row='5' orderby='desc'}<li>[field:title/]</li>{/dede:arclist}</ul>\n";
// The same markup as kFaulty without the bad orderby, so it yields no finding.
constexpr const char* kClean =
    "<ul>\n{dede:arclist row='5'}<li>[field:title/]</li>{/dede:arclist}</ul>\n";
// A list tag alone, used to show which page kinds accept it.
constexpr const char* kListTag = "{dede:list pagesize='10'}<li>[field:title/]</li>{/dede:list}";

// A folder of templates below the working folder, removed at the end.
class CheckCommand : public ::testing::Test {
 protected:
  // The folder is named after the test and lies below the working folder, so printed paths and
  // SARIF URIs come out relative, as in folder/a.htm; leftovers of an earlier run are removed
  // first.
  void SetUp() override {
    folder = "check-test-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  // Writes the bytes unchanged in binary mode, making any sub folders, and returns the path with
  // forward slashes, the form the CLI is expected to print.
  std::string write(const std::string& name, const std::string& bytes) {
    const fs::path path = fs::path(folder) / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path.generic_string();
  }
  std::string folder;
};

TEST_F(CheckCommand, TextLinesThenTheSummaryAndStatusOne) {
  const std::string faulty = write("a.htm", kFaulty);
  const std::string clean = write("b.htm", kClean);
  const CliRun run = runCliWith({"check", "--lang", "en", faulty, clean});
  EXPECT_EQ(run.status, kExitFindings) << run.err;
  EXPECT_EQ(run.out.rfind(faulty + ":2:23: warning: ", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("orderby='desc'"), std::string::npos);
  // The rule id ends each text line, and the summary counts findings and the files holding them
  // against the files checked.
  EXPECT_NE(run.out.find(" [bad-value]\n1 finding in 1 of 2 files\n"), std::string::npos)
      << run.out;
  EXPECT_TRUE(run.err.empty()) << run.err;

  // The joined --lang=en form works the same; with nothing found the status is kExitDone and only
  // the summary is printed.
  const CliRun none = runCliWith({"check", "--lang=en", clean});
  EXPECT_EQ(none.status, kExitDone);
  EXPECT_EQ(none.out, "no findings in 1 file\n");

  const CliRun zh = runCliWith({"check", "--lang", "zh", faulty});
  EXPECT_EQ(zh.status, kExitFindings);
  // In zh the message keeps the quoted attribute but follows it with a full-width colon, and the
  // summary is in Chinese.
  EXPECT_NE(zh.out.find(": warning: orderby='desc'："), std::string::npos) << zh.out;
  EXPECT_NE(zh.out.find("\n1 个文件中有 1 处问题\n"), std::string::npos) << zh.out;
}

TEST_F(CheckCommand, JsonHoldsEveryFieldAndColumnsCountCharacters) {
  // 标题 before the tag: two columns in GBK (4 bytes) and in UTF-8 (6 bytes).
  const std::string gbk = write("gbk.htm", "\xB1\xEA\xCC\xE2{dede:arclist orderby='desc'/}");
  const std::string utf8 = write("utf8.htm", "标题{dede:arclist orderby='desc'/}");
  const CliRun run = runCliWith({"check", "--format", "json", "--lang", "en", gbk, utf8});
  ASSERT_EQ(run.status, kExitFindings) << run.err;
  const Json report = Json::parse(run.out);
  EXPECT_EQ(report["files"], 2);
  ASSERT_EQ(report["findings"].size(), 2u) << run.out;
  // Column counts characters and offset counts bytes: the two leading characters are columns 1 and
  // 2, {dede:arclist and a space take 3 to 16, so orderby is column 17 in both files, while its
  // zero-based byte offset is 4+14 = 18 in GBK and 6+14 = 20 in UTF-8.
  const std::pair<std::string, int> expected[] = {{gbk, 18}, {utf8, 20}};
  for (std::size_t i = 0; i < 2; ++i) {
    const Json& finding = report["findings"][i];
    EXPECT_EQ(finding["path"], expected[i].first);
    EXPECT_EQ(finding["line"], 1);
    EXPECT_EQ(finding["column"], 17);
    EXPECT_EQ(finding["offset"], expected[i].second);
    EXPECT_EQ(finding["severity"], "warning");
    EXPECT_EQ(finding["rule"], "bad-value");
    EXPECT_NE(finding["message"].get<std::string>().find("orderby='desc'"), std::string::npos);
  }
  // Read as UTF-8, the GBK bytes are four characters wide.
  const CliRun forced = runCliWith({"check", "--format=json", "--charset", "utf-8", gbk});
  // Each of the four GBK bytes then counts as one column: 4+14+1 = 19.
  EXPECT_EQ(Json::parse(forced.out)["findings"][0]["column"], 19);
}

TEST_F(CheckCommand, PageKindFromTheFileNameOrTheOption) {
  // index.htm is taken as the home page, where a list tag is a wrong-page finding; part.htm raises
  // nothing and list_news.htm is a list page.
  const std::string home = write("index.htm", kListTag);
  const std::string other = write("part.htm", kListTag);
  const std::string list = write("list_news.htm", kListTag);
  // Collects the rule ids of a JSON report as a multiset, so a rule raised twice would show twice.
  const auto rules = [](const CliRun& run) {
    std::multiset<std::string> ids;
    const Json report = Json::parse(run.out);
    for (const Json& finding : report["findings"]) ids.insert(finding["rule"].get<std::string>());
    return ids;
  };
  const std::multiset<std::string> wrongPage{"wrong-page"};
  EXPECT_EQ(rules(runCliWith({"check", "--format", "json", home})), wrongPage);
  EXPECT_TRUE(rules(runCliWith({"check", "--format", "json", other, list})).empty());
  // --page overrides the kind taken from the file name, in both directions.
  EXPECT_EQ(rules(runCliWith({"check", "--format", "json", "--page", "article", list})), wrongPage);
  EXPECT_TRUE(rules(runCliWith({"check", "--format", "json", "--page", "other", home})).empty());
  // Standard input has no file name: its kind is unknown unless given.
  EXPECT_TRUE(rules(runCliWith({"check", "--format", "json", "-"}, kListTag)).empty());
  // The second argument of runCliWith is fed as standard input for the - path.
  EXPECT_EQ(rules(runCliWith({"check", "--format", "json", "--page", "home", "-"}, kListTag)),
            wrongPage);
}

TEST_F(CheckCommand, UnreadableInputsAreNamedAndTheOthersStillChecked) {
  const std::string faulty = write("a.htm", kFaulty);
  fs::create_directories(folder + "/folder.htm");
  // loop.htm is a symbolic link to itself, so opening it fails like the missing file; folder.htm
  // is a folder that carries a template's name.
  fs::create_symlink("loop.htm", folder + "/loop.htm");
  const std::string missing = folder + "/missing.htm";
  const CliRun run = runCliWith(
      {"check", "--format", "json", missing, folder + "/loop.htm", faulty, folder + "/folder.htm"});
  // Any unreadable input makes the status kExitUsage even though a finding exists, and files
  // counts only the one template that was read.
  EXPECT_EQ(run.status, kExitUsage);
  EXPECT_NE(run.err.find(missing + ": cannot open"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(folder + "/loop.htm: cannot open"), std::string::npos) << run.err;
  const Json report = Json::parse(run.out);
  EXPECT_EQ(report["files"], 1);
  ASSERT_EQ(report["findings"].size(), 1u);
  EXPECT_EQ(report["findings"][0]["path"], faulty);

  // Walking the folder meets the same loop: named, exit 2, the rest checked.
  const CliRun walked = runCliWith({"check", "--lang", "en", folder});
  EXPECT_EQ(walked.status, kExitUsage);
  EXPECT_NE(walked.err.find("loop.htm: cannot open"), std::string::npos) << walked.err;
  EXPECT_NE(walked.out.find("1 finding in 1 file\n"), std::string::npos) << walked.out;
}

TEST_F(CheckCommand, UsageErrorsCheckNothing) {
  const std::string faulty = write("a.htm", kFaulty);
  // No path, an unknown format, and --page with no value after it.
  for (const Arguments& arguments :
       {Arguments{"check"}, Arguments{"check", "--format", "xml", faulty},
        Arguments{"check", faulty, "--page"}}) {
    const CliRun run = runCliWith(arguments);
    EXPECT_EQ(run.status, kExitUsage);
    // A usage error prints the usage to standard error and nothing to standard output, so no
    // template is reported.
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find("usage: tagwright-cli check"), std::string::npos) << run.err;
  }
  const CliRun help = runCliWith({"check", "--help"});
  // --help goes to standard output and exits kExitDone.
  EXPECT_EQ(help.status, kExitDone);
  EXPECT_NE(help.out.find("--format text|json|sarif"), std::string::npos);
}

TEST_F(CheckCommand, FolderFindingsInPathOrder) {
  write("b/list_x.htm", kFaulty);
  write("a.htm", kFaulty);
  write("b/c.html", kFaulty);
  write("notes.txt", kFaulty);
  // Walking a folder takes .htm and .html files and skips notes.txt, hence files is 3.
  const CliRun run = runCliWith({"check", "--format", "json", folder});
  const Json report = Json::parse(run.out);
  ASSERT_EQ(report["findings"].size(), 3u) << run.out;
  // Findings come out in path order, not in write order: a.htm, then b/c.html before b/list_x.htm.
  EXPECT_EQ(report["findings"][0]["path"], folder + "/a.htm");
  EXPECT_EQ(report["findings"][1]["path"], folder + "/b/c.html");
  EXPECT_EQ(report["findings"][2]["path"], folder + "/b/list_x.htm");
  EXPECT_EQ(report["files"], 3);
}

// What code-scanning services require of an uploaded log.
TEST_F(CheckCommand, SarifHasWhatCodeScanningRequires) {
  // The space in sub dir must come back percent-encoded in the SARIF URI.
  const std::string faulty = write("sub dir/a.htm", kFaulty);
  // {dede: x} has an empty tag name, an error; the self-closed arclist raises nothing, so the file
  // gives exactly one result.
  const std::string empty = write("b.htm", "x{dede: x}y{dede:arclist/}");
  const CliRun run = runCliWith({"check", "--format", "sarif", "--lang", "en", faulty, empty});
  ASSERT_EQ(run.status, kExitFindings) << run.err;
  const Json log = Json::parse(run.out);
  EXPECT_EQ(log["version"], "2.1.0");
  EXPECT_NE(log["$schema"].get<std::string>().find("sarif-schema-2.1.0.json"), std::string::npos);
  ASSERT_EQ(log["runs"].size(), 1u);
  const Json& run0 = log["runs"][0];
  EXPECT_EQ(run0["tool"]["driver"]["name"], "tagwright-cli");
  const Json& rules = run0["tool"]["driver"]["rules"];
  // The driver lists every rule of check::allRules, not only those that fired, each with a
  // non-empty short description.
  ASSERT_EQ(rules.size(), check::allRules().size());
  std::set<std::string> ruleIds;
  for (const Json& rule : rules) {
    ruleIds.insert(rule["id"].get<std::string>());
    EXPECT_FALSE(rule["shortDescription"]["text"].get<std::string>().empty());
  }
  EXPECT_EQ(ruleIds.size(), rules.size()) << "rule ids are unique";

  const Json& results = run0["results"];
  ASSERT_EQ(results.size(), 2u) << run.out;
  std::set<std::string> seen;
  for (const Json& result : results) {
    const std::string id = result["ruleId"];
    seen.insert(id);
    EXPECT_EQ(ruleIds.count(id), 1u) << id;
    // ruleIndex must index the driver's rules array at the entry with the same id.
    EXPECT_EQ(rules[result["ruleIndex"].get<std::size_t>()]["id"], id);
    EXPECT_TRUE(result["level"] == "error" || result["level"] == "warning") << result["level"];
    EXPECT_FALSE(result["message"]["text"].get<std::string>().empty());
    ASSERT_EQ(result["locations"].size(), 1u);
    const Json& location = result["locations"][0]["physicalLocation"];
    EXPECT_GE(location["region"]["startLine"].get<int>(), 1);
    EXPECT_GE(location["region"]["startColumn"].get<int>(), 1);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"bad-value", "empty-tag-name"}));
  // Paths relative to the working folder, as URIs.
  EXPECT_EQ(results[0]["locations"][0]["physicalLocation"]["artifactLocation"]["uri"],
            folder + "/sub%20dir/a.htm");
  EXPECT_EQ(results[0]["locations"][0]["physicalLocation"]["region"]["startLine"], 2);
  EXPECT_EQ(results[0]["locations"][0]["physicalLocation"]["region"]["startColumn"], 23);
  // The empty tag name is reported at error level, while the bad value stays a warning.
  EXPECT_EQ(results[1]["level"], "error");

  // Nothing found: a valid log with no results.
  const CliRun clean = runCliWith({"check", "--format", "sarif", write("c.htm", kClean)});
  // A clean run still prints a full log with an empty results array and exits kExitDone.
  EXPECT_EQ(clean.status, kExitDone);
  EXPECT_TRUE(Json::parse(clean.out)["runs"][0]["results"].empty());
}

TEST(ArtifactUri, RelativeToTheWorkingFolderAndEncoded) {
  const std::pair<const char*, const char*> cases[] = {
      {"/work/site/templets/index.htm", "templets/index.htm"},
      {"templets/a b.htm", "templets/a%20b.htm"},
      {"./templets/../x/列表.htm", "x/%E5%88%97%E8%A1%A8.htm"},
      {"/work/other/a.htm", "../other/a.htm"},
      {"-", "-"},
  };
  // Relative paths are taken from the process's working folder.
  const std::string working = fs::current_path().generic_string();
  for (const auto& [path, uri] : cases) {
    // Absolute paths are made relative to /work/site and relative ones to the real working folder;
    // dot segments are folded, a path outside gains .., non-ASCII bytes are percent-encoded, and -
    // for standard input is kept.
    const std::string folder = path[0] == '/' ? "/work/site" : working;
    EXPECT_EQ(artifactUri(path, folder), uri) << path;
  }
}

}  // namespace
}  // namespace tagwright::cli

namespace tagwright::cli {
namespace {

// Reads the file as raw bytes so a byte order mark, CR LF and GBK bytes are compared exactly.
std::string readBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A UTF-8 file with a byte order mark and CR LF, and a GBK one without a last
// line end: --diff shows the safe fixes and changes nothing, --fix makes them
// and keeps every other byte, then reports what is left.
TEST_F(CheckCommand, FixAndDiffKeepCharsetBomAndLineEnds) {
  const std::string utf8Before =
      "\xEF\xBB\xBF<p>标题</p>\r\n{dede:field.title}<p>body</p>\r\n{dede:field.body/}\r\n"
      "{dede:arclist}[field:title/]{/dede:Arclist}\r\n";
  // The safe fixes here: the unclosed {dede:field.title} gains its /, and the mis-cased closer
  // {/dede:Arclist} is lower-cased.
  const std::string utf8After =
      "\xEF\xBB\xBF<p>标题</p>\r\n{dede:field.title/}<p>body</p>\r\n{dede:field.body/}\r\n"
      "{dede:arclist}[field:title/]{/dede:arclist}\r\n";
  const std::string gbkBefore =
      "<p>\xB1\xEA\xCC\xE2</p>\r\n{dede:field name='Title'/}\r\n"
      "{dede:arclist orderby='desc'}[Field:title/]{/dede:arclist}";
  // In GBK, name='Title' and [Field:title/] are lower-cased; orderby='desc' has no safe fix and
  // stays as it was.
  const std::string gbkAfter =
      "<p>\xB1\xEA\xCC\xE2</p>\r\n{dede:field name='title'/}\r\n"
      "{dede:arclist orderby='desc'}[field:title/]{/dede:arclist}";
  const std::string utf8 = write("a.htm", utf8Before);
  const std::string gbk = write("gbk.htm", gbkBefore);

  const CliRun diff = runCliWith({"check", "--diff", utf8, gbk});
  EXPECT_EQ(diff.status, kExitFindings) << diff.err;  // orderby='desc' has no safe fix
  // Each changed file is one unified diff with a/ and b/ prefixes; CR stays inside the lines, the
  // GBK text is printed in UTF-8, and a last line without a line end gets the no-newline marker on
  // both sides.
  EXPECT_EQ(diff.out, "--- a/" + utf8 + "\n+++ b/" + utf8 +
                          "\n"
                          "@@ -1,4 +1,4 @@\n"
                          " \xEF\xBB\xBF<p>标题</p>\r\n"
                          "-{dede:field.title}<p>body</p>\r\n"
                          "+{dede:field.title/}<p>body</p>\r\n"
                          " {dede:field.body/}\r\n"
                          "-{dede:arclist}[field:title/]{/dede:Arclist}\r\n"
                          "+{dede:arclist}[field:title/]{/dede:arclist}\r\n"
                          "--- a/" +
                          gbk + "\n+++ b/" + gbk +
                          "\n"
                          "@@ -1,3 +1,3 @@\n"
                          " <p>标题</p>\r\n"
                          "-{dede:field name='Title'/}\r\n"
                          "-{dede:arclist orderby='desc'}[Field:title/]{/dede:arclist}\n"
                          "\\ No newline at end of file\n"
                          "+{dede:field name='title'/}\r\n"
                          "+{dede:arclist orderby='desc'}[field:title/]{/dede:arclist}\n"
                          "\\ No newline at end of file\n");
  // --diff writes nothing back to either file.
  EXPECT_EQ(readBytes(utf8), utf8Before);
  EXPECT_EQ(readBytes(gbk), gbkBefore);

  const CliRun fix = runCliWith({"check", "--lang=en", "--fix", utf8, gbk});
  EXPECT_EQ(fix.status, kExitFindings) << fix.err;
  EXPECT_EQ(readBytes(utf8), utf8After);
  EXPECT_EQ(readBytes(gbk), gbkAfter);
  EXPECT_NE(fix.out.find(gbk + ":3:15: warning: orderby='desc'"), std::string::npos) << fix.out;
  EXPECT_NE(fix.out.find("\n1 finding in 1 of 2 files\n"), std::string::npos) << fix.out;

  // Fixed once, nothing is left to fix.
  const CliRun again = runCliWith({"check", "--diff", utf8, gbk});
  // A second --diff prints nothing, so the fixes are stable once made.
  EXPECT_EQ(again.out, "");

  // Standard input has no file to fix; --diff serves it.
  const CliRun piped = runCliWith({"check", "--fix", "-"}, utf8Before);
  // --fix has no file to write for -, so it is a usage error that points to --diff.
  EXPECT_EQ(piped.status, kExitUsage);
  EXPECT_NE(piped.err.find("use --diff"), std::string::npos) << piped.err;
  const CliRun pipedDiff = runCliWith({"check", "--diff", "-"}, "{dede:field.Title/}");
  // The status reflects what is left after the fixes: lower-casing Title leaves nothing, so
  // kExitDone.
  EXPECT_EQ(pipedDiff.status, kExitDone) << pipedDiff.err;
  EXPECT_EQ(pipedDiff.out,
            "--- a/-\n+++ b/-\n@@ -1,1 +1,1 @@\n-{dede:field.Title/}\n\\ No newline at end of "
            "file\n+{dede:field.title/}\n\\ No newline at end of file\n");
}

// A mis-cased closer lets its block run on over the next tag, whose fault
// comes to light only once the closer is mended: --fix mends both, pass after
// pass, and --diff shows both as one change of the file.
TEST_F(CheckCommand, FixesMadeInPassesUntilNoSafeFixIsLeft) {
  const std::string before =
      "{dede:arclist}[field:title/]{/dede:Arclist}\n{dede:global.$cfg_webname/}\n";
  const std::string after =
      "{dede:arclist}[field:title/]{/dede:arclist}\n{dede:global.cfg_webname/}\n";
  const std::string path = write("passes.htm", before);

  const CliRun first = runCliWith({"check", "--lang=en", path});
  EXPECT_EQ(first.status, kExitFindings);
  // Before any fix only the mismatched closer is reported; the $ in the global tag stays hidden
  // inside the run-on block.
  EXPECT_NE(first.out.find("[closer-mismatch]\n1 finding in 1 file\n"), std::string::npos)
      << first.out;

  const CliRun diff = runCliWith({"check", "--diff", path});
  EXPECT_EQ(diff.status, kExitDone) << diff.err;
  // Both changes fall in one hunk, even though the second comes to light only after the first fix.
  EXPECT_EQ(diff.out, "--- a/" + path + "\n+++ b/" + path +
                          "\n"
                          "@@ -1,2 +1,2 @@\n"
                          "-{dede:arclist}[field:title/]{/dede:Arclist}\n"
                          "-{dede:global.$cfg_webname/}\n"
                          "+{dede:arclist}[field:title/]{/dede:arclist}\n"
                          "+{dede:global.cfg_webname/}\n");
  EXPECT_EQ(readBytes(path), before);

  const CliRun fix = runCliWith({"check", "--lang=en", "--fix", path});
  // The passes repeat until no safe fix is left, so the run ends with no findings.
  EXPECT_EQ(fix.status, kExitDone) << fix.err;
  EXPECT_EQ(fix.out, "no findings in 1 file\n");
  EXPECT_EQ(readBytes(path), after);
}

}  // namespace
}  // namespace tagwright::cli
