/*
 * Dispatches a preview request to the page maker for its kind, with one Page over the site,
 * options and the output's report; list and cover share one maker, and any other kind throws
 * PageError before a page exists.
 */
#include "preview/preview_engine.h"

#include "preview/page_makers.h"

namespace tagwright::preview {

PreviewPage makePage(const PreviewRequest& request, const SiteData& site,
                     const EngineOptions& options) {
  PreviewPage out;
  Page page(site, options, out.report);
  switch (request.kind) {
    case PageKind::home:
      out.page = makeHomePage(page, request);
      break;
    case PageKind::article:
      out.page = makeArticlePage(page, request);
      break;
    case PageKind::list:
    case PageKind::cover:
      out.page = makeListPage(page, request);
      break;
    case PageKind::single:
      out.page = makeSinglePage(page, request);
      break;
    default:
      throw PageError{"this kind of page is not made yet"};
  }
  return out;
}

}  // namespace tagwright::preview
