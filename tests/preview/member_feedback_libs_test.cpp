// memberlist, feedback, adminname and qrcode on small sites: the rows the
// CMS's SELECTs pick and how each library fills its fields. The memberlist
// and feedback pages are the CMS's own output (V5.7.88, PHP 8.2) on the same
// rows; the stock sample site has no member the CMS lists, so its golden
// page shows none.
#include <gtest/gtest.h>

#include <string>

#include "preview/preview_engine.h"

namespace tagwright::preview {
namespace {

SiteData fixture() {
  SiteData site;
  site.settings = {{"cfg_cmspath", ""},          {"cfg_cmsurl", ""},
                   {"cfg_df_style", "default"},  {"cfg_phpurl", "/plus"},
                   {"cfg_plus_dir", "/plus"},    {"cfg_basehost", "http://s.example"},
                   {"cfg_memberurl", "/member"}, {"cfg_df_dutyadmin", "editor"},
                   {"cfg_soft_lang", "utf-8"}};
  Table member{"member",
               {"mid", "userid", "uname", "sex", "matt", "spacesta", "logintime", "scores", "face"},
               {}};
  member.rows = {{"1", "root", "站长", "男", "10", "0", "900", "9", ""},
                 {"2", "amy", "艾米", "女", "0", "0", "300", "50", ""},
                 {"3", "bob", "鲍勃", "男", "1", "0", "700", "20", "/u/b.png"},
                 {"4", "cat", "凯特", "保密", "0", "-1", "800", "70", ""},
                 {"5", "dan", "丹", "男", "1", "2", "100", "80", ""}};
  site.setTable(member);
  Table space{"member_space", {"mid", "spacename", "sign"}, {}};
  space.rows = {{"2", "艾米的空间", "签名"}, {"3", "", "x"}};
  site.setTable(space);
  Table feedback{"feedback", {"id", "aid", "username", "arctitle", "ischeck", "msg"}, {}};
  feedback.rows = {
      {"1", "7", "guest", "第一篇文章的标题", "1", "<b>好</b>{quote}引用{/quote}&lt;br/&gt;文"},
      {"2", "8", "", "二", "1", "他说\"对\"\r\n'是'"},
      {"3", "9", "zed", "三", "0", "未审"}};
  site.setTable(feedback);
  return site;
}

std::string home(const std::string& text, PageReport* report = nullptr) {
  PreviewRequest request;
  request.templatePath = "home.htm";
  request.templateBytes = text;
  PreviewPage page = makePage(request, fixture(), EngineOptions{});
  if (report) *report = page.report;
  return page.page;
}

TEST(MemberFeedbackLibraries, RowsAndFieldsAsTheLibrariesMakeThem) {
  struct Case {
    const char* tpl;
    const char* expected;
  } const cases[] = {
      // Open spaces of non-administrators, newest login first; a member
      // without a space row has no spacename (the last row's stays), a
      // member without a face gets one by sex.
      {"{dede:memberlist}[field:uname/]|[field:face/]|[field:spacename/]|[field:spaceurl/];"
       "{/dede:memberlist}",
       "鲍勃|/u/b.png||http://s.example/member/index.php?uid=bob;"
       "艾米|/member/templets/images/dfgirl.png|艾米的空间|http://s.example/member/index.php?uid=amy;"
       "丹|/member/templets/images/dfboy.png|艾米的空间|http://s.example/member/index.php?uid=dan;"},
      {"{dede:memberlist orderby='scores' iscommend='1' row='1'}[field:userid/]{/dede:memberlist}",
       "dan"},
      // Newest checked comments; an empty username keeps the last row's,
      // msg loses tags and entities (Html2Text), {quote} blocks, quotes and line breaks.
      {"{dede:feedback titlelen='6' infolen='30'}[field:username/]:[field:title/]:[field:msg/]:"
       "[field:aid/];{/dede:feedback}",
       ":二:他说对是:8;guest:第一篇: 好 br/文:7;"},
      {"{dede:feedback row='1' infolen='3'}[field:msg/]{/dede:feedback}", "他说"},
      {"{dede:adminname/}", "editor"},
      {"{dede:qrcode/}{dede:qrcode/}{dede:global.qrcode_id/}",
       "  <a href='http://2v.dedecms.com/' id='__dedeqrcode_1'>织梦二维码生成器</a>\r\n"
       "  <script type=\"text/javascript\">\r\n  \tvar __dedeqrcode_id=1;\r\n"
       "  \tvar __dedeqrcode_aid=0;\r\n  \tvar __dedeqrcode_type='index';\r\n"
       "  \tvar __dedeqrcode_dir='/plus';\r\n  </script>\r\n"
       "  <script language=\"javascript\" type=\"text/javascript\" "
       "src=\"/plus/img/qrcode.js\"></script>"
       "  <a href='http://2v.dedecms.com/' id='__dedeqrcode_2'>织梦二维码生成器</a>\r\n"
       "  <script type=\"text/javascript\">\r\n  \tvar __dedeqrcode_id=2;\r\n"
       "  \tvar __dedeqrcode_aid=0;\r\n  \tvar __dedeqrcode_type='index';\r\n"
       "  \tvar __dedeqrcode_dir='/plus';\r\n  </script>\r\n"
       "  <script language=\"javascript\" type=\"text/javascript\" "
       "src=\"/plus/img/qrcode.js\"></script>3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(home(c.tpl), c.expected) << c.tpl;
  }
}

TEST(MemberFeedbackLibraries, AMemberListTheCmsCannotSelectIsMarked) {
  PageReport report;
  const std::string page = home("{dede:memberlist orderby='nosuch'/}", &report);
  EXPECT_NE(page.find("<!-- tagwright: not rendered:"), std::string::npos);
}

}  // namespace
}  // namespace tagwright::preview
