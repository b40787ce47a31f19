/*
 * Builds the CMS's global settings as its config files would leave them. settingsFromSysconfig
 * starts from the built-in default rows and lets each sysconfig row override by varname. It then
 * sets cfg_dbprefix and runs deriveSettings, which adds the fixed globals and the folder paths and
 * addresses built from cfg_cmspath, cfg_multi_site and cfg_basehost. refreshSettings rebuilds a
 * site's settings from its sysconfig table. setSysconfig and setStyle change a row and then always
 * rebuild, so every derived value follows the table.
 */
#include "preview/site_settings.h"

#include <cstdint>
#include <string>
#include <utility>

#include "preview/cms_schema.h"

namespace tagwright::preview {

// The rows a fresh install's sysconfig holds. They are kept in a function-local static, so they
// are built once on first use and the pointers findDefaultSysconfig returns stay valid for the
// rest of the program.
const std::vector<SysconfigRow>& defaultSysconfig() {
  // In the order of install/sql-dfdata.txt (aid is not unique there: 20, 72,
  // 719, 729 and 730 name two settings each; varname is the key).
  static const std::vector<SysconfigRow> rows = {
      {1, "cfg_basehost", 1, "string", "http://localhost"},
      {2, "cfg_cmspath", 2, "string", ""},
      {3, "cfg_cookie_encode", 2, "string", "TwPreviewCookieEncodeKey0123456"},
      {4, "cfg_indexurl", 1, "string", "/"},
      {5, "cfg_backup_dir", 2, "string", "backupdata"},
      {6, "cfg_indexname", 1, "string", "主页"},
      {7, "cfg_webname", 1, "string", "Tagwright Preview"},
      {8, "cfg_adminemail", 2, "string", "admin@example.com"},
      {9, "cfg_html_editor", 2, "string", "ckeditor"},
      {10, "cfg_arcdir", 1, "string", "/a"},
      {11, "cfg_medias_dir", 1, "string", "/uploads"},
      {12, "cfg_ddimg_width", 3, "number", "240"},
      {13, "cfg_ddimg_height", 3, "number", "180"},
      {63, "cfg_album_width", 3, "number", "800"},
      {15, "cfg_imgtype", 3, "string", "jpg|gif|png"},
      {16, "cfg_softtype", 3, "bstring", "zip|gz|rar|iso|doc|xsl|ppt|wps"},
      {17, "cfg_mediatype", 3, "bstring", "swf|mpg|mp3|rm|rmvb|wmv|wma|wav|mid|mov"},
      {18, "cfg_specnote", 2, "number", "6"},
      {19, "cfg_list_symbol", 2, "string", " > "},
      {20, "cfg_notallowstr", 5, "bstring", "非典|艾滋病|阳痿"},
      {21, "cfg_feedbackcheck", 5, "bool", "N"},
      {22, "cfg_keyword_replace", 2, "bool", "Y"},
      {23, "cfg_fck_xhtml", 1, "bool", "N"},
      {24, "cfg_df_style", 1, "string", "default"},
      {25, "cfg_multi_site", 2, "bool", "N"},
      {58, "cfg_rm_remote", 7, "bool", "Y"},
      {27, "cfg_dede_log", 2, "bool", "N"},
      {28, "cfg_powerby", 1, "bstring", "Copyright &copy; 2007-2021 上海卓卓网络科技有限公司"},
      {722, "cfg_jump_once", 7, "bool", "Y"},
      {723, "cfg_task_pwd", 7, "string", ""},
      {29, "cfg_arcsptitle", 6, "bool", "N"},
      {30, "cfg_arcautosp", 6, "bool", "N"},
      {31, "cfg_arcautosp_size", 6, "number", "5"},
      {32, "cfg_auot_description", 7, "number", "240"},
      {33, "cfg_ftp_host", 2, "string", ""},
      {34, "cfg_ftp_port", 2, "number", "21"},
      {35, "cfg_ftp_user", 2, "string", ""},
      {36, "cfg_ftp_pwd", 2, "string", ""},
      {37, "cfg_ftp_root", 2, "string", "/"},
      {38, "cfg_ftp_mkdir", 2, "bool", "N"},
      {39, "cfg_feedback_ck", 5, "bool", "Y"},
      {40, "cfg_list_son", 6, "bool", "Y"},
      {41, "cfg_mb_open", 4, "bool", "N"},
      {42, "cfg_mb_album", 4, "bool", "Y"},
      {43, "cfg_mb_upload", 4, "bool", "Y"},
      {44, "cfg_mb_upload_size", 4, "number", "1024"},
      {45, "cfg_mb_sendall", 4, "bool", "Y"},
      {46, "cfg_mb_rmdown", 4, "bool", "Y"},
      {47, "cfg_cli_time", 2, "number", "8"},
      {48, "cfg_mb_addontype", 4, "bstring",
       "swf|mpg|mp3|rm|rmvb|wmv|wma|wav|mid|mov|zip|rar|doc|xsl|ppt|wps"},
      {49, "cfg_mb_max", 4, "number", "500"},
      {20, "cfg_replacestr", 5, "bstring", "她妈|它妈|他妈|你妈|去死|贱人"},
      {719, "cfg_makeindex", 6, "bool", "N"},
      {51, "cfg_keyword_like", 6, "bool", "N"},
      {52, "cfg_index_max", 6, "number", "10000"},
      {53, "cfg_index_cache", 6, "number", "86400"},
      {54, "cfg_tplcache", 6, "bool", "Y"},
      {55, "cfg_tplcache_dir", 6, "string", "/data/tplcache"},
      {56, "cfg_makesign_cache", 6, "bool", "N"},
      {59, "cfg_arc_dellink", 7, "bool", "N"},
      {60, "cfg_arc_autopic", 7, "bool", "Y"},
      {61, "cfg_arc_autokeyword", 7, "bool", "Y"},
      {62, "cfg_title_maxlen", 7, "number", "60"},
      {64, "cfg_check_title", 7, "bool", "Y"},
      {65, "cfg_album_row", 3, "number", "3"},
      {66, "cfg_album_col", 3, "number", "4"},
      {67, "cfg_album_pagesize", 3, "number", "12"},
      {68, "cfg_album_style", 3, "number", "2"},
      {69, "cfg_album_ddwidth", 3, "number", "200"},
      {70, "cfg_mb_notallow", 4, "bstring", "www,bbs,ftp,mail,user,users,admin,administrator"},
      {71, "cfg_mb_idmin", 4, "number", "3"},
      {72, "cfg_mb_pwdmin", 4, "number", "3"},
      {73, "cfg_md_idurl", 4, "bool", "N"},
      {74, "cfg_mb_rank", 4, "number", "10"},
      {76, "cfg_feedback_time", 5, "number", "30"},
      {77, "cfg_feedback_numip", 5, "number", "30"},
      {78, "cfg_md_mailtest", 4, "bool", "N"},
      {79, "cfg_mb_spacesta", 4, "number", "-10"},
      {728, "cfg_mb_allowreg", 4, "bool", "Y"},
      {729, "cfg_mb_adminlock", 4, "bool", "N"},
      {81, "cfg_vdcode_member", 5, "bool", "Y"},
      {83, "cfg_mb_cktitle", 5, "bool", "Y"},
      {84, "cfg_mb_editday", 5, "number", "7"},
      {729, "cfg_sendarc_scores", 5, "number", "10"},
      {88, "cfg_caicai_sub", 5, "number", "2"},
      {89, "cfg_caicai_add", 5, "number", "2"},
      {90, "cfg_feedback_add", 5, "number", "5"},
      {91, "cfg_feedback_sub", 5, "number", "5"},
      {730, "cfg_sendfb_scores", 5, "number", "3"},
      {92, "cfg_search_max", 6, "number", "50000"},
      {93, "cfg_search_maxrc", 6, "number", "300"},
      {94, "cfg_search_time", 6, "number", "3"},
      {95, "cfg_baidunews_limit", 8, "string", "100"},
      {223, "cfg_smtp_port", 2, "string", "25"},
      {221, "cfg_sendmail_bysmtp", 2, "bool", "Y"},
      {222, "cfg_smtp_server", 2, "string", "smtp.qq.com"},
      {224, "cfg_smtp_usermail", 2, "string", "desdev@vip.qq.com"},
      {225, "cfg_smtp_user", 2, "string", "desdev"},
      {226, "cfg_smtp_password", 2, "string", "desdev"},
      {96, "cfg_updateperi", 8, "string", "15"},
      {227, "cfg_online_type", 2, "string", "nps"},
      {706, "cfg_upload_switch", 2, "bool", "Y"},
      {708, "cfg_rewrite", 2, "bool", "N"},
      {707, "cfg_allsearch_limit", 2, "string", "1"},
      {709, "cfg_delete", 2, "bool", "Y"},
      {710, "cfg_keywords", 1, "string", ""},
      {711, "cfg_description", 1, "bstring", ""},
      {712, "cfg_beian", 1, "string", ""},
      {713, "cfg_need_typeid2", 6, "bool", "Y"},
      {72, "cfg_mb_pwdtype", 4, "string", "32"},
      {716, "cfg_cache_type", 6, "string", "id"},
      {717, "cfg_max_face", 3, "number", "50"},
      {718, "cfg_typedir_df", 2, "bool", "Y"},
      {719, "cfg_make_andcat", 6, "bool", "N"},
      {720, "cfg_make_prenext", 6, "bool", "Y"},
      {721, "cfg_feedback_forbid", 5, "bool", "N"},
      {724, "cfg_addon_domainbind", 7, "bool", "N"},
      {725, "cfg_addon_domain", 7, "string", ""},
      {726, "cfg_df_dutyadmin", 7, "string", "admin"},
      {727, "cfg_mb_allowncarc", 4, "bool", "Y"},
      {730, "cfg_mb_spaceallarc", 4, "number", "0"},
      {731, "cfg_face_adds", 5, "number", "10"},
      {732, "cfg_moreinfo_adds", 5, "number", "20"},
      {733, "cfg_money_scores", 5, "number", "50"},
      {734, "cfg_mb_wnameone", 4, "bool", "N"},
      {735, "cfg_arc_dirname", 7, "bool", "Y"},
      {736, "cfg_puccache_time", 6, "number", "36000"},
      {737, "cfg_arc_click", 7, "number", "-1"},
      {738, "cfg_addon_savetype", 3, "string", "ymd"},
      {739, "cfg_qk_uploadlit", 3, "bool", "Y"},
      {740, "cfg_login_adds", 5, "number", "2"},
      {741, "cfg_userad_adds", 5, "number", "10"},
      {742, "cfg_ddimg_full", 3, "bool", "N"},
      {743, "cfg_ddimg_bgcolor", 3, "number", "0"},
      {744, "cfg_replace_num", 7, "number", "2"},
      {745, "cfg_uplitpic_cut", 3, "bool", "Y"},
      {746, "cfg_album_mark", 3, "bool", "N"},
      {747, "cfg_mb_feedcheck", 4, "bool", "N"},
      {748, "cfg_mb_msgischeck", 4, "bool", "N"},
      {749, "cfg_mb_reginfo", 4, "bool", "Y"},
      {750, "cfg_remote_site", 2, "bool", "N"},
      {751, "cfg_title_site", 2, "bool", "N"},
      {752, "cfg_mysql_type", 2, "string", "mysql"},
      {753, "cfg_sphinx_article", 7, "bool", "N"},
      {754, "cfg_sphinx_host", 7, "string", "localhost"},
      {755, "cfg_sphinx_port", 7, "number", "9312"},
      {14, "cfg_domain_cookie", 2, "string", ""},
      {756, "cfg_memcache_enable", 6, "bool", "N"},
      {757, "cfg_memcache_mc_defa", 6, "string", "memcache://127.0.0.1:11211/default127"},
      {758, "cfg_memcache_mc_oth", 6, "string", ""},
      {759, "cfg_cross_sectypeid", 7, "bool", "N"},
      {760, "cfg_digg_update", 6, "number", "0"},
      {761, "cfg_feedback_guest", 5, "bool", "N"},
      {762, "cfg_timeout_exit", 2, "number", "1800"},
      {763, "cfg_archives_log", 2, "bool", "N"},
      {0, "cfg_disable_funs", 7, "bstring",
       "phpinfo,eval,exec,passthru,shell_exec,system,proc_open,popen,curl_exec,curl_multi_exec,parse_ini_file,show_source,file_put_contents"},
      {0, "cfg_disable_tags", 7, "bstring", "php"},
  };
  return rows;
}

// Searches by exact varname and returns the first match. nullptr means the name has no built-in
// default, and setSysconfig then falls back to aid 0, group 1 and type string.
const SysconfigRow* findDefaultSysconfig(std::string_view varname) {
  for (const SysconfigRow& row : defaultSysconfig()) {
    if (row.varname == varname) return &row;
  }
  return nullptr;
}

namespace {

// The value ReWriteConfig's line `$name = 'value';` (or `$name = value;` for
// a number) gives PHP: quotes are dropped from a text, an empty number is 0,
// and in a single-quoted PHP string a doubled backslash is one.
std::string configValue(std::string_view type, std::string_view value) {
  // A number passes through untouched except when empty, which becomes "0". Quotes and backslashes
  // in a number are never stripped.
  if (type == "number") return value.empty() ? std::string("0") : std::string(value);
  // With no quote and no doubled backslash there is nothing to strip, so the text is copied as it
  // is.
  if (value.find('\'') == std::string_view::npos && value.find("\\\\") == std::string_view::npos) {
    return std::string(value);
  }
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    // Every single quote is dropped and a backslash pair is kept once, while a lone backslash is
    // copied as it is. For example, a, two backslashes, b, quote, c becomes a, one backslash, b,
    // c.
    if (value[i] == '\'') continue;
    if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == '\\') ++i;
    out += value[i];
  }
  return out;
}

