// The content a page is made from: the CMS's tables (arctype, archives,
// addonarticle, sysconfig, ...) held in memory, as its database returns them,
// and the site's settings (the cfg_* globals of data/config.cache.inc.php and
// data/common.inc.php).
//
// Every value is kept as the text the database hands to PHP (mysqli returns
// strings), in UTF-8 (a GBK site's dump is read into UTF-8; siteInGbk gives
// the GBK a GBK template's page holds). Tables are named without their
// prefix ("archives" for dede_archives).
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tagwright::preview {

inline constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);

struct Table {
  std::string name;  // without the prefix: "archives"
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;  // each as long as columns

  // Index of `column` (exact name), kNoColumn when the table lacks it.
  std::size_t column(std::string_view column) const;
  // The value of `column` in row `row`; empty when the table lacks the column.
  std::string_view value(std::size_t row, std::string_view column) const;
  // Appends a row of empty values and returns it.
  std::vector<std::string>& addRow();
};

// A row as PHP sees it after mysqli_fetch_assoc: column names to values.
using RowFields = std::map<std::string, std::string, std::less<>>;

// The site's globals by name (cfg_webname -> its value).
using Settings = std::map<std::string, std::string, std::less<>>;

class SiteData {
 public:
  // The table `name` (without prefix), nullptr when the site has none.
  const Table* table(std::string_view name) const;
  Table* table(std::string_view name);
  // The table `name`, made empty with `columns` when it does not exist.
  Table& ensureTable(std::string_view name, std::vector<std::string> columns);
  // Replaces (or adds) a whole table.
  void setTable(Table table);
  const std::vector<Table>& tables() const { return tables_; }

  // The site's settings: cfg_webname, cfg_basehost, cfg_cmspath, cfg_df_style,
  // cfg_soft_lang, cfg_cli_time... as the CMS's globals hold them. They
  // follow from the sysconfig table (site_settings.h: refreshSettings).
  Settings settings;
  // The setting `name`, empty when unset.
  std::string_view setting(std::string_view name) const;

  // The table prefix the data was given with ("dede_" unless a dump says
  // otherwise); the engine's own queries never need it.
  std::string prefix = "dede_";

 private:
  std::vector<Table> tables_;
};

// Row `row` of `table` as a PHP array of its columns.
RowFields rowFields(const Table& table, std::size_t row);

}  // namespace tagwright::preview
