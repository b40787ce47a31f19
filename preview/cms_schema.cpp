/*
 * Keeps a fixed copy of the column layouts of the CMS tables the preview models, and turns given
 * values into what such a column would store. Each layout is a namespace-scope constant array of
 * columns, each with a name, kind, default and, for a SET, its members. cmsTables wraps each array
 * in a SchemaTable whose iteration walks the columns in declared order. findCmsTable looks a table
 * up by bare name, and emptyCmsTable builds a Table with those column names. cmsTableNames is a
 * longer list of table names, most of them without a layout here. storedValue sends a text to the
 * integer clamp or the SET filter, or keeps it as text, according to the column's ColumnType.
 */
#include "preview/cms_schema.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace tagwright::preview {

// Exact, case-sensitive match on the name; the first column with that name wins, and nullptr means
// there is no such column. For the tables of cmsTables the pointer refers into a namespace-scope
// array, so it stays valid for the whole run.
const SchemaColumn* SchemaTable::column(std::string_view name) const {
  for (const SchemaColumn& column : *this) {
    if (column.name == name) return &column;
  }
  return nullptr;
}

// Names come out in declared order, the same order defaultRow uses, so index i of one lines up
// with index i of the other.
std::vector<std::string> SchemaTable::columnNames() const {
  std::vector<std::string> names;
  names.reserve(columnCount);
  for (const SchemaColumn& column : *this) names.emplace_back(column.name);
  return names;
}

// Defaults are the texts in the column lists, such as "0" for integers and "" for most text
// columns; no clamping or SET filtering is applied to them.
std::vector<std::string> SchemaTable::defaultRow() const {
  std::vector<std::string> row;
  row.reserve(columnCount);
  for (const SchemaColumn& column : *this) row.emplace_back(column.defaultValue);
  return row;
}

