/*
 * Builds one page of a column's list, or the column's cover page, from the request's template.
 * makeListPage opens the column and hands covers to makeCover. It then fills the page's fields and
 * envs, counts the matching archives and reads the page size from the template, all before
 * makeOneTag renders it. parseDmFields then fills the list and pagelist tags: listRows fetches one
 * page of rows, prepareRow adds each row's derived fields, and the tag's inner text is rendered
 * once per row in groups of col. ListState carries the column, filter, count, page size and page
 * number between these steps.
 */
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "preview/cms_date.h"
#include "preview/cms_urls.h"
#include "preview/lib_text.h"
#include "preview/list_page_links.h"
#include "preview/list_view.h"
#include "preview/page_fields.h"
#include "preview/page_makers.h"
#include "preview/site_charset.h"
#include "preview/tag_library.h"

namespace tagwright::preview {

namespace {

// templets/system/list_fulllist.htm, trimmed as GetArcList trims it: the
// rows of a {dede:list} with no inner text.
constexpr const char* kDefaultListRow =
    "<div class='col1'>\r\n"
    "    <div class='mainlinklist'>·<a href='[field:arcurl/]'>[field:title/]</a></div>\r\n"
    "    <div class='descriptions'>\r\n"
    "      \t&nbsp;&nbsp;&nbsp; [field:description/]...\r\n"
    "    </div>\r\n"
    "    <div class='addinfos'>\r\n"
    "      日期：[field:pubdate function=\"GetDateTimeMK(@me)\"/] 点击：[field:click/] "
    "好评度：[field:scores/]\r\n"
    "      <a href=\"[field:phpurl/]/feedback.php?aid=[field:id/]\"><img "
    "src=\"[field:global.cfg_cmsurl/]/images/comment.gif\" width=\"12\" height=\"12\" "
    "border=\"0\" title=\"前往踩踩\"></a>\r\n"
    "    </div>\r\n"
    "</div>";

// Trims from both ends the six characters PHP's trim() strips by default. The explicit length 6
// keeps the NUL byte in the set, where the literal alone would end. An empty or all-blank text
// gives an empty view.
std::string_view phpTrimmed(std::string_view text) {
  const std::string_view blanks(" \t\n\r\v\0", 6);
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return std::string_view();
  // find_last_not_of cannot fail once find_first_not_of has succeeded, so the length is at least
  // 1.
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// An attribute that GetArcList uses as a number: '' gives the default; a
// whole integer (blanks around it allowed, as PHP 8 reads numeric texts)
// gives itself; anything else is beyond the engine (PHP warns and reads a
// leading number, or throws).
std::optional<std::int64_t> intAttribute(std::string_view text, std::int64_t fallback) {
  if (text.empty()) return fallback;
  std::string_view body = phpTrimmed(text);
  bool negative = false;
  if (!body.empty() && (body.front() == '-' || body.front() == '+')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  // Digits only, at most 15 of them, so stoll below cannot overflow or throw. Traced: " -42 "
  // trims to "-42", drops the sign and gives -42; "+" leaves no digits, and "4.0" or "12px" give
  // nullopt.
  if (body.empty() || body.size() > 15 ||
      body.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  const std::int64_t value = std::stoll(std::string(body));
  return negative ? -value : value;
}

// A missing column and an empty value both give an empty string, so callers cannot tell them
// apart.
std::string field(const Row& row, std::string_view name) {
  const auto found = row.find(name);
  return found == row.end() ? std::string() : found->second;
}

bool looseIntEquals(std::string_view text, std::int64_t number) {
  return phpEqualsInt(text, number);
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement that contains the searched text
  // is not scanned again; "a<b" with "<" turned into " / " gives "a / b".
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Drops every character listed in drop and keeps the rest in order; prepareRow uses it to clear
// quotes and angle brackets from alt text.
std::string withoutChars(std::string_view text, std::string_view drop) {
  std::string out;
  for (char c : text) {
    if (drop.find(c) == std::string_view::npos) out += c;
  }
  return out;
}

std::string cut(const Page& page, std::string_view text, std::int64_t length) {
  // The page's UTF-8 flag is passed on so that cnSubstr measures the length in the site's
  // character set.
  return libtext::cnSubstr(text, length, page.utf8());
}

// What one {dede:list} asks GetArcList for.
struct ListAsk {
  // These are the defaults when the tag leaves an attribute empty. imgWidth and imgHeight go into
  // the img tag as written, and order is filled by listOrder.
  std::int64_t col = 1;
  std::int64_t titleLen = 100;
  std::int64_t infoLen = 250;
  std::string imgWidth = "120";
  std::string imgHeight = "120";
  ListOrder order;
};

// GetArcList's special fields of one row, in the CMS's order.
void prepareRow(const Page& page, Row& row, const ListAsk& ask) {
  const SiteData& site = page.site;
  // infos is cut from the stored description before any field of the row is rewritten.
  row["infos"] = cut(page, field(row, "description"), ask.infoLen);
  if (phpGreaterInt(site.setting("cfg_digg_update"), 0)) {
    // GetCache('diggCache', ...) finds nothing offline: the counts are null.
    row["goodpost"] = row["badpost"] = row["scores"] = std::string();
  }
  // A positive corank stands in for an arcrank equal to 0: corank "5" with arcrank "0" makes
  // arcrank "5", which the file URL below then reads.
  if (phpGreaterInt(field(row, "corank"), 0) && looseIntEquals(field(row, "arcrank"), 0)) {
    row["arcrank"] = field(row, "corank");
  }
  // The source values are copied out first because filename and title are rewritten below, while
  // getFileUrl and getTypeUrl need the stored ones.
  const std::string id = field(row, "id");
  const std::string typeId = field(row, "typeid");
  const std::string senddate = field(row, "senddate");
  const std::string title = field(row, "title");
  const std::string ismake = field(row, "ismake");
  const std::string arcrank = field(row, "arcrank");
  const std::string namerule = field(row, "namerule");
  const std::string typedir = field(row, "typedir");
  const std::string money = field(row, "money");
  const std::string filename = field(row, "filename");
  const std::string moresite = field(row, "moresite");
  const std::string siteurl = field(row, "siteurl");
  const std::string sitepath = field(row, "sitepath");
  FileUrlArgs file;
  file.aid = id;
  file.typeId = typeId;
  file.timeTag = senddate;
  file.title = title;
  file.isMake = ismake;
  file.rank = arcrank;
  file.nameRule = namerule;
  file.typeDir = typedir;
  file.money = money;
  file.fileName = filename;
  file.moreSite = moresite;
  file.siteUrl = siteurl;
  file.sitePath = sitepath;
  const std::string url = getFileUrl(site, file);
  // The stored filename is replaced by the built URL, so [field:filename/] gives the same link as
  // arcurl.
  row["filename"] = row["arcurl"] = url;
  // The type URL gets typedir after mfTypedir, while the file URL above got it as stored.
  const std::string dir = mfTypedir(site, typedir);
  const std::string isdefault = field(row, "isdefault");
  const std::string defaultname = field(row, "defaultname");
  const std::string ispart = field(row, "ispart");
  const std::string namerule2 = field(row, "namerule2");
  TypeUrlArgs type;
  type.typeId = typeId;
  type.typeDir = dir;
  type.isDefault = isdefault;
  type.defaultName = defaultname;
  type.isPart = ispart;
  type.nameRule2 = namerule2;
  type.moreSite = moresite;
  type.siteUrl = siteurl;
  type.sitePath = sitepath;
  row["typeurl"] = getTypeUrl(site, type);
  std::string litpic = field(row, "litpic");
  if (litpic == "-" || litpic.empty()) {
    litpic = std::string(site.setting("cfg_cmspath")) + "/images/defaultpic.gif";
  }
  const bool http = litpic.size() >= 7 && (litpic[0] | 0x20) == 'h' && (litpic[1] | 0x20) == 't' &&
                    (litpic[2] | 0x20) == 't' && (litpic[3] | 0x20) == 'p' &&
                    litpic.compare(4, 3, "://") == 0;
  // A site-relative picture gets the main site's address in front only when cfg_multi_site is
  // exactly "Y".
  if (!http && site.setting("cfg_multi_site") == "Y") {
    litpic = std::string(site.setting("cfg_mainsite")) + litpic;
  }
  row["litpic"] = row["picname"] = litpic;
  row["stime"] = getDateMk(site, field(row, "pubdate"));
  row["typelink"] = "<a href='" + row["typeurl"] + "'>" + field(row, "typename") + "</a>";
  // The alt text is the full title without ', > and <, so it cannot end the quoted attribute or
  // the tag.
  row["image"] = "<img src='" + litpic + "' border='0' width='" + ask.imgWidth + "' height='" +
                 ask.imgHeight + "' alt='" + withoutChars(title, "'><") + "'>";
  row["imglink"] = "<a href='" + url + "'>" + row["image"] + "</a>";
  row["fulltitle"] = title;
  // The shown title is cut to titlelen, wrapped in a font tag when color is set, then in bold when
  // flag contains c. Title "News", color "red" and flag "c,h" give "<b><font
  // color='red'>News</font></b>". fulltitle keeps the uncut text.
  std::string shown = cut(page, title, ask.titleLen);
  const std::string color = field(row, "color");
  if (!color.empty()) shown = "<font color='" + color + "'>" + shown + "</font>";
  if (field(row, "flag").find('c') != std::string::npos) shown = "<b>" + shown + "</b>";
  row["title"] = shown;
  row["textlink"] = "<a href='" + url + "'>" + shown + "</a>";
  row["plusurl"] = row["phpurl"] = std::string(site.setting("cfg_phpurl"));
  row["memberurl"] = std::string(site.setting("cfg_memberurl"));
  row["templeturl"] = std::string(site.setting("cfg_templeturl"));
}

// Everything ListView keeps between its steps.
struct ListState {
  // column holds the opened column's type infos and channel row; makeListPage builds filter from
  // it.
  ListColumn column;
  ListFilter filter;
  // totalResult comes from countListed and feeds the page links; pageSize is replaced by
  // pageSizeOf; pageNo counts from 1.
  std::int64_t totalResult = 0;
  std::int64_t pageSize = 20;
  std::int64_t pageNo = 1;
};

// GetArcList for tag i: the rows of the page, each through the inner text.
TagValue listRows(Page& page, const ListState& state, TagTemplate& tpl, std::size_t i) {
  ListAsk ask;
  // Writes out only on success. The || chain below stops at the first attribute that is not a
  // whole number and leaves the tag unrendered.
  const auto number = [&](std::string_view name, std::int64_t fallback, std::int64_t& out) -> bool {
    const std::optional<std::int64_t> value = intAttribute(tpl.attribute(i, name), fallback);
    if (value) out = *value;
    return value.has_value();
  };
  if (!number("col", 1, ask.col) || !number("titlelen", 100, ask.titleLen) ||
      !number("infolen", 250, ask.infoLen)) {
    return TagValue(page.unrendered(tpl, i, "col, titlelen and infolen must be whole numbers"));
  }
  // col 0 is fatal here; a negative col gets past this check and yields an empty result further
  // down.
  if (ask.col == 0) {
    page.fatal(tpl, i, "col=\"0\" divides by zero (ceil(100/$col))");
    return TagValue(page.unrendered(tpl, i, "the CMS's page dies here: col=\"0\" divides by zero"));
  }
  if (!tpl.attribute(i, "imgwidth").empty())
    ask.imgWidth = std::string(tpl.attribute(i, "imgwidth"));
  if (!tpl.attribute(i, "imgheight").empty()) {
    ask.imgHeight = std::string(tpl.attribute(i, "imgheight"));
  }
  std::string orderby;
  // orderby is lower-cased in ASCII only, while orderway is passed to listOrder as written.
  for (char c : tpl.attribute(i, "orderby")) {
    orderby += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  if (orderby.empty()) orderby = "default";
  std::string_view orderway = tpl.attribute(i, "orderway");
  if (orderway.empty()) orderway = "desc";
  // A failed listOrder mapping is fatal, as the message says the database would not take that
  // order.
  if (!listOrder(orderby, orderway, ask.order)) {
    page.fatal(tpl, i, "orderway=\"" + std::string(orderway) + "\" is not SQL the database takes");
    return TagValue(page.unrendered(tpl, i, "the CMS's page dies here: orderway is no SQL order"));
  }
  const Row& channel = state.column.channel;
  // A channel with an addon table and non-blank listfields leaves the tag unrendered rather than
  // listing rows without those fields.
  if (!field(channel, "addtable").empty() && !phpTrimmed(field(channel, "listfields")).empty()) {
    return TagValue(page.unrendered(
        tpl, i, "the channel's list fields (listfields) of its addon table are not joined yet"));
  }
  // The offset counts whole pages: page 3 at size 20 asks for at most 20 rows, starting from row
  // 40.
  const std::vector<Row> rows = listedRows(page.site, state.filter, ask.order,
                                           (state.pageNo - 1) * state.pageSize, state.pageSize);
  // The row count is recorded before any of the early returns, the empty ones included.
  page.rows(tpl, i, rows.size());
  // The two-query form returns before its loop when the page has no ids.
  if (rows.empty() && !ask.order.joined) return TagValue(std::string());
  // With no columns the loop fetches nothing and only counts to the size.
  if (ask.col <= 0) return TagValue(std::string());
  // Blank inner text falls back to the default row, re-encoded for non-UTF-8 pages. The row
  // template is parsed once and refilled for each row.
  std::string text(phpTrimmed(tpl.inner(i)));
  if (text.empty()) text = page.utf8() ? kDefaultListRow : gbkWithReferences(kDefaultListRow);
  TagTemplate inner = fieldTemplate(tpl, i, std::move(text));
  // The CMS's loop reuses $row, the page size, for each fetched row: its
  // test `$i < $row` holds while the last fetch gave a row and fails once
  // one gave none, so rows that end at a group's end open one more, empty
  // group.
  enum class Fetched { none_yet, row, nothing } fetched = Fetched::none_yet;
  std::string out;
  std::size_t next = 0;
  std::int64_t line = 0;
  std::int64_t autoIndex = 0;
  // autoindex is reset before the loop and raised before each row renders, so the first row sees
  // 1.
  page.setGlobal("autoindex", PhpValue::integer(0));
  // Only the last fetch of a group decides whether the loop goes on, and line gates only the first
  // pass. Traced with col 2: 4 rows fill two groups, and a third group finds nothing, which gives
  // an empty <div> pair. With 3 rows, group two's last slot finds nothing, so no extra group
  // follows.
  while (fetched == Fetched::row || (fetched == Fetched::none_yet && line < state.pageSize)) {
    if (ask.col > 1) out += "<div>\r\n";
    for (std::int64_t j = 0; j < ask.col; ++j) {
      if (next >= rows.size()) {
        fetched = Fetched::nothing;
        // continue, not break, lets the group's remaining slots pass without output and keeps
        // fetched at nothing.
        continue;
      }
      // The row is copied so that prepareRow's rewrites leave the fetched rows untouched.
      Row row = rows[next++];
      fetched = Fetched::row;
      page.setGlobal("autoindex", PhpValue::integer(++autoIndex));
      prepareRow(page, row, ask);
      assignRow(page, inner, row, true);
      out += page.result(inner);
    }
    if (ask.col > 1) {
      // Together with ++line below, line grows by col for each group.
      line += ask.col - 1;
      out += "    </div>\r\n";
    }
    ++line;
  }
  return TagValue(std::move(out));
}

// ListView::ParseDMFields(PageNo, 1).
void parseDmFields(Page& page, const ListState& state, TagTemplate& tpl) {
  // Runs after makeOneTag over every tag. Only list tags, pagelist tags and, past page 1, field
  // tags carrying display are assigned here; the rest keep their values.
  for (std::size_t i = 0; i < tpl.count(); ++i) {
    const std::string_view name = tpl.name(i);
    if (name == "list") {
      page.assign(tpl, i, listRows(page, state, tpl, i));
    } else if (name == "pagelist") {
      std::string_view listItem = tpl.attribute(i, "listitem");
      // An empty listitem asks for the full set of page links.
      if (listItem.empty()) listItem = "index,pre,pageno,next,end,option";
      ListPaging paging;
      paging.pageNo = state.pageNo;
      paging.totalResult = state.totalResult;
      paging.pageSize = state.pageSize;
      const Row& fields = page.fields;
      // The file rule behind the page links comes from the id, typedir and namerule2 in the page
      // fields.
      paging.fileRule = listFileRule(page, field(fields, "id"), field(fields, "typedir"),
                                     field(fields, "namerule2"));
      page.assign(tpl, i,
                  staticPageList(page, paging, phpTrimmed(tpl.attribute(i, "listsize")), listItem));
    } else if (state.pageNo != 1 && name == "field" && !tpl.attribute(i, "display").empty()) {
      page.assign(tpl, i, std::string());
    }
  }
}

TagTemplate pageTemplate(const PreviewRequest& request, std::string source) {
  SourcePlace place;
  place.file = request.templatePath;
  // fileText always holds the template as read, even when source is the [cmsreplace] variant; the
  // replacement has the same length, so positions stay valid against it.
  place.fileText = std::make_shared<const std::string>(request.templateBytes);
  return TagTemplate(std::move(source), Namespace::dede, std::move(place));
}

// CountRecord's page size: pagesize= of the first {dede:page}, else of the
// first {dede:list}; 20 without one.
std::int64_t pageSizeOf(const TagTemplate& tpl) {
  // A page tag wins over any list tag wherever it sits: with {dede:list pagesize='10'} before
  // {dede:page pagesize='5'} the size is 5. A missing tag or an empty pagesize gives 20. Text that
  // is not a whole number, 0 or a negative size throws before any tag is rendered.
  std::optional<std::size_t> tag;
  for (const char* name : {"page", "list"}) {
    for (std::size_t i = 0; i < tpl.count() && !tag; ++i) {
      if (tpl.name(i) == name) tag = i;
    }
    if (tag) break;
  }
  if (!tag) return 20;
  const std::string_view written = tpl.attribute(*tag, "pagesize");
  if (written.empty()) return 20;
  const std::optional<std::int64_t> size = intAttribute(written, 20);
  if (!size || *size <= 0) {
    throw PageError{"pagesize=\"" + std::string(written) +
                    "\" is no page size the CMS can divide by or put in LIMIT: its page dies"};
  }
  return *size;
}

// new PartView($typeid, false) given the list's TypeLink: a cover.
std::string makeCover(Page& page, const PreviewRequest& request, const ListColumn& column) {
  // Cover pages start from the type id and the public fields, then let the column's type infos
  // overwrite any key they share.
  page.kind = PageKind::cover;
  const std::string id = std::to_string(column.typeId);
  page.fields.clear();
  page.fields["typeid"] = id;
  addPublicFields(page);
  for (const auto& [key, value] : column.typeInfos) page.fields[key] = value;
  // ListView's constructor asked TypeLink for both position texts first:
  // asked again, the link comes back as kept, without its last separator.
  const std::string symbol(page.setting("cfg_list_symbol"));
  std::string position = positionLink(page.site, id, &column.typeInfos, true);
  // One trailing cfg_list_symbol is cut from the position text; an empty symbol matches trivially
  // and cuts nothing.
  if (position.size() >= symbol.size() &&
      position.compare(position.size() - symbol.size(), symbol.size(), symbol) == 0) {
    position.resize(position.size() - symbol.size());
  }
  page.fields["position"] = position;
  page.fields["title"] = positionLink(page.site, id, &column.typeInfos, false);
  page.envs["typeid"] = id;
  // topid comes from getTopId for the column's id; reid and channelid come from the type infos and
  // are empty when absent there.
  page.envs["topid"] = getTopId(page.site, id);
  page.envs["reid"] = field(column.typeInfos, "reid");
  page.envs["channelid"] = field(column.typeInfos, "channeltype");
  TagTemplate tpl = pageTemplate(request, request.templateBytes);
  page.makeOneTag(tpl, true);
  return page.result(tpl);
}

}  // namespace

std::string makeListPage(Page& page, const PreviewRequest& request) {
  page.typeId = request.column;
  page.arclistEnv.clear();
  ListState state;
  state.column = openColumn(page.site, request.column);
  ListColumn& column = state.column;
  page.typeInfos = column.typeInfos;
  // A column whose ispart loosely equals 1 becomes a cover, and the function returns before any
  // counting.
  if (phpEqualsInt(field(column.typeInfos, "ispart"), 1)) return makeCover(page, request, column);
  if (field(column.typeInfos, "issystem") == "-1") {
    // The CMS makes these with SgListView (arc.sglistview.class.php).
    throw PageError{"column " + std::to_string(column.typeId) + " is of " +
                    field(column.typeInfos, "ctypename") +
                    ", a channel kept in one table of its own: the engine does not make its "
                    "list pages yet"};
  }
  page.kind = PageKind::list;
  const std::string id = std::to_string(column.typeId);
  // Fields start as a copy of the type infos, and id, position and title follow. addPublicFields
  // then overwrites shared keys, and rsslink and typeid are set last so they win.
  page.fields = column.typeInfos;
  page.fields["id"] = id;
  page.fields["position"] = positionLink(page.site, id, &column.typeInfos, true);
  std::string title = positionLink(page.site, id, &column.typeInfos, false);
  // Angle brackets in the plain position text become " / ": "Home>News" gives "Home / News".
  title = replaceAll(replaceAll(std::move(title), "<", " / "), ">", " / ");
  page.fields["title"] = title;
  addPublicFields(page);
  page.fields["rsslink"] = std::string(page.setting("cfg_cmsurl")) + "/data/rss/" + id + ".xml";
  page.fields["typeid"] = id;
  // crossId is filled before listFilter, which receives the column.
  column.crossId = crossColumnIds(page.site, column);
  const std::string cross = field(column.typeInfos, "cross");
  // crossid is reduced to digits and commas only when cross is positive but not 1 and the column
  // is not a cover: " 3, 5;x" gives "3,5".
  if (phpGreaterInt(cross, 0) && !looseIntEquals(cross, 1) &&
      looseIntEquals(field(column.typeInfos, "ispart"), 0)) {
    std::string cleaned;
    for (char c : phpTrimmed(field(column.typeInfos, "crossid"))) {
      if ((c >= '0' && c <= '9') || c == ',') cleaned += c;
    }
    page.fields["crossid"] = cleaned;
  }
  // CountRecord
  state.filter = listFilter(page, column);
  // The count comes before the template is parsed, and pageSizeOf may throw PageError before
  // anything renders.
  state.totalResult = countListed(page.site, state.filter);
  TagTemplate tpl = pageTemplate(request, request.templateBytes);
  state.pageSize = pageSizeOf(tpl);
  // ParseTempletsFirst
  page.envs["reid"] = field(column.typeInfos, "reid");
  page.envs["typeid"] = id;
  page.envs["topid"] = getTopId(page.site, id);
  page.envs["cross"] = "1";
  page.makeOneTag(tpl, true);
  // ParseDMFields
  state.pageNo = request.pageNo;
  parseDmFields(page, state, tpl);
  // The [cmsreplace] pass applies from page 2 on, or when the content field is under 10 bytes.
  const bool hideReplaced = state.pageNo > 1 || field(page.fields, "content").size() < 10;
  if (!hideReplaced || request.templateBytes.find("[cmsreplace]") == std::string::npos) {
    return page.result(tpl);
  }
  // '[cmsreplace]' becomes 'display:none' in the text around the tags (of
  // the same length, so the tags keep their places); the tags stay as read.
  TagTemplate shown =
      pageTemplate(request, replaceAll(request.templateBytes, "[cmsreplace]", "display:none"));
  // A differing tag count means values cannot be matched by index, so the first render is returned
  // instead.
  if (shown.count() != tpl.count()) return page.result(tpl);
  // Values are copied by index from the rendered template; the replaced text is not rendered
  // through makeOneTag itself.
  for (std::size_t i = 0; i < tpl.count(); ++i) shown.setValue(i, tpl.value(i));
  return page.result(shown);
}

}  // namespace tagwright::preview
