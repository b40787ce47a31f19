// lib_channelartlist: a container. Its inner text is a whole {dede:}
// template, made once for each column by a PartView of that column, so the
// tags inside (arclist, field) see that column as their page's.
#include <cstdlib>
#include <memory>
#include <utility>

#include "preview/cms_urls.h"
#include "preview/lib_query.h"
#include "preview/lib_text.h"
#include "preview/page_fields.h"
#include "preview/tag_libraries.h"
#include "preview/tag_library.h"

namespace tagwright::preview {

namespace {

// The arctype row joined with its channel's fields, as TypeLink reads it.
Row typeInfosOf(const SiteData& site, const std::string& id) {
  // Ids are matched as exact text, so "01" does not find column 1.
  Row infos;
  const Table* types = site.table("arctype");
  if (!types) return infos;
  for (std::size_t r = 0; r < types->rows.size(); ++r) {
    if (types->value(r, "id") != id) continue;
    infos = rowFields(*types, r);
    break;
  }
  if (infos.empty()) return infos;
  if (const Table* channels = site.table("channeltype")) {
    for (std::size_t r = 0; r < channels->rows.size(); ++r) {
      // The loop does not stop at a match, so if channel ids repeat, the last matching channeltype
      // row supplies ctypename, addtable and issystem.
      if (channels->value(r, "id") != infos["channeltype"]) continue;
      infos["ctypename"] = std::string(channels->value(r, "typename"));
      infos["addtable"] = std::string(channels->value(r, "addtable"));
      infos["issystem"] = std::string(channels->value(r, "issystem"));
    }
  }
  return infos;
}

// new PartView($id); Fields['typeurl']; SetTemplet($text, 'string');
// GetResult(), on a page that shares the outer page's globals.
std::string columnPart(Page& outer, const TagTemplate& block, std::size_t i,
                       const std::string& text, const Row& listed) {
  // The part page shares the site, options and report, and copies the environment and globals, so
  // the inner tags see the outer state with this column swapped in.
  Page part(outer.site, outer.options, outer.report);
  part.kind = outer.kind;
  part.arclistEnv = outer.arclistEnv;
  part.envs = outer.envs;
  part.phpGlobals = outer.phpGlobals;
  part.sysTypeId = outer.sysTypeId;
  const std::string id = listed.count("id") ? listed.at("id") : std::string("0");
  part.typeId = std::atoi(id.c_str());
  part.typeInfos = typeInfosOf(outer.site, id);
  for (const auto& [key, value] : part.typeInfos) part.fields[key] = value;
  // sysTypeId keeps the outer page's column when it has one; only an empty one is filled with this
  // column's id.
  if (phpEmpty(part.sysTypeId)) part.sysTypeId = id;
  part.fields["typeid"] = id;
  addPublicFields(part);
  part.fields["typeurl"] = oneTypeUrl(outer.site, listed);
  // positionLink with true gives the linked trail for position, and with false the trail used as
  // title.
  part.fields["position"] = positionLink(outer.site, id, &part.typeInfos, true);
  part.fields["title"] = positionLink(outer.site, id, &part.typeInfos, false);
  part.envs["typeid"] = id;
  part.envs["topid"] = getTopId(outer.site, id);
  if (part.typeInfos.count("reid")) part.envs["reid"] = part.typeInfos["reid"];
  if (part.typeInfos.count("channeltype")) part.envs["channelid"] = part.typeInfos["channeltype"];
  TagTemplate tpl = blockTemplate(block, i, text);
  // The inner tags are made on the part page before its result is taken, so arclist and field read
  // this column.
  part.makeOneTag(tpl, true);
  std::string out = part.result(tpl);
  // Environment and globals are moved back, so whatever the inner tags set carries on to the next
  // column and to the outer page.
  outer.envs = std::move(part.envs);
  outer.phpGlobals = std::move(part.phpGlobals);
  outer.sysTypeId = std::move(part.sysTypeId);
  return out;
}

}  // namespace

// Picks columns by typeid, then renders the inner template once per column, each time on its own
// part page.
TagValue lib_channelartlist(Page& page, TagTemplate& tpl, std::size_t i) {
  std::string typeId = attributeOr(tpl, i, "typeid", "0");
  const std::string notTypeId = attributeOr(tpl, i, "notypeid", "0");
  const std::string row = attributeOr(tpl, i, "row", "20");
  std::string text(libtext::phpTrim(tpl.inner(i)));
  // Without a typeid the page's column id is used, or "0" (top level) when there is none.
  if (libtext::phpEmpty(typeId)) {
    const auto id = page.typeInfos.find("id");
    typeId = id != page.typeInfos.end() && !libtext::phpEmpty(id->second) ? id->second : "0";
  }
  if (text.empty()) {
    const auto fallback = systemTemplate(page, "part_channelartlist.htm");
    if (!fallback) {
      // Without an inner text or the system default, the tag is left unrendered.
      return page.unrendered(tpl, i, "the default text part_channelartlist.htm is not held");
    }
    text = *fallback;
  }
  const std::string total = libtext::phpEmpty(row) ? std::string("20") : row;
  std::string where;
  // "0" or "top" lists the top-level columns that have a channel, a single id lists its children,
  // and a comma list lists those ids.
  if (typeId == "0" || typeId == "top") {
    where = " reid=0 AND ispart<>2 AND ishidden<>1 AND channeltype>0 ";
  } else if (typeId.find(',') == std::string::npos) {
    where = " reid='" + typeId + "' AND ispart<>2 AND ishidden<>1 ";
  } else {
    where = " id IN(" + typeId + ") AND ispart<>2 AND ishidden<>1 ";
  }
  // notypeid excludes ids unless it is empty or "0".
  if (notTypeId != "0" && !notTypeId.empty()) where += "AND id NOT IN (" + notTypeId + ")";
  const std::string sql =
      "SELECT id,typename,typedir,isdefault,ispart,defaultname,namerule2,moresite,siteurl,"
      "sitepath FROM `#@__arctype` WHERE " +
      where + " ORDER BY sortrank ASC LIMIT " + total;
  std::string marker;
  const auto columns = libraryQuery(page, tpl, i, sql, marker);
  if (!columns) return marker;
  // No columns gives an empty string, and the environment keeps its values.
  if (columns->empty()) return std::string();
  std::string out;
  std::int64_t index = 0;
  std::int64_t parity = 1;
  page.setGlobal("itemindex", PhpValue::integer(0));
  page.setGlobal("itemparity", PhpValue::integer(1));
  for (const Row& column : *columns) {
    // itemindex counts from 1 before each part. itemparity flips after each part, so the first
    // part sees 1, the second 2, the third 1 again.
    page.setGlobal("itemindex", PhpValue::integer(++index));
    out += columnPart(page, tpl, i, text, column);
    parity = parity == 1 ? 2 : 1;
    page.setGlobal("itemparity", PhpValue::integer(parity));
  }
  // The library clears the column it set for the tags after it.
  page.envs["typeid"] = page.sysTypeId.empty() ? std::string("0") : page.sysTypeId;
  page.envs["reid"] = "";
  page.rows(tpl, i, columns->size());
  return out;
}

}  // namespace tagwright::preview