namespace {

// Column kinds: T text (CHAR, VARCHAR, TEXT, ENUM, FLOAT, DATE), Sn / Un a
// signed / unsigned integer of n bytes, kSetType a SET.
constexpr ColumnType T{};
// Each pair gives the integer width in bytes and whether it is unsigned; clampedInteger derives
// the column's range from these two values.
constexpr ColumnType S1{1, false}, U1{1, true}, S2{2, false}, U2{2, true};
constexpr ColumnType S3{3, false}, U3{3, true}, S4{4, false}, U4{4, true};
// A SET carries no integer width; its allowed members come from the column's fourth field.
constexpr ColumnType kSetType{0, false, true};
// The members of the archives and addoninfos flag SETs. storedSet writes stored flags back in this
// order, not in the order they were given.
constexpr std::string_view kFlagMembers = "c,h,p,f,s,j,a,b";

// member_person.language and .nature are SETs of many words; their values
// are kept as given.
constexpr SchemaColumn kAddonarticle[] = {{"aid", U3, "0"},   {"typeid", U2, "0"},
                                          {"body", T, ""},    {"redirecturl", T, ""},
                                          {"templet", T, ""}, {"userip", T, ""}};
// Column order here is the order of columnNames and defaultRow. Layout defaults such as 600, 200
// and 12 are texts and come out unchanged in an empty row.
constexpr SchemaColumn kAddonimages[] = {
    {"aid", U3, "0"},         {"typeid", U2, "0"}, {"pagestyle", S2, "1"},
    {"maxwidth", S2, "600"},  {"imgurls", T, ""},  {"row", S2, "0"},
    {"col", S2, "0"},         {"isrm", S2, "0"},   {"ddmaxwidth", S2, "200"},
    {"pagepicnum", S2, "12"}, {"templet", T, ""},  {"userip", T, ""},
    {"redirecturl", T, ""},   {"body", T, ""}};
// Its userip default is a single blank, not an empty text. Its aid and typeid are 4-byte signed,
// while archives stores id and typeid in narrower unsigned kinds.
constexpr SchemaColumn kAddoninfos[] = {{"aid", S4, "0"},
                                        {"typeid", S4, "0"},
                                        {"channel", S2, "0"},
                                        {"arcrank", S2, "0"},
                                        {"mid", U3, "0"},
                                        {"click", U4, "0"},
                                        {"title", T, ""},
                                        {"litpic", T, ""},
                                        {"userip", T, " "},
                                        {"senddate", S4, "0"},
                                        {"flag", kSetType, "", kFlagMembers},
                                        {"lastpost", U4, "0"},
                                        {"scores", S3, "0"},
                                        {"goodpost", U3, "0"},
                                        {"badpost", U3, "0"},
                                        {"nativeplace", U2, "0"},
                                        {"infotype", T, "0"},
                                        {"body", T, ""},
                                        {"endtime", S4, "0"},
                                        {"tel", T, ""},
                                        {"email", T, ""},
                                        {"address", T, ""},
                                        {"linkman", T, ""}};
// price and trueprice are text columns, so storedValue keeps their values exactly as given, with
// no rounding.
constexpr SchemaColumn kAddonshop[] = {
    {"aid", U3, "0"},      {"typeid", U2, "0"},    {"body", T, ""},      {"price", T, "0"},
    {"trueprice", T, "0"}, {"brand", T, ""},       {"units", T, ""},     {"templet", T, ""},
    {"userip", T, ""},     {"redirecturl", T, ""}, {"vocation", T, "0"}, {"infotype", T, "0"},
    {"uptime", S4, "0"}};
constexpr SchemaColumn kAddonsoft[] = {
    {"aid", U3, "0"},       {"typeid", U2, "0"},     {"filetype", T, ""},    {"language", T, ""},
    {"softtype", T, ""},    {"accredit", T, ""},     {"os", T, ""},          {"softrank", U3, "0"},
    {"officialUrl", T, ""}, {"officialDemo", T, ""}, {"softsize", T, ""},    {"softlinks", T, ""},
    {"introduce", T, ""},   {"daccess", S2, "0"},    {"needmoney", S2, "0"}, {"templet", T, ""},
    {"userip", T, ""},      {"redirecturl", T, ""}};
constexpr SchemaColumn kAddonspec[] = {{"aid", U3, "0"},  {"typeid", U2, "0"},
                                       {"note", T, ""},   {"templet", T, ""},
                                       {"userip", T, ""}, {"redirecturl", T, ""}};
constexpr SchemaColumn kArcatt[] = {{"sortid", S2, "0"}, {"att", T, ""}, {"attname", T, ""}};
// typeid2 is a text column with default "0", so a value like "3,5" is kept whole; flag uses
// kFlagMembers and starts empty.
constexpr SchemaColumn kArchives[] = {{"id", U3, "0"},
                                      {"typeid", U2, "0"},
                                      {"typeid2", T, "0"},
                                      {"sortrank", U4, "0"},
                                      {"flag", kSetType, "", kFlagMembers},
                                      {"ismake", S2, "0"},
                                      {"channel", S2, "1"},
                                      {"arcrank", S2, "0"},
                                      {"click", U3, "0"},
                                      {"money", S2, "0"},
                                      {"title", T, ""},
                                      {"shorttitle", T, ""},
                                      {"color", T, ""},
                                      {"writer", T, ""},
                                      {"source", T, ""},
                                      {"litpic", T, ""},
                                      {"pubdate", U4, "0"},
                                      {"senddate", U4, "0"},
                                      {"mid", U3, "0"},
                                      {"keywords", T, ""},
                                      {"lastpost", U4, "0"},
                                      {"scores", S3, "0"},
                                      {"goodpost", U3, "0"},
                                      {"badpost", U3, "0"},
                                      {"voteid", S3, "0"},
                                      {"notpost", U1, "0"},
                                      {"description", T, ""},
                                      {"filename", T, ""},
                                      {"dutyadmin", U3, "0"},
                                      {"tackid", S4, "0"},
                                      {"mtype", U3, "0"},
                                      {"weight", S4, "0"}};
// money defaults to 500 in a 2-byte unsigned column, so stored values clamp to 0..65535.
constexpr SchemaColumn kArcrank[] = {
    {"id", U2, "0"},      {"rank", S2, "0"},   {"membername", T, ""}, {"adminrank", S2, "0"},
    {"money", U2, "500"}, {"scores", S3, "0"}, {"purviews", T, ""}};
constexpr SchemaColumn kArctiny[] = {
    {"id", U3, "0"},      {"typeid", U2, "0"},   {"typeid2", T, "0"},   {"arcrank", S2, "0"},
    {"channel", S2, "1"}, {"senddate", U4, "0"}, {"sortrank", U4, "0"}, {"mid", U3, "0"}};
// maxpage defaults to -1 in a signed 2-byte column, and defaultname starts as index.html.
constexpr SchemaColumn kArctype[] = {{"id", U2, "0"},        {"reid", U2, "0"},
                                     {"topid", U2, "0"},     {"sortrank", U2, "50"},
                                     {"typename", T, ""},    {"typedir", T, ""},
                                     {"isdefault", S2, "0"}, {"defaultname", T, "index.html"},
                                     {"issend", S2, "0"},    {"channeltype", S2, "1"},
                                     {"maxpage", S2, "-1"},  {"ispart", S2, "0"},
                                     {"corank", S2, "0"},    {"tempindex", T, ""},
                                     {"templist", T, ""},    {"temparticle", T, ""},
                                     {"namerule", T, ""},    {"namerule2", T, ""},
                                     {"modname", T, ""},     {"description", T, ""},
                                     {"keywords", T, ""},    {"seotitle", T, ""},
                                     {"moresite", U1, "0"},  {"sitepath", T, ""},
                                     {"siteurl", T, ""},     {"ishidden", S2, "0"},
                                     {"cross", S1, "0"},     {"crossid", T, ""},
                                     {"content", T, ""},     {"smalltypes", T, ""}};
// maintable defaults to a prefixed table name and arcsta to -1; the titlename default is non-ASCII
// text.
constexpr SchemaColumn kChanneltype[] = {{"id", S2, "0"},        {"nid", T, ""},
                                         {"typename", T, ""},    {"maintable", T, "#@__archives"},
                                         {"addtable", T, ""},    {"addcon", T, ""},
                                         {"mancon", T, ""},      {"editcon", T, ""},
                                         {"useraddcon", T, ""},  {"usermancon", T, ""},
                                         {"usereditcon", T, ""}, {"fieldset", T, ""},
                                         {"listfields", T, ""},  {"allfields", T, ""},
                                         {"issystem", S2, "0"},  {"isshow", S2, "1"},
                                         {"issend", S2, "0"},    {"arcsta", S2, "-1"},
                                         {"usertype", T, ""},    {"sendrank", S2, "10"},
                                         {"isdefault", S2, "0"}, {"needdes", S1, "1"},
                                         {"needpic", S1, "1"},   {"titlename", T, "标题"},
                                         {"onlyone", S2, "0"},   {"dfcid", U2, "0"}};
// ftype is a SET of three members whose default is "feedback"; a value naming none of them is
// stored as an empty text.
constexpr SchemaColumn kFeedback[] = {
    {"id", U4, "0"},      {"aid", U3, "0"},    {"typeid", U2, "0"},
    {"username", T, ""},  {"arctitle", T, ""}, {"ip", T, ""},
    {"ischeck", S2, "0"}, {"dtime", U4, "0"},  {"mid", U3, "0"},
    {"bad", U3, "0"},     {"good", U3, "0"},   {"ftype", kSetType, "feedback", "feedback,good,bad"},
    {"face", U2, "0"},    {"msg", T, ""}};
constexpr SchemaColumn kFlink[] = {{"id", U2, "0"},     {"sortrank", S2, "0"}, {"url", T, ""},
                                   {"webname", T, ""},  {"msg", T, ""},        {"email", T, ""},
                                   {"logo", T, ""},     {"dtime", U4, "0"},    {"typeid", U2, "0"},
                                   {"ischeck", S2, "1"}};
constexpr SchemaColumn kFlinktype[] = {{"id", U3, "0"}, {"typename", T, ""}};
constexpr SchemaColumn kHomepageset[] = {
    {"templet", T, ""}, {"position", T, ""}, {"showmod", S1, "1"}};
constexpr SchemaColumn kKeywords[] = {
    {"aid", U3, "0"}, {"keyword", T, ""}, {"rank", U3, "0"}, {"sta", S2, "1"}, {"rpurl", T, ""}};
// Several text defaults are non-ASCII words, and checkmail defaults to -1 in a signed column.
constexpr SchemaColumn kMember[] = {
    {"mid", U3, "0"},      {"mtype", T, "个人"},   {"userid", T, ""}, {"pwd", T, ""},
    {"uname", T, ""},      {"sex", T, "保密"},     {"rank", U2, "0"}, {"uptime", S4, "0"},
    {"exptime", S2, "0"},  {"money", U3, "0"},     {"email", T, ""},  {"scores", U3, "0"},
    {"matt", U2, "0"},     {"spacesta", S2, "0"},  {"face", T, ""},   {"safequestion", U2, "0"},
    {"safeanswer", T, ""}, {"jointime", U4, "0"},  {"joinip", T, ""}, {"logintime", U4, "0"},
    {"loginip", T, ""},    {"checkmail", S2, "-1"}};
// birthday is a text column defaulting to 1980-01-01, and height is 2-byte unsigned with a default
// of 160.
constexpr SchemaColumn kMemberPerson[] = {{"mid", U3, "0"},
                                          {"onlynet", U1, "1"},
                                          {"sex", T, "男"},
                                          {"uname", T, ""},
                                          {"qq", T, ""},
                                          {"msn", T, ""},
                                          {"tel", T, ""},
                                          {"mobile", T, ""},
                                          {"place", U2, "0"},
                                          {"oldplace", U2, "0"},
                                          {"birthday", T, "1980-01-01"},
                                          {"star", U2, "1"},
                                          {"income", S2, "0"},
                                          {"education", S2, "0"},
                                          {"height", U2, "160"},
                                          {"bodytype", S2, "0"},
                                          {"blood", S2, "0"},
                                          {"vocation", S2, "0"},
                                          {"smoke", S2, "0"},
                                          {"marital", S2, "0"},
                                          {"house", S2, "0"},
                                          {"drink", S2, "0"},
                                          {"datingtype", S2, "0"},
                                          {"language", T, ""},
                                          {"nature", T, ""},
                                          {"lovemsg", T, ""},
                                          {"address", T, ""},
                                          {"uptime", U4, "0"}};
constexpr SchemaColumn kMemberSpace[] = {
    {"mid", U3, "0"},     {"pagesize", U2, "10"}, {"matt", S2, "0"},     {"spacename", T, ""},
    {"spacelogo", T, ""}, {"spacestyle", T, ""},  {"sign", T, "没签名"}, {"spacenews", T, ""}};
constexpr SchemaColumn kMyad[] = {
    {"aid", U3, "0"},    {"clsid", S2, "0"},   {"typeid", U2, "0"},    {"tagname", T, ""},
    {"adname", T, ""},   {"timeset", S2, "0"}, {"starttime", U4, "0"}, {"endtime", U4, "0"},
    {"normbody", T, ""}, {"expbody", T, ""}};
constexpr SchemaColumn kMytag[] = {
    {"aid", U3, "0"},       {"typeid", U2, "0"},  {"tagname", T, ""},  {"timeset", S2, "0"},
    {"starttime", U4, "0"}, {"endtime", U4, "0"}, {"normbody", T, ""}, {"expbody", T, ""}};
constexpr SchemaColumn kSearchKeywords[] = {
    {"aid", U3, "0"},    {"keyword", T, ""},    {"spwords", T, ""},     {"count", U3, "1"},
    {"result", U3, "0"}, {"lasttime", U4, "0"}, {"channelid", U2, "0"}, {"typeid", U2, "0"}};
constexpr SchemaColumn kSgpage[] = {
    {"aid", U2, "0"},    {"title", T, ""},    {"ismake", S2, "1"}, {"filename", T, ""},
    {"keywords", T, ""}, {"template", T, ""}, {"likeid", T, ""},   {"description", T, ""},
    {"uptime", U4, "0"}, {"body", T, ""}};
// type defaults to "string" and groupid to 1.
constexpr SchemaColumn kSysconfig[] = {{"aid", U2, "0"},      {"varname", T, ""},
                                       {"info", T, ""},       {"groupid", S2, "1"},
                                       {"type", T, "string"}, {"value", T, ""}};
constexpr SchemaColumn kTagindex[] = {
    {"id", U4, "0"},      {"tag", T, ""},      {"typeid", U2, "0"},  {"count", U4, "0"},
    {"total", U4, "0"},   {"weekcc", U4, "0"}, {"monthcc", U4, "0"}, {"weekup", U4, "0"},
    {"monthup", U4, "0"}, {"addtime", U4, "0"}};
constexpr SchemaColumn kTaglist[] = {
    {"tid", U4, "0"}, {"aid", U4, "0"}, {"arcrank", S2, "0"}, {"typeid", U2, "0"}, {"tag", T, ""}};
// N is deduced from the array, so each table built here carries a columnCount equal to its array's
// length.
template <std::size_t N>
SchemaTable table(std::string_view name, const SchemaColumn (&columns)[N]) {
  return SchemaTable{name, columns, N};
}

}  // namespace

