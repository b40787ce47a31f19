// The configuration file of `check` and the site's root: how they are found
// and read.
#include "cli/check_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "check/cms_version.h"
#include "cli/json_stream.h"
#include "cli/site_loader.h"
#include "tests/cli/run_cli.h"

namespace tagwright::cli {
namespace {

namespace fs = std::filesystem;

TEST(Glob, Matches) {
  struct Case {
    const char* glob;
    const char* path;
    bool matches;
  };
  // A glob with no slash matches the file name at any depth; * stays within one segment, ** spans
  // zero or more folders, ? is one character, a leading ./ in the path is ignored, and a backslash
  // in the glob matches /.
  const Case cases[] = {
      {"list_*.htm", "templets/default/list_news.htm", true},
      {"list_*.htm", "templets/default/article_news.htm", false},
      {"templets/*/list_*.htm", "templets/default/list_a.htm", true},
      {"templets/*.htm", "templets/default/list_a.htm", false},
      {"templets/**/*.htm", "templets/a/b/c.htm", true},
      {"templets/**/*.htm", "templets/c.htm", true},
      {"**", "any/thing.htm", true},
      {"?ndex.htm", "index.htm", true},
      {"m/index.htm", "./m/index.htm", true},
      {"m\\index.htm", "m/index.htm", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(globMatches(c.glob, c.path), c.matches) << c.glob << " ~ " << c.path;
  }
  // Many stars against a long name that fails at its end: each pair of
  // positions is decided once.
  std::string stars;
  for (int i = 0; i < 200; ++i) stars += "*a";
  // With 200 stars and 400 letters, backtracking alone would retry exponentially many splits
  // before the trailing b fails; these calls must still return promptly.
  EXPECT_FALSE(globMatches(stars + "b", std::string(400, 'a')));
  EXPECT_TRUE(globMatches(stars, std::string(400, 'a')));
  // Stars alone would match x.htm, so false here shows that a glob this long is refused, like the
  // over-4096 key the parser rejects below.
  EXPECT_FALSE(globMatches(std::string(5000, '*'), "x.htm"));
}

TEST(CheckConfig, ReadsEveryKey) {
  CheckConfig config;
  std::string error;
  ASSERT_TRUE(parseCheckConfig(R"({
      // comments are allowed
      "cms": "5.7 SP2", "site": "../site", "charset": "gbk",
      "pages": {"m/*.htm": "list", "m/search.htm": "auto", "a_*.htm": "article"},
      "rules": {"unread-attribute": "off", "bad-value": "error"},
      "failOn": "warning"})",
                               "/x/t/.tagwright.json", config, error))
      << error;
  EXPECT_EQ(config.cms, check::kSp2);
  // site is joined to the config file's folder as written, without folding the .. segment.
  EXPECT_EQ(config.site, "/x/t/../site");
  EXPECT_EQ(config.charset, charset::Charset::gbk);
  EXPECT_EQ(config.pageFor("/x/t/m/list.htm"), check::PageKind::list);
  EXPECT_EQ(config.pageFor("/x/t/m/search.htm"), std::nullopt);  // auto wins as the later glob
  // a_*.htm has no slash, so it matches a_1.htm inside q/.
  EXPECT_EQ(config.pageFor("/x/t/q/a_1.htm"), check::PageKind::article);
  EXPECT_EQ(config.pageFor("/x/t/q/b.htm"), std::nullopt);
  EXPECT_EQ(config.rules.at("unread-attribute"), RuleSetting::off);
  EXPECT_EQ(config.rules.at("bad-value"), RuleSetting::error);
  EXPECT_EQ(config.failOn, FailOn::warning);
}

TEST(CheckConfig, RefusesWhatItDoesNotKnow) {
  // Each is wrong in one way: bad JSON, a top-level array, an unknown cms, an unknown key, and an
  // unknown rule setting, page kind, failOn or charset.
  const char* bad[] = {
      "{",
      "[]",
      R"({"cms": "6.0"})",
      R"({"colour": 1})",
      R"({"rules": {"x": "on"}})",
      R"({"pages": {"*.htm": "index"}})",
      R"({"failOn": "sometimes"})",
      R"({"charset": "latin1"})",
  };
  for (const char* json : bad) {
    CheckConfig config;
    std::string error;
    EXPECT_FALSE(parseCheckConfig(json, "c/.tagwright.json", config, error)) << json;
    // Every error starts with the config file's path and a colon.
    EXPECT_EQ(error.rfind("c/.tagwright.json: ", 0), 0u) << error;
  }
  CheckConfig config;
  std::string error;
  // A 5000-character glob key is refused with a message that names the 4096 limit.
  EXPECT_FALSE(parseCheckConfig("{\"pages\": {\"" + std::string(5000, '*') + "\": \"list\"}}",
                                "c/.tagwright.json", config, error));
  EXPECT_NE(error.find("longer than 4096"), std::string::npos) << error;
}

class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named after the random seed and the test, under the system temp folder, and cleared first so
    // files from an earlier run cannot leak in.
    root_ =
        fs::temp_directory_path() /
        ("tagwright-config-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  void write(const std::string& relative, const std::string& text) {
    fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  fs::path root_;
};

using ConfigSearch = TempFolder;

TEST_F(ConfigSearch, NearestFileAboveTheTemplate) {
  write(".tagwright.json", "{}");
  write("a/b/.tagwright.json", "{}");
  write("a/b/c/t.htm", "");
  write("a/t.htm", "");
  // The search walks up from the template's folder and stops at the nearest .tagwright.json:
  // a/b/c/t.htm finds the one in a/b, a/t.htm finds the root's.
  EXPECT_EQ(findCheckConfig((root_ / "a/b/c/t.htm").u8string()),
            (root_ / "a/b/.tagwright.json").u8string());
  EXPECT_EQ(findCheckConfig((root_ / "a/t.htm").u8string()),
            (root_ / ".tagwright.json").u8string());
}

using SiteLoader = TempFolder;

TEST_F(SiteLoader, LearnsLibrariesFunctionsVersionAndCharset) {
  // ver.txt gives the version and $cfg_db_language the charset, both checked below.
  write("data/admin/ver.txt", "20180109");
  write("data/common.inc.php", "<?php\n$cfg_db_language = 'gbk';\n");
  // The $attlist string lists the attributes the library reads, each name before its |default.
  write("include/taglib/channelartlist.lib.php",
        "<?php\nfunction lib_channelartlist(&$ctag,&$refObj){\n"
        "$attlist = 'typeid|0,row|20,cacheid|,currentstyle|';\n}\n");
  // A tpllib file named plus_ask.php adds a library named ask, whose attributes come from its
  // GetAtt calls.
  write("include/tpllib/plus_ask.php",
        "<?php\nfunction plus_ask(){ $n = $ctag->GetAtt('row'); }\n");
  write("include/extend.func.php", "<?php\nfunction GetTopTypename($id) { return ''; }\n");
  write("include/helpers/more/pics.helper.php", "<?php\nfunction get_pics_code() {}\n");
  check::SiteProfile site;
  std::string error;
  ASSERT_TRUE(loadSite(root_.u8string(), site, error)) << error;
  EXPECT_EQ(site.version, check::kSp2);
  EXPECT_EQ(site.charset, charset::Charset::gbk);
  ASSERT_EQ(site.libraries.count("channelartlist"), 1u);
  EXPECT_EQ(site.libraries["channelartlist"].attributes.count("currentstyle"), 1u);
  EXPECT_FALSE(site.libraries["channelartlist"].stock);
  // The library path is stored relative to the site root.
  EXPECT_EQ(site.libraries["channelartlist"].path, "include/taglib/channelartlist.lib.php");
  ASSERT_EQ(site.libraries.count("ask"), 1u);
  EXPECT_EQ(site.libraries["ask"].attributes.count("row"), 1u);
  // Function names are stored lower-cased, taken from extend.func.php and from helper files in
  // nested folders.
  EXPECT_EQ(site.functions.count("gettoptypename"), 1u);
  EXPECT_EQ(site.functions.count("get_pics_code"), 1u);
}

TEST_F(SiteLoader, RefusesAFolderWithoutInclude) {
  check::SiteProfile site;
  std::string error;
  // A folder without include/ is refused with that reason, and so is one that does not exist.
  EXPECT_FALSE(loadSite(root_.u8string(), site, error));
  EXPECT_NE(error.find("no include/"), std::string::npos);
  EXPECT_FALSE(loadSite((root_ / "missing").u8string(), site, error));
}

using CheckSettings = TempFolder;

// A template with one warning (duplicate-attribute) and one error
// (undefined-function).
constexpr const char* kTwoFaults =
    "{dede:arclist row='1' row='2'}[field:title function='GetTopTypename(@me)'/]{/dede:arclist}\n";

// Rule ids of a JSON report as a multiset, so repeated rules count.
std::multiset<std::string> ruleIds(const CliRun& run) {
  std::multiset<std::string> ids;
  const Json report = Json::parse(run.out);
  for (const Json& f : report["findings"]) ids.insert(f["rule"].get<std::string>());
  return ids;
}

TEST_F(CheckSettings, FailOnSetsTheExitStatus) {
  write("t/a.htm", kTwoFaults);
  const std::string file = (root_ / "t/a.htm").u8string();
  // By default the undefined-function error makes the status kExitFindings.
  EXPECT_EQ(runCliWith({"check", file}).status, kExitFindings);
  EXPECT_EQ(runCliWith({"check", "--fail-on", "warning", file}).status, kExitFindings);
  EXPECT_EQ(runCliWith({"check", "--fail-on=error", file}).status, kExitFindings);
  EXPECT_EQ(runCliWith({"check", "--fail-on", "never", file}).status, kExitDone);
  write("t/b.htm", "{dede:arclist row='1' row='2'}[field:title/]{/dede:arclist}\n");
  const std::string warningOnly = (root_ / "t/b.htm").u8string();
  // With only a warning, failing on errors gives kExitDone; an unknown level is a usage error.
  EXPECT_EQ(runCliWith({"check", "--fail-on", "error", warningOnly}).status, kExitDone);
  EXPECT_EQ(runCliWith({"check", "--fail-on", "sometimes", warningOnly}).status, kExitUsage);
}

TEST_F(CheckSettings, TheConfigurationAboveTheTemplateApplies) {
  write("site/include/extend.func.php", "<?php function GetTopTypename($id) { return ''; }");
  // site, the rule settings, failOn and the page globs are all resolved against t/, the folder
  // that holds the config file.
  write("t/.tagwright.json",
        R"({"site": "../site", "rules": {"duplicate-attribute": "error"}, "failOn": "error",
            "pages": {"sub/*.htm": "article"}})");
  write("t/sub/a.htm", kTwoFaults + std::string("{dede:field.typeurl/}\n"));
  const std::string file = (root_ / "t/sub/a.htm").u8string();
  const CliRun run = runCliWith({"check", "--format", "json", file});
  // The site defines GetTopTypename; the page kind comes from the glob.
  EXPECT_EQ(ruleIds(run), (std::multiset<std::string>{"duplicate-attribute", "unfilled-field"}))
      << run.out << run.err;
  const Json report = Json::parse(run.out);
  // duplicate-attribute comes first in the file and is raised to error by the config.
  EXPECT_EQ(report["findings"][0]["severity"], "error");
  EXPECT_EQ(report["pages"][0]["page"], "article");
  EXPECT_EQ(run.status, kExitFindings);  // an error, by the configuration
  // Options win over the file.
  EXPECT_EQ(runCliWith({"check", "--fail-on", "never", file}).status, kExitDone);
  // --page list replaces the article kind from the glob, and on a list page typeurl is filled.
  EXPECT_EQ(ruleIds(runCliWith({"check", "--format", "json", "--page", "list", file})),
            (std::multiset<std::string>{"duplicate-attribute"}));