// PHP's empty() of a global's text.
bool isEmpty(std::string_view value) {
  // Only "" and "0" count as empty. Text such as "0.0" or a single space does not.
  return value.empty() || value == "0";
}

// PHP's (int) of a text: its leading integer.
std::int64_t leadingInteger(std::string_view text) {
  // Reads optional leading whitespace, one sign, then digits up to the first non-digit. For
  // example, " -12ab" gives -12 and "abc" gives 0.
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                             text[i] == '\r' || text[i] == '\v' || text[i] == '\f')) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // The check comes before each digit, so the value never grows past about 10^18 and stays
    // inside int64.
    if (value > 100000000000000000) break;  // far past any bound asked of it
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

// include/common.inc.php's fixed globals (the UTF-8 edition of V5.7.88) and
// the request's (the host the kit renders as).
struct FixedSetting {
  std::string_view name;
  std::string_view value;
};
// deriveSettings assigns these after sysconfig is read, so each one overwrites any sysconfig row
// of the same name. For example, a cfg_soft_lang or cfg_df_ext row has no effect.
constexpr FixedSetting kFixedSettings[] = {
    {"cfg_version", "V57_UTF8_SP2"},
    {"cfg_soft_lang", "utf-8"},
    {"cfg_soft_public", "base"},
    {"cfg_softname", "织梦内容管理系统"},
    {"cfg_soft_enname", "DedeCMS"},
    {"cfg_soft_devteam", "DedeCMS官方团队"},
    {"cfg_df_ext", ".html"},
    {"art_shortname", ".html"},
    {"cfg_df_namerule", "{typedir}/{Y}/{M}{D}/{aid}.html"},
    {"cfg_mb_lit", "N"},
    {"cfg_is_mb", "1"},
    {"cfg_is_iconv", "1"},
    {"cfg_isUrlOpen", "1"},
    {"cfg_clihost", "http://localhost"},
    {"cfg_db_language", "utf8"},
};

