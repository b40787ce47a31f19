// The steps every page shares: globals, includes, fields of the page, the
// variables of one pass, tags no library renders, and the word filter.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "preview/preview_engine.h"

namespace tagwright::preview {
namespace {

// Serves files from the map by full path. options() captures this, so the Files object must
// outlive every makePage call using those options. A missing path returns false, which the include
// tag reports in the page, as the nope.htm case shows.
struct Files {
  std::map<std::string, std::string> files;
  EngineOptions options() const {
    EngineOptions engine;
    // Include names are looked up under this folder; the tests place files both right under it and
    // under the default style folder.
    engine.templetsDir = "/site/templets";
    engine.readFile = [this](const std::string& path, std::string& bytes) {
      const auto found = files.find(path);
      if (found == files.end()) return false;
      bytes = found->second;
      return true;
    };
    return engine;
  }
};

// cfg_replacestr is the word filter: words parted by "|" that are starred in assigned values.
// cfg_indexname feeds field.indexname.
SiteData smallSite() {
  SiteData site;
  site.settings = {{"cfg_webname", "Tagwright Preview"},
                   {"cfg_cmspath", ""},
                   {"cfg_df_style", "default"},
                   {"cfg_indexname", "主页"},
                   {"cfg_phpurl", "/plus"},
                   {"cfg_dbpwd", "secret"},
                   {"cfg_soft_lang", "utf-8"},
                   {"cfg_replacestr", "她妈|它妈|他妈|你妈|去死|贱人"}};
  return site;
}

PreviewPage home(const std::string& text, const Files& files, const SiteData& site) {
  PreviewRequest request;
  request.templatePath = "home.htm";
  request.templateBytes = text;
  return makePage(request, site, files.options());
}

// An include runs its tags in this page, so inc.htm prints an empty cmspath and the indexname.
// ismake="no" copies inc2.htm without running its tag, and a missing file prints a message naming
// it. phpurl gives "/plus" and typeid gives "0", and a var set then read gives 1. An unknown tag
// and the cfg_dbpwd global print nothing.
TEST(EngineCore, HomePageAsTheCmsWritesIt) {
  // Recorded from the CMS (PartView on the home page).
  Files files;
  files.files["/site/templets/default/inc.htm"] =
      "I{dede:global.cfg_cmspath/}[{dede:field.indexname/}]";
  files.files["/site/templets/default/inc2.htm"] = "R{dede:global.cfg_webname/}";
  const PreviewPage page = home(
      "H{dede:global.cfg_webname/}|{dede:include filename=\"inc.htm\"/}|"
      "{dede:include file=\"default/inc2.htm\" ismake=\"no\"/}|{dede:include "
      "filename=\"nope.htm\"/}|{dede:field.phpurl/}{dede:field name=\"typeid\"/}|{dede:var "
      "name=\"x\" value=\"1\"/}{dede:var name=\"x\"/}|{dede:nosuchtag/}|{dede:global "
      "name=\"cfg_dbpwd\"/}E",
      files, smallSite());
  EXPECT_EQ(page.page,
            "HTagwright Preview|I[主页]|R{dede:global.cfg_webname/}|无法在这个位置找到： "
            "nope.htm|/plus0|1||E");
}

TEST(EngineCore, WordsOfTheFilterBecomeStarsInEveryAssignedValue) {
  SiteData site = smallSite();
  site.settings["cfg_webname"] = "A他妈B";
  Files files;
  // A global is not assigned (no filter); a field is.
  const PreviewPage page = home("{dede:global.cfg_webname/}|{dede:field.indexname/}", files, site);
  // The global keeps its filtered word intact; the field holds no filtered word.
  EXPECT_EQ(page.page, "A他妈B|主页");
  site.settings["cfg_indexname"] = "x去死y贱人z";
  // Each filtered word becomes "***".
  EXPECT_EQ(home("{dede:field.indexname/}", files, site).page, "x***y***z");
}

TEST(EngineCore, AnIncludeOfItselfStopsThePage) {
  Files files;
  files.files["/site/templets/a.htm"] = "a{dede:include filename='b.htm'/}";
  files.files["/site/templets/b.htm"] = "b{dede:include filename='a.htm'/}";
  // a.htm and b.htm include each other. The page must end with a PageError naming a.htm instead of
  // recursing.
  try {
    home("{dede:include filename='a.htm'/}", files, smallSite());
    FAIL() << "no error";
  } catch (const PageError& error) {
    EXPECT_NE(error.message.find("a.htm"), std::string::npos) << error.message;
  }
}

TEST(EngineCore, AStockLibraryTheEngineLacksIsMarkedAndReported) {
  Files files;
  const PreviewPage page = home("x\n {dede:vote id='1'/}y", files, smallSite());
  EXPECT_EQ(page.page,
            "x\n <!-- tagwright: not rendered: {dede:vote id='1'/}: the engine does not run "
            "this tag library yet -->y");
  ASSERT_EQ(page.report.unrendered.size(), 1u);
  EXPECT_EQ(page.report.unrendered[0].line, 2u);
  EXPECT_EQ(page.report.unrendered[0].column, 2u);
  EXPECT_EQ(page.report.unrendered[0].file, "home.htm");
}

}  // namespace
}  // namespace tagwright::preview
