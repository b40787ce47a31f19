/*
 * Builds the CMS's addresses of columns and documents from the site's settings and the database's
 * text values, comparing those texts the way PHP 8 does through phpNumeric and phpCompareInt.
 * getFileUrl and getFileNewName start from getFileName, which either returns a dynamic view
 * address or fills a lowercased naming rule with the folder, date parts, id, {cc} letters and
 * pinyin. getTypeUrl picks a dynamic list page, an outside folder, a list pattern or a folder
 * page, then puts the site's address in front under multi-site. getTopId and positionLink climb
 * arctype rows through reid, never more steps than the table has rows plus one.
 */
#include "preview/cms_urls.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "preview/cms_date.h"
#include "preview/lib_text.h"
#include "preview/site_charset.h"

namespace tagwright::preview {

namespace {

// Each match is replaced left to right, and the search goes on after the match in the old text, so
// inserted text is never searched again: replaceAll("aaa", "aa", "b") gives "ba". An empty `from`
// returns the text unchanged, because it would match at every position without end.
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  if (from.empty()) return text;
  std::string out;
  std::size_t start = 0;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
    out.append(text, start, at - start);
    out += to;
    start = at + from.size();
  }
  out.append(text, start, std::string::npos);
  return out;
}

// preg_replace("/\/{1,}/", "/", ...)
std::string oneSlash(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // A slash right after a kept slash is dropped, so "a//b///c" becomes "a/b/c", and a leading
    // "//" becomes "/".
    if (ch == '/' && !out.empty() && out.back() == '/') continue;
    out += ch;
  }
  return out;
}

// Only `text` is lowered, so `prefix` must already be lowercase.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return out;
}

// The blanks PHP allows around a numeric string; NUL is not among them.
bool isPhpSpace(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}

// PHP 8's numeric string: blanks, a sign, digits with a point and an
// exponent, blanks.
bool phpNumeric(std::string_view text, double& value) {
  // Trace of " -1.5e3 ": leading blanks are skipped, `start` is at '-', two digits are counted,
  // the exponent is taken, the last blank is skipped, and decimalValue("-1.5e3") gives -1500.
  std::size_t i = 0;
  while (i < text.size() && isPhpSpace(text[i])) ++i;
  const std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  }
  // At least one digit is needed before or after the point, so ".5" and "5." are numeric but "."
  // and "" are not.
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t expStart = j;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
    // An 'e' with no digits after it is not consumed, so "1e" stops at 'e' and fails the end
    // check.
    if (j > expStart) i = j;
  }
  const std::size_t end = i;
  while (i < text.size() && isPhpSpace(text[i])) ++i;
  // Any other trailing character rejects the whole text: "12abc" is not numeric.
  if (i != text.size()) return false;
  value = libtext::decimalValue(text.substr(start, end - start));
  return true;
}

// PHP's comparison of a text with an integer: -1, 0 or 1.
int phpCompareInt(std::string_view text, long long number) {
  // A text that is not numeric is compared byte by byte with the number's decimal text. So ""
  // against 0 is -1, which means "" never equals 0, and "abc" against 0 is 1.
  double value = 0;
  if (phpNumeric(text, value)) {
    const double n = static_cast<double>(number);
    return value < n ? -1 : value > n ? 1 : 0;
  }
  const int c = text.compare(std::to_string(number));
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// PHP's dirname() of a path with '/' separators.
std::string phpDirname(std::string_view path) {
  // Trace: "a/b/" drops its trailing slash, then "b", then the slash before it, giving "a". "/a"
  // gives "/", "a" gives ".", and "" gives "".
  if (path.empty()) return std::string();
  std::size_t end = path.size();
  while (end > 0 && path[end - 1] == '/') --end;
  if (end == 0) return "/";
  while (end > 0 && path[end - 1] != '/') --end;
  if (end == 0) return ".";
  while (end > 0 && path[end - 1] == '/') --end;
  if (end == 0) return "/";
  return std::string(path.substr(0, end));
}

// dd2char: pairs of digits that are a letter's code become the letter.
std::string dd2char(std::string_view digits) {
  // Trace of "052072024" (m 05, d 20, aid 7, y 2024): "05", "52", "20" and "07" stay as digits;
  // "72" is in the 'A'..'Z' range and becomes 'H', and its second digit is skipped; then "02" and
  // "24" stay and the last '4' is kept, giving "0520H024".
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i + 1 < digits.size()) {
      const std::string pair{digits[i], digits[i + 1]};
      double n = 0;
      if (phpNumeric(pair, n) && ((n > 96 && n < 123) || (n > 64 && n < 91))) {
        out += static_cast<char>(static_cast<int>(n));
        ++i;
        continue;
      }
    }
    out += digits[i];
  }
  return out;
}