const std::vector<SchemaTable>& cmsTables() {
  // Built once, on the first call, as a function-local static and kept until exit, which lets
  // findCmsTable and column hand out pointers into it.
  static const std::vector<SchemaTable> tables = {
      table("addonarticle", kAddonarticle),
      table("addonimages", kAddonimages),
      table("addoninfos", kAddoninfos),
      table("addonshop", kAddonshop),
      table("addonsoft", kAddonsoft),
      table("addonspec", kAddonspec),
      table("arcatt", kArcatt),
      table("archives", kArchives),
      table("arcrank", kArcrank),
      table("arctiny", kArctiny),
      table("arctype", kArctype),
      table("channeltype", kChanneltype),
      table("feedback", kFeedback),
      table("flink", kFlink),
      table("flinktype", kFlinktype),
      table("homepageset", kHomepageset),
      table("keywords", kKeywords),
      table("member", kMember),
      table("member_person", kMemberPerson),
      table("member_space", kMemberSpace),
      table("myad", kMyad),
      table("mytag", kMytag),
      table("search_keywords", kSearchKeywords),
      table("sgpage", kSgpage),
      table("sysconfig", kSysconfig),
      table("tagindex", kTagindex),
      table("taglist", kTaglist),
  };
  return tables;
}

// Linear scan over the bare names of cmsTables; it returns nullptr for any name without a layout
// here, including most names of cmsTableNames.
const SchemaTable* findCmsTable(std::string_view name) {
  for (const SchemaTable& table : cmsTables()) {
    if (table.name == name) return &table;
  }
  return nullptr;
}

