// The rules that depend on the CMS's release and on the site's own code: each
// faulty text gives exactly the findings listed (rule, byte range, the English
// message), and the same text gives none where the release or the site's code
// makes it right.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/checker.h"
#include "check/cms_version.h"
#include "check/site_code.h"

namespace tagwright::check {
namespace {

using charset::Charset;

// An expected finding, matched in the order the checker reports. start and end are byte offsets
// into the text, and message is compared whole.
struct Expected {
  const char* rule;
  std::size_t start;
  std::size_t end;
  const char* message;  // English, whole
};

// page, versions and site default to other, every release and no site, so a case written as {text,
// findings} checks the plainest setup.
struct SiteCase {
  std::string text;
  std::vector<Expected> findings;
  PageKind page = PageKind::other;
  unsigned versions = kAllVersions;
  const SiteProfile* site = nullptr;
};

// Gives one line per finding for the assertion message, so a count mismatch shows what was
// actually found.
std::string describe(const std::vector<Finding>& findings) {
  std::string out;
  for (const Finding& f : findings) {
    out += std::string(f.rule->id) + " " + std::to_string(f.start) + "-" + std::to_string(f.end) +
           " " + f.message(Language::en) + "\n";
  }
  return out;
}

// The charset is fixed to UTF-8 for every case; only page, releases and site vary.
std::vector<Finding> run(const SiteCase& c) {
  CheckOptions options;
  options.page = c.page;
  options.charset = Charset::utf8;
  options.versions = c.versions;
  options.site = c.site;
  return checkTemplate(c.text, options);
}

// The count is asserted first, so the indexed comparisons never read past either vector. Findings
// must match in order, and each must also carry a non-empty Chinese message.
void expectFindings(const SiteCase& c) {
  SCOPED_TRACE(c.text);
  const std::vector<Finding> found = run(c);
  ASSERT_EQ(found.size(), c.findings.size()) << describe(found);
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].rule->id, c.findings[i].rule);
    EXPECT_EQ(found[i].start, c.findings[i].start);
    EXPECT_EQ(found[i].end, c.findings[i].end);
    EXPECT_EQ(found[i].message(Language::en), c.findings[i].message);
    EXPECT_FALSE(found[i].message(Language::zh).empty());
  }
}

// A site whose own code defines two helpers the CMS lacks, and whose copies of three libraries
// name extra attributes and words. The function names are lowercase, the form definedFunctions
// returns.
SiteProfile patchedSite() {
  SiteProfile site;
  site.root = "site";
  site.functions = {"gettoptypename", "get_pics_code"};
  SiteLibrary channelartlist;
  channelartlist.path = "include/taglib/channelartlist.lib.php";
  channelartlist.attributes = {"typeid", "row", "cacheid", "currentstyle"};
  // A field named among a library's words counts as filled, which is how currentstyle and
  // description stop being reported for this site.
  channelartlist.words = {"currentstyle", "typeid", "typename"};
  site.libraries["channelartlist"] = channelartlist;
  SiteLibrary type;
  type.path = "include/taglib/type.lib.php";
  type.words = {"select", "id", "typename", "description"};
  site.libraries["type"] = type;
  SiteLibrary channel;
  channel.path = "include/taglib/channel.lib.php";
  channel.words = {"typename", "typelink"};
  site.libraries["channel"] = channel;
  return site;
}

