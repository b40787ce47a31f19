/*
 * Holds the table of known tags, with the attributes each engine reads for them, and answers
 * lookups against it. makeTable builds the rows once through small helpers that share messages and
 * attribute lists. allTags keeps the rows in a function-local static, and findTag indexes them by
 * address, so the pointers it returns stay valid for the run. findAttribute walks a tag's own
 * attributes and then the common ones, resuming after a previous hit, and acceptsValue tests a
 * written value against a row's check. enginesOf, enginesZh and enginesEn turn pages and engine
 * bits into masks and message text.
 */
#include "check/tag_table.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace tagwright::check {
namespace {

// What an out-of-set value does, for the attributes that share it.
constexpr std::string_view kSortrankZh = "被当作默认值，按 sortrank 排序";
// Each outcome has a Chinese text and an English text, which the rows below pass in that order
// after the check.
constexpr std::string_view kSortrankEn = "is taken as the default: sorted by sortrank";
constexpr std::string_view kQueryFailsZh = "写进查询后查询出错，标签什么也不输出";
constexpr std::string_view kQueryFailsEn =
    "goes into the query, which fails: the tag prints nothing";
constexpr std::string_view kBlankFlagZh = "带空白的项不会匹配任何文档";
constexpr std::string_view kBlankFlagEn = "an item with a blank in it matches no document";
constexpr std::string_view kDefaultZh = "不是数字，被当作默认值";
constexpr std::string_view kDefaultEn = "is no number and is taken as the default";
constexpr std::string_view kNoItemZh = "里有不认识的项：它什么也不显示";
constexpr std::string_view kNoItemEn = "holds an item the CMS does not know: it shows nothing";

// Libraries of include/taglib run by every engine that runs MakeOneTag.
constexpr unsigned kLib = kTagLibEngines;
// Only DedeTemplate, whose reader differs from DedeTagParse.
constexpr unsigned kTpl = kTemplateEngine;

// The leading '|' puts the empty string in the accepted set, and the lower-casing flag lets "DESC"
// pass as "desc".
AttributeEntry orderway() {
  return {"orderway", "desc", ValueCheck::oneOf, "|asc|desc", true, kQueryFailsZh, kQueryFailsEn};
}
// The accepted text here is a single space, and acceptsValue rejects any value that holds it, so
// flag='h,p' passes and flag='h, p' does not.
AttributeEntry flagList(std::string_view name) {
  return {name, "", ValueCheck::commaList, " ", false, kBlankFlagZh, kBlankFlagEn};
}
// Only the name and the default are set; the other members keep AttributeEntry's default member
// values.
AttributeEntry plain(std::string_view name, std::string_view defaultValue = {}) {
  return {name, defaultValue};
}
// An attribute only some of the engines that render its tag read.
AttributeEntry readBy(unsigned engines, AttributeEntry attribute) {
  // A non-zero mask here overrides the tag's engines in findIn; zero means the tag's own engines.
  attribute.engines = engines;
  return attribute;
}
// An empty value passes the digits check, because all_of holds on an empty range.
AttributeEntry digits(std::string_view name, std::string_view defaultValue) {
  return {name, defaultValue, ValueCheck::digits, {}, false, kDefaultZh, kDefaultEn};
}
// Each listed item must hold one of `words` as a substring, ignoring the item's case (holdsWord).
AttributeEntry pageItems(unsigned engines, std::string_view words) {
  return {"listitem", "", ValueCheck::wordsIn, words, true, kNoItemZh, kNoItemEn, {}, engines};
}

// The arclist row and each of its aliases build their own copy of this list.
std::vector<AttributeEntry> arclistAttributes() {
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

TagEntry arclistAlias(std::string_view name) {
  // Each alias is a full block row of its own, with a fresh copy of the arclist attributes and the
  // name "arclist" in its row.
  return {name, TagKind::block, kLib, true, arclistAttributes(), 0, "arclist"};
}

// Tags whose attributes are not all listed: any attribute is taken as read.
TagEntry openTag(std::string_view name, TagKind kind, unsigned engines = kLib) {
  // The list stays empty, so findAttribute finds only the common attributes for these tags.
  return {name, kind, engines, false, {}};
}

// DedeTemplate's own tags; names such as array2 or value1 work too.
TagEntry templateTag(std::string_view name, TagKind kind, bool numbered = false) {
  TagEntry tag{name, kind, kTpl, false, {}};
  // Setting numbered is what lets findTag resolve names such as "array2" or "value1" to these
  // rows.
  tag.numbered = numbered;
  return tag;
}

// Message windows fill any tag named after a global variable; these are the
// ones the stock window template uses.
TagEntry windowTag(std::string_view name) {
  // Window tags list no attributes, so findAttribute finds only the common ones for them.
  return {name, TagKind::single, kWindowEngine, true, {}};
}

std::vector<TagEntry> makeTable() {
  // The two list engines share one pagelist item vocabulary, kept apart from DedeTemplate's.
  constexpr unsigned kLists = kListEngine | kFreeListEngine;
  // findTag's map keeps the first row of a name, so each name appears once here. pagelist has two
  // listitem rows with different engines and words ("option" for the list engines, "form" for
  // DedeTemplate), and findAttribute reaches the second by passing the first as previous. The list
  // row narrows pagesize, orderby and orderway to list pages through readBy, so the search page
  // finds only the size attributes.
  std::vector<TagEntry> tags = {
      {"arclist", TagKind::block, kLib, true, arclistAttributes()},
      arclistAlias("artlist"),
      arclistAlias("likeart"),
      arclistAlias("hotart"),
      arclistAlias("imglist"),
      arclistAlias("imginfolist"),
      arclistAlias("coolart"),
      arclistAlias("specart"),
      arclistAlias("autolist"),
      // The search page reads only the sizes; the order and the count per
      // page come from the query there.
      {"list",
       TagKind::block,
       kListEngine | kSearchEngine,
       true,
       {
           readBy(kListEngine, plain("pagesize", "20")),
           plain("col", "1"),
           plain("titlelen", "100"),
           plain("infolen", "250"),
           plain("imgwidth", "120"),
           plain("imgheight", "120"),
           readBy(kListEngine, {"orderby", "default", ValueCheck::oneOf,
                                "|default|sortrank|pubdate|senddate|id|hot|click|lastpost|weight",
                                true, kSortrankZh, kSortrankEn}),
           readBy(kListEngine, orderway()),
           plain("tablewidth", "100"),
       }},
      {"pagelist",
       TagKind::single,
       kLists | kSearchEngine | kTpl,
       true,
       {
           digits("listsize", "3"),
           pageItems(kLists, "index|pre|pageno|next|end|option|info"),
           pageItems(kTpl, "index|pre|pageno|next|end|form|info"),
       }},
      {"page", TagKind::single, kListEngine, true, {plain("pagesize", "20")}},
      {"channel",
       TagKind::block,
       kLib | kSearchEngine | kTpl,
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
       kLib,
       true,
       {plain("typeid", "0"), plain("notypeid", "0"), plain("row", "20"), plain("cacheid")}},
      // Its inner text is read for flink tags; the library itself replaces
      // [field:id/] and [field:typename/] in it. type='dedecms' adds the
      // CMS's own link type.
      {"flinktype",
       TagKind::container,
       kLib,
       true,
       {plain("row", "24"), plain("titlelen", "24"), plain("type")},
       0,
       {},
       0,
       "id|typename"},
      {"sql", TagKind::block, kLib, true, {plain("sql", "appname"), plain("appname")}},
      {"type", TagKind::block, kLib, true, {plain("typeid", "0")}},
      // The page's own fields; custom field types read further attributes.
      {"field",
       TagKind::single,
       kAllEngines & ~kWindowEngine,
       false,
       {plain("name"), plain("noteid"), plain("type"), plain("display")}},
      {"global", TagKind::single, kAllEngines, true, {plain("name")}},
      {"include",
       TagKind::single,
       kAllEngines,
       true,
       {plain("filename"), plain("file"), plain("ismake", "no")}},
      {"foreach", TagKind::block, kTagParseEngines, true, {plain("array")}},
      {"var", TagKind::single, kAllEngines, true, {plain("name"), plain("value")}},
      {"prenext",
       TagKind::single,
       kArticleEngine,
       true,
       {{"get", "", ValueCheck::oneOf, "|pre|next|preimg|nextimg", false, "同时输出上一篇和下一篇",
         "prints both the previous and the next link"}}},
      {"pagebreak", TagKind::single, kArticleEngine, true, {}},
      {"pagetitle", TagKind::single, kArticleEngine, true, {plain("style")}},
      {"fieldlist", TagKind::block, kArticleEngine, true, {}},
      {"tag",
       TagKind::block,
       kLib,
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
       kLib,
       true,
       {plain("type", "textall"), plain("row", "24"), plain("titlelen", "24"),
        plain("linktype", "1"), plain("typeid", "0")}},
      {"friendlink",
       TagKind::block,
       kLib,
       true,
       {plain("type", "textall"), plain("row", "24"), plain("titlelen", "24"),
        plain("linktype", "1"), plain("typeid", "0")},
       0,
       "flink"},
      {"mytag",
       TagKind::single,
       kLib,
       true,
       {plain("typeid", "0"), plain("name"), plain("ismake", "no")}},
      {"myad", TagKind::single, kLib, true, {plain("typeid", "0"), plain("name")}},
      // Up to 5.7 SP2 only (cms_version.cpp): an ad network's placements.
      {"mda", TagKind::single, kLib, true, {plain("uuid"), plain("name")}},
      {"loop",
       TagKind::block,
       kLib,
       true,
       {plain("table"), plain("tablename"), plain("row", "8"), plain("sort"), plain("if"),
        plain("ifcase"), orderway()}},
      {"likearticle",
       TagKind::block,
       kLib,
       true,
       {plain("row", "12"), plain("titlelen", "28"), plain("infolen", "150"), plain("col", "1"),
        plain("tablewidth", "100"), plain("mytypeid", "0"), plain("byabs", "0"),
        plain("imgwidth", "120"), plain("imgheight", "90"), plain("orderby"), orderway()}},
      {"hotwords",
       TagKind::single,
       kLib | kSearchEngine,
       true,
       {plain("num", "6"), plain("subday", "365"), plain("maxlength", "16")}},
      {"sonchannel",
       TagKind::block,
       kLib,
       true,
       {plain("row", "100"), plain("nosonmsg"), plain("col", "1")}},
      {"vote",
       TagKind::single,
       kLib,
       true,
       {plain("id", "0"), plain("lineheight", "24"), plain("tablewidth", "100%"),
        plain("titlebgcolor", "#EDEDE2"), plain("titlebackgroup"), plain("tablebg", "#FFFFFF")}},
      {"arcpagelist", TagKind::single, kLib, true, {plain("tagid"), plain("style", "1")}},
      {"cattree", TagKind::single, kLib, true, {plain("showall"), plain("catid", "0")}},
      // MakeOneTag skips the tags of $cfg_disable_tags ('php' by default);
      // DedeTemplate turns the inner text into PHP code that runs.
      {"php", TagKind::code, kLib | kTpl, true, {}, kLib},
      // The page engines' own tags.
      {"freelist", TagKind::single, kFreeListEngine, true, {}},
      {"pageno", TagKind::single, kFreeListEngine, true, {}},
      {"likewords", TagKind::single, kSearchEngine, true, {plain("num", "8")}},
      {"rssitem", TagKind::block, kRssEngine, true, {}},
      windowTag("wintitle"),
      windowTag("wecome_info"),
      windowTag("winform"),
      windowTag("lang_cms_powerby"),
      // DedeTemplate's tags: a tag it has no code for (include/tpllib) prints
      // nothing there.
      templateTag("config", TagKind::single),
      templateTag("cfg", TagKind::single),
      templateTag("name", TagKind::single),
      templateTag("object", TagKind::single),
      templateTag("key", TagKind::single, true),
      templateTag("value", TagKind::single, true),
      templateTag("if", TagKind::container, true),
      templateTag("echo", TagKind::code),
      templateTag("label", TagKind::single),
      templateTag("datalist", TagKind::container),
      templateTag("array", TagKind::container, true),
      templateTag("newvisitor", TagKind::container),
      templateTag("spacenewart", TagKind::container),
      openTag("adminname", TagKind::single),
      openTag("arclistsg", TagKind::block),
      openTag("ask", TagKind::block, kLib | kTpl),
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
      openTag("memberlist", TagKind::block, kLib | kTpl),
      openTag("mynews", TagKind::block),
      openTag("productimagelist", TagKind::block),
      openTag("qrcode", TagKind::single),
      openTag("softmsg", TagKind::single),
  };
  return tags;
}

// Read by the template engine itself for every tag.
const std::vector<AttributeEntry>& commonAttributes() {
  // Built on first use and kept, so findAttribute can tell by address whether a previous hit lies
  // in this list or in a tag's own list.
  static const std::vector<AttributeEntry> common = {plain("function"), plain("runphp"),
                                                     plain("source")};
  return common;
}

// The engines' names for messages, in bit order.
struct EngineWords {
  unsigned engine;
  std::string_view zh;
  std::string_view en;
};
// This order sets the order of names in messages; bits with no entry here print nothing.
constexpr EngineWords kEngineWords[] = {
    {kHomeEngine, "首页", "the home page"},
    {kListEngine, "列表页", "list pages"},
    {kFreeListEngine, "自由列表", "free lists"},
    {kArticleEngine, "文档页", "document pages"},
    {kSearchEngine, "搜索页", "the search page"},
    {kTemplateEngine, "DedeTemplate 模板（plus/ 页面）", "DedeTemplate pages (plus/)"},
    {kWindowEngine, "提示窗口模板", "message windows"},
    {kRssEngine, "RSS 模板", "RSS feeds"},
};

bool isAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when `item` holds one of the '|'-separated `words`, ignoring case.
bool holdsWord(std::string_view item, std::string_view words) {
  // Only the item is lower-cased and the words are compared as given, so they must be written in
  // lower case. Matching is by substring: "prepage" holds "pre" and passes, and "Index" becomes
  // "index" and passes.
  std::string lowered(item);
  for (char& c : lowered) c = lower(c);
  while (true) {
    std::size_t bar = words.find('|');
    std::string_view word = words.substr(0, bar);
    // An empty word, as from "a||b", is skipped; the empty string would otherwise match every
    // item.
    if (!word.empty() && lowered.find(word) != std::string::npos) return true;
    if (bar == std::string_view::npos) return false;
    words.remove_prefix(bar + 1);
  }
}

// The first attribute of `list` after `previous` (or from the start) named
// `name` and read by one of `engines` (those of a row without its own being
// `tagEngines`).
const AttributeEntry* findIn(const std::vector<AttributeEntry>& list, std::string_view name,
                             unsigned engines, unsigned tagEngines,
                             const AttributeEntry* previous) {
  // A previous entry outside this list, or nullptr, starts the search at the list's beginning.
  auto it = list.begin();
  if (previous != nullptr && previous >= list.data() && previous < list.data() + list.size()) {
    it = list.begin() + (previous - list.data()) + 1;
  }
  for (; it != list.end(); ++it) {
    // An entry with no engines of its own is read by the tag's engines.
    unsigned readBy = it->engines != 0 ? it->engines : tagEngines;
    if (it->name == name && (readBy & engines) != 0) return &*it;
  }
  return nullptr;
}

}  // namespace

// Pages other than home, list and document pages may be rendered by any engine, so they get every
// bit; list pages also count DedeTemplate.
unsigned enginesOf(PageKind page) {
  switch (page) {
    case PageKind::home:
      return kHomeEngine;
    case PageKind::list:
      return kListEngine | kFreeListEngine | kTemplateEngine;
    case PageKind::article:
      return kArticleEngine;
    case PageKind::other:
      break;
  }
  return kAllEngines;
}

// Names are joined with "、", in the order of kEngineWords; zero engines give an empty string.
std::string enginesZh(unsigned engines) {
  std::string out;
  for (const EngineWords& w : kEngineWords) {
    if ((engines & w.engine) == 0) continue;
    if (!out.empty()) out += "、";
    out += w.zh;
  }
  return out;
}

// For the list, search and DedeTemplate bits this gives "list pages, the search page and
// DedeTemplate pages (plus/)": commas between names and " and " before the last one.
std::string enginesEn(unsigned engines) {
  std::vector<std::string_view> names;
  for (const EngineWords& w : kEngineWords) {
    if ((engines & w.engine) != 0) names.push_back(w.en);
  }
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
    out += names[i];
  }
  return out;
}

