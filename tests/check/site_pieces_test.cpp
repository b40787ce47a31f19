// The pieces that know the CMS's releases and a site's own code: version
// names, the function= reader, the function tables, the site's PHP.
#include <gtest/gtest.h>

#include "check/cms_version.h"
#include "check/page_inference.h"
#include "check/php_expression.h"
#include "check/php_function_table.h"
#include "check/site_code.h"
#include "check/suppression.h"
#include "check/tag_fields.h"

namespace tagwright::check {
namespace {

// parseCmsVersion accepts a release name in either case, with or without a leading v, and maps a
// point release onto a modelled release: 5.7.7 gives kSp2, 5.7.85 gives kV580 and 5.7.105 gives
// kV588. A release before the modelled ones, or an empty string, gives a false value.
// versionFromVerTxt reads only the shapes shown: a value led by letters or of only four digits
// gives false, and one value can yield a mask of two releases.
TEST(CmsVersion, NamesAndVerTxt) {
  EXPECT_EQ(parseCmsVersion("5.7 SP1"), kSp1);
  EXPECT_EQ(parseCmsVersion("sp2"), kSp2);
  EXPECT_EQ(parseCmsVersion("v5.7.7"), kSp2);
  EXPECT_EQ(parseCmsVersion("V5.7.80"), kV580);
  EXPECT_EQ(parseCmsVersion("5.7.85"), kV580);
  EXPECT_EQ(parseCmsVersion("V5.7.88"), kV588);
  EXPECT_EQ(parseCmsVersion("5.7.105"), kV588);
  EXPECT_FALSE(parseCmsVersion("5.6"));
  EXPECT_FALSE(parseCmsVersion(""));
  EXPECT_EQ(versionFromVerTxt("20150618"), kSp1);
  EXPECT_EQ(versionFromVerTxt("\xEF\xBB\xBF"
                              "20180109\r\n"),
            kSp2);
  EXPECT_EQ(versionFromVerTxt("20210806"), kV580 | kV588);
  EXPECT_FALSE(versionFromVerTxt("20111015"));  // 5.7 GA: not modelled
  EXPECT_FALSE(versionFromVerTxt("2018"));
  EXPECT_FALSE(versionFromVerTxt("abc20180109"));
  // versionList joins release names with ", ", the same form the release-specific messages in
  // site_rules_test use.
  EXPECT_EQ(versionList(kSp1 | kSp2), "5.7 SP1, 5.7 SP2");
}

// Each lookup returns a bit mask of the releases that know a tag, an attribute of a tag, or a
// value of an attribute. kAllVersions means every release agrees. These masks are what the
// unknown-tag, unread-attribute and bad-value findings in site_rules_test depend on.
TEST(CmsVersion, DifferencesReadFromTheReleases) {
  EXPECT_EQ(tagVersions("mda"), kSp1 | kSp2);
  EXPECT_EQ(tagVersions("arclist"), kAllVersions);
  EXPECT_EQ(attributeVersions("arclist", "notypeid"), kV580 | kV588);
  EXPECT_EQ(attributeVersions("arclist", "row"), kAllVersions);
  EXPECT_EQ(attributeVersions("likearticle", "orderby"), kV588);
  EXPECT_EQ(valueVersions("list", "orderby", "weight"), kV580 | kV588);
  EXPECT_EQ(valueVersions("list", "orderby", "hot"), kAllVersions);
}

// errorOffset is compared only when error is not none. calls lists the recognised call names in
// order of appearance.
struct ExpressionCase {
  const char* value;
  PhpError error;
  std::size_t errorOffset;
  const char* calls;  // names joined by ','
};

// A plain call counts, and one led by a backslash is reported without it. isset, new, -> and ::
// calls, casts and variables are not counted. Offsets are bytes into the value. In "f(@me))" the
// second ')' at 6 is stray. In "f(@me +)" the ')' at 7 follows an operator and is unexpected. In
// the first error row the unclosed quote is the last byte, 19.
TEST(PhpExpression, ErrorsAndCalls) {
  const ExpressionCase cases[] = {
      {"MyDate('Y-m-d',@me)", PhpError::none, 0, "MyDate"},
      {"MyDate('Y-m-d',@me)'", PhpError::openString, 19, "MyDate"},
      {"GetTopTypename(@me)", PhpError::none, 0, "GetTopTypename"},
      {"cn_substr(@me,40)", PhpError::none, 0, "cn_substr"},
      {"@me==1 ? 'a' : 'b'", PhpError::none, 0, ""},
      {"'@me'.'x'", PhpError::none, 0, ""},
      {"(int)@me + 1", PhpError::none, 0, ""},
      {"strip_tags(str_replace(\"a\",\"b\",@me))", PhpError::none, 0, "strip_tags,str_replace"},
      {"$GLOBALS['x'] . date('Y')", PhpError::none, 0, "date"},
      {"\\strlen(@me)", PhpError::none, 0, "strlen"},
      {"isset(@me) ? @me : ''", PhpError::none, 0, ""},
      {"new DateTime(@me)", PhpError::none, 0, ""},
      {"$o->format(@me)", PhpError::none, 0, ""},
      {"Foo::bar(@me)", PhpError::none, 0, ""},
      {"f(@me,)", PhpError::none, 0, "f"},
      {"f(@me", PhpError::openBracket, 1, "f"},
      {"f(@me))", PhpError::strayBracket, 6, "f"},
      {"f(@me]", PhpError::strayBracket, 5, "f"},
      {"f(@me) 'x'", PhpError::unexpected, 7, "f"},
      {"@me .", PhpError::endsInOperator, 4, ""},
      {"f(@me +)", PhpError::unexpected, 7, "f"},
      {"a(); b()", PhpError::none, 0, "a,b"},
      {"{\"a\"}", PhpError::none, 0, ""},  // the CMS makes it ["a"]
      {"'it\\'s'", PhpError::none, 0, ""},
  };
  // All rows share one loop, so SCOPED_TRACE attaches the value to any failure.
  for (const ExpressionCase& c : cases) {
    SCOPED_TRACE(c.value);
    PhpExpression e = readPhpExpression(c.value);
    EXPECT_EQ(e.error, c.error);
    if (c.error != PhpError::none) {
      EXPECT_EQ(e.errorOffset, c.errorOffset);
    }
    std::string calls;
    // The names are joined with ',' so the whole list compares as one string, and no calls gives
    // "".
    for (const PhpCall& call : e.calls) calls += (calls.empty() ? "" : ",") + call.name;
    EXPECT_EQ(calls, c.calls);
  }
}

// A call's offset is the byte where its name starts. In "@me . Foo(1)", F follows "@me", a space,
// '.' and a space, so it sits at 6.
TEST(PhpExpression, CallOffsetsPointIntoTheValue) {
  PhpExpression e = readPhpExpression("@me . Foo(1)");
  ASSERT_EQ(e.calls.size(), 1u);
  EXPECT_EQ(e.calls[0].offset, 6u);
}

// isPhpFunction ignores case, as STR_REPLACE shows. cmsFunctionVersions returns the releases that
// define a CMS helper, or 0 when none does. A 0 is why GetTopTypename and get_pics_code depend on
// a site's own definitions in site_rules_test.
TEST(FunctionTables, PhpAndCms) {
  EXPECT_TRUE(isPhpFunction("date"));
  EXPECT_TRUE(isPhpFunction("STR_REPLACE"));
  EXPECT_TRUE(isPhpFunction("mb_substr"));
  EXPECT_FALSE(isPhpFunction("gettoptypename"));
  EXPECT_EQ(cmsFunctionVersions("MyDate"), kAllVersions);
  EXPECT_EQ(cmsFunctionVersions("cn_substr"), kAllVersions);
  EXPECT_EQ(cmsFunctionVersions("mda_get_setting"), kSp1 | kSp2);
  EXPECT_EQ(cmsFunctionVersions("GetTopTypename"), 0u);
  EXPECT_EQ(cmsFunctionVersions("get_pics_code"), 0u);
}

// libraryAttributes takes the name before each '|' in an $attlist string, trimmed, plus the names
// passed to GetAtt. Text inside block or line comments is skipped. codeWords collects
// identifier-like words, including SQL column names and quoted array keys.
TEST(SiteCode, LibraryAttributes) {
  const char* php =
      "<?php\n/* $attlist = 'ignored|1'; */\nfunction lib_channelartlist(&$ctag,&$refObj)\n{\n"
      "    $attlist = 'typeid|0,row|20, cacheid|,currentstyle|';\n"
      "    FillAttsDefault($ctag->CAttribute->Items,$attlist);\n"
      "    $t = $ctag->GetAtt( \"titlelen\" ); // GetAtt('commented')\n}\n";
  EXPECT_EQ(libraryAttributes(php),
            (std::set<std::string>{"cacheid", "currentstyle", "row", "titlelen", "typeid"}));
  std::set<std::string> words =
      codeWords("SELECT id,typename,description FROM x; $row['typeimg']=1;");
  EXPECT_TRUE(words.count("description"));
  EXPECT_TRUE(words.count("typeimg"));
}

TEST(SiteCode, ExtractedAttributesAndEveryColumn) {
  // A library that extracts its attribute table reads every variable it uses.
  const char* php =
      "<?php\nfunction lib_x(&$ctag){\n$attlist = 'typeid|0';\n"
      "extract($ctag->CAttribute->Items, EXTR_SKIP);\n"
      "if ($currentstyle) { $pv->Fields['currentstyle'] = $currentstyle; }\n}\n";
  // Once extract() spreads the attribute items, a variable the code reads counts as an attribute.
  // That is how currentstyle is found, though $attlist names only typeid.
  EXPECT_EQ(libraryAttributes(php).count("currentstyle"), 1u);
  // Without extract(), an ordinary variable such as $b is not an attribute.
  EXPECT_EQ(libraryAttributes("<?php $attlist='a|1'; $b = 1;").count("b"), 0u);
  // selectsEveryColumn finds a '*' in a SELECT list, bare or after a table alias, in either case.
  // A '*' used for multiplication outside a query does not count.
  EXPECT_TRUE(selectsEveryColumn("<?php $q = \"SELECT * FROM `#@__arctype`\";"));
  EXPECT_TRUE(selectsEveryColumn("<?php $q = 'select arc.*,tp.typedir from x';"));
  EXPECT_FALSE(selectsEveryColumn("<?php $q = 'SELECT id,typename FROM x'; $n = 2 * 3;"));
}

// definedFunctions lowercases names and keeps a function wrapped in a function_exists guard. It
// leaves out class methods and anonymous functions. The quoted '}' in the class body checks that
// braces inside strings are not counted.
TEST(SiteCode, DefinedFunctionsOutsideClasses) {
  const char* php =
      "<?php\nfunction GetTopTypename($id) { if ($x) { return 1; } }\n"
      "class A { function method() { $s = '}'; } }\n"
      "if (!function_exists('get_pics_code')) { function get_pics_code($a) {} }\n"
      "$f = function($x) { return $x; };\n";
  EXPECT_EQ(definedFunctions(php), (std::set<std::string>{"get_pics_code", "gettoptypename"}));
}

// Either of two config variables sets the charset, and an assignment that is commented out gives
// none.
TEST(SiteCode, Charset) {
  EXPECT_EQ(charsetFromCommonInc("<?php\n$cfg_db_language = 'gbk';\n"), charset::Charset::gbk);
  EXPECT_EQ(charsetFromCommonInc("<?php\n$cfg_soft_lang = \"utf-8\";"), charset::Charset::utf8);
  EXPECT_FALSE(charsetFromCommonInc("<?php\n// $cfg_db_language = 'gbk';\n"));
}

// Comments and whitespace between tokens do not change the fingerprint, and a run of non-ASCII
// bytes counts the same whatever its length. Whitespace inside a string literal still counts, and
// so does a changed number.
TEST(SiteCode, FingerprintIgnoresCommentsBlanksAndNonAscii) {
  EXPECT_EQ(codeFingerprint("<?php $a = 1; // x\n"), codeFingerprint("<?php\n$a=1;/* y */"));
  EXPECT_NE(codeFingerprint("<?php $a = 1;"), codeFingerprint("<?php $a = 2;"));
  EXPECT_EQ(codeFingerprint("$s='\xD6\xD0';"), codeFingerprint("$s='\xE4\xB8\xAD';"));
  EXPECT_NE(codeFingerprint("$s='a b';"), codeFingerprint("$s='ab';"));
  // isStockLibrary compares a fingerprint with the stock copies of a library for the given
  // releases, and a bare "<?php" matches none.
  EXPECT_FALSE(isStockLibrary("channel", codeFingerprint("<?php"), kAllVersions));
}

// filledFields lists what a tag's library fills into [field:] and returns null for a tag with no
// table, such as list. redirecturl is an addon-table column, so arclist fills it only on request.
// isMissingOnArticlePage names field.* names that document pages leave empty.
TEST(TagFields, WhatTheLibrariesFill) {
  const FilledFields* type = filledFields("type");
  ASSERT_NE(type, nullptr);
  EXPECT_TRUE(fills(*type, "typelink"));
  EXPECT_FALSE(fills(*type, "description"));
  const FilledFields* channel = filledFields("channel");
  ASSERT_NE(channel, nullptr);
  EXPECT_FALSE(fills(*channel, "title"));
  const FilledFields* arclist = filledFields("arclist");
  ASSERT_NE(arclist, nullptr);
  EXPECT_TRUE(fills(*arclist, "arcurl"));
  EXPECT_TRUE(fills(*arclist, "weight"));
  EXPECT_FALSE(fills(*arclist, "redirecturl"));
  EXPECT_TRUE(isAddonColumn("redirecturl"));
  EXPECT_EQ(filledFields("list"), nullptr);
  EXPECT_TRUE(isMissingOnArticlePage("typeurl"));
  EXPECT_FALSE(isMissingOnArticlePage("title"));
}

}  // namespace
}  // namespace tagwright::check