// GetPinyin for what the engine can do without the CMS's pinyin table: ASCII
// letters and digits stay, other ASCII bytes become '_'. A title with bytes
// past ASCII sets `unsure`.
std::string pinyinOf(std::string_view title, std::string* unsure) {
  // Blanks and NUL are trimmed from both ends first. "Hi there!" becomes "Hi_there_".
  std::size_t b = 0;
  std::size_t e = title.size();
  auto trimmed = [](char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\0' || ch == '\v';
  };
  while (b < e && trimmed(title[b])) ++b;
  while (e > b && trimmed(title[e - 1])) --e;
  const std::string_view str = title.substr(b, e - b);
  // A trimmed text shorter than two bytes is returned as it is, so "!" stays "!".
  if (str.size() < 2) return std::string(str);
  std::string out;
  for (std::size_t i = 0; i < str.size(); ++i) {
    const auto byte = static_cast<unsigned char>(str[i]);
    // A byte above 0x80 is taken together with the next byte, as one two-byte character, and the
    // pair becomes a single '_'. The byte 0x80 itself is not alphanumeric and goes to the last
    // branch.
    if (byte > 0x80) {
      if (unsure != nullptr) *unsure = "the pinyin of a Chinese title";
      out += '_';
      ++i;
    } else if (std::isalnum(byte)) {
      out += str[i];
    } else {
      out += '_';
    }
  }
  return out;
}

std::string dynamicArticleUrl(const SiteData& site, std::string_view aid) {
  // With cfg_rewrite "Y" the address is {cfg_plus_dir}/view-<aid>-1.html; otherwise it is
  // view.php?aid=<aid> under cfg_phpurl.
  if (site.setting("cfg_rewrite") == "Y") {
    return std::string(site.setting("cfg_plus_dir")) + "/view-" + std::string(aid) + "-1.html";
  }
  return std::string(site.setting("cfg_phpurl")) + "/view.php?aid=" + std::string(aid);
}

// A missing field reads as "", and phpEqualsInt("", 0) is false, so a missing field does not count
// as zero.
std::string_view fieldOf(const RowFields& row, std::string_view name) {
  const auto it = row.find(name);
  return it == row.end() ? std::string_view() : std::string_view(it->second);
}

// The arctype row whose id is `id` as MySQL matches `id='$id'`.
std::size_t typeRowOf(const Table& arctype, std::string_view id) {
  // An id such as "3abc" falls back to its leading integer 3. The first row whose id is numeric
  // and equal to it is returned. kNoColumn stands for "no row", both when the id column is missing
  // and when nothing matches.
  double wanted = 0;
  if (!phpNumeric(id, wanted)) {
    // MySQL reads a text's leading number; a text with none is 0.
    wanted = static_cast<double>(phpLeadingInt(id));
  }
  const std::size_t col = arctype.column("id");
  if (col == kNoColumn) return kNoColumn;
  for (std::size_t r = 0; r < arctype.rows.size(); ++r) {
    double have = 0;
    if (phpNumeric(arctype.rows[r][col], have) && have == wanted) return r;
  }
  return kNoColumn;
}

// The message literal is UTF-8; a site with another cfg_soft_lang gets it converted to GBK with
// references.
std::string cmsText(const SiteData& site, const std::string& utf8) {
  return site.setting("cfg_soft_lang") == "utf-8" ? utf8 : gbkWithReferences(utf8);
}

}  // namespace

bool phpEqualsInt(std::string_view text, long long number) {
  return phpCompareInt(text, number) == 0;
}
bool phpGreaterInt(std::string_view text, long long number) {
  return phpCompareInt(text, number) > 0;
}