// Folders under the CMS's root and the globals of their path and address:
// `$dir = $cfg_cmspath.'/plus'; $url = $cfg_mainsite.$dir;`.
struct SiteFolder {
  std::string_view dirName;
  std::string_view path;
  std::string_view urlName;
};
// With the default empty cmspath and cfg_multi_site N, cfg_plus_dir and cfg_phpurl are both /plus.
// With cfg_cmspath dede and cfg_multi_site Y, they become /dede/plus and cfg_basehost followed by
// /dede/plus.
constexpr SiteFolder kSiteFolders[] = {
    {"cfg_templets_dir", "/templets", "cfg_templeturl"},
    {"cfg_plus_dir", "/plus", "cfg_phpurl"},
    {"cfg_mobile_dir", "/m", "cfg_mobileurl"},
    {"cfg_data_dir", "/data", "cfg_dataurl"},
    {"cfg_member_dir", "/member", "cfg_memberurl"},
    {"cfg_special", "/special", "cfg_specialurl"},
};

// Upload folders under cfg_medias_dir.
constexpr FixedSetting kMediaFolders[] = {
    {"cfg_image_dir", "/allimg"}, {"ddcfg_image_dir", "/litimg"}, {"cfg_user_dir", "/userup"},
    {"cfg_soft_dir", "/soft"},    {"cfg_other_medias", "/media"},
};

