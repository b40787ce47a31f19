/*
 * Tests reading the CMS's database dumps into SiteData and writing them out. Text from
 * writeSiteDump reads back through readSiteDumpText with the same columns, rows and settings.
 * readSiteDump takes either a single mysqldump file or a backup folder of structure and volume
 * files, and literals are read as MySQL reads them. Most reads start from sampleSite(), so tables
 * and settings a dump leaves out keep the sample's. Unreadable input throws DumpError naming the
 * file and, where there is one, the line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "preview/sample_site.h"
#include "preview/site_settings.h"
#include "preview/sql_dump_reader.h"
#include "preview/sql_dump_writer.h"

namespace tagwright::preview {
namespace {

// Folder of dump fixtures, rooted at the TAGWRIGHT_PREVIEW_DATA macro.
const std::string kDumps = std::string(TAGWRIGHT_PREVIEW_DATA) + "/dumps";

// Throws instead of returning null, so a missing table ends the test with its name rather than a
// null dereference.
const Table& tableOf(const SiteData& site, std::string_view name) {
  const Table* table = site.table(name);
  if (!table) throw std::runtime_error("no table " + std::string(name));
  return *table;
}

// The value of `column` in the row whose first column is `key`.
std::string_view cell(const Table& table, std::string_view key, std::string_view column) {
  // Scans the first column linearly and the first match wins. value() gives an empty string for a
  // column the table lacks.
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    if (table.rows[r][0] == key) return table.value(r, column);
  }
  // No expected value uses this marker, so a missing row fails instead of passing as an empty
  // value.
  return "(no row)";
}

std::vector<std::string> firstColumn(const Table& table) {
  std::vector<std::string> keys;
  for (const auto& row : table.rows) keys.push_back(row.at(0));
  return keys;
}

// The site is a by-value copy that defaults to a fresh sample, so each call reads over its own
// data. Errors name "test.sql".
SiteData readText(std::string_view sql, SiteData site = sampleSite()) {
  readSiteDumpText(sql, "test.sql", site);
  return site;
}

// A temporary folder, removed with its files.
class TempFolder {
 public:
  TempFolder() {
    path_ = std::filesystem::temp_directory_path() /
            ("tagwright-dump-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path_);
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string write(const std::string& name, std::string_view bytes) const {
    const std::filesystem::path file = path_ / name;
    // Binary mode writes "\r\n" and every other byte as given. The temporary stream closes at the
    // end of the statement, so the file is complete before its path is returned.
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

TEST(SqlDump, TheSampleRoundTripsThroughItsDump) {
  SiteData original = sampleSite();
  // Values every escape of the writer must carry.
  Table& flink = *original.table("flink");
  std::vector<std::string>& odd = flink.addRow();
  // Copying the first row keeps every other column a valid value; only the id and two text columns
  // change.
  odd = flink.rows.front();
  odd[0] = "99";
  // The length 15 covers the 14 written characters plus the literal's terminating NUL, so the
  // value holds an embedded NUL and also ends with one. Quotes, a backslash, CR, LF and 0x1A sit
  // among them.
  odd[2] = std::string("a'b\\c\"d\r\n\x1a e\0f", 15);
  // Bytes above ASCII next to doubled quotes, which must come back unchanged.
  odd[3] = "\xF0\x9F\x98\x80 ''";

  SiteData read;  // nothing to fall back on: every table comes from the dump
  readSiteDumpText(writeSiteDump(original), "sample.sql", read);
  for (const Table& table : original.tables()) {
    if (table.rows.empty()) continue;  // a dump holds no empty table
    const Table* copy = read.table(table.name);
    ASSERT_NE(copy, nullptr) << table.name;
    EXPECT_EQ(copy->columns, table.columns) << table.name;
    EXPECT_EQ(copy->rows, table.rows) << table.name;
  }
  // Settings survive the round trip as well.
  EXPECT_EQ(read.settings, original.settings);
  EXPECT_EQ(read.prefix, "dede_");
}

// Only settings that differ from a default install are written. cfg_arcdir, set to the default's
// own value, is left out, as is cfg_indexurl, while the new cfg_tw_extra goes in.
TEST(SqlDump, SettingsGoAsTheRowsThatDifferFromADefaultInstall) {
  SiteData site = sampleSite();
  setSysconfig(site, "cfg_arcdir", "/a");  // a default install's own value
  setSysconfig(site, "cfg_tw_extra", "yes");
  const std::string sql = writeSiteDump(site);
  EXPECT_NE(sql.find("'cfg_webname'"), std::string::npos);
  EXPECT_NE(sql.find("'cfg_beian'"), std::string::npos);
  EXPECT_NE(sql.find("'cfg_tw_extra'"), std::string::npos);
  EXPECT_EQ(sql.find("'cfg_arcdir'"), std::string::npos);
  EXPECT_EQ(sql.find("'cfg_indexurl'"), std::string::npos);

  SiteData bare;  // no sysconfig table: the name still goes
  bare.settings["cfg_webname"] = "Bare";
  const std::string bareSql = writeSiteDump(bare);
  EXPECT_NE(bareSql.find("INSERT INTO `dede_sysconfig`"), std::string::npos);
  // The rest of the tuple comes from the writer, since bare has no sysconfig row to copy it from.
  EXPECT_NE(bareSql.find("(7,'cfg_webname','',1,'string','Bare')"), std::string::npos) << bareSql;
}

// The dump's tables use the prefix cms_, which the reader takes as site.prefix.
TEST(SqlDump, ReadsAMysqldumpOfASiteWithItsOwnPrefix) {
  SiteData site = sampleSite();
  readSiteDump(kDumps + "/mysqldump_cms.sql", site);
  EXPECT_EQ(site.prefix, "cms_");

  // CREATE TABLE names the columns, the site's own among them.
  const Table& arctype = tableOf(site, "arctype");
  EXPECT_EQ(arctype.columns,
            (std::vector<std::string>{"id", "reid", "sortrank", "typename", "typedir", "ispart",
                                      "channeltype", "typenameen"}));
  EXPECT_EQ(firstColumn(arctype), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(cell(arctype, "2", "typename"), "茶具");
  EXPECT_EQ(cell(arctype, "2", "typenameen"), "Tea sets");

  const Table& archives = tableOf(site, "archives");
  EXPECT_EQ(firstColumn(archives), (std::vector<std::string>{"1", "2", "3"}));
  // The quote, double quotes, backslash and newline come back as bytes, with the dump's escapes
  // undone.
  EXPECT_EQ(cell(archives, "1", "title"), "It's a \"tea\" set\\ok\n");
  EXPECT_EQ(cell(archives, "1", "flag"), "c,h");  // as MySQL stores the SET
  EXPECT_EQ(cell(archives, "2", "flag"), "");     // NULL
  EXPECT_EQ(cell(archives, "3", "flag"), "p,b");
  EXPECT_EQ(cell(archives, "3", "click"), "0");  // '' in an integer column
  EXPECT_EQ(cell(archives, "3", "pubdate"), "0");
  EXPECT_EQ(cell(archives, "3", "voteid"), "0");  // NOT NULL without a default

  // No CREATE TABLE: the CMS's own columns.
  const Table& addon = tableOf(site, "addonarticle");
  EXPECT_EQ(cell(addon, "1", "body"), "<p>first\r\nline</p>");
  EXPECT_EQ(cell(addon, "2", "body"), "<p>hex body</p>");
  EXPECT_EQ(cell(addon, "2", "userip"), "10.0.0.1");

  // Created and left empty: the site has no links.
  EXPECT_TRUE(tableOf(site, "flink").rows.empty());
  // Not in the dump: the sample's.
  EXPECT_EQ(tableOf(site, "tagindex").rows.size(), sampleSite().table("tagindex")->rows.size());
  // The models kept from the sample name their tables with the site's prefix.
  EXPECT_EQ(cell(tableOf(site, "channeltype"), "1", "addtable"), "cms_addonarticle");

  // These are the dump's values, laid over the sample's settings; cfg_dbprefix matches the prefix
  // the tables used.
  EXPECT_EQ(site.setting("cfg_webname"), "茶香小铺");
  EXPECT_EQ(site.setting("cfg_cmspath"), "/shop");
  EXPECT_EQ(site.setting("cfg_templets_skin"), "/shop/templets/default");
  EXPECT_EQ(site.setting("cfg_phpurl"), "/shop/plus");
  EXPECT_EQ(site.setting("cfg_beian"), sampleSite().setting("cfg_beian"));  // merged, not replaced
  EXPECT_EQ(site.setting("cfg_dbprefix"), "cms_");
}

// In a V5.7.88 backup folder the structure file sets the columns, so arctype has exactly the five
// it declares.
TEST(SqlDump, ReadsABackupFolderOfV5788WithItsStructureFirst) {
  SiteData site = sampleSite();
  readSiteDump(kDumps + "/backup_v5788", site);
  EXPECT_EQ(site.prefix, "dede_");
  const Table& arctype = tableOf(site, "arctype");
  EXPECT_EQ(arctype.columns,
            (std::vector<std::string>{"id", "reid", "typename", "typedir", "ispart"}));
  EXPECT_EQ(firstColumn(arctype), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(cell(arctype, "2", "typename"), "店主's 日记");
  EXPECT_EQ(cell(tableOf(site, "mytag"), "1", "normbody"), "<p>营业时间\r\n9:00-18:00</p>");
  // archives is not in this backup, so it keeps the sample's rows.
  EXPECT_EQ(tableOf(site, "archives").rows.size(), sampleSite().table("archives")->rows.size());
}

// The three archives rows come from the volumes in order, giving ids 11, 12 and 13.
TEST(SqlDump, ReadsABackupFolderOfV57InTheOrderOfItsVolumes) {
  SiteData site = sampleSite();
  readSiteDump(kDumps + "/backup_v57", site);
  const Table& archives = tableOf(site, "archives");
  EXPECT_EQ(firstColumn(archives), (std::vector<std::string>{"11", "12", "13"}));
  EXPECT_EQ(cell(archives, "12", "title"), "第二卷的文档");
  EXPECT_EQ(cell(archives, "11", "flag"), "c,h");
}

// Columns the list omits take the schema's defaults (sortrank 50, defaultname index.html). An
// unknown column is appended after the schema's, and #@__ resolves to the site's prefix, dede_.
TEST(SqlDump, ColumnListsTakeDefaultsAndTheCmsPrefixStandsForTheSites) {
  const SiteData site = readText(
      "INSERT INTO `#@__arctype` (`id`,`typename`,`mycolumn`) VALUES (5,'Five','mine');\n"
      "INSERT INTO #@__archives (id, flag, click, title) VALUES (1, 'b,a,h,c', '', 'x');\n"
      "INSERT INTO `#@__sysconfig` (`varname`,`value`) VALUES ('cfg_ddimg_width','');\n");
  EXPECT_EQ(site.prefix, "dede_");
  const Table& arctype = tableOf(site, "arctype");
  EXPECT_EQ(arctype.columns.back(), "mycolumn");
  EXPECT_EQ(cell(arctype, "5", "sortrank"), "50");
  EXPECT_EQ(cell(arctype, "5", "defaultname"), "index.html");
  EXPECT_EQ(cell(arctype, "5", "mycolumn"), "mine");
  // The SET value 'b,a,h,c' comes back in the column's member order, c,h,a,b, and '' in the
  // integer click column reads as 0.
  EXPECT_EQ(cell(tableOf(site, "archives"), "1", "flag"), "c,h,a,b");
  EXPECT_EQ(cell(tableOf(site, "archives"), "1", "click"), "0");
  // The row keeps its type (number) where the INSERT gave none.
  EXPECT_EQ(site.setting("cfg_ddimg_width"), "0");
  EXPECT_EQ(site.setting("cfg_webname"), "知行示例站");
}

TEST(SqlDump, LiteralsAsMysqlReadsThem) {
  // The versioned-comment statement does not stop the read.
  const SiteData site = readText(
      "/*!40101 SET NAMES utf8 */;\n"
      "INSERT INTO dede_flink (id, url) VALUES (1, 'a''b'), (2, \"d\\\"q\"), (3, 'x\\%y'),\n"
      "(4, _utf8mb4'u'), (5, X'414243'), (6, 0x616263), (7, NULL), (8, 'tab\\there'),\n"
      "(9, N'n'), (10, -1.50), (11, 'a' /* a comment */), (12, TRUE), (13, 'a\\qb'),\n"
      "(14, +7), (15, _binary 0x41), (16, 'x\\0y') -- the last row\n;");
  const Table& flink = tableOf(site, "flink");
  // '' inside a string is one quote. \% keeps its backslash while an unknown escape such as \q
  // drops it. Hex literals become their bytes, charset introducers and N are dropped, NULL reads
  // as empty and TRUE as 1, +7 reads as 7, and -1.50 stays as written.
  const std::pair<std::string_view, std::string_view> expected[] = {
      {"1", "a'b"}, {"2", "d\"q"}, {"3", "x\\%y"},     {"4", "u"},  {"5", "ABC"},
      {"6", "abc"}, {"7", ""},     {"8", "tab\there"}, {"9", "n"},  {"10", "-1.50"},
      {"11", "a"},  {"12", "1"},   {"13", "aqb"},      {"14", "7"}, {"15", "A"},
  };
  for (const auto& [id, url] : expected) EXPECT_EQ(cell(flink, id, "url"), url) << id;
  // \0 becomes a NUL byte, so the expected value needs an explicit length of 3.
  EXPECT_EQ(cell(flink, "16", "url"), std::string_view("x\0y", 3));
  // Columns the INSERT left out: the schema's defaults.
  EXPECT_EQ(cell(flink, "1", "ischeck"), "1");
}

