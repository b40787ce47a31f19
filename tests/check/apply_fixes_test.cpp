// Edits made in passes, composed into edits of the first text; fixes taken
// whole or not at all, also when there are very many.
#include "check/apply_fixes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tagwright::check {
namespace {

std::string shown(const std::vector<Edit>& edits) {
  std::string out;
  for (const Edit& e : edits) {
    out += "[" + std::to_string(e.start) + "," + std::to_string(e.end) + ")=" + e.text + " ";
  }
  return out;
}

// Sorted, not overlapping edits of `text`, some empty, some insertions.
std::vector<Edit> randomEdits(std::mt19937& random, const std::string& text) {
  std::vector<Edit> edits;
  std::size_t at = 0;
  while (true) {
    at += random() % 4;
    if (at > text.size()) break;
    const std::size_t end = std::min(text.size(), at + random() % 3);
    edits.push_back({at, end, std::string(random() % 3, static_cast<char>('A' + random() % 3))});
    at = end + 1;  // two insertions never share a place
  }
  return edits;
}

TEST(ComposeEdits, TwoPassesAsOneGiveTheSameText) {
  struct Case {
    std::string text;
    std::vector<Edit> earlier;
    std::vector<Edit> later;
    std::string composed;  // the edits expected, as shown()
  };
  const std::vector<Case> cases = {
      // Apart: each edit stays as it was, the later one moved back.
      {"abcdefgh", {{1, 2, "XX"}}, {{6, 7, "y"}}, "[1,2)=XX [5,6)=y "},
      // The later edit inside the earlier one's text: one edit.
      {"abcdefgh", {{2, 4, "XYZ"}}, {{3, 4, ""}}, "[2,4)=XZ "},
      // Starting before it and ending inside: widened to the earlier edit.
      {"abcdefgh", {{2, 4, "XYZ"}}, {{1, 3, "q"}}, "[1,4)=qYZ "},
      // Touching: merged.
      {"abcdefgh", {{2, 4, "X"}}, {{3, 3, "i"}}, "[2,4)=Xi "},
      // After a deletion, at its place.
      {"abcdefgh", {{2, 4, ""}}, {{2, 3, "E"}}, "[2,5)=E "},
      // Nothing later.
      {"abcdefgh", {{0, 8, "z"}}, {}, "[0,8)=z "},
  };
  for (const Case& c : cases) {
    const std::vector<Edit> composed = composeEdits(c.text, c.earlier, c.later);
    EXPECT_EQ(shown(composed), c.composed) << c.text;
    EXPECT_EQ(applyEdits(c.text, composed), applyEdits(applyEdits(c.text, c.earlier), c.later))
        << c.text;
  }

  // Any two passes, and a third on top of the two composed.
  std::mt19937 random(20261213);
  for (int round = 0; round < 5000; ++round) {
    std::string text(random() % 12, 'a');
    for (char& ch : text) ch = static_cast<char>('a' + random() % 26);
    const std::vector<Edit> first = randomEdits(random, text);
    const std::string once = applyEdits(text, first);
    const std::vector<Edit> second = randomEdits(random, once);
    const std::string twice = applyEdits(once, second);
    const std::vector<Edit> both = composeEdits(text, first, second);
    ASSERT_EQ(applyEdits(text, both), twice)
        << text << " | " << shown(first) << "| " << shown(second);
    for (std::size_t i = 1; i < both.size(); ++i) ASSERT_LT(both[i - 1].end, both[i].start);
    const std::vector<Edit> third = randomEdits(random, twice);
    ASSERT_EQ(applyEdits(text, composeEdits(text, both, third)), applyEdits(twice, third));
  }
}

// A fix on every line of a large template: each is weighed against the ones
// taken before in log time (one by one against all of them took minutes).
TEST(FixEdits, ManyFixesAreTakenWholeOrNotAtAll) {
  const std::size_t lines = 50000;
  std::string text;
  std::vector<Finding> findings;
  for (std::size_t i = 0; i < lines; ++i) {
    const std::size_t at = text.size();
    text += "ab\n";
    Finding f;
    f.fixes.push_back({true, "", "", {{at, at + 1, "A"}}});
    // A second finding on the same bytes: its fix clashes and is left out.
    Finding clash;
    clash.fixes.push_back({true, "", "", {{at, at + 2, "x"}}});
    // An insertion where the first edit ends does not touch it.
    Finding after;
    after.fixes.push_back({true, "", "", {{at + 1, at + 1, "+"}, {at + 2, at + 3, ""}}});
    findings.push_back(std::move(f));
    findings.push_back(std::move(clash));
    findings.push_back(std::move(after));
  }
  std::size_t applied = 0;
  const std::string fixed = applyFixes(text, findings, false, &applied);
  EXPECT_EQ(applied, 2 * lines);
  EXPECT_EQ(fixed.size(), 3 * lines);
  EXPECT_EQ(fixed.substr(0, 9), "A+bA+bA+b");
}

}  // namespace
}  // namespace tagwright::check
