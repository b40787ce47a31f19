// What the shared cases leave out: the exact attribute-text limit, offsets
// of fields, the CMS's quirks in choosing an end, and hostile sizes.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "reader/attribute_text.h"
#include "reader/byte_search.h"
#include "reader/markers.h"
#include "reader/template_reader.h"

namespace tagwright::reader {
namespace {

std::string arclistWithAttributeText(std::size_t length) {
  const std::string fixed = "arclist keyword=''";
  return "{dede:arclist keyword='" + std::string(length - fixed.size(), 'k') + "'}a{/dede:arclist}";
}

TEST(Reader, AttributeTextLimitCountsThePreparedText) {
  const std::string atLimit = arclistWithAttributeText(1024);
  const std::string overLimit = arclistWithAttributeText(1025);
  EXPECT_EQ(readTemplate(atLimit).tags.size(), 1u);
  EXPECT_TRUE(readTemplate(overLimit).tags.empty());
  // Collapsed blanks, trimmed ends (vertical tab and NUL too) and `\]` as
  // one byte do not count.
  const std::string value(1024 - std::string("arclist keyword=''").size(), 'k');
  const std::string blanks = "{dede:arclist  \r\n keyword='" + value + "'  \x0B}a{/dede:arclist}";
  EXPECT_EQ(readTemplate(blanks).tags.size(), 1u);
  const std::string escapedText =
      "{dede:arclist keyword='" + value.substr(1) + "\\]'}a{/dede:arclist}";
  const ReadResult escaped = readTemplate(escapedText);
  ASSERT_EQ(escaped.tags.size(), 1u);
  EXPECT_EQ(escaped.tags[0].attributes[0].value, value.substr(1) + "]");
}

TEST(Reader, EndChoiceQuirks) {
  // With no later start, a closer beats a nearer "/}".
  const ReadResult last = readTemplate("{dede:a}x/}y{/dede:a}");
  ASSERT_EQ(last.tags.size(), 1u);
  EXPECT_EQ(last.tags[0].end, 21u);
  EXPECT_EQ(last.tags[0].inner, "x/}y");
  // A later start lets the "/}" win.
  const ReadResult followed = readTemplate("{dede:a}x/}y{/dede:a}{dede:b/}");
  ASSERT_EQ(followed.tags.size(), 2u);
  EXPECT_EQ(followed.tags[0].end, 11u);
  EXPECT_EQ(followed.tags[1].start, 21u);
  // The closer is looked for with the first 64 bytes of a longer name.
  const std::string name(70, 'n');
  const std::string longNameText = "{dede:" + name + "}x{/dede:" + name.substr(0, 64) + "}";
  const ReadResult longName = readTemplate(longNameText);
  ASSERT_EQ(longName.tags.size(), 1u);
  EXPECT_EQ(longName.tags[0].name, name);
  EXPECT_EQ(longName.tags[0].end, 150u);
}

TEST(Reader, AttributeTableKeepsOddNamesAsTheCmsStoresThem) {
  // A bare word at the end keeps its leading blank and its case; `=` with no
  // name stores under the empty name.
  const ReadResult result = readTemplate("{dede:x a='1' ='2' Bare/}");
  ASSERT_EQ(result.tags.size(), 1u);
  const Attributes& table = result.tags[0].attributes;
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[1].name, "");
  EXPECT_EQ(table[1].value, "2");
  EXPECT_EQ(table[2].name, " Bare");
  EXPECT_EQ(table[2].value, "");
}

TEST(Reader, TagnameAttributeRenamesOrDropsTheTag) {
  const ReadResult renamed = readTemplate("{dede:arclist tagname='X' row='1'/}");
  ASSERT_EQ(renamed.tags.size(), 1u);
  EXPECT_EQ(renamed.tags[0].name, "X");
  ASSERT_EQ(renamed.tags[0].attributes.size(), 1u);
  EXPECT_TRUE(readTemplate("{dede:x a=1 tagname=''/}zz").tags.empty());
  // A name starting with a dot is no name, yet the reader goes on.
  const ReadResult dot = readTemplate("{dede:.x/}{dede:y/}");
  ASSERT_EQ(dot.tags.size(), 1u);
  EXPECT_EQ(dot.tags[0].start, 10u);
}

TEST(Reader, FieldsCarryTemplateOffsetsAndWhereTheyStop) {
  const std::string text = "{dede:x}  [field:a/] [field:b /] [field: c/] [field:d/]  {/dede:x}";
  const ReadResult result = readTemplate(text);
  ASSERT_EQ(result.tags.size(), 1u);
  const ReadTag& tag = result.tags[0];
  EXPECT_EQ(tag.innerStart, 8u);
  ASSERT_EQ(tag.fields.size(), 2u);
  EXPECT_EQ(text.substr(tag.fields[0].start, tag.fields[0].end - tag.fields[0].start),
            "[field:a/]");
  EXPECT_EQ(text.substr(tag.fields[1].start, tag.fields[1].end - tag.fields[1].start),
            "[field:b /]");
  EXPECT_EQ(tag.fieldsStopped, StopReason::emptyName);
  EXPECT_EQ(text.substr(tag.fieldsStopOffset, 9), "[field: c");
}

TEST(Reader, EveryPartOfAFieldStandsWhereItIsWritten) {
  // Each field's parts as the texts they cover: the name as written, the
  // attribute text (up to the "/]" when no ']' closes it first), the inner
  // text, how it ends; and what the table stores.
  struct Case {
    std::string field;
    std::string written;  // the name as written
    std::string attributeText;
    bool closeFound;
    std::string inner;
    bool slashEnd;
    std::string name;  // as stored
    std::string attributes;
  };
  const Case cases[] = {
      {"[field:title/]", "title", "title", false, "", true, "title", ""},
      {"[field:title /]", "title", "title ", false, "", true, "title", ""},
      {"[field:Pubdate function=\"MyDate('m-d',@me)\"/]", "Pubdate",
       "Pubdate function=\"MyDate('m-d',@me)\"", false, "", true, "pubdate",
       " function=MyDate('m-d',@me)"},
      {"[field:a x='1']in[/field:a]", "a", "a x='1'", true, "in", false, "a", " x=1"},
      {"[field:array runphp='yes']@me = 1;[/field:array]", "array", "array runphp='yes'", true,
       "@me = 1;", false, "array", " runphp=yes"},
      {"[field:x tagname='y' k=v]i[/field:x]", "x", "x tagname='y' k=v", true, "i", false, "y",
       " k=v"},
      {"[field:global.Name/]", "global.Name", "global.Name", false, "", true, "global",
       " name=Name"},
      {"[field:a x=']'/]", "a", "a x='", true, "'", true, "a", " x="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const std::string text = "{dede:list}  <li>" + c.field + "</li>  {/dede:list}";
    const ReadResult result = readTemplate(text);
    ASSERT_EQ(result.tags.size(), 1u);
    ASSERT_EQ(result.tags[0].fields.size(), 1u);
    const FieldTag field = result.tags[0].fields[0];
    const auto between = [&text](std::size_t begin, std::size_t end) {
      return text.substr(begin, end - begin);
    };
    EXPECT_EQ(between(field.start, field.end), c.field);
    EXPECT_EQ(between(field.start + 7, field.nameEnd), c.written);
    EXPECT_EQ(between(field.start + 7, field.attributeEnd), c.attributeText);
    EXPECT_EQ(field.inner, c.inner);
    EXPECT_EQ(field.slashEnd, c.slashEnd);
    EXPECT_EQ(field.closeFound(), c.closeFound);
    EXPECT_EQ(field.name, c.name);
    std::string attributes;
    for (const Attribute& a : field.attributes) {
      attributes += " " + std::string(a.name) + "=" + std::string(a.value);
    }
    EXPECT_EQ(attributes, c.attributes);
  }
}

TEST(Reader, StopsWhereTheCmsGivesUp) {
  const ReadResult empty = readTemplate("{dede:a/}{dede:}{dede:b/}");
  EXPECT_EQ(empty.stopped, StopReason::emptyName);
  EXPECT_EQ(empty.stopOffset, 9u);
  EXPECT_EQ(empty.tags.size(), 1u);
  const ReadResult noEnd = readTemplate("{dede:a/} {dede:b x='1'} text");
  EXPECT_EQ(noEnd.stopped, StopReason::noEnd);
  EXPECT_EQ(noEnd.stopOffset, 10u);
}

// Everything a result holds, as one text to compare.
std::string describe(const ReadResult& result) {
  std::string out = std::to_string(static_cast<int>(result.stopped)) + "@" +
                    std::to_string(result.stopOffset) + "\n";
  const auto table = [&out](const Attributes& attributes) {
    for (const Attribute& a : attributes) {
      out += " " + std::string(a.name) + "=" + std::string(a.value);
    }
  };
  for (const ReadTag& tag : result.tags) {
    out += std::string(tag.name) + " " + std::to_string(tag.start) + "-" + std::to_string(tag.end) +
           " " + std::to_string(tag.innerStart) + " [" + std::string(tag.inner) + "] " +
           std::to_string(static_cast<int>(tag.fieldsStopped)) + "@" +
           std::to_string(tag.fieldsStopOffset);
    table(tag.attributes);
    for (const FieldTag& field : tag.fields) {
      out += "\n  " + std::string(field.name) + " " + std::to_string(field.start) + "-" +
             std::to_string(field.end) + " [" + std::string(field.inner) + "]";
      table(field.attributes);
    }
    out += "\n";
  }
  return out;
}

TEST(Reader, AKeptResultReadsAsAFreshOne) {
  // Each text read into the result that held the one before: more tags, then
  // fewer, fields where there were none and none where there were, a stop.
  const std::string texts[] = {
      "{dede:arclist row='5' titlelen='20'}<li>[field:title/] [field:a x='1']in[/field:a]</li>"
      "{/dede:arclist}{dede:field.title/}{dede:channel type='son'}[field:typename/] "
      "[field: {/dede:channel}",
      "{dede:global.name/}{dede:arclist}<b>[field:arcurl function='f(@me)'/]</b>{/dede:arclist}",
      "{dede:a/}{dede:}{dede:b/}",
      "{dede:arclist}<p>no fields in this inner text</p>{/dede:arclist}{dede:x y='2'/}",
      "",
  };
  ReadResult kept;
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    readTemplate(text, kept);
    EXPECT_EQ(describe(kept), describe(readTemplate(text)));
  }
}

// Inputs on which searching the rest of the text for every tag, as the CMS
// does, takes quadratic time (minutes to hours at these sizes). Each is read
// in well under a second natively and in a few seconds under the sanitizers
// on a busy machine.
TEST(Reader, HostileInputsReadInLinearTime) {
  const auto repeat = [](const std::string& unit, std::size_t count) {
    std::string out;
    out.reserve(unit.size() * count);
    for (std::size_t k = 0; k < count; ++k) out += unit;
    return out;
  };
  std::string distinctNames;
  for (int k = 0; k < 200000; ++k) distinctNames += "{dede:t" + std::to_string(k) + "/}";
  struct Case {
    const char* label;
    std::string text;
    std::size_t tags;
  };
  const Case cases[] = {
      {"self-closing tags, no closers", repeat("{dede:a/}", 200000), 200000},
      {"distinct names", distinctNames, 200000},
      {"unclosed blocks, one /} at the end", repeat("{dede:a}", 1000000) + "/}", 1},
      {"starts with no end", repeat("{dede:x ", 1000000), 0},
      {"closers with no starts", repeat("{/dede:a}", 1000000) + "{dede:a/}", 1},
      {"one 10 MB tag", "{dede:a " + std::string(10 << 20, ' ') + "x='1'/}", 1},
      {"fields with no end", "{dede:a}" + repeat("[field:b ", 1000000) + "{/dede:a}", 1},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.label);
    const auto begin = std::chrono::steady_clock::now();
    const ReadResult result = readTemplate(item.text);
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_EQ(result.tags.size(), item.tags);
    EXPECT_LT(seconds, 10.0);
  }
}

}  // namespace
}  // namespace tagwright::reader

