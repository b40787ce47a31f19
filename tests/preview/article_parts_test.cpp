// The article page's parts: the CMS's text helpers, the paging of a split
// field, and the channel model's fields. Expected texts were recorded from
// the CMS's own functions under PHP 8.2.
#include <gtest/gtest.h>

#include "preview/article_channel.h"
#include "preview/article_paging.h"
#include "preview/article_text.h"
#include "preview/page.h"

namespace tagwright::preview {
namespace {

TEST(ArticleText, CnSubstrCutsAsTheCms) {
  struct Case {
    std::string text;
    std::size_t length;
    bool utf8;
    std::string want;
  };
  const Case cases[] = {
      // Whole characters while the text is shorter than length plus the next.
      {"第5篇示例正文。", 7, true, "第5篇示"},
      {"ab第5篇", 3, true, "ab第"},
      // A text that is not UTF-8 gives nothing on a UTF-8 site.
      {"ab\xff\xe7\xac\xac", 3, true, ""},
      {"", 5, true, ""},
      // GBK: a byte above 0x80 starts a pair, never split.
      {"ab\xb5\xda\xce\xe5", 3, false, "ab"},
      {"ab\xb5\xda\xce\xe5", 4, false, "ab\xb5\xda"},
      {"abc", 0, false, "abc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(arctext::cnSubstr(c.text, c.length, 0, c.utf8), c.want) << c.text << " " << c.length;
  }
}

TEST(ArticleText, Html2TextAndHtmlReplace) {
  EXPECT_EQ(arctext::html2Text(
                "<p>A&amp;B</p><style>x</style>\n<SCRIPT>y</script>  C　D<!-- c -->&x&y;z", true),
            " AB C Dy;z");
  EXPECT_EQ(arctext::htmlReplace("a\\'b <b>\"x\"</b> & <style a>q</style>z\n<style>", true),
            "a&#039;b &lt;b&gt;&quot;x&quot;&lt;/b&gt; &amp; z\n&lt;style&gt;");
  EXPECT_EQ(arctext::htmlReplace("bad \xff", true), "");
  EXPECT_EQ(arctext::htmlReplace("gbk \xff", false), "gbk \xff");
}

TEST(ArticlePaging, SplitsPagesAndReadsTitles) {
  // "分页标题#e#" gives the title "分页标题#": cn_substr passes the length
  // by a character, so even " 副标题 #e#" is a title; "#e#" first in a page
  // is no title and stays.
  const ArticlePaging paging = splitPages(
      "<p>one</p>#p#分页标题#e#<p>two</p>#p# 副标题 #e#three#p##e#four#p#Ch 5#e#x#e#five", true);
  ASSERT_EQ(paging.pages.size(), 5u);
  EXPECT_EQ(paging.pages[0], "<p>one</p>");
  EXPECT_EQ(paging.pages[1], "<p>two</p>");
  EXPECT_EQ(paging.pages[2], "three");
  EXPECT_EQ(paging.pages[3], "#e#four");
  EXPECT_EQ(paging.pages[4], "five");  // up to the last #e#
  EXPECT_EQ(paging.titles, (std::vector<std::string>{"分页标题#", "副标题 #", "Ch 5#"}));
  EXPECT_EQ(splitPages("", true).pages.size(), 1u);
}

TEST(ArticlePaging, NamesAndLinksOfStaticPages) {
  SiteData site;
  EngineOptions options;
  PageReport report;
  Page page(site, options, report);
  ArticlePaging paging = splitPages("a#p#t2#e#b#p#t3#e#c", true);
  paging.setNames("/a/tech/2022/0106/5.html", "5");
  EXPECT_EQ(paging.nameFirst, "5");
  EXPECT_EQ(paging.shortName, "html");
  EXPECT_EQ(paging.nameHand, "5");
  EXPECT_EQ(
      pageBreak(page, paging, 2),
      "<li><a>共3页: </a></li><li><a href='5.html'>上一页</a></li><li><a href='5.html'>1</a></li>"
      "<li class=\"thisclass\"><a href='#'>2</a></li><li><a href='5_3.html'>3</a></li>"
      "<li><a href='5_3.html'>下一页</a></li>");
  // The titles are counted from 1 over the pages that have one.
  EXPECT_EQ(pageTitles(page, paging, "link", 2), "<a href='5.html'>t2#</a> \r\n t3# \r\n");
  EXPECT_EQ(pageBreak(page, splitPages("one page", true), 1), "");
  // A name with no first part is the article's id; a '/' in the extension
  // breaks the CMS's pattern.
  ArticlePaging odd;
  odd.setNames("/a/.html", "7");
  EXPECT_EQ(odd.nameFirst, "7");
  odd.setNames("/a/b.c/d", "7");
  EXPECT_EQ(odd.shortName, "c/d");
  EXPECT_EQ(odd.nameHand, "");
}

TEST(ArticleChannel, ReadsTheFieldsetAndMakesFields) {
  SiteData site;
  Table models;
  models.name = "channeltype";
  models.columns = {"id", "addtable", "issystem", "fieldset"};
  models.rows.push_back(
      {"2", "dede_addonimages", "1",
       "<field:pagestyle itemname=\"页面风格\" type=\"number\" default=\"2\" />\\t\\n"
       "<field:imgurls itemname=\"图片集合\" type=\"img\" page=\"split\"/>\\t\\n"
       "<field:intro type=\"text\" default=\"none\"></field:intro>"
       "<field:pagestyle type=\"text\"/><field:after type=\"text\"/>"});
  site.setTable(models);
  const ChannelUnit unit = loadChannelUnit(site, 2);
  EXPECT_EQ(unit.addonTable(site), "addonimages");
  ASSERT_EQ(unit.fields.size(), 3u);  // reading stops at a name seen before
  EXPECT_EQ(unit.fields[0].attribute("itemname"), "页面风格");
  EXPECT_EQ(unit.fields[2].attribute("itemname"), "intro");
  EXPECT_EQ(unit.splitPageField, "imgurls");
  EXPECT_THROW(loadChannelUnit(site, 9), PageError);

  site.settings["cfg_album_width"] = "800";
  EngineOptions options;
  PageReport report;
  Page page(site, options, report);
  EXPECT_EQ(makeField(page, unit, "intro", "", FieldTag{}), "none");
  EXPECT_EQ(makeField(page, unit, "intro", "<b>", FieldTag{}), "&lt;b&gt;");
  EXPECT_EQ(makeField(page, unit, "pagestyle", "3", FieldTag{}), "3");
  // An image set in page style 2: a picture a page.
  const std::string set =
      "{dede:pagestyle maxwidth='600' pagepicnum='12' ddmaxwidth='200' row='3' col='4' value='2'/}"
      "{dede:img ddimg='' text='One' width='900'}/u/1.jpg{/dede:img}"
      "{dede:img text='' width='300'} /u/2.jpg {/dede:img}";
  EXPECT_EQ(
      makeField(page, unit, "imgurls", set, FieldTag{}),
      "  <li>\r\n    <a href='/u/1.jpg' target='_blank'><img src='/u/1.jpg'  width='600'  "
      "border='0'/></a>\r\n    <br />\r\n    <a href='/u/1.jpg' target='_blank'>One</a>\r\n  </li>"
      "#p#分页标题#e#"
      "  <li>\r\n    <a href='/u/2.jpg' target='_blank'><img src='/u/2.jpg'  width='300'  "
      "border='0'/></a>\r\n    <br />\r\n    <a href='/u/2.jpg' target='_blank'></a>\r\n  </li>");
  EXPECT_EQ(makeField(page, unit, "imgurls", "no tags", FieldTag{}), "");
}

}  // namespace
}  // namespace tagwright::preview