const std::vector<TagEntry>& allTags() {
  // Built once on the first call and never changed afterward, so the addresses of its rows stay
  // valid.
  static const std::vector<TagEntry> table = makeTable();
  return table;
}

const TagEntry* findTag(std::string_view name) {
  // The keys view the names held by the static rows, and emplace keeps the first row when a name
  // appears twice.
  static const std::unordered_map<std::string_view, const TagEntry*> byName = [] {
    std::unordered_map<std::string_view, const TagEntry*> out;
    for (const TagEntry& t : allTags()) out.emplace(t.name, &t);
    return out;
  }();
  auto it = byName.find(name);
  if (it != byName.end()) return it->second;
  // A name not found as written is tried without its trailing digits, and only a numbered row
  // accepts it. "array2" finds array, "arclist2" finds nothing, and "12" has an empty stem and
  // fails.
  std::size_t stem = name.size();
  while (stem > 0 && isAsciiDigit(name[stem - 1])) --stem;
  if (stem == name.size() || stem == 0) return nullptr;
  it = byName.find(name.substr(0, stem));
  return it != byName.end() && it->second->numbered ? it->second : nullptr;
}

// A caller walks every match by passing each result back as previous: the tag's own attributes
// come first, then the common ones from their start.
const AttributeEntry* findAttribute(const TagEntry& tag, std::string_view name, unsigned engines,
                                    const AttributeEntry* previous) {
  const auto& common = commonAttributes();
  // A previous hit inside the common list means the own list is already done.
  bool inCommon =
      previous != nullptr && previous >= common.data() && previous < common.data() + common.size();
  if (!inCommon) {
    if (const AttributeEntry* own = findIn(tag.attributes, name, engines, tag.engines, previous)) {
      return own;
    }
    // The own list has no further match, so the common list is searched from its start.
    previous = nullptr;
  }
  return findIn(common, name, engines, tag.engines, previous);
}

