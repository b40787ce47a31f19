/*
 * Builds the paging links of a column list written as static files. listFileRule puts the column
 * id and directory into the naming rule and keeps only its file name, with "{page}" still in it.
 * staticPageList then fills "{page}" with page numbers to make the first, previous, next, last,
 * numbered, drop-down and summary items, and joins only those whose words appear in listitem. The
 * joined order is fixed and does not follow listitem. The paging words come from wordsOf in the
 * site's charset.
 */
#include "preview/list_page_links.h"

#include <algorithm>

#include "preview/cms_urls.h"
#include "preview/site_charset.h"

namespace tagwright::preview {

namespace {

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  // Each search resumes after the inserted text, so a `to` that itself contains `from` is not
  // replaced a second time.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// preg_match('/WORD/i', $listitem).
bool hasWord(std::string_view text, std::string_view word) {
  // Only ASCII letters fold; every other byte, including the bytes of multibyte characters, must
  // match exactly.
  const auto lower = [](char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  };
  const auto found = std::search(text.begin(), text.end(), word.begin(), word.end(),
                                 [&](char a, char b) { return lower(a) == lower(b); });
  return found != text.end();
}

// The CMS's words, in the site's charset.
struct Words {
  std::string first, previous, next, last, total, pages, records, items;
};

Words wordsOf(const Page& page) {
  Words words{"首页", "上一页", "下一页", "末页", "共", "页", "条记录", "条"};
  // On a site that is not UTF-8, each word is converted with gbkWithReferences.
  if (!page.utf8()) {
    for (std::string* word : {&words.first, &words.previous, &words.next, &words.last, &words.total,
                              &words.pages, &words.records, &words.items}) {
      *word = gbkWithReferences(*word);
    }
  }
  return words;
}

}  // namespace

std::string listFileRule(const Page& page, std::string_view typeId, std::string_view typeDir,
                         std::string_view nameRule2) {
  const std::string dir = mfTypedir(page.site, typeDir);
  std::string rule = replaceAll(std::string(nameRule2), "{tid}", typeId);
  rule = replaceAll(std::move(rule), "{typedir}", dir);
  // preg_replace("/^(.*)\//", '', ...): up to the last '/' of the first line.
  const std::size_t lineEnd = std::min(rule.find('\n'), rule.size());
  const std::size_t slash = rule.rfind('/', lineEnd == 0 ? 0 : lineEnd - 1);
  // The `slash < lineEnd` test rejects a '/' found past the first line; when lineEnd is 0, rfind
  // may report position 0, and the test fails, so nothing is cut.
  if (slash != std::string::npos && slash < lineEnd) rule.erase(0, slash + 1);
  return rule;
}

std::string staticPageList(const Page& page, const ListPaging& paging, std::string_view listSize,
                           std::string_view listItem) {
  const Words w = wordsOf(page);
  // The list length is 3 unless listsize is all digits.
  std::int64_t listLen = 3;
  if (!listSize.empty() && listSize.find_first_not_of("0123456789") == std::string_view::npos) {
    // Past every page count a list can have, a longer number acts alike.
    listLen = 0;
    // Capping at 2^40 keeps `listLen * 2 + 1` and `pageNo + listLen` below from overflowing.
    for (char c : listSize) listLen = std::min<std::int64_t>(listLen * 10 + (c - '0'), 1LL << 40);
  }
  const std::int64_t total = paging.totalResult;
  // This is ceiling division, so pageSize must be above 0. For example, 45 records at 20 per page
  // make 3 pages.
  const std::int64_t totalPage = (total + paging.pageSize - 1) / paging.pageSize;
  const std::string totalText = std::to_string(total);
  // A single page that has records yields only the summary item, whatever listitem asks for. An
  // empty list does the same, with 0 pages.
  if (totalPage <= 1 && total > 0) {
    return "<li><span class=\"pageinfo\">" + w.total + " <strong>1</strong>" + w.pages +
           "<strong>" + totalText + "</strong>" + w.records + "</span></li>\r\n";
  }
  if (total == 0) {
    return "<li><span class=\"pageinfo\">" + w.total + " <strong>0</strong>" + w.pages +
           "<strong>" + totalText + "</strong>" + w.records + "</span></li>\r\n";
  }
  const std::string mainInfo = "<li><span class=\"pageinfo\">" + w.total + " <strong>" +
                               std::to_string(totalPage) + "</strong>" + w.pages + "<strong>" +
                               totalText + "</strong>" + w.items + "</span></li>\r\n";
  const auto fileOf = [&](std::int64_t n) {
    return replaceAll(paging.fileRule, "{page}", std::to_string(n));
  };
  const std::int64_t pageNo = paging.pageNo;
  std::string prePage;
  std::string indexPage;
  // On page 1 there is no previous link, and the first item is plain text.
  if (pageNo != 1) {
    prePage = "<li><a href='" + fileOf(pageNo - 1) + "'>" + w.previous + "</a></li>\r\n";
    indexPage = "<li><a href='" + fileOf(1) + "'>" + w.first + "</a></li>\r\n";
  } else {
    indexPage = "<li>" + w.first + "</li>\r\n";
  }
  std::string nextPage;
  std::string endPage;
  // On the last page the next item is empty and the last item is plain text.
  if (pageNo != totalPage && totalPage > 1) {
    nextPage = "<li><a href='" + fileOf(pageNo + 1) + "'>" + w.next + "</a></li>\r\n";
    endPage = "<li><a href='" + fileOf(totalPage) + "'>" + w.last + "</a></li>\r\n";
  } else {
    endPage = "<li>" + w.last + "</li>\r\n";
  }
  // The width is 12px per digit of the page count plus 18, kept within 36..100. For example, 3
  // pages give 30, raised to 36; 150 pages give 54.
  std::int64_t optionWidth = static_cast<std::int64_t>(std::to_string(totalPage).size()) * 12 + 18;
  optionWidth = std::clamp<std::int64_t>(optionWidth, 36, 100);
  std::string options = "<li><select name='sldd' style='width:" + std::to_string(optionWidth) +
                        "px' onchange='location.href=this.options[this.selectedIndex].value;'>\r\n";
  for (std::int64_t n = 1; n <= totalPage; ++n) {
    options += "<option value='" + fileOf(n) + "'" + (n == pageNo ? " selected" : "") + ">" +
               std::to_string(n) + "</option>\r\n";
  }
  options += "</select></li>\r\n";
  std::string numbers;
  // Numbers run from 1 to 2*listLen+1 until pageNo reaches that bound; from then on they run from
  // pageNo-listLen to pageNo+listLen, and either way stop at totalPage. With listLen 3 and 20
  // pages, page 5 shows 1..7 and page 7 shows 4..10.
  std::int64_t last = listLen * 2 + 1;
  std::int64_t n = 1;
  if (pageNo >= last) {
    n = pageNo - listLen;
    last = pageNo + listLen;
  }
  last = std::min(last, totalPage);
  for (; n <= last; ++n) {
    if (n == pageNo) {
      numbers += "<li class=\"thisclass\">" + std::to_string(n) + "</li>\r\n";
    } else {
      numbers += "<li><a href='" + fileOf(n) + "'>" + std::to_string(n) + "</a></li>\r\n";
    }
  }
  std::string out;
  // Each word is looked for anywhere in listitem, ignoring ASCII case, so "INDEX,pre" takes both
  // items.
  if (hasWord(listItem, "index")) out += indexPage;
  if (hasWord(listItem, "pre")) out += prePage;
  if (hasWord(listItem, "pageno")) out += numbers;
  if (hasWord(listItem, "next")) out += nextPage;
  if (hasWord(listItem, "end")) out += endPage;
  if (hasWord(listItem, "option")) out += options;
  if (hasWord(listItem, "info")) out += mainInfo;
  return out;
}

}  // namespace tagwright::preview
