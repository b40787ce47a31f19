/*
 * Reads a DedeCMS database dump, either one SQL file or a folder of backup .txt files, into a
 * SiteData. DumpCollector is the statement handler scanSqlStatements calls: CREATE TABLE and
 * INSERT statements fill PendingTables keyed by raw table name, and these accumulate across every
 * file read. The single apply call at the end picks the prefix most CMS tables share and strips it
 * from table names. It converts cells from GBK to UTF-8 when the charset calls for it, merges
 * sysconfig rows into the site's own and hands every other table to the site. readSiteDump sorts a
 * folder's files so the structure file is read before any rows.
 */
#include "preview/sql_dump_reader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "charset/charset.h"
#include "preview/cms_schema.h"
#include "preview/site_settings.h"
#include "preview/sql_dump_scanner.h"

namespace tagwright::preview {

namespace {

// Gives "path:line: text", or "path: text" when line is 0, which is how errors about a whole file
// or folder are reported.
std::string located(const std::string& path, std::size_t line, const std::string& text) {
  return line == 0 ? path + ": " + text : path + ":" + std::to_string(line) + ": " + text;
}

}  // namespace

// The parts are kept separately as well as in the combined what() message.
DumpError::DumpError(std::string path, std::size_t line, std::string text)
    : std::runtime_error(located(path, line, text)),
      path_(std::move(path)),
      line_(line),
      text_(std::move(text)) {}

namespace {

// A raw name starting with this is split on it directly, and finalName and apply treat it as
// standing for the site's own prefix.
constexpr std::string_view kCmsPrefix = "#@__";

// Names are compared exactly as given, so any other spelling matches neither test and isGbk falls
// through to its next rule.
bool isGbkName(std::string_view charset) {
  return charset == "gbk" || charset == "gb2312" || charset == "gb18030";
}
bool isUtf8Name(std::string_view charset) {
  return charset == "utf8" || charset == "utf8mb4" || charset == "utf8mb3";
}

// The table of the CMS `rawName` names, by the longest CMS table name it
// ends with; the prefix is what precedes it.
struct NameParts {
  std::string prefix;
  std::string base;  // empty when the name ends with no CMS table name
};

// The test is on the suffix: "dede_arctype" gives prefix "dede_" and base "arctype", taking
// arctype to be one of cmsTableNames. When several CMS names end the raw name, the longest wins.
NameParts splitName(std::string_view rawName) {
  if (rawName.substr(0, kCmsPrefix.size()) == kCmsPrefix) {
    return {std::string(kCmsPrefix), std::string(rawName.substr(kCmsPrefix.size()))};
  }
  std::string_view best;
  for (std::string_view name : cmsTableNames()) {
    if (name.size() > best.size() && rawName.size() >= name.size() &&
        rawName.substr(rawName.size() - name.size()) == name) {
      best = name;
    }
  }
  // With no CMS suffix both parts are empty. finalName then keeps the raw name, and the table
  // counts for neither sitePrefix nor the CMS-table check.
  if (best.empty()) return {};
  return {std::string(rawName.substr(0, rawName.size() - best.size())), std::string(best)};
}

// members feeds storedValue for set columns, and defaultValue fills the cells an INSERT leaves
// out.
struct ColumnInfo {
  std::string name;
  ColumnType type;
  std::string members;
  std::string defaultValue;
};

// A table as the dump fills it.
struct PendingTable {
  std::string rawName;
  NameParts parts;
  std::vector<ColumnInfo> columns;  // from CREATE TABLE, the schema or column lists
  std::vector<std::vector<std::string>> rows;
  // Of each sysconfig row, the columns its INSERT gave (the others keep
  // the site's value when the row is merged).
  std::vector<std::vector<bool>> given;
};

// A short, printable excerpt of `text` at `offset` for a message, in whole
// characters (UTF-8 read as such, anything else a byte at a time).
std::string excerptAt(std::string_view text, std::size_t offset) {
  // Stops at a line end or once 40 bytes are collected; the last character may carry the excerpt
  // slightly past 40 bytes.
  if (offset >= text.size()) return "at the end of the file";
  std::string out;
  for (std::size_t k = offset; k < text.size() && out.size() < 40;) {
    const std::size_t length = charset::characterLength(text, k, charset::Charset::utf8);
    const char c = text[k];
    if (c == '\n' || c == '\r') break;
    // Single-byte control characters become spaces so the message stays on one line.
    if (length == 1 && static_cast<unsigned char>(c) < 0x20) {
      out += ' ';
    } else {
      out.append(text.substr(k, length));
    }
    k += length;
  }
  return "near '" + out + "'";
}

// Holds every table named by the files read so far. read may be called once per file, and apply is
// called once after all of them.
class DumpCollector : public SqlStatementHandler {
 public:
  // Reads one file's statements.
  void read(std::string_view text, const std::string& path) {
    // A UTF-8 byte-order mark is dropped so it is neither scanned as part of the first statement
    // nor counted by the UTF-8 test.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    path_ = path;
    text_ = text;
    // Line numbers restart with each file because lineOf counts only within text_.
    countedTo_ = 0;
    line_ = 1;
    // A single file that is not valid UTF-8 makes isGbk's last rule choose GBK for the whole dump.
    allUtf8_ = allUtf8_ && charset::isValidUtf8(text);
    try {
      scanSqlStatements(text, *this);
    } catch (const SqlSyntaxError& error) {
      throw DumpError(path, lineOf(error.offset),
                      error.message + ", " + excerptAt(text, error.offset));
    }
    // text_ views the caller's buffer, which readSiteDump frees after each file, so the view is
    // cleared here.
    text_ = {};
  }

