/*
 * Runs the tags subcommand and compares its JSON output. The output lists each tag with byte start
 * and end, line and column counted in characters, attributes, inner text and fields, plus the
 * charset chosen and where reading stopped. tagsOf wraps a run that must succeed with an empty
 * standard error, and parses the output as ordered_json so that key order counts when comparing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/cli/run_cli.h"

namespace tagwright::cli {
namespace {

using Json = nlohmann::ordered_json;

// Options go between "tags" and a final "-", so input always comes from standard input. A failing
// status is reported, but the output is still parsed.
Json tagsOf(const std::string& input, const Arguments& options = {}) {
  Arguments arguments{"tags"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back("-");
  const CliRun run = runCliWith(arguments, input);
  EXPECT_EQ(run.status, kExitDone) << run.err;
  EXPECT_TRUE(run.err.empty()) << run.err;
  return Json::parse(run.out);
}

TEST(TagsCommand, PrintsWhatTheReaderRegisters) {
  const Json out = tagsOf(
      "<ul>\n  {dede:arclist titlelen='30' row=\"10\"}<li>[field:title function='x(@me)'/]</li>"
      "{/dede:arclist}\n</ul>");
  const Json expected = Json::parse(R"json({
    "charset": "gbk",
    "tags": [{
      "name": "arclist", "start": 7, "end": 100, "line": 2, "column": 3,
      "attributes": {"titlelen": "30", "row": "10"},
      "inner": "<li>[field:title function='x(@me)'/]</li>",
      "fields": [{"name": "title", "attributes": {"function": "x(@me)"}, "inner": ""}]
    }],
    "stopped": null
  })json");
  EXPECT_EQ(out, expected);
}

// The object is written a tag at a time; it must read as one document laid
// out as nlohmann-json lays it out.
TEST(TagsCommand, StreamedOutputIsOneIndentedDocument) {
  // The inputs cover empty input, fields nested in a tag, an unclosed quote and an empty tag name.
  // The written document must stay valid even when reading stops early.
  for (const char* input : {"", "{dede:a/}{dede:b x='1'}[field:c y='2'/] [field:d/]{/dede:b}",
                            "{dede:a/} {dede:b x='}", "{dede:}"}) {
    SCOPED_TRACE(input);
    const CliRun run = runCliWith({"tags", "-"}, input);
    ASSERT_EQ(run.status, kExitDone);
    // dump(2) writes nlohmann-json's own indented layout. Equality means the streamed text matches
    // it byte for byte, including the final newline.
    EXPECT_EQ(run.out, Json::parse(run.out).dump(2) + "\n");
  }
}

TEST(TagsCommand, GbkTextIsConvertedAndCountedByCharacters) {
  // 新闻 in GBK, then a tag on line 2 after one more GBK character.
  const std::string gbk = "\xD0\xC2\xCE\xC5\n\xD0\xC2{dede:arclist keyword='\xD0\xC2\xCE\xC5'/}";
  const Json out = tagsOf(gbk);
  EXPECT_EQ(out["charset"], "gbk");
  const Json& tag = out["tags"][0];
  EXPECT_EQ(tag["start"], 7);
  EXPECT_EQ(tag["line"], 2);
  EXPECT_EQ(tag["column"], 2);
  EXPECT_EQ(tag["attributes"]["keyword"], "新闻");

  // Read as UTF-8, the same bytes are no characters: U+FFFD each, a column each.
  const Json asUtf8 = tagsOf(gbk, {"--charset", "utf-8"});
  EXPECT_EQ(asUtf8["charset"], "utf-8");
  // Read as UTF-8, the two bytes before the tag are two columns, so the tag moves to column 3.
  EXPECT_EQ(asUtf8["tags"][0]["column"], 3);
  EXPECT_EQ(asUtf8["tags"][0]["attributes"]["keyword"], "\uFFFD\uFFFD\uFFFD\uFFFD");
  // The structure never depends on the charset.
  EXPECT_EQ(asUtf8["tags"][0]["end"], tag["end"]);
}

TEST(TagsCommand, AutoTakesUtf8WithMultiByteCharacters) {
  const Json out = tagsOf("新闻\n\t新{dede:field.title/}");
  EXPECT_EQ(out["charset"], "utf-8");
  EXPECT_EQ(out["tags"][0]["line"], 2);
  EXPECT_EQ(out["tags"][0]["column"], 3);
  // The dotted form "field.title" comes out as a single attribute, name, holding "title".
  EXPECT_EQ(out["tags"][0]["attributes"], Json::parse(R"({"name": "title"})"));
}

TEST(TagsCommand, ReportsWhereTheReaderStops) {
  // "{dede:a/}x" is 10 bytes, so reading stops at offset 10 on the blank name. The tag after it is
  // never read.
  EXPECT_EQ(tagsOf("{dede:a/}x{dede: b/}{dede:c/}")["stopped"],
            Json::parse(R"({"offset": 10, "reason": "empty-name"})"));
  const Json noEnd = tagsOf("{dede:a/} {dede:arclist row='3'} and nothing");
  EXPECT_EQ(noEnd["stopped"], Json::parse(R"({"offset": 10, "reason": "no-end"})"));
  // Tags read before the stop stay in the list.
  EXPECT_EQ(noEnd["tags"].size(), 1u);
  EXPECT_EQ(tagsOf("")["tags"], Json::array());
}

TEST(TagsCommand, ReadsAFile) {
  const auto path = std::filesystem::temp_directory_path() / "tagwright-tags-test.htm";
  std::ofstream(path, std::ios::binary) << "{dede:global.cfg_webname/}";
  // The file is removed before the checks, so a failing expectation leaves nothing behind.
  const CliRun run = runCliWith({"tags", "--charset=auto", path.string()});
  std::filesystem::remove(path);
  EXPECT_EQ(run.status, kExitDone) << run.err;
  EXPECT_EQ(Json::parse(run.out)["tags"][0]["attributes"]["name"], "cfg_webname");
}

// Every case must exit with kExitUsage and keep standard output empty. The system temporary
// directory, named as an input, must be refused as a directory. "--help" alone exits with
// kExitDone.
TEST(TagsCommand, UsageErrorsAndUnreadableInputsExitTwo) {
  const std::string directory = std::filesystem::temp_directory_path().string();
  struct Case {
    Arguments arguments;
    const char* message;
  };
  const Case cases[] = {
      {{"tags"}, "no template given"},
      {{"tags", "--color", "-"}, "unknown option '--color'"},
      {{"tags", "--charset", "latin1", "-"}, "unknown charset 'latin1'"},
      {{"tags", "-", "--charset"}, "--charset needs a value"},
      {{"tags", "a.htm", "b.htm"}, "one template at a time"},
      {{"tags", "/nonexistent/tagwright/x.htm"}, "/nonexistent/tagwright/x.htm: cannot open"},
      {{"tags", directory}, "is a directory"},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.message);
    const CliRun run = runCliWith(item.arguments);
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_NE(run.err.find(item.message), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
  }
  const CliRun help = runCliWith({"tags", "--help"});
  EXPECT_EQ(help.status, kExitDone);
  EXPECT_NE(help.out.find("usage: tagwright-cli tags"), std::string::npos);
}

}  // namespace
}  // namespace tagwright::cli
