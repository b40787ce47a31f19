// Page 首页标签, group 头尾标签: the site-wide tags written into headFootEdit.
#pragma once

#include <string_view>

#include "snippets/catalogue.h"

namespace tagwright::snippet_pages {

// Seven entries, not sorted by control number (单选框4 comes before 单选框3). allSnippets lists this
// page first and keeps this order. findSnippet and snippetCaption match by radio name and return
// the first hit, so the order only matters when a name repeats.
inline constexpr Snippet kHomeSnippets[] = {
    // 头尾标签
    {"单选框1", "网站名称", SnippetBox::headFootEdit, "{dede:global.cfg_webname/}"},
    {"单选框2", "默认关键字", SnippetBox::headFootEdit, "{dede:global.cfg_keywords/}"},
    {"单选框4", "网站版权", SnippetBox::headFootEdit, "{dede:global.cfg_powerby/}"},
    {"单选框3", "友情链接", SnippetBox::headFootEdit, "{dede:flink row='24'/}"},
    {"单选框5", "网站地址", SnippetBox::headFootEdit, "{dede:global.cfg_cmsurl/}"},
    {"单选框6", "网站描述", SnippetBox::headFootEdit, "{dede:global.cfg_description/}"},
    {"单选框7", "网站备案号", SnippetBox::headFootEdit, "{dede:global.cfg_beian/}"},
};

}  // namespace tagwright::snippet_pages
