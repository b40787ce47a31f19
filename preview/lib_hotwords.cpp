// lib_hotwords: the searches made most often lately (dede_search_keywords),
// as links to the site's search.
#include <cctype>

#include "preview/lib_query.h"
#include "preview/lib_text.h"
#include "preview/tag_libraries.h"
#include "preview/tag_library.h"

namespace tagwright::preview {

TagValue lib_hotwords(Page& page, TagTemplate& tpl, std::size_t i) {
  std::string num = attributeOr(tpl, i, "num", "6");
  std::string subday = attributeOr(tpl, i, "subday", "365");
  std::string maxlength = attributeOr(tpl, i, "maxlength", "16");
  // An empty maxlength becomes 20, not the 16 used when the attribute is absent. num is never
  // checked for being numeric.
  if (libtext::phpEmpty(subday)) subday = "365";
  if (libtext::phpEmpty(num)) num = "6";
  if (libtext::phpEmpty(maxlength)) maxlength = "20";
  // PHP 8 throws on arithmetic with a text that does not start as a number.
  for (const std::string* text : {&subday, &maxlength}) {
    std::string_view value = *text;
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t' ||
                              value.front() == '\n' || value.front() == '\r')) {
      value.remove_prefix(1);
    }
    if (value.empty() || !(std::isdigit(static_cast<unsigned char>(value.front())) ||
                           value.front() == '-' || value.front() == '+' || value.front() == '.')) {
      page.fatal(tpl, i, "the CMS stops: arithmetic on the text '" + *text + "'");
      return std::string();
    }
  }
  // Whole values print without a fraction, so 17.0 gives "17". Other values print through
  // std::to_string with six decimals.
  const auto asNumber = [](double value) {
    const long long whole = static_cast<long long>(value);
    return static_cast<double>(whole) == value ? std::to_string(whole) : std::to_string(value);
  };
  // The cutoff is now minus subday days in seconds: subday 365 gives now - 31536000.
  const double mintime =
      static_cast<double>(page.options.now) - libtext::leadingNumber(subday) * 24 * 3600;
  // The SQL compares with a strict '<', so adding 1 admits keywords whose byte length equals
  // maxlength.
  const double maxLength = libtext::leadingNumber(maxlength) + 1;
  std::string marker;
  const auto rows = libraryQuery(page, tpl, i,
                                 "SELECT keyword FROM `#@__search_keywords` WHERE lasttime>" +
                                     asNumber(mintime) + " AND length(keyword)<" +
                                     asNumber(maxLength) + " ORDER BY count DESC LIMIT 0," + num,
                                 marker);
  if (!rows) return marker;
  // The leading space before each link is a byte sequence chosen by the page's charset.
  const std::string space = page.utf8() ? "\xE3\x80\x80" : "\xA1\xA1";
  const std::string phpurl(page.setting("cfg_phpurl"));
  std::string out;
  for (const RowFields& row : *rows) {
    // `at` throws std::out_of_range if the row has no keyword column.
    const std::string& keyword = row.at("keyword");
    // The keyword is URL-encoded in the href but written as is for the link text.
    out += space + "<a href='" + phpurl + "/search.php?keyword=" + libtext::urlEncode(keyword) +
           "'>" + keyword + "</a> ";
  }
  page.rows(tpl, i, rows->size());
  return out;
}

}  // namespace tagwright::preview
