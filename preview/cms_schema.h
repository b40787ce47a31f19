// The CMS's database schema as data: for each table the page engine reads,
// its columns in their order, the default MySQL fills in for a column an
// INSERT leaves out, and how MySQL stores a value given to it (integer
// columns take '' as 0, a SET keeps its members in their defined order).
// V5.7.88's install/sql-dftables.txt is the source of these facts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "preview/site_data.h"

namespace tagwright::preview {

// How MySQL stores a column's values.
struct ColumnType {
  std::uint8_t intBytes = 0;  // 1, 2, 3, 4, 8 for TINYINT .. BIGINT; 0 for others
  bool isUnsigned = false;
  bool isSet = false;  // SET('a','b',...): members in the column's setMembers
  bool isInteger() const { return intBytes != 0; }
};

struct SchemaColumn {
  std::string_view name;
  ColumnType type;
  std::string_view defaultValue;     // as MySQL returns it ('' for NULL)
  std::string_view setMembers = {};  // "c,h,p,f,s,j,a,b" for a SET column
};

struct SchemaTable {
  std::string_view name;  // without prefix
  const SchemaColumn* columns;
  std::size_t columnCount;

  const SchemaColumn* begin() const { return columns; }
  const SchemaColumn* end() const { return columns + columnCount; }
  // The column `name`, nullptr when the table has none.
  const SchemaColumn* column(std::string_view name) const;
  std::vector<std::string> columnNames() const;
  // A row of every column's default.
  std::vector<std::string> defaultRow() const;
};

// The tables whose columns are known here (the page engine's tables).
const std::vector<SchemaTable>& cmsTables();
// The table `name` (without prefix), nullptr when it is not among cmsTables.
const SchemaTable* findCmsTable(std::string_view name);
// An empty table `name` with the schema's columns (no columns when unknown).
Table emptyCmsTable(std::string_view name);

// Every table name a V5.7.88 install creates, known columns or not: a
// dump's table prefix is what precedes one of these.
const std::vector<std::string_view>& cmsTableNames();

// `value` as MySQL (not in strict mode) stores it in a column of `type`: an
// integer column reads the leading number of a text, rounds it and clamps it
// to the column's range ('' and 'abc' become 0); a SET column keeps the
// members it defines, once each, in their defined order; any other column
// keeps the text.
std::string storedValue(std::string_view value, ColumnType type, std::string_view setMembers);

}  // namespace tagwright::preview
