// The small tag libraries (flink, tag, loop, sql) and the SELECT evaluator
// under them. The flink case is the CMS's output (V5.7.88, PHP 8.2) on the
// same links; the others were checked against the CMS's output on like
// content and worked out from its libraries for this fixture.
#include <gtest/gtest.h>

#include <string>

#include "preview/preview_engine.h"
#include "preview/sql_select.h"

namespace tagwright::preview {
namespace {

// Builds a fresh site on each call: four links, three with ischeck 2 and one with 0, and four tag
// rows whose counts, totals and weekly figures the cases below choose between.
SiteData fixture() {
  SiteData site;
  site.settings = {{"cfg_cmspath", ""},     {"cfg_cmsurl", ""},         {"cfg_df_style", "default"},
                   {"cfg_phpurl", "/plus"}, {"cfg_soft_lang", "utf-8"}, {"cfg_indexname", "主页"}};
  Table flink{"flink", {"id", "sortrank", "url", "webname", "logo", "ischeck", "typeid"}, {}};
  flink.rows = {{"9", "9", "http://docs.example/", "DedeCMS维基手册", "", "2", "1"},
                {"2", "2", "http://www.example", "织梦CMS官方", "", "2", "1"},
                {"8", "8", "http://bbs.example", "织梦技术论坛", "", "2", "1"},
                {"10", "10", "http://img.example", "图", "/logo.gif", "0", "1"}};
  site.setTable(flink);
  Table tags{
      "tagindex", {"id", "tag", "typeid", "count", "total", "weekcc", "monthcc", "addtime"}, {}};
  tags.rows = {{"2", "标签", "1", "109", "22", "60", "82", "100"},
               {"3", "分页", "0", "110", "23", "55", "91", "300"},
               {"5", "栏目", "2", "111", "32", "50", "80", "200"},
               {"7", "主题", "3", "90", "31", "0", "0", "50"}};
  site.setTable(tags);
  return site;
}

// Renders `text` as the template home.htm with default engine options. It returns the page and,
// when `report` is given, copies the page's report into it.
std::string home(const std::string& text, const SiteData& site, PageReport* report = nullptr) {
  PreviewRequest request;
  request.templatePath = "home.htm";
  request.templateBytes = text;
  PreviewPage page = makePage(request, site, EngineOptions{});
  if (report) *report = page.report;
  return page.page;
}

// Worked orders from the fixture: flink lists the links of sortrank 2, 8 and 9 and leaves out id
// 10, whose ischeck is 0. Tag sort='hot' lists counts 111, 110 and 109, so the 90-count tag falls
// past row='3'. Each tag link carries the tag's UTF-8 bytes percent-encoded.
TEST(SmallLibraries, PagesAsTheCmsWritesThem) {
  // Loop with typeid>0 keeps totals 22, 32 and 31 and shows the top two, 32 then 31. The first sql
  // keeps ids 2, 3 and 5, sorts them down and takes two. In the LIKE case ids 2 (weekcc 60) and 7
  // (tag 主题, weekcc 0) match, so the second row shows 60 again. The last sql keeps ids 5 and 7,
  // with weekcc 50 and 0.
  struct Case {
    const char* tpl;
    const char* expected;
  } const cases[] = {
      // [field:url] and friends take the row attribute's first byte (the CMS
      // reads "3"['url']); titlelen keeps whole characters within its bytes.
      {"{dede:flink row='3' titlelen='4'}<i>[field:link /]|[field:url/]|[field:webname]</i>{/dede:flink}",
       "<i><a href='http://www.example' target='_blank'>织梦</a> |3|3</i>"
       "<i><a href='http://bbs.example' target='_blank'>织梦技</a> |3|3</i>"
       "<i><a href='http://docs.example/' target='_blank'>DedeC</a> |3|3</i>"},
      {"{dede:tag sort='hot' row='3' getall='1'}<b>[field:tag/]:[field:count/]:[field:link/]</b>{/dede:tag}",
       "<b>栏目:111:/tags.php?/%E6%A0%8F%E7%9B%AE/</b><b>分页:110:/tags.php?/%E5%88%86%E9%A1%B5/</b>"
       "<b>标签:109:/tags.php?/%E6%A0%87%E7%AD%BE/</b>"},
      {"{dede:loop table='dede_tagindex' sort='total' row='2' if='typeid>0'}<u>[field:tag/]/[field:total/]</u>{/dede:loop}",
       "<u>栏目/32</u><u>主题/31</u>"},
      {"{dede:sql sql=\"SELECT id,tag FROM #@__tagindex WHERE id IN(2,3,5) ORDER BY id DESC LIMIT 0,2\"}"
       "<s>[field:id/]=[field:tag/]</s>{/dede:sql}",
       "<s>5=栏目</s><s>3=分页</s>"},
      // loop keeps the last row's value where a row's is "0"; sql empties it.
      {"{dede:loop table='#@__tagindex' sort='id' orderway='asc' row='9' if=\"tag LIKE '主%' OR weekcc>58\"}"
       "[field:weekcc/];{/dede:loop}",
       "60;60;"},
      {"{dede:sql sql=\"SELECT * FROM dede_tagindex WHERE weekcc<>55 AND NOT id=2\"}[field:weekcc/];{/dede:sql}",
       "50;;"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(home(c.tpl, fixture()), c.expected) << c.tpl;
  }
}

// count(*) lies outside what the evaluator handles, so the tag becomes a marked HTML comment and
// exactly one report entry, which names count().
TEST(SmallLibraries, AQueryOutsideTheEvaluatedFormsIsMarkedNotGuessed) {
  PageReport report;
  const std::string page =
      home("{dede:sql sql='SELECT count(*) AS c FROM #@__tagindex'}[field:c/]{/dede:sql}",
           fixture(), &report);
  EXPECT_NE(page.find("<!-- tagwright: not rendered:"), std::string::npos);
  ASSERT_EQ(report.unrendered.size(), 1u);
  EXPECT_NE(report.unrendered[0].why.find("count()"), std::string::npos);
}

TEST(SmallLibraries, ARandomOrderIsShownInTableOrderAndReported) {
  PageReport report;
  const std::string page =
      home("{dede:tag sort='rand' row='2' getall='1'}[field:id/],{/dede:tag}", fixture(), &report);
  // Rows 2 and 3 are the first two tag rows in table order.
  EXPECT_EQ(page, "2,3,");
  ASSERT_EQ(report.unrendered.size(), 1u);
  EXPECT_EQ(report.unrendered[0].why, "rand order: the CMS shuffles this list");
}

// The first case would fail under string comparison, where '90' sorts above '100'. Leaving out id
// 7 (count 90) shows the comparison is numeric. The third drops 栏目 by the NOT LIKE, sorts addtime
// 300, 100, 50 and skips one, giving 2,7. The fourth skips three rows in table order, leaving id
// 7.
TEST(SqlSelect, ComparesAsMySqlDoes) {
  SiteData site = fixture();
  struct Case {
    const char* sql;
    const char* ids;  // the id of each row, in order
  } const cases[] = {
      {"SELECT id FROM #@__tagindex WHERE count > '100' ORDER BY count", "2,3,5"},
      {"SELECT id FROM `dede_tagindex` t WHERE t.tag = '标签' OR (typeid IN (2,3) AND total>=32)",
       "2,5"},
      {"select id from #@__tagindex where tag not like '%目' order by addtime desc limit 1,2",
       "2,7"},
      {"SELECT id FROM #@__tagindex LIMIT 2 OFFSET 3;", "7"},
      {"SELECT id FROM #@__tagindex WHERE length(tag) < 7 AND id != 7", "2,3,5"},
  };
  for (const Case& c : cases) {
    const SelectResult result = runSelect(site, c.sql);
    ASSERT_TRUE(result.ok) << c.sql << ": " << result.error;
    std::string ids;
    // Joins the ids with commas, with no leading one.
    for (const RowFields& row : result.rows) ids += (ids.empty() ? "" : ",") + row.at("id");
    EXPECT_EQ(ids, c.ids) << c.sql;
  }
  // Each is refused: a statement other than SELECT, an unknown table, a WHERE with no condition,
  // two tables, an unknown column, an unclosed string and GROUP BY.
  for (const char* refused :
       {"DELETE FROM #@__tagindex", "SELECT id FROM #@__nope", "SELECT id FROM #@__tagindex WHERE",
        "SELECT id FROM #@__tagindex a, #@__flink b", "SELECT nope FROM #@__tagindex",
        "SELECT id FROM #@__tagindex WHERE tag = 'x", "SELECT id FROM #@__tagindex GROUP BY tag"}) {
    EXPECT_FALSE(runSelect(site, refused).ok) << refused;
  }
}

}  // namespace
}  // namespace tagwright::preview
