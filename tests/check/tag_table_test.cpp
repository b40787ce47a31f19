/*
 * Checks the built-in tag table through allTags, findTag, findAttribute and acceptsValue: row
 * names and aliases, each tag's kind, the engine bit masks a tag runs in or is disabled in, the
 * attributes a tag reads with their needs and defaults, and the values an attribute accepts.
 * findTag and findAttribute return null for what the table lacks, and several cases rely on that.
 */
#include "check/tag_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tagwright::check {
namespace {

// Every row name must be new to the set and hold no upper-case ASCII letter, and any alias must
// name a row that findTag finds.
TEST(TagTable, NamesAreUniqueLowerCaseAndAliasesPointAtRows) {
  std::set<std::string_view> names;
  for (const TagEntry& tag : allTags()) {
    EXPECT_TRUE(names.insert(tag.name).second) << tag.name;
    for (char c : tag.name) {
      EXPECT_FALSE(c >= 'A' && c <= 'Z') << tag.name;
    }
    if (!tag.aliasOf.empty()) {
      EXPECT_NE(findTag(tag.aliasOf), nullptr) << tag.name;
    }
  }
  EXPECT_EQ(findTag("bshare"), nullptr);
  EXPECT_EQ(findTag("ArcList"), nullptr);  // the reader lower-cases names first
}

TEST(TagTable, KindsAndPages) {
  EXPECT_EQ(findTag("channelartlist")->kind, TagKind::container);
  EXPECT_EQ(findTag("arclist")->kind, TagKind::block);
  EXPECT_EQ(findTag("global")->kind, TagKind::single);
  // engines is a bit mask: list carries both the list and the search bits, prenext only the
  // article bit.
  EXPECT_EQ(findTag("list")->engines, static_cast<unsigned>(kListEngine | kSearchEngine));
  EXPECT_EQ(findTag("prenext")->engines, static_cast<unsigned>(kArticleEngine));
  EXPECT_EQ(findTag("php")->disabledIn, static_cast<unsigned>(kTagLibEngines));
}

TEST(TagTable, AttributesReadAndIgnored) {
  const TagEntry& arclist = *findTag("arclist");
  EXPECT_NE(findAttribute(arclist, "titlelen"), nullptr);
  EXPECT_NE(findAttribute(arclist, "function"), nullptr);  // every tag reads it
  // A null result means the tag does not read the attribute, as with listtype on arclist and row
  // on list.
  EXPECT_EQ(findAttribute(arclist, "listtype"), nullptr);
  EXPECT_EQ(findAttribute(*findTag("list"), "row"), nullptr);
  EXPECT_EQ(findAttribute(*findTag("channel"), "reid"), nullptr);
  EXPECT_EQ(findAttribute(arclist, "addfields")->needs, "channelid");
  EXPECT_EQ(findAttribute(*findTag("hotart"), "row")->defaultValue, "10");
}

// Acceptance differs by tag and attribute: orderby takes PubDate and ASC in any case and also an
// empty value, senddate and weight only on list, channel type rejects Top, and a flag list must
// have no space after its comma.
TEST(TagTable, AcceptedValues) {
  struct Case {
    const char* tag;
    const char* attribute;
    const char* value;
    bool accepted;
  };
  const Case cases[] = {
      {"arclist", "orderby", "click", true},
      {"arclist", "orderby", "PubDate", true},
      {"arclist", "orderby", "", true},
      {"arclist", "orderby", "desc", false},
      {"arclist", "orderby", "senddate", false},
      {"arclist", "orderby", "weight", false},
      {"list", "orderby", "senddate", true},
      {"list", "orderby", "weight", true},
      {"list", "orderby", "asc", false},
      {"arclist", "orderway", "ASC", true},
      {"arclist", "orderway", "down", false},
      {"channel", "type", "sun", true},
      {"channel", "type", "", true},
      {"channel", "type", "Top", false},
      {"channel", "type", "sons", false},
      {"arclist", "flag", "c,p", true},
      {"arclist", "flag", "c, p", false},
      {"prenext", "get", "nextimg", true},
      {"prenext", "get", "prev", false},
      {"tag", "sort", "hot", true},
      {"arclist", "keyword", "a b", true},
  };
  // ASSERT ends the test when a tag has no such attribute, so acceptsValue is never handed a null
  // entry.
  for (const Case& c : cases) {
    const AttributeEntry* entry = findAttribute(*findTag(c.tag), c.attribute);
    ASSERT_NE(entry, nullptr) << c.tag << " " << c.attribute;
    EXPECT_EQ(acceptsValue(*entry, c.value), c.accepted)
        << c.tag << " " << c.attribute << "=" << c.value;
  }
}

}  // namespace
}  // namespace tagwright::check
