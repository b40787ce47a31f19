// arclist on a small site: the page the CMS writes for a template of many
// arclist tags, recorded from the CMS on the same content (arclist/).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "preview/preview_engine.h"

namespace tagwright::preview {
namespace {

// Reads a file of arclist/ under the test data folder. A file that cannot be opened gives an empty
// string, not an error.
std::string readData(const std::string& name) {
  std::ifstream in(std::string(TAGWRIGHT_PREVIEW_DATA) + "/arclist/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Columns News > Tech and Photos; five documents, one hidden (arcrank -1),
// one not made (ismake 0), one with colour and bold.
SiteData arclistSite() {
  SiteData site;
  site.settings = {{"cfg_cmspath", ""},
                   {"cfg_multi_site", "N"},
                   {"cfg_phpurl", "/plus"},
                   {"cfg_cli_time", "8"},
                   {"cfg_keyword_like", "N"},
                   {"cfg_soft_lang", "utf-8"},
                   {"cfg_basehost", "http://localhost"},
                   {"cfg_arcdir", "/a"},
                   {"cfg_rewrite", "N"},
                   {"cfg_memberurl", "/member"},
                   {"cfg_templeturl", "/templets"},
                   {"cfg_mainsite", ""},
                   {"cfg_df_style", "default"},
                   {"cfg_index_cache", "86400"}};
  // ensureTable takes the column names, and each row below must give its twenty values in this
  // order.
  Table& types = site.ensureTable(
      "arctype",
      {"id",          "reid",    "topid",       "sortrank", "typename", "typedir",  "isdefault",
       "defaultname", "issend",  "channeltype", "ispart",   "corank",   "namerule", "namerule2",
       "moresite",    "siteurl", "sitepath",    "ishidden", "cross",    "crossid"});
  // News and Tech use the dated document rule, and Photos uses "{typedir}/{aid}.html"; all three
  // share the list rule.
  const std::string rule = "{typedir}/{Y}/{M}{D}/{aid}.html",
                    listRule = "{typedir}/list_{tid}_{page}.html";
  // News (1) is a top column. Tech (2) has reid and topid 1, so it is News's son. Photos (3) is a
  // second top column and the only one with isdefault "0".
  types.rows = {
      {"1", "0", "0", "1", "News", "{cmspath}/a/news", "1", "index.html",
       "1", "1", "0", "0", rule,   listRule,           "0", "",
       "",  "0", "0", ""},
      {"2",    "1",
       "1",    "2",
       "Tech", "{cmspath}/a/news/tech",
       "1",    "index.html",
       "1",    "1",
       "0",    "0",
       rule,   listRule,
       "0",    "",
       "",     "0",
       "0",    ""},
      {"3",
       "0",
       "0",
       "3",
       "Photos",
       "{cmspath}/a/photos",
       "0",
       "index.html",
       "1",
       "1",
       "0",
       "0",
       "{typedir}/{aid}.html",
       listRule,
       "0",
       "",
       "",
       "0",
       "0",
       ""},
  };
  // Twenty-six columns; each row lists its values in this order.
  Table& arcs = site.ensureTable(
      "archives",
      {"id",       "typeid",  "sortrank",    "flag",       "ismake",   "channel",  "arcrank",
       "click",    "money",   "title",       "shorttitle", "color",    "writer",   "source",
       "litpic",   "pubdate", "senddate",    "mid",        "keywords", "lastpost", "scores",
       "goodpost", "badpost", "description", "filename",   "weight"});
  // Row 1 is in News with flags c and h. Row 2 is in Tech with colour #FF0000, flag b and a
  // litpic. Row 3 is in Photos with litpic "-". Row 4 has arcrank -1, and row 5 has ismake 0 and
  // the oldest sortrank. Titles and descriptions hold "<", ">", an apostrophe and Chinese text.
  arcs.rows = {
      {"1", "1",          "1644000000",        "c,h", "1",   "1", "0",
       "9", "0",          "Alpha news story",  "",    "",    "w", "s",
       "",  "1644000000", "1644000000",        "1",   "red", "0", "0",
       "0", "0",          "First <desc> text", "",    "3"},
      {"2",
       "2",
       "1644100000",
       "c,p,b",
       "1",
       "1",
       "0",
       "10",
       "0",
       "中文标题测试",
       "",
       "#FF0000",
       "w",
       "s",
       "/uploads/a.jpg",
       "1644100000",
       "1644100000",
       "2",
       "blue",
       "0",
       "0",
       "0",
       "0",
       "中文描述内容很长",
       "",
       "1"},
      {"3",          "3",          "1644200000", "p",        "1",
       "1",          "0",          "9",          "0",        "Gamma's <pic>",
       "",           "",           "w",          "s",        "-",
       "1644200000", "1644200000", "1",          "red,blue", "0",
       "0",          "0",          "0",          "",         "",
       "2"},
      {"4", "1", "1644300000", "h",          "1", "1", "-1", "50", "0", "Hidden", "", "", "w",
       "s", "",  "1644300000", "1644300000", "1", "",  "0",  "0",  "0", "0",      "", "", "0"},
      {"5", "2", "1643900000", "",           "0", "1",     "0", "2", "0", "Epsilon", "",  "", "w",
       "s", "",  "1643900000", "1643900000", "2", "green", "0", "0", "0", "0",       "e", "", "5"},
  };
  return site;
}

PreviewPage home(const std::string& text, const SiteData& site) {
  EngineOptions options;
  options.now = 1644494400;  // 2022-02-10 12:00:00 UTC
  options.templetsDir = "/site/templets";
  // Every file read fails, so any include in these templates is reported missing.
  options.readFile = [](const std::string&, std::string&) { return false; };
  PreviewRequest request;
  request.templatePath = "home.htm";
  request.templateBytes = text;
  return makePage(request, site, options);
}

TEST(LibArclist, EveryAttributeAsTheCmsWritesIt) {
  // Fields of a row (title/info cut, colour, bold, default picture, URLs),
  // typeid with sons and lists, notypeid, flag/att/noflag, orderby and
  // orderway, col with tablewidth, the default inner text, limit, idlist,
  // isweight, pagesize with tagid, keyword, subday, the hotart and coolart
  // names, type=image, near.
  const PreviewPage page = home(readData("attributes.htm"), arclistSite());
  // The whole page must match the recorded bytes, and no tag may have been fatal.
  EXPECT_EQ(page.page, readData("attributes.expected"));
  EXPECT_TRUE(page.report.fatal.empty());
}

TEST(LibArclist, WhatTheEngineCannotGiveIsMarkedAndWhatKillsThePageIsReported) {
  const SiteData site = arclistSite();
  // The engine does not give orderby rand. It marks the tag with an HTML comment and goes on
  // without a fatal note.
  const PreviewPage rand = home("{dede:arclist orderby='rand'}[field:id/]{/dede:arclist}", site);
  EXPECT_NE(rand.page.find("<!--"), std::string::npos) << rand.page;
  EXPECT_EQ(rand.report.fatal.size(), 0u);
  // An unknown orderway and a row that is no number each leave one fatal note.
  const PreviewPage way = home("{dede:arclist orderway='up'}[field:id/]{/dede:arclist}", site);
  EXPECT_EQ(way.report.fatal.size(), 1u);
  const PreviewPage limit = home("{dede:arclist row='x'}[field:id/]{/dede:arclist}", site);
  EXPECT_EQ(limit.report.fatal.size(), 1u);
  // A row count far past the rows ends with the rows.
  const PreviewPage many = home("{dede:arclist row='2000000000'}[field:id/],{/dede:arclist}", site);
  EXPECT_EQ(many.page, "3,\r\n2,\r\n1,\r\n5,\r\n");
}

}  // namespace
}  // namespace tagwright::preview
