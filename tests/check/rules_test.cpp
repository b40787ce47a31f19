// Each rule with texts it must flag and texts the CMS reads as meant, which
// must give no finding at all.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "check/checker.h"

namespace tagwright::check {
namespace {

using charset::Charset;

// Page kind and charset default to other and UTF-8. A case marked gbk holds raw GBK bytes in text,
// not UTF-8.
struct Case {
  const char* rule;  // expected rule; nullptr: no finding at all
  std::string text;
  PageKind page = PageKind::other;
  Charset charset = Charset::utf8;
};

// One line per finding (byte offset, rule id, English message), appended to failure output.
std::string describe(const std::vector<Finding>& findings) {
  std::string out;
  for (const Finding& f : findings) {
    out += std::to_string(f.start) + " " + std::string(f.rule->id) + ": " +
           f.message(Language::en) + "\n";
  }
  return out;
}

// Built once and shared by the tests below. The nullptr cases come first and must give no finding
// at all in their page kind and charset, including texts that other engines render. A rule-named
// case need only give that rule; other findings are allowed. The attribute-text-too-long case
// builds its 1100-byte value at run time.
const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      // Texts the CMS reads as their authors meant.
      {nullptr, "{dede:global.cfg_webname/}"},
      {nullptr,
       "{dede:arclist row='5' titlelen='20'}\r\n<li>[field:title/]</li>\r\n{/dede:arclist}"},
      {nullptr, "<h1>{dede:field.title/}</h1>{dede:field name='body'/}"},
      {nullptr, "{dede:ArcList row='3'}[field:title/]{/dede:ArcList}"},
      {nullptr, "{dede:arclist row=5 titlelen=30 orderby=click flag=\"c,p\"}a{/dede:arclist}"},
      {nullptr, "{dede:arclist    row = '5'\r\n\t titlelen='a   b'}a{/dede:arclist}"},
      {nullptr, "{dede:arclist}[field:pubdate function=\"MyDate('Y-m-d',@me)\"/]{/dede:arclist}"},
      {nullptr,
       "{dede:arclist}[field:title function='str_replace(\"a\\]\",\"\",@me)'/]{/dede:arclist}"},
      {nullptr, "{dede:arclist}[field:title runphp='yes']@me='x';[/field:title]{/dede:arclist}"},
      {nullptr,
       "{dede:channelartlist row='2'}<h2>{dede:field name='typename'/}</h2>"
       "{dede:arclist row='3'}[field:title/]{/dede:arclist}{/dede:channelartlist}",
       PageKind::home},
      {nullptr,
       "{dede:channel type='top' row='8' currentstyle=\"<li class='hover'><a href='~typelink~'>"
       "~typename~</a></li>\"}<li><a href='[field:typeurl/]'>[field:typename/]</a></li>"
       "{/dede:channel}",
       PageKind::home},
      {nullptr,
       "{dede:list pagesize='10' orderby='pubdate'}<li>[field:title/]</li>{/dede:list}"
       "{dede:pagelist listitem='info,index,end,pre,next,pageno' listsize='5'/}",
       PageKind::list},
      {nullptr, "{dede:prenext get='pre'/} {dede:prenext get='next'/}", PageKind::article},
      {nullptr,
       "{dede:include filename='head.htm'/}{dede:sql sql='select 1 as c'}[field:c /]{/dede:sql}"},
      {nullptr,
       "{dede:arclist keyword='\xD0\xC2\xCE\xC5' row='5'}<li>[field:title/]</li>{/dede:arclist}",
       PageKind::home, Charset::gbk},
      {nullptr, "{dede:list pagesize='5'}[field:title/]{/dede:list}"},  // no page rule for other
      {nullptr, "{dede:pagelist listitem='Index PRE pageno,next end option,info' listsize='4'/}",
       PageKind::list},
      // Texts other engines render: their tags, attributes and reader.
      {nullptr,
       "<dl>{dede:flinktype type='dedecms' row='3'}<dt id='f[field:id/]'>[field:typename /]</dt>"
       "<dd>{dede:flink/}</dd>{/dede:flinktype}</dl>",
       PageKind::home},
      {nullptr, "{dede:flinktype}<b>[FIELD:TypeName]</b>{/dede:flinktype}", PageKind::home},
      {nullptr, "<ul>{dede:datalist}<li>{dede:field.title/}</li>{/dede:datalist}</ul>"},
      {nullptr, "<ul>{dede:datalist}<li>{dede:field.title/}</li>{/dede:datalist}</ul>",
       PageKind::list},  // the CMS's custom-form lists are list_diyform*.htm
      {nullptr, "<ul>{dede:array.rows}<li>{dede:value.a/}</li>{/dede:array}</ul>x"},
      {nullptr, "<div>{dede:freelist/}</div>{dede:pagelist listitem='info,pre,next'/}"},
      {nullptr, "<div>{dede:freelist/}</div>{dede:pageno/}", PageKind::list},
      {nullptr,
       "<p>{dede:likewords num='8'/}</p>{dede:list titlelen='9'}[field:title/]{/dede:list}"},
      {nullptr, "<p>{dede:php}echo 1;{/dede:php}</p>"},
      {nullptr, "<li><a href='[field:arcurl/]'>[field:title/]</a></li>", PageKind::list},
      {nullptr, "{dede:arclist}[field:title function='@me'/]{/dede:arclist}"},
      {nullptr, "{dede:arclist addfields=''}[field:title/]{/dede:arclist}"},
      {nullptr, "{dede:arclist addfields=' ' channelid=''}[field:title/]{/dede:arclist}"},
      {nullptr, "{dede:global name='cfg_cmsurl'/}{dede:global name=' cfg_x1 '/}"},
      // One fault each.
      {"empty-tag-name", "{dede:global.a/}{dede: x/}{dede:global.b/}"},
      {"no-end", "text {dede:arclist row='3'} and nothing"},
      {"forgotten-slash", "{dede:field.title}<p>body</p>{dede:field.body/}"},
      {"forgotten-slash",
       "{dede:arclist}<li>[field:title]</li><li>[field:url/]</li>{/dede:arclist}"},
      {"closer-mismatch", "{dede:arclist}[field:title/]{/dede:Arclist} {dede:field.title/}"},
      {"missing-closer", "{dede:arclist}[field:title/]\n<p>{dede:global.cfg_webname/}</p>"},
      {"unknown-tag", "<p>{dede:bshare/}</p>"},
      {"unknown-tag", "<form action=\"{dede:server name='PHP_SELF'/}\"></form>"},
      {"disabled-tag", "{dede:php}echo 1;{/dede:php}", PageKind::home},
      {"wrong-page", "<p>{dede:likewords num='8'/}</p>", PageKind::home},
      {"wrong-page", "{dede:datalist}{dede:field.title/}{/dede:datalist}{dede:field.title/}",
       PageKind::article},
      {"wrong-page", "{dede:list pagesize='5'}[field:title/]{/dede:list}", PageKind::home},
      {"wrong-page", "{dede:prenext get='pre'/}", PageKind::list},
      {"wrong-page", "{dede:channel row='8'}[field:typename/]{/dede:channel}", PageKind::home},
      {"unread-attribute", "{dede:arclist listtype='image'}[field:title/]{/dede:arclist}"},
      {"unread-attribute", "{dede:list row='5'}[field:title/]{/dede:list}", PageKind::list},
      {"unread-attribute", "{dede:channel reid='2'}[field:typename/]{/dede:channel}"},
      {"unread-attribute", "{dede:arclist addfields='body'}[field:body/]{/dede:arclist}"},
      {"unread-attribute", "{dede:list perpage='20'}[field:title/]{/dede:list}"},
      {"unread-attribute", "{dede:arclist addfields='body' channelid='0'}a{/dede:arclist}"},
      {"bad-value", "{dede:pagelist listitem='first,pre,next,last'/}", PageKind::list},
      {"bad-value", "{dede:pagelist listsize='five'/}", PageKind::list},
      {"bad-value", "{dede:arclist orderby='desc'}[field:title/]{/dede:arclist}"},
      {"bad-value", "{dede:arclist orderway='down'}[field:title/]{/dede:arclist}"},
      {"bad-value", "{dede:arclist flag='c, p'}[field:title/]{/dede:arclist}"},
      {"bad-value", "{dede:channel type='sons'}[field:typename/]{/dede:channel}"},
      {"attribute-text-too-long", "{dede:arclist keyword='" + std::string(1100, 'k') + "'/}"},
      {"bare-word", "{dede:arclist noflag titlelen='9'}a{/dede:arclist}"},
      {"quote-in-value", "{dede:arclist keyword='it's' row='5'}a{/dede:arclist}"},
      {"typographic-quote",
       "{dede:arclist row=\xE2\x80\x99"
       "5\xE2\x80\x99}a{/dede:arclist}"},
      {"typographic-quote",
       "{dede:arclist row=\xA3\xA7"
       "5\xA3\xA7}a{/dede:arclist}",
       PageKind::other, Charset::gbk},
      {"comma-list", "{dede:arclist row=5,titlelen=3}a{/dede:arclist}"},
      {"missing-value", "{dede:arclist row= titlelen='5'}a{/dede:arclist}"},
      {"brace-in-value", "{dede:channel currentstyle='<a href=\"{x}\">'}y{/dede:channel}"},
      {"bracket-in-function",
       "{dede:arclist}[field:title function='str_replace(\"a]\",\"\",@me)'/]{/dede:arclist}"},
      {"field-outside-block", "{dede:field.title/}<h1>[field:title/]</h1>", PageKind::article},
      {"field-outside-block", "{dede:flinktype}<a>[field:url/]</a>{/dede:flinktype}",
       PageKind::home},
      {"tag-in-block", "{dede:arclist row='1'}<li>{dede:field.title/}</li>{/dede:arclist}"},
      {"gbk-backslash", "{dede:arclist keyword='\xD5\\' row='5'}a{/dede:arclist}", PageKind::other,
       Charset::gbk},
      {"gbk-backslash", "{dede:arclist keyword=\xD5\\ row=5}a{/dede:arclist}", PageKind::other,
       Charset::gbk},
      {"gbk-backslash", "{dede:arclist}[field:title function=\xD5\\ x=1/]{/dede:arclist}",
       PageKind::other, Charset::gbk},
      {"empty-function", "{dede:arclist}[field:title function='0'/]{/dede:arclist}"},
      {"empty-function", "{dede:arclist function=\"''\"}[field:title/]{/dede:arclist}"},
      {"field-name-case", "{dede:field name='Title'/}"},
      {"marker-case", "{dede:arclist}[Field:title/] [field:url/]{/dede:arclist}"},
      {"global-name", "<img src=\"{dede:global.$cfg_templeturl/}/a.gif\">"},
      {"global-name", "{dede:global name='$cfg_x'/}"},
      {"global-name", "{dede:global name='cfg-x'/}"},
      {"global-name", "{dede:global name='1x'/}"},
      {"global-name", "{dede:global.cfg_dbpwd/}", PageKind::home},
      {"global-name", "{dede:global name=' dbuserpwd'/}"},
      {"raw-tag-text", "{dede:sql sql='select 1 as c'}[field:c/]{/dede:sql}"},
      {"raw-tag-text", "{dede:a/}"},
      {"raw-tag-text", "{dede:arclist}[field: title/][field:url/]{/dede:arclist}"},
      {"function-syntax",
       "{dede:arclist}[field:pubdate function=\"MyDate('m-d',@me)'\"/]{/dede:arclist}"},
      {"undefined-function",
       "{dede:arclist}[field:typeid function='GetTopTypename(@me)'/]{/dede:arclist}"},
      {"duplicate-attribute",
       "{dede:arclist orderby='hot' orderby=pubdate}[field:title/]{/dede:arclist}"},
      {"unfilled-field", "{dede:type}[field:description/]{/dede:type}"},
      {"dead-currentstyle",
       "{dede:channel typeid='2' currentstyle='<b>~typename~</b>'}[field:typename/]{/dede:channel}"},
  };
  return all;
}