Table emptyCmsTable(std::string_view name) {
  Table table;
  table.name = std::string(name);
  // A name without a layout still gets a Table carrying that name, just with no columns.
  if (const SchemaTable* schema = findCmsTable(name)) table.columns = schema->columnNames();
  return table;
}

const std::vector<std::string_view>& cmsTableNames() {
  // Each table of cmsTables is named here too; most other names have no layout, and the last three
  // follow the rest out of alphabetical order.
  static const std::vector<std::string_view> names = {
      "addonarticle",
      "addonimages",
      "addoninfos",
      "addonshop",
      "addonsoft",
      "addonspec",
      "admin",
      "admintype",
      "advancedsearch",
      "arcatt",
      "arccache",
      "archives",
      "archives_log_list",
      "archives_log_detail",
      "arcmulti",
      "arcrank",
      "arctiny",
      "arctype",
      "area",
      "channeltype",
      "co_htmls",
      "co_mediaurls",
      "co_note",
      "co_onepage",
      "co_urls",
      "diyforms",
      "downloads",
      "erradd",
      "feedback",
      "flink",
      "flinktype",
      "freelist",
      "homepageset",
      "keywords",
      "log",
      "member",
      "member_company",
      "member_feed",
      "member_flink",
      "member_friends",
      "member_group",
      "member_guestbook",
      "member_model",
      "member_msg",
      "member_operation",
      "member_person",
      "member_pms",
      "member_snsmsg",
      "member_space",
      "member_stow",
      "member_stowtype",
      "member_tj",
      "member_type",
      "member_vhistory",
      "moneycard_record",
      "moneycard_type",
      "mtypes",
      "multiserv_config",
      "myad",
      "mytag",
      "payment",
      "plus",
      "purview",
      "pwd_tmp",
      "ratings",
      "scores",
      "search_cache",
      "search_keywords",
      "sgpage",
      "shops_delivery",
      "shops_orders",
      "shops_products",
      "shops_userinfo",
      "softconfig",
      "sphinx",
      "stepselect",
      "sys_enum",
      "sys_module",
      "sys_set",
      "sys_task",
      "sysconfig",
      "tagindex",
      "taglist",
      "uploads",
      "verifies",
      "vote",
      "vote_member",
      "dl_log",
      "myadtype",
      "plus_seoinfo",
  };
  return names;
}

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The integer `negative` `magnitude` clamped to the range of `type`.
std::string clampedInteger(bool negative, std::uint64_t magnitude, ColumnType type) {
  // U1 gives 8 bits, unsignedMax 255 and a range of 0..255. S1 halves that to 127 positive and 128
  // negative, so "-300" is stored as -128 and "300" as 127. The 64-bit guard avoids shifting by
  // the full width.
  const unsigned bits = 8u * type.intBytes;
  const std::uint64_t unsignedMax =
      bits >= 64 ? std::numeric_limits<std::uint64_t>::max() : (std::uint64_t{1} << bits) - 1;
  const std::uint64_t positiveMax = type.isUnsigned ? unsignedMax : unsignedMax >> 1;
  // An unsigned column allows no negatives, so any negative input is stored as "0", and a zero
  // magnitude is never printed as "-0".
  const std::uint64_t negativeMax = type.isUnsigned ? 0 : (unsignedMax >> 1) + 1;
  if (negative) {
    magnitude = std::min(magnitude, negativeMax);
    return magnitude == 0 ? std::string("0") : "-" + std::to_string(magnitude);
  }
  return std::to_string(std::min(magnitude, positiveMax));
}

