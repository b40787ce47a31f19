// Every rule's page in docs/rules/ holds a faulty example that gives exactly
// its own rule and a corrected one that gives nothing, read from the page
// itself. A code block's info string may name the page kind and the charset
// the example is checked in: ```dede page=home charset=gbk (the block is
// UTF-8 in the page and converted).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "check/checker.h"

namespace tagwright::check {
namespace {

const std::string kRulePages = std::string(TAGWRIGHT_SOURCE_DIR) + "/docs/rules/";

struct Example {
  std::string text;
  PageKind page = PageKind::other;
  charset::Charset charset = charset::Charset::utf8;
  bool found = false;
};

// The first code block after the line that starts with `label` ("Faulty" or
// "Corrected", e.g. "Faulty:" or "Faulty (a stray quote):").
Example exampleAfter(const std::vector<std::string>& lines, const std::string& label) {
  Example example;
  std::size_t i = 0;
  while (i < lines.size() && lines[i].rfind(label, 0) != 0) ++i;
  while (i < lines.size() && lines[i].rfind("```", 0) != 0) ++i;
  if (i >= lines.size()) return example;
  const std::string info = lines[i];
  if (info.find("page=home") != std::string::npos) example.page = PageKind::home;
  if (info.find("page=list") != std::string::npos) example.page = PageKind::list;
  if (info.find("page=article") != std::string::npos) example.page = PageKind::article;
  std::string text;
  for (++i; i < lines.size() && lines[i] != "```"; ++i) text += lines[i] + "\n";
  if (i >= lines.size()) return example;
  if (!text.empty()) text.pop_back();  // the block's last line end is the fence's
  example.found = true;
  if (info.find("charset=gbk") != std::string::npos) {
    example.charset = charset::Charset::gbk;
    std::string problem;
    example.found = charset::utf8ToGbk(text, example.text, problem);
  } else {
    example.text = text;
  }
  return example;
}

std::string describe(const std::vector<Finding>& findings) {
  std::string out;
  for (const Finding& f : findings) {
    out += std::string(f.rule->id) + " at " + std::to_string(f.start) + ": " +
           f.message(Language::en) + "\n";
  }
  return out;
}

void checkPage(const Rule* rule) {
  {
    std::ifstream file(kRulePages + std::string(rule->id) + ".md");
    ASSERT_TRUE(file) << "no page";
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    ASSERT_FALSE(lines.empty());
    // The page names its rule and severity in its title.
    EXPECT_EQ(lines[0], "# " + std::string(rule->id) + " (" +
                            (rule->severity == Severity::error ? "error" : "warning") + ")");

    const Example faulty = exampleAfter(lines, "Faulty");
    ASSERT_TRUE(faulty.found) << "no faulty example";
    const std::vector<Finding> found = checkTemplate(faulty.text, faulty.page, faulty.charset);
    ASSERT_FALSE(found.empty()) << faulty.text;
    for (const Finding& f : found) {
      EXPECT_EQ(f.rule, rule) << faulty.text << "\n" << describe(found);
    }

    const Example corrected = exampleAfter(lines, "Corrected");
    ASSERT_TRUE(corrected.found) << "no corrected example";
    const std::vector<Finding> left =
        checkTemplate(corrected.text, corrected.page, corrected.charset);
    EXPECT_TRUE(left.empty()) << corrected.text << "\n" << describe(left);
  }
}

TEST(RulePages, FaultyExampleGivesItsRuleAloneAndTheCorrectedOneNothing) {
  for (const Rule* rule : allRules()) {
    SCOPED_TRACE(rule->page());
    checkPage(rule);
  }
}

// The index lists every rule, in order, with its severity and, for a rule
// that offers fixes, what kind.
TEST(RulePages, TheIndexListsEveryRule) {
  std::ifstream file(kRulePages + "README.md");
  ASSERT_TRUE(file);
  std::vector<std::string> rows;
  for (std::string line; std::getline(file, line);) {
    if (line.rfind("| [", 0) == 0) rows.push_back(line);
  }
  const std::vector<const Rule*>& rules = allRules();
  ASSERT_EQ(rows.size(), rules.size());
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const std::string id(rules[i]->id);
    const std::string start = "| [" + id + "](" + id + ".md) | " +
                              (rules[i]->severity == Severity::error ? "error" : "warning") + " |";
    EXPECT_EQ(rows[i].rfind(start, 0), 0u) << rows[i];
    const bool listsFix = rows[i].find("safe") != std::string::npos ||
                          rows[i].find("suggestion") != std::string::npos;
    EXPECT_EQ(listsFix, rules[i]->fixable) << rows[i];
  }
}

}  // namespace
}  // namespace tagwright::check
