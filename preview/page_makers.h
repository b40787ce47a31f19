// The CMS's page makers, one file each: what each page class does from its
// constructor to GetResult().
#pragma once

#include "preview/page.h"
#include "preview/preview_engine.h"

namespace tagwright::preview {

// PartView on the home page (the admin's 更新主页HTML).
std::string makeHomePage(Page& page, const PreviewRequest& request);

// ListView::MakeHtml's page request.pageNo of the column request.column
// (new ListView, CountRecord, ParseTempletsFirst, ParseDMFields(N, 1)); a
// column with ispart 1 is its cover, PartView with the list's TypeLink.
// Throws PageError for an unknown column.
std::string makeListPage(Page& page, const PreviewRequest& request);

// new sgpage(request.column) and its GetResult(): a single page of the
// sgpage table, its body made first when ismake is 1. Throws PageError for
// an unknown page.
std::string makeSinglePage(Page& page, const PreviewRequest& request);

// Archives::MakeHtml's page request.pageNo of the article request.article
// (the kit's order: LoadTemplet, ParAddTable, ParseTempletsFirst, the file
// names, ParseDMFields). Throws PageError for an unknown article.
std::string makeArticlePage(Page& page, const PreviewRequest& request);

}  // namespace tagwright::preview