std::string storedInteger(std::string_view value, ColumnType type) {
  // Reads blanks, one sign, digits, an optional fraction and an optional exponent; whatever
  // follows is ignored.
  std::size_t i = 0;
  while (i < value.size() && isBlank(value[i])) ++i;
  const std::size_t numberStart = i;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
  constexpr std::uint64_t kSaturated = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t magnitude = 0;
  bool anyDigit = false;
  for (; i < value.size() && isDigit(value[i]); ++i) {
    anyDigit = true;
    const unsigned digit = static_cast<unsigned>(value[i] - '0');
    // Saturates at the 64-bit maximum instead of wrapping; the later clamp brings the value into
    // the column's range anyway.
    magnitude = magnitude > (kSaturated - digit) / 10 ? kSaturated : magnitude * 10 + digit;
  }
  bool roundsUp = false;
  // Only the first fraction digit matters, rounding half away from zero: "2.5" gives 3, "-2.5"
  // gives -3 and "2.49" gives 2. ".7" counts as a number and gives 1.
  if (i < value.size() && value[i] == '.') {
    ++i;
    if (i < value.size() && isDigit(value[i])) {
      anyDigit = true;
      roundsUp = value[i] >= '5';
    }
    while (i < value.size() && isDigit(value[i])) ++i;
  }
  // Text with no digit before or after the point, like "abc" or "-", is stored as 0.
  if (!anyDigit) return "0";
  // An exponent: the whole number through strtold (rare in a dump).
  if (i + 1 < value.size() && (value[i] == 'e' || value[i] == 'E')) {
    std::size_t k = i + 1;
    if (k < value.size() && (value[k] == '+' || value[k] == '-')) ++k;
    if (k < value.size() && isDigit(value[k])) {
      while (k < value.size() && isDigit(value[k])) ++k;
      const std::string number(value.substr(numberStart, k - numberStart));
      // strtold reads the sign too, and round also goes half away from zero, so "1.5e0" gives 2;
      // "1e3" in an S1 column clamps to 127.
      const long double parsed = std::round(std::strtold(number.c_str(), nullptr));
      const long double size = std::fabs(parsed);
      // Magnitudes at or above 2^64 saturate before the cast, since the cast could not hold them.
      const std::uint64_t whole =
          !(size < 18446744073709551615.0L) ? kSaturated : static_cast<std::uint64_t>(size);
      return clampedInteger(parsed < 0, whole, type);
    }
  }
  // Skipping the increment at saturation keeps the value from wrapping to 0.
  if (roundsUp && magnitude != kSaturated) ++magnitude;
  return clampedInteger(negative, magnitude, type);
}

