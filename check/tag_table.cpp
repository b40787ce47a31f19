#include "check/tag_table.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace tagwright::check {
namespace {

// What an out-of-set value does, for the attributes that share it.
constexpr std::string_view kSortrankZh = "被当作默认值，按 sortrank 排序";
constexpr std::string_view kSortrankEn = "is taken as the default: sorted by sortrank";
constexpr std::string_view kQueryFailsZh = "写进查询后查询出错，标签什么也不输出";
constexpr std::string_view kQueryFailsEn =
    "goes into the query, which fails: the tag prints nothing";
constexpr std::string_view kBlankFlagZh = "带空白的项不会匹配任何文档";
constexpr std::string_view kBlankFlagEn = "an item with a blank in it matches no document";

AttributeSpec orderway() {
  return {"orderway", "desc", ValueCheck::oneOf, "|asc|desc", true, kQueryFailsZh, kQueryFailsEn};
}
AttributeSpec flagList(std::string_view name) {
  return {name, "", ValueCheck::commaList, " ", false, kBlankFlagZh, kBlankFlagEn};
}
AttributeSpec plain(std::string_view name, std::string_view defaultValue = {}) {
  return {name, defaultValue};
}

std::vector<AttributeSpec> arclistAttributes() {
  return {
      plain("row", "10"),
      plain("col", "1"),
      plain("titlelen", "30"),
      plain("titlelength"),
      plain("infolen", "160"),
      plain("infolength"),
      plain("imgwidth", "120"),
      plain("imgheight", "120"),
      plain("typeid"),
      plain("notypeid"),
      plain("type", "all"),
      flagList("flag"),
      flagList("att"),
      flagList("noflag"),
      {"orderby", "default", ValueCheck::oneOf,
       "|default|hot|click|sortrank|pubdate|id|near|lastpost|scores|goodpost|badpost|rand", true,
       kSortrankZh, kSortrankEn},
      {"sort", "", ValueCheck::oneOf,
       "|default|hot|click|sortrank|pubdate|id|near|lastpost|scores|goodpost|badpost|rand", true,
       kSortrankZh, kSortrankEn},
      orderway(),
      plain("keyword"),
      plain("idlist"),
      plain("limit"),
      plain("subday", "0"),
      plain("channelid", "0"),
      {"addfields", "", ValueCheck::any, {}, false, {}, {}, "channelid"},
      plain("getall", "0"),
      plain("cross"),
      plain("writer"),
      plain("tablewidth", "100"),
      plain("pagesize", "0"),
      {"tagid", "", ValueCheck::any, {}, false, {}, {}, "pagesize"},
      plain("isweight", "N"),
      plain("partsort", "0"),
  };
}

TagSpec arclistAlias(std::string_view name) {
  return {name, TagKind::block, kOnAllPages, true, arclistAttributes(), false, "arclist"};
}

// Libraries whose attributes are not all listed: any attribute is taken as read.
TagSpec openTag(std::string_view name, TagKind kind) {
  return {name, kind, kOnAllPages, false, {}};
}

std::vector<TagSpec> makeTable() {
  std::vector<TagSpec> tags = {
      {"arclist", TagKind::block, kOnAllPages, true, arclistAttributes()},
      arclistAlias("artlist"),
      arclistAlias("likeart"),
      arclistAlias("hotart"),
      arclistAlias("imglist"),
      arclistAlias("imginfolist"),
      arclistAlias("coolart"),
      arclistAlias("specart"),
      arclistAlias("autolist"),
      {"list",
       TagKind::block,
       kOnList,
       true,
       {
           plain("pagesize", "20"),
           plain("col", "1"),
           plain("titlelen", "100"),
           plain("infolen", "250"),
           plain("imgwidth", "120"),
           plain("imgheight", "120"),
           {"orderby", "default", ValueCheck::oneOf,
            "|default|sortrank|pubdate|senddate|id|hot|click|lastpost|weight", true, kSortrankZh,
            kSortrankEn},
           orderway(),
           plain("tablewidth", "100"),
       }},
      {"pagelist", TagKind::single, kOnList, true, {plain("listsize", "3"), plain("listitem")}},
      {"page", TagKind::single, kOnList, true, {plain("pagesize", "20")}},
      {"channel",
       TagKind::block,
       kOnAllPages,
       true,
       {
           plain("typeid", "0"),
           plain("row", "100"),
           plain("col", "1"),
           {"type", "son", ValueCheck::oneOf, "|top|son|sun|self", false, "标签什么也不输出",
            "the tag prints nothing"},
           plain("currentstyle"),
           plain("cacheid"),
       }},
      {"channelartlist",
       TagKind::container,
       kOnAllPages,
       true,
       {plain("typeid", "0"), plain("notypeid", "0"), plain("row", "20"), plain("cacheid")}},
      {"flinktype",
       TagKind::container,
       kOnAllPages,
       true,
       {plain("row", "24"), plain("titlelen", "24")}},
      {"sql", TagKind::block, kOnAllPages, true, {plain("sql", "appname"), plain("appname")}},
      {"type", TagKind::block, kOnAllPages, true, {plain("typeid", "0")}},
      // The page's own fields; custom field types read further attributes.
      {"field",
       TagKind::single,
       kOnAllPages,
       false,
       {plain("name"), plain("noteid"), plain("type"), plain("display")}},
      {"global", TagKind::single, kOnAllPages, true, {plain("name")}},
      {"include",
       TagKind::single,
       kOnAllPages,
       true,
       {plain("filename"), plain("file"), plain("ismake", "no")}},
      {"foreach", TagKind::block, kOnAllPages, true, {plain("array")}},
      {"var", TagKind::single, kOnAllPages, true, {plain("name"), plain("value")}},
      {"prenext",
       TagKind::single,
       kOnArticle,
       true,
       {{"get", "", ValueCheck::oneOf, "|pre|next|preimg|nextimg", false, "同时输出上一篇和下一篇",
         "prints both the previous and the next link"}}},
      {"pagebreak", TagKind::single, kOnArticle, true, {}},
      {"pagetitle", TagKind::single, kOnArticle, true, {plain("style")}},
      {"fieldlist", TagKind::block, kOnArticle, true, {}},
      {"tag",
       TagKind::block,
       kOnAllPages,
       true,
       {
           plain("row", "30"),
           {"sort", "new", ValueCheck::oneOf, "|new|rand|week|month|hot|total", false,
            "被当作 new，按添加时间排序", "is taken as new: sorted by time added"},
           plain("getall", "0"),
           plain("typeid", "0"),
       }},
      {"flink",
       TagKind::block,
       kOnAllPages,
       true,
       {plain("type", "textall"), plain("row", "24"), plain("titlelen", "24"),
        plain("linktype", "1"), plain("typeid", "0")}},
      {"friendlink",
       TagKind::block,
       kOnAllPages,
       true,
       {plain("type", "textall"), plain("row", "24"), plain("titlelen", "24"),
        plain("linktype", "1"), plain("typeid", "0")},
       false,
       "flink"},
      {"mytag",
       TagKind::single,
       kOnAllPages,
       true,
       {plain("typeid", "0"), plain("name"), plain("ismake", "no")}},
      {"myad", TagKind::single, kOnAllPages, true, {plain("typeid", "0"), plain("name")}},
      {"loop",
       TagKind::block,
       kOnAllPages,
       true,
       {plain("table"), plain("tablename"), plain("row", "8"), plain("sort"), plain("if"),
        plain("ifcase"), orderway()}},
      {"likearticle",
       TagKind::block,
       kOnAllPages,
       true,
       {plain("row", "12"), plain("titlelen", "28"), plain("infolen", "150"), plain("col", "1"),
        plain("tablewidth", "100"), plain("mytypeid", "0"), plain("byabs", "0"),
        plain("imgwidth", "120"), plain("imgheight", "90"), plain("orderby"), orderway()}},
      {"hotwords",
       TagKind::single,
       kOnAllPages,
       true,
       {plain("num", "6"), plain("subday", "365"), plain("maxlength", "16")}},
      {"sonchannel",
       TagKind::block,
       kOnAllPages,
       true,
       {plain("row", "100"), plain("nosonmsg"), plain("col", "1")}},
      {"vote",
       TagKind::single,
       kOnAllPages,
       true,
       {plain("id", "0"), plain("lineheight", "24"), plain("tablewidth", "100%"),
        plain("titlebgcolor", "#EDEDE2"), plain("titlebackgroup"), plain("tablebg", "#FFFFFF")}},
      {"arcpagelist", TagKind::single, kOnAllPages, true, {plain("tagid"), plain("style", "1")}},
      {"cattree", TagKind::single, kOnAllPages, true, {plain("showall"), plain("catid", "0")}},
      {"php", TagKind::block, kOnAllPages, true, {}, true},
      openTag("adminname", TagKind::single),
      openTag("arclistsg", TagKind::block),
      openTag("ask", TagKind::block),
      openTag("asktype", TagKind::block),
      openTag("autochannel", TagKind::block),
      openTag("bookcontentlist", TagKind::block),
      openTag("booklist", TagKind::block),
      openTag("demotag", TagKind::single),
      openTag("feedback", TagKind::block),
      openTag("group", TagKind::block),
      openTag("groupthread", TagKind::block),
      openTag("infoguide", TagKind::block),
      openTag("infolink", TagKind::block),
      openTag("json", TagKind::block),
      openTag("likepage", TagKind::single),
      openTag("likesgpage", TagKind::block),
      openTag("memberinfos", TagKind::block),
      openTag("memberlist", TagKind::block),
      openTag("mynews", TagKind::block),
      openTag("productimagelist", TagKind::block),
      openTag("qrcode", TagKind::single),
      openTag("softmsg", TagKind::single),
  };
  return tags;
}

// Read by the template engine itself for every tag.
const std::vector<AttributeSpec>& commonAttributes() {
  static const std::vector<AttributeSpec> common = {plain("function"), plain("runphp"),
                                                    plain("source")};
  return common;
}

const AttributeSpec* findIn(const std::vector<AttributeSpec>& list, std::string_view name) {
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const AttributeSpec& a) { return a.name == name; });
  return it == list.end() ? nullptr : &*it;
}

}  // namespace