TEST(SqlDump, GbkDumpsAreReadIntoUtf8) {
  // After SET NAMES gbk a trail byte 0x5C (誠 is D5 5C) is no backslash.
  const SiteData named = readText(
      "SET NAMES gbk;\nINSERT INTO dede_arctype (id, typename) VALUES (1,'\xD5\x5C\xD6\xAA');\n");
  EXPECT_EQ(cell(tableOf(named, "arctype"), "1", "typename"), "誠知");

  // A backup of a GBK site: addslashes doubled the 0x5C, the struct file
  // gives the charset.
  TempFolder folder;
  // A structure file and volume 0 of dede_arctype share one suffix, which makes the folder a
  // backup.
  folder.write("tables_struct_0123456789abcdef.txt",
               "CREATE TABLE `dede_arctype` (`id` smallint(5) unsigned NOT NULL,"
               " `typename` char(30) NOT NULL DEFAULT '') ENGINE=MyISAM DEFAULT CHARSET=gbk;\r\n");
  folder.write("dede_arctype_0_0123456789abcdef.txt",
               "INSERT INTO `dede_arctype` VALUES('1','\xD5\x5C\x5C\xD0\xD0');\r\n");
  SiteData backup = sampleSite();
  readSiteDump(folder.path(), backup);
  EXPECT_EQ(cell(tableOf(backup, "arctype"), "1", "typename"), "誠行");

  // Nothing says: text that is no UTF-8 is GBK.
  const SiteData bare =
      readText("INSERT INTO dede_arctype (id, typename) VALUES (1,'\xD6\xAA\xD0\xD0');");
  EXPECT_EQ(cell(tableOf(bare, "arctype"), "1", "typename"), "知行");
}