// The first range is 58-59: the value starts at byte 39, and readPhpExpression puts the unclosed
// quote at offset 19 within it. undefined-function spans the called name, e.g. 38-52 for the 14
// bytes of GetTopTypename. mda_get_setting exists in SP1 and SP2 only, so under every release the
// message names the releases where the page dies.
TEST(SiteRules, FunctionValues) {
  const SiteCase cases[] = {
      {"{dede:arclist}[field:pubdate function=\"MyDate('Y-m-d',@me)'\"/]{/dede:arclist}",
       {{"function-syntax", 58, 59,
         "function=\"MyDate('Y-m-d',@me)'\" of [field:pubdate] is no valid PHP (a quote that "
         "nothing closes): the CMS runs it with eval, so from PHP 7 on the page dies with a "
         "ParseError, and on PHP 5 it prints nothing"}}},
      {"{dede:arclist}[field:typeid function='GetTopTypename(@me)'/]{/dede:arclist}",
       {{"undefined-function", 38, 52,
         "[field:typeid] calls GetTopTypename() in function=, which neither PHP nor the CMS "
         "defines: the page dies with \"Call to undefined function GetTopTypename()\""}}},
      {"{dede:field.title function='get_pics_code(@me)'/}",
       {{"undefined-function", 28, 41,
         "{dede:field.title} calls get_pics_code() in function=, which neither PHP nor the CMS "
         "defines: the page dies with \"Call to undefined function get_pics_code()\""}}},
      // The CMS's own functions and PHP's are known, in any case.
      {"{dede:arclist}[field:title function='cn_substr(strip_tags(@me),20)'/]"
       "[field:pubdate function=\"mydate('Y',@me)\"/]{/dede:arclist}",
       {}},
      {"{dede:field.body function='mda_get_setting(\"x\")'/}", {}, PageKind::other, kSp2},
      {"{dede:field.body function='mda_get_setting(\"x\")'/}",
       {{"undefined-function", 27, 42,
         "{dede:field.body} calls mda_get_setting() in function=, which V5.7.80, V5.7.88 does "
         "not define: there the page dies"}}},
  };
  for (const SiteCase& c : cases) expectFindings(c);
}

TEST(SiteRules, TheSitesFunctionsAreKnown) {
  const SiteProfile site = patchedSite();
  // With the site profile, GetTopTypename is defined by the site's code, so nothing is reported.
  SiteCase known{"{dede:arclist}[field:typeid function='GetTopTypename(@me)'/]{/dede:arclist}", {}};
  known.site = &site;
  expectFindings(known);
  // For a name no one defines, the message adds the site's own code to the places searched.
  SiteCase unknown{"{dede:field.title function='nosuch(@me)'/}",
                   {{"undefined-function", 28, 34,
                     "{dede:field.title} calls nosuch() in function=, which neither PHP, the CMS "
                     "nor the site's own code defines: the page dies with \"Call to undefined "
                     "function nosuch()\""}}};
  unknown.site = &site;
  expectFindings(unknown);
}

// The range covers the name of the first occurrence, the value the CMS drops: 14-21 for "orderby"
// right after "{dede:arclist ".
TEST(SiteRules, DuplicateAttribute) {
  const SiteCase cases[] = {
      {"{dede:arclist orderby='hot' orderby=pubdate}[field:title/]{/dede:arclist}",
       {{"duplicate-attribute", 14, 21,
         "{dede:arclist} gives orderby twice: the CMS silently keeps the last value, "
         "\"pubdate\", and drops \"hot\" here"}}},
      {"{dede:arclist row='1' titlelen='2' row='3'}[field:title/]{/dede:arclist}",
       {{"duplicate-attribute", 14, 17,
         "{dede:arclist} gives row twice: the CMS silently keeps the last value, \"3\", and "
         "drops \"1\" here"}}},
      {"{dede:arclist row='1' titlelen='2'}[field:title/]{/dede:arclist}", {}},
  };
  for (const SiteCase& c : cases) expectFindings(c);
}

