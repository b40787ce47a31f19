// The tags DedeCMS knows, as data: for each tag the attributes its library
// reads (with defaults and the values it accepts), whether it is a single tag,
// a block (its inner text is a pattern of [field:] tags) or a container (its
// inner text is a template of its own), and the pages it yields anything on.
#pragma once

#include <string_view>
#include <vector>

namespace tagwright::check {

enum class TagKind {
  single,     // {dede:name .../}
  block,      // {dede:name ...}pattern{/dede:name}, the pattern read for [field:]
  container,  // {dede:name ...}template{/dede:name}, the inner text read for {dede:}
};

// Pages a tag yields something on, as a set of bits.
enum PageBits : unsigned {
  kOnHome = 1,
  kOnList = 2,
  kOnArticle = 4,
  kOnAllPages = kOnHome | kOnList | kOnArticle,
};

// How a value outside `accepted` is checked.
enum class ValueCheck {
  any,        // every value is taken as written
  oneOf,      // one of `accepted` (after lower-casing when the library does)
  commaList,  // comma-separated items, each taken exactly (no trimming)
};

// One attribute a tag's library reads.
struct AttributeSpec {
  std::string_view name;
  std::string_view defaultValue;  // what an absent or empty attribute means
  ValueCheck check = ValueCheck::any;
  // For oneOf: the accepted values separated by '|' ("" among them when an
  // empty value is fine). For commaList: characters an item must not hold.
  std::string_view accepted = {};
  bool lowerCased = false;  // the library lower-cases the value before comparing
  // What the CMS does with a value outside the accepted set (UTF-8).
  std::string_view otherwiseZh = {};
  std::string_view otherwiseEn = {};
  // Only read when this other attribute is set (e.g. addfields needs channelid).
  std::string_view needs = {};
};

struct TagSpec {
  std::string_view name;
  TagKind kind;
  unsigned pages;  // PageBits
  // True when `attributes` lists everything the tag reads; false when the
  // library reads further names (then no attribute is reported as unread).
  bool attributesComplete;
  std::vector<AttributeSpec> attributes;
  bool disabled = false;          // switched off in a stock installation
  std::string_view aliasOf = {};  // the library an alias name runs
};

// Every tag, in a fixed order.
const std::vector<TagSpec>& allTags();

// The tag named `name` (lower case, as the reader registers it), aliases
// resolved to their own row; nullptr for a tag the CMS does not know.
const TagSpec* findTag(std::string_view name);

// The attribute `name` of `tag`, nullptr when the tag does not read it.
// Attributes every tag reads (function, runphp, source) are found too.
const AttributeSpec* findAttribute(const TagSpec& tag, std::string_view name);

// True when `value` is accepted for `attribute` (see AttributeSpec).
bool acceptsValue(const AttributeSpec& attribute, std::string_view value);

}  // namespace tagwright::check