TEST(SqlDump, StatementsThatCannotBeReadNameTheirFileAndLine) {
  struct Case {
    std::string_view sql;
    std::size_t line;
    std::string_view says;
  };
  const Case cases[] = {
      {"INSERT INTO `dede_flink` VALUES (1,'abc);\n", 1, "a string is not closed"},
      {"\n\nINSERT INTO dede_flink (id, url) VALUES (1, 'x'\n;", 4, "')' expected"},
      {"INSERT INTO dede_flink (id) VALUES (1,2);", 1,
       "row 1 of an INSERT into `dede_flink` has 2 values for 1 columns"},
      {"-- two\nINSERT INTO dede_flinktype VALUES (1,'a'),\n(2,'b','c');", 2, "row 2"},
      {"INSERT INTO dede_flink SELECT * FROM other;", 1, "INSERT ... SELECT"},
      {"INSERT INTO dede_flink VALUES (1) garbage;", 1, "';' expected"},
      {"INSERT INTO dede_flink VALUES (abc);", 1, "a value expected"},
      {"INSERT INTO ;", 1, "a table name expected"},
      {"INSERT INTO dede_flink VALUES", 1, "'(' expected"},
      {"CREATE TABLE dede_flink (\n`id` int", 1, "CREATE TABLE is not closed"},
      {"INSERT INTO `dede_flink VALUES (1);", 1, "not closed"},
      {"hello world", 0, "not a dump of the CMS's database"},
      {"", 0, "not a dump of the CMS's database"},
      {"INSERT INTO wp_posts VALUES (1,'x');", 0, "not a dump of the CMS's database"},
  };
  for (const Case& c : cases) {
    SiteData site = sampleSite();
    try {
      readSiteDumpText(c.sql, "bad.sql", site);
      ADD_FAILURE() << "read: " << c.sql;
    } catch (const DumpError& error) {
      EXPECT_EQ(error.path(), "bad.sql");
      EXPECT_EQ(error.line(), c.line) << c.sql;
      EXPECT_NE(error.text().find(c.says), std::string::npos) << error.message();
      const std::string where = c.line ? "bad.sql:" + std::to_string(c.line) + ": " : "bad.sql: ";
      EXPECT_EQ(error.message().rfind(where, 0), 0u) << error.message();
    }
    // The sample's link rows survive every failed read unchanged.
    EXPECT_EQ(site.table("flink")->rows, sampleSite().table("flink")->rows)
        << "changed by " << c.sql;
  }
}

