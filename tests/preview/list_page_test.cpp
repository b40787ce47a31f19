// The list page, its cover and the single page on small sites made here:
// what the CMS's ListView, PartView and sgpage give (recorded from its PHP).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preview/list_page_links.h"
#include "preview/list_view.h"
#include "preview/preview_engine.h"

namespace tagwright::preview {
namespace {

// Rows are lists of strings in the order of columns.
Table table(std::string name, std::vector<std::string> columns,
            std::vector<std::vector<std::string>> rows) {
  Table t;
  t.name = std::move(name);
  t.columns = std::move(columns);
  t.rows = std::move(rows);
  return t;
}

// Columns 1 (list) > 2 (list) and 3 (image channel under 1), 4 a cover;
// archives 1-6.
SiteData smallSite() {
  // cfg_list_son "Y" lists documents of same-channel sons, and cfg_need_typeid2 "Y" also lists
  // documents whose typeid2 is the column. cfg_basehost and cfg_indexurl make the Home link of the
  // position.
  SiteData site;
  site.settings = {{"cfg_list_son", "Y"},
                   {"cfg_need_typeid2", "Y"},
                   {"cfg_list_symbol", " > "},
                   {"cfg_basehost", "http://h"},
                   {"cfg_indexurl", "/"},
                   {"cfg_indexname", "Home"},
                   {"cfg_soft_lang", "utf-8"},
                   {"cfg_df_style", "default"},
                   {"cfg_cmsurl", ""},
                   {"cfg_phpurl", "/plus"},
                   {"cfg_templets_dir", "/templets"}};
  const std::vector<std::string> typeColumns = {
      "id",     "reid",        "topid",    "typename",  "typedir",   "isdefault", "defaultname",
      "ispart", "channeltype", "namerule", "namerule2", "tempindex", "templist",  "temparticle",
      "cross",  "crossid",     "content",  "moresite",  "siteurl",   "sitepath",  "corank"};
  // One arctype row. topid is the id for a top column and the parent otherwise. typedir is
  // "{cmspath}/a/t" + id and isdefault is "1", so a column links as "/a/t<id>/".
  const auto type = [](std::string id, std::string reid, std::string name, std::string ispart,
                       std::string channel) {
    return std::vector<std::string>{id,
                                    reid,
                                    reid == "0" ? id : reid,
                                    name,
                                    "{cmspath}/a/t" + id,
                                    "1",
                                    "index.html",
                                    ispart,
                                    channel,
                                    "{typedir}/{aid}.html",
                                    "{typedir}/list_{tid}_{page}.html",
                                    "{style}/index.htm",
                                    "{style}/list.htm",
                                    "{style}/article.htm",
                                    "0",
                                    "",
                                    "",
                                    "0",
                                    "",
                                    "",
                                    "0"};
  };
  // 1 and 2 are article columns (channel 1), 3 is an image column (channel 2) under 1, and 4 is a
  // top cover (ispart 1).
  site.setTable(table("arctype", typeColumns,
                      {type("1", "0", "One", "0", "1"), type("2", "1", "Two", "0", "1"),
                       type("3", "1", "Three", "0", "2"), type("4", "0", "Four", "1", "1")}));
  site.setTable(table("channeltype", {"id", "typename", "addtable", "issystem", "listfields"},
                      {{"1", "Article", "dede_addonarticle", "1", ""},
                       {"2", "Image", "dede_addonimages", "1", ""}}));
  const std::vector<std::string> arcColumns = {
      "id",    "typeid",      "typeid2", "arcrank", "sortrank", "click",  "title", "flag",
      "color", "description", "litpic",  "pubdate", "senddate", "ismake", "money", "filename"};
  // One archives row: title "T" + id, ismake "1", money "0", click 0 and both dates 0.
  const auto arc = [](std::string id, std::string typeId, std::string typeId2, std::string rank,
                      std::string sortrank) {
    return std::vector<std::string>{id, typeId, typeId2, rank, sortrank, "0", "T" + id, "",
                                    "", "",     "",      "0",  "0",      "1", "0",      ""};
  };
  // Sortranks 60, 50, 40, 30, 20 and 10 fall on ids 2, 3, 4, 5, 6 and 1. Row 4 has arcrank -1, and
  // row 5 is in column 4 with typeid2 1.
  site.setTable(table("archives", arcColumns,
                      {arc("1", "1", "0", "0", "10"), arc("2", "2", "0", "0", "60"),
                       arc("3", "3", "0", "0", "50"), arc("4", "1", "0", "-1", "40"),
                       arc("5", "4", "1", "0", "30"), arc("6", "1", "0", "0", "20")}));
  return site;
}

// Default EngineOptions: these templates read no other files.
PreviewPage make(const SiteData& site, PageKind kind, int column, int pageNo, std::string tpl) {
  PreviewRequest request;
  request.kind = kind;
  request.column = column;
  request.pageNo = pageNo;
  request.templatePath = "t.htm";
  request.templateBytes = std::move(tpl);
  EngineOptions options;
  return makePage(request, site, options);
}

// Column 1 lists its own rows 1 and 6, son 2 and the typeid2 row 5, newest sortrank first: 2 (60),
// 5 (30), 6 (20), 1 (10). With both settings off, only 6 and 1 remain.
TEST(ListView, ShowsTheColumnItsSameChannelSonsAndTypeid2WithoutUnreviewed) {
  const SiteData site = smallSite();
  // 3 is of another channel; 4 is listed by typeid2; 4 (rank -1) is out.
  EXPECT_EQ(make(site, PageKind::list, 1, 1, "{dede:list}[field:id/],{/dede:list}").page,
            "2,5,6,1,");
  SiteData noTypeid2 = site;
  noTypeid2.settings["cfg_need_typeid2"] = "N";
  noTypeid2.settings["cfg_list_son"] = "N";
  EXPECT_EQ(make(noTypeid2, PageKind::list, 1, 1, "{dede:list}[field:id/],{/dede:list}").page,
            "6,1,");
}

TEST(ListView, ColumnGroupsAndPagesAsTheCmsLoopGivesThem) {
  const SiteData site = smallSite();
  // Rows that end at a group's end open one more, empty group; rows that
  // end inside one close it.
  const std::string tpl = "{dede:list pagesize='2' col='2'}[field:id/]{/dede:list}";
  // Page 1 of pagesize 2 holds 2 and 5, which fill a group of two, so an empty group follows.
  EXPECT_EQ(make(site, PageKind::list, 1, 1, tpl).page,
            "<div>\r\n25    </div>\r\n<div>\r\n    </div>\r\n");
  const std::string three = "{dede:list pagesize='3' col='2'}[field:id/]{/dede:list}";
  // Page 2 of pagesize 3 holds only 1, the last of the four rows, so its group closes at once.
  EXPECT_EQ(make(site, PageKind::list, 1, 2, three).page, "<div>\r\n1    </div>\r\n");
  // Page past the end: the two-query form gives nothing at all.
  EXPECT_EQ(make(site, PageKind::list, 1, 9, tpl).page, "");
  // orderby=click is the one-query form: no ids still makes one group.
  EXPECT_EQ(make(site, PageKind::list, 1, 9,
                 "{dede:list pagesize='2' col='2' orderby='click'}[field:id/]{/dede:list}")
                .page,
            "<div>\r\n    </div>\r\n");
}

// On column 2, field.title joins the parent and column names with "  /  ". The position links
// every column with the symbol after each, and [cmsreplace] becomes "display:none" on page 1.
TEST(ListView, FieldsPositionAndReplacedTextPastPageOne) {
  const SiteData site = smallSite();
  const std::string tpl =
      "{dede:field.title/}|{dede:field.position/}|{dede:field.typeid/}|"
      "{dede:field.typename display='1'/}|<p style=\"[cmsreplace]\">";
  EXPECT_EQ(make(site, PageKind::list, 2, 1, tpl).page,
            "One  /  Two|<a href='http://h/'>Home</a> > <a href='/a/t1/'>One</a> > <a "
            "href='/a/t2/'>Two</a> > |2|Two|<p style=\"display:none\">");
  // A column with ispart 1 is its cover: the position as TypeLink kept it.
  EXPECT_EQ(make(site, PageKind::list, 4, 1, "{dede:field.position/}|{dede:field.title/}").page,
            "<a href='http://h/'>Home</a> > <a href='/a/t4/'>Four</a>|Four");
}

// A column id with no arctype row ends the page with a PageError naming it.
TEST(ListView, UnknownColumnAndUnusablePageSizeStopThePage) {
  const SiteData site = smallSite();
  try {
    make(site, PageKind::list, 77, 1, "x");
    FAIL() << "no error";
  } catch (const PageError& error) {
    EXPECT_NE(error.message.find("no column 77"), std::string::npos) << error.message;
  }
  // A pagesize of 0 cannot split the rows into pages, so this page throws too.
  EXPECT_THROW(make(site, PageKind::list, 1, 1, "{dede:list pagesize='0'}{/dede:list}"), PageError);
}

TEST(ListPageLinks, StaticPageListAsGetPageListST) {
  SiteData site;
  EngineOptions options;
  PageReport report;
  // A Page over an empty site and default options is enough for these two helpers.
  Page page(site, options, report);
  // listFileRule keeps only the file part of the rule: {tid} becomes 5, {page} stays for later and
  // the typedir is dropped.
  EXPECT_EQ(listFileRule(page, "5", "{cmspath}/a/x", "{typedir}/list_{tid}_{page}.html"),
            "list_5_{page}.html");
  struct Case {
    std::int64_t pageNo, total, size;
    const char* listSize;
    const char* items;
    const char* want;
  };
  // The page count is the total over the size, rounded up: 25 at 10 is 3, 7 is 1 and 0 is 0.
  // listsize "1" around page 6 of 9 shows pages 5 to 7. On page 9 of 9, index links p1.html, end
  // is plain text and next gives nothing.
  const Case cases[] = {
      {1, 0, 10, "", "index",
       "<li><span class=\"pageinfo\">共 <strong>0</strong>页<strong>0</strong>条记录</span></li>\r\n"},
      {1, 7, 10, "", "index",
       "<li><span class=\"pageinfo\">共 <strong>1</strong>页<strong>7</strong>条记录</span></li>\r\n"},
      // A page past the window start shows listsize numbers each side.
      {6, 90, 10, "1", "pageno",
       "<li><a href='p5.html'>5</a></li>\r\n<li class=\"thisclass\">6</li>\r\n<li><a "
       "href='p7.html'>7</a></li>\r\n"},
      {9, 90, 10, "x", "end,next,index",
       "<li><a href='p1.html'>首页</a></li>\r\n<li>末页</li>\r\n"},
      {1, 25, 10, "", "option,info",
       "<li><select name='sldd' style='width:36px' "
       "onchange='location.href=this.options[this.selectedIndex].value;'>\r\n<option "
       "value='p1.html' selected>1</option>\r\n<option value='p2.html'>2</option>\r\n<option "
       "value='p3.html'>3</option>\r\n</select></li>\r\n<li><span class=\"pageinfo\">共 "
       "<strong>3</strong>页<strong>25</strong>条</span></li>\r\n"},
  };
  for (const Case& one : cases) {
    ListPaging paging;
    // fileRule "p{page}.html" makes each link p1.html, p2.html and so on.
    paging.pageNo = one.pageNo;
    paging.totalResult = one.total;
    paging.pageSize = one.size;
    paging.fileRule = "p{page}.html";
    EXPECT_EQ(staticPageList(page, paging, one.listSize, one.items), one.want)
        << one.pageNo << " " << one.items;
  }
}

// A single page takes its sgpage row by aid, using the request's column number.
TEST(SinglePage, FieldsOfTheSgpageRowAndItsBodyMadeFirst) {
  SiteData site = smallSite();
  site.setTable(table("sgpage", {"aid", "title", "ismake", "likeid", "body"},
                      {{"1", "About", "0", "x", "{dede:field.title/}"},
                       {"2", "Contact", "1", "x", "[{dede:field.typeid/}]"}}));
  const std::string tpl = "{dede:field.title/}:{dede:field.body/}";
  // With ismake "0", the body is printed as stored, its tag not run.
  EXPECT_EQ(make(site, PageKind::single, 1, 1, tpl).page, "About:{dede:field.title/}");
  // With ismake "1", the body's tags run before the page's, and field.typeid gives 0 here.
  EXPECT_EQ(make(site, PageKind::single, 2, 1, tpl).page, "Contact:[0]");
  // No sgpage row has aid 3.
  EXPECT_THROW(make(site, PageKind::single, 3, 1, tpl), PageError);
}

}  // namespace
}  // namespace tagwright::preview
