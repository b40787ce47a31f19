// Every template text of cms_reader_cases.json (what DedeCMS's own reader
// registers in it, recorded by running the CMS) read by the model.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

#include "charset/charset.h"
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

}  // namespace
}  // namespace tagwright::reader