namespace tagwright::reader {
namespace {

// The texts on which a second attribute grammar once disagreed with this one
// (a bare word's case, a vertical tab, an empty name): the tokens the checker
// reads are the table the reader registers, with places in the template.
TEST(Reader, AttributeTokensAreTheTableWithPlaces) {
  struct Case {
    std::string text;
    std::vector<std::pair<std::string, std::string>> table;
  };
  const Case cases[] = {
      {"{dede:t \"Row'\n/}", {{" \"Row'", ""}}},
      {"{dede:t a='1'\x0B b='2'/}", {{"a", "1"}, {"b", "2"}}},
      {"{dede:t a='1' ='2' Bare/}", {{"a", "1"}, {"", "2"}, {" Bare", ""}}},
  };
  for (const Case& c : cases) {
    const ReadResult result = readTemplate(c.text);
    ASSERT_EQ(result.tags.size(), 1u) << c.text;
    const ReadTag& tag = result.tags[0];
    std::vector<std::pair<std::string, std::string>> table;
    for (const Attribute& a : tag.attributes) table.emplace_back(a.name, a.value);
    EXPECT_EQ(table, c.table) << c.text;
    const std::size_t begin = tag.start + kDedeMarkers.start.size();
    const AttributeTokens tokens = readAttributeTokens(
        std::string_view(c.text).substr(begin, tag.attributeEnd - begin), begin);
    std::vector<std::pair<std::string, std::string>> read;
    for (const AttributeToken& t : tokens) {
      read.emplace_back(t.name, t.value);
      // A token's value range holds its stored value (nothing here is collapsed).
      EXPECT_EQ(c.text.substr(t.valueStart, t.valueEnd - t.valueStart), t.value) << c.text;
    }
    EXPECT_EQ(read, c.table) << c.text;
  }
}

}  // namespace
}  // namespace tagwright::reader

