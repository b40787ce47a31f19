/*
 * Checks the generated sample site and the settings and schema code it depends on. The SampleSite
 * tests read sampleSite() table by table. They check that no column a tag sorts by has ties, that
 * every table and value has the shape the CMS schema and storedValue give, and that texts fit
 * their CHAR widths. They also check that archives, arctiny, arctype, channeltype, the addon
 * tables and the tag tables agree with each other. The SiteSettings tests feed sysconfig rows
 * through setSysconfig and setStyle and read the derived globals back through setting(). The
 * CmsSchema tests pin storedValue's MySQL-like coercion and the defaults and types that
 * findCmsTable reports.
 */
#include "preview/sample_site.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "charset/charset.h"
#include "preview/cms_schema.h"
#include "preview/site_settings.h"

namespace tagwright::preview {
namespace {

// Throws instead of returning null, so a missing table fails the test with the table's name rather
// than dereferencing a null pointer.
const Table& tableOf(const SiteData& site, std::string_view name) {
  const Table* table = site.table(name);
  if (!table) throw std::runtime_error("no table " + std::string(name));
  return *table;
}

// MySQL and SQLite order rows of equal keys differently: no column a tag
// sorts by may hold a value twice.
TEST(SampleSite, NoTwoRowsTieInAColumnATagSortsBy) {
  const SiteData site = sampleSite();
  // For each table, the columns that tags order by. Every value in these columns must be non-empty
  // and must occur once, so the row order does not depend on the database engine.
  const std::map<std::string_view, std::vector<std::string_view>> sortColumns = {
      {"archives",
       {"id", "sortrank", "pubdate", "senddate", "click", "goodpost", "badpost", "scores",
        "lastpost", "weight"}},
      {"arctiny", {"id", "sortrank", "senddate"}},
      {"arctype", {"id", "sortrank"}},
      {"tagindex", {"id", "count", "total", "weekcc", "monthcc", "addtime"}},
      {"flink", {"id", "sortrank", "dtime"}},
      {"search_keywords", {"aid", "count", "lasttime"}},
      {"feedback", {"id", "dtime"}},
      {"sgpage", {"aid", "uptime"}},
      {"keywords", {"aid", "rank"}},
  };
  for (const auto& [name, columns] : sortColumns) {
    const Table& table = tableOf(site, name);
    // At least two rows are needed for a tie to be possible at all, so a near-empty table cannot
    // pass by default.
    ASSERT_GE(table.rows.size(), 2u) << name;
    for (std::string_view column : columns) {
      std::set<std::string_view> seen;
      // One set per column: a value may repeat across different columns, just not within one.
      for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const std::string_view value = table.value(r, column);
        EXPECT_FALSE(value.empty()) << name << "." << column;
        EXPECT_TRUE(seen.insert(value).second) << name << "." << column << " ties at " << value;
      }
    }
  }
}

TEST(SampleSite, TablesHaveTheSchemasColumnsAndFullRows) {
  // Every table must be a known CMS table, with its columns in schema order and every row as wide
  // as the column list.
  const SiteData site = sampleSite();
  for (const Table& table : site.tables()) {
    const SchemaTable* schema = findCmsTable(table.name);
    ASSERT_NE(schema, nullptr) << table.name;
    EXPECT_EQ(table.columns, schema->columnNames()) << table.name;
    for (const auto& row : table.rows) ASSERT_EQ(row.size(), table.columns.size()) << table.name;
    // Values fit their columns as MySQL would store them.
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
      const SchemaColumn* column = schema->column(table.columns[c]);
      for (const auto& row : table.rows) {
        // storedValue must hand each value back unchanged, which means the sample already holds
        // what MySQL would store, for example "7" and not "007" in an integer column.
        EXPECT_EQ(storedValue(row[c], column->type, column->setMembers), row[c])
            << table.name << "." << table.columns[c];
      }
    }
  }
}

