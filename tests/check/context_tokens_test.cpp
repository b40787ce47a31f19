// The attribute tokens a rule asks the context for: kept for a small
// template, read anew for a large one; either way those of the tag asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/context.h"

namespace tagwright::check {
namespace {

// Each token as "name=value@start-end".
std::string described(const Tokens& tokens) {
  std::string out;
  for (const AttributeToken& t : tokens) {
    out += std::string(t.name) + "=" + std::string(t.value) + "@" + std::to_string(t.valueStart) +
           "-" + std::to_string(t.valueEnd) + " ";
  }
  return out;
}

TEST(ContextTokens, EachTagsOwnInAnyOrderInSmallAndLargeTemplates) {
  const std::string tags =
      "{dede:arclist row='5' Titlelen=\"20\"}[field:title/]{/dede:arclist}"
      "{dede:field  name='typename'\r\n function='x(@me)'/}{dede:global.cfg_webname/}";
  for (const std::size_t padding : {std::size_t{0}, Context::kKeptTokensBytes}) {
    SCOPED_TRACE(padding);
    const std::string text = std::string(padding, ' ') + tags;
    const reader::ReadResult read = reader::readTemplate(text);
    ASSERT_EQ(read.tags.size(), 3u);
    std::vector<Finding> out;
    Context c{text, 0, read, PageKind::other, charset::Charset::utf8, out, false, {}};
    std::vector<std::string> expected;
    for (const reader::ReadTag& tag : read.tags) {
      expected.push_back(described(attributeTokens(text, tag, kDedeMarkers)));
    }
    EXPECT_NE(expected[0], expected[1]);
    for (const std::size_t k : {0, 1, 1, 2, 0, 2, 1}) {
      EXPECT_EQ(described(c.tokens(k)), expected[k]) << k;
    }
  }
}

}  // namespace
}  // namespace tagwright::check
