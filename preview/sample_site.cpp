/*
 * Builds the in-memory CMS database that previews render from: the default install's rows, then
 * columns, articles, classified notices, tags, single pages, links, blocks, search words,
 * comments, one member and the changed settings. Each table is filled through TableFiller, which
 * starts every row from the schema's default row, overwrites only the named columns and then hands
 * the finished table to SiteData. Dates, clicks and scores are derived from ids by modular
 * arithmetic, so they are reproducible and mostly distinct. Order matters: addNotices appends to
 * the arctiny table that addArticles already stored, and addSettings runs last.
 */
#include "preview/sample_site.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "preview/cms_schema.h"
#include "preview/default_install.h"

namespace tagwright::preview {

namespace {

// 2021-12-01 00:00:00 in the site's time zone (UTC+8): the first article's
// day. Every date of the sample lies before 2022-02-10 (the clock pages are
// compared at) except the pinned articles' sortrank.
constexpr long long kStart = 1638288000;
// Seconds in a day; every time below is kStart plus whole days and small second offsets.
constexpr long long kDay = 86400;

// Rows of one table, every column its default until set.
class TableFiller {
 public:
  // When the schema does not know the table, defaults_ stays empty; the table itself still comes
  // from emptyCmsTable.
  explicit TableFiller(std::string_view name) : table_(emptyCmsTable(name)) {
    if (const SchemaTable* schema = findCmsTable(name)) defaults_ = schema->defaultRow();
  }
  // The values live to the end of the call's full expression.
  void add(std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
    // Each row starts as a copy of the default row, so any column that is not named keeps its
    // schema default. The reference is only used before the next emplace_back.
    std::vector<std::string>& row = table_.rows.emplace_back(defaults_);
    std::size_t k = 0;
    for (const auto& [column, value] : values) {
      // k is the value's position within this call, which is what indexOf caches on.
      const std::size_t i = indexOf(k++, column);
      // A name the table lacks is skipped rather than failing, so a fact list may name columns
      // that some schemas do not have.
      if (i != kNoColumn) row[i].assign(value.data(), value.size());
    }
  }
  // Moves the table out, so the filler is finished after this call.
  void into(SiteData& site) { site.setTable(std::move(table_)); }

 private:
  // The index of `column`, the k-th of a row's values: rows of one table
  // name their columns in the same order, so the last answer is kept.
  std::size_t indexOf(std::size_t k, std::string_view column) {
    // New positions are filled with an empty name mapped to kNoColumn, so the first real name at
    // that position misses the cache.
    if (k >= lastIndex_.size()) lastIndex_.resize(k + 1, {std::string_view(), kNoColumn});
    // On a miss, the cached pair is replaced. The cached view is compared again on later calls, so
    // column names must outlive the filler; every call in this file passes string literals.
    // Arctype rows name id, reid, topid and so on in the same order every time, so after the first
    // row each lookup hits.
    if (lastIndex_[k].first != column) lastIndex_[k] = {column, table_.column(column)};
    return lastIndex_[k].second;
  }