// A tag that none of the page's engines renders is still read by the page's own engine: a tag
// rendered only by DedeTemplate, checked on the home page, takes kHomeEngine as `here`.
bool readByTagParse(const TagEntry& tag, unsigned engines) {
  unsigned here = tag.engines & engines;
  if (here == 0) here = engines;  // the page's own engine reads the tag it does not know
  return (here & kTagParseEngines) != 0;
}

bool acceptsValue(const AttributeEntry& attribute, std::string_view value) {
  switch (attribute.check) {
    case ValueCheck::any:
      return true;
    case ValueCheck::oneOf: {
      std::string v(value);
      // Only rows with the lower-casing flag compare without regard to case: channel's type
      // accepts "top" but not "Top".
      if (attribute.lowerCased) {
        for (char& c : v) {
          if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
      }
      std::string_view rest = attribute.accepted;
      while (true) {
        std::size_t bar = rest.find('|');
        // The accepted text is split on '|', and substr(0, npos) takes the last piece; a leading
        // '|' makes the empty value match.
        if (rest.substr(0, bar) == v) return true;
        if (bar == std::string_view::npos) return false;
        rest.remove_prefix(bar + 1);
      }
    }
    case ValueCheck::commaList:
      // The value is rejected if it holds any byte of the accepted text, not only the whole text.
      return value.find_first_of(attribute.accepted) == std::string_view::npos;
    case ValueCheck::wordsIn: {
      std::size_t begin = 0;
      // Items are split on commas and blanks, and empty items from ",," or a trailing comma are
      // skipped. After the last item, begin becomes size + 1 and the loop ends; an empty value
      // passes.
      while (begin <= value.size()) {
        std::size_t end = value.find_first_of(", \t\r\n", begin);
        if (end == std::string_view::npos) end = value.size();
        std::string_view item = value.substr(begin, end - begin);
        if (!item.empty() && !holdsWord(item, attribute.accepted)) return false;
        begin = end + 1;
      }
      return true;
    }
    case ValueCheck::digits:
      return std::all_of(value.begin(), value.end(), isAsciiDigit);
  }
  // Reached only for a check value outside the enumerators handled above, and such a value passes.
  return true;
}

}  // namespace tagwright::check
