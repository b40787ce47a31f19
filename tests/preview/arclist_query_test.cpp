/*
 * Checks archive-list selection against an in-memory site with a column tree and five archives.
 * fixture builds the arctype and archives tables. ids runs selectArclist, requires an empty error
 * and maps the returned row indices to archive ids. base widens the limit to ten rows so nothing
 * is cut by default. Each condition case starts from base and sets one field, so its expected ids
 * show that field's effect alone.
 */
#include "preview/arclist_query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tagwright::preview {
namespace {

// Columns 1 > 2 > 3 and 4 alone; 7 and 8 each other's parent.
SiteData fixture() {
  SiteData site;
  Table& types = site.ensureTable("arctype", {"id", "reid"});
  // reid is the parent column: 2 is under 1, 3 is under 2, and 0 marks a top column.
  types.rows = {{"1", "0"}, {"2", "1"}, {"3", "2"}, {"4", "0"}, {"7", "8"}, {"8", "7"}};
  Table& arcs = site.ensureTable("archives", {"id", "typeid", "flag", "channel", "senddate", "mid",
                                              "title", "keywords", "arcrank", "sortrank", "click"});
  arcs.rows = {
      // id typeid flag   ch  senddate mid title       keywords  rank  sortrank click
      {"1", "1", "h,c", "1", "1000", "1", "Alpha", "red", "0", "100", "9"},
      {"2", "2", "c,p", "1", "2000", "2", "Beta", "blue", "0", "300", "10"},
      {"3", "3", "p", "2", "3000", "1", "Gamma", "red,blue", "0", "200", "9"},
      {"4", "4", "", "1", "4000", "1", "Delta", "", "-1", "400", "50"},
      {"5", "4", "b,h", "2", "5000", "2", "Epsilon", "green", "0", "50", "2"},
  };
  return site;
}

std::vector<std::string> ids(const SiteData& site, const ArclistQuery& query) {
  const ArclistSelection got = selectArclist(site, query);
  EXPECT_EQ(got.error, "");
  std::vector<std::string> out;
  for (std::size_t r : got.rows) out.push_back(site.table("archives")->rows[r][0]);
  return out;
}

using Ids = std::vector<std::string>;

ArclistQuery base() {
  ArclistQuery q;
  q.limit = "0,10";
  return q;
}

TEST(ArclistQuery, SonIdsWalkTheTreeOnceAndTakeAListAsItIs) {
  const SiteData site = fixture();
  // Sorting makes the checks independent of the order in which sonIds returns ids.
  auto sorted = [](IdList list) {
    std::sort(list.items.begin(), list.items.end());
    return list.items;
  };
  EXPECT_EQ(sorted(sonIds(site, "1")), (Ids{"1", "2", "3"}));
  EXPECT_EQ(sorted(sonIds(site, "3")), (Ids{"3"}));
  EXPECT_EQ(sorted(sonIds(site, "9")), (Ids{"9"}));       // no such column: itself
  EXPECT_EQ(sorted(sonIds(site, "7")), (Ids{"7", "8"}));  // a loop ends
  // A list comes back as one item, neither split nor walked.
  EXPECT_EQ(sorted(sonIds(site, "2,4")), (Ids{"2,4"}));
  // The text "00" counts as 0.
  EXPECT_EQ(sorted(sonIds(site, "00")),
            (Ids{"1", "2", "3", "4"}));  // 0: every top column, not itself
}

TEST(ArclistQuery, ConditionsEachNarrowTheRows) {
  const SiteData site = fixture();
  struct Case {
    const char* what;
    void (*set)(ArclistQuery&);
    Ids expected;
  };
  // Row 4 has arcrank -1 and drops out; the rest, by sortrank 300, 200, 100 and 50, give 2, 3, 1,
  // 5.
  const Case cases[] = {
      {"default: arcrank > -1, sortrank desc", [](ArclistQuery&) {}, {"2", "3", "1", "5"}},
      {"all flags must be set",
       [](ArclistQuery& q) {
         q.flags = {"c", "p"};
       },
       {"2"}},
      {"flag text is not trimmed", [](ArclistQuery& q) { q.flags = {" c"}; }, {}},
      {"flag letters ignore case", [](ArclistQuery& q) { q.flags = {"H"}; }, {"1", "5"}},
      {"noflag drops each",
       [](ArclistQuery& q) {
         q.noFlags = {"h", "p"};
       },
       {}},
      {"noflag one", [](ArclistQuery& q) { q.noFlags = {"c"}; }, {"3", "5"}},
      {"typeid list",
       [](ArclistQuery& q) {
         q.byType = true;
         // The space in " 3" is tolerated, and type 1 does not pull in its child type 2 here; 3
         // precedes 1 by sortrank.
         q.typeIds.items = {"1", " 3"};
       },
       {"3", "1"}},
      {"notypeid",
       [](ArclistQuery& q) {
         q.byNotType = true;
         q.notTypeIds.items = {"4"};
       },
       {"2", "3", "1"}},
      {"channel as a number",
       [](ArclistQuery& q) {
         q.byChannel = true;
         // The channel text "2abc" reads as 2, matching rows 3 and 5.
         q.channel = "2abc";
       },
       {"3", "5"}},
      {"senddate after",
       [](ArclistQuery& q) {
         q.bySendDate = true;
         // The date must be strictly after: row 2, at exactly 2000, is left out.
         q.sentAfter = 2000;
       },
       {"3", "5"}},
      {"writer",
       [](ArclistQuery& q) {
         q.byWriter = true;
         q.writer = "2";
       },
       {"2", "5"}},
      {"keyword alternatives over title and keywords",
       [](ArclistQuery& q) {
         q.byKeyword = true;
         // Alternatives split on '|' and match in title or keywords without regard to case: green
         // is in row 5's keywords, and alp is in Alpha.
         q.keyword = "GREEN|alp";
       },
       {"1", "5"}},
      {"limit offset and count", [](ArclistQuery& q) { q.limit = " 1 , 2"; }, {"3", "1"}},
      {"limit count alone", [](ArclistQuery& q) { q.limit = "1"; }, {"2"}},
      {"idlist: no arcrank, no limit, still ordered",
       [](ArclistQuery& q) {
         // With an id list, row 4 returns despite arcrank -1, and the empty limit cuts nothing.
         q.byIdList = true;
         q.idList.items = {"4", "1"};
         q.limit = "";
       },
       {"4", "1"}},
  };
  for (const Case& c : cases) {
    ArclistQuery q = base();
    c.set(q);
    EXPECT_EQ(ids(site, q), c.expected) << c.what;
  }
}

TEST(ArclistQuery, OrderComparesNumbersAndKeepsTiesInTableOrder) {
  const SiteData site = fixture();
  ArclistQuery q = base();
  // The order word ignores case; HOT sorts by click, and row 4's 50 clicks never show because
  // arcrank excludes it.
  q.order = arclistOrder("HOT");
  EXPECT_EQ(ids(site, q), (Ids{"2", "1", "3", "5"}));  // 10 before 9, the two 9s as stored
  q.descending = false;
  // Ascending still keeps rows 1 and 3 in table order, so ties stay stable both ways.
  EXPECT_EQ(ids(site, q), (Ids{"5", "1", "3", "2"}));
  q.order = arclistOrder("near");
  q.nearId = 3;
  q.descending = true;  // near has no direction
  EXPECT_EQ(ids(site, q), (Ids{"3", "2", "1", "5"}));
  q.order = arclistOrder("senddate");  // unknown words sort by sortrank
  EXPECT_EQ(q.order, ArclistOrder::sortrank);
  EXPECT_EQ(arclistOrder("pubdate"), ArclistOrder::sortrank);
  EXPECT_EQ(arclistOrder("Rand"), ArclistOrder::rand);
}

// A limit count that is not a number, or an IN list with an empty item, sets error instead of
// giving rows. A site with no tables gives no rows.
TEST(ArclistQuery, TextTheDatabaseRefusesIsAnError) {
  const SiteData site = fixture();
  ArclistQuery q = base();
  q.limit = "0,abc";
  EXPECT_NE(selectArclist(site, q).error, "");
  q = base();
  q.byType = true;
  q.typeIds.items = {"1", ""};  // "IN (1,)"
  EXPECT_NE(selectArclist(site, q).error, "");
  EXPECT_EQ(selectArclist(SiteData(), base()).rows.size(), 0u);
}

TEST(ArclistQuery, FindInSetAndNumbers) {
  // Only whole comma-separated items match; an empty needle matches an empty item but not an empty
  // set.
  EXPECT_TRUE(findInSet("c", "h,c,p"));
  EXPECT_FALSE(findInSet("c", "ch"));
  EXPECT_FALSE(findInSet("", ""));
  EXPECT_TRUE(findInSet("", "h,,p"));
  // sqlNumber reads the numeric prefix after leading spaces, exponent included, giving 0 when
  // there is none. sqlNumberLiteral needs the whole text, apart from surrounding spaces, to be a
  // number.
  EXPECT_EQ(sqlNumber(" 12abc"), 12);
  EXPECT_EQ(sqlNumber("x"), 0);
  EXPECT_EQ(sqlNumber("-1.5e1"), -15);
  EXPECT_TRUE(sqlNumberLiteral(" 3 "));
  EXPECT_TRUE(sqlNumberLiteral("-3"));
  EXPECT_FALSE(sqlNumberLiteral("3a"));
  EXPECT_FALSE(sqlNumberLiteral(""));
}

}  // namespace
}  // namespace tagwright::preview
