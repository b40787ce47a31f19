// Archives (arc.archives.class.php): an article's page as MakeHtml writes
// page N of it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>

#include "preview/article_channel.h"
#include "preview/article_keywords.h"
#include "preview/article_paging.h"
#include "preview/article_text.h"
#include "preview/cms_urls.h"
#include "preview/lib_text.h"
#include "preview/page_fields.h"
#include "preview/page_makers.h"
#include "preview/site_charset.h"
#include "preview/tag_library.h"

namespace tagwright::preview {

namespace {

// templets/system/tag_fieldlist.htm: {dede:fieldlist}'s text when it has none.
constexpr std::string_view kFieldList =
    "<table width=\"98%\" border=\"0\" cellpadding=\"1\" cellspacing=\"1\" "
    "bgcolor=\"#BED1AB\">\r\n<tr> \r\n<td height=\"24\" bgcolor=\"#FAFDEE\"><strong>"
    "[field:name/]</strong></td>\r\n</tr>\r\n<tr> \r\n<td height=\"24\" bgcolor=\"#FFFFFF\">"
    "[field:value/]</td>\r\n</tr>\r\n</table>\r\n<div style=\"font-size:2px;line-height:100%\">"
    "&nbsp;</div>";

// The CMS's own words in the site's charset.
std::string words(const Page& page, std::string_view utf8) {
  // A UTF-8 site gets the text as written; any other site gets it passed through
  // gbkWithReferences.
  return page.utf8() ? std::string(utf8) : gbkWithReferences(utf8);
}

// Reads a key without inserting it, unlike Row's operator[]. Later steps test f.count("litpic"),
// f.count("voteid") and similar to decide whether a block runs, so a plain read must never create
// the key.
std::string field(const Row& row, std::string_view name) {
  const auto found = row.find(name);
  return found == row.end() ? std::string() : found->second;
}

// strtod, then truncation toward zero: "12abc" gives 12, "3.9" gives 3, "-0.5" gives 0, and "" or
// "abc" gives 0.
long long asInt(std::string_view text) {
  return static_cast<long long>(std::strtod(std::string(text).c_str(), nullptr));
}

// The first row of `table` whose `column` is `value`, nullptr when none.
const Table* findRow(const SiteData& site, std::string_view table, std::string_view column,
                     std::string_view value, std::size_t& row) {
  // A missing table and a missing row both give nullptr. The match is an exact string comparison,
  // so "5" does not find "05". On a miss, `row` is left at the table's row count.
  const Table* t = site.table(table);
  if (!t) return nullptr;
  for (row = 0; row < t->rows.size(); ++row) {
    if (t->value(row, column) == value) return t;
  }
  return nullptr;
}

// PHP's echo of a float (precision 14).
std::string phpFloat(double value) {
  // %.14G keeps 14 significant digits and drops trailing zeros: 66.7 prints "66.7", 100 prints
  // "100".
  char text[64];
  std::snprintf(text, sizeof text, "%.14G", value);
  return text;
}

// What an Archives object holds between its steps.
struct Archive {
  // The addon row's fields, or the defaults when there is none; hasAddonRow tells a missing addon
  // row from a row whose values are empty. preNext is filled once, with four keys, by the first
  // {dede:prenext}.
  ChannelUnit unit;
  bool hasAddonRow = false;
  Row addonRow;
  ArticlePaging paging;
  std::map<std::string, std::string, std::less<>> preNext;
};

// TypeLink->TypeInfos: the column with its channel model's name and table.
Row typeInfosOf(const Page& page, std::string_view typeId) {
  // Gives an empty row when typeId is not above 0 or has no arctype row. A missing channeltype row
  // leaves ctypename, addtable and issystem empty. The three template names are passed through
  // mfTemplet.
  Row infos;
  std::size_t r = 0;
  if (asInt(typeId) <= 0) return infos;
  const Table* types = findRow(page.site, "arctype", "id", typeId, r);
  if (!types) return infos;
  infos = rowFields(*types, r);
  std::size_t m = 0;
  const Table* models = findRow(page.site, "channeltype", "id", field(infos, "channeltype"), m);
  infos["ctypename"] = models ? std::string(models->value(m, "typename")) : std::string();
  infos["addtable"] = models ? std::string(models->value(m, "addtable")) : std::string();
  infos["issystem"] = models ? std::string(models->value(m, "issystem")) : std::string();
  for (const char* key : {"tempindex", "templist", "temparticle"}) {
    infos[key] = mfTemplet(page.site, infos[key]);
  }
  return infos;
}

std::string tagsOf(const Page& page, const std::string& aid) {
  // Joins every taglist row of the article with commas, in table order, without removing
  // duplicates; the aid match is exact text.
  std::string tags;
  const Table* list = page.site.table("taglist");
  if (!list) return tags;
  for (std::size_t r = 0; r < list->rows.size(); ++r) {
    if (list->value(r, "aid") != aid) continue;
    if (!tags.empty()) tags += ',';
    tags += list->value(r, "tag");
  }
  return tags;
}

// new Archives($aid)
Archive openArchive(Page& page, int aid) {
  const std::string id = std::to_string(aid);
  std::size_t tiny = 0;
  const Table* arctiny = findRow(page.site, "arctiny", "id", id, tiny);
  // A missing arctiny row stops the whole page rather than giving an empty one.
  if (!arctiny) throw PageError{"there is no article " + id + " (arctiny has no such id)"};
  std::string channel(arctiny->value(tiny, "channel"));
  // A channel that compares equal to 0, such as "0" or "", is read as channel 1.
  if (phpEqualsInt(channel, 0)) channel = "1";
  const std::string typeId(arctiny->value(tiny, "typeid"));
  Archive arc;
  arc.unit = loadChannelUnit(page.site, static_cast<int>(asInt(channel)));
  page.typeInfos = typeInfosOf(page, typeId);
  page.typeId = static_cast<int>(asInt(typeId));
  page.articleId = aid;
  Row& f = page.fields;
  // Clearing drops the fields an earlier article left on the Page.
  f.clear();
  // A model whose issystem is -1 has no archives row; its base fields get the defaults below, and
  // parAddTable later fills them from the addon row.
  const bool single = field(arc.unit.infos, "issystem") == "-1";
  if (!single) {
    std::size_t r = 0;
    if (const Table* archives = findRow(page.site, "archives", "id", id, r)) {
      f = rowFields(*archives, r);
      std::size_t t = 0;
      const Table* types = findRow(page.site, "arctype", "id", field(f, "typeid"), t);
      // When the article's column has no arctype row, reid and typedir are empty.
      f["reid"] = types ? std::string(types->value(t, "reid")) : std::string();
      f["typedir"] = types ? std::string(types->value(t, "typedir")) : std::string();
      std::size_t m = 0;
      const Table* models = findRow(page.site, "channeltype", "id", field(f, "channel"), m);
      f["addtable"] = models ? std::string(models->value(m, "addtable")) : std::string();
    }
  } else {
    f["title"] = "";
    f["money"] = f["arcrank"] = "0";
    f["senddate"] = f["pubdate"] = f["mid"] = f["adminid"] = "0";
    f["ismake"] = "1";
    f["filename"] = "";
  }
  // A column whose corank is above 0 passes it to an article whose own arcrank is 0.
  if (phpGreaterInt(field(page.typeInfos, "corank"), 0) && phpEqualsInt(field(f, "arcrank"), 0)) {
    f["arcrank"] = field(page.typeInfos, "corank");
  }
  f["tags"] = tagsOf(page, id);
  f["aid"] = id;
  f["id"] = id;
  f["position"] =
      positionLink(page.site, typeId, page.typeInfos.empty() ? nullptr : &page.typeInfos, true);
  // Set after the archives row is copied, so arctiny's typeid wins over the one in archives.
  f["typeid"] = typeId;
  addPublicFields(page);
  const std::string addon = arc.unit.addonTable(page.site);
  if (!addon.empty()) {
    std::size_t r = 0;
    if (const Table* addons = findRow(page.site, addon, "aid", id, r)) {
      arc.hasAddonRow = true;
      arc.addonRow = rowFields(*addons, r);
    }
  }
  // With an addon table on a non-single model, redirecturl, templet and userip come from the addon
  // row when one was found. Each value is then trimmed, and one that phpEmpty counts as empty
  // becomes "".
  if (!addon.empty() && !single) {
    if (arc.hasAddonRow) {
      for (const char* key : {"redirecturl", "templet", "userip"})
        f[key] = field(arc.addonRow, key);
    }
    for (const char* key : {"templet", "redirecturl", "userip"}) {
      const std::string value = field(f, key);
      f[key] = phpEmpty(value) ? std::string() : std::string(libtext::phpTrim(value));
    }
  } else {
    f["templet"] = f["redirecturl"] = "";
  }
  return arc;
}

// The first {dede:field name=NAME} of the template (GetCurTag).
bool hasFieldTag(const TagTemplate& tpl, std::string_view name) {
  for (std::size_t i = 0; i < tpl.count(); ++i) {
    if (tpl.name(i) == "field" && tpl.attribute(i, "name") == name) return true;
  }
  return false;
}

// Archives::ReplaceKeyword over the field `name`; where the engine cannot
// tell the links, the field's tags are marked.
void replaceKeywords(Page& page, TagTemplate& tpl, const std::string& name) {
  // On success the field's text is replaced by the linked text. Otherwise the field becomes the
  // not-rendered marker of its first {dede:field} tag, or stays cleared when the template has
  // none.
  KeywordLinks links =
      replaceKeywordLinks(page.site, page.setting("cfg_replace_num"), field(page.fields, name));
  if (links.why.empty()) {
    page.fields[name] = std::move(links.body);
    return;
  }
  page.fields[name].clear();
  for (std::size_t i = 0; i < tpl.count(); ++i) {
    if (tpl.name(i) == "field" && tpl.attribute(i, "name") == name) {
      page.fields[name] = page.unrendered(tpl, i, links.why);
      return;
    }
  }
}

// Archives::ParAddTable
void parAddTable(Page& page, Archive& arc, TagTemplate& tpl) {
  Row& f = page.fields;
  const bool single = field(arc.unit.infos, "issystem") == "-1";
  if (!arc.unit.addonTable(page.site).empty()) {
    Row& row = arc.addonRow;
    // Runs whether or not an addon row was found; field() gives "" for the absent keys.
    if (single) {
      f["title"] = field(row, "title");
      f["senddate"] = f["pubdate"] = field(row, "senddate");
      f["mid"] = f["adminid"] = field(row, "mid");
      f["ismake"] = "1";
      f["arcrank"] = "0";
      f["money"] = "0";
      f["filename"] = "";
    }
    if (arc.hasAddonRow) {
      // lowered starts as a copy of the row, so each original key stays and a lowercase twin is
      // added: "Body" keeps "Body" and also gives "body". The model's field names are then found
      // in either case.
      Row lowered = row;
      for (const auto& [key, value] : row) {
        std::string lower = key;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        lowered[lower] = value;
      }
      row = std::move(lowered);
      for (const ChannelField& cf : arc.unit.fields) {
        const auto found = row.find(cf.name);
        if (found == row.end()) continue;
        const std::string rename(cf.attribute("rename"));
        const std::string name = phpEmpty(rename) ? cf.name : rename;
        // Each {dede:field} tag naming this field gets its own makeField result. It is stored
        // under name_noteid, else name_type, else the rename, which are the keys getField builds
        // when the tags are filled.
        if (hasFieldTag(tpl, cf.name)) {
          for (std::size_t i = 0; i < tpl.count(); ++i) {
            if (tpl.name(i) != "field" || tpl.attribute(i, "name") != cf.name) continue;
            std::string made = makeField(page, arc.unit, cf.name, found->second, FieldTag{&tpl, i});
            if (!tpl.attribute(i, "noteid").empty()) {
              f[cf.name + "_" + std::string(tpl.attribute(i, "noteid"))] = std::move(made);
            } else if (!tpl.attribute(i, "type").empty()) {
              f[cf.name + "_" + std::string(tpl.attribute(i, "type"))] = std::move(made);
            } else {
              f[name] = std::move(made);
            }
          }
        } else {
          f[name] = found->second;
        }
        // Keyword links run only on htmltext fields, with cfg_keyword_replace at Y and keywords
        // not empty; they work on the value stored under `name`.
        if (cf.attribute("type") == "htmltext" && page.setting("cfg_keyword_replace") == "Y" &&
            !phpEmpty(field(f, "keywords"))) {
          replaceKeywords(page, tpl, name);
        }
      }
    }
    f["typename"] = field(page.typeInfos, "typename");
  }
  const std::string& split = arc.unit.splitPageField;
  // A model with a split field cuts that field into pages; totalpage is the piece count, for
  // example "3".
  if (!split.empty() && f.count(split)) {
    arc.paging = splitPages(f[split], page.utf8());
    f["totalpage"] = std::to_string(arc.paging.pages.size());
  }
  if (f.count("litpic")) {
    std::string& litpic = f["litpic"];
    // "-" or an empty litpic falls back to the CMS's default picture.
    if (litpic == "-" || litpic.empty())
      litpic = std::string(page.setting("cfg_cmspath")) + "/images/defaultpic.gif";
    // Only the first seven characters are lowered and compared. On a multi-site setup, any other
    // value gets cfg_mainsite put in front.
    std::string head = litpic.substr(0, 7);
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (head != "http://" && page.setting("cfg_multi_site") == "Y") {
      litpic = std::string(page.setting("cfg_mainsite")) + litpic;
    }
    f["picname"] = litpic;
    std::string lower = litpic;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The test is a substring search on the lowered path, so "/a/b.JPG" gets an <img> and a path
    // without jpg, gif or png gets "".
    const bool picture = lower.find("jpg") != std::string::npos ||
                         lower.find("gif") != std::string::npos ||
                         lower.find("png") != std::string::npos;
    f["image"] = picture ? "<img src='" + litpic + "' />" : std::string();
  }
  if (f.count("voteid") && !phpEmpty(f["voteid"])) {
    // The vote script's host is cfg_mainsite on a multi-site setup, else cfg_cmspath.
    const std::string host(
        page.setting(page.setting("cfg_multi_site") == "Y" ? "cfg_mainsite" : "cfg_cmspath"));
    f["vote"] = "<script language='javascript' src='" + host + "/data/vote/vote_" + f["voteid"] +
                ".js'></script>";
  }
  if (f.count("goodpost") && f.count("badpost")) {
    const double good = std::strtod(f["goodpost"].c_str(), nullptr);
    const double bad = std::strtod(f["badpost"].c_str(), nullptr);
    // No votes give 0 and 0 and avoid dividing by zero. Two good and one bad: 2/3 rounds to 0.667,
    // times 100 gives goodper "66.7", and badper is 100-66.7, printed "33.3".
    if (good + bad == 0) {
      f["goodper"] = f["badper"] = "0";
    } else {
      char formatted[64];
      std::snprintf(formatted, sizeof formatted, "%.3f",
                    std::round(good / (good + bad) * 1000) / 1000);
      const double per = std::strtod(formatted, nullptr) * 100;
      f["goodper"] = phpFloat(per);
      f["badper"] = phpFloat(100 - per);
    }
  }
}

// Archives::ParseTempletsFirst
void parseTempletsFirst(Page& page, TagTemplate& tpl) {
  Row& f = page.fields;
  // Empty-like keywords become "" and reid becomes "0" before they are copied into envs.
  if (phpEmpty(field(f, "keywords"))) f["keywords"] = "";
  if (phpEmpty(field(f, "reid"))) f["reid"] = "0";
  page.envs["tags"] = field(f, "tags");
  if (page.typeInfos.count("reid")) page.envs["reid"] = field(page.typeInfos, "reid");
  page.envs["keyword"] = field(f, "keywords");
  page.envs["typeid"] = field(f, "typeid");
  page.envs["topid"] = getTopId(page.site, field(f, "typeid"));
  page.envs["aid"] = page.envs["id"] = field(f, "id");
  // A page with no mid field reports 1 as adminid and mid.
  page.envs["adminid"] = page.envs["mid"] = f.count("mid") ? f["mid"] : "1";
  page.envs["channelid"] = field(page.typeInfos, "channeltype");
  // An article in a subcolumn shows its parent column as envs typeid; topid was already worked out
  // from its own typeid.
  if (phpGreaterInt(field(f, "reid"), 0)) page.envs["typeid"] = field(f, "reid");
  // parField is false, so {dede:field} tags are left for parseDmFields. Only the library tags are
  // made here, before namehand, arcurl and any page-number title exist.
  page.makeOneTag(tpl, false);
}

FileUrlArgs fileArgs(const Row& row, const Row& type) {
  // Every member is a view into `row` or `type`, so both must outlive the use of the args. A
  // missing key gives an empty view.
  FileUrlArgs args;
  const auto at = [&](const Row& r, std::string_view key) -> std::string_view {
    const auto found = r.find(key);
    return found == r.end() ? std::string_view() : std::string_view(found->second);
  };
  args.aid = at(row, "id");
  args.typeId = at(row, "typeid");
  args.timeTag = at(row, "senddate");
  args.title = at(row, "title");
  args.isMake = at(row, "ismake");
  args.rank = at(row, "arcrank");
  args.nameRule = at(type, "namerule");
  args.typeDir = at(type, "typedir");
  args.money = at(row, "money");
  args.fileName = at(row, "filename");
  args.moreSite = at(type, "moresite");
  args.siteUrl = at(type, "siteurl");
  args.sitePath = at(type, "sitepath");
  return args;
}

// Archives::GetPreNext: the articles before and after this one in its column.
std::string preNext(Page& page, Archive& arc, std::string_view get) {
  // Fills all four keys on the first call, so later {dede:prenext} tags on the page reuse the
  // result.
  if (arc.preNext.size() < 2) {
    const long long aid = page.articleId;
    const std::string typeId = field(page.fields, "typeid");
    long long pre = -1;
    long long next = -1;
    if (const Table* tiny = page.site.table("arctiny")) {
      for (std::size_t r = 0; r < tiny->rows.size(); ++r) {
        // Rows with arcrank at or below -1 are skipped, and typeids are compared as numbers. If
        // the column holds ids 3, 7 and 9 and the article is 7, then pre is 3 and next is 9; a
        // side with no neighbour stays -1.
        if (asInt(tiny->value(r, "arcrank")) <= -1) continue;
        if (asInt(tiny->value(r, "typeid")) != asInt(typeId)) continue;
        const long long id = asInt(tiny->value(r, "id"));
        if (id < aid && id > pre) pre = id;
        if (id > aid && (next < 0 || id < next)) next = id;
      }
    }
    const auto rowOf = [&](long long id, Row& row, Row& type) {
      std::size_t r = 0;
      // Both -1 and an id missing from archives count as no neighbour and give the "none" text.
      const Table* archives =
          id < 0 ? nullptr : findRow(page.site, "archives", "id", std::to_string(id), r);
      if (!archives) return false;
      row = rowFields(*archives, r);
      std::size_t t = 0;
      if (const Table* types = findRow(page.site, "arctype", "id", field(row, "typeid"), t)) {
        type = rowFields(*types, t);
      }
      return true;
    };
    Row row;
    Row type;
    if (rowOf(pre, row, type)) {
      const std::string link = getFileUrl(page.site, fileArgs(row, type));
      arc.preNext["pre"] =
          words(page, "上一篇：") + "<a href='" + link + "'>" + field(row, "title") + "</a> ";
      arc.preNext["preimg"] = "<a href='" + link + "'><img src=\"" + field(row, "litpic") +
                              "\" alt=\"" + field(row, "title") + "\"/></a> ";
    } else {
      arc.preNext["pre"] = words(page, "上一篇：没有了 ");
      arc.preNext["preimg"] = words(
          page,
          "<img src=\"/templets/default/images/nophoto.jpg\" alt=\"对不起，没有上一图集了！\"/>");
    }
    // rowOf only sets `type` when an arctype row is found, so clearing keeps the next article from
    // inheritance of the previous one's column.
    row.clear();
    type.clear();
    if (rowOf(next, row, type)) {
      const std::string link = getFileUrl(page.site, fileArgs(row, type));
      arc.preNext["next"] =
          words(page, "下一篇：") + "<a href='" + link + "'>" + field(row, "title") + "</a> ";
      arc.preNext["nextimg"] = "<a href='" + link + "'><img src=\"" + field(row, "litpic") +
                               "\" alt=\"" + field(row, "title") + "\"/></a> ";
    } else {
      arc.preNext["next"] = words(page, "下一篇：没有了 ");
      arc.preNext["nextimg"] = words(
          page,
          "<a href='javascript:void(0)' alt=\"\"><img src=\"/templets/default/images/nophoto.jpg\" "
          "alt=\"对不起，没有下一图集了！\"/></a>");
    }
  }
  // Any other get= value gives both links joined by " &nbsp; ".
  if (get == "pre" || get == "preimg" || get == "next" || get == "nextimg") {
    return arc.preNext[std::string(get)];
  }
  return arc.preNext["pre"] + " &nbsp; " + arc.preNext["next"];
}

// Archives::GetField
TagValue getField(const Page& page, const TagTemplate& tpl, std::size_t i) {
  const std::string name(tpl.attribute(i, "name"));
  // name=array gives a snapshot of every field, not a single value.
  if (name == "array") return TagValue(std::make_shared<const Row>(page.fields));
  std::string key = name;
  // Builds the same key parAddTable stored: name_noteid, else name_type, else the name alone; a
  // missing key gives "".
  if (!tpl.attribute(i, "noteid").empty()) {
    key += "_" + std::string(tpl.attribute(i, "noteid"));
  } else if (!tpl.attribute(i, "type").empty()) {
    key += "_" + std::string(tpl.attribute(i, "type"));
  }
  return field(page.fields, key);
}

// {dede:fieldlist}: each addon field the model lets the page list.
std::string fieldList(Page& page, Archive& arc, TagTemplate& tpl, std::size_t i) {
  // A tag with only whitespace inside uses the default table, in the site's charset.
  std::string text(libtext::phpTrim(tpl.inner(i)));
  if (text.empty()) text = words(page, kFieldList);
  TagTemplate inner = fieldTemplate(tpl, i, text);
  std::string out;
  if (inner.count() == 0) return out;
  for (const ChannelField& cf : arc.unit.fields) {
    // A field that has an autofield attribute with an empty-like value is left out; a field
    // without the attribute is listed.
    if (cf.has("autofield") && phpEmpty(cf.attribute("autofield"))) continue;
    for (std::size_t k = 0; k < inner.count(); ++k) {
      const std::string_view name = inner.name(k);
      if (name == "name") {
        page.assign(inner, k, std::string(cf.attribute("itemname")));
      } else if (name == "tagname") {
        page.assign(inner, k, cf.name);
      } else if (name == "value") {
        // The value made for the list is also written back into the page's fields.
        page.fields[cf.name] =
            makeField(page, arc.unit, cf.name, field(page.fields, cf.name), FieldTag{&inner, k});
        page.assign(inner, k, page.fields[cf.name]);
      }
    }
    // The inner template is rendered once per listed field, and the copies are joined in model
    // order.
    out += page.result(inner);
  }
  return out;
}

// Archives::ParseDMFields($pageNo, 1)
void parseDmFields(Page& page, Archive& arc, TagTemplate& tpl, int pageNo) {
  Row& f = page.fields;
  f["nowpage"] = std::to_string(pageNo);
  const std::string& split = arc.unit.splitPageField;
  if (!split.empty() && f.count(split) && !arc.paging.pages.empty()) {
    // pageNo is taken as 1 up to the page count; makeArticlePage clamps it to that range first.
    f[split] = arc.paging.pages[static_cast<std::size_t>(pageNo - 1)];
    if (pageNo > 1) {
      // From page 2 on, the description is the page's text cut to 200 by cnSubstr, with CR, LF and
      // tabs turned into spaces and the ends trimmed.
      std::string cut =
          arctext::cnSubstr(arctext::html2Text(f[split], page.utf8()), 200, 0, page.utf8());
      for (char& c : cut) {
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
      }
      f["description"] = std::string(libtext::phpTrim(cut));
    }
  }
  // Only these five tag names are filled here; every other tag keeps the value makeOneTag gave it.
  for (std::size_t i = 0; i < tpl.count(); ++i) {
    const std::string_view name = tpl.name(i);
    if (name == "field") {
      page.assign(tpl, i, getField(page, tpl, i));
    } else if (name == "pagebreak") {
      page.assign(tpl, i, pageBreak(page, arc.paging, pageNo));
    } else if (name == "pagetitle") {
      page.assign(tpl, i, pageTitles(page, arc.paging, tpl.attribute(i, "style"), pageNo));
    } else if (name == "prenext") {
      page.assign(tpl, i, preNext(page, arc, tpl.attribute(i, "get")));
    } else if (name == "fieldlist") {
      page.assign(tpl, i, fieldList(page, arc, tpl, i));
    }
  }
}

}  // namespace

std::string makeArticlePage(Page& page, const PreviewRequest& request) {
  page.kind = PageKind::article;
  // Clears the list environment that another page on this Page may have left.
  page.arclistEnv.clear();
  Archive arc = openArchive(page, request.article);
  Row& f = page.fields;
  f["displaytype"] = "st";
  SourcePlace place;
  place.file = request.templatePath;
  // The template's bytes are copied into shared storage so each source place can point at the
  // file's text.
  place.fileText = std::make_shared<const std::string>(request.templateBytes);
  TagTemplate tpl(request.templateBytes, Namespace::dede, std::move(place));
  // The template is parsed first because parAddTable needs its {dede:field} tags to decide how to
  // store each addon field.
  parAddTable(page, arc, tpl);
  parseTempletsFirst(page, tpl);
  // MakeHtml: the file's name gives the names of the page's other parts.
  for (const char* key : {"senddate", "title", "filename"}) {
    // Empty-like name parts become "" or "0" before they are used to build the file name.
    if (phpEmpty(field(f, key))) f[key] = "";
  }
  for (const char* key : {"arcrank", "ismake", "money"}) {
    if (phpEmpty(field(f, key))) f[key] = "0";
  }
  // The copy carries the article's id into the file-name arguments without changing the id field
  // itself.
  Row self = f;
  self["id"] = std::to_string(page.articleId);
  const std::string fileName = getFileNewName(page.site, fileArgs(self, page.typeInfos));
  arc.paging.setNames(fileName, std::to_string(page.articleId));
  f["namehand"] = arc.paging.nameHand;
  f["arcurl"] = f["fullname"] = getFileUrl(page.site, fileArgs(self, page.typeInfos));
  // A page that was never split still counts as one page. With 3 pages, a request for 5 shows page
  // 3 and a request for 0 shows page 1.
  const int total = std::max<int>(1, static_cast<int>(arc.paging.pages.size()));
  const int pageNo = std::clamp(request.pageNo, 1, total);
  // Page 2 of a split article gets the title "Title(2)". Library tags made in parseTempletsFirst
  // saw the title without this suffix.
  if (total > 1 && pageNo > 1) f["title"] += "(" + std::to_string(pageNo) + ")";
  parseDmFields(page, arc, tpl, pageNo);
  return page.result(tpl);
}

}  // namespace tagwright::preview
