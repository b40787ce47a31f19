/*
 * Loads the rows a fresh install writes into five CMS tables (arcatt, arcrank, channeltype,
 * flinktype, homepageset) into a SiteData, so the page engine can read them. Each table is a
 * constant two-dimensional array of string_view, one inner array per row, with its column order
 * noted above it. addRows builds an empty table for a name from the CMS schema, fills one added
 * row per inner array and hands the finished table to the site. addDefaultInstallRows makes one
 * addRows call per table. Each call touches only its own table, so the calls can run in any order.
 */
#include "preview/default_install.h"

#include <string_view>

#include "preview/cms_schema.h"

namespace tagwright::preview {

namespace {

// A table's rows as texts in the schema's column order.
template <std::size_t Columns, std::size_t Rows>
void addRows(SiteData& site, std::string_view name, const std::string_view (&rows)[Rows][Columns]) {
  // emptyCmsTable gives the table its columns in the schema's order. The texts of each row are
  // copied by position, so a constant array's column order must match that schema order, not the
  // comment above it.
  Table table = emptyCmsTable(name);
  // Rows and Columns are deduced from the array reference. Adding or removing a row in a constant
  // array needs no other change, and an array with no rows leaves the table empty.
  for (const auto& row : rows) {
    // The cell count of the row comes from the table, not from Columns. The loop below therefore
    // bounds itself by both.
    std::vector<std::string>& added = table.addRow();
    // Copies the first min(Columns, added.size()) texts. For example, if the schema gave arcrank
    // rows five cells, the 7 texts per kArcrank row would lose scores and purviews without any
    // error. Cells beyond Columns keep whatever addRow put there. string_view needs the explicit
    // std::string conversion.
    for (std::size_t i = 0; i < Columns && i < added.size(); ++i) added[i] = std::string(row[i]);
  }
  // The table is fully filled before it is moved into the site, so the site never holds a
  // half-filled default table. `table` must not be used after this line.
  site.setTable(std::move(table));
}

// sortid, att, attname
constexpr std::string_view kArcatt[][3] = {
    {"5", "s", "滚动"}, {"1", "h", "头条"}, {"3", "f", "幻灯"}, {"2", "c", "推荐"},
    {"7", "p", "图片"}, {"8", "j", "跳转"}, {"4", "a", "特荐"}, {"6", "b", "加粗"},
};

// id, rank, membername, adminrank, money, scores, purviews
constexpr std::string_view kArcrank[][7] = {
    {"1", "0", "开放浏览", "5", "0", "0", ""},
    {"2", "-1", "待审核稿件", "0", "0", "0", ""},
    {"3", "10", "注册会员", "5", "0", "100", ""},
    {"4", "50", "中级会员", "5", "300", "200", ""},
    {"5", "100", "高级会员", "5", "800", "500", ""},
    {"6", "20", "低级会员", "5", "0", "500", ""},
    {"7", "150", "给力会员", "5", "1000", "500", ""},
    {"8", "180", "超能会员", "5", "1100", "500", ""},
};

// id, typename
constexpr std::string_view kFlinktype[][2] = {
    {"1", "综合网站"}, {"2", "娱乐类"},   {"3", "教育类"}, {"4", "计算机类"},
    {"5", "电子商务"}, {"6", "网上信息"}, {"7", "论坛类"}, {"8", "其它类型"},
};

// templet, position, showmod
constexpr std::string_view kHomepageset[][3] = {{"default/index.htm", "../index.html", "0"}};

// The channel models, as the installer leaves them (its table names carry
// the site's prefix; fieldset lines end in a tab and a newline).
constexpr std::string_view kChanneltype[][26] = {
    {"1",
     "article",
     "普通文章",
     "dede_archives",
     "dede_addonarticle",
     "article_add.php",
     "content_list.php",
     "article_edit.php",
     "article_add.php",
     "content_list.php",
     "article_edit.php",
     "<field:body itemname=\"文章内容\" autofield=\"0\" notsend=\"0\" type=\"htmltext\" isnull=\"true\" islist=\"1\" default=\"\"  maxlength=\"\" page=\"split\">\t\n</field:body>\t\n",
     "",
     "",
     "1",
     "1",
     "1",
     "-1",
     "",
     "10",
     "0",
     "1",
     "1",
     "标题",
     "0",
     "0"},
    {"2",
     "image",
     "图片集",
     "dede_archives",
     "dede_addonimages",
     "album_add.php",
     "content_i_list.php",
     "album_edit.php",
     "album_add.php",
     "content_list.php",
     "album_edit.php",
     "<field:pagestyle itemname=\"页面风格\" type=\"number\" isnull=\"true\" default=\"2\" rename=\"\" notsend=\"1\" />\t\n<field:imgurls itemname=\"图片集合\" type=\"img\" isnull=\"true\" default=\"\" rename=\"\" page=\"split\"/>\t\n<field:body itemname=\"图集内容\" autofield=\"0\" notsend=\"0\" type=\"htmltext\" isnull=\"true\" islist=\"0\" default=\"\"  maxlength=\"250\" page=\"\"></field:body>",
     "",
     "",
     "1",
     "1",
     "1",
     "-1",
     "",
     "10",
     "0",
     "1",
     "1",
     "标题",
     "0",
     "0"},
    {"3",
     "soft",
     "软件",
     "dede_archives",
     "dede_addonsoft",
     "soft_add.php",
     "content_i_list.php",
     "soft_edit.php",
     "",
     "",
     "",
     "<field:filetype islist=\"1\" itemname=\"文件类型\" type=\"text\" isnull=\"true\" default=\"\" rename=\"\" />\t\n<field:language islist=\"1\" itemname=\"语言\" type=\"text\" isnull=\"true\" default=\"\" rename=\"\" />\t\n<field:softtype islist=\"1\" itemname=\"软件类型\" type=\"text\" isnull=\"true\" default=\"\" rename=\"\" />\t\n<field:accredit islist=\"1\" itemname=\"授权方式\" type=\"text\" isnull=\"true\" default=\"\" rename=\"\" />\t\n<field:os islist=\"1\" itemname=\"操作系统\" type=\"text\" isnull=\"true\" default=\"\" rename=\"\" />\t\n<field:softrank  islist=\"1\" itemname=\"软件等级\" type=\"int\" isnull=\"true\" default=\"3\" rename=\"\" function=\"GetRankStar(@me)\" notsend=\"1\"/>\t\n<field:officialUrl  itemname=\"官方网址\" type=\"text\" isnull=\"true\" default=\"\" rename=\"\" />\t\n<field:officialDemo itemname=\"演示网址\" type=\"text\" isnull=\"true\" default=\"\" rename=\"\" />\t\n<field:softsize  itemname=\"软件大小\" type=\"text\" isnull=\"true\" default=\"\" rename=\"\" />\t\n<field:softlinks  itemname=\"软件地址\" type=\"softlinks\" isnull=\"true\" default=\"\" rename=\"\" />\t\n<field:introduce  itemname=\"详细介绍\" type=\"htmltext\" isnull=\"trnue\" default=\"\" rename=\"\" />\t\n<field:daccess islist=\"1\" itemname=\"下载级别\" type=\"int\" isnull=\"true\" default=\"0\" rename=\"\" function=\"\" notsend=\"1\"/>\t\n<field:needmoney islist=\"1\" itemname=\"需要金币\" type=\"int\" isnull=\"true\" default=\"0\" rename=\"\" function=\"\" notsend=\"1\" />",
     "filetype,language,softtype,os,accredit,softrank",
     "",
     "1",
     "1",
     "1",
     "-1",
     "",
     "10",
     "0",
     "1",
     "1",
     "标题",
     "0",
     "0"},
    {"-1",
     // nid: the CMS's own short name of its special-topic channel (专题)
     "sp"
     "ec",
     "专题", "dede_archives", "dede_addonspec", "spec_add.php", "content_s_list.php",
     "spec_edit.php", "", "", "",
     "<field:note type=\"specialtopic\" isnull=\"true\" default=\"\" rename=\"\"/>", "", "", "1",
     "1", "0", "-1", "", "10", "0", "1", "1", "标题", "0", "0"},
    {"6",
     "shop",
     "商品",
     "dede_archives",
     "dede_addonshop",
     "archives_add.php",
     "content_list.php",
     "archives_edit.php",
     "archives_add.php",
     "content_list.php",
     "archives_edit.php",
     "<field:body itemname=\"详细介绍\" autofield=\"1\" notsend=\"0\" type=\"htmltext\" isnull=\"true\" islist=\"0\" default=\"\"  maxlength=\"\" page=\"split\">\t\n</field:body>\t\n<field:price itemname=\"市场价\" autofield=\"1\" notsend=\"0\" type=\"float\" isnull=\"true\" islist=\"1\" default=\"\"  maxlength=\"\" page=\"\">\t\n</field:price>\t\n<field:trueprice itemname=\"优惠价\" autofield=\"1\" notsend=\"0\" type=\"float\" isnull=\"true\" islist=\"1\" default=\"\"  maxlength=\"\" page=\"\">\t\n</field:trueprice>\t\n<field:brand itemname=\"品牌\" autofield=\"1\" notsend=\"0\" type=\"text\" isnull=\"true\" islist=\"1\" default=\"\"  maxlength=\"250\" page=\"\">\t\n</field:brand>\t\n<field:units itemname=\"计量单位\" autofield=\"1\" notsend=\"0\" type=\"text\" isnull=\"true\" islist=\"1\" default=\"\"  maxlength=\"250\" page=\"\">\t\n</field:units>\t\n\n\t\n\n<field:vocation itemname=\"行业\" autofield=\"1\" notsend=\"0\"type=\"stepselect\" isnull=\"true\" islist=\"0\" default=\"\"  maxlength=\"250\" page=\"\">\t\n</field:vocation>\t\n\n<field:infotype itemname=\"信息类型\" autofield=\"1\" notsend=\"0\" type=\"stepselect\" isnull=\"true\" islist=\"0\" default=\"\"  maxlength=\"250\" page=\"\">\t\n</field:infotype>\t\n\n<field:uptime itemname=\"上架时间\" autofield=\"1\" notsend=\"0\" type=\"datetime\" isnull=\"true\" islist=\"0\" default=\"\"  maxlength=\"250\" page=\"\">\t\n</field:uptime>\t\n",
     "price,trueprice,brand,units",
     "",
     "0",
     "1",
     "1",
     "-1",
     "",
     "10",
     "0",
     "1",
     "1",
     "商品名称",
     "0",
     "0"},
    {"-8",
     "infos",
     "分类信息",
     "dede_archives",
     "dede_addoninfos",
     "archives_sg_add.php",
     "content_sg_list.php",
     "archives_sg_edit.php",
     "archives_sg_add.php",
     "content_sg_list.php",
     "archives_sg_edit.php",
     "<field:channel itemname=\"频道id\" autofield=\"0\" notsend=\"0\" type=\"int\" isnull=\"true\" islist=\"1\" default=\"0\"  maxlength=\"10\" page=\"\"></field:channel>\t\n<field:arcrank itemname=\"浏览权限\" autofield=\"0\" notsend=\"0\" type=\"int\" isnull=\"true\" islist=\"1\" default=\"0\"  maxlength=\"5\" page=\"\"></field:arcrank>\t\n<field:mid itemname=\"会员id\" autofield=\"0\" notsend=\"0\" type=\"int\" isnull=\"true\" islist=\"1\" default=\"0\"  maxlength=\"8\" page=\"\"></field:mid>\t\n<field:click itemname=\"点击\" autofield=\"0\" notsend=\"0\" type=\"int\" isnull=\"true\" islist=\"1\" default=\"0\"  maxlength=\"10\" page=\"\"></field:click>\t\n<field:title itemname=\"标题\" autofield=\"0\" notsend=\"0\" type=\"text\" isnull=\"true\" islist=\"1\" default=\"0\"  maxlength=\"60\" page=\"\"></field:title>\t\n<field:senddate itemname=\"发布时间\" autofield=\"0\" notsend=\"0\" type=\"int\" isnull=\"true\" islist=\"1\" default=\"0\"  maxlength=\"10\" page=\"\"></field:senddate>\t\n<field:flag itemname=\"推荐属性\" autofield=\"0\" notsend=\"0\" type=\"checkbox\" isnull=\"true\" islist=\"1\" default=\"0\"  maxlength=\"10\" page=\"\"></field:flag>\t\n<field:litpic itemname=\"缩略图\" autofield=\"0\" notsend=\"0\" type=\"text\" isnull=\"true\" islist=\"1\" default=\"0\"  maxlength=\"60\" page=\"\"></field:litpic>\t\n<field:userip itemname=\"会员IP\" autofield=\"0\" notsend=\"0\" type=\"text\" isnull=\"true\" islist=\"0\" default=\"0\"  maxlength=\"15\" page=\"\"></field:userip>\t\n<field:lastpost itemname=\"最后评论时间\" autofield=\"0\" notsend=\"0\" type=\"int\" isnull=\"true\" islist=\"1\" default=\"0\"  maxlength=\"10\" page=\"\"></field:lastpost>\t\n<field:scores itemname=\"评论积分\" autofield=\"0\" notsend=\"0\" type=\"int\" isnull=\"true\" islist=\"1\" default=\"0\"  maxlength=\"8\" page=\"\"></field:scores>\t\n<field:goodpost itemname=\"好评数\" autofield=\"0\" notsend=\"0\" type=\"int\" isnull=\"true\" islist=\"1\" default=\"0\"  maxlength=\"8\" page=\"\"></field:goodpost>\t\n<field:badpost itemname=\"差评数\" autofield=\"0\" notsend=\"0\" type=\"int\" isnull=\"true\" islist=\"1\" default=\"0\"  maxlength=\"8\" page=\"\"></field:badpost>\t\n<field:nativeplace itemname=\"地区\" autofield=\"1\" notsend=\"0\" type=\"stepselect\" isnull=\"true\" islist=\"1\" default=\"0\"  maxlength=\"250\" page=\"\">\t\n</field:nativeplace>\t\n<field:infotype itemname=\"信息类型\" autofield=\"1\" notsend=\"0\" type=\"stepselect\" isnull=\"true\" islist=\"1\" default=\"0\"  maxlength=\"250\" page=\"\">\t\n</field:infotype>\t\n<field:body itemname=\"信息内容\" autofield=\"1\" notsend=\"0\" type=\"htmltext\" isnull=\"true\" islist=\"0\" default=\"\"  maxlength=\"250\" page=\"\">\t\n</field:body>\t\n<field:endtime itemname=\"截止日期\" autofield=\"1\" notsend=\"0\" type=\"datetime\" isnull=\"true\" islist=\"1\" default=\"\"  maxlength=\"250\" page=\"\">\t\n</field:endtime>\t\n<field:linkman itemname=\"联系人\" autofield=\"1\" notsend=\"0\" type=\"text\" isnull=\"true\" islist=\"0\" default=\"\"  maxlength=\"50\" page=\"\">\t\n</field:linkman>\t\n<field:tel itemname=\"联系电话\" autofield=\"1\" notsend=\"0\" type=\"text\" isnull=\"true\" islist=\"0\" default=\"\" maxlength=\"50\" page=\"\">\t\n</field:tel>\t\n<field:email itemname=\"电子邮箱\" autofield=\"1\" notsend=\"0\" type=\"text\" isnull=\"true\" islist=\"0\" default=\"\"  maxlength=\"50\" page=\"\">\t\n</field:email>\t\n<field:address itemname=\"地址\" autofield=\"1\" notsend=\"0\" type=\"text\" isnull=\"true\" islist=\"0\" default=\"\"  maxlength=\"100\" page=\"\">\t\n</field:address>\t\n",
     "channel,arcrank,mid,click,title,senddate,flag,litpic,lastpost,scores,goodpost,badpost,nativeplace,infotype,endtime",
     "",
     "-1",
     "1",
     "1",
     "-1",
     "",
     "0",
     "0",
     "0",
     "1",
     "信息标题",
     "0",
     "0"},
};

}  // namespace

// Takes the SiteData by reference and writes all five tables through setTable. What happens to a
// table of the same name already in `site` is decided by SiteData::setTable.
void addDefaultInstallRows(SiteData& site) {
  // Eight flag letters with their sortid. The numeric flag shortcuts in lib_arclist map "1" to h
  // and "3" to f, which match the sortids of those two rows. The type words commend and image
  // there add the c and p flags listed here.
  addRows(site, "arcatt", kArcatt);
  // Eight rank rows: rank 0, rank -1 and six positive levels from 10 to 180. Purviews is empty in
  // every row. All values stay texts, so any numeric reading happens where the table is read.
  addRows(site, "arcrank", kArcrank);
  // Six channel models with 26 columns each, including the negative ids -1 and -8. readCall in
  // lib_arclist forces channelid "-1" for specart, which is the row here with nid "spec". The
  // addtable names carry a fixed prefix. readAddFields strips either "#@__" or the site's own
  // prefix, so these names resolve to an addon table only on a site whose prefix is the one they
  // carry.
  addRows(site, "channeltype", kChanneltype);
  // Eight link kinds keyed by id 1 to 8.
  addRows(site, "flinktype", kFlinktype);
  // One row: the templet default/index.htm, the position ../index.html and showmod "0".
  addRows(site, "homepageset", kHomepageset);
}

}  // namespace tagwright::preview
