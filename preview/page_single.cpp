/*
 * Makes a single page from the site's sgpage table. makeSinglePage takes the first row whose aid
 * matches request.column, loads it with the public fields and renders the request's template. When
 * ismake is "1", bodyAsTemplate first renders the body as a template of its own, and that result
 * replaces the body field.
 */
#include <memory>
#include <string>
#include <utility>

#include "preview/page_fields.h"
#include "preview/page_makers.h"

namespace tagwright::preview {

namespace {

// A single page's body with ismake 1: new PartView() (no column) on the
// body as a template string. Its ParseTemplet leaves the column globals at
// 0 for the page that follows.
std::string bodyAsTemplate(Page& page, const std::string& body, const PreviewRequest& request) {
  // The page's fields are moved aside so the body renders with only typeid and the public fields,
  // then restored; the envs set to "0" stay for the outer page.
  Row outer = std::move(page.fields);
  page.fields.clear();
  page.fields["typeid"] = "0";
  addPublicFields(page);
  page.envs["typeid"] = "0";
  page.envs["topid"] = "0";
  SourcePlace place;
  place.file = request.templatePath + " (the single page's body)";
  place.fileText = std::make_shared<const std::string>(body);
  TagTemplate tpl(body, Namespace::dede, std::move(place));
  page.makeOneTag(tpl, true);
  std::string made = page.result(tpl);
  page.fields = std::move(outer);
  return made;
}

}  // namespace

std::string makeSinglePage(Page& page, const PreviewRequest& request) {
  page.kind = PageKind::single;
  page.arclistEnv.clear();
  const Table* pages = page.site.table("sgpage");
  std::size_t found = kNoColumn;
  if (pages) {
    const std::string id = std::to_string(request.column);
    // The scan stops at the first match; with no sgpage table, or no row whose aid text equals the
    // id, PageError is thrown.
    for (std::size_t r = 0; r < pages->rows.size() && found == kNoColumn; ++r) {
      if (pages->value(r, "aid") == id) found = r;
    }
  }
  if (found == kNoColumn) {
    throw PageError{"no single page " + std::to_string(request.column) + " in the site's sgpage"};
  }
  // new sgpage($aid)
  page.fields = rowFields(*pages, found);
  page.envs["aid"] = page.fields["aid"];
  addPublicFields(page);
  if (page.fields["ismake"] == "1") {
    page.fields["body"] = bodyAsTemplate(page, page.fields["body"], request);
  }
  // ParseTemplet
  page.envs["likeid"] = page.fields["likeid"];
  SourcePlace place;
  place.file = request.templatePath;
  place.fileText = std::make_shared<const std::string>(request.templateBytes);
  TagTemplate tpl(request.templateBytes, Namespace::dede, std::move(place));
  page.makeOneTag(tpl, true);
  return page.result(tpl);
}

}  // namespace tagwright::preview
