// The CMS's dates: MyDate (gmdate of a time moved by cfg_cli_time hours) and
// GetDateMk, with PHP's date() format letters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "preview/site_data.h"

namespace tagwright::preview {

// PHP's gmdate(format, timestamp): every format letter of date(), a
// backslash quoting the next byte, other bytes as they are.
std::string phpGmdate(std::string_view format, std::int64_t timestamp);

// PHP's reading of a text as a number where arithmetic meets it: the
// leading integer part ("12abc" is 12, "" and "abc" are 0).
std::int64_t phpLeadingInt(std::string_view text);

// MyDate($format, $timest): an empty format is 'Y-m-d H:i:s'; the time is
// moved by the site's cfg_cli_time hours.
std::string myDate(const SiteData& site, std::string_view format, std::int64_t timestamp);

// GetDateMk($mktime): MyDate("Y-m-d"), or the CMS's word for "none" when
// the time is "0".
std::string getDateMk(const SiteData& site, std::string_view mktime);

}  // namespace tagwright::preview
