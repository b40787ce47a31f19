/*
 * Holds the tab captions and drop-down items that the builder forms show, in list order.
 */
#include "core/form_texts.h"

namespace tagwright {

const char* const kPageCaptions[7] = {
    "首页标签", "列表标签", "内容标签", "幻灯片", "自定义字段", "SQL调用整理", "联系作者",
};

const char* const kNavTypeItems[3] = {"顶级栏目", "同级栏目", "下级栏目"};
const char* const kArcFlagItems[5] = {"无属性", "头条", "推荐", "幻灯", "图片"};
const char* const kArcChannelItems[4] = {"全部", "文章", "图集", "软件"};
const char* const kArcOrderItems[5] = {"发布时间", "录入时间", "点击排列", "最后评论", "随机排列"};
// Nine items, as many as kArcDateStyleValues holds, so each pick's index has a value.
const char* const kArcDateStyleItems[9] = {
    "无属性",         "10-18",       "11-10-18",     "11-10-18 16:00:00",
    "10-18 16:00:00", "10-18 16:00", "11年11月18日", "2011年11月18 16点00分",
    "Mar 30, 2011",
};
const char* const kCustomOrderItems[3] = {"日期排列", "顺序排列", "倒序排列"};

}  // namespace tagwright