std::string mfTypedir(const SiteData& site, std::string_view typedir) {
  // Only these two prefixes, in any case, skip the {cmspath} step and the folding of slashes.
  if (startsWithNoCase(typedir, "http:") || startsWithNoCase(typedir, "ftp:")) {
    return std::string(typedir);
  }
  // {cmspath} is replaced before slashes are folded, so cmspath "/" with "{cmspath}/a" gives "//a"
  // and then "/a".
  return oneSlash(replaceAll(std::string(typedir), "{cmspath}", site.setting("cfg_cmspath")));
}

std::string mfTemplet(const SiteData& site, std::string_view tmpdir) {
  return oneSlash(replaceAll(std::string(tmpdir), "{style}", site.setting("cfg_df_style")));
}

std::string getTypeUrl(const SiteData& site, const TypeUrlArgs& args) {
  const std::string typedir = mfTypedir(site, args.typeDir);
  const std::string sitepath = mfTypedir(site, args.sitePath);
  std::string url;
  // The branch order decides the result. isdefault -1 wins even over ispart 2, and ispart 2
  // returns the bare folder before any site address is put in front.
  if (phpEqualsInt(args.isDefault, -1)) {
    url = std::string(site.setting("cfg_phpurl")) + "/list.php?tid=" + std::string(args.typeId);
  } else if (phpEqualsInt(args.isPart, 2)) {
    return typedir;
  } else if (phpEqualsInt(args.isDefault, 0) && phpEqualsInt(args.isPart, 0)) {
    // A list with isdefault 0 and ispart 0 uses namerule2 for its first page.
    url = replaceAll(std::string(args.nameRule2), "{page}", "1");
    url = replaceAll(url, "{tid}", args.typeId);
    url = replaceAll(url, "{typedir}", typedir);
  } else if (site.setting("cfg_typedir_df") == "N" || phpEqualsInt(args.isDefault, 0)) {
    // isdefault 0 with ispart 1 also lands here and gets the folder's default page. isdefault 1
    // with cfg_typedir_df other than "N" gets just the folder with a slash.
    url = typedir + "/" + std::string(args.defaultName);
  } else {
    url = typedir + "/";
  }
  if (url.compare(0, 7, "http://") != 0) url = oneSlash(url);
  if (site.setting("cfg_multi_site") == "Y") {
    const std::string siteUrl = args.siteUrl.empty() ? std::string(site.setting("cfg_basehost"))
                                                     : std::string(args.siteUrl);
    // The CMS puts the site's path into a pattern as it is; a plain folder
    // is taken off the front.
    if (phpEqualsInt(args.moreSite, 1) && url.compare(0, sitepath.size(), sitepath) == 0) {
      url.erase(0, sitepath.size());
    }
    if (url.compare(0, 7, "http://") != 0) url = siteUrl + url;
  }
  return url;
}

std::string oneTypeUrl(const SiteData& site, const RowFields& type) {
  const std::string typedir = mfTypedir(site, fieldOf(type, "typedir"));
  TypeUrlArgs args;
  args.typeId = fieldOf(type, "id");
  args.typeDir = typedir;
  args.isDefault = fieldOf(type, "isdefault");
  args.defaultName = fieldOf(type, "defaultname");
  args.isPart = fieldOf(type, "ispart");
  args.nameRule2 = fieldOf(type, "namerule2");
  args.moreSite = fieldOf(type, "moresite");
  args.siteUrl = fieldOf(type, "siteurl");
  args.sitePath = fieldOf(type, "sitepath");
  return getTypeUrl(site, args);
}

