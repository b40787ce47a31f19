/*
 * Finds tables, columns and settings by name with linear scans, and each scan returns the first
 * match. Tables are held by value in one vector. A pointer or reference from table() or
 * ensureTable() stays valid only until a later ensureTable or setTable appends a table.
 */
#include "preview/site_data.h"

#include <algorithm>
#include <utility>

namespace tagwright::preview {

std::size_t Table::column(std::string_view name) const {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i] == name) return i;
  }
  return kNoColumn;
}

std::string_view Table::value(std::size_t row, std::string_view name) const {
  const std::size_t i = column(name);
  // An unknown column and a row past the end both give an empty view. A found value is a view into
  // the row's own string.
  if (i == kNoColumn || row >= rows.size()) return {};
  return rows[row][i];
}

std::vector<std::string>& Table::addRow() {
  // The new row is sized to columns.size(), so every row keeps exactly one value per column.
  rows.emplace_back(columns.size());
  return rows.back();
}

const Table* SiteData::table(std::string_view name) const {
  for (const Table& t : tables_) {
    if (t.name == name) return &t;
  }
  return nullptr;
}

Table* SiteData::table(std::string_view name) {
  for (Table& t : tables_) {
    if (t.name == name) return &t;
  }
  return nullptr;
}

Table& SiteData::ensureTable(std::string_view name, std::vector<std::string> columns) {
  // An existing table is returned as it is, even when its columns differ from `columns`.
  if (Table* found = table(name)) return *found;
  Table made;
  made.name = std::string(name);
  made.columns = std::move(columns);
  tables_.push_back(std::move(made));
  return tables_.back();
}

void SiteData::setTable(Table replacement) {
  if (Table* found = table(replacement.name)) {
    *found = std::move(replacement);
  } else {
    tables_.push_back(std::move(replacement));
  }
}

std::string_view SiteData::setting(std::string_view name) const {
  const auto found = settings.find(name);
  return found == settings.end() ? std::string_view() : std::string_view(found->second);
}

RowFields rowFields(const Table& table, std::size_t row) {
  RowFields fields;
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    fields.emplace(table.columns[i], table.rows[row][i]);
  }
  return fields;
}

}  // namespace tagwright::preview
