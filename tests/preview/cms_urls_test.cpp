// The CMS's address helpers against what its PHP gives for the same
// arguments (recorded from channelunit.helper.php of V5.7.88).
#include "preview/cms_urls.h"

#include <gtest/gtest.h>

#include "preview/cms_date.h"

namespace tagwright::preview {
namespace {

// Settings the URL helpers read. cfg_cmspath fills {cmspath}, so "{cmspath}/a//news" becomes
// "/cms/a/news" with the doubled slash folded. cfg_phpurl starts the view.php and list.php links,
// and cfg_special with cfg_df_ext makes the "/special/arc-5.html" form. cfg_basehost starts
// absolute links once cfg_multi_site is "Y" and begins positionLink's Home link. cfg_cli_time is
// an hour offset, so myDate shows timestamp 0 as 08:00:00.
SiteData urlSite() {
  SiteData site;
  site.settings = {
      {"cfg_cmspath", "/cms"},   {"cfg_cli_time", "8"},       {"cfg_phpurl", "/plus"},
      {"cfg_plus_dir", "/plus"}, {"cfg_special", "/special"}, {"cfg_arcdir", "/a"},
      {"cfg_df_ext", ".html"},   {"cfg_multi_site", "N"},     {"cfg_basehost", "http://h.com"},
      {"cfg_typedir_df", "Y"},   {"cfg_df_style", "default"}, {"cfg_rewrite", "N"},
      {"cfg_arc_dirname", "Y"},  {"cfg_soft_lang", "utf-8"}};
  return site;
}

// GetFileName's arguments in the CMS's order, the rest left at their defaults.
FileUrlArgs file(std::string_view aid, std::string_view typeId, std::string_view timeTag,
                 std::string_view title, std::string_view isMake, std::string_view rank,
                 std::string_view nameRule, std::string_view typeDir, std::string_view money = "0",
                 std::string_view fileName = "") {
  // Only these ten fields are set here. moreSite, siteUrl and sitePath keep FileUrlArgs' defaults
  // until a test assigns them, as the multi-site document in TypeUrlOfEachKindOfColumn does.
  FileUrlArgs a;
  a.aid = aid;
  a.typeId = typeId;
  a.timeTag = timeTag;
  a.title = title;
  a.isMake = isMake;
  a.rank = rank;
  a.nameRule = nameRule;
  a.typeDir = typeDir;
  a.money = money;
  a.fileName = fileName;
  return a;
}

// GetTypeUrl's arguments in the CMS's order.
TypeUrlArgs type(std::string_view id, std::string_view dir, std::string_view isDefault,
                 std::string_view defaultName, std::string_view isPart, std::string_view rule,
                 std::string_view moreSite = "0", std::string_view siteUrl = "",
                 std::string_view sitePath = "") {
  // The list rule goes to nameRule2. Left at their defaults, moreSite "0" and the empty siteUrl
  // and sitePath make a column of the main site.
  TypeUrlArgs a;
  a.typeId = id;
  a.typeDir = dir;
  a.isDefault = isDefault;
  a.defaultName = defaultName;
  a.isPart = isPart;
  a.nameRule2 = rule;
  a.moreSite = moreSite;
  a.siteUrl = siteUrl;
  a.sitePath = sitePath;
  return a;
}

TEST(CmsUrls, FileNameFollowsTheRuleAsTheCmsDoes) {
  struct Case {
    FileUrlArgs args;
    const char* expected;
  };
  // The first four cases make static names, with {typedir}, {Y}, {M}, {D} and {aid} filled in as
  // in the first. With typeDir empty, the second case's "/cms/a" matches cfg_cmspath followed by
  // cfg_arcdir. Any one of these turns the link into cfg_phpurl + "/view.php?aid=5": a money above
  // "0", a rank other than "0", typeId "0" or isMake "-1". An empty rule gives the special-page
  // form, and timeTag "0" leaves {M} and {D} empty.
  const Case cases[] = {
      {file("5", "2", "1644494400", "T", "1", "0", "{typedir}/{Y}/{M}{D}/{aid}.html",
            "{cmspath}/a//news"),
       "/cms/a/news/2022/0210/5.html"},
      // a file name keeps the rule's folder
      {file("5", "2", "1644494400", "T", "1", "0", "{typedir}/{Y}/{M}{D}/{aid}.html", "", "0",
            "myfile"),
       "/cms/a/2022/0210/myfile.html"},
      {file("5", "2", "1644494400", "T", "1", "0", "{typedir}/{cc}.html", "/n"),
       "/n/021052022.html"},
      // index.html is dropped under cfg_arc_dirname
      {file("7", "2", "1644494400", "T", "1", "0", "{typedir}/{timestamp}_{aid}/index.html", "/n"),
       "/n/1644494400_7/"},
      {file("5", "2", "1644494400", "T", "1", "0", "{typedir}/{Y}.html", "/n", "0.5"),
       "/plus/view.php?aid=5"},
      {file("5", "2", "1644494400", "T", "1", "1", "{typedir}/{Y}.html", "/n"),
       "/plus/view.php?aid=5"},
      {file("5", "0", "1644494400", "T", "1", "0", "{typedir}/{Y}.html", "/n"),
       "/plus/view.php?aid=5"},
      {file("5", "2", "1644494400", "T", "-1", "0", "{typedir}/{Y}.html", "/n"),
       "/plus/view.php?aid=5"},
      {file("5", "2", "1644494400", "T", "1", "0", "", "/n"), "/special/arc-5.html"},
      {file("5", "2", "0", "T", "1", "0", "{typedir}/{Y}-{M}-{D}.html", "/n"),
       "/n/\xE6\x9A\x82\xE6\x97\xA0--.html"},
      {file("5", "2", "1644494400", "T", "1", "0", "a.html", "/n", "0", "x"), "/./x.html"},
      // a money text that is no number is compared as text, and is above "0"
      {file("5", "2", "-86401", "T", "1", "0", "{typedir}/{y}/{m}{d}.html", "/n", "abc"),
       "/plus/view.php?aid=5"},
  };
  const SiteData site = urlSite();
  for (const Case& c : cases) {
    // Streaming nameRule names the failing case, since every case shares aid 5 or 7.
    EXPECT_EQ(getFileName(site, c.args), c.expected) << c.args.nameRule;
  }
}

TEST(CmsUrls, PinyinRuleOfAsciiTitleAndUnsureOfChinese) {
  const SiteData site = urlSite();
  FileUrlArgs args =
      file("9", "2", "1644494400", " Hello, World! ", "1", "0", "{typedir}/{pinyin}.html", "/n");
  // getFileName fills this out-parameter when it cannot be sure of the name it made. The ASCII
  // title leaves it empty, so that name is exact.
  std::string unsure;
  // The expected name keeps the title's letters, has underscores in place of the punctuation and
  // spaces between them, and ends with the aid 9.
  EXPECT_EQ(getFileName(site, args, &unsure), "/n/Hello__World__9.html");
  EXPECT_TRUE(unsure.empty());
  args.title = "\xE4\xB8\xAD\xE6\x96\x87";
  // Only the note is checked here, not the name made from the Chinese characters. The note is not
  // cleared first, but the call before left it empty.
  getFileName(site, args, &unsure);
  EXPECT_FALSE(unsure.empty());
}

TEST(CmsUrls, TypeUrlOfEachKindOfColumn) {
  SiteData site = urlSite();
  // A list rule on a column that is not default: {tid} becomes 3, {page} becomes 1 and {cmspath}
  // expands to /cms.
  EXPECT_EQ(getTypeUrl(site, type("3", "{cmspath}/a//n", "0", "index.html", "0",
                                  "{typedir}/list_{tid}_{page}.html")),
            "/cms/a/n/list_3_1.html");
  // isDefault "1" links the folder itself, with a closing slash.
  EXPECT_EQ(getTypeUrl(site, type("3", "/a/n", "1", "index.html", "0", "")), "/a/n/");
  // isPart "1" links the folder's defaultName file.
  EXPECT_EQ(getTypeUrl(site, type("3", "/a/n", "0", "index.html", "1", "")), "/a/n/index.html");
  // isDefault "-1" falls back to the dynamic list.php link with the column id.
  EXPECT_EQ(getTypeUrl(site, type("3", "/a/n", "-1", "index.html", "0", "")),
            "/plus/list.php?tid=3");
  // isPart "2" returns typeDir untouched as the link.
  EXPECT_EQ(getTypeUrl(site, type("3", "http://x.com/go", "0", "index.html", "2", "")),
            "http://x.com/go");
  site.settings["cfg_multi_site"] = "Y";
  EXPECT_EQ(
      getTypeUrl(site, type("3", "/s/n", "1", "index.html", "0", "", "1", "http://s.com", "/s")),
      "http://s.com/n/");
  // A column of the main site gets cfg_basehost in front instead.
  EXPECT_EQ(getTypeUrl(site, type("3", "/a/n", "1", "index.html", "0", "", "0", "", "")),
            "http://h.com/a/n/");
  FileUrlArgs doc = file("5", "2", "1644494400", "T", "1", "0", "{typedir}/{aid}.html", "/s/n");
  doc.moreSite = "1";
  doc.siteUrl = "http://s.com";
  doc.sitePath = "/s";
  EXPECT_EQ(getFileUrl(site, doc), "http://s.com/n/5.html");
  // Multi-site is still on here. moreSite "0" puts cfg_basehost before the whole typeDir, so "/s"
  // is kept this time.
  doc.moreSite = "0";
  doc.siteUrl = "";
  EXPECT_EQ(getFileUrl(site, doc), "http://h.com/s/n/5.html");
}

TEST(CmsDate, GmdateLettersWithTheSiteClock) {
  const SiteData site = urlSite();
  // U shows 1644523200, which is 1644494400 plus 8 * 3600. The cfg_cli_time offset is added to the
  // timestamp and every letter then formats as GMT, so the hour reads 20.
  EXPECT_EQ(myDate(site, "D, d M Y H:i:s l N S w z W F n t L o y a A g G h U", 1644494400),
            "Thu, 10 Feb 2022 20:00:00 Thursday 4 th 4 40 06 February 2 28 0 2022 22 pm PM 8 20 "
            "08 1644523200");
  // Subtracting 8 * 3600 cancels the site offset, so the clock reads exactly midnight while c and
  // r show a zero offset. The escaped \\Y prints as a plain Y, and jS gives the day without a
  // leading zero plus its suffix.
  EXPECT_EQ(myDate(site, "jS \\Y B c r", 951782400 - 3600 * 8 + 86400 * 3),
            "3rd Y 041 2000-03-03T00:00:00+00:00 Fri, 03 Mar 2000 00:00:00 +0000");
  // An empty format falls back to a year-month-day hour:minute:second layout, and timestamp 0
  // shows the 8-hour offset.
  EXPECT_EQ(myDate(site, "", 0), "1970-01-01 08:00:00");
}

// Each row is a plain list of strings, so rows must give their values in the order of these eleven
// columns.
Table arctypeOf(std::vector<std::vector<std::string>> rows) {
  Table t;
  t.name = "arctype";
  t.columns = {"id",          "reid",      "typename", "typedir", "isdefault", "ispart",
               "defaultname", "namerule2", "moresite", "siteurl", "sitepath"};
  t.rows = std::move(rows);
  return t;
}

TEST(CmsUrls, TopColumnAndPositionThroughTheParents) {
  SiteData site = urlSite();
  site.settings["cfg_list_symbol"] = " > ";
  site.settings["cfg_indexname"] = "Home";
  site.settings["cfg_indexurl"] = "/";
  site.setTable(arctypeOf({
      {"1", "0", "News", "/news", "1", "0", "index.html", "", "0", "", ""},
      {"2", "1", "World", "/news/w", "0", "0", "index.html", "{typedir}/l_{tid}_{page}.html", "0",
       "", ""},
      {"3", "2", "Asia", "/news/w/a", "0", "1", "index.html", "", "0", "", ""},
      {"8", "9", "Loop", "/l", "1", "0", "", "", "0", "", ""},
      {"9", "8", "Pool", "/p", "1", "0", "", "", "0", "", ""},
  }));
  // Asia (3) climbs through World (2) to News (1), whose reid is "0".
  EXPECT_EQ(getTopId(site, "3"), "1");
  EXPECT_EQ(getTopId(site, "1"), "1");
  // An id without a row is returned unchanged. So is "03": ids are matched as text, so it does not
  // find row 3.
  EXPECT_EQ(getTopId(site, "77"), "77");
  EXPECT_EQ(getTopId(site, "03"), "03");
  // Rows 8 and 9 are each other's parent. The walk must end rather than loop, and only a non-empty
  // answer is checked.
  EXPECT_EQ(getTopId(site, "8").empty(), false);  // a loop of parents ends

  // Row indexes count from 0, so index 2 is Asia's row.
  const RowFields asia = rowFields(*site.table("arctype"), 2);
  // Each link follows the URL rules of its row: News is default, so "/news/"; World uses its list
  // rule with tid 2 and page 1; Asia is a cover, so its defaultName. Home is cfg_basehost +
  // cfg_indexurl, and cfg_list_symbol follows every link, the last one too.
  EXPECT_EQ(positionLink(site, "3", &asia, true),
            "<a href='http://h.com/'>Home</a> > <a href='/news/'>News</a> > <a "
            "href='/news/w/l_2_1.html'>World</a> > <a href='/news/w/a/index.html'>Asia</a> > ");
  // The plain form drops Home and the links, and puts the symbol only between names.
  EXPECT_EQ(positionLink(site, "3", &asia, false), "News > World > Asia");
  // Column "0" with no row gives Home alone, with no symbol.
  EXPECT_EQ(positionLink(site, "0", nullptr, true), "<a href='http://h.com/'>Home</a>");
  // An id with no row and no fields still adds one empty link after Home.
  EXPECT_EQ(positionLink(site, "5", nullptr, true),
            "<a href='http://h.com/'>Home</a> > <a href=''></a> > ");
  // Row index 3 is Loop (8), whose parents go round; the plain position must still return.
  const RowFields loop = rowFields(*site.table("arctype"), 3);
  EXPECT_FALSE(positionLink(site, "8", &loop, false).empty());
}

}  // namespace
}  // namespace tagwright::preview