// PHP's empty() counts "0" as empty too. The fallback rule sets typeId to "-1" so that the
// typeid-0 test below does not force a dynamic address.
std::string getFileName(const SiteData& site, const FileUrlArgs& args, std::string* unsure) {
  std::string nameRule(args.nameRule);
  std::string_view typeId = args.typeId;
  if (phpEmpty(nameRule)) {
    nameRule = std::string(site.setting("cfg_special")) + "/arc-{aid}.html";
    typeId = "-1";
  }
  // A rank other than 0, ismake -1, typeid 0 or money above 0 each give the dynamic view address.
  if (!phpEqualsInt(args.rank, 0) || phpEqualsInt(args.isMake, -1) || phpEqualsInt(typeId, 0) ||
      phpGreaterInt(args.money, 0)) {
    return dynamicArticleUrl(site, args.aid);
  }
  std::string articleDir = mfTypedir(site, args.typeDir);
  std::string rule = lowerAscii(nameRule);
  if (rule.empty()) rule = lowerAscii(site.setting("cfg_df_namerule"));
  if (args.typeDir.empty()) {
    articleDir = std::string(site.setting("cfg_cmspath")) + std::string(site.setting("cfg_arcdir"));
  }
  // list($y, $m, $d) = explode('-', GetDateMk($timetag))
  const std::string date = getDateMk(site, args.timeTag);
  // With "2024-05-20" the parts are y "2024", m "05" and d "20". A date with fewer dashes leaves
  // the later parts empty.
  std::string parts[3];
  std::size_t start = 0;
  for (int k = 0; k < 3 && start != std::string::npos; ++k) {
    const std::size_t dash = date.find('-', start);
    parts[k] = date.substr(start, dash == std::string::npos ? std::string::npos : dash - start);
    start = dash == std::string::npos ? dash : dash + 1;
  }
  const std::string& y = parts[0];
  const std::string& m = parts[1];
  const std::string& d = parts[2];
  const std::string aid(args.aid);
  if (!args.fileName.empty()) {
    // The rule keeps its folder and takes fileName and cfg_df_ext as its file:
    // "{typedir}/{y}/{aid}.html" with "about" and ".html" gives "{typedir}/{y}/about.html". The
    // rule was lowercased earlier; fileName is not.
    rule = phpDirname(rule) + "/" + std::string(args.fileName) +
           std::string(site.setting("cfg_df_ext"));
  }
  // str_replace with arrays replaces each name in turn over the whole text.
  rule = replaceAll(rule, "{typedir}", articleDir);
  rule = replaceAll(rule, "{y}", y);
  rule = replaceAll(rule, "{m}", m);
  rule = replaceAll(rule, "{d}", d);
  // {timestamp} gets the raw timeTag, not the date text.
  rule = replaceAll(rule, "{timestamp}", args.timeTag);
  rule = replaceAll(rule, "{aid}", aid);
  rule = replaceAll(rule, "{cc}", dd2char(m + d + aid + y));
  // Pinyin is only made when the rule holds "{p", so `unsure` can only be set here.
  if (rule.find("{p") != std::string::npos) {
    rule = replaceAll(rule, "{pinyin}", pinyinOf(args.title, unsure) + "_" + aid);
    rule = replaceAll(rule, "{py}", pinyinOf(args.title, unsure) + "_" + aid);
  }
  // The result has one leading slash whether or not the rule began with one.
  std::string url = "/" + (rule.compare(0, 1, "/") == 0 ? rule.substr(1) : rule);
  // Every "index.html" is removed, so ".../index.html" becomes ".../".
  if (url.find("index.html") != std::string::npos && site.setting("cfg_arc_dirname") == "Y") {
    url = replaceAll(url, "index.html", "");
  }
  return url;
}

std::string getFileUrl(const SiteData& site, const FileUrlArgs& args, std::string* unsure) {
  std::string url = getFileName(site, args, unsure);
  const std::string sitepath = mfTypedir(site, args.sitePath);
  if (site.setting("cfg_multi_site") == "Y") {
    const std::string siteUrl = args.siteUrl.empty() ? std::string(site.setting("cfg_basehost"))
                                                     : std::string(args.siteUrl);
    if (phpEqualsInt(args.moreSite, 1) && url.compare(0, sitepath.size(), sitepath) == 0) {
      url.erase(0, sitepath.size());
    }
    // Unlike getTypeUrl, "http:" is looked for anywhere in the text, not only at its start. A
    // dynamic address from getFileName gets the same treatment.
    if (url.find("http:") == std::string::npos) url = siteUrl + url;
  }
  return url;
}

std::string getFileNewName(const SiteData& site, const FileUrlArgs& args, std::string* unsure) {
  std::string name = getFileName(site, args, unsure);
  // A dynamic address is returned as it is. A name ending in '/' gets back the "index.html" that
  // getFileName removed under cfg_arc_dirname.
  if (name.find('?') != std::string::npos) return name;
  if (site.setting("cfg_arc_dirname") == "Y" && !name.empty() && name.back() == '/') {
    name += "index.html";
  }
  return name;
}

