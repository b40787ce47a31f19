// Rules about tags as a whole and about tag text the reader does not register.
#include <string>

#include "check/cms_version.h"
#include "check/context.h"
#include "check/rule_list.h"
#include "check/site_view.h"
#include "check/tag_table.h"

namespace tagwright::check {
namespace {

// Same form as shownTag in the site rules: the opening "{dede:name}" as written.
std::string tagText(const Context& c, std::size_t k) {
  return "{dede:" + c.show(writtenName(c.text, c.read.tags[k], kDedeMarkers)) + "}";
}

struct PageWords {
  const char* zh;
  const char* en;
};

// PageKind::other gives empty words, but checkWrongPage returns before asking for them on such a
// page.
PageWords pageWords(PageKind page) {
  switch (page) {
    case PageKind::home:
      return {"首页模板", "a home template"};
    case PageKind::list:
      return {"列表模板", "a list template"};
    case PageKind::article:
      return {"文章模板", "an article template"};
    case PageKind::other:
      break;
  }
  return {"", ""};
}

}  // namespace

void checkUnknownTag(const Context& c) {
  for (std::size_t k = 0; k < c.read.tags.size(); ++k) {
    const std::string_view name = c.read.tags[k].name;
    const TagEntry* entry = findTag(name);
    // The site's own library runs the tag, whatever the release.
    if (siteLibrary(c, entry != nullptr ? libraryName(*entry) : name) != nullptr) continue;
    std::string shown = c.show(name);
    const std::size_t start = c.read.tags[k].start;
    const std::size_t end = c.read.tags[k].nameEnd;
    // A known tag is reported only for the selected releases that lack its library: {1} lists
    // those, and {2} the releases that have it.
    if (entry != nullptr) {
      // A library some releases have (mda up to 5.7 SP2).
      const unsigned present = tagVersions(libraryName(*entry));
      if ((present & c.versions) == c.versions) continue;
      c.report(rules::unknownTag, "versions", start, end,
               {shown, versionList(c.versions & ~present), versionList(present)});
      continue;
    }
    // For an unknown tag, the "plus" variant also names the plus_ file when the template engine is
    // among the page's engines.
    const bool templateEngine = (c.engines & kTemplateEngine) != 0;
    c.report(rules::unknownTag, templateEngine ? "plus" : "", start, end, {shown});
  }
}

void checkDisabledTag(const Context& c) {
  for (std::size_t k = 0; k < c.read.tags.size(); ++k) {
    const TagEntry* entry = findTag(c.read.tags[k].name);
    if (entry == nullptr) continue;
    // Only where every engine of the page that renders the tag skips it.
    unsigned here = entry->engines & c.engines;
    // Reported only when every engine here has the tag disabled. With here = 0b011 and disabledIn
    // = 0b001, engine 0b010 still renders it, so nothing is reported. A tag no engine here renders
    // is left to wrong-page.
    if (here == 0 || (here & ~entry->disabledIn) != 0) continue;
    c.report(rules::disabledTag, "", c.read.tags[k].start, c.read.tags[k].nameEnd, {tagText(c, k)});
  }
}

void checkWrongPage(const Context& c) {
  // Other pages have no page words and are not checked.
  if (c.page == PageKind::other) return;
  unsigned engines = c.engines;
  PageWords words = pageWords(c.page);
  for (std::size_t k = 0; k < c.read.tags.size(); ++k) {
    const reader::ReadTag& tag = c.read.tags[k];
    const TagEntry* entry = findTag(tag.name);
    if (entry == nullptr) continue;
    // A tag that none of this page's engines renders is reported along with the engines that do
    // render it.
    if ((entry->engines & engines) == 0) {
      c.report(rules::wrongPage, "", c.read.tags[k].start, c.read.tags[k].nameEnd,
               {tagText(c, k),
                {words.zh, words.en},
                {enginesZh(entry->engines), enginesEn(entry->engines)}});
      continue;
    }
    // On the home page there is no current column to take the children of
    // (inside a container the container supplies one).
    if (c.page == PageKind::home && !c.insideContainer && tag.name == "channel") {
      const std::string_view* type = reader::findAttribute(tag.attributes, "type");
      const std::string_view* typeId = reader::findAttribute(tag.attributes, "typeid");
      // An absent, empty, "son" or "sun" type lists children, and an absent, empty or "0" typeid
      // names no column.
      bool son = type == nullptr || type->empty() || *type == "son" || *type == "sun";
      bool noTypeId = typeId == nullptr || typeId->empty() || *typeId == "0";
      if (son && noTypeId) {
        Finding& f = c.report(rules::wrongPage, "homeChannel", c.read.tags[k].start,
                              c.read.tags[k].nameEnd, {tagText(c, k)});
        // The fix is offered only when there is no type attribute at all, since inserting
        // type='top' beside an existing one would give the attribute twice; it goes right after
        // the tag name.
        if (type == nullptr) {
          c.fix(f, false, "加上 type='top'", "add type='top'",
                {{c.read.tags[k].nameEnd, c.read.tags[k].nameEnd, " type='top'"}});
        }
      }
    }
  }
}

namespace rules {

const Rule unknownTag{
    "unknown-tag",
    Severity::warning,
    "CMS 没有这个标签：什么也不输出",
    "The CMS has no such tag: it prints nothing",
    {{"", "CMS 没有 {0} 标签（include/taglib/ 下没有 {0}.lib.php）：它所在之处什么也不输出",
      "The CMS has no tag {0} (no include/taglib/{0}.lib.php): nothing prints in its place"},
     {"versions",
      "{1} 没有 {0} 标签（include/taglib/{0}.lib.php 只在 {2} 中）：在这些版本中它所在之处什么也不输出",
      "{1} has no tag {0} (include/taglib/{0}.lib.php is in {2} only): there nothing prints in "
      "its place"},
     {"plus",
      "CMS 没有 {0} 标签（没有 include/taglib/{0}.lib.php，也没有 include/tpllib/plus_{0}.php）：它所在之处什么也不输出",
      "The CMS has no tag {0} (neither include/taglib/{0}.lib.php nor "
      "include/tpllib/plus_{0}.php): nothing prints in its place"}},
    false,
    checkUnknownTag};

const Rule disabledTag{
    "disabled-tag",
    Severity::warning,
    "标签默认被禁用：什么也不输出",
    "Tag disabled in a stock installation: it prints nothing",
    {{"", "{0} 在默认安装中被禁用（$cfg_disable_tags）：CMS 跳过它，什么也不输出",
      "{0} is disabled in a stock installation ($cfg_disable_tags): the CMS skips it and prints "
      "nothing"}},
    false,
    checkDisabledTag};

// The "homeChannel" variant carries only the tag text.
const Rule wrongPage{
    "wrong-page",
    Severity::warning,
    "标签在这种页面上什么也不输出",
    "Tag yields nothing on this kind of page",
    {{"", "{0} 在{1}里什么也不输出：只有{2}的引擎解析它",
      "{0} yields nothing in {1}: only the engines of {2} render it"},
     {"homeChannel",
      "{0} 列出当前栏目的下级栏目，首页没有当前栏目：什么也不输出；请写 type='top' 或 typeid",
      "{0} lists the children of the current column, and a home page has none: it prints "
      "nothing; write type='top' or a typeid"}},
    true,
    checkWrongPage};

}  // namespace rules

}  // namespace tagwright::check