// common.inc.php: `^/*` becomes one slash, trailing slashes go.
std::string normalisedCmspath(std::string_view path) {
  // Leading slashes collapse to one and trailing slashes are removed. For example, "//dede/" gives
  // "/dede", while an empty or all-slash path gives "" because the one added slash is also
  // trailing.
  std::size_t start = 0;
  while (start < path.size() && path[start] == '/') ++start;
  std::string out = "/" + std::string(path.substr(start));
  while (!out.empty() && out.back() == '/') out.pop_back();
  return out;
}

// Order matters here. cfg_cmspath is normalised first and every folder builds on it, and
// cfg_templets_skin reads the cfg_templets_dir that the folder loop sets. cfg_medias_dir is
// overwritten with cmspath in front, so this runs once per build, on settings fresh from
// sysconfig.
void deriveSettings(Settings& s) {
  const auto get = [&](std::string_view name) -> std::string {
    const auto found = s.find(name);
    return found == s.end() ? std::string() : found->second;
  };
  for (const FixedSetting& fixed : kFixedSettings) {
    s[std::string(fixed.name)] = std::string(fixed.value);
  }
  const std::string cmspath = normalisedCmspath(get("cfg_cmspath"));
  s["cfg_cmspath"] = cmspath;
  // cfg_basehost prefixes the addresses only when cfg_multi_site is exactly Y. Otherwise every url
  // global is a path from the site root.
  const std::string mainsite = get("cfg_multi_site") == "Y" ? get("cfg_basehost") : "";
  s["cfg_mainsite"] = mainsite;
  for (const SiteFolder& folder : kSiteFolders) {
    const std::string dir = cmspath + std::string(folder.path);
    s[std::string(folder.dirName)] = dir;
    s[std::string(folder.urlName)] = mainsite + dir;
  }
  const std::string style = get("cfg_df_style");
  // An empty or "0" style falls back to default. With the defaults this gives /templets/default.
  s["cfg_templets_skin"] =
      mainsite + get("cfg_templets_dir") + "/" + (isEmpty(style) ? std::string("default") : style);
  s["cfg_cmsurl"] = mainsite + cmspath;
  // The default /uploads with an empty cmspath stays /uploads, and cfg_image_dir becomes
  // /uploads/allimg.
  const std::string medias = cmspath + get("cfg_medias_dir");
  s["cfg_medias_dir"] = medias;
  s["cfg_mediasurl"] = mainsite + medias;
  for (const FixedSetting& folder : kMediaFolders) {
    s[std::string(folder.name)] = medias + std::string(folder.value);
  }
  // 0755 in octal is 493 in decimal, so both strings name one mode and differ only in how it is
  // written.
  s["cfg_dir_purview"] = get("cfg_ftp_mkdir") == "Y" ? "0755" : "493";  // 0755 printed
  // An empty or "0" value becomes Ymd. The default row holds ymd, which is not empty, so it is
  // kept.
  if (isEmpty(get("cfg_addon_savetype"))) s["cfg_addon_savetype"] = "Ymd";
  // With the defaults, cfg_sendmail_bysmtp is Y and cfg_smtp_usermail is non-empty, so
  // cfg_adminemail is replaced by the SMTP address.
  if (get("cfg_sendmail_bysmtp") == "Y" && !isEmpty(get("cfg_smtp_usermail"))) {
    s["cfg_adminemail"] = get("cfg_smtp_usermail");
  }
  const std::string timeout = get("cfg_timeout_exit");
  // A timeout of 60 or less is raised to 999999999, and that includes empty or non-numeric text,
  // which reads as 0. The default 1800 is kept.
  if (leadingInteger(timeout) <= 60) s["cfg_timeout_exit"] = "999999999";
}

}  // namespace

