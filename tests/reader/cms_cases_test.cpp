// Every template text of cms_reader_cases.json (what DedeCMS's own reader
// registers in it, recorded by running the CMS) read by the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "charset/charset.h"
#include "reader/attribute_text.h"
#include "reader/markers.h"
#include "reader/template_reader.h"

namespace tagwright::reader {
namespace {

using Json = nlohmann::ordered_json;

std::string decodeBase64(const std::string& text) {
  static const std::string kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : text) {
    const std::size_t value = kAlphabet.find(c);
    if (value == std::string::npos) continue;  // '=' padding
    buffer = (buffer << 6) | static_cast<unsigned>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  return out;
}

Json loadCases() {
  std::ifstream file(TAGWRIGHT_READER_CASES, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return Json::parse(bytes.str());
}

// The model's result in the cases' shape, texts as UTF-8.
Json asCaseJson(const ReadResult& result, charset::Charset charset) {
  const auto text = [charset](std::string_view bytes) { return charset::toUtf8(bytes, charset); };
  const auto table = [&text](const Attributes& attributes) {
    Json out = Json::object();
    for (const Attribute& attribute : attributes) out[text(attribute.name)] = text(attribute.value);
    return out;
  };
  Json tags = Json::array();
  for (const ReadTag& tag : result.tags) {
    Json fields = Json::array();
    for (const FieldTag& field : tag.fields) {
      fields.push_back({{"name", text(field.name)}, {"attributes", table(field.attributes)}});
    }
    tags.push_back({{"name", text(tag.name)},
                    {"start", tag.start},
                    {"end", tag.end},
                    {"attributes", table(tag.attributes)},
                    {"inner", text(tag.inner)},
                    {"fields", fields}});
  }
  return tags;
}

TEST(CmsCases, EveryCaseReadsAsTheCmsReadsIt) {
  const Json cases = loadCases().at("cases");
  ASSERT_EQ(cases.size(), 207u);
  for (const Json& item : cases) {
    const std::string label = item.at("label");
    SCOPED_TRACE(label);
    const std::string source = decodeBase64(item.at("input_base64"));
    const charset::Charset charset =
        item.at("charset") == "gbk" ? charset::Charset::gbk : charset::Charset::utf8;
    const ReadResult result = readTemplate(source);
    EXPECT_EQ(asCaseJson(result, charset).dump(1), item.at("tags").dump(1));
    EXPECT_EQ(result.stopped == StopReason::noEnd, item.at("error_echo").get<bool>());
  }
}

// A table as owned name and value pairs, in its order.
using Table = std::vector<std::pair<std::string, std::string>>;

Table owned(const Attributes& attributes) {
  Table table;
  for (const Attribute& a : attributes) table.emplace_back(a.name, a.value);
  return table;
}

// The table the attribute tokens of `tag` make (the last of a name wins),
// and the bytes each token's ranges cover, checked against the text.
Table tableOfTokens(const std::string& source, const TagExtent& tag, const Markers& markers) {
  const std::size_t begin = tag.start + markers.start.size();
  Table table;
  for (const AttributeToken& token : readAttributeTokens(
           std::string_view(source).substr(begin, tag.attributeEnd - begin), begin)) {
    EXPECT_LE(begin, token.nameStart);
    EXPECT_LE(token.nameStart, token.nameEnd);
    EXPECT_LE(token.valueStart, token.valueEnd);
    EXPECT_LE(token.valueEnd, token.end);
    EXPECT_LE(token.end, tag.attributeEnd);
    // A quoted value ends at its quote.
    if (token.terminated && (token.quote == '\'' || token.quote == '"')) {
      EXPECT_EQ(source[token.end - 1], token.quote);
    }
    std::pair<std::string, std::string>* same = nullptr;
    for (auto& a : table) same = a.first == token.name ? &a : same;
    if (token.name == "tagname") continue;
    if (same != nullptr) {
      same->second = token.value;
    } else {
      table.emplace_back(token.name, token.value);
    }
  }
  return table;
}

// The table as sorted "[name=value]" items; `dotted`: the tag's written name
// holds a dot, whose `name` entry no token gives unless one is written.
std::string dump(Table attributes, const Table& tokens, bool dotted) {
  const auto named = [](const Table& table) {
    for (const auto& a : table) {
      if (a.first == "name") return true;
    }
    return false;
  };
  if (dotted && !named(tokens)) {
    for (std::size_t i = 0; i < attributes.size(); ++i) {
      if (attributes[i].first == "name") attributes.erase(attributes.begin() + i);
    }
  }
  std::sort(attributes.begin(), attributes.end(),
            [](const auto& x, const auto& y) { return x.first < y.first; });
  std::string out;
  for (const auto& a : attributes) out += "[" + a.first + "=" + a.second + "]";
  return out;
}

// One grammar: the tokens the checker reads carry exactly the table the
// reader registers (the `name` of a dotted name aside, which the written name
// gives).
TEST(CmsCases, AttributeTokensGiveTheTableOfEveryTag) {
  const Json cases = loadCases().at("cases");
  for (const Json& item : cases) {
    SCOPED_TRACE(item.at("label").get<std::string>());
    const std::string source = decodeBase64(item.at("input_base64"));
    const ReadResult result = readTemplate(source);
    const auto check = [&source](const TagExtent& tag, const Attributes& table,
                                 const Markers& markers) {
      const std::size_t begin = tag.start + markers.start.size();
      const bool dotted = source.substr(begin, tag.nameEnd - begin).find('.') != std::string::npos;
      const Table tokens = tableOfTokens(source, tag, markers);
      EXPECT_EQ(dump(tokens, tokens, false), dump(owned(table), tokens, dotted))
          << source.substr(tag.start, tag.end - tag.start);
    };
    for (const ReadTag& tag : result.tags) {
      check(tag, tag.attributes, kDedeMarkers);
      for (const FieldTag& field : tag.fields) check(field, field.attributes, kFieldMarkers);
    }
  }
}

}  // namespace
}  // namespace tagwright::reader