namespace tagwright::reader {
namespace {

// A short stretch is looked at with one load that may reach past it: what
// lies after it, however close, is never taken for part of it.
TEST(Reader, ShortStretchesEndWhereTheySay) {
  // The bytes after each stretch would change the answer if they counted.
  const std::string text = "ab= x=\t  \\]Z=" + std::string(32, '=');
  const char* end = text.data() + text.size();
  struct Find {
    std::size_t from, to;
    char c;
    std::size_t expected;
  };
  const Find finds[] = {
      {0, 1, '=', 1},   {0, 3, '=', 2}, {3, 4, '=', 4}, {3, 6, '=', 5},
      {6, 10, '=', 10}, {0, 2, 'Z', 2}, {0, 0, 'a', 0}, {0, 15, 'Z', 11},
  };
  for (const Find& f : finds) {
    EXPECT_EQ(findByte(text.data(), f.from, f.to, f.c, end), f.expected)
        << f.from << ".." << f.to << " " << f.c;
    EXPECT_EQ(findByte(text.data(), f.from, f.to, f.c), f.expected);
  }

  struct Survey {
    std::size_t from, to;
    bool inPlace, upper;
  };
  const Survey surveys[] = {
      {0, 2, true, false},    // "ab", then '='
      {4, 6, true, false},    // "x=", then a tab
      {6, 7, false, true},    // a tab
      {0, 7, false, true},    // ends with the tab
      {5, 8, false, true},    // "=\t ": the tab is inside
      {7, 8, true, false},    // " ", then a blank: the pair is cut
      {8, 10, true, false},   // " \\", then ']': the pair is cut
      {9, 11, false, true},   // "\\]"
      {10, 11, true, false},  // "]", then a capital
      {11, 12, true, true},   // "Z"
  };
  for (const Survey& s : surveys) {
    const std::string_view raw = std::string_view(text).substr(s.from, s.to - s.from);
    const RawSurvey near = surveyAttributeText(raw, end);
    const RawSurvey alone = surveyAttributeText(raw, raw.data() + raw.size());
    EXPECT_EQ(near.inPlace, alone.inPlace) << s.from << ".." << s.to;
    EXPECT_EQ(near.upper, alone.upper) << s.from << ".." << s.to;
    EXPECT_EQ(near.inPlace, s.inPlace) << s.from << ".." << s.to;
    EXPECT_EQ(near.upper, s.upper) << s.from << ".." << s.to;
  }
}

// Short field texts, read at once when nothing in them needs the grammar:
// each byte that does (a capital, trimmed or collapsed bytes, `\]`, a dot, a
// blank) must still get it.
TEST(Reader, ShortFieldTextsReadAsTheGrammarReadsThem) {
  struct Case {
    std::string text;  // between "[field:" and "/]"
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
  };
  const Case cases[] = {
      {"title", "title", {}},
      {"Title", "title", {}},
      {std::string("title\0", 6), "title", {}},
      {"ti\x0B", "ti", {}},
      {"ti\\]x", "ti]x", {}},
      {"a.b", "a", {{"name", "b"}}},
      {"ti tle", "ti", {{" tle", ""}}},
      {"abcdefghijklmnop", "abcdefghijklmnop", {}},
      {"abcdefghijklmnoP", "abcdefghijklmnop", {}},
      {"abcdefghijklmnopq", "abcdefghijklmnopq", {}},
  };
  for (const Case& c : cases) {
    const std::string text = "{dede:list}[field:" + c.text + "/]{/dede:list}";
    const ReadResult result = readTemplate(text);
    ASSERT_EQ(result.tags.size(), 1u) << c.text;
    ASSERT_EQ(result.tags[0].fields.size(), 1u) << c.text;
    const FieldTag field = result.tags[0].fields[0];
    EXPECT_EQ(field.name, c.name) << c.text;
    std::vector<std::pair<std::string, std::string>> attributes;
    for (const Attribute& a : field.attributes) {
      attributes.emplace_back(std::string(a.name), std::string(a.value));
    }
    EXPECT_EQ(attributes, c.attributes) << c.text;
  }
}

}  // namespace
}  // namespace tagwright::reader