// Trace: column 7 has reid 3, and column 3 has reid 0, so the result is "3". A missing table or a
// missing row returns the last id reached.
std::string getTopId(const SiteData& site, std::string_view tid) {
  const Table* arctype = site.table("arctype");
  std::string current(tid);
  if (arctype == nullptr) return current;
  // cfg_Cs is keyed by integer ids: a text such as "05" finds no column.
  // The CMS recurses without end on a loop of parents; the engine stops.
  for (std::size_t steps = 0; steps <= arctype->rows.size(); ++steps) {
    // An id is canonical only when it equals the decimal text of its leading integer. So "05" or "
    // 3" is returned as it is, without a lookup.
    const bool canonical = !current.empty() && current == std::to_string(phpLeadingInt(current));
    if (!canonical) return current;
    const std::size_t row = typeRowOf(*arctype, current);
    if (row == kNoColumn) return current;
    const std::string_view reid = arctype->value(row, "reid");
    if (phpEqualsInt(reid, 0)) return current;
    // The parent id is kept as the text of its leading integer.
    current = std::to_string(phpLeadingInt(reid));
  }
  return current;
}

std::string positionLink(const SiteData& site, std::string_view typeId, const RowFields* typeInfos,
                         bool isLink) {
  const std::string symbol(site.setting("cfg_list_symbol"));
  const std::string indexPage = "<a href='" + std::string(site.setting("cfg_basehost")) +
                                std::string(site.setting("cfg_indexurl")) + "'>" +
                                std::string(site.setting("cfg_indexname")) + "</a>";
  // A typeId that PHP counts as equal to 0 gives the home link, or else a fixed message in the
  // site's charset.
  if (phpEqualsInt(typeId, 0)) {
    // 没指定分类！
    return isLink ? indexPage
                  : cmsText(site,
                            "\xE6\xB2\xA1\xE6\x8C\x87\xE5\xAE\x9A\xE5\x88\x86\xE7\xB1\xBB"
                            "\xEF\xBC\x81");
  }
  const RowFields none;
  const RowFields& self = typeInfos != nullptr ? *typeInfos : none;
  // A missing row gives an empty href, or cfg_basehost under multi-site, and an empty name.
  auto link = [&](const RowFields& row, bool missing) {
    std::string url;
    if (missing) {
      // GetTypeUrl of a row that is not there: every argument null.
      url = site.setting("cfg_multi_site") == "Y" ? std::string(site.setting("cfg_basehost")) : "";
    } else {
      url = oneTypeUrl(site, row);
    }
    return "<a href='" + url + "'>" + std::string(fieldOf(row, "typename")) + "</a>";
  };
  std::string text =
      isLink ? link(self, typeInfos == nullptr) : std::string(fieldOf(self, "typename"));
  std::string_view reid = fieldOf(self, "reid");
  const Table* arctype = site.table("arctype");
  // The limit of rows plus one stops a loop of parents. With no arctype table there is one step,
  // and it adds an empty parent.
  if (typeInfos != nullptr && !phpEqualsInt(reid, 0)) {
    // LogicGetPosition: each parent in front, while its reid is above 0
    // (the CMS recurses without end on a loop of parents).
    std::size_t steps = 0;
    const std::size_t limit = arctype == nullptr ? 1 : arctype->rows.size() + 1;
    std::string parentId(reid);
    while (steps++ < limit) {
      const std::size_t row = arctype == nullptr ? kNoColumn : typeRowOf(*arctype, parentId);
      const RowFields parent = row == kNoColumn ? RowFields() : rowFields(*arctype, row);
      if (isLink) {
        text = link(parent, row == kNoColumn) + symbol + text;
      } else {
        text = std::string(fieldOf(parent, "typename")) + symbol + text;
      }
      const std::string_view parentReid = fieldOf(parent, "reid");
      // A missing parent has already added its empty link or name by the time the walk stops here.
      if (row == kNoColumn || !phpGreaterInt(parentReid, 0)) break;
      parentId = std::string(parentReid);
    }
  }
  // With links the trail is the home link, the symbol, the chain and a trailing symbol; without
  // links it is only the names.
  return isLink ? indexPage + symbol + text + symbol : text;
}

}  // namespace tagwright::preview
