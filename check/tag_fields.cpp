#include "check/tag_fields.h"

namespace tagwright::check {
namespace {

// dede_archives (arc.*) and the arctype columns arclist joins, then the names
// lib_arclistDone assigns to each row.
#define ARCHIVE_COLUMNS                                                                        \
  "id|typeid|typeid2|sortrank|flag|ismake|channel|arcrank|click|money|title|shorttitle|color|" \
  "writer|source|litpic|pubdate|senddate|mid|keywords|lastpost|scores|goodpost|badpost|"       \
  "voteid|notpost|description|filename|dutyadmin|tackid|mtype|weight"
// type.lib.php, channel.lib.php: SELECT id,typename,typedir,isdefault,ispart,
// defaultname,namerule2,moresite,siteurl,sitepath FROM arctype.
#define TYPE_COLUMNS \
  "id|typename|typedir|isdefault|ispart|defaultname|namerule2|moresite|siteurl|sitepath"

constexpr FilledFields kFilled[] = {
    {"arclist",
     ARCHIVE_COLUMNS
     "|typedir|typename|corank|isdefault|defaultname|namerule|namerule2|ispart|moresite|siteurl|"
     "sitepath|info|infos|arcurl|typeurl|picname|stime|typelink|image|imglink|fulltitle|"
     "textlink|plusurl|phpurl|memberurl|templeturl|array",
     true},
    {"type", TYPE_COLUMNS "|typelink|typeurl", false},
    {"channel", TYPE_COLUMNS "|sonids|rel|typelink|typeurl", false},
};

#undef ARCHIVE_COLUMNS
#undef TYPE_COLUMNS

// The stock addon tables: addonarticle, addonimages, addonsoft, addonshop,
// addoninfos, addonspec.
constexpr std::string_view kAddonColumns =
    "body|redirecturl|templet|userip|pagestyle|maxwidth|imgurls|row|col|isrm|ddmaxwidth|"
    "pagepicnum|filetype|language|softtype|accredit|os|softrank|officialurl|officialdemo|"
    "softsize|softlinks|introduce|daccess|needmoney|price|trueprice|brand|units|nativeplace|"
    "infotype|endtime|linkman|tel|email|address|note|vocation";

constexpr std::string_view kEngineFields = "global|include|foreach|var";

// The document engine fills arc.*, reid, typedir, addtable, the addon table's
// columns and names of its own (position, tags, arcurl, ...), but no link of
// the column: [field:typeurl] and typelink are the lists' names.
constexpr std::string_view kMissingOnArticle = "typeurl|typelink";

bool inList(std::string_view list, std::string_view name) {
  if (name.empty()) return false;
  while (true) {
    std::size_t bar = list.find('|');
    if (list.substr(0, bar) == name) return true;
    if (bar == std::string_view::npos) return false;
    list.remove_prefix(bar + 1);
  }
}

}  // namespace

const FilledFields* filledFields(std::string_view tag) {
  for (const FilledFields& f : kFilled) {
    if (f.tag == tag) return &f;
  }
  return nullptr;
}

bool fills(const FilledFields& fields, std::string_view field) {
  return inList(fields.fields, field);
}

bool isEngineField(std::string_view field) {
  return inList(kEngineFields, field);
}

bool isAddonColumn(std::string_view field) {
  return inList(kAddonColumns, field);
}

bool isMissingOnArticlePage(std::string_view field) {
  return inList(kMissingOnArticle, field);
}

}  // namespace tagwright::check