TEST(Rules, ValidTextsGiveNoFindingAndFaultsTheirRule) {
  for (const Case& c : cases()) {
    std::vector<Finding> findings = checkTemplate(c.text, c.page, c.charset);
    // nullptr: any finding from any rule fails the case.
    if (c.rule == nullptr) {
      EXPECT_TRUE(findings.empty()) << c.text << "\n" << describe(findings);
      continue;
    }
    // A rule-named case passes when any one finding has that id; further findings from other rules
    // are not counted against it.
    bool found = false;
    // Once found is true, the || short-circuits and no further ids are compared.
    for (const Finding& f : findings) found = found || f.rule->id == c.rule;
    EXPECT_TRUE(found) << c.rule << " missing for " << c.text << "\n" << describe(findings);
  }
}

// Coverage is checked both ways: each rule is named by at least one faulty case, and every finding
// that any case gives has text in both languages.
TEST(Rules, EveryRuleHasAFixtureAndBothMessages) {
  for (const Rule* rule : allRules()) {
    bool fixture = false;
    // Cases with a nullptr rule are passed over before any id comparison, so valid texts never
    // count as a rule's fixture.
    for (const Case& c : cases()) fixture = fixture || (c.rule != nullptr && rule->id == c.rule);
    EXPECT_TRUE(fixture) << rule->id;
  }
  // Runs the checker again on every case, valid ones included. Those give no findings, so they add
  // nothing here.
  for (const Case& c : cases()) {
    for (const Finding& f : checkTemplate(c.text, c.page, c.charset)) {
      EXPECT_FALSE(f.message(Language::zh).empty());
      EXPECT_FALSE(f.message(Language::en).empty());
    }
  }
}

