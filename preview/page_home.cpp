#include <memory>
#include <utility>

#include "preview/page_fields.h"
#include "preview/page_makers.h"

namespace tagwright::preview {

std::string makeHomePage(Page& page, const PreviewRequest& request) {
  // new PartView(): column 0 has no TypeLink infos; the page's fields are
  // its typeid and the CMS's public fields.
  page.kind = PageKind::home;
  page.arclistEnv = "index";
  page.typeId = 0;
  page.fields.clear();
  page.fields["typeid"] = "0";
  addPublicFields(page);
  // PartView::ParseTemplet
  page.envs["typeid"] = "0";
  page.envs["topid"] = "0";
  if (page.sysTypeId.empty()) page.sysTypeId = "0";
  SourcePlace place;
  place.file = request.templatePath;
  place.fileText = std::make_shared<const std::string>(request.templateBytes);
  TagTemplate tpl(request.templateBytes, Namespace::dede, std::move(place));
  page.makeOneTag(tpl, true);
  return page.result(tpl);
}

}  // namespace tagwright::preview
