/*
 * Turns a SiteData into a UTF-8 SQL script of INSERT statements, one group for each table, with
 * the site's prefix on each table name. writeSiteDump writes a SET NAMES header and calls
 * writeTable for each table. writeTable gets its rows from rowsToWrite, which for sysconfig keeps
 * only the settings that differ from the defaults, plus cfg_webname. Integer columns known to the
 * CMS schema are written bare when their text is a plain integer; every other value goes through
 * sqlQuoted. A long table is split into several INSERTs of about a mebibyte each.
 */
#include "preview/sql_dump_writer.h"

#include <string_view>
#include <vector>

#include "preview/cms_schema.h"
#include "preview/site_settings.h"

namespace tagwright::preview {

namespace {

// A statement is closed after this much text, so none outgrows a server's
// max_allowed_packet.
constexpr std::size_t kStatementBytes = 1 << 20;

// Accepts an optional -, then 1 to 19 digits with no leading zero. 12, 0 and -0 pass; 012, 1.0, -
// and the empty string fail.
bool isCanonicalInteger(std::string_view text) {
  std::size_t i = text.size() > 1 && text[0] == '-' ? 1 : 0;
  if (i == text.size() || text.size() - i > 19) return false;
  if (text[i] == '0' && text.size() - i > 1) return false;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// Each backquote inside is doubled, so the scanner's name() reads the name back unchanged.
std::string quotedName(std::string_view name) {
  std::string out = "`";
  for (char c : name) {
    out += c;
    if (c == '`') out += '`';
  }
  return out + "`";
}

// The rows of `table` worth writing: all of them, but of sysconfig only those
// that differ from a default install, with cfg_webname always among them.
std::vector<const std::vector<std::string>*> rowsToWrite(const SiteData& site, const Table& table,
                                                         std::vector<std::string>& webnameRow) {
  std::vector<const std::vector<std::string>*> rows;
  if (table.name != "sysconfig") {
    for (const auto& row : table.rows) rows.push_back(&row);
    return rows;
  }
  const std::size_t nameColumn = table.column("varname");
  const std::size_t valueColumn = table.column("value");
  // Without a varname or a value column, no sysconfig row is written.
  if (nameColumn == kNoColumn || valueColumn == kNoColumn) return rows;
  bool hasWebname = false;
  for (const auto& row : table.rows) {
    const SysconfigRow* known = findDefaultSysconfig(row[nameColumn]);
    hasWebname = hasWebname || row[nameColumn] == "cfg_webname";
    // A row is kept when its varname has no default, when its value differs from the default, or
    // when it is cfg_webname.
    if (!known || known->value != row[valueColumn] || row[nameColumn] == "cfg_webname") {
      rows.push_back(&row);
    }
  }
  if (!hasWebname) {
    const SysconfigRow* known = findDefaultSysconfig("cfg_webname");
    // The row is built in the caller's webnameRow, so the pointer pushed below stays valid after
    // this returns. Columns not set below stay empty.
    webnameRow.assign(table.columns.size(), std::string());
    const auto put = [&](std::string_view column, std::string text) {
      const std::size_t i = table.column(column);
      if (i != kNoColumn) webnameRow[i] = std::move(text);
    };
    put("aid", std::to_string(known->aid));
    put("varname", "cfg_webname");
    put("groupid", std::to_string(known->groupid));
    put("type", std::string(known->type));
    put("value", std::string(site.setting("cfg_webname")));
    rows.push_back(&webnameRow);
  }
  return rows;
}

void writeTable(const SiteData& site, const Table& table, std::string& out) {
  std::vector<std::string> webnameRow;
  const auto rows = rowsToWrite(site, table, webnameRow);
  // A table with no rows or no columns writes nothing, not even a blank line.
  if (rows.empty() || table.columns.empty()) return;
  const SchemaTable* schema = findCmsTable(table.name);
  std::vector<bool> integer(table.columns.size(), false);
  std::string head = "INSERT INTO " + quotedName(site.prefix + table.name) + " (";
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    const SchemaColumn* column = schema ? schema->column(table.columns[i]) : nullptr;
    integer[i] = column && column->type.isInteger();
    head += (i ? "," : "") + quotedName(table.columns[i]);
  }
  head += ") VALUES\n";
  std::size_t statementStart = std::string::npos;
  for (const auto* row : rows) {
    if (statementStart == std::string::npos) {
      statementStart = out.size();
      out += head;
    } else {
      out += ",\n";
    }
    out += '(';
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
      if (i) out += ',';
      // A short row is padded with empty strings.
      const std::string_view value = i < row->size() ? std::string_view((*row)[i]) : "";
      // Text in an integer column that is not a plain integer, such as the empty string or 1.5, is
      // quoted instead.
      out += integer[i] && isCanonicalInteger(value) ? std::string(value) : sqlQuoted(value);
    }
    out += ')';
    // The size check runs after each row, so a statement closes just past 1 MiB and one large row
    // is still written whole.
    if (out.size() - statementStart > kStatementBytes) {
      out += ";\n";
      statementStart = std::string::npos;
    }
  }
  if (statementStart != std::string::npos) out += ";\n";
  out += '\n';
}

}  // namespace

// Escapes exactly the bytes that the scanner's quoted() decodes, so a value reads back as written.
// Every other byte, tab included, is copied as it is.
std::string sqlQuoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '\'';
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\'':
        out += "\\'";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\0':
        out += "\\0";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\x1a':
        out += "\\Z";
        break;
      default:
        out += c;
    }
  }
  out += '\'';
  return out;
}

std::string writeSiteDump(const SiteData& site) {
  std::string out =
      "-- DedeCMS V5.7.88 content (tagwright-cli preview). Each table below replaces the\n"
      "-- site's; dede_sysconfig rows are settings, merged by varname.\n"
      "SET NAMES utf8;\n\n";
  for (const Table& table : site.tables()) writeTable(site, table, out);
  // cfg_webname goes even from a site without a sysconfig table.
  if (!site.table("sysconfig")) writeTable(site, emptyCmsTable("sysconfig"), out);
  return out;
}

}  // namespace tagwright::preview