// The message spells out the corrected tag in the form the author used: the dotted form stays
// dotted, and the name= form stays an attribute.
TEST(Rules, GlobalNameGivesTheCorrectedTextInTheFormWritten) {
  // In the second case every leading '$' is dropped, so '$$cfg_x' becomes 'cfg_x', not '$cfg_x'.
  const std::pair<std::string, std::string> cases[] = {
      {"{dede:global.$cfg_templeturl/}", "write {dede:global.cfg_templeturl/}"},
      {"{dede:global name='$$cfg_x'/}", "write {dede:global name='cfg_x'/}"},
  };
  for (const auto& [text, fix] : cases) {
    std::vector<Finding> findings = checkTemplate(text, PageKind::other, Charset::utf8);
    ASSERT_EQ(findings.size(), 1u) << describe(findings);
    EXPECT_EQ(findings[0].rule->id, "global-name");
    // Only a substring is required: the corrected text sits inside a longer message.
    EXPECT_NE(findings[0].message(Language::en).find(fix), std::string::npos)
        << findings[0].message(Language::en);
  }
}

// Findings come back ordered by start offset, whichever rule gives them.
TEST(Rules, FindingsAreSortedAndPlaced) {
  std::string text =
      "{dede:arclist orderby='desc'}[field:title/]{/dede:arclist}\n<p>[field:url/]</p>";
  std::vector<Finding> findings = checkTemplate(text, PageKind::other, Charset::utf8);
  // Exactly two: one per fault in the text, and nothing more.
  ASSERT_EQ(findings.size(), 2u) << describe(findings);
  // The first finding begins at the attribute name orderby, not at the tag's '{'. The second
  // begins at the '[' of the field marker on the next line.
  EXPECT_EQ(findings[0].start, text.find("orderby"));
  EXPECT_EQ(findings[1].start, text.find("[field:url"));
}