namespace tagwright::check {
namespace {

// Each directive is an HTML comment. disable-line covers its own line and disable-next-line the
// following line. disable-next-tag covers the whole next tag, across its lines and inner text.
// disable and enable cover the text between them. A list of rule ids limits a directive; without a
// list it covers every rule.
TEST(Suppression, CommentsCoverTheirLineTagOrRegion) {
  const std::string text =
      "<p>{dede:a/}</p> <!-- tagwright-disable-line unknown-tag -->\n"       // line 1
      "<!-- tagwright-disable-next-line -->\n"                               // line 2
      "{dede:b/}\n"                                                          // line 3
      "<!-- tagwright-disable-next-tag bad-value, unread-attribute -->\n"    // line 4
      "{dede:arclist row='1'\n orderby='x'}[field:title/]{/dede:arclist}\n"  // lines 5-6
      "<!-- tagwright-disable raw-tag-text -->x<!-- tagwright-enable -->\n"  // line 7
      "{dede:c/} <!-- tagwright-disable-lines nothing -->\n";                // line 8
  const reader::ReadResult read = reader::readTemplate(std::string_view(text));
  const std::vector<Suppression> s = readSuppressions(text, read);
  // at gives the byte offset of a needle's first occurrence, which isSuppressed takes as a
  // finding's position.
  const auto at = [&](const char* needle) { return text.find(needle); };
  EXPECT_TRUE(isSuppressed(s, at("{dede:a/}"), "unknown-tag"));
  EXPECT_FALSE(isSuppressed(s, at("{dede:a/}"), "raw-tag-text"));
  EXPECT_TRUE(isSuppressed(s, at("{dede:b/}"), "any-rule"));
  EXPECT_TRUE(isSuppressed(s, at("orderby"), "bad-value"));
  EXPECT_TRUE(isSuppressed(s, at("row="), "unread-attribute"));
  EXPECT_FALSE(isSuppressed(s, at("orderby"), "unknown-tag"));
  EXPECT_TRUE(isSuppressed(s, at("[field:title"), "bad-value"));  // the whole tag, inner text too
  // 15 is the length of "{/dede:arclist}", so this is the byte just past the closing tag, where
  // the next-tag suppression has ended.
  EXPECT_FALSE(isSuppressed(s, at("{/dede:arclist}") + 15, "bad-value"));
  EXPECT_TRUE(isSuppressed(s, at("x<!-- tagwright-enable"), "raw-tag-text"));
  EXPECT_FALSE(isSuppressed(s, at("{dede:c/}"), "raw-tag-text"));
  // disable-lines is not a known directive, so it suppresses nothing on its line.
  EXPECT_FALSE(isSuppressed(s, at("{dede:c/}"), "unknown-tag"));  // an unknown directive
}

// A kind is inferred only from a tag that renders on one kind of page alone. Tags of two kinds
// give conflict. Tags found on several kinds, or no tags at all, give none with kind other.
TEST(PageInference, FromTagsOnlyOneKindRenders) {
  struct Case {
    const char* text;
    PageKind kind;
    PageEvidence evidence;
  };
  const Case cases[] = {
      {"{dede:list pagesize='10'}[field:title/]{/dede:list}{dede:pagelist/}", PageKind::list,
       PageEvidence::tags},
      {"<h1>{dede:field.title/}</h1>{dede:field.body/}{dede:prenext get='pre'/}", PageKind::article,
       PageEvidence::tags},
      {"{dede:pagelist/}{dede:arclist}[field:title/]{/dede:arclist}", PageKind::other,
       PageEvidence::none},
      {"{dede:list}[field:title/]{/dede:list}{dede:prenext/}", PageKind::other,
       PageEvidence::conflict},
      {"", PageKind::other, PageEvidence::none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const PageGuess guess = inferPageKind(reader::readTemplate(c.text));
    EXPECT_EQ(guess.kind, c.kind);
    EXPECT_EQ(guess.evidence, c.evidence);
    // describePageGuess returns some text for every guess, whichever the second flag.
    EXPECT_FALSE(describePageGuess(guess, true).empty());
  }
  const PageGuess list = inferPageKind(reader::readTemplate("ab{dede:list}x{/dede:list}"));
  // offset is the byte where the deciding tag starts, here after the two bytes "ab".
  EXPECT_EQ(list.offset, 2u);
  EXPECT_EQ(describePageGuess(list, false),
            "list: inferred from {dede:list} at byte 2, which only this kind of page renders");
}

}  // namespace
}  // namespace tagwright::check