// The range is the field name inside [field:...], e.g. 18-29 for description after
// "{dede:type}[field:". For a whole {dede:field.x/} tag inside channelartlist it spans the tag,
// 31-57. The addon column needs both channelid and addfields, and global, array, textlink and
// fulltitle give no finding in arclist. typeurl is reported on article pages only.
TEST(SiteRules, FieldsNoTagFills) {
  const SiteCase cases[] = {
      {"{dede:type}[field:description/]{/dede:type}",
       {{"unfilled-field", 18, 29,
         "{dede:type} never fills [field:description]: it prints nothing"}}},
      {"{dede:channel type='top'}[field:title/]{/dede:channel}",
       {{"unfilled-field", 32, 37, "{dede:channel} never fills [field:title]: it prints nothing"}}},
      {"{dede:arclist}[field:redirecturl/]{/dede:arclist}",
       {{"unfilled-field", 21, 32,
         "{dede:arclist} takes redirecturl from the addon table only with both "
         "addfields='redirecturl' and channelid: here [field:redirecturl] prints nothing"}}},
      {"{dede:arclist channelid='1' addfields='body,redirecturl'}[field:redirecturl/]"
       "[field:body/]{/dede:arclist}",
       {}},
      {"{dede:arclist}[field:global name='autoindex'/][field:array runphp='yes'/]"
       "[field:textlink/][field:fulltitle/]{/dede:arclist}",
       {}},
      {"{dede:field.typeurl/}",
       {{"unfilled-field", 12, 19,
         "Document pages do not fill {dede:field.typeurl/} (typeurl is not among the document "
         "engine's fields): it prints nothing; for the column's link write "
         "{dede:type}[field:typelink/]{/dede:type}"}},
       PageKind::article},
      {"{dede:field.typeurl/}", {}, PageKind::list},
      {"{dede:channelartlist}<a class='{dede:field.currentstyle/}'>{dede:field.typename/}</a>"
       "{/dede:channelartlist}",
       {{"unfilled-field", 31, 57,
         "{dede:field.currentstyle/} inside {dede:channelartlist} prints nothing: the stock "
         "channelartlist fills no currentstyle"}}},
  };
  for (const SiteCase& c : cases) expectFindings(c);
}

// Fields that the site's own library names as words are filled. A field it does not name, such as
// keywords, is still reported, and the message names the site library's path.
TEST(SiteRules, TheSitesLibrariesFillWhatTheyName) {
  const SiteProfile site = patchedSite();
  const char* texts[] = {
      "{dede:type}[field:description/]{/dede:type}",
      "{dede:channelartlist}{dede:field.currentstyle/}{/dede:channelartlist}",
      "{dede:channel typeid='2' currentstyle='<b>~typename~</b>'}[field:typename/]{/dede:channel}",
  };
  for (const char* text : texts) {
    // Aggregate initialisation keeps the defaults: page other and every release.
    SiteCase c{text, {}};
    c.site = &site;
    expectFindings(c);
  }
  SiteCase stillEmpty{"{dede:type}[field:keywords/]{/dede:type}",
                      {{"unfilled-field", 18, 26,
                        "{dede:type}: the site's own copy of its library "
                        "(include/taglib/type.lib.php) does not name keywords either: "
                        "[field:keywords] prints nothing"}}};
  stillEmpty.site = &site;
  expectFindings(stillEmpty);
}

// Only typeid together with type='son' gives the finding, marked on the currentstyle name at
// 36-48. Without typeid, or with type='top', there is none.
TEST(SiteRules, ChannelCurrentstyleWithTypeid) {
  const SiteCase cases[] = {
      {"{dede:channel typeid='2' type='son' currentstyle='<b>~typename~</b>'}"
       "[field:typename/]{/dede:channel}",
       {{"dead-currentstyle", 36, 48,
         "{dede:channel} gives typeid='2' with type='son': it lists the children of 2 but "
         "compares each with 2 itself, so currentstyle never marks the current column"}}},
      {"{dede:channel type='son' currentstyle='<b>~typename~</b>'}[field:typename/]"
       "{/dede:channel}",
       {}},
      {"{dede:channel typeid='2' type='top' currentstyle='<b>~typename~</b>'}"
       "[field:typename/]{/dede:channel}",
       {}},
  };
  for (const SiteCase& c : cases) expectFindings(c);
}