  // An unknown key makes the whole file a usage error, so its rule settings are not applied.
  write("t/.tagwright.json", R"({"rules": {"duplicate-attribute": "off"}, "colour": 1})");
  const CliRun broken = runCliWith({"check", file});
  EXPECT_EQ(broken.status, kExitUsage);
  EXPECT_NE(broken.err.find("unknown key \"colour\""), std::string::npos) << broken.err;
}

TEST_F(CheckSettings, SuppressionsAndInferredPagesReachTheReport) {
  write("t/part.htm",
        "{dede:arclist row='1' row='2'}[field:title/]{/dede:arclist}"
        "<!-- tagwright-disable-line duplicate-attribute -->\n"
        "{dede:list}[field:title/]{/dede:list}{dede:field.typeurl/}\n");
  const std::string file = (root_ / "t/part.htm").u8string();
  const CliRun run = runCliWith({"check", "--format", "json", "--verbose", file});
  EXPECT_TRUE(ruleIds(run).empty()) << run.out;  // a list page: typeurl is filled there
  const Json report = Json::parse(run.out);
  EXPECT_EQ(report["pages"][0]["page"], "list");
  // --verbose names, on standard error, the tag the page kind was inferred from.
  EXPECT_NE(run.err.find("inferred from {dede:list}"), std::string::npos) << run.err;
  const CliRun sarif = runCliWith({"check", "--format", "sarif", file});
  // SARIF carries the page kinds in the run's properties, as JSON does under pages.
  EXPECT_EQ(Json::parse(sarif.out)["runs"][0]["properties"]["pages"][0]["page"], "list");
  const CliRun given = runCliWith({"check", "--format", "json", "--page", "article", file});
  // Given as article, the list tag is on the wrong page and typeurl goes unfilled.
  EXPECT_EQ(ruleIds(given), (std::multiset<std::string>{"wrong-page", "unfilled-field"}));
}