  // A CREATE TABLE replaces the schema's columns and drops rows read earlier for that table, so a
  // repeated CREATE starts the table over. Only the first CREATE TABLE's charset is kept.
  void createTable(SqlCreateTable&& statement, std::size_t) override {
    PendingTable& table = pending(statement.table);
    table.columns.clear();
    for (SqlColumnDef& def : statement.columns) {
      table.columns.push_back(
          {std::move(def.name), def.type, std::move(def.members), std::move(def.defaultValue)});
    }
    table.rows.clear();
    table.given.clear();
    if (tableCharset_.empty()) tableCharset_ = statement.charset;
  }

  // With a column list, names the table lacks are added through columnFor. Without one, values map
  // to the known columns in order, and rows for a table with no known columns are dropped.
  void insert(SqlInsert&& statement, std::size_t offset) override {
    PendingTable& table = pending(statement.table);
    const bool tracksGiven = table.parts.base == "sysconfig";
    std::vector<std::size_t> targets;
    if (statement.hasColumnList) {
      for (const std::string& name : statement.columns) targets.push_back(columnFor(table, name));
    } else {
      if (table.columns.empty()) return;  // a table nothing names the columns of
      for (std::size_t i = 0; i < table.columns.size(); ++i) targets.push_back(i);
    }
    std::size_t rowNumber = 0;
    for (auto& values : statement.rows) {
      ++rowNumber;
      // Every row must have exactly one value per target, or the whole read fails with the
      // INSERT's line.
      if (values.size() != targets.size()) {
        throw DumpError(path_, lineOf(offset),
                        "row " + std::to_string(rowNumber) + " of an INSERT into `" +
                            statement.table + "` has " + std::to_string(values.size()) +
                            " values for " + std::to_string(targets.size()) + " columns");
      }
      std::vector<std::string> row;
      row.reserve(table.columns.size());
      // Cells start as column defaults, so columns the INSERT omits keep them.
      for (const ColumnInfo& column : table.columns) row.push_back(column.defaultValue);
      std::vector<bool> given(tracksGiven ? table.columns.size() : 0, false);
      for (std::size_t k = 0; k < values.size(); ++k) {
        const ColumnInfo& column = table.columns[targets[k]];
        std::string& cell = row[targets[k]];
        // NULL is stored as an empty string.
        if (values[k].isNull) {
          cell.clear();
        } else if (column.type.isInteger() || column.type.isSet) {
          cell = storedValue(values[k].text, column.type, column.members);
        } else {
          cell = std::move(values[k].text);
        }
        // Only sysconfig rows record which columns were given, so mergeSysconfig overwrites just
        // those columns.
        if (tracksGiven) given[targets[k]] = true;
      }
      table.rows.push_back(std::move(row));
      if (tracksGiven) table.given.push_back(std::move(given));
    }
  }