// CHAR(n) columns hold n characters; MySQL cuts what is longer.
TEST(SampleSite, ArticleTextsFitTheirColumns) {
  const SiteData site = sampleSite();
  const Table& archives = tableOf(site, "archives");
  // Widths are in characters, not bytes. countCharacters with utf8 counts code points, so a
  // 60-character Chinese title can take far more than 60 bytes.
  const std::pair<std::string_view, std::size_t> widths[] = {
      {"title", 60},    {"shorttitle", 36}, {"writer", 20},       {"source", 30},
      {"keywords", 30}, {"litpic", 100},    {"description", 255}, {"filename", 40}};
  for (std::size_t r = 0; r < archives.rows.size(); ++r) {
    for (const auto& [column, width] : widths) {
      const std::string_view value = archives.value(r, column);
      EXPECT_TRUE(charset::isValidUtf8(value));
      EXPECT_LE(charset::countCharacters(value, charset::Charset::utf8), width)
          << column << " of article " << archives.value(r, "id");
    }
  }
}

TEST(SampleSite, ArticlesAgreeWithTheirColumnsIndexAndAddonRows) {
  const SiteData site = sampleSite();
  const Table& archives = tableOf(site, "archives");
  const Table& arctiny = tableOf(site, "arctiny");
  const Table& arctype = tableOf(site, "arctype");
  const Table& channeltype = tableOf(site, "channeltype");
  // At least 30 articles are required, which gives the list and paging tags enough rows to work
  // on.
  ASSERT_GE(archives.rows.size(), 30u);
  // arctiny indexes the archives first, then the single-table notices.
  ASSERT_GE(arctiny.rows.size(), archives.rows.size());
  std::map<std::string, std::size_t> columnRow;
  // Maps each arctype id (column 0) to its row index so that an article's typeid can be looked up
  // directly.
  for (std::size_t r = 0; r < arctype.rows.size(); ++r) columnRow[arctype.rows[r][0]] = r;
  std::set<std::string> channelsUsed;
  int pagedBodies = 0;
  for (std::size_t r = 0; r < archives.rows.size(); ++r) {
    const std::string id(archives.value(r, "id"));
    for (std::string_view column : {"id", "typeid", "arcrank", "channel", "senddate", "sortrank"}) {
      EXPECT_EQ(arctiny.value(r, column), archives.value(r, column)) << id << " " << column;
    }
    const auto type = columnRow.find(std::string(archives.value(r, "typeid")));
    ASSERT_NE(type, columnRow.end()) << id;
    // The message treats ispart "0" as a column that is not a cover, and each article must sit in
    // such a column.
    EXPECT_EQ(arctype.value(type->second, "ispart"), "0") << "article " << id << " in a cover";
    EXPECT_EQ(arctype.value(type->second, "channeltype"), archives.value(r, "channel")) << id;
    // The flag SET as MySQL stores it, with p exactly when there is a thumbnail.
    const std::string_view flag = archives.value(r, "flag");
    // Read as a SET column with these eight members: it must already be in declared member order,
    // with no duplicates or unknown letters.
    EXPECT_EQ(storedValue(flag, ColumnType{0, false, true}, "c,h,p,f,s,j,a,b"), flag) << id;
    EXPECT_EQ(flag.find('p') != std::string_view::npos, !archives.value(r, "litpic").empty()) << id;
    // The channel's addon table holds the article's row.
    std::string addtable;
    for (std::size_t c = 0; c < channeltype.rows.size(); ++c) {
      if (channeltype.value(c, "id") == archives.value(r, "channel")) {
        // addtable holds the prefixed name. Stripping site.prefix gives the table key, so with
        // prefix "dede_" the value "dede_addonarticle" becomes "addonarticle".
        addtable = std::string(channeltype.value(c, "addtable")).substr(site.prefix.size());
      }
    }
    channelsUsed.insert(addtable);
    const Table& addon = tableOf(site, addtable);
    bool found = false;
    for (std::size_t a = 0; a < addon.rows.size(); ++a) {
      if (addon.value(a, "aid") != id) continue;
      found = true;
      EXPECT_EQ(addon.value(a, "typeid"), archives.value(r, "typeid"));
      const std::string_view body = addon.value(a, "body");
      // Counts bodies that carry the page-break marker; exactly one article is expected to be
      // split into pages.
      if (body.find("#p#分页标题#e#") != std::string_view::npos) ++pagedBodies;
      if (addtable == "addonimages") {
        // Image sets must start with the pagestyle tag and hold at least one img entry with a
        // ddimg attribute.
        EXPECT_EQ(addon.value(a, "imgurls").find("{dede:pagestyle"), 0u) << id;
        EXPECT_NE(addon.value(a, "imgurls").find("{dede:img ddimg='"), std::string_view::npos);
      }
    }
    EXPECT_TRUE(found) << "no addon row for " << id;
  }
  // Exactly the article and image channels are used, so both addon tables are exercised and no
  // other addon table is.
  EXPECT_EQ(channelsUsed, (std::set<std::string>{"addonarticle", "addonimages"}));
  EXPECT_EQ(pagedBodies, 1);
}