TEST(SqlDump, FilesAndFoldersThatCannotBeReadSaySo) {
  TempFolder folder;
  // Just the four bytes of a gzip header are enough for the reader to ask for the dump to be
  // unpacked.
  const std::string gzip = folder.write("site.sql.gz", std::string("\x1F\x8B\x08\x00", 4));
  const std::string empty = folder.path() + "/empty";
  std::filesystem::create_directories(empty);
  const std::pair<std::string, std::string_view> cases[] = {
      {folder.path() + "/missing.sql", "cannot read the file"},
      {gzip, "unpack the dump first"},
      {empty, "no backup files"},
  };
  for (const auto& [path, says] : cases) {
    SiteData site = sampleSite();
    try {
      readSiteDump(path, site);
      ADD_FAILURE() << "read: " << path;
    } catch (const DumpError& error) {
      EXPECT_EQ(error.path(), path);
      EXPECT_EQ(error.line(), 0u);
      EXPECT_NE(error.text().find(says), std::string::npos) << error.message();
    }
  }
  // A statement that cannot be read in a backup names the file it is in.
  const std::string bad = folder.write("dede_flink_0_0123456789abcdef.txt",
                                       "INSERT INTO `dede_flink` VALUES('1');\r\n");
  SiteData site = sampleSite();
  try {
    // The folder also holds the gzip file and the empty subfolder; the error still names the
    // volume file.
    readSiteDump(folder.path(), site);
    ADD_FAILURE() << "read the folder";
  } catch (const DumpError& error) {
    EXPECT_EQ(error.path(), bad);
    EXPECT_EQ(error.line(), 1u);
  }
}

