// The closers' name index: numbers kept across growth, names told apart by
// every byte and by length, and a cleared index reused.
#include "reader/name_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/template_reader.h"

namespace tagwright::reader {
namespace {

// Names of every length up to a closer's longest, around the hash's 8-byte
// words, with ones that differ only in their last byte or in length.
std::vector<std::string> manyNames() {
  std::vector<std::string> names;
  for (std::size_t length = 1; length <= 64; ++length) {
    for (char last : {'a', 'b', '\0', '\xFF'}) {
      names.push_back(std::string(length - 1, 'n') + last);
    }
  }
  for (int k = 0; k < 3000; ++k) names.push_back("list" + std::to_string(k));
  return names;
}

TEST(NameIndex, NumbersStayAcrossGrowthAndClear) {
  const std::vector<std::string> names = manyNames();
  NameIndex index;
  EXPECT_EQ(index.find("list"), NameIndex::kAbsent);
  for (std::size_t k = 0; k < names.size(); ++k) {
    ASSERT_EQ(index.insert(names[k], static_cast<std::uint32_t>(k)), k) << names[k];
  }
  // A name met again keeps its first number; every one is still found after
  // the index grew many times.
  for (std::size_t k = 0; k < names.size(); ++k) {
    EXPECT_EQ(index.insert(names[k], 99999u), k) << names[k];
    EXPECT_EQ(index.find(names[k]), k) << names[k];
  }
  EXPECT_EQ(index.find("list3000"), NameIndex::kAbsent);
  EXPECT_EQ(index.find(std::string(65, 'n')), NameIndex::kAbsent);

  index.clear();
  EXPECT_TRUE(index.empty());
  for (const std::string& name : names) EXPECT_EQ(index.find(name), NameIndex::kAbsent) << name;
  EXPECT_EQ(index.insert(names.back(), 7u), 7u);
  EXPECT_EQ(index.find(names.back()), 7u);
  EXPECT_EQ(index.find(names.front()), NameIndex::kAbsent);
}

// Through the reader: each of thousands of blocks is closed by its own
// closer, including when later blocks' closers stand before it.
TEST(NameIndex, ManyBlockNamesEachFindTheirCloser) {
  std::string text;
  for (int k = 0; k < 2000; ++k) {
    const std::string name = "b" + std::to_string(k);
    text += "{dede:" + name + "}" + name + "{/dede:" + name + "}";
  }
  // A closer of a later name that comes first does not end the tag.
  text += "{dede:x1}{/dede:x2}in{/dede:x1}{dede:x2}y{/dede:x2}";
  const ReadResult result = readTemplate(text);
  ASSERT_EQ(result.tags.size(), 2002u);
  for (int k = 0; k < 2000; ++k) {
    const std::string name = "b" + std::to_string(k);
    EXPECT_EQ(result.tags[k].name, name);
    EXPECT_EQ(result.tags[k].inner, name);
  }
  EXPECT_EQ(result.tags[2000].inner, "{/dede:x2}in");
  EXPECT_EQ(result.tags[2001].inner, "y");
}

}  // namespace
}  // namespace tagwright::reader