// The rest of arctiny are the notices of column 12, a channel of one table
// (addoninfos): each there with the same column, rank, channel and date.
TEST(SampleSite, SingleTableNoticesAreIndexedAndInTheirColumn) {
  const SiteData site = sampleSite();
  const Table& archives = tableOf(site, "archives");
  const Table& arctiny = tableOf(site, "arctiny");
  const Table& infos = tableOf(site, "addoninfos");
  // The notices fill the arctiny rows after the articles: notice k sits at index
  // archives.rows.size() + k.
  ASSERT_EQ(arctiny.rows.size(), archives.rows.size() + infos.rows.size());
  ASSERT_GE(infos.rows.size(), 5u);
  std::set<std::string> clicks, dates;
  for (std::size_t k = 0; k < infos.rows.size(); ++k) {
    const std::size_t t = archives.rows.size() + k;
    const std::string id(infos.value(k, "aid"));
    EXPECT_EQ(arctiny.value(t, "id"), id);
    for (std::string_view column : {"typeid", "arcrank", "channel", "senddate"}) {
      EXPECT_EQ(arctiny.value(t, column), infos.value(k, column)) << id << " " << column;
    }
    EXPECT_EQ(infos.value(k, "typeid"), "12");
    EXPECT_EQ(infos.value(k, "channel"), "-8");
    const std::string_view flag = infos.value(k, "flag");
    // The thumbnail rule for the flag column applies to notices just as it does to articles.
    EXPECT_EQ(flag.find('p') != std::string_view::npos, !infos.value(k, "litpic").empty()) << id;
    clicks.insert(std::string(infos.value(k, "click")));
    dates.insert(std::string(infos.value(k, "senddate")));
  }
  // No ties in the columns arclistsg sorts by.
  EXPECT_EQ(clicks.size(), infos.rows.size());
  // With distinct click counts and send dates, the order of notices sorted by either column is
  // fixed.
  EXPECT_EQ(dates.size(), infos.rows.size());
}

TEST(SampleSite, TagsCountTheirArticles) {
  const SiteData site = sampleSite();
  const Table& tagindex = tableOf(site, "tagindex");
  const Table& taglist = tableOf(site, "taglist");
  std::set<std::string_view> articles;
  // Column 0 of archives is taken as the article id.
  for (const auto& row : tableOf(site, "archives").rows) articles.insert(row[0]);
  std::map<std::string_view, int> counted;
  for (std::size_t r = 0; r < taglist.rows.size(); ++r) {
    // Counts the taglist rows for each tag id, and each row must point at an existing article.
    ++counted[taglist.value(r, "tid")];
    EXPECT_EQ(articles.count(taglist.value(r, "aid")), 1u);
  }
  for (std::size_t r = 0; r < tagindex.rows.size(); ++r) {
    // A tag with no taglist rows reads 0, because operator[] inserts zero, so its total must then
    // be "0".
    EXPECT_EQ(std::to_string(counted[tagindex.value(r, "id")]), tagindex.value(r, "total"));
  }
}

