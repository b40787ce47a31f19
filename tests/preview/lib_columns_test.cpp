// The column libraries (channel, type, sonchannel) on a home page, against
// what the CMS wrote for the same columns (the kit's five sample columns).
#include <gtest/gtest.h>

#include <string>

#include "preview/preview_engine.h"

namespace tagwright::preview {
namespace {

// Five columns: 1 is a top column with sons 2 and 3, and 4 and 5 are top columns, 5 being a cover
// (ispart 1). With cfg_cmspath empty, the folders link as "/a/news/" and so on.
SiteData columnSite() {
  SiteData site;
  site.settings = {{"cfg_cmspath", ""},
                   {"cfg_df_style", "default"},
                   {"cfg_phpurl", "/plus"},
                   {"cfg_soft_lang", "utf-8"},
                   {"cfg_typedir_df", "Y"},
                   {"cfg_multi_site", "N"},
                   {"cfg_basehost", "http://localhost"}};
  Table& t =
      site.ensureTable("arctype", {"id", "reid", "topid", "sortrank", "typename", "typedir",
                                   "isdefault", "defaultname", "ispart", "namerule2", "moresite",
                                   "siteurl", "sitepath", "ishidden", "channeltype"});
  const char* rule = "{typedir}/list_{tid}_{page}.html";
  t.rows = {
      {"1", "0", "0", "1", "新闻中心", "{cmspath}/a/news", "1", "index.html", "0", rule, "0", "",
       "", "0", "1"},
      {"2", "1", "1", "1", "公司新闻", "{cmspath}/a/news/company", "1", "index.html", "0", rule,
       "0", "", "", "0", "1"},
      {"3", "1", "1", "2", "行业动态", "{cmspath}/a/news/industry", "1", "index.html", "0", rule,
       "0", "", "", "0", "1"},
      {"4", "0", "0", "2", "技术文章", "{cmspath}/a/tech", "1", "index.html", "0", rule, "0", "",
       "", "0", "1"},
      {"5", "0", "0", "3", "关于我们", "{cmspath}/a/about", "1", "index.html", "1", rule, "0", "",
       "", "0", "1"},
  };
  return site;
}

// Each call builds a fresh site and default EngineOptions, so no case can change another's data.
std::string home(const std::string& text) {
  PreviewRequest request;
  request.templatePath = "home.htm";
  request.templateBytes = text;
  return makePage(request, columnSite(), EngineOptions()).page;
}

TEST(ColumnLibraries, HomePageAsTheCmsWritesIt) {
  struct Case {
    const char* tpl;
    const char* expected;
  };
  // type top lists 1, 4 and 5, each typelink being its folder plus "/". self on 2 lists 2 and its
  // sibling 3. rel is set only on 1, the one column with sons 2 and 3. sonchannel on the home page
  // prints its nosonmsg. An empty type tag with no typeid, and channel of type son or an unknown
  // type, print nothing.
  const Case cases[] = {
      {"{dede:channel type='top' row='3'}<li>[field:id/]:[field:typename/]|[field:typelink/]</li>"
       "{/dede:channel}",
       "<li>1:新闻中心|/a/news/</li><li>4:技术文章|/a/tech/</li><li>5:关于我们|/a/about/</li>"},
      // col lays out every line of cells, empty ones too, up to row
      {"{dede:channel typeid='2' type='self' col='2' row='3'}[field:typeurl/]{/dede:channel}",
       "<dl>\r\n<dd>\r\n/a/news/company/</dd>\r\n<dd>\r\n/a/news/industry/</dd>\r\n    </dl>\r\n"
       "<dl>\r\n<dd>\r\n</dd>\r\n<dd>\r\n</dd>\r\n    </dl>\r\n"},
      {"{dede:channel type='top'}[field:rel/]/[field:sonids/];{/dede:channel}",
       " rel='dropmenu1'/2,3;/;/;"},
      // a column with no children lists its siblings, through channel_list.htm
      {"{dede:channel typeid='3'/}",
       " | <a href='/a/news/company/'>公司新闻</a>\r\n | <a href='/a/news/industry/'>行业动态</a>\r\n"},
      {"{dede:type typeid='2'}  [field:typename/]=[field:typelink/]  {/dede:type}|{dede:type "
       "typeid='4'/}|{dede:type/}",
       "公司新闻=/a/news/company/|<a href=\"/a/tech/\">技术文章</a>|"},
      {"{dede:sonchannel nosonmsg='none'}x{/dede:sonchannel}", "none"},
      {"{dede:channel type='bad'}x{/dede:channel}|{dede:channel type='son'}x{/dede:channel}", "|"},
  };
  // The template is streamed on failure to name the case.
  for (const Case& c : cases) EXPECT_EQ(home(c.tpl), c.expected) << c.tpl;
}

}  // namespace
}  // namespace tagwright::preview