Settings settingsFromSysconfig(const Table* sysconfig, std::string_view prefix) {
  Settings s;
  // The defaults go in first, so any varname the table lacks still has its install value, and the
  // table rows below override the defaults.
  for (const SysconfigRow& row : defaultSysconfig()) {
    s.emplace(std::string(row.varname), configValue(row.type, row.value));
  }
  if (sysconfig) {
    // Columns are found by name, so extra or reordered columns still read. A missing varname
    // column skips every row. A missing type column treats each value as string. A missing value
    // column gives empty text, which a number turns into "0".
    const std::size_t nameColumn = sysconfig->column("varname");
    const std::size_t typeColumn = sysconfig->column("type");
    const std::size_t valueColumn = sysconfig->column("value");
    for (const auto& row : sysconfig->rows) {
      if (nameColumn == kNoColumn || row[nameColumn].empty()) continue;
      const std::string_view type =
          typeColumn == kNoColumn ? std::string_view("string") : std::string_view(row[typeColumn]);
      const std::string_view value =
          valueColumn == kNoColumn ? std::string_view() : std::string_view(row[valueColumn]);
      // A later row with the same varname overwrites an earlier one.
      s[row[nameColumn]] = configValue(type, value);
    }
  }
  // Set before deriveSettings, so a sysconfig row named cfg_dbprefix is replaced by the site's
  // prefix.
  s["cfg_dbprefix"] = std::string(prefix);
  deriveSettings(s);
  return s;
}