// A value whose closing quote is missing ends at the close as its author
// meant; a later quote in the block's text is no sign of a brace inside it.
TEST(SiteRules, MissingClosingQuoteIsNoBraceInTheValue) {
  // In the first case typeid='12 has no closing quote, so its value ends at '}' and the later
  // quotes in href raise nothing. In the last case the '}' at 41 lies inside a closed quote, so it
  // cuts the value.
  const SiteCase cases[] = {
      {"{dede:arclist row='4' titlelen='30' typeid='12}<li><a href='[field:arcurl/]'>"
       "[field:title/]</a></li>{/dede:arclist}",
       {}},
      // The same for [field:]: the value ends before "/]", as meant.
      {"{dede:arclist}[field:title function='cn_substr(@me,20)/]<a href='[field:arcurl/]'>x</a>"
       "{/dede:arclist}",
       {}},
      {"{dede:field.title function='str_replace(\"}\", \"\", @me)'/}",
       {{"brace-in-value", 41, 42,
         "The '}' inside the value of function ends the attribute text: the value is cut to "
         "\"str_replace(\"\" and the rest becomes inner text; write \\}"}}},
  };
  for (const SiteCase& c : cases) expectFindings(c);
}

// Each pair runs one text under two release masks. A finding appears only where the releases lack
// the tag, attribute or value, and its message names those releases.
TEST(SiteRules, ReleasesDiffer) {
  const SiteCase cases[] = {
      {"{dede:mda name='ad'/}", {}, PageKind::other, kSp2},
      {"{dede:mda name='ad'/}",
       {{"unknown-tag", 0, 9,
         "V5.7.88 has no tag mda (include/taglib/mda.lib.php is in 5.7 SP1, 5.7 SP2 only): there "
         "nothing prints in its place"}},
       PageKind::other,
       kV588},
      {"{dede:arclist notypeid='3'}[field:title/]{/dede:arclist}", {}, PageKind::other, kV580},
      {"{dede:arclist notypeid='3'}[field:title/]{/dede:arclist}",
       {{"unread-attribute", 14, 26,
         "{dede:arclist} of 5.7 SP2 does not read notypeid: there it is ignored"}},
       PageKind::other,
       kSp2},
      {"{dede:list orderby='weight'}[field:title/]{/dede:list}", {}, PageKind::list, kV588},
      {"{dede:list orderby='weight'}[field:title/]{/dede:list}",
       {{"bad-value", 11, 27,
         "orderby='weight': 5.7 SP1, 5.7 SP2 does not know this value; there it is taken as the "
         "default: sorted by sortrank"}},
       PageKind::list,
       kSp1 | kSp2},
      // Without --cms every release counts, and the finding names where it holds.
      {"{dede:likearticle orderby='hot'}[field:title/]{/dede:likearticle}",
       {{"unread-attribute", 18, 31,
         "{dede:likearticle} of 5.7 SP1, 5.7 SP2, V5.7.80 does not read orderby: there it is "
         "ignored"}}},
  };
  for (const SiteCase& c : cases) expectFindings(c);
}

// A site library with no attributes listed still gives no unread-attribute finding for row on its
// own tag. currentstyle counts as read by channelartlist because the site's copy lists it.
// titlelen is read by neither the stock nor the site copy, so it is reported at 21-33 with the
// site path.
TEST(SiteRules, TheSitesLibrariesReadWhatTheyName) {
  SiteProfile site = patchedSite();
  SiteLibrary mytag;
  mytag.path = "include/taglib/mytopic.lib.php";
  site.libraries["mytopic"] = mytag;
  const char* texts[] = {
      "{dede:mytopic row='3'/}",
      "{dede:channelartlist currentstyle='on'}{dede:field.typename/}{/dede:channelartlist}",
  };
  for (const char* text : texts) {
    SiteCase c{text, {}};
    c.site = &site;
    expectFindings(c);
  }
  SiteCase unread{"{dede:channelartlist titlelen='8'}{dede:field.typename/}{/dede:channelartlist}",
                  {{"unread-attribute", 21, 33,
                    "{dede:channelartlist} does not read titlelen: it is ignored (the site's own "
                    "include/taglib/channelartlist.lib.php does not read it either)"}}};
  unread.site = &site;
  expectFindings(unread);
}

}  // namespace
}  // namespace tagwright::check
