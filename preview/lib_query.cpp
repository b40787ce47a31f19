/*
 * Shared helpers for the tag libraries. They look up an attribute with a default, and run a
 * library's SELECT, turning failure into the tag's unrendered marker. They find a system template
 * on disk or in a small built-in table, and render rows through an inner template with the
 * autoindex global counted from 1. A library calls libraryQuery and, when it yields rows, hands
 * them to rowsThroughInner or to its own loop.
 */
#include "preview/lib_query.h"

#include "preview/sql_select.h"
#include "preview/tag_library.h"

namespace tagwright::preview {

std::string attributeOr(const TagTemplate& tpl, std::size_t i, std::string_view name,
                        std::string_view fallback) {
  // A present but empty attribute gives "", not the fallback.
  return std::string(tpl.hasAttribute(i, name) ? tpl.attribute(i, name) : fallback);
}

std::optional<std::vector<RowFields>> libraryQuery(Page& page, const TagTemplate& tpl,
                                                   std::size_t i, std::string_view sql,
                                                   std::string& marker) {
  SelectResult result = runSelect(page.site, sql);
  if (!result.ok) {
    marker = page.unrendered(tpl, i, "the query is not evaluated (" + result.error + ")");
    return std::nullopt;
  }
  // A shuffled query still returns its rows. The note is added, its marker is discarded, and
  // rendering continues.
  if (result.randomOrder) {
    // Shown in table order; the author should know the CMS shuffles it.
    page.unrendered(tpl, i, "rand order: the CMS shuffles this list");
  }
  return std::move(result.rows);
}

std::optional<std::string> systemTemplate(const Page& page, std::string_view file) {
  std::string bytes;
  // Reading from disk needs both readFile and a templetsDir. A failed read falls through to the
  // built-in table, not straight to nullopt.
  if (page.options.readFile && !page.options.templetsDir.empty() &&
      page.options.readFile(page.options.templetsDir + "/system/" + std::string(file), bytes)) {
    return bytes;
  }
  // The defaults V5.7.88 ships, for the ones short enough to hold here.
  struct Default {
    std::string_view file;
    std::string_view text;
  };
  static constexpr Default kDefaults[] = {
      {"tag_one.htm",
       "<a href='[field:link /]' target=\"_blank\">[field:tag /]([field:total /])</a>"},
      // V5.7.88 ships no such file: GetSysTemplets reads it as "".
      {"part_likesgpage.htm", ""},
  };
  for (const Default& entry : kDefaults) {
    // An entry with empty text yields "", which differs from the nullopt returned for names not in
    // the table.
    if (entry.file == file) return std::string(entry.text);
  }
  return std::nullopt;
}

std::string rowsThroughInner(Page& page, TagTemplate& inner, const std::vector<RowFields>& rows,
                             bool clearEmpty) {
  std::string out;
  std::int64_t autoIndex = 0;
  // Set to 0 first, so that with no rows autoindex stays 0; otherwise it reads 1, 2, … for each
  // row.
  page.setGlobal("autoindex", PhpValue::integer(0));
  for (const RowFields& fields : rows) {
    page.setGlobal("autoindex", PhpValue::integer(++autoIndex));
    assignRow(page, inner, fields, clearEmpty, true);
    out += page.result(inner);
  }
  return out;
}

}  // namespace tagwright::preview