  Table table_;
  std::vector<std::string> defaults_;
  std::vector<std::pair<std::string_view, std::size_t>> lastIndex_;
};

std::string num(long long value) {
  return std::to_string(value);
}

// "yymmdd" of a time in UTC+8, as upload folders are named.
std::string uploadDay(long long time) {
  // Days to a civil date (Howard Hinnant's algorithm).
  long long z = (time + 8 * 3600) / kDay + 719468;
  // Splits the day count into 400-year eras of 146097 days; doe is the day within its era.
  const long long era = z / 146097;
  const long long doe = z - era * 146097;
  // yoe is the year within the era, corrected for the leap days every 4, 100 and 400 years.
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // mp counts months from March, so February is the last month and its leap day needs no special
  // case.
  const long long mp = (5 * doy + 2) / 153;
  const long long d = doy - (153 * mp + 2) / 5 + 1;
  // Shifts the March-based month back to 1..12. January and February fall in the next civil year,
  // which is why y adds 1 for them.
  const long long m = mp < 10 ? mp + 3 : mp - 9;
  const long long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  const auto two = [](long long v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
  // Each part is zero-padded to two digits, so month 3 becomes "03" and the result always has six
  // characters.
  return two(y % 100) + two(m) + two(d);
}

// ---- columns --------------------------------------------------------------

struct ColumnFacts {
  // reid is the parent column's id (0 at the top) and topid is the top-level ancestor. Because the
  // tree is two levels deep, they are equal in every row below.
  int id, reid, topid, sortrank;
  std::string_view name;
  std::string_view dir;  // under {cmspath}/a; the address of an external link
  // ispart is copied as is and also decides two derived columns in addColumns: 2 keeps dir as a
  // full address in typedir, and only 0 gets issend 1.
  int channel, ispart, isdefault, ishidden;
  std::string_view description, keywords, seotitle;
};

// Five top-level columns (1, 4, 7, 10, 12): two plain content columns with children, an image
// column with ispart 1 and two children, an external link, and column 12 of channel -8. Column 11
// is a hidden child of column 1.
constexpr ColumnFacts kColumns[] = {
    {1, 0, 0, 10, "新闻中心", "xinwenzhongxin", 1, 0, 1, 0, "示例站的新闻与公告", "新闻,公告",
     "新闻中心_知行示例站"},
    {2, 1, 1, 12, "公司动态", "xinwenzhongxin/gongsidongtai", 1, 0, 1, 0, "编辑部与合作伙伴的消息",
     "动态", ""},
    {3, 1, 1, 11, "行业资讯", "xinwenzhongxin/hangyezixun", 1, 0, 0, 0, "建站与内容行业的观察",
     "行业,资讯", ""},
    {4, 0, 0, 5, "技术教程", "jishujiaocheng", 1, 0, 1, 0, "模板制作与标签用法的教程", "教程,模板",
     "织梦模板教程"},
    {5, 4, 4, 21, "模板入门", "jishujiaocheng/mobanrumen", 1, 0, 1, 0, "写给新手的模板课", "入门",
     ""},
    {6, 4, 4, 20, "标签详解", "jishujiaocheng/biaoqianxiangjie", 1, 0, -1, 0,
     "每个标签的属性与例子", "标签", ""},
    {7, 0, 0, 30, "图片展示", "tupianzhanshi", 2, 1, 1, 0, "设计稿与活动照片", "图片,相册", ""},
    {8, 7, 7, 31, "作品欣赏", "tupianzhanshi/zuopinxinshang", 2, 0, 1, 0, "模板设计稿", "作品", ""},
    {9, 7, 7, 32, "活动花絮", "tupianzhanshi/huodonghuaxu", 2, 0, 1, 0, "线下活动的照片", "活动",
     ""},
    {10, 0, 0, 40, "官方论坛", "http://bbs.example.com/", 1, 2, 1, 0, "", "", ""},
    {11, 1, 1, 13, "内部通知", "xinwenzhongxin/neibutongzhi", 1, 0, 1, 1, "编辑部内部通知", "", ""},
    {12, 0, 0, 50, "分类信息", "fenleixinxi", -8, 0, 1, 0, "读者发布的求职、租房与二手信息",
     "分类信息", ""},
};

// Gives the name used in template file names: channel 2 gives image, -8 gives infos, and every
// other value gives article, so column 12 gets list_infos.htm.
std::string_view channelNid(int channel) {
  return channel == 2 ? "image" : channel == -8 ? "infos" : "article";
}

void addColumns(SiteData& site) {
  TableFiller arctype("arctype");
  for (const ColumnFacts& c : kColumns) {
    const std::string nid(channelNid(c.channel));
    // The template columns hold {style}/ as literal text, so column 7 gets tempindex
    // {style}/index_image.htm.
    const std::string style = "{style}/";
    // typedir is prefixed with {cmspath}/a/ unless ispart is 2. For example, column 2 becomes
    // {cmspath}/a/xinwenzhongxin/gongsidongtai, while column 10 keeps its http address.
    arctype.add({
        {"id", num(c.id)},
        {"reid", num(c.reid)},
        {"topid", num(c.topid)},
        {"sortrank", num(c.sortrank)},
        {"typename", std::string(c.name)},
        {"typedir", c.ispart == 2 ? std::string(c.dir) : "{cmspath}/a/" + std::string(c.dir)},
        {"isdefault", num(c.isdefault)},
        {"defaultname", "index.html"},
        {"issend", c.ispart == 0 ? "1" : "0"},
        {"channeltype", num(c.channel)},
        {"ispart", num(c.ispart)},
        {"tempindex", style + "index_" + nid + ".htm"},
        {"templist", style + "list_" + nid + ".htm"},
        {"temparticle", style + "article_" + nid + ".htm"},
        {"namerule", "{typedir}/{Y}/{M}{D}/{aid}.html"},
        {"namerule2", "{typedir}/list_{tid}_{page}.html"},
        {"modname", "default"},
        {"description", std::string(c.description)},
        {"keywords", std::string(c.keywords)},
        {"seotitle", std::string(c.seotitle)},
        {"ishidden", num(c.ishidden)},
        {"crossid", ""},
        {"content", ""},
        {"smalltypes", ""},
    });
  }
  arctype.into(site);
}

// ---- articles -------------------------------------------------------------

struct ArticleFacts {
  // column is the arctype id of the column that holds the article.
  int id, column;
  std::string_view flag;  // in the SET's order c,h,p,f,s,j,a,b
  std::string_view title, shorttitle, color, keywords, description;
};

// Ids 5, 10, ... 40 are in the image columns 8 and 9.
constexpr ArticleFacts kArticles[] = {
    {1, 2, "c,h", "知行示例站新版首页上线", "新版首页上线", "", "首页,改版",
     "经过两个月的打磨，新版首页今天与读者见面，导航与推荐位全部重新设计。"},
    {2, 3, "c,p", "静态页面生成速度实测对比", "", "#FF0000", "静态化,性能",
     "用三种配置分别生成一万篇文档的静态页，记下每一步的耗时。"},
    {3, 5, "a", "从零开始制作一套企业模板", "企业模板入门", "", "模板,入门",
     "分三页讲一套企业站模板从切图到上线的全过程。"},
    {4, 6, "p,f", "arclist 标签的十种常见写法", "", "", "arclist,标签",
     "整理了 arclist 在首页、列表页和内容页中最常见的十种调用方式。"},
    {5, 8, "c,p", "夏日主题模板设计稿", "", "", "设计稿,夏日",
     "一套以浅绿为主色的夏日主题模板，共三张设计稿。"},
    {6, 2, "h", "年度内容合作伙伴招募开始", "", "", "合作,招募",
     "面向个人作者与工作室招募年度内容合作伙伴，报名到月底截止。"},
    {7, 3, "c", "内容管理系统年度行业观察", "", "", "行业,观察",
     "回顾一年来内容管理系统在功能、价格和服务上的变化。"},
    {8, 5, "c,p", "模板文件的目录结构说明", "", "", "模板,目录",
     "default 风格下每个模板文件负责哪一类页面，一张表说清楚。"},
    {9, 6, "p,f", "channel 标签与栏目导航", "", "", "channel,导航",
     "用 channel 标签做一级、二级导航，并给当前栏目加上高亮。"},
    {10, 9, "p", "年终分享会现场照片", "", "", "分享会,照片",
     "年终分享会当天的现场照片，感谢每一位到场的读者。"},
    {11, 1, "s", "新闻中心栏目使用说明", "", "", "新闻,说明",
     "新闻中心下设三个子栏目，本文说明各自收录的内容。"},
    {12, 2, "j", "合作伙伴官网入口", "", "", "合作,官网", "点击标题直接前往合作伙伴的官方网站。"},
    {13, 3, "h,p", "开源建站工具的三种授权方式", "", "#006600", "开源,授权",
     "个人免费、商业授权与订阅服务，三种方式各有适用的场景。"},
    {14, 5, "c", "全局变量在模板中的用法", "", "", "全局变量,模板",
     "站点名称、网址、关键词这些全局设置在模板里怎样取出来。"},
    {15, 8, "p,f", "极简风格博客模板截图", "", "", "博客,极简",
     "黑白两色、大量留白的博客模板，适合个人写作。"},
    {16, 6, "s", "list 与 pagelist 的配合", "", "", "list,分页",
     "列表页里 list 负责内容，pagelist 负责页码，两者缺一不可。"},
    {17, 2, "", "春节值班安排（待审核）", "", "", "值班,春节", "这篇稿件尚未通过审核。"},
    {18, 3, "c", "移动端访问量首次超过电脑端", "", "", "移动端,访问量",
     "统计显示，上个月来自手机的访问第一次超过了电脑。"},
    {19, 4, "b", "技术教程栏目导读", "", "", "教程,导读",
     "技术教程分为模板入门与标签详解两部分，建议按顺序阅读。"},
    {20, 9, "c,p", "编辑部团建活动剪影", "", "", "团建,编辑部",
     "编辑部秋季团建的几张照片，大家玩得很开心。"},
    {21, 5, "p", "如何给文档自定义文件名", "", "", "文件名,文档",
     "在发布文档时填写自定义文件名，生成的网址会更好记。"},
    {22, 6, "h", "field 标签的 function 属性", "", "", "field,function",
     "用 function 属性对字段值再加工，比如截取长度或格式化日期。"},
    {23, 2, "s", "示例站服务器迁移完成", "", "", "服务器,迁移",
     "网站已迁移到新的服务器，访问速度明显提升。"},
    {24, 11, "", "编辑规范更新通知", "", "", "规范,通知",
     "标题长度、配图尺寸与来源标注的要求有所调整。"},
    {25, 8, "p", "电商专题页模板效果图", "", "", "电商,专题",
     "为促销活动准备的专题页模板，包含倒计时与商品橱窗。"},
    {26, 3, "p,f", "网站改版前需要准备的清单", "", "", "改版,清单",
     "改版之前先备份数据、整理栏目、确认网址规则，再动手。"},
    {27, 5, "c,p", "缩略图尺寸的设置方法", "", "", "缩略图,尺寸",
     "在系统设置里调整缩略图的默认宽高，并在模板里按需调用。"},
    {28, 6, "a", "sql 标签的安全用法", "", "", "sql,安全",
     "sql 标签功能强大，但只应读取公开数据，不要拼接访客输入。"},
    {29, 2, "b", "示例站获评年度优秀个人网站", "", "", "获奖,网站",
     "感谢读者一直以来的支持，我们会继续做好内容。"},
    {30, 9, "p,s", "读者见面会花絮", "", "", "见面会,读者", "读者见面会上的问答环节与合影。"},
    {31, 3, "a", "搜索引擎收录规则的新变化", "", "", "搜索引擎,收录",
     "原创内容与页面速度在收录中的权重继续提高。"},
    {32, 5, "", "模板缓存与页面更新的关系", "", "", "缓存,更新",
     "修改模板后页面没有变化，多半是缓存还没有更新。"},
    {33, 6, "c,p", "channelartlist 嵌套调用", "", "", "channelartlist,嵌套",
     "在首页按栏目分块显示最新文档，一个标签就能完成。"},
    {34, 2, "", "关于调整投稿审核时间的说明", "", "", "投稿,审核",
     "自下周起，投稿将在两个工作日内完成审核。"},
    {35, 8, "c,p,f", "深色主题后台界面设计", "", "", "深色,界面",
     "为夜间编辑准备的深色后台界面，降低长时间工作的疲劳。"},
    {36, 3, "s", "内容付费模式的利与弊", "", "", "付费,内容",
     "付费阅读能带来稳定收入，也会让一部分读者流失。"},
    {37, 5, "b", "用 include 标签引入公共头尾", "", "", "include,头尾",
     "把页头和页脚写成单独的文件，所有模板共用一份。"},
    {38, 6, "p", "prenext 上下篇链接的样式", "", "", "prenext,样式",
     "给上一篇、下一篇链接加上样式，并处理没有上下篇的情况。"},
    {39, 1, "c", "新闻中心月度要闻回顾", "", "", "要闻,回顾",
     "一个月来新闻中心最受关注的五篇文章。"},
    {40, 9, "p", "城市摄影大赛获奖作品", "", "", "摄影,比赛", "本届城市摄影大赛的获奖作品选登。"},
};

// Indexed by id % 5 and id % 4 in addArticles, so writer and source cycle independently; article 6
// gets writer 1 and source 2.
constexpr std::string_view kWriters[] = {"编辑部", "张晓", "李明", "王芳", "赵磊"};
constexpr std::string_view kSources[] = {"本站", "原创", "网络整理", "合作媒体"};

// A text each body ends with, in turn; one holds a quote and backslashes.
constexpr std::string_view kBodyEndings[] = {
    "<p>文中的数据均为演示用途，与真实网站无关。</p>",
    "<p>如果你在制作自己的模板，可以先在本地预览，确认无误再上传到服务器。</p>",
    "<p>Tom's 笔记：模板放在 D:\\www\\templets\\default 下即可被系统找到。</p>",
    "<p>更多内容请关注<a href=\"/a/jishujiaocheng/\">技术教程</a>栏目。</p>",
};

// Article 3's body, three pages long.
constexpr std::string_view kPagedBody =
    "<p>第一页：准备工作。先确定页面的栏目结构，再把设计稿切成页头、正文与页脚三部分。</p>"
    "#p#分页标题#e#"
    "<p>第二页：编写模板。把切好的页面改成 index_article.htm 与 list_article.htm，"
    "用织梦的标签取出栏目与文档。</p>"
    "#p#分页标题#e#"
    "<p>第三页：上线检查。生成首页、栏目页与文档页，逐一核对链接与图片。</p>";

// Each article's numbers are permutations of its id modulo 41 (a prime
// larger than the number of articles), so no two articles share one.
long long permuted(int id, int factor) {
  // Because 41 is prime, multiplying ids 1..40 by a factor that is not a multiple of 41 permutes
  // 1..40 and never gives 0. For example, id 3 with factor 17 gives 51 % 41 = 10.
  return (static_cast<long long>(id) * factor) % 41;
}

long long pubdateOf(int id) {
  // Places articles about 1.7 days apart in permuted order, plus up to 6*613 seconds by id % 7.
  // For example, id 3 gives kStart + 10*147600 + 3*613 = kStart + 1477839.
  return kStart + permuted(id, 17) * 147600 + (id % 7) * 613;
}

struct ArticleNumbers {
  long long pubdate, senddate, sortrank, click, goodpost, badpost, scores, lastpost, weight;
};

ArticleNumbers numbersOf(int id) {
  // Value-initialised, so every field starts at 0 before it is set.
  ArticleNumbers n{};
  n.pubdate = pubdateOf(id);
  // Sent a few minutes after publication, later for higher ids; id 3 gives pubdate + 180 + 111.
  n.senddate = n.pubdate + 180 + id * 37;
  // sortrank equals pubdate, so ordering by sortrank follows publication for every article except
  // the two pinned ones.
  n.sortrank = n.pubdate;
  if (id == 7) n.sortrank += 30 * kDay;  // pinned for a month
  if (id == 26) n.sortrank += 7 * kDay;  // pinned for a week
  // permuted is never 0 for ids 1..40, so click is at least 54 and no two articles share a click
  // count.
  n.click = 37 + permuted(id, 23) * 17;
  n.goodpost = permuted(id, 11);
  n.badpost = permuted(id, 7);
  n.scores = permuted(id, 29) * 3;
  n.lastpost = n.senddate + permuted(id, 13) * 97;
  n.weight = permuted(id, 19);
  return n;
}

// Every fifth id is an image set, matching the channel 2 columns 8 and 9 in kArticles.
bool isImageSet(int id) {
  return id % 5 == 0;
}

std::string litpicOf(const ArticleFacts& a, long long pubdate) {
  // Only articles whose flag contains p get a thumbnail; the others get an empty litpic.
  if (a.flag.find('p') == std::string_view::npos) return "";
  const std::string day = uploadDay(pubdate);
  // Image sets add 1A1, so the thumbnail takes the name of their first picture. For example,
  // article 5 gives /uploads/allimg/<day>/5-<day>1A1-lp.jpg.
  return "/uploads/allimg/" + day + "/" + num(a.id) + "-" + day + (isImageSet(a.id) ? "1A1" : "") +
         "-lp.jpg";
}

// The image set's imgurls as album_add.php writes them (page style 2).
std::string imgurlsOf(int id, long long pubdate) {
  // One caption for each of the three pictures, in order.
  static constexpr std::string_view kCaptions[] = {"封面", "细节", "全景"};
  const std::string day = uploadDay(pubdate);
  // The first line repeats the pagestyle, width, picture count and grid values that addArticles
  // also stores in addonimages' own columns; they must agree.
  std::string urls =
      "{dede:pagestyle maxwidth='800' pagepicnum='12' ddmaxwidth='200' row='3' col='4' "
      "value='2'/}\r\n";
  // Three pictures per set, named <id>-<day>1A<k>.jpg, and each line ends in \r\n.
  for (int k = 1; k <= 3; ++k) {
    const std::string image =
        "/uploads/allimg/" + day + "/" + num(id) + "-" + day + "1A" + num(k) + ".jpg";
    urls += "{dede:img ddimg='" + image + "' text='" + std::string(kCaptions[k - 1]) +
            "' width='800' height='600'} " + image + " {/dede:img}\r\n";
  }
  return urls;
}

// Each article gets an archives row and an arctiny row with the same id, typeid, channel, arcrank,
// senddate and sortrank. It also gets one addon row: addonimages for image sets and addonarticle
// for all others.
void addArticles(SiteData& site) {
  TableFiller archives("archives");
  TableFiller arctiny("arctiny");
  TableFiller addonarticle("addonarticle");
  TableFiller addonimages("addonimages");
  for (const ArticleFacts& a : kArticles) {
    const ArticleNumbers n = numbersOf(a.id);
    const bool image = isImageSet(a.id);
    const std::string channel = image ? "2" : "1";
    // Article 17 alone gets arcrank -1; the same value goes to arctiny and taglist.
    const std::string arcrank = a.id == 17 ? "-1" : "0";
    // ismake is -1 for article 12 (the one with the j flag and a redirecturl), 0 for the unchecked
    // article 17, and 1 for every other article.
    const std::string ismake = a.id == 12 ? "-1" : a.id == 17 ? "0" : "1";
    archives.add({
        {"id", num(a.id)},
        {"typeid", num(a.column)},
        {"sortrank", num(n.sortrank)},
        {"flag", std::string(a.flag)},
        {"ismake", ismake},
        {"channel", channel},
        {"arcrank", arcrank},
        {"click", num(n.click)},
        {"title", std::string(a.title)},
        {"shorttitle", std::string(a.shorttitle)},
        {"color", std::string(a.color)},
        {"writer", std::string(kWriters[a.id % 5])},
        {"source", std::string(kSources[a.id % 4])},
        {"litpic", litpicOf(a, n.pubdate)},
        {"pubdate", num(n.pubdate)},
        {"senddate", num(n.senddate)},
        {"mid", "1"},
        {"keywords", std::string(a.keywords)},
        {"lastpost", num(n.lastpost)},
        {"scores", num(n.scores)},
        {"goodpost", num(n.goodpost)},
        {"badpost", num(n.badpost)},
        {"description", std::string(a.description)},
        {"filename", a.id == 21 ? "custom-file-name" : ""},
        {"dutyadmin", "1"},
        {"weight", num(n.weight)},
    });
    // Mirrors the archives row's shared columns, so both tables agree on every article.
    arctiny.add({{"id", num(a.id)},
                 {"typeid", num(a.column)},
                 {"arcrank", arcrank},
                 {"channel", channel},
                 {"senddate", num(n.senddate)},
                 {"sortrank", num(n.sortrank)},
                 {"mid", "1"}});
    // Article 3 gets the three-page body. Every other article wraps its description and adds the
    // ending at index id % 4; for example, id 6 takes ending 2, the one with a quote and
    // backslashes.
    const std::string body =
        a.id == 3 ? std::string(kPagedBody)
                  : "<p>" + std::string(a.description) + "</p>" +
                        std::string(kBodyEndings[static_cast<std::size_t>(a.id) % 4]);
    // Image sets store only their description as body and keep their pictures in imgurls.
    if (image) {
      addonimages.add({{"aid", num(a.id)},
                       {"typeid", num(a.column)},
                       {"pagestyle", "2"},
                       {"maxwidth", "800"},
                       {"imgurls", imgurlsOf(a.id, n.pubdate)},
                       {"row", "3"},
                       {"col", "4"},
                       {"isrm", "1"},
                       {"ddmaxwidth", "200"},
                       {"pagepicnum", "12"},
                       {"userip", "127.0.0.1"},
                       {"body", "<p>" + std::string(a.description) + "</p>"}});
    } else {
      // redirecturl is filled only for article 12, the jump article.
      addonarticle.add({{"aid", num(a.id)},
                        {"typeid", num(a.column)},
                        {"body", body},
                        {"redirecturl", a.id == 12 ? "http://www.example.com/partner/" : ""},
                        {"userip", "127.0.0.1"}});
    }
  }
  archives.into(site);
  arctiny.into(site);
  addonarticle.into(site);
  addonimages.into(site);
  // These addon tables are set with no rows, so the site has every addon table even when it has no
  // content of that kind.
  for (std::string_view empty : {"addonsoft", "addonspec", "addonshop"}) {
    site.setTable(emptyCmsTable(empty));
  }
}

// Classified notices of column 12, a channel of one table (addoninfos) of
// its own; their ids follow the articles' in arctiny.
struct NoticeFacts {
  // Ids continue after the articles' 1..40, since the notices share arctiny with them.
  int id;
  std::string_view flag, title, linkman, tel, body;
  int click;
};

// Notice 46 is the only unchecked one, like article 17 among the articles.
constexpr NoticeFacts kNotices[] = {
    {41, "h", "招聘兼职网页设计师", "刘先生", "010-5550101", "<p>熟悉织梦模板制作者优先。</p>", 57},
    {42, "c,p", "市中心两居室出租", "陈女士", "010-5550102", "<p>近地铁，家电齐全。</p>", 212},
    {43, "", "九成新笔记本电脑转让", "周先生", "010-5550103", "<p>使用一年，配件齐全。</p>", 96},
    {44, "c", "寻找周末摄影搭档", "吴小姐", "010-5550104", "<p>每周六上午在城市公园拍摄。</p>",
     143},
    {45, "p", "承接企业网站建设", "郑工", "010-5550105", "<p>从设计到上线一站完成。</p>", 18},
    {46, "h", "求购二手办公桌椅（待审核）", "孙先生", "010-5550106",
     "<p>这条信息尚未通过审核。</p>", 75},
};

void addNotices(SiteData& site) {
  TableFiller infos("addoninfos");
  // Appends straight to the arctiny table that addArticles stored, so addArticles must run first.
  Table& arctiny = *site.table("arctiny");
  // The schema must know arctiny, since the result is dereferenced directly.
  const std::vector<std::string> tinyDefaults = findCmsTable("arctiny")->defaultRow();
  for (const NoticeFacts& n : kNotices) {
    // Notices are two days apart plus id*331 seconds; for example, 41 gives kStart + 172800 +
    // 13571.
    const long long senddate = kStart + (n.id - 40) * 2 * kDay + n.id * 331;
    const std::string arcrank = n.id == 46 ? "-1" : "0";
    // The thumbnail is only for flags with p, and unlike an article's it has no day suffix in the
    // file name.
    const std::string litpic =
        n.flag.find('p') == std::string_view::npos
            ? ""
            : "/uploads/allimg/" + uploadDay(senddate) + "/" + num(n.id) + "-lp.jpg";
    // lastpost, scores, goodpost and badpost come from simple id arithmetic, and endtime is 30
    // days after senddate.
    infos.add({{"aid", num(n.id)},
               {"typeid", "12"},
               {"channel", "-8"},
               {"arcrank", arcrank},
               {"mid", "1"},
               {"click", num(n.click)},
               {"title", std::string(n.title)},
               {"litpic", litpic},
               {"userip", "127.0.0.1"},
               {"senddate", num(senddate)},
               {"flag", std::string(n.flag)},
               {"lastpost", num(senddate + n.id * 53)},
               {"scores", num(n.id % 7)},
               {"goodpost", num(n.id % 5)},
               {"badpost", num(n.id % 3)},
               {"nativeplace", "0"},
               {"infotype", "0"},
               {"body", std::string(n.body)},
               {"endtime", num(senddate + 30 * kDay)},
               {"tel", std::string(n.tel)},
               {"email", "info" + num(n.id) + "@example.com"},
               {"address", "示例市中心大街" + num(n.id) + "号"},
               {"linkman", std::string(n.linkman)}});
    // Filled by hand because a TableFiller would build a new table instead of adding to this one.
    // Each named column must exist in arctiny, since the index from column() is used directly.
    std::vector<std::string>& tiny = arctiny.rows.emplace_back(tinyDefaults);
    const std::pair<std::string_view, std::string> tinyValues[] = {{"id", num(n.id)},
                                                                   {"typeid", "12"},
                                                                   {"arcrank", arcrank},
                                                                   {"channel", "-8"},
                                                                   {"senddate", num(senddate)},
                                                                   {"sortrank", num(senddate)},
                                                                   {"mid", "1"}};
    // sortrank is the notice's senddate, so notices sort by when they were sent.
    for (const auto& [column, value] : tinyValues) tiny[arctiny.column(column)] = value;
  }
  infos.into(site);
}

// ---- tags -----------------------------------------------------------------

constexpr std::string_view kTags[] = {"模板",   "标签", "织梦", "静态化", "首页",
                                      "缩略图", "分页", "图集", "教程",   "搜索"};

// kArticles is in id order starting at 1, so only ids 1..40 are valid here.
const ArticleFacts& articleOf(int id) {
  return kArticles[id - 1];
}

void addTags(SiteData& site) {
  TableFiller tagindex("tagindex");
  TableFiller taglist("taglist");
  // Tag k has k taglist rows, so total matches the row count.
  for (int k = 1; k <= 10; ++k) {
    const std::string tag(kTags[k - 1]);
    // Tag k is on k articles.
    int firstType = 0;
    for (int j = 0; j < k; ++j) {
      // Spreads the k articles by steps of 11 modulo 40, and ids within one tag differ because 11
      // and 40 share no factor. For example, tag 2 gives (14)%40+1 = 15 and (25)%40+1 = 26.
      const int aid = (k * 7 + j * 11) % 40 + 1;
      const ArticleFacts& a = articleOf(aid);
      // tagindex.typeid is the column of the tag's first article.
      if (j == 0) firstType = a.column;
      taglist.add({{"tid", num(k)},
                   {"aid", num(aid)},
                   {"arcrank", aid == 17 ? "-1" : "0"},
                   {"typeid", num(a.column)},
                   {"tag", tag}});
    }
    // For example, k=4 gives 12 % 11 = 1, so the tag is added at kStart + 3 days + 1 hour.
    const long long added = kStart + ((k * 3) % 11) * 3 * kDay + 3600;
    // count, weekcc and monthcc cycle through values mod 11, so different tags get different
    // numbers.
    tagindex.add({{"id", num(k)},
                  {"tag", tag},
                  {"typeid", num(firstType)},
                  {"count", num(60 + (k * 7 % 11) * 5)},
                  {"total", num(k)},
                  {"weekcc", num(3 + (k * 3 % 11) * 2)},
                  {"monthcc", num(20 + (k * 5 % 11) * 4)},
                  {"weekup", "1643558400"},
                  {"monthup", "1643644800"},
                  {"addtime", num(added)}});
  }
  tagindex.into(site);
  taglist.into(site);
}

// ---- the rest of the site -------------------------------------------------

void addSinglePages(SiteData& site) {
  TableFiller sgpage("sgpage");
  // Page 1 has ismake 0 and page 2 has ismake 1. Page 2's body stores a {dede:global.cfg_webname/}
  // tag as plain text in the data.
  sgpage.add({{"aid", "1"},
              {"title", "关于我们"},
              {"ismake", "0"},
              {"filename", "a/about.html"},
              {"keywords", "关于,示例站"},
              {"template", "{style}/singlepage.htm"},
              {"likeid", "default"},
              {"description", "知行示例站是一个为模板预览准备的演示网站。"},
              {"uptime", num(kStart + 2 * kDay)},
              {"body", "<p>知行示例站创办于二〇二一年，专注于建站与模板制作的分享。</p>"}});
  sgpage.add(
      {{"aid", "2"},
       {"title", "联系方式"},
       {"ismake", "1"},
       {"filename", "a/contact.html"},
       {"keywords", "联系"},
       {"template", "{style}/singlepage.htm"},
       {"likeid", "default"},
       {"description", "编辑部的联系方式。"},
       {"uptime", num(kStart + 3 * kDay)},
       {"body", "<p>投稿与合作请写信给{dede:global.cfg_webname/}编辑部：editor@example.com</p>"}});
  sgpage.into(site);
}

void addLinks(SiteData& site) {
  struct LinkFacts {
    int id, sortrank;
    std::string_view url, name, logo;
    int linkType, ischeck;
  };
  // linkType fills flink.typeid, and ischeck mixes 1 and 2 across the links. dtime spaces the
  // links 1000 seconds apart by id.
  static constexpr LinkFacts kLinks[] = {
      {1, 3, "http://www.example.com/", "示例合作站", "", 1, 2},
      {2, 1, "http://docs.example.org/", "模板文档库", "", 4, 2},
      {3, 5, "http://news.example.net/", "行业新闻网", "", 6, 1},
      {4, 2, "http://design.example.com/", "设计素材站", "/uploads/flink/design.gif", 1, 2},
      {5, 4, "http://forum.example.org/", "站长交流区", "", 7, 1},
  };
  TableFiller flink("flink");
  for (const LinkFacts& l : kLinks) {
    flink.add({{"id", num(l.id)},
               {"sortrank", num(l.sortrank)},
               {"url", std::string(l.url)},
               {"webname", std::string(l.name)},
               {"logo", std::string(l.logo)},
               {"dtime", num(kStart + l.id * 1000)},
               {"typeid", num(l.linkType)},
               {"ischeck", num(l.ischeck)}});
  }
  flink.into(site);
}

void addBlocks(SiteData& site) {
  TableFiller mytag("mytag");
  // Each block table gets one row with an empty expbody.
  mytag.add({{"aid", "1"},
             {"tagname", "sitenotice"},
             {"normbody", "<p>本站所有示例内容仅供模板预览使用。</p>"},
             {"expbody", ""}});
  mytag.into(site);
  TableFiller myad("myad");
  myad.add({{"aid", "1"},
            {"tagname", "banner"},
            {"adname", "顶部横幅"},
            {"normbody",
             "<a href=\"http://www.example.com/\"><img src=\"/uploads/allimg/ad/banner.jpg\" "
             "alt=\"横幅广告\" /></a>"},
            {"expbody", ""}});
  myad.into(site);
  TableFiller keywords("keywords");
  keywords.add({{"aid", "1"},
                {"keyword", "织梦"},
                {"rank", "30"},
                {"sta", "1"},
                {"rpurl", "http://www.example.com/dede/"}});
  keywords.add({{"aid", "2"},
                {"keyword", "缩略图"},
                {"rank", "20"},
                {"sta", "1"},
                {"rpurl", "/a/jishujiaocheng/"}});
  // The third keyword alone has sta 0.
  keywords.add({{"aid", "3"},
                {"keyword", "缓存"},
                {"rank", "10"},
                {"sta", "0"},
                {"rpurl", "/a/jishujiaocheng/"}});
  keywords.into(site);
}

void addSearchWords(SiteData& site) {
  struct WordFacts {
    std::string_view keyword;
    int count, result;
    long long lasttime;
  };
  // The last one was searched more than a year before the clock pages see.
  static constexpr WordFacts kWords[] = {
      {"模板", 88, 12, 1644300000}, {"arclist", 57, 3, 1644200000},
      {"分页", 120, 5, 1644100000}, {"缩略图", 33, 2, 1643900000},
      {"首页", 71, 4, 1643700000},  {"旧版下载", 15, 0, 1600000000},
  };
  TableFiller words("search_keywords");
  // aid counts from 1 in the order of kWords.
  int aid = 0;
  for (const WordFacts& w : kWords) {
    words.add({{"aid", num(++aid)},
               {"keyword", std::string(w.keyword)},
               {"spwords", std::string(w.keyword)},
               {"count", num(w.count)},
               {"result", num(w.result)},
               {"lasttime", num(w.lasttime)}});
  }
  words.into(site);
}

void addFeedback(SiteData& site) {
  TableFiller feedback("feedback");
  const std::string title(articleOf(1).title);
  // Captures feedback and title by reference, so every call must come before feedback.into.
  const auto comment = [&](int id, std::string_view user, int ischeck, int good, int bad,
                           std::string_view message) {
    // All comments are on article 1 in column 2. dtime steps 5400 seconds per id from the
    // article's pubdate.
    feedback.add({{"id", num(id)},
                  {"aid", "1"},
                  {"typeid", "2"},
                  {"username", std::string(user)},
                  {"arctitle", title},
                  {"ip", "192.168.1." + num(20 + id)},
                  {"ischeck", num(ischeck)},
                  {"dtime", num(pubdateOf(1) + id * 5400)},
                  {"good", num(good)},
                  {"bad", num(bad)},
                  {"face", num(id)},
                  {"msg", std::string(message)}});
  };
  comment(1, "小周", 1, 3, 0, "新首页的配色很舒服。");
  comment(2, "阿杰", 1, 1, 2, "导航栏在手机上显示有点挤。");
  // The only unchecked comment (ischeck 0).
  comment(3, "匿名", 0, 0, 1, "这条评论还在等待审核。");
  feedback.into(site);
}

void addMember(SiteData& site) {
  TableFiller member("member");
  // The member's mid 1 matches the mid of every article and notice row above.
  member.add({{"mid", "1"},
              {"userid", "admin"},
              {"pwd", "21232f297a57a5a743894a0e4a801fc3"},
              {"uname", "知行站长"},
              {"sex", "男"},
              {"rank", "100"},
              {"email", "webmaster@example.com"},
              {"scores", "10000"},
              {"matt", "10"},
              {"jointime", num(kStart - 30 * kDay)},
              {"joinip", "127.0.0.1"},
              {"logintime", num(kStart + 60 * kDay)},
              {"loginip", "127.0.0.1"}});
  member.into(site);
  TableFiller person("member_person");
  // member_person and member_space reuse mid 1 and the member's jointime.
  person.add({{"mid", "1"},
              {"sex", "男"},
              {"uname", "知行站长"},
              {"birthday", "1988-06-18"},
              {"uptime", num(kStart - 30 * kDay)}});
  person.into(site);
  TableFiller space("member_space");
  space.add({{"mid", "1"},
             {"spacename", "知行站长的空间"},
             {"spacestyle", "person"},
             {"sign", "分享模板制作的点滴。"},
             {"spacenews", ""}});
  space.into(site);
}

// The settings that differ from a default install, as sysconfig rows.
void addSettings(SiteData& site) {
  struct SettingFacts {
    int aid;
    std::string_view varname, info;
    int groupid;
    std::string_view type, value;
  };
  static constexpr SettingFacts kSettings[] = {
      {7, "cfg_webname", "网站名称", 1, "string", "知行示例站"},
      {710, "cfg_keywords", "站点默认关键字", 1, "string", "模板,标签,建站"},
      {711, "cfg_description", "站点描述", 1, "bstring",
       "知行示例站分享建站经验与织梦模板的制作方法。"},
      {712, "cfg_beian", "网站备案号", 1, "string", "示ICP备20220210号"},
      {28, "cfg_powerby", "网站版权信息", 1, "bstring", "Copyright &copy; 2022 知行示例站"},
  };
  TableFiller sysconfig("sysconfig");
  for (const SettingFacts& s : kSettings) {
    // Only these five settings are stored, in the order of kSettings.
    sysconfig.add({{"aid", num(s.aid)},
                   {"varname", std::string(s.varname)},
                   {"info", std::string(s.info)},
                   {"groupid", num(s.groupid)},
                   {"type", std::string(s.type)},
                   {"value", std::string(s.value)}});
  }
  sysconfig.into(site);
  // Called after the sysconfig table is stored. Because addSettings runs last in buildSampleSite,
  // every other table is already in place.
  refreshSettings(site);
}

SiteData buildSampleSite() {
  SiteData site;
  // The default install's rows come first; each later step sets its own tables.
  addDefaultInstallRows(site);
  addColumns(site);
  addArticles(site);
  // Must follow addArticles, which stores the arctiny table that addNotices appends to.
  addNotices(site);
  addTags(site);
  addSinglePages(site);
  addLinks(site);
  addBlocks(site);
  addSearchWords(site);
  addFeedback(site);
  addMember(site);
  addSettings(site);
  return site;
}

}  // namespace

// No state is kept between calls, so two calls give equal but separate sites.
SiteData sampleSite() {
  // Built for each caller: a process makes one page from it, and building
  // costs about what a copy of a kept one would.
  return buildSampleSite();
}

}  // namespace tagwright::preview
