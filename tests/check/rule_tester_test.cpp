// Rule tests in a rule tester's style: each faulty text gives exactly the
// findings listed, each asserted whole (rule, range as line and column of its
// start and end, and the text after its safe fixes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/apply_fixes.h"
#include "check/checker.h"

namespace tagwright::check {
namespace {

using charset::Charset;

// A 1-based line and column, the form in which each case states where its finding starts and ends.
struct Position {
  std::size_t line;
  std::size_t column;
};

// 1-based; a column counts UTF-8 characters (every case here is UTF-8).
Position positionOf(const std::string& text, std::size_t offset) {
  // Walks only the bytes before offset, so an offset past the end gives the position just after
  // the last byte. E.g. offset 17 in "{dede:field.title}..." passes 17 single-byte characters and
  // gives {1, 18}, the place of the '}'.
  Position p{1, 1};
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    // A '\n' starts a new line at column 1. A '\r' before it counts as an ordinary column, so a
    // CRLF line end still adds exactly one line.
    if (text[i] == '\n') {
      p = {p.line + 1, 1};
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++p.column;
    }
  }
  return p;
}

// One faulty text with the single finding it must give: the rule id, the range as start and end
// positions, and the page kind it is checked as (other unless given).
struct Invalid {
  std::string text;
  const char* rule;
  Position start;
  Position end;
  std::string fixed;  // after the safe fixes; "" when the text stays as it is
  PageKind page = PageKind::other;
};

// Lists every finding with its line:column range and English message, for failure output.
std::string describe(const std::string& text, const std::vector<Finding>& findings) {
  std::string out;
  for (const Finding& f : findings) {
    const Position s = positionOf(text, f.start);
    const Position e = positionOf(text, f.end);
    out += std::string(f.rule->id) + " " + std::to_string(s.line) + ":" + std::to_string(s.column) +
           "-" + std::to_string(e.line) + ":" + std::to_string(e.column) + " " +
           f.message(Language::en) + "\n";
  }
  return out;
}

// Built once on first call and returned by reference. Each entry is checked in UTF-8 and must give
// exactly one finding.
const std::vector<Invalid>& invalidCases() {
  static const std::vector<Invalid> all = {
      {"{dede:field.title}<p>body</p>\r\n{dede:field.body/}",
       "forgotten-slash",
       {1, 18},
       {1, 19},
       "{dede:field.title/}<p>body</p>\r\n{dede:field.body/}"},
      {"{dede:arclist}<li>[field:title]</li><li>[field:arcurl/]</li>{/dede:arclist}",
       "forgotten-slash",
       {1, 31},
       {1, 32},
       "{dede:arclist}<li>[field:title/]</li><li>[field:arcurl/]</li>{/dede:arclist}"},
      {"{dede:arclist}[field:title/]{/dede:Arclist} {dede:field.title/}",
       "closer-mismatch",
       {1, 29},
       {1, 44},
       "{dede:arclist}[field:title/]{/dede:arclist} {dede:field.title/}"},
      {"x {dede:arclist row='3'}[field:title/]\n{/dede:ArcList}",
       "no-end",
       {1, 3},
       {1, 16},
       "x {dede:arclist row='3'}[field:title/]\n{/dede:arclist}"},
      {"{dede:arclist}[field:title/]\n<p>{dede:global.cfg_webname/}</p>",
       "missing-closer",
       {1, 1},
       {1, 15},
       ""},
      {"<p>{dede:bshare/}</p>", "unknown-tag", {1, 4}, {1, 16}, ""},
      {"{dede:arclist listtype='image'}[field:title/]{/dede:arclist}",
       "unread-attribute",
       {1, 15},
       {1, 31},
       ""},
      {"{dede:arclist orderby='desc'}[field:title/]{/dede:arclist}",
       "bad-value",
       {1, 15},
       {1, 29},
       ""},
      {"{dede:arclist row=\xE2\x80\x9C"
       "5\xE2\x80\x9D}a{/dede:arclist}",
       "typographic-quote",
       {1, 19},
       {1, 22},
       "{dede:arclist row='5'}a{/dede:arclist}"},
      {"{dede:arclist row=5,titlelen=3}a{/dede:arclist}", "comma-list", {1, 19}, {1, 31}, ""},
      {"<img src=\"{dede:global.$cfg_templeturl/}/a.gif\">",
       "global-name",
       {1, 24},
       {1, 39},
       "<img src=\"{dede:global.cfg_templeturl/}/a.gif\">"},
      {"{dede:global name='$cfg_x'/}",
       "global-name",
       {1, 20},
       {1, 26},
       "{dede:global name='cfg_x'/}"},
      {"{dede:field name='Title'/}",
       "field-name-case",
       {1, 19},
       {1, 24},
       "{dede:field name='title'/}"},
      {"{dede:field.Body/}", "field-name-case", {1, 13}, {1, 17}, "{dede:field.body/}"},
      {"{dede:arclist}[Field:title/] [field:arcurl/]{/dede:arclist}",
       "marker-case",
       {1, 15},
       {1, 22},
       "{dede:arclist}[field:title/] [field:arcurl/]{/dede:arclist}"},
      {"{dede:arclist row='1'}<li>{dede:field.title/}</li>{/dede:arclist}",
       "tag-in-block",
       {1, 27},
       {1, 44},
       ""},
      {"{dede:field.title/}<h1>[field:title/]</h1>",
       "field-outside-block",
       {1, 24},
       {1, 36},
       "",
       PageKind::article},
      {"{dede:channel currentstyle='<a href=\"{x}\">'}y{/dede:channel}",
       "brace-in-value",
       {1, 40},
       {1, 41},
       ""},
      {"{dede:global.a/}{dede: x/}{dede:global.b/}", "empty-tag-name", {1, 17}, {1, 23}, ""},
      {"{dede:arclist row= titlelen='5'}a{/dede:arclist}", "missing-value", {1, 18}, {1, 20}, ""},
      // The '}' in the value cuts it: one fault, told once (the tag then runs
      // on to the "/}", which is no forgotten slash).
      {"{dede:global name='a}b'/}", "brace-in-value", {1, 21}, {1, 22}, ""},
  };
  return all;
}

TEST(RuleTester, EachFaultGivesItsWholeFinding) {
  for (const Invalid& c : invalidCases()) {
    const std::vector<Finding> findings = checkTemplate(c.text, c.page, Charset::utf8);
    // ASSERT leaves the whole test at the first case with a different count, so the cases after it
    // go unchecked until it passes.
    ASSERT_EQ(findings.size(), 1u) << c.text << "\n" << describe(c.text, findings);
    const Finding& f = findings[0];
    EXPECT_EQ(f.rule->id, c.rule) << c.text;
    const Position start = positionOf(c.text, f.start);
    const Position end = positionOf(c.text, f.end);
    EXPECT_EQ(start.line, c.start.line) << c.text;
    EXPECT_EQ(start.column, c.start.column) << c.text;
    EXPECT_EQ(end.line, c.end.line) << c.text;
    EXPECT_EQ(end.column, c.end.column) << c.text;
    std::size_t applied = 0;
    // Passing false leaves suggestions out, so only fixes marked safe are applied (see the
    // suggestion test below).
    const std::string fixed = applyFixes(c.text, findings, false, &applied);
    // An empty fixed field stands for no change at all.
    EXPECT_EQ(fixed, c.fixed.empty() ? c.text : c.fixed) << c.text;
    // Any finding that carries fixes must come from a rule declared fixable.
    EXPECT_EQ(f.rule->fixable || f.fixes.empty(), true) << f.rule->id << " fixes undeclared";
    // Cases that expect no change skip the count and the re-check.
    if (c.fixed.empty()) continue;
    // The one finding's fix counts once in applied.
    EXPECT_EQ(applied, 1u);
    // The fix mends the fault: the fixed text gives nothing.
    EXPECT_EQ(checkTemplate(fixed, c.page, Charset::utf8).size(), 0u)
        << fixed << "\n"
        << describe(fixed, checkTemplate(fixed, c.page, Charset::utf8));
  }
}

TEST(RuleTester, SuggestionsAreOfferedButNotApplied) {
  const std::string text = "{dede:arclist orderby='desc'}[field:title/]{/dede:arclist}";
  const std::vector<Finding> findings = checkTemplate(text, PageKind::other, Charset::utf8);
  ASSERT_EQ(findings.size(), 1u);
  ASSERT_EQ(findings[0].fixes.size(), 1u);
  // The orderby fix is offered as a suggestion, not marked safe.
  EXPECT_FALSE(findings[0].fixes[0].safe);
  // With the default arguments only safe fixes apply, so the text comes back unchanged.
  EXPECT_EQ(applyFixes(text, findings), text);
  // Passing true takes suggestions too, renaming the attribute.
  EXPECT_EQ(applyFixes(text, findings, true),
            "{dede:arclist orderway='desc'}[field:title/]{/dede:arclist}");
}

TEST(RuleTester, RelatedPlacesPointAtWhatExplainsTheFinding) {
  const std::string text = "{dede:arclist}[field:title/]{/dede:Arclist} {dede:field.title/}";
  const std::vector<Finding> findings = checkTemplate(text, PageKind::other, Charset::utf8);
  ASSERT_EQ(findings.size(), 1u);
  ASSERT_EQ(findings[0].related.size(), 1u);
  // The related place covers exactly the opening tag whose closer is written in a different case.
  EXPECT_EQ(text.substr(findings[0].related[0].start,
                        findings[0].related[0].end - findings[0].related[0].start),
            "{dede:arclist}");
}

}  // namespace
}  // namespace tagwright::check