// Inputs that would take hours to read if a step were quadratic, or would
// overflow a stack if reading recursed: each is read or refused, quickly.
TEST(SqlDump, LargeAndHostileInputsEndInAResultOrAMessage) {
  constexpr std::size_t kSize = 1 << 20;
  // A fixed seed gives the same megabyte of noise on every run.
  std::mt19937 random(57);
  std::string noise(kSize, '\0');
  for (char& c : noise) c = static_cast<char>(random() & 0xFF);
  std::string manyRows = "INSERT INTO dede_flinktype VALUES ";
  // 100000 rows, each followed by a comma; the last comma becomes the closing ';'.
  for (int i = 0; i < 100000; ++i) manyRows += "(" + std::to_string(i) + ",'t'),";
  manyRows.back() = ';';
  // Unclosed parentheses, comments, quotes and strings, runs of a single byte, escapes that run
  // off the end, and GBK lead bytes with no trail. Each is a megabyte long apart from manyRows.
  const std::string inputs[] = {
      noise,
      "INSERT INTO dede_flink VALUES " + std::string(kSize, '('),
      "CREATE TABLE dede_flink (" + std::string(kSize, '('),
      "/*" + std::string(kSize, 'x'),
      "/*!" + std::string(kSize, '1'),
      std::string(kSize, '\''),
      std::string(kSize, '`'),
      std::string(kSize, ';'),
      std::string(kSize, '\\'),
      "INSERT INTO dede_flink VALUES ('" + std::string(kSize, '\\'),
      "SET NAMES gbk; INSERT INTO dede_flink VALUES ('" + std::string(kSize, '\x81'),
      manyRows,
  };
  for (const std::string& input : inputs) {
    SiteData site = sampleSite();
    try {
      // Either outcome is accepted; any other exception, a crash or a hang fails the test.
      readSiteDumpText(input, "big.sql", site);
    } catch (const DumpError& error) {
      EXPECT_EQ(error.path(), "big.sql");
    }
  }
  SiteData site = sampleSite();
  // The long INSERT reads completely: all 100000 rows reach flinktype.
  readSiteDumpText(manyRows, "rows.sql", site);
  EXPECT_EQ(tableOf(site, "flinktype").rows.size(), 100000u);
}

}  // namespace
}  // namespace tagwright::preview
