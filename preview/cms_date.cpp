/*
 * Formats Unix timestamps the way PHP's gmdate does: in UTC, on the proleptic Gregorian calendar,
 * with English names. phpGmdate turns the timestamp into a Moment once, splitting it into a day
 * count and seconds of the day and deriving the date, weekday and day of year. appendLetter then
 * maps each format byte to its text. myDate shifts the timestamp by the site's cfg_cli_time hours
 * before formatting, and getDateMk formats a date-only text unless its input is all zeros.
 */
#include "preview/cms_date.h"

#include <cstdio>
#include <limits>

#include "preview/site_charset.h"

namespace tagwright::preview {

namespace {

constexpr std::string_view kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
constexpr std::string_view kMonthNames[] = {"January",   "February", "March",    "April",
                                            "May",       "June",     "July",     "August",
                                            "September", "October",  "November", "December"};

struct Civil {
  std::int64_t year;
  int month;  // 1..12
  int day;    // 1..31
};

// Howard Hinnant's days-to-civil, for any day count.
Civil civilFromDays(std::int64_t z) {
  // Counting from 0000-03-01 puts leap days at the end of each year; an era is 400 years of 146097
  // days. Day 0 gives era 4, doe 135080, yoe 369, doy 306 and mp 10, so day 1, month 1, year 369 +
  // 1600 + 1 = 1970.
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

// Inverse of civilFromDays: January and February count as months 10 and 11 of the year before, so
// the day of year needs no leap-year test.
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool isLeap(std::int64_t y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(std::int64_t y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// Rounds toward minus infinity, unlike '/': floorDiv(-1, 86400) is -1, so second -1 is 23:59:59 of
// the day before the epoch.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// A negative value keeps its sign in front of the zero-padded digits: -5 at width 4 is "-0005".
std::string padded(std::int64_t value, int width) {
  char buf[32];
  if (value < 0) {
    std::snprintf(buf, sizeof buf, "-%0*lld", width, static_cast<long long>(-value));
  } else {
    std::snprintf(buf, sizeof buf, "%0*lld", width, static_cast<long long>(value));
  }
  return buf;
}

struct Moment {
  std::int64_t timestamp;
  std::int64_t days;
  Civil date;
  int weekday;  // 0 = Sunday
  int yearDay;  // 0-based
  int hour, minute, second;
};

Moment momentOf(std::int64_t t) {
  Moment m{};
  m.timestamp = t;
  // Floored division keeps secs in 0..86399 for times before 1970 too.
  m.days = floorDiv(t, 86400);
  const std::int64_t secs = t - m.days * 86400;
  m.hour = static_cast<int>(secs / 3600);
  m.minute = static_cast<int>(secs / 60 % 60);
  m.second = static_cast<int>(secs % 60);
  m.date = civilFromDays(m.days);
  // days % 7 may be negative, and adding 11 lifts it back: day -1 gives (-1 + 11) % 7 = 3, a
  // Wednesday.
  m.weekday = static_cast<int>(((m.days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  m.yearDay = static_cast<int>(m.days - daysFromCivil(m.date.year, 1, 1));
  return m;
}

// ISO-8601 week number and its year.
void isoWeek(const Moment& m, std::int64_t& isoYear, int& week) {
  // The Thursday of the same Monday-based week decides the ISO year. 2021-01-01, a Friday, maps to
  // Thursday 2020-12-31, day 365 of 2020, so it is week 365 / 7 + 1 = 53 of 2020.
  const int isoDay = m.weekday == 0 ? 7 : m.weekday;
  const std::int64_t thursday = m.days - isoDay + 4;
  const Civil c = civilFromDays(thursday);
  isoYear = c.year;
  week = static_cast<int>((thursday - daysFromCivil(c.year, 1, 1)) / 7 + 1);
}

void appendLetter(std::string& out, char letter, const Moment& m) {
  const Civil& c = m.date;
  switch (letter) {
    case 'd':
      out += padded(c.day, 2);
      break;
    case 'D':
      out += kDayNames[m.weekday].substr(0, 3);
      break;
    case 'j':
      out += std::to_string(c.day);
      break;
    case 'l':
      out += kDayNames[m.weekday];
      break;
    case 'N':
      out += std::to_string(m.weekday == 0 ? 7 : m.weekday);
      break;
    case 'S': {
      const int d = c.day;
      // The 11th to the 13th take "th" whatever their last digit.
      if (d >= 11 && d <= 13) {
        out += "th";
      } else {
        out += d % 10 == 1 ? "st" : d % 10 == 2 ? "nd" : d % 10 == 3 ? "rd" : "th";
      }
      break;
    }
    case 'w':
      out += std::to_string(m.weekday);
      break;
    case 'z':
      out += std::to_string(m.yearDay);
      break;
    case 'W': {
      std::int64_t y = 0;
      int w = 0;
      isoWeek(m, y, w);
      out += padded(w, 2);
      break;
    }
    case 'o': {
      std::int64_t y = 0;
      int w = 0;
      isoWeek(m, y, w);
      out += std::to_string(y);
      break;
    }
    case 'F':
      out += kMonthNames[c.month - 1];
      break;
    case 'm':
      out += padded(c.month, 2);
      break;
    case 'M':
      out += kMonthNames[c.month - 1].substr(0, 3);
      break;
    case 'n':
      out += std::to_string(c.month);
      break;
    case 't':
      out += std::to_string(daysInMonth(c.year, c.month));
      break;
    case 'L':
      out += isLeap(c.year) ? "1" : "0";
      break;
    case 'Y':
      out += padded(c.year, 4);
      break;
    case 'y':
      // Adding 100 before the second modulo keeps years before 0 at two digits with no sign.
      out += padded(((c.year % 100) + 100) % 100, 2);
      break;
    case 'a':
      out += m.hour < 12 ? "am" : "pm";
      break;
    case 'A':
      out += m.hour < 12 ? "AM" : "PM";
      break;
    case 'B': {
      // Internet time counts from UTC+1: seconds of the day plus 3600, wrapped to 0..86399,
      // divided by 86.4. Midnight UTC gives 36000 / 864 = 41, printed "041".
      const std::int64_t beat =
          ((m.timestamp - m.days * 86400 + 3600) % 86400 + 86400) % 86400 * 10 / 864;
      out += padded(beat, 3);
      break;
    }
    case 'g':
      out += std::to_string(m.hour % 12 == 0 ? 12 : m.hour % 12);
      break;
    case 'G':
      out += std::to_string(m.hour);
      break;
    case 'h':
      out += padded(m.hour % 12 == 0 ? 12 : m.hour % 12, 2);
      break;
    case 'H':
      out += padded(m.hour, 2);
      break;
    case 'i':
      out += padded(m.minute, 2);
      break;
    case 's':
      out += padded(m.second, 2);
      break;
    // Timestamps are whole seconds, so fractions are zeros; the zone letters below are fixed
    // because gmdate reports UTC.
    case 'u':
      out += "000000";
      break;
    case 'v':
      out += "000";
      break;
    case 'e':
      out += "UTC";
      break;
    case 'I':
      out += "0";
      break;
    case 'O':
      out += "+0000";
      break;
    case 'P':
      out += "+00:00";
      break;
    case 'p':
      out += "Z";
      break;
    case 'T':
      out += "GMT";
      break;
    case 'Z':
      out += "0";
      break;
    case 'c':
      out += padded(c.year, 4) + "-" + padded(c.month, 2) + "-" + padded(c.day, 2) + "T" +
             padded(m.hour, 2) + ":" + padded(m.minute, 2) + ":" + padded(m.second, 2) + "+00:00";
      break;
    case 'r':
      out += std::string(kDayNames[m.weekday].substr(0, 3)) + ", " + padded(c.day, 2) + " " +
             std::string(kMonthNames[c.month - 1].substr(0, 3)) + " " + padded(c.year, 4) + " " +
             padded(m.hour, 2) + ":" + padded(m.minute, 2) + ":" + padded(m.second, 2) + " +0000";
      break;
    case 'U':
      out += std::to_string(m.timestamp);
      break;
    // Bytes that are not format letters, multibyte text included, are copied unchanged.
    default:
      out += letter;
      break;
  }
}

}  // namespace

std::string phpGmdate(std::string_view format, std::int64_t timestamp) {
  const Moment m = momentOf(timestamp);
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    // A backslash makes the next byte literal; a trailing backslash is dropped.
    if (format[i] == '\\') {
      if (i + 1 < format.size()) out += format[++i];
      continue;
    }
    appendLetter(out, format[i], m);
  }
  return out;
}

std::int64_t phpLeadingInt(std::string_view text) {
  std::size_t i = 0;
  // Leading whitespace is skipped, then one optional sign is read; "-" alone or " x" give 0.
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                             text[i] == '\r' || text[i] == '\v' || text[i] == '\f')) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::int64_t value = 0;
  // Digits after the value passes kMax are ignored, so an overlong number keeps its leading digits
  // instead of overflowing.
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max() / 10 - 1;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value > kMax) break;  // PHP would go to a float; times this far are not dates
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

std::string myDate(const SiteData& site, std::string_view format, std::int64_t timestamp) {
  if (format.empty()) format = "Y-m-d H:i:s";
  // cfg_cli_time is read with phpLeadingInt. "8" moves timestamp 0 to 1970-01-01 08:00:00, and a
  // non-numeric setting moves nothing.
  const std::int64_t hours = phpLeadingInt(site.setting("cfg_cli_time"));
  return phpGmdate(format, timestamp + hours * 3600);
}

std::string getDateMk(const SiteData& site, std::string_view mktime) {
  // `$mktime=="0"`: a numeric text equal to nothing, e.g. "0" or "00".
  std::size_t digits = 0;
  // Only a non-empty text made entirely of '0' bytes counts. " 0" or "0.0" go on to myDate and
  // print the epoch date shifted by cfg_cli_time.
  bool numericZero = !mktime.empty();
  for (char ch : mktime) {
    if (ch == '0') {
      ++digits;
    } else {
      numericZero = false;
    }
  }
  if (numericZero && digits > 0) {
    const std::string none = "\xE6\x9A\x82\xE6\x97\xA0";  // 暂无 in UTF-8
    // The word stays in UTF-8 and is passed through gbkWithReferences only when cfg_soft_lang is
    // not exactly "utf-8".
    return site.setting("cfg_soft_lang") == "utf-8" ? none : gbkWithReferences(none);
  }
  // Any other text is read by its leading integer, so "1700000000abc" formats as timestamp
  // 1700000000.
  return myDate(site, "Y-m-d", phpLeadingInt(mktime));
}

}  // namespace tagwright::preview
