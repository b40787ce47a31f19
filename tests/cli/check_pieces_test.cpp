// The pieces of `check` that do not depend on the rules: positions, page kinds
// from file names, the language of the locale, folders walked, option errors,
// inputs too long to read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/check_arguments.h"
#include "cli/input_file.h"
#include "cli/template_files.h"
#include "cli/text_position.h"
#include "cli/user_language.h"

namespace tagwright::cli {
namespace {

namespace fs = std::filesystem;
using charset::Charset;

TEST(TextPosition, LinesEndAtLineFeedAndColumnsCountCharacters) {
  struct Case {
    std::string bytes;
    Charset charset;
    std::vector<std::size_t> offsets;
    std::vector<std::pair<std::size_t, std::size_t>> expected;  // line, column
  } cases[] = {
      {"ab\ncd",
       Charset::gbk,
       {0, 1, 2, 3, 4, 5},
       {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}}},
      // CR belongs to its line; only LF ends one.
      {"a\r\nb", Charset::gbk, {1, 2, 3}, {{1, 2}, {1, 3}, {2, 1}}},
      // 标题 in GBK: two bytes a column; an offset inside a character gets its column.
      {"\xB1\xEA\xCC\xE2{", Charset::gbk, {0, 1, 2, 4}, {{1, 1}, {1, 1}, {1, 2}, {1, 3}}},
      // A GBK character whose second byte is 0x5C, then a lone lead byte.
      {"\xD5\\x\xB1", Charset::gbk, {2, 3, 4}, {{1, 2}, {1, 3}, {1, 4}}},
      // 标题 in UTF-8: three bytes a column; malformed bytes count one each.
      {"标题{\xE6\xA0}", Charset::utf8, {6, 7, 8, 9}, {{1, 3}, {1, 4}, {1, 5}, {1, 6}}},
      // Offsets past the end stop after the last byte.
      {"x\n", Charset::utf8, {0, 2, 100}, {{1, 1}, {2, 1}, {2, 1}}},
      {"", Charset::gbk, {0}, {{1, 1}}},
  };
  // A new TextPositions is built for each case, so nothing carries over from one text to the next.
  for (const Case& c : cases) {
    const TextPositions finder(c.bytes, c.charset);
    for (std::size_t i = 0; i < c.offsets.size(); ++i) {
      const TextPosition position = finder.at(c.offsets[i]);
      // The cases have no labels, so the bytes and the offset are printed to name the case that
      // failed.
      EXPECT_EQ(position.line, c.expected[i].first) << c.bytes << " @" << c.offsets[i];
      EXPECT_EQ(position.column, c.expected[i].second) << c.bytes << " @" << c.offsets[i];
    }
  }
}

// The cases expect matching to ignore case and to accept both '/' and '\\' as separators. Only the
// last path component counts, so "index.htm/head.htm" is other. The name must be exact:
// "index_old.htm" is other. A prefix must start the name: "mylist_a.htm" is other. The extension
// must be htm or html: "list_a.txt" is other. "-" is other.
TEST(TemplateFiles, PageKindFromTheFileName) {
  const std::pair<const char*, check::PageKind> cases[] = {
      {"index.htm", check::PageKind::home},
      {"templets/default/index.html", check::PageKind::home},
      {"a\\INDEX.HTM", check::PageKind::home},
      {"list_article.htm", check::PageKind::list},
      {"default/list_image.htm", check::PageKind::list},
      {"article_article.htm", check::PageKind::article},
      {"index_old.htm", check::PageKind::other},
      {"mylist_a.htm", check::PageKind::other},
      {"list_a.txt", check::PageKind::other},
      {"index.htm/head.htm", check::PageKind::other},
      {"-", check::PageKind::other},
  };
  for (const auto& [path, kind] : cases) EXPECT_EQ(pageKindFromFileName(path), kind) << path;
}

// A static local needs no capture, so the lambda always reads the map that the loop stored last.
// The cases expect these rules. LC_ALL wins over LANG, and an empty LC_ALL counts as unset.
// LC_MESSAGES comes before LANG. Only a "zh" language gives Chinese, so "zu_ZA" is English. With
// no variables set, the result is English.
TEST(UserLanguage, FirstSetVariableOfTheLocaleDecides) {
  static std::map<std::string, std::string> environment;
  const EnvironmentLookup lookup = [](const char* name) -> const char* {
    const auto it = environment.find(name);
    return it == environment.end() ? nullptr : it->second.c_str();
  };
  struct Case {
    std::map<std::string, std::string> variables;
    Language expected;
  } cases[] = {
      {{{"LANG", "zh_CN.UTF-8"}}, Language::zh},
      {{{"LANG", "zh_TW.Big5"}}, Language::zh},
      {{{"LANG", "en_US.UTF-8"}}, Language::en},
      {{{"LC_MESSAGES", "zh_CN"}, {"LANG", "C"}}, Language::zh},
      {{{"LC_ALL", "C"}, {"LANG", "zh_CN.UTF-8"}}, Language::en},
      {{{"LC_ALL", ""}, {"LANG", "zh_CN.GBK"}}, Language::zh},
      {{{"LANG", "zu_ZA"}}, Language::en},
      {{}, Language::en},
  };
  for (const Case& c : cases) {
    environment = c.variables;
    // The number of variables is the only label printed for a failing case.
    EXPECT_EQ(languageFromLocale(lookup), c.expected) << c.variables.size();
  }
}

// Both "--opt value" and "--opt=value" are accepted. "-" stays a path. "--" ends the options, so
// "--odd.htm" after it is taken as a path, not an option.
TEST(CheckArguments, OptionsValuesAndPaths) {
  CheckArguments parsed;
  std::string error;
  ASSERT_TRUE(parseCheckArguments({"--charset", "gbk", "--page=list", "--format", "sarif",
                                   "--lang=zh", "a.htm", "-", "--", "--odd.htm"},
                                  parsed, error))
      << error;
  EXPECT_EQ(parsed.charset, Charset::gbk);
  EXPECT_EQ(parsed.page, check::PageKind::list);
  EXPECT_EQ(parsed.format, ReportFormat::sarif);
  EXPECT_EQ(parsed.language, Language::zh);
  EXPECT_EQ(parsed.paths, (std::vector<std::string>{"a.htm", "-", "--odd.htm"}));

  // parsed is reused from the first call. The expectations show that every field is reset: "auto"
  // leaves charset and page unset, language goes back to unset without being given, and format
  // falls back to text.
  ASSERT_TRUE(parseCheckArguments({"--charset=auto", "--page", "auto", "x"}, parsed, error));
  EXPECT_FALSE(parsed.charset.has_value());
  EXPECT_FALSE(parsed.page.has_value());
  EXPECT_FALSE(parsed.language.has_value());
  EXPECT_EQ(parsed.format, ReportFormat::text);

  // Each bad argument list is paired with a fragment that the error must contain. "--format json"
  // with no path fails for the missing path, even though the option itself is valid.
  const std::pair<Arguments, const char*> wrong[] = {
      {{}, "no PATH"},
      {{"--format", "json"}, "no PATH"},
      {{"--format", "xml", "a"}, "unknown value 'xml' for --format"},
      {{"--page"}, "--page needs a value"},
      {{"--colour", "a"}, "unknown option '--colour'"},
      {{"--lang=fr", "a"}, "unknown value 'fr' for --lang"},
      {{"-x", "a"}, "unknown option '-x'"},
  };
  for (const auto& [arguments, message] : wrong) {
    // Clearing the error first stops a message left from an earlier case from satisfying the find
    // below.
    error.clear();
    EXPECT_FALSE(parseCheckArguments(arguments, parsed, error)) << message;
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

// Each test gets its own empty folder under the system temporary directory. The folder name joins
// the run's random seed and the test name. Any leftover copy is removed before the test, and the
// folder is removed again after it.
class TemplateFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("tagwright-walk-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }
  // Creates any missing parent folders, then writes a one-byte file.
  void write(const std::string& relative) {
    fs::create_directories((root / relative).parent_path());
    std::ofstream(root / relative) << "x";
  }
  // Returns only the paths of the collected files, in the order collectTemplates produced them.
  // Errors are appended to the caller's vector; this helper never clears it.
  std::vector<std::string> collect(const std::string& argument, std::vector<std::string>& errors) {
    std::vector<TemplateFile> files;
    collectTemplates(argument, files, errors);
    std::vector<std::string> paths;
    for (const TemplateFile& file : files) paths.push_back(file.path);
    return paths;
  }
  fs::path root;
};

// The expected list keeps only .htm and .html files, in any case, sorted by full path.
// "b/index.htm.bak", "readme.txt" and "style.css" are dropped. The folder links "b/loop" and
// "linked.htm" are not walked into. The file links alias.htm and dead.htm are listed, even though
// dead.htm's target does not exist.
TEST_F(TemplateFolder, WalkedRecursivelyForTemplatesSortedWithoutFollowingLinkedFolders) {
  for (const char* file : {"z.htm", "b/list_a.html", "b/a/c.HTM", "a.htm", "readme.txt",
                           "style.css", "b/index.htm.bak"}) {
    write(file);
  }
  fs::create_directory_symlink(root / "b", root / "b" / "loop");  // a loop if followed
  fs::create_directory_symlink(root / "b", root / "linked.htm");  // a folder behind a link
  fs::create_symlink(root / "a.htm", root / "b" / "alias.htm");   // a file behind a link: read
  fs::create_symlink(root / "gone.htm", root / "dead.htm");       // read, and fails there

  std::vector<std::string> errors;
  const std::string base = root.string();
  EXPECT_EQ(
      collect(base, errors),
      (std::vector<std::string>{base + "/a.htm", base + "/b/a/c.HTM", base + "/b/alias.htm",
                                base + "/b/list_a.html", base + "/dead.htm", base + "/z.htm"}));
  // The loop link and the dead link add no error while walking.
  EXPECT_TRUE(errors.empty());
  // A trailing separator is not doubled; a file and "-" are taken as they are.
  EXPECT_EQ(collect(base + "/b/a/", errors), std::vector<std::string>{base + "/b/a/c.HTM"});
  EXPECT_EQ(collect(base + "/readme.txt", errors), std::vector<std::string>{base + "/readme.txt"});
  EXPECT_EQ(collect("-", errors), std::vector<std::string>{"-"});
  // A path that does not exist comes back as given and adds no error.
  EXPECT_EQ(collect(base + "/none", errors), std::vector<std::string>{base + "/none"});
  EXPECT_TRUE(errors.empty());
}

// Removing every permission on "shut" should make it unlistable. The probe below skips the test
// where listing still works.
TEST_F(TemplateFolder, AFolderThatCannotBeListedIsNamed) {
  write("open/a.htm");
  write("shut/b.htm");
  fs::permissions(root / "shut", fs::perms::none);
  std::error_code code;
  // With an error_code the constructor does not throw. On failure it equals the end iterator, so a
  // non-end iterator means the folder could be read.
  if (fs::directory_iterator(root / "shut", code) != fs::directory_iterator()) {
    GTEST_SKIP() << "running as a user who reads every folder";
  }
  std::vector<std::string> errors;
  EXPECT_EQ(collect(root.string(), errors),
            std::vector<std::string>{root.string() + "/open/a.htm"});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(root.string() + "/shut: cannot read the folder"), std::string::npos)
      << errors[0];
  // Gives the owner access again so that TearDown's remove_all can enter "shut" and delete it.
  fs::permissions(root / "shut", fs::perms::owner_all);
}

TEST_F(TemplateFolder, InputLongerThanTheLimitIsNotRead) {
  // A file and standard input of the limit are read; one byte more is not,
  // and the message names the input (standard input is read in blocks, so
  // the limit falls inside one).
  const std::string atLimit(100000, 'x');
  // b.htm holds the limit plus one byte.
  std::ofstream(root / "a.htm", std::ios::binary) << atLimit;
  std::ofstream(root / "b.htm", std::ios::binary) << atLimit << 'x';
  const std::string a = (root / "a.htm").string();
  const std::string b = (root / "b.htm").string();
  // These calls name files, so the console's standard input is left empty.
  std::istringstream none;
  std::ostringstream ignored;
  Console console{none, ignored, ignored};
  std::string bytes;
  std::string error;
  EXPECT_TRUE(readInput(a, console, bytes, error, atLimit.size()));
  EXPECT_EQ(bytes, atLimit);
  // bytes still holds the previous result, yet it is expected empty afterwards. So a failed read
  // leaves bytes cleared.
  EXPECT_FALSE(readInput(b, console, bytes, error, atLimit.size()));
  EXPECT_EQ(error, b + ": longer than 100000 bytes, more than a template may be");
  EXPECT_TRUE(bytes.empty());

  std::istringstream fits(atLimit);
  Console fitting{fits, ignored, ignored};
  error.clear();
  EXPECT_TRUE(readInput("-", fitting, bytes, error, atLimit.size()));
  EXPECT_EQ(bytes, atLimit);
  std::istringstream over(atLimit + "x");
  Console overlong{over, ignored, ignored};
  // Given one byte past the limit on standard input, the read fails and the message uses "-" as
  // the input's name.
  EXPECT_FALSE(readInput("-", overlong, bytes, error, atLimit.size()));
  EXPECT_EQ(error, "-: longer than 100000 bytes, more than a template may be");
}

}  // namespace
}  // namespace tagwright::cli
