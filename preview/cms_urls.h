// The CMS's addresses of columns and documents (channelunit.helper.php):
// MfTypedir, MfTemplet, GetTypeUrl, GetFileName, GetFileUrl, GetFileNewName
// (without making the folder), GetOneTypeUrlA, GetTopid, and TypeLink's
// position link. Values are the texts the database gives PHP.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "preview/site_data.h"

namespace tagwright::preview {

// MfTypedir: {cmspath} made the site's path and runs of slashes one, unless
// the folder is an http: or ftp: address.
std::string mfTypedir(const SiteData& site, std::string_view typedir);
// MfTemplet: {style} made cfg_df_style and runs of slashes one.
std::string mfTemplet(const SiteData& site, std::string_view tmpdir);

// GetTypeUrl's arguments, as an arctype row gives them.
struct TypeUrlArgs {
  std::string_view typeId, typeDir, isDefault, defaultName, isPart, nameRule2;
  std::string_view moreSite, siteUrl, sitePath;
};
std::string getTypeUrl(const SiteData& site, const TypeUrlArgs& args);
// GetOneTypeUrlA($typeinfos): the address of an arctype row.
std::string oneTypeUrl(const SiteData& site, const RowFields& type);

// GetFileName's and GetFileUrl's arguments (their defaults as in the CMS).
struct FileUrlArgs {
  std::string_view aid, typeId, timeTag, title;
  std::string_view isMake = "0", rank = "0", nameRule, typeDir, money = "0", fileName;
  std::string_view moreSite = "0", siteUrl, sitePath;
};
// GetFileName: the document's file from the site's root, or its dynamic
// address. `unsure` (when given) gets a reason when the engine cannot make
// the name as the CMS does ({pinyin} of a title with Chinese characters).
std::string getFileName(const SiteData& site, const FileUrlArgs& args,
                        std::string* unsure = nullptr);
// GetFileUrl: GetFileName with the site's address under cfg_multi_site.
std::string getFileUrl(const SiteData& site, const FileUrlArgs& args,
                       std::string* unsure = nullptr);
// GetFileNewName without making the folder.
std::string getFileNewName(const SiteData& site, const FileUrlArgs& args,
                           std::string* unsure = nullptr);

// GetTopid($tid): the top column above `tid` (cfg_Cs of the arctype table).
std::string getTopId(const SiteData& site, std::string_view tid);

// TypeLink::GetPositionLink($islink) for the column `typeId` whose row
// (with channeltype's fields) is `typeInfos` (empty when there is none).
std::string positionLink(const SiteData& site, std::string_view typeId, const RowFields* typeInfos,
                         bool isLink);

// PHP's `$text == $number` and `$text > $number` for a database text
// (PHP 8: a numeric text compares as a number, another as text).
bool phpEqualsInt(std::string_view text, long long number);
bool phpGreaterInt(std::string_view text, long long number);
// PHP's empty() of a text: "" and "0".
inline bool phpEmpty(std::string_view text) {
  return text.empty() || text == "0";
}

}  // namespace tagwright::preview
