// lib_flink: the site's friend links (dede_flink), each through the block's
// text with [field:url], [field:webname], [field:logo] and [field:link]
// replaced by pattern.
#include <cctype>

#include "preview/lib_query.h"
#include "preview/lib_text.h"
#include "preview/tag_libraries.h"
#include "preview/tag_library.h"

namespace tagwright::preview {

namespace {

// preg_replace("/\[field:NAME([\/\s]{0,})\]/isU", $replacement, $text).
std::string replaceField(std::string_view text, std::string_view name,
                         std::string_view replacement) {
  // Finds "[field:NAME" case-insensitively, skips a run of '/' and whitespace, and replaces the
  // match only when ']' follows. Group 0 is the whole tag and group 1 is the skipped run, and both
  // go to expandReplacement. For example, "[FIELD:url /]" is replaced, but "[field:urls]" stops at
  // 's' and is kept.
  std::string out;
  const std::string head = "[field:" + std::string(name);
  std::size_t at = 0;
  while (at < text.size()) {
    // Case-insensitive search for the head.
    std::size_t found = std::string_view::npos;
    // Each search rescans from `at`, the end of the text already copied.
    for (std::size_t k = at; k + head.size() <= text.size(); ++k) {
      bool same = true;
      for (std::size_t m = 0; m < head.size() && same; ++m) {
        same = std::tolower(static_cast<unsigned char>(text[k + m])) ==
               std::tolower(static_cast<unsigned char>(head[m]));
      }
      if (same) {
        found = k;
        break;
      }
    }
    if (found == std::string_view::npos) break;
    std::size_t end = found + head.size();
    while (end < text.size() &&
           (text[end] == '/' || text[end] == ' ' || text[end] == '\t' || text[end] == '\n' ||
            text[end] == '\r' || text[end] == '\f' || text[end] == '\v')) {
      ++end;
    }
    if (end < text.size() && text[end] == ']') {
      out.append(text.substr(at, found - at));
      const std::vector<std::string_view> groups = {
          text.substr(found, end + 1 - found),
          text.substr(found + head.size(), end - found - head.size())};
      out += libtext::expandReplacement(replacement, groups);
      at = end + 1;
    } else {
      // Copying only through the first byte of the failed head lets the next search start one byte
      // later. A real tag that overlaps the failed one is still found that way.
      out.append(text.substr(at, found + 1 - at));
      at = found + 1;
    }
  }
  // Whatever follows the last match is appended unchanged.
  out.append(text.substr(at));
  return out;
}

}  // namespace

TagValue lib_flink(Page& page, TagTemplate& tpl, std::size_t i) {
  const std::string type = attributeOr(tpl, i, "type", "textall");
  const std::string row = attributeOr(tpl, i, "row", "24");
  const std::string titlelen = attributeOr(tpl, i, "titlelen", "24");
  const std::string linktype = attributeOr(tpl, i, "linktype", "1");
  std::string typeId = attributeOr(tpl, i, "typeid", "0");
  // A flinkid left in the page's envs overrides the typeid attribute; lib_flinktype sets it for
  // each kind before calling this library.
  if (const auto env = page.envs.find("flinkid"); env != page.envs.end()) typeId = env->second;

  // linktype, and typeid below, are pasted into the SQL text as written.
  std::string where = " where ischeck >= '" + linktype + "' ";
  // A typeid loosely equal to 0 adds no kind filter.
  if (libtext::looseEqualsInt(typeId, 0)) {
  } else if (libtext::looseEqualsInt(typeId, 999)) {
    return page.unrendered(tpl, i,
                           "typeid 999 lists links the CMS fetches from its maker's server");
  } else {
    where += "And typeid = '" + typeId + "'";
  }
  // "image" keeps only links with a logo and "text" only links without one. Other types add no
  // logo condition.
  if (type == "image") {
    where += " And logo<>'' ";
  } else if (type == "text") {
    where += " And logo='' ";
  }
  std::string marker;
  const auto rows = libraryQuery(
      page, tpl, i, "SELECT * FROM #@__flink " + where + " order by sortrank asc limit 0," + row,
      marker);
  if (!rows) return marker;
  // The block is kept untrimmed when it has content, and replaced by a single link item when it is
  // blank after trimming.
  const std::string inner = libtext::phpTrim(tpl.inner(i)).empty()
                                ? std::string("<li>[field:link /]</li>")
                                : std::string(tpl.inner(i));
  // The CMS replaces [field:url], [field:webname] and [field:logo] with
  // $row['url']... where $row is the row attribute's text: its first byte.
  const std::string rowByte = row.substr(0, 1);
  // titlelen's leading number bounds how much of webname cnSubstr keeps.
  const long long length = static_cast<long long>(libtext::leadingNumber(titlelen));
  std::string out;
  for (const RowFields& link : *rows) {
    const auto get = [&link](std::string_view name) {
      const auto found = link.find(name);
      return found == link.end() ? std::string() : found->second;
    };
    const std::string url = get("url");
    const std::string logo = get("logo");
    const std::string text = "<a href='" + url + "' target='_blank'>" +
                             libtext::cnSubstr(get("webname"), length, page.utf8()) + "</a> ";
    const std::string image = "<a href='" + url + "' target='_blank'><img src='" + logo +
                              "' width='88' height='31' border='0'></a> ";
    std::string html;
    // "textall" always gets the text link even when a logo exists. Any type other than the three
    // named here gets the image only when the logo is non-empty.
    if (type == "text" || type == "textall") {
      html = text;
    } else if (type == "image") {
      html = image;
    } else {
      html = logo.empty() ? text : image;
    }
    // url, webname and logo all receive `rowByte`, and only [field:link] gets the built HTML.
    // Because link is replaced last, the HTML it inserts is never scanned for the other three
    // fields.
    std::string block = replaceField(inner, "url", rowByte);
    block = replaceField(block, "webname", rowByte);
    block = replaceField(block, "logo", rowByte);
    out += replaceField(block, "link", html);
  }
  page.rows(tpl, i, rows->size());
  return out;
}

}  // namespace tagwright::preview