// The globals a default install's pages see, and the sample's own.
TEST(SampleSite, SettingsAreADefaultInstallsWithTheSamplesName) {
  const SiteData site = sampleSite();
  // Names whose values are derived (skin, URLs, directories) check the derivation from cfg_cmspath
  // and cfg_df_style as well as the stored rows.
  const std::pair<std::string_view, std::string_view> expected[] = {
      {"cfg_webname", "知行示例站"},
      {"cfg_basehost", "http://localhost"},
      {"cfg_cmspath", ""},
      {"cfg_indexurl", "/"},
      {"cfg_df_style", "default"},
      {"cfg_templets_dir", "/templets"},
      {"cfg_templets_skin", "/templets/default"},
      {"cfg_templeturl", "/templets"},
      {"cfg_cmsurl", ""},
      {"cfg_mainsite", ""},
      {"cfg_phpurl", "/plus"},
      {"cfg_dataurl", "/data"},
      {"cfg_memberurl", "/member"},
      {"cfg_mobileurl", "/m"},
      {"cfg_medias_dir", "/uploads"},
      {"cfg_image_dir", "/uploads/allimg"},
      {"cfg_soft_lang", "utf-8"},
      {"cfg_cli_time", "8"},
      {"cfg_index_cache", "86400"},
      {"cfg_keyword_replace", "Y"},
      {"cfg_list_symbol", " > "},
      {"cfg_adminemail", "desdev@vip.qq.com"},  // smtp's address wins
      {"cfg_disable_tags", "php"},
      {"cfg_dbprefix", "dede_"},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(site.setting(name), value) << name;
}

using SettingRows = std::vector<std::pair<std::string_view, std::string_view>>;

// Starts from an empty SiteData and applies the rows in order, so each value derives from these
// rows alone.
SiteData siteWith(const SettingRows& rows) {
  SiteData site;
  for (const auto& [name, value] : rows) setSysconfig(site, name, value);
  return site;
}

TEST(SiteSettings, DerivedAsCommonIncPhpDoes) {
  struct Case {
    SettingRows rows;
    std::string_view name, value;
  };
  // Examples: "dede/" becomes "/dede" (a leading slash is added, a trailing one dropped), and "/"
  // becomes empty. With multi-site on, skin and mainsite take basehost as their prefix. A df_style
  // of "0" falls back to default. An empty number reads "0". The webname loses its single quote
  // and two backslashes become one. A cfg_timeout_exit of 30 becomes 999999999 while 3600 stays.
  // An empty save type becomes "Ymd". Names the code does not know are kept as given.
  const Case cases[] = {
      {{{"cfg_cmspath", "dede/"}}, "cfg_cmspath", "/dede"},
      {{{"cfg_cmspath", "//dede//"}}, "cfg_cmsurl", "/dede"},
      {{{"cfg_cmspath", "/"}}, "cfg_cmspath", ""},
      {{{"cfg_cmspath", "dede"}}, "cfg_templets_skin", "/dede/templets/default"},
      {{{"cfg_cmspath", "dede"}}, "cfg_medias_dir", "/dede/uploads"},
      {{{"cfg_cmspath", "dede"}}, "cfg_phpurl", "/dede/plus"},
      {{{"cfg_multi_site", "Y"}, {"cfg_basehost", "http://a.example"}},
       "cfg_templets_skin",
       "http://a.example/templets/default"},
      {{{"cfg_multi_site", "Y"}, {"cfg_basehost", "http://a.example"}},
       "cfg_mainsite",
       "http://a.example"},
      {{{"cfg_df_style", "0"}}, "cfg_templets_skin", "/templets/default"},
      {{{"cfg_df_style", "blue"}}, "cfg_templets_skin", "/templets/blue"},
      {{{"cfg_ddimg_width", ""}}, "cfg_ddimg_width", "0"},  // an empty number
      {{{"cfg_webname", "Tom's \\\\ site"}}, "cfg_webname", "Toms \\ site"},
      {{{"cfg_timeout_exit", "30"}}, "cfg_timeout_exit", "999999999"},
      {{{"cfg_timeout_exit", "3600"}}, "cfg_timeout_exit", "3600"},
      {{{"cfg_sendmail_bysmtp", "N"}}, "cfg_adminemail", "admin@example.com"},
      {{{"cfg_addon_savetype", ""}}, "cfg_addon_savetype", "Ymd"},
      {{{"cfg_ftp_mkdir", "Y"}}, "cfg_dir_purview", "0755"},
      {{{"cfg_my_own", "x"}}, "cfg_my_own", "x"},
  };
  for (const Case& c : cases) {
    const SiteData site = siteWith(c.rows);
    // The failure message names only the first row's value, which is enough because most cases
    // have one row.
    EXPECT_EQ(site.setting(c.name), c.value) << c.name << " from " << c.rows.front().second;
  }
}

TEST(SiteSettings, StyleAndRowsAreKeptInTheSysconfigTable) {
  // setStyle rewrites cfg_df_style and the skin follows it, so derived settings are recomputed
  // after each change.
  SiteData site = sampleSite();
  setStyle(site, "mystyle");
  EXPECT_EQ(site.setting("cfg_templets_skin"), "/templets/mystyle");
  setSysconfig(site, "cfg_webname", "Other");
  EXPECT_EQ(site.setting("cfg_webname"), "Other");
  const Table& sysconfig = tableOf(site, "sysconfig");
  // Setting an existing name must overwrite its sysconfig row, not append a second one.
  int webnames = 0;
  for (std::size_t r = 0; r < sysconfig.rows.size(); ++r) {
    if (sysconfig.value(r, "varname") == "cfg_webname") ++webnames;
    if (sysconfig.value(r, "varname") == "cfg_df_style") {
      // The restyled row keeps its existing aid; only its value changes.
      EXPECT_EQ(sysconfig.value(r, "aid"), "24");
      EXPECT_EQ(sysconfig.value(r, "value"), "mystyle");
    }
  }
  EXPECT_EQ(webnames, 1);
}

TEST(CmsSchema, StoredValuesAsMysqlStoresThem) {
  // The first field is the integer width in bytes, as the clamps show (70000 into two signed bytes
  // gives 32767). The second marks unsigned and the third a SET. text{} is a column that is not an
  // integer.
  const ColumnType s2{2, false}, u2{2, true}, u4{4, true}, s4{4, false}, set{0, false, true};
  const ColumnType text{};
  constexpr std::string_view kFlags = "c,h,p,f,s,j,a,b";
  struct Case {
    std::string_view value;
    ColumnType type;
    std::string_view expected;
    std::string_view members = {};
  };
  // Integers read a leading number, so " 12abc" gives 12 and "abc" gives 0. Halves round away from
  // zero (2.5 gives 3, -2.5 gives -3). Exponents are honoured (1.5e1 gives 15). Out-of-range
  // values clamp to the type's bounds, and negatives clamp to 0 when unsigned. SET values are
  // trimmed, lowercased, deduplicated, put in member order and cleared of unknown members. Text is
  // kept byte for byte.
  const Case cases[] = {
      {"", s4, "0"},
      {"abc", s4, "0"},
      {" 12abc", s4, "12"},
      {"007", s4, "7"},
      {"+5", s4, "5"},
      {"2.5", s4, "3"},
      {"-2.5", s4, "-3"},
      {"2.49", s4, "2"},
      {".6", s4, "1"},
      {"-5", u4, "0"},
      {"-0", s4, "0"},
      {"70000", s2, "32767"},
      {"-70000", s2, "-32768"},
      {"70000", u2, "65535"},
      {"1e3", s4, "1000"},
      {"1.5e1", s4, "15"},
      {"99999999999999999999999", u4, "4294967295"},
      {"-99999999999999999999999", s4, "-2147483648"},
      {"h,c,x", set, "c,h", kFlags},
      {"H", set, "h", kFlags},
      {"", set, "", kFlags},
      {" b , a,a", set, "a,b", "a,b"},
      {" 007 ", text, " 007 "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(storedValue(c.value, c.type, c.members), c.expected) << "'" << c.value << "'";
  }
}

TEST(CmsSchema, DefaultsOfTheColumnsTheCmsLeavesOut) {
  const SchemaTable* arctype = findCmsTable("arctype");
  ASSERT_NE(arctype, nullptr);
  // Defaults for arctype columns that inserts leave out; previews that read these columns see
  // these values.
  EXPECT_EQ(arctype->column("sortrank")->defaultValue, "50");
  EXPECT_EQ(arctype->column("defaultname")->defaultValue, "index.html");
  EXPECT_EQ(arctype->column("maxpage")->defaultValue, "-1");
  EXPECT_TRUE(arctype->column("id")->type.isUnsigned);
  EXPECT_FALSE(arctype->column("typename")->type.isInteger());
  const SchemaTable* archives = findCmsTable("archives");
  ASSERT_NE(archives, nullptr);
  // archives has 32 columns; the schema-shape test above compares the sample rows against this
  // list.
  EXPECT_EQ(archives->columnNames().size(), 32u);
  EXPECT_TRUE(archives->column("flag")->type.isSet);
  EXPECT_EQ(archives->column("voteid")->defaultValue, "0");  // NOT NULL without a default
  EXPECT_EQ(findCmsTable("nosuch"), nullptr);
  // An unknown name gives no schema table and an empty table with no columns, rather than an
  // error.
  EXPECT_TRUE(emptyCmsTable("nosuch").columns.empty());
}

}  // namespace
}  // namespace tagwright::preview
