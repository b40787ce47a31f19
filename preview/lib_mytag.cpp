// lib_mytag: a text the site keeps by name (dede_mytag), the column's own
// before the shared one, its expired body outside its time span.
#include <memory>

#include "preview/lib_query.h"
#include "preview/lib_text.h"
#include "preview/page_fields.h"
#include "preview/tag_libraries.h"
#include "preview/tag_library.h"

namespace tagwright::preview {

namespace {

// GetTopids: the column and its parents up to the top, from arctype's reid.
std::string topIds(const SiteData& site, const std::string& typeId) {
  // Walks the reid links upward from typeId. For example, id 5 with reid 3, and id 3 with reid 0,
  // gives "5,3".
  std::string ids = typeId;
  const Table* types = site.table("arctype");
  if (!types) return ids;
  std::string current = typeId;
  // The walk is capped at rows+1 steps, so a cycle of reid values cannot loop forever.
  for (std::size_t guard = 0; guard < types->rows.size() + 1; ++guard) {
    std::string parent;
    bool found = false;
    for (std::size_t r = 0; r < types->rows.size(); ++r) {
      // Ids compare as exact text, so "05" does not find row "5".
      if (types->value(r, "id") == current) {
        parent = std::string(types->value(r, "reid"));
        found = true;
        break;
      }
    }
    // The walk stops at an id missing from arctype, or a reid that is empty or loosely 0.
    if (!found || libtext::looseEqualsInt(parent, 0) || parent.empty()) break;
    ids += "," + parent;
    current = parent;
  }
  return ids;
}

}  // namespace

// Picks the mytag body, expired or normal, and returns it raw unless ismake is exactly "yes". With
// "yes", the body is parsed as a tag template inside a separate home-kind page.
TagValue lib_mytag(Page& page, TagTemplate& tpl, std::size_t i) {
  std::string typeId = attributeOr(tpl, i, "typeid", "0");
  const std::string name = attributeOr(tpl, i, "name", "");
  std::string ismake = attributeOr(tpl, i, "ismake", "no");
  // A blank ismake counts as "no".
  if (libtext::phpTrim(ismake).empty()) ismake = "no";
  // Keeps the attribute as written, before the page's own typeid can replace it below.
  const std::string partTypeId = typeId;

  // lib_GetMyTagT
  std::string body;
  if (!name.empty()) {
    if (libtext::phpTrim(typeId).empty()) typeId = "0";
    const auto own = page.fields.find("typeid");
    // The page's typeid replaces the attribute only when the attribute is loosely 0.
    if (own != page.fields.end() && !libtext::phpEmpty(own->second) &&
        libtext::looseEqualsInt(typeId, 0)) {
      typeId = own->second;
    }
    std::string typeSql;
    const auto number = libtext::numericString(typeId);
    // A numeric typeid must be above 0. Other text compares as a string, so "abc" qualifies while
    // "0" does not.
    if (number ? *number > 0 : typeId > std::string("0")) {
      typeSql = " And typeid IN(0," + topIds(page.site, typeId) + ") ";
    }
    std::string marker;
    const auto rows = libraryQuery(page, tpl, i,
                                   " SELECT * FROM #@__mytag WHERE tagname LIKE '" + name + "' " +
                                       typeSql + " ORDER BY typeid DESC LIMIT 0,1;",
                                   marker);
    // When the query is not evaluated, the marker takes the place of the body.
    if (!rows) return marker;
    if (!rows->empty()) {
      const RowFields& row = rows->front();
      const auto get = [&row](std::string_view field) {
        const auto found = row.find(field);
        return found == row.end() ? std::string() : found->second;
      };
      const double now = static_cast<double>(page.options.now);
      // The bounds are inclusive: now equal to endtime still yields normbody.
      const bool expired = libtext::looseEqualsInt(get("timeset"), 1) &&
                           (now < libtext::leadingNumber(get("starttime")) ||
                            now > libtext::leadingNumber(get("endtime")));
      body = expired ? get("expbody") : get("normbody");
    }
  }
  if (ismake != "yes") return body;
  // new PartView($typeid) over the body as a template.
  if (!libtext::looseEqualsInt(partTypeId, 0)) {
    return page.unrendered(tpl, i, "ismake='yes' with a typeid is not rendered yet");
  }
  // The part page shares site, options and report, and copies the page's envs before resetting
  // typeid and topid to 0.
  Page part(page.site, page.options, page.report);
  part.kind = PageKind::home;
  part.arclistEnv = page.arclistEnv;
  part.fields["typeid"] = "0";
  addPublicFields(part);
  part.envs = page.envs;
  part.envs["typeid"] = "0";
  part.envs["topid"] = "0";
  TagTemplate inner = fieldTemplate(tpl, i, body);
  TagTemplate partTemplate(body, Namespace::dede, inner.place());
  part.makeOneTag(partTemplate, true);
  std::string out = part.result(partTemplate);
  // The PartView sets the page's globals as its own.
  page.envs["typeid"] = "0";
  page.envs["topid"] = "0";
  return out;
}

}  // namespace tagwright::preview
