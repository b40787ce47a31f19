// lib_flinktype: the kinds of friend links (dede_flinktype by id), each
// through the block's text as a {dede:} template whose {dede:flink} tags
// list that kind's links, then [field:id] and [field:typename] replaced by
// pattern. type="dedecms" adds the CMS maker's own kind, 999, whose links
// the CMS fetches from its maker's server; offline that fetch gives
// nothing and the CMS shows the fixed list it holds for that case.
#include <cctype>

#include "preview/lib_query.h"
#include "preview/lib_text.h"
#include "preview/site_charset.h"
#include "preview/tag_libraries.h"
#include "preview/tag_library.h"

namespace tagwright::preview {

namespace {

// What lib_flink gives for kind 999 when the maker's server cannot be
// reached (its lines end in CR LF, as the library's file does).
constexpr std::string_view kOfflineLinks =
    "<li><a href='http://ad.dedecms.com' target='_blank' title='DedeCMS广告'>DedeCMS广告</a></li>"
    "<li><a href='http://service.dedecms.com' target='_blank' title='织梦客户服务中心'>\r\n"
    "织梦客户服务中心</a></li><li><a href='http://ask.dedecms.com' target='_blank' "
    "title='织梦问答'>\r\n"
    "织梦问答</a></li><li><a href='http://tools.dedecms.com' target='_blank' title='站长工具'>\r\n"
    "站长工具</a></li><li><a href='http://site.desdev.cn' target='_blank' "
    "title='DedeCMS建站中心'>\r\n"
    "DedeCMS建站中心</a></li><li><a href='http://help.dedecms.com' target='_blank' "
    "title='织梦CMS帮助中心'>\r\n"
    "织梦CMS帮助中心</a></li><li><a href='http://' target='_blank' title=''>\r\n"
    "</a></li>";

// preg_replace("/\[field:NAME([\/\s]{0,})\]/isU", $replacement, $text).
std::string replaceField(std::string_view text, std::string_view name,
                         std::string_view replacement) {
  const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  const std::string head = "[field:" + std::string(name);
  std::string out;
  std::size_t at = 0;
  std::size_t from = 0;
  while (from + head.size() <= text.size()) {
    bool same = true;
    for (std::size_t m = 0; m < head.size() && same; ++m) {
      same = lower(text[from + m]) == lower(head[m]);
    }
    if (!same) {
      ++from;
      continue;
    }
    std::size_t end = from + head.size();
    while (end < text.size() &&
           (text[end] == '/' || text[end] == ' ' || text[end] == '\t' || text[end] == '\n' ||
            text[end] == '\r' || text[end] == '\f' || text[end] == '\v')) {
      ++end;
    }
    if (end < text.size() && text[end] == ']') {
      out.append(text.substr(at, from - at));
      const std::vector<std::string_view> groups = {
          text.substr(from, end + 1 - from),
          text.substr(from + head.size(), end - from - head.size())};
      out += libtext::expandReplacement(replacement, groups);
      at = end + 1;
      from = at;
    } else {
      ++from;
    }
  }
  out.append(text.substr(at));
  return out;
}

}  // namespace

TagValue lib_flinktype(Page& page, TagTemplate& tpl, std::size_t i) {
  const std::string row = attributeOr(tpl, i, "row", "24");
  const std::string type(tpl.attribute(i, "type"));
  std::string marker;
  const auto rows = libraryQuery(
      page, tpl, i, "SELECT * FROM #@__flinktype order by id asc limit 0," + row, marker);
  if (!rows) return marker;
  std::vector<std::pair<std::string, std::string>> kinds;
  for (const RowFields& kind : *rows) {
    const auto get = [&kind](std::string_view name) {
      const auto found = kind.find(name);
      return found == kind.end() ? std::string() : found->second;
    };
    kinds.emplace_back(get("id"), get("typename"));
  }
  if (type == "dedecms") {
    kinds.emplace_back("999", page.utf8() ? std::string("织梦链") : gbkWithReferences("织梦链"));
  }

  const std::string text = libtext::phpTrim(tpl.inner(i)).empty()
                               ? std::string("<li>[field:typename /]</li>")
                               : std::string(tpl.inner(i));
  TagTemplate block = blockTemplate(tpl, i, text);
  std::string out;
  for (const auto& [id, name] : kinds) {
    page.envs["flinkid"] = id;
    for (std::size_t k = 0; k < block.count(); ++k) {
      if (block.name(k) != "flink") continue;
      if (libtext::looseEqualsInt(id, 999)) {
        page.assign(block, k,
                    page.utf8() ? std::string(kOfflineLinks) : gbkWithReferences(kOfflineLinks));
      } else {
        page.assign(block, k, lib_flink(page, block, k));
      }
    }
    std::string result = page.result(block);
    result = replaceField(result, "id", id);
    out += replaceField(result, "typename", name);
  }
  page.rows(tpl, i, kinds.size());
  return out;
}

}  // namespace tagwright::preview
