// The built-in sample site: a default V5.7.88 install with content of its
// own, for previews made without a site's dump.
//
//   columns (arctype; channel 1 articles unless said)
//     4 技术教程   top, list         children 6 标签详解 (dynamic list, isdefault -1),
//                                             5 模板入门
//     1 新闻中心   top, list         children 3 行业资讯 (isdefault 0: list_3_1.html),
//                                             2 公司动态, 11 内部通知 (hidden)
//     7 图片展示   top, cover (ispart 1, channel 2)
//                                    children 8 作品欣赏, 9 活动花絮 (channel 2 lists)
//     10 官方论坛  top, external link (ispart 2)
//   (listed in their sortrank order: 4 before 1, 3 before 2, 6 before 5)
//   articles 1-40: ids 5, 10, ..., 40 are image sets (channel 2, addonimages);
//     3 is paged (three pages, "#p#分页标题#e#"); 12 jumps (flag j, ismake -1);
//     17 awaits review (arcrank -1); 21 has its own file name; 24 is in the
//     hidden column; 7 and 26 are pinned (sortrank past pubdate).
//   single pages (sgpage) 1 关于我们, 2 联系方式 (ismake 1: its body holds a tag).
//   tags 1-10 (tag k on k articles), 5 links, mytag "sitenotice", myad
//   "banner", 6 search words, 3 comments on article 1, member 1.
// No two rows tie in a column a tag sorts by.
#pragma once

#include "preview/site_data.h"
#include "preview/site_settings.h"

namespace tagwright::preview {

SiteData sampleSite();

}  // namespace tagwright::preview
