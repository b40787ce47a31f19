/*
 * Splits an article's body into pages at #p# markers, takes page titles from #e# headers, and
 * builds the page-number list and the title list. setNames derives the file stem and extension,
 * and splitPages fills pages and titles. pageBreak and pageTitles then read both to link page 1 as
 * STEM.EXT and page N as STEM_N.EXT.
 */
#include "preview/article_paging.h"

#include "preview/article_text.h"
#include "preview/lib_text.h"
#include "preview/page.h"
#include "preview/site_charset.h"

namespace tagwright::preview {

namespace {

// Fixed words are written in UTF-8 here and converted for a non-UTF-8 page.
std::string words(const Page& page, std::string_view utf8) {
  return page.utf8() ? std::string(utf8) : gbkWithReferences(utf8);
}

std::string wordsIn(bool utf8, std::string_view text) {
  return utf8 ? std::string(text) : gbkWithReferences(text);
}

// preg_replace("/\.SHORT$/i", '', $text): a name with a character the
// pattern reads as syntax never matches itself (and '/' breaks the
// pattern: PHP gives null).
std::string withoutExtension(std::string_view text, std::string_view shortName, bool& broken) {
  // A '/' in the name gives "" and sets broken. Any other special character leaves the text
  // unchanged. Otherwise "a/b.HTML" with "html" gives "a/b".
  broken = shortName.find('/') != std::string_view::npos;
  if (broken) return std::string();
  if (shortName.find_first_of("\\^$.[]|()?*+{}#") != std::string_view::npos)
    return std::string(text);
  const std::size_t tail = shortName.size() + 1;
  if (text.size() < tail) return std::string(text);
  const std::string_view end = text.substr(text.size() - tail);
  if (end[0] != '.') return std::string(text);
  for (std::size_t k = 0; k < shortName.size(); ++k) {
    if (std::tolower(static_cast<unsigned char>(end[k + 1])) !=
        std::tolower(static_cast<unsigned char>(shortName[k]))) {
      return std::string(text);
    }
  }
  return std::string(text.substr(0, text.size() - tail));
}

// PHP's basename() of a path with '/' separators.
std::string baseName(std::string_view path) {
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

void ArticlePaging::setNames(std::string_view fileName, const std::string& aid) {
  // With "a/12.html" the results are shortName html, nameHand "12" and nameFirst "12". With
  // "a.b/c", shortName is "b/c", which breaks the pattern, so nameHand is empty and nameFirst
  // falls back to the aid.
  const std::size_t dot = fileName.rfind('.');
  shortName = std::string(dot == std::string_view::npos ? fileName : fileName.substr(dot + 1));
  if (shortName.empty()) shortName = "html";
  bool broken = false;
  const std::string first = withoutExtension(fileName, shortName, broken);
  nameHand = broken ? std::string() : baseName(first);
  const std::size_t slash = fileName.rfind('/');
  const std::string_view last =
      slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  nameFirst = withoutExtension(last, shortName, broken);
  if (nameFirst.empty() || nameFirst == "0") nameFirst = aid;
}

ArticlePaging splitPages(std::string_view text, bool utf8) {
  ArticlePaging paging;
  const std::string plain = wordsIn(utf8, "副标题");
  const std::string pageTitle = wordsIn(utf8, "分页标题");
  std::size_t from = 0;
  while (true) {
    const std::size_t mark = text.find("#p#", from);
    const std::string_view part =
        text.substr(from, mark == std::string_view::npos ? std::string_view::npos : mark - from);
    std::string page(part);
    // #e# must lie inside the part's first 50 cnSubstr units, past the start. The page then keeps
    // only what follows the part's last #e#. A #e# at the very start leaves the part whole.
    const std::string head = arctext::cnSubstr(part, 50, 0, utf8);
    const std::size_t pos = head.find("#e#");
    if (pos != std::string::npos && pos > 0) {
      const std::string title(libtext::phpTrim(arctext::cnSubstr(head, pos, 0, utf8)));
      // preg_replace("/^(.*)#e#/is", ''): up to the last "#e#".
      page = std::string(part.substr(part.rfind("#e#") + 3));
      // Dropped titles mean titles can be fewer than pages.
      if (!title.empty() && title != plain && title != pageTitle) paging.titles.push_back(title);
    }
    paging.pages.push_back(std::move(page));
    if (mark == std::string_view::npos) break;
    from = mark + 3;
  }
  return paging;
}

std::string pageBreak(const Page& page, const ArticlePaging& paging, int pageNo) {
  // With three pages, nameFirst "12" and pageNo 2, previous and 1 link to 12.html, 2 is thisclass
  // with '#', and 3 and next link to 12_3.html.
  const int total = paging.pages.empty() ? 1 : static_cast<int>(paging.pages.size());
  if (total == 1) return std::string();
  const std::string first = paging.nameFirst + "." + paging.shortName;
  const auto numbered = [&](int n) {
    return paging.nameFirst + "_" + std::to_string(n) + "." + paging.shortName;
  };
  std::string list =
      words(page, "<li><a>共") + std::to_string(total) + words(page, "页: </a></li>");
  const std::string previous = words(page, "上一页");
  const std::string following = words(page, "下一页");
  if (pageNo == 1) {
    list += "<li><a href='#'>" + previous + "</a></li>";
  } else if (pageNo - 1 == 1) {
    list += "<li><a href='" + first + "'>" + previous + "</a></li>";
  } else {
    list += "<li><a href='" + numbered(pageNo - 1) + "'>" + previous + "</a></li>";
  }
  for (int i = 1; i <= total; ++i) {
    if (i == 1) {
      list += pageNo != 1 ? "<li><a href='" + first + "'>1</a></li>"
                          : std::string("<li class=\"thisclass\"><a href='#'>1</a></li>");
    } else if (pageNo != i) {
      list += "<li><a href='" + numbered(i) + "'>" + std::to_string(i) + "</a></li>";
    } else {
      list += "<li class=\"thisclass\"><a href='#'>" + std::to_string(i) + "</a></li>";
    }
  }
  if (pageNo + 1 <= total) {
    list += "<li><a href='" + numbered(pageNo + 1) + "'>" + following + "</a></li>";
  } else {
    list += "<li><a href='#'>" + following + "</a></li>";
  }
  return list;
}

std::string pageTitles(const Page& page, const ArticlePaging& paging, std::string_view style,
                       int pageNo) {
  // Titles are numbered by their place in titles, and the first always links to the first page.
  if (paging.pages.size() <= 1 || paging.titles.empty()) return std::string();
  const std::string first = paging.nameFirst + "." + paging.shortName;
  const auto numbered = [&](int n) {
    return paging.nameFirst + "_" + std::to_string(n) + "." + paging.shortName;
  };
  std::string out;
  int i = 1;
  if (style == "link") {
    for (const std::string& title : paging.titles) {
      if (i == 1) {
        out += "<a href='" + first + "'>" + title + "</a> \r\n";
      } else if (pageNo == i) {
        out += " " + title + " \r\n";
      } else {
        out += "<a href='" + numbered(i) + "'>" + title + "</a> \r\n";
      }
      ++i;
    }
    return out;
  }
  const std::string comma = words(page, "、");
  out =
      "<select id='dedepagetitles' onchange='location.href=this.options[this.selectedIndex].value;'>\r\n";
  for (const std::string& title : paging.titles) {
    const std::string n = std::to_string(i);
    if (i == 1) {
      out += "<option value='" + first + "'>" + n + comma + title + "</option>\r\n";
    } else if (pageNo == i) {
      out += "<option value='" + numbered(i) + "' selected>" + n + comma + title + "</option>\r\n";
    } else {
      out += "<option value='" + numbered(i) + "'>" + n + comma + title + "</option>\r\n";
    }
    ++i;
  }
  out += "</select>\r\n";
  return out;
}

}  // namespace tagwright::preview