const std::vector<TagSpec>& allTags() {
  static const std::vector<TagSpec> table = makeTable();
  return table;
}

const TagSpec* findTag(std::string_view name) {
  const auto& tags = allTags();
  auto it =
      std::find_if(tags.begin(), tags.end(), [&](const TagSpec& t) { return t.name == name; });
  return it == tags.end() ? nullptr : &*it;
}

const AttributeSpec* findAttribute(const TagSpec& tag, std::string_view name) {
  if (const AttributeSpec* own = findIn(tag.attributes, name)) return own;
  return findIn(commonAttributes(), name);
}

bool acceptsValue(const AttributeSpec& attribute, std::string_view value) {
  switch (attribute.check) {
    case ValueCheck::any:
      return true;
    case ValueCheck::oneOf: {
      std::string v(value);
      if (attribute.lowerCased) {
        for (char& c : v) {
          if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
      }
      std::string_view rest = attribute.accepted;
      while (true) {
        std::size_t bar = rest.find('|');
        if (rest.substr(0, bar) == v) return true;
        if (bar == std::string_view::npos) return false;
        rest.remove_prefix(bar + 1);
      }
    }
    case ValueCheck::commaList:
      return value.find_first_of(attribute.accepted) == std::string_view::npos;
  }
  return true;
}

}  // namespace tagwright::check