// Only blanks are trimmed, and only from the given piece; the comparison folds ASCII case, so " C
// " matches c.
bool sameMember(std::string_view given, std::string_view member) {
  while (!given.empty() && given.front() == ' ') given.remove_prefix(1);
  while (!given.empty() && given.back() == ' ') given.remove_suffix(1);
  if (given.size() != member.size()) return false;
  for (std::size_t i = 0; i < given.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(given[i]) != lower(member[i])) return false;
  }
  return true;
}

// The next comma-separated piece of `list` from `at`, advancing `at`.
std::string_view nextPiece(std::string_view list, std::size_t& at) {
  // After the last piece, `at` becomes list.size() + 1, which ends the callers' `<= size` loops.
  // "a," yields "a" and then an empty piece, and an empty list yields one empty piece.
  const std::size_t comma = list.find(',', at);
  const std::size_t end = comma == std::string_view::npos ? list.size() : comma;
  const std::string_view piece = list.substr(at, end - at);
  at = end + 1;
  return piece;
}

// Output follows the member list, each member at most once. "b, C,x,c" against kFlagMembers is
// stored as "c,b": the unknown x is dropped and the duplicate c merged. The work grows as members
// times pieces.
std::string storedSet(std::string_view value, std::string_view members) {
  std::string out;
  for (std::size_t m = 0; m <= members.size();) {
    const std::string_view member = nextPiece(members, m);
    bool present = false;
    for (std::size_t v = 0; v <= value.size() && !present;) {
      present = sameMember(nextPiece(value, v), member);
    }
    if (!present) continue;
    if (!out.empty()) out += ',';
    out += member;
  }
  return out;
}

}  // namespace

// Integer kinds are tested before the SET flag; every other column, FLOAT and DATE included, gets
// the value back byte for byte.
std::string storedValue(std::string_view value, ColumnType type, std::string_view setMembers) {
  if (type.isInteger()) return storedInteger(value, type);
  if (type.isSet) return storedSet(value, setMembers);
  return std::string(value);
}

}  // namespace tagwright::preview
