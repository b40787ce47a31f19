// Properties over every shared reader case and the check fuzzer's corpus, in
// every page kind and both charsets: one fault gives one finding (no two
// findings cover the same bytes) and every finding lies in the template.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "check/checker.h"

namespace tagwright::check {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps every byte as stored, with no line-end translation, so the finding ranges
// below are measured against the bytes exactly as they sit in the file.
std::string readBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// Decodes standard Base64. Any character outside the alphabet is skipped, padding '=' and line
// breaks included. Each character adds 6 bits, and a byte is emitted whenever 8 or more are held.
// E.g. "TWE=" gives 'M' once "TW" is read and 'a' after "E", leaving 2 bits unused.
std::string decodeBase64(const std::string& text) {
  static const std::string kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : text) {
    const std::size_t value = kAlphabet.find(c);
    if (value == std::string::npos) continue;
    // Bits pushed off the top of buffer do no harm: only the 8 bits just above the `bits` still
    // held are read out, through the 0xFF mask.
    buffer = (buffer << 6) | static_cast<unsigned>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  return out;
}

// Every template: the shared cases, and the fuzzer's inputs without the byte
// that picks its options.
std::vector<std::pair<std::string, std::string>> templates() {
  std::vector<std::pair<std::string, std::string>> all;
  const std::string source = TAGWRIGHT_SOURCE_DIR;
  const auto cases =
      nlohmann::json::parse(readBytes(source + "/tests/reader/cms_reader_cases.json"));
  for (const auto& item : cases.at("cases")) {
    all.emplace_back(item.at("label").get<std::string>(),
                     decodeBase64(item.at("input_base64").get<std::string>()));
  }
  // Every file in the corpus directory becomes one case, labelled by its file name.
  for (const auto& entry : fs::directory_iterator(source + "/fuzz/corpus/check")) {
    const std::string bytes = readBytes(entry.path());
    // Empty files are skipped, since substr(1) on an empty string would throw.
    if (!bytes.empty()) all.emplace_back(entry.path().filename().string(), bytes.substr(1));
  }
  return all;
}

std::string describe(const std::vector<Finding>& findings) {
  std::string out;
  for (const Finding& f : findings) {
    out += std::string(f.rule->id) + " [" + std::to_string(f.start) + "," + std::to_string(f.end) +
           ") " + f.message(Language::en) + "\n";
  }
  return out;
}

TEST(OneFindingPerFault, SharedCasesAndFuzzCorpus) {
  const auto all = templates();
  // A floor on the count keeps the loops from passing on a nearly empty set of templates.
  ASSERT_GT(all.size(), 200u);
  for (const auto& [label, text] : all) {
    for (PageKind page : {PageKind::home, PageKind::list, PageKind::article, PageKind::other}) {
      for (charset::Charset cs : {charset::Charset::gbk, charset::Charset::utf8}) {
        SCOPED_TRACE(label + " page " + std::to_string(static_cast<int>(page)) +
                     (cs == charset::Charset::gbk ? " gbk" : " utf-8"));
        const std::vector<Finding> findings = checkTemplate(text, page, cs);
        // Keyed by the exact (start, end) pair: two findings on the same range collide, while
        // partly overlapping ranges are not compared.
        std::map<std::pair<std::size_t, std::size_t>, const Finding*> seen;
        for (const Finding& f : findings) {
          EXPECT_LE(f.start, f.end);
          EXPECT_LE(f.end, text.size());
          // On a collision emplace returns the earlier entry, so the failure message can name both
          // rules and list every finding.
          const auto [at, fresh] = seen.emplace(std::make_pair(f.start, f.end), &f);
          EXPECT_TRUE(fresh) << "the same bytes twice: " << at->second->rule->id << " and "
                             << f.rule->id << "\n"
                             << describe(findings);
        }
      }
    }
  }
}

}  // namespace
}  // namespace tagwright::check