  // The first SET NAMES in any file wins.
  void setNames(std::string_view charset, std::size_t) override {
    if (setNames_.empty()) setNames_ = std::string(charset);
  }

  // Applies what was read to `site`.
  void apply(SiteData& site, const std::string& name) {
    // At least one table must end with a CMS table name, otherwise the input is rejected.
    const bool anyCmsTable = std::any_of(tables_.begin(), tables_.end(), [](const PendingTable& t) {
      return !t.parts.base.empty();
    });
    if (!anyCmsTable) {
      throw DumpError(name, 0,
                      "no INSERT or CREATE TABLE of a DedeCMS table (arctype, archives, ...): "
                      "not a dump of the CMS's database");
    }
    // sitePrefix needs at least one CMS table, which the check above guarantees.
    const std::string prefix = sitePrefix();
    const bool gbk = isGbk();
    bool channeltypeGiven = false;
    for (PendingTable& pending : tables_) {
      if (pending.columns.empty()) continue;  // rows no CREATE TABLE named the columns of
      Table table;
      table.name = finalName(pending, prefix);
      for (const ColumnInfo& column : pending.columns) table.columns.push_back(column.name);
      table.rows = std::move(pending.rows);
      // GBK conversion covers every cell of every table, not only the CMS tables.
      if (gbk) {
        for (auto& row : table.rows) {
          for (std::string& cell : row) cell = charset::toUtf8(cell, charset::Charset::gbk);
        }
      }
      // sysconfig is merged into the site's rows instead of being passed to setTable.
      if (table.name == "sysconfig") {
        mergeSysconfig(site, table, pending.given);
        continue;
      }
      // channeltype is tracked so the model-table renaming runs only when the dump did not bring
      // its own channeltype rows.
      channeltypeGiven = channeltypeGiven || table.name == "channeltype";
      site.setTable(std::move(table));
    }
    // Example: site prefix "dede_" and dump tables "my_arctype", "my_archives" give "my_", and the
    // site's channeltype value "dede_addonarticle" becomes "my_addonarticle". A "#@__" dump keeps
    // "dede_".
    const std::string effectivePrefix = prefix == kCmsPrefix ? site.prefix : prefix;
    if (!channeltypeGiven) renameModelTables(site, site.prefix, effectivePrefix);
    site.prefix = effectivePrefix;
    // Settings are recomputed last because they depend on both the merged sysconfig and the final
    // prefix.
    refreshSettings(site);
  }

 private:
  // A new raw name starts with the schema's columns when its base is a known CMS table. The
  // returned reference is only good until the next new table is added to tables_.
  PendingTable& pending(const std::string& rawName) {
    const auto found = index_.find(rawName);
    if (found != index_.end()) return tables_[found->second];
    PendingTable table;
    table.rawName = rawName;
    table.parts = splitName(rawName);
    if (const SchemaTable* schema = findCmsTable(table.parts.base)) {
      for (const SchemaColumn& column : *schema) {
        table.columns.push_back({std::string(column.name), column.type,
                                 std::string(column.setMembers), std::string(column.defaultValue)});
      }
    }
    index_.emplace(rawName, tables_.size());
    tables_.push_back(std::move(table));
    return tables_.back();
  }

  // The index of column `name`, added (empty in the rows so far) when the
  // table has none of that name.
  static std::size_t columnFor(PendingTable& table, const std::string& name) {
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
      if (table.columns[i].name == name) return i;
    }
    // An added column has a default ColumnType, so its values are stored as given. Earlier
    // sysconfig rows mark it not given, so the merge keeps the site's value there.
    table.columns.push_back({name, ColumnType{}, std::string(), std::string()});
    for (auto& row : table.rows) row.emplace_back();
    for (auto& given : table.given) given.push_back(false);
    return table.columns.size() - 1;
  }

