// An article's pages: its split field cut at "#p#" with "TITLE#e#" page
// titles, the names of the files the pages go to, and the page list
// ({dede:pagebreak}) and page titles ({dede:pagetitle}) of a static page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tagwright::preview {

class Page;

struct ArticlePaging {
  std::vector<std::string> pages;   // SplitFields; empty when nothing was split
  std::vector<std::string> titles;  // SplitTitles, in page order
  std::string nameFirst;            // the first page's file name without its extension
  std::string shortName = "html";   // the extension
  std::string nameHand;             // basename of the file without its extension

  // The names MakeHtml takes from GetFileNewName's `fileName` (the article
  // id when the name has no first part).
  void setNames(std::string_view fileName, const std::string& aid);
};

// explode("#p#") and the page titles as ParAddTable reads them.
ArticlePaging splitPages(std::string_view text, bool utf8);

// Archives::GetPagebreak($totalPage, $nowPage, $aid)
std::string pageBreak(const Page& page, const ArticlePaging& paging, int pageNo);
// Archives::GetPageTitlesST($style, $pageNo)
std::string pageTitles(const Page& page, const ArticlePaging& paging, std::string_view style,
                       int pageNo);

}  // namespace tagwright::preview
