// The tags DedeCMS knows, as data: for each tag the attributes its library
// reads (with defaults and the values it accepts), whether it is a single tag,
// a block (its inner text is a pattern of [field:] tags) or a container (its
// inner text is a template of its own), and the engines that render it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/checker.h"

namespace tagwright::check {

enum class TagKind {
  single,     // {dede:name .../}
  block,      // {dede:name ...}pattern{/dede:name}, the pattern read for [field:]
  container,  // {dede:name ...}template{/dede:name}, the inner text read for {dede:}
  code,       // {dede:name}code{/dede:name}, the inner text is program code
};

// The CMS's rendering engines, as a set of bits. A page kind is rendered by
// some of them; a tag or an attribute is read by some of them.
enum EngineBits : unsigned {
  kHomeEngine = 1u << 0,      // the home page, index.htm (arc.partview)
  kListEngine = 1u << 1,      // column, topic and single-table lists (arc.listview, ...)
  kFreeListEngine = 1u << 2,  // free lists, list_free.htm (arc.freelist)
  kArticleEngine = 1u << 3,   // documents, article_*.htm (arc.archives)
  kSearchEngine = 1u << 4,    // the search page, search.htm (arc.searchview)
  kTemplateEngine = 1u << 5,  // DedeTemplate: plus/ pages, custom-form lists, lurd
  kWindowEngine = 1u << 6,    // message windows, plus/win_templet.htm (oxwindow)
  kRssEngine = 1u << 7,       // RSS feeds, plus/rss.htm (arc.rssview)
  // The engines that run the tag libraries of include/taglib (MakeOneTag).
  kTagLibEngines = kHomeEngine | kListEngine | kFreeListEngine | kArticleEngine,
  // Every engine that reads a template with DedeTagParse; it runs the
  // template's global, include, foreach and var tags.
  kTagParseEngines = kTagLibEngines | kSearchEngine | kWindowEngine | kRssEngine,
  kAllEngines = kTagParseEngines | kTemplateEngine,
};

// The engines that may render a page of kind `page` (every engine for
// `other`, whose engine is unknown). Lists include DedeTemplate's
// custom-form lists (list_diyform*.htm).
unsigned enginesOf(PageKind page);

// Where the engines of `engines` render, for a message (UTF-8).
std::string enginesZh(unsigned engines);
std::string enginesEn(unsigned engines);

// How a value outside `accepted` is checked.
enum class ValueCheck {
  any,        // every value is taken as written
  oneOf,      // one of `accepted` (after lower-casing when the library does)
  commaList,  // comma-separated items, each taken exactly (no trimming)
  // Items (separated by commas or blanks) the library looks for as words
  // anywhere in the value, ignoring case: an item holding none of `accepted`
  // shows nothing.
  wordsIn,
  digits,  // digits only, or empty
};

// One attribute a tag's library reads.
struct AttributeEntry {
  std::string_view name;
  std::string_view defaultValue;  // what an absent or empty attribute means
  ValueCheck check = ValueCheck::any;
  // For oneOf and wordsIn: the accepted values separated by '|' (for oneOf,
  // "" among them when an empty value is fine). For commaList: characters an
  // item must not hold.
  std::string_view accepted = {};
  bool lowerCased = false;  // the library lower-cases the value before comparing
  // What the CMS does with a value outside the accepted set (UTF-8).
  std::string_view otherwiseZh = {};
  std::string_view otherwiseEn = {};
  // Only read when this other attribute is set (e.g. addfields needs channelid).
  std::string_view needs = {};
  // The engines that read it; 0: every engine that renders the tag.
  unsigned engines = 0;
};

struct TagEntry {
  std::string_view name;
  TagKind kind;
  unsigned engines;  // EngineBits: the engines that render the tag
  // True when `attributes` lists everything the tag reads; false when the
  // library reads further names (then no attribute is reported as unread).
  bool attributesComplete;
  std::vector<AttributeEntry> attributes;
  unsigned disabledIn = 0;        // engines that skip it in a stock installation
  std::string_view aliasOf = {};  // the library an alias name runs
  // Engines in which the tag passes every attribute on to code of its own, so
  // that any attribute may be read there.
  unsigned openIn = 0;
  // For a container: [field:NAME] tags the library replaces in its inner text
  // itself ('|'-separated names), though the inner text is no block's pattern.
  std::string_view replacedFields = {};
  // The name also works with digits after it (array2, value1).
  bool numbered = false;
};

// Every tag, in a fixed order.
const std::vector<TagEntry>& allTags();

// The tag named `name` (lower case, as the reader registers it), aliases
// resolved to their own row; nullptr for a tag the CMS does not know.
const TagEntry* findTag(std::string_view name);

// The attribute `name` of `tag` read by one of `engines`, nullptr when none of
// them reads it. Attributes every tag reads (function, runphp, source) are
// found too. With `previous`, the next such attribute after it (a name may
// have one row per engine).
const AttributeEntry* findAttribute(const TagEntry& tag, std::string_view name,
                                    unsigned engines = kAllEngines,
                                    const AttributeEntry* previous = nullptr);

// True when `value` is accepted for `attribute` (see AttributeEntry).
bool acceptsValue(const AttributeEntry& attribute, std::string_view value);

// True when the tag is read with DedeTagParse by one of `engines` (and so as
// the reader model reads it); false when only DedeTemplate, whose reader
// differs, renders it there.
bool readByTagParse(const TagEntry& tag, unsigned engines);

}  // namespace tagwright::check
