// Archives::ReplaceKeyword on a small keywords table; the expected texts
// were recorded from the CMS's function under PHP 8.2.
#include "preview/article_keywords.h"

#include <gtest/gtest.h>

namespace tagwright::preview {
namespace {

SiteData keywordSite() {
  SiteData site;
  Table& t = site.ensureTable("keywords", {"aid", "keyword", "rank", "sta", "rpurl"});
  // Keywords 1 and 2 share rank 30, and 2 is longer. Keyword 3 has padding in its text and
  // address, which the output trims. Keyword 4 has sta 0 and keyword 5 an empty address, so
  // neither ever links. Keywords 6 and 7 differ only in case, and 6 ranks higher.
  const std::vector<std::vector<std::string>> rows = {{"1", "织梦", "30", "1", "http://e.com/d/"},
                                                      {"2", "织梦CMS", "30", "1", "/cms/"},
                                                      {"3", " Blank ", "5", "1", " /b/ "},
                                                      {"4", "缓存", "40", "0", "/c/"},
                                                      {"5", "模板", "50", "1", ""},
                                                      {"6", "dede", "10", "1", "/first/"},
                                                      {"7", "DEDE", "8", "1", "/second/"}};
  for (const auto& row : rows) t.addRow() = row;
  return site;
}

// Rank first, the longer keyword first among equal ranks, links set aside
// (even <abbr>...</a>), a later keyword matching inside an earlier link's
// target='_blank', sta 0 and an empty address skipped, cfg_replace_num 2
// against 0 (every place).
TEST(ArticleKeywords, LinksAsTheCmsPutsThem) {
  struct Case {
    std::string num;
    std::string body;
    std::string want;
  };
  // With num 2, keyword 1 links only its first two plain occurrences and the third stays text.
  // Keyword 3 then matches blank inside earlier links' target attributes, also stopping after two,
  // while num 0 rewrites every occurrence. A match is written with the keyword's stored spelling,
  // so DeDe becomes dede. In the malformed-anchor cases only the occurrence after the last </a>
  // links, unless no </a> follows at all.
  const Case cases[] = {
      {"2", "<p>织梦CMS 与织梦、织梦和织梦</p><A class=x href='/y'>织梦</a> dede 模板 缓存",
       "<p><a href='/cms/' target='_<a href='/b/' target='_blank'><u>Blank</u></a>'><u>织梦CMS</u></a> 与<a href='http://e.com/d/' target='_<a href='/b/' target='_blank'><u>Blank</u></a>'><u>织梦</u></a>、<a href='http://e.com/d/' target='_blank'><u>织梦</u></a>和织梦</p><A class=x href='/y'>织梦</a> <a href='/first/' target='_blank'><u>dede</u></a> 模板 缓存"},
      {"2", "<a href='/z'>x</a><a href='/z'>x</a>织梦 <abbr>dede</abbr></a> tail dedE",
       "<a href='/z'>x</a><a href='/z'>x</a><a href='http://e.com/d/' target='_<a href='/b/' target='_blank'><u>Blank</u></a>'><u>织梦</u></a> <abbr>dede</abbr></a> tail <a href='/first/' target='_<a href='/b/' target='_blank'><u>Blank</u></a>'><u>dede</u></a>"},
      {"2", "no links at all", "no links at all"},
      {"0", "<p>织梦CMS 与织梦、织梦和织梦</p><A class=x href='/y'>织梦</a> dede 模板 缓存",
       "<p><a href='/cms/' target='_<a href='/b/' target='_blank'><u>Blank</u></a>'><u>织梦CMS</u></a> 与<a href='http://e.com/d/' target='_<a href='/b/' target='_blank'><u>Blank</u></a>'><u>织梦</u></a>、<a href='http://e.com/d/' target='_<a href='/b/' target='_blank'><u>Blank</u></a>'><u>织梦</u></a>和<a href='http://e.com/d/' target='_<a href='/b/' target='_blank'><u>Blank</u></a>'><u>织梦</u></a></p><A class=x href='/y'>织梦</a> <a href='/first/' target='_<a href='/b/' target='_blank'><u>Blank</u></a>'><u>dede</u></a> 模板 缓存"},
      {"0", "<a href='/z'>x</a><a href='/z'>x</a>织梦 <abbr>dede</abbr></a> tail dedE",
       "<a href='/z'>x</a><a href='/z'>x</a><a href='http://e.com/d/' target='_<a href='/b/' target='_blank'><u>Blank</u></a>'><u>织梦</u></a> <abbr>dede</abbr></a> tail <a href='/first/' target='_<a href='/b/' target='_blank'><u>Blank</u></a>'><u>dede</u></a>"},
      {"0", "no links at all", "no links at all"},
      {"2", "<a</a>织梦</a>织梦",
       "<a</a>织梦</a><a href='http://e.com/d/' target='_<a href='/b/' target='_blank'><u>Blank</u></a>'><u>织梦</u></a>"},
      {"2", "<a>织梦 no close 织梦",
       "<a><a href='http://e.com/d/' target='_<a href='/b/' target='_blank'><u>Blank</u></a>'><u>织梦</u></a> no close <a href='http://e.com/d/' target='_<a href='/b/' target='_blank'><u>Blank</u></a>'><u>织梦</u></a>"},
      {"2", "<a><a>织梦</a></a>织梦",
       "<a><a>织梦</a></a><a href='http://e.com/d/' target='_<a href='/b/' target='_blank'><u>Blank</u></a>'><u>织梦</u></a>"},
      {"2", "<A HREF=x>织梦</A>DeDe",
       "<A HREF=x>织梦</A><a href='/first/' target='_<a href='/b/' target='_blank'><u>Blank</u></a>'><u>dede</u></a>"},
  };
  const SiteData site = keywordSite();
  for (const Case& c : cases) {
    // why stays empty for every case here, so no keyword in this table is reported.
    const KeywordLinks links = replaceKeywordLinks(site, c.num, c.body);
    EXPECT_EQ(links.why, "") << c.body;
    EXPECT_EQ(links.body, c.want) << c.num << " " << c.body;
  }
}

TEST(ArticleKeywords, PatternKeywordsAreReported) {
  SiteData site = keywordSite();
  site.table("keywords")->addRow() = {"8", "a.b", "1", "1", "/p/"};
  // Under num 2 a keyword containing '.' is not applied but reported through why.
  EXPECT_NE(replaceKeywordLinks(site, "2", "a.b").why, "");
  // str_ireplace takes it as plain text.
  const KeywordLinks plain = replaceKeywordLinks(site, "0", "xa.b");
  EXPECT_EQ(plain.why, "");
  // Keyword 8 has the lowest rank, yet it is the only keyword in the text, so it links.
  EXPECT_EQ(plain.body, "x<a href='/p/' target='_blank'><u>a.b</u></a>");
  // A site without the table keeps the text.
  EXPECT_EQ(replaceKeywordLinks(SiteData(), "2", "<a>dede</a>").body, "<a>dede</a>");
}

}  // namespace
}  // namespace tagwright::preview
