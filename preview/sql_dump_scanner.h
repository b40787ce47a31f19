// The statements of an SQL dump that carry a site's content, read as MySQL
// reads them: INSERT / REPLACE with their rows, CREATE TABLE with its
// columns, SET NAMES. Every other statement (DROP, LOCK, ALTER, other SETs)
// and every comment is passed over; a /*!NNNNN ... */ comment is read as
// MySQL reads it, as the statement inside. One pass, no recursion: any input
// is read in time linear in its size.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "preview/cms_schema.h"

namespace tagwright::preview {

struct SqlValue {
  std::string text;  // a number as written (without a leading +), a string decoded
  bool isNull = false;
};

struct SqlColumnDef {
  std::string name;
  ColumnType type;
  std::string members;  // of a SET or ENUM, comma-separated
  std::string defaultValue;
};

struct SqlCreateTable {
  std::string table;  // as named, without a database qualifier
  std::vector<SqlColumnDef> columns;
  std::string charset;  // DEFAULT CHARSET=..., lowercased; empty when none
};

struct SqlInsert {
  std::string table;
  bool hasColumnList = false;
  std::vector<std::string> columns;
  std::vector<std::vector<SqlValue>> rows;
};

class SqlStatementHandler {
 public:
  virtual ~SqlStatementHandler() = default;
  // `offset`: where the statement starts in the text.
  virtual void createTable(SqlCreateTable&& table, std::size_t offset) = 0;
  virtual void insert(SqlInsert&& insert, std::size_t offset) = 0;
  // SET NAMES x / SET CHARACTER SET x, lowercased.
  virtual void setNames(std::string_view charset, std::size_t offset) = 0;
};

// A statement that cannot be read; `offset` is where reading failed.
struct SqlSyntaxError {
  std::size_t offset;
  std::string message;
};

// Reads `sql`'s statements in order, handing each to `handler`. After SET
// NAMES gbk (gb2312, gbk, gb18030) a string's two-byte characters are read
// whole, as MySQL reads them, so a trail byte 0x5C is no backslash. Throws
// SqlSyntaxError on an INSERT, REPLACE or CREATE TABLE it cannot read.
void scanSqlStatements(std::string_view sql, SqlStatementHandler& handler);

}  // namespace tagwright::preview