void refreshSettings(SiteData& site) {
  // Rebuilds the whole map and drops anything written straight into site.settings. That includes
  // siteInGbk's gb2312, because deriveSettings sets cfg_soft_lang back to utf-8.
  site.settings = settingsFromSysconfig(site.table("sysconfig"), site.prefix);
}

void setSysconfig(SiteData& site, std::string_view varname, std::string_view value) {
  // Creates sysconfig with the columns emptyCmsTable gives when the site has none. An existing
  // table keeps its own columns.
  Table& table = site.ensureTable("sysconfig", emptyCmsTable("sysconfig").columns);
  const std::size_t nameColumn = table.column("varname");
  const std::size_t valueColumn = table.column("value");
  if (nameColumn != kNoColumn && valueColumn != kNoColumn) {
    std::vector<std::string>* row = nullptr;
    // The loop has no break, so when varname appears in several rows the last one is updated. That
    // is the same row settingsFromSysconfig lets win.
    for (auto& candidate : table.rows) {
      if (candidate[nameColumn] == varname) row = &candidate;
    }
    if (!row) {
      // A new row starts empty. aid, groupid and type come from the built-in default of that name,
      // else aid 0, group 1 and type string. Columns the table lacks are skipped.
      row = &table.addRow();
      const SysconfigRow* known = findDefaultSysconfig(varname);
      const auto put = [&](std::string_view column, std::string text) {
        const std::size_t i = table.column(column);
        if (i != kNoColumn) (*row)[i] = std::move(text);
      };
      put("aid", std::to_string(known ? known->aid : 0));
      put("varname", std::string(varname));
      put("groupid", std::to_string(known ? known->groupid : 1));
      put("type", std::string(known ? known->type : "string"));
    }
    (*row)[valueColumn] = std::string(value);
  }
  // Every call rebuilds all settings, even when no column allowed a write.
  refreshSettings(site);
}

void setStyle(SiteData& site, std::string_view style) {
  // After the rebuild, cfg_templets_skin becomes cfg_mainsite, cfg_templets_dir, a slash and the
  // style. For example, style blue gives /templets/blue with the defaults.
  setSysconfig(site, "cfg_df_style", style);
}

}  // namespace tagwright::preview
