/*
 * Checks SiteData's tables by name: asking ensureTable again returns the same table, value()
 * answers an unknown column or row with an empty string, and setTable replaces a same-named table.
 */
#include "preview/site_data.h"

#include <gtest/gtest.h>

namespace tagwright::preview {
namespace {

TEST(SiteData, TablesByNameAndValuesByColumn) {
  SiteData site;
  Table& arctype = site.ensureTable("arctype", {"id", "typename"});
  arctype.addRow() = {"1", "News"};
  arctype.addRow() = {"2", "Tech"};
  EXPECT_EQ(&arctype, &site.ensureTable("arctype", {"other"}));  // kept, not remade
  ASSERT_NE(site.table("arctype"), nullptr);
  EXPECT_EQ(site.table("archives"), nullptr);
  EXPECT_EQ(arctype.value(1, "typename"), "Tech");
  EXPECT_EQ(arctype.value(1, "nosuch"), "");
  EXPECT_EQ(arctype.value(5, "id"), "");
  EXPECT_EQ(rowFields(arctype, 0).at("typename"), "News");

  // One row, one column: the size checks below show the old table was replaced, not merged.
  Table replacement{"arctype", {"id"}, {{"9"}}};
  site.setTable(replacement);
  EXPECT_EQ(site.table("arctype")->rows.size(), 1u);
  EXPECT_EQ(site.tables().size(), 1u);
}

}  // namespace
}  // namespace tagwright::preview