TEST_F(CheckSettings, SiteAndCmsOptions) {
  write("t/a.htm", "{dede:mda name='x'/}\n");
  const std::string file = (root_ / "t/a.htm").u8string();
  // The same mda tag passes under 5.7sp2 and is a finding under v5.7.88; an unknown version is a
  // usage error.
  EXPECT_EQ(runCliWith({"check", "--cms", "5.7sp2", file}).status, kExitDone);
  EXPECT_EQ(runCliWith({"check", "--cms", "v5.7.88", file}).status, kExitFindings);
  EXPECT_EQ(runCliWith({"check", "--cms", "6.0", file}).status, kExitUsage);
  // A site whose taglib holds mda.lib.php, with its own ver.txt, makes the tag known.
  write("site/include/taglib/mda.lib.php", "<?php function lib_mda(){}");
  write("site/data/admin/ver.txt", "20210806");
  const std::string site = (root_ / "site").u8string();
  EXPECT_EQ(runCliWith({"check", "--site", site, file}).status, kExitDone);
  const CliRun missing = runCliWith({"check", "--site", (root_ / "nothing").u8string(), file});
  // A --site path that is not a folder is a usage error.
  EXPECT_EQ(missing.status, kExitUsage);
  EXPECT_NE(missing.err.find("no folder"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace tagwright::cli
