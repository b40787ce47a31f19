#include "preview/lib_columns.h"

#include <cmath>
#include <functional>
#include <optional>
#include <set>

#include "preview/lib_text.h"

namespace tagwright::preview {

std::string fillColumnRow(Page& page, TagTemplate& inner, const Row& row) {
  for (std::size_t t = 0; t < inner.count(); ++t) {
    const auto found = row.find(inner.name(t));
    if (found != row.end()) page.assign(inner, t, found->second);
  }
  return page.result(inner);
}

bool layOutColumns(std::string_view line, std::string_view col, std::size_t rowCount,
                   const std::function<std::string(std::size_t)>& cell, std::string& out) {
  const std::optional<double> lines = libtext::numericString(line);
  const std::optional<double> cols = libtext::numericString(col);
  if (!lines || !cols || std::isnan(*lines) || std::isnan(*cols)) return false;
  // Past the rows a single column adds nothing, and the CMS's loop of empty
  // cells is bounded here so that a huge `row` cannot run away.
  constexpr double kMaxCells = 100000;
  const bool grid = *cols > 1;
  if (grid && *lines / *cols > kMaxCells) return false;
  std::size_t next = 0;
  for (double i = 0; i < *lines; ++i) {
    if (!grid && next >= rowCount) break;
    if (grid) out += "<dl>\r\n";
    for (double j = 0; j < *cols; ++j) {
      if (grid) out += "<dd>\r\n";
      if (next < rowCount) out += cell(next++);
      if (grid) out += "</dd>\r\n";
    }
    if (grid) {
      i += *cols - 1;
      out += "    </dl>\r\n";
    }
  }
  return true;
}

std::string sonIdsOf(const SiteData& site, std::string_view id) {
  const Table* arctype = site.table("arctype");
  if (arctype == nullptr) return std::string();
  const std::size_t idCol = arctype->column("id");
  const std::size_t reidCol = arctype->column("reid");
  if (idCol == kNoColumn || reidCol == kNoColumn) return std::string();
  std::string out;
  std::set<std::string> seen;
  // GetSonIdsLogic: every column whose parent is `parent`, in the cache's
  // (table) order, then its own children; idArray keeps an id once.
  std::function<void(std::string_view, std::size_t)> walk = [&](std::string_view parent,
                                                                std::size_t depth) {
    if (depth > arctype->rows.size()) return;  // a loop of parents
    const double parentId = libtext::leadingNumber(parent);
    for (const auto& r : arctype->rows) {
      if (libtext::leadingNumber(r[reidCol]) != parentId) continue;
      if (!seen.insert(r[idCol]).second) continue;
      if (!out.empty()) out += ',';
      out += r[idCol];
      walk(r[idCol], depth + 1);
    }
  };
  walk(id, 0);
  return out;
}

}  // namespace tagwright::preview