  // Newlines are counted incrementally from countedTo_, so increasing offsets cost one pass over
  // the text. Example: offsets 500 and then 200 restart the count from the start.
  std::size_t lineOf(std::size_t offset) {
    offset = std::min(offset, text_.size());
    if (offset < countedTo_) {
      countedTo_ = 0;
      line_ = 1;
    }
    line_ += static_cast<std::size_t>(
        std::count(text_.begin() + static_cast<std::ptrdiff_t>(countedTo_),
                   text_.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    countedTo_ = offset;
    return line_;
  }

  // The prefix most of the dump's CMS tables have (the first seen of equals).
  std::string sitePrefix() const {
    // Prefixes are counted in first-seen order, and the strict > keeps the earlier one on a tie.
    // Example: five "dede_" tables and five "#@__" tables give whichever prefix appeared first.
    std::vector<std::pair<std::string, std::size_t>> counts;
    for (const PendingTable& table : tables_) {
      if (table.parts.base.empty()) continue;
      auto found = std::find_if(counts.begin(), counts.end(),
                                [&](const auto& c) { return c.first == table.parts.prefix; });
      if (found == counts.end()) {
        counts.emplace_back(table.parts.prefix, 1);
      } else {
        ++found->second;
      }
    }
    std::size_t best = 0;
    for (std::size_t k = 1; k < counts.size(); ++k) {
      if (counts[k].second > counts[best].second) best = k;
    }
    return counts[best].first;
  }

  // Example with prefix "dede_": "dede_arctype" gives "arctype", "dede_myplugin" gives "myplugin",
  // and "old_arctype" stays "old_arctype".
  static std::string finalName(const PendingTable& table, const std::string& prefix) {
    if (!table.parts.base.empty() &&
        (table.parts.prefix == prefix || table.parts.prefix == kCmsPrefix)) {
      return table.parts.base;
    }
    if (table.rawName.compare(0, prefix.size(), prefix) == 0)
      return table.rawName.substr(prefix.size());
    return table.rawName;
  }

  // SET NAMES decides; without it (or with latin1, which old GBK sites
  // used for GBK bytes) a table's charset; without that, the text itself.
  bool isGbk() const {
    // Any other non-empty SET NAMES value skips the table-charset rules and goes straight to the
    // text test.
    if (isGbkName(setNames_)) return true;
    if (isUtf8Name(setNames_)) return false;
    if (setNames_.empty() && isGbkName(tableCharset_)) return true;
    if (setNames_.empty() && isUtf8Name(tableCharset_)) return false;
    return !allUtf8_;
  }

  // The sysconfig row `varname` as a fresh install has it (a row of the
  // column defaults when it has none), in the columns of `table`.
  static std::vector<std::string> installedRow(const Table& table, std::string_view varname) {
    // For a varname without a default row, the row holds the schema defaults, empty for columns
    // the schema lacks, plus the varname itself.
    const SchemaTable* schema = findCmsTable("sysconfig");
    const SysconfigRow* installed = findDefaultSysconfig(varname);
    std::vector<std::string> row;
    for (const std::string& name : table.columns) {
      const SchemaColumn* column = schema ? schema->column(name) : nullptr;
      std::string value = column ? std::string(column->defaultValue) : std::string();
      if (installed && name == "aid") value = std::to_string(installed->aid);
      if (installed && name == "groupid") value = std::to_string(installed->groupid);
      if (installed && name == "type") value = std::string(installed->type);
      if (installed && name == "value") value = std::string(installed->value);
      if (name == "varname") value = std::string(varname);
      row.push_back(std::move(value));
    }
    return row;
  }

  // sysconfig rows replace the site's (or a fresh install's) of the same
  // varname, in the columns their INSERT gave.
  static void mergeSysconfig(SiteData& site, const Table& rows,
                             const std::vector<std::vector<bool>>& given) {
    // The site's sysconfig table is used, made with the CMS columns when the site has none.
    Table& target = site.ensureTable("sysconfig", emptyCmsTable("sysconfig").columns);
    const std::size_t nameColumn = rows.column("varname");
    // Rows without a varname column cannot be matched, so nothing is merged.
    if (nameColumn == kNoColumn) return;
    std::vector<std::size_t> targets;
    // Dump columns the site table lacks are appended and left empty in the existing rows.
    for (const std::string& column : rows.columns) {
      std::size_t i = target.column(column);
      if (i == kNoColumn) {
        target.columns.push_back(column);
        for (auto& row : target.rows) row.emplace_back();
        i = target.columns.size() - 1;
      }
      targets.push_back(i);
    }
    const std::size_t targetName = target.column("varname");
    std::map<std::string, std::size_t, std::less<>> byName;
    // If the site has duplicate varnames, the last row of each is the one updated.
    for (std::size_t r = 0; r < target.rows.size(); ++r) byName[target.rows[r][targetName]] = r;
    for (std::size_t r = 0; r < rows.rows.size(); ++r) {
      const auto& row = rows.rows[r];
      const auto found = byName.find(row[nameColumn]);
      const bool isNew = found == byName.end();
      std::vector<std::string>* into = isNew ? nullptr : &target.rows[found->second];
      // A new varname starts from the installed row, so columns its INSERT omitted get install
      // values. Registering it in byName makes a later duplicate in the dump update this same row.
      if (isNew) {
        byName.emplace(row[nameColumn], target.rows.size());
        into = &target.rows.emplace_back(installedRow(target, row[nameColumn]));
      }
      for (std::size_t c = 0; c < row.size(); ++c) {
        // Rows with no given flags, such as those from tables built without the tracking, count
        // every column as given.
        const bool wasGiven = r < given.size() && c < given[r].size() ? given[r][c] : true;
        if (wasGiven) (*into)[targets[c]] = row[c];
      }
    }
  }

  // The channel models name their tables with the prefix (dede_addonarticle):
  // kept from the site held, they follow the dump's prefix.
  static void renameModelTables(SiteData& site, const std::string& from, const std::string& to) {
    Table* channeltype = site.table("channeltype");
    // Only values that start with the old prefix change, and only in maintable and addtable.
    if (!channeltype || from == to) return;
    for (std::string_view column : {"maintable", "addtable"}) {
      const std::size_t i = channeltype->column(column);
      if (i == kNoColumn) continue;
      for (auto& row : channeltype->rows) {
        if (row[i].compare(0, from.size(), from) == 0) row[i] = to + row[i].substr(from.size());
      }
    }
  }

  // Tables in the order first named, which is the order apply hands them to the site.
  std::vector<PendingTable> tables_;
  // Maps each raw name to its position in tables_.
  std::map<std::string, std::size_t, std::less<>> index_;
  std::string setNames_;
  // The charset of the first CREATE TABLE that named one.
  std::string tableCharset_;
  // True only while every file read has been valid UTF-8.
  bool allUtf8_ = true;
  std::string path_;
  // Valid only during read.
  std::string_view text_;
  // countedTo_ and line_ cache lineOf's position: line_ is the line at byte countedTo_.
  std::size_t countedTo_ = 0;
  std::size_t line_ = 1;
};

// Paths are UTF-8 (as the command line gives them) on every system.
std::string pathText(const std::filesystem::path& path) {
  return path.u8string();
}

// The file is read in binary so byte offsets match the scanner's. A gzip header (bytes 0x1F 0x8B)
// is reported instead of being scanned.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DumpError(pathText(path), 0, "cannot read the file");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw DumpError(pathText(path), 0, "cannot read the file");
  std::string out = std::move(text).str();
  if (out.size() >= 2 && static_cast<unsigned char>(out[0]) == 0x1F &&
      static_cast<unsigned char>(out[1]) == 0x8B) {
    throw DumpError(pathText(path), 0, "a gzip-compressed file: unpack the dump first");
  }
  return out;
}

// Empty text counts as neither.
bool isAllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}
bool isAllHex(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
}

// The order a backup's files are read in: the table structure first, then
// each table's files by the row they start at. V5.7 to V5.7.7 name them
// tables_struct_<rand>.txt and <table>_<start>_<rand>.txt; V5.7.80 on
// <rand>_tables_struct.txt and <rand>_<table>.txt (one file a table, unless
// it outgrows the volume size).
struct BackupFile {
  std::filesystem::path path;
  bool isStructure = false;
  std::string table;
  unsigned long long start = 0;

