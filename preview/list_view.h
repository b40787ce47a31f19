// What the CMS's ListView holds for one column's list: the column
// (TypeLink's TypeInfos), its channel (ChannelUnit's ChannelInfos), the
// columns it crosses with, and CountRecord's count and page size; the
// queries it makes over the site's tables.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "preview/page.h"
#include "preview/site_data.h"

namespace tagwright::preview {

struct ListColumn {
  int typeId = 0;
  Row typeInfos;        // the arctype row with ctypename, addtable, issystem
  Row channel;          // the channeltype row
  std::string crossId;  // ListView's CrossID: ids joined by ','
};

// new TypeLink(id) and new ChannelUnit(channeltype): throws PageError when
// the column or its channel does not exist.
ListColumn openColumn(const SiteData& site, int typeId);

// GetSonIds($id, $channel): the column and every column below it whose
// channel is `channel` (0: any), the walk stopping at other channels.
std::set<std::int64_t> sonColumnIds(const SiteData& site, int typeId, std::int64_t channel);

// ListView's crossing columns (arctype.cross 1 by name, 2 by crossid).
std::string crossColumnIds(const SiteData& site, const ListColumn& column);

// The archives a list shows (CountRecord's addSql), as ids in table order,
// over arctiny (or archives when the site has no arctiny).
struct ListFilter {
  std::set<std::int64_t> typeIds;  // typeid IN (...)
  std::string typeId2Like;         // ",T," for CONCAT(',',typeid2,',') LIKE; '' for none
  std::string crossLike;           // ",CROSSID," likewise; '' for none
  bool matches(std::string_view arcrank, std::string_view typeId, std::string_view typeId2) const;
};
ListFilter listFilter(const Page& page, const ListColumn& column);

// The order a list asks for (GetArcList's orderby and orderway).
struct ListOrder {
  std::string column = "sortrank";  // of arc: sortrank, id, click, lastpost, weight
  bool descending = true;
  bool joined = false;  // the one-query form over archives (hot, click, lastpost, weight)
};
// orderby lower-cased; orderway as written. False when the SQL would fail.
bool listOrder(std::string_view orderby, std::string_view orderway, ListOrder& order);

// The count of CountRecord.
std::int64_t countListed(const SiteData& site, const ListFilter& filter);

// GetArcList's query: the archives of rows [start, start+count) of the
// list in its order, each with the column fields the CMS joins.
std::vector<Row> listedRows(const SiteData& site, const ListFilter& filter, const ListOrder& order,
                            std::int64_t start, std::int64_t count);

}  // namespace tagwright::preview