// Messages count what a fault swallows, and the counts and wording are checked exactly in both
// languages.
TEST(Rules, SwallowedTextIsMeasuredAndCounted) {
  // A text with one fault and its full English and Chinese messages.
  struct Measured {
    std::string text;
    const char* en;
    const char* zh;
  };
  // In the first case, '{dede:field.title}' is followed by '<p>body</p>' (11 bytes), '\n' (1) and
  // '{dede:field.body' (16), which makes 28 bytes up to the '/}', across 1 line break. The
  // singular 'byte' and 'line break' appear with a count of 1, and the plural with 0 or 28. In the
  // third case the 11 bytes start at '{dede:' itself (offset 3 of 14) and run to the end, all on 1
  // line.
  const Measured cases[] = {
      {"{dede:field.title}<p>body</p>\n{dede:field.body/}",
       "{dede:field.title} does not end with '/}': the CMS takes the next 28 bytes (1 line "
       "break), up to a later '/}', as its inner text",
       "{dede:field.title} 没有以 /} 结尾：CMS 把其后 28 字节（跨 1 个换行）直到下一个 /} "
       "的文字都当作它的内部文字吞掉"},
      {"{dede:field.title}x/}",
       "{dede:field.title} does not end with '/}': the CMS takes the next 1 byte (0 line "
       "breaks), up to a later '/}', as its inner text",
       "{dede:field.title} 没有以 /} 结尾：CMS 把其后 1 字节（跨 0 个换行）直到下一个 /} "
       "的文字都当作它的内部文字吞掉"},
      {"<p>{dede:}</p>",
       "'{dede:' with no name: the CMS stops reading here; the remaining 11 bytes (1 line) "
       "print raw, 0 more tags among them",
       "“{dede:”后没有标签名：CMS 在此停止解析，其后 11 字节（1 行）原样输出，其中有 0 "
       "个标签不被解析"},
  };
  for (const Measured& c : cases) {
    // Run with page kind other and UTF-8. The single-finding ASSERT stops the test at a case that
    // gives none or extra.
    std::vector<Finding> findings = checkTemplate(c.text, PageKind::other, Charset::utf8);
    ASSERT_EQ(findings.size(), 1u) << describe(findings);
    // Whole-message equality: wording, counts and plural forms must all match exactly.
    EXPECT_EQ(findings[0].message(Language::en), c.en);
    EXPECT_EQ(findings[0].message(Language::zh), c.zh);
  }
}

}  // namespace
}  // namespace tagwright::check