  // Structure files come first, then the table name, the start row and the file name, so rows
  // arrive in order after their CREATE TABLE.
  bool operator<(const BackupFile& other) const {
    if (isStructure != other.isStructure) return isStructure;
    if (table != other.table) return table < other.table;
    if (start != other.start) return start < other.start;
    return path.filename() < other.path.filename();
  }
};

// Example: "dede_arctype_200_0123456789abcdef" gives table "dede_arctype" starting at row 200, and
// "0123456789abcdef_dede_arctype" gives "dede_arctype" at 0. A name matching neither form uses its
// whole stem as the table.
BackupFile backupFile(const std::filesystem::path& path) {
  BackupFile file;
  file.path = path;
  std::string stem = path.stem().u8string();
  file.isStructure = stem.find("tables_struct") != std::string::npos;
  const std::size_t last = stem.rfind('_');
  const std::size_t first = stem.find('_');
  if (last != std::string::npos && last > 0) {
    const std::string tail = stem.substr(last + 1);
    const std::size_t middle = stem.rfind('_', last - 1);
    if (middle != std::string::npos && isAllHex(tail) && tail.size() == 16 &&
        isAllDigits(stem.substr(middle + 1, last - middle - 1))) {
      file.table = stem.substr(0, middle);
      // At most 18 digits are parsed, so stoull cannot overflow; the leading "0" changes no value.
      file.start = std::stoull("0" + stem.substr(middle + 1, last - middle - 1).substr(0, 18));
      return file;
    }
  }
  // A stem whose text before the first underscore is not hex, such as the old structure file's,
  // keeps the full stem.
  if (first != std::string::npos && isAllHex(stem.substr(0, first))) {
    file.table = stem.substr(first + 1);
  } else {
    file.table = stem;
  }
  return file;
}

std::vector<BackupFile> backupFiles(const std::filesystem::path& folder) {
  std::vector<BackupFile> files;
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  // Iteration stops at the first error, which then fails the read. Entries whose type cannot be
  // read are skipped.
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const std::filesystem::directory_entry& entry = *it;
    std::error_code kindError;
    if (!entry.is_regular_file(kindError)) continue;
    std::string extension = entry.path().extension().u8string();
    // Extensions are compared in lower case, so ".TXT" files count too.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".txt") files.push_back(backupFile(entry.path()));
  }
  if (error) throw DumpError(pathText(folder), 0, "cannot read the folder");
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

// name is used only in messages.
void readSiteDumpText(std::string_view sql, const std::string& name, SiteData& site) {
  DumpCollector collector;
  collector.read(sql, name);
  collector.apply(site, name);
}

void readSiteDump(const std::string& path, SiteData& site) {
  std::error_code error;
  const std::filesystem::path where = std::filesystem::u8path(path);
  // Anything that is not a directory, including a path whose type cannot be read, is read as one
  // file.
  if (!std::filesystem::is_directory(where, error)) {
    const std::string text = readFile(where);
    readSiteDumpText(text, path, site);
    return;
  }
  const std::vector<BackupFile> files = backupFiles(where);
  if (files.empty()) throw DumpError(path, 0, "no backup files (*.txt) in the folder");
  // One collector across all files lets a table split over several files gather its rows before
  // the single apply.
  DumpCollector collector;
  for (const BackupFile& file : files) {
    const std::string text = readFile(file.path);
    collector.read(text, pathText(file.path));
  }
  collector.apply(site, path);
}

}  // namespace tagwright::preview
