// date(), gmdate(), mktime() and time() as PHP 8.2 has them, in the time zone
// the CMS sets: common.inc.php calls date_default_timezone_set('Etc/GMT'.
// ($cfg_cli_time * -1)), which names a zone for offsets 0 to +14 hours only
// ("Etc/GMT-8"); for a negative cfg_cli_time the name ("Etc/GMT5") is no
// zone, the call fails silently and PHP stays on UTC.
#include <cstdio>

#include "preview/php_functions.h"

namespace tagwright::preview::php {

namespace {

// Rounds the quotient toward negative infinity, where C++ division truncates toward zero. For
// example, floorDiv(-1, 86400) gives -1 rather than 0, so one second before the epoch falls on day
// -1 at 23:59:59.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Howard Hinnant's days_from_civil / civil_from_days.
std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
  // Counts the year from March so that the leap day comes last in it. For January or February (m
  // <= 2) the year drops by one: February 2024 is treated as part of 2023.
  y -= m <= 2;
  const std::int64_t era = floorDiv(y, 400);
  const std::int64_t yoe = y - era * 400;
  // Day of the March-based year. March gives (153*0+2)/5 + d - 1, which is d - 1. January gives
  // (153*10+2)/5 = 306 plus d - 1.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Tracing 1970-01-01: y=1969, era=4, yoe=369, doy=306, doe=135080. Then 4*146097 + 135080 =
  // 719468, so subtracting 719468 makes the epoch day 0.
  return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
  // Reverses daysFromCivil. It re-bases on the same March-based era count and then recovers the
  // year of era, the day of year and the month.
  z += 719468;
  const std::int64_t era = floorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = yoe + era * 400;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Moves January and February back into the calendar year that the March-based count had put them
  // before.
  y += m <= 2;
}

bool isLeap(std::int64_t y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(std::int64_t y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must be 1..12 to index kDays. Only February changes, and only in a leap year.
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// Describes the zone that phpDate and makeTime apply. offset is in seconds east of UTC and is
// added to a timestamp to get local wall time. local is false only for the gm* functions.
struct Zone {
  std::string name;  // e
  std::string abbr;  // T
  std::int64_t offset = 0;
  bool local = true;
};

// gmdate and gmmktime get UTC with offset 0, labelled GMT. For an hour of 0 to 14, local output
// gets an Etc/GMT-h name, an abbreviation such as "+08" and an offset of h*3600. Any other hour
// falls back to UTC with offset 0.
Zone zoneFor(bool local, const PhpContext& ctx) {
  Zone z;
  if (!local) {
    z.name = "UTC";
    z.abbr = "GMT";
    z.local = false;
    return z;
  }
  const int h = ctx.cliTimeHours;
  if (h >= 0 && h <= 14) {
    z.name = h == 0 ? "Etc/GMT0" : "Etc/GMT-" + std::to_string(h);
    char buf[8];
    std::snprintf(buf, sizeof buf, "+%02d", h);
    z.abbr = h == 0 ? "GMT" : buf;
    z.offset = static_cast<std::int64_t>(h) * 3600;
  } else {
    z.name = "UTC";
    z.abbr = "UTC";
  }
  return z;
}

// Broken-down local time. The defaults are the epoch, a Thursday.
struct Fields {
  std::int64_t y = 1970;
  int m = 1, d = 1, h = 0, i = 0, s = 0;
  int dow = 4;  // 0 = Sunday
  int doy = 0;  // 0-based
};

// Takes a timestamp already shifted by the zone offset. Uses floor division so that negative
// values still give secs in 0..86399.
Fields fieldsOf(std::int64_t local) {
  Fields f;
  const std::int64_t days = floorDiv(local, 86400);
  const std::int64_t secs = local - days * 86400;
  civilFromDays(days, f.y, f.m, f.d);
  f.h = static_cast<int>(secs / 3600);
  f.i = static_cast<int>((secs % 3600) / 60);
  f.s = static_cast<int>(secs % 60);
  // Day 0 was a Thursday, so adding 4 makes 0 mean Sunday. The correction below keeps days before
  // 1970 in 0..6.
  std::int64_t w = (days + 4) % 7;
  if (w < 0) w += 7;
  f.dow = static_cast<int>(w);
  // Zero-based day of year: January 1 gives 0 and December 31 of a leap year gives 365.
  f.doy = static_cast<int>(days - daysFromCivil(f.y, 1, 1));
  return f;
}

// Finds the Thursday of the date's Monday-based week. That Thursday's year is the ISO year, and
// its day of year divided by 7, plus 1, is the ISO week. For example, Friday 2021-01-01 maps to
// Thursday 2020-12-31, which is day 365, so it is week 53 of 2020.
void isoWeek(const Fields& f, std::int64_t& week, std::int64_t& year) {
  const int wd = f.dow == 0 ? 7 : f.dow;
  const std::int64_t days = daysFromCivil(f.y, f.m, f.d);
  const std::int64_t thursday = days + (4 - wd);
  std::int64_t ty = 0;
  int tm = 0;
  int td = 0;
  civilFromDays(thursday, ty, tm, td);
  year = ty;
  week = (thursday - daysFromCivil(ty, 1, 1)) / 7 + 1;
}

const char* const kDayShort[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kDayLong[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                "Thursday", "Friday", "Saturday"};
const char* const kMonShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonLong[] = {"January",   "February", "March",    "April",
                                "May",       "June",     "July",     "August",
                                "September", "October",  "November", "December"};

// Every numeric field is widened to long long so that one %lld-style format fits any argument. The
// 48-byte buffer holds any 64-bit value with its padding.
std::string fmt(const char* format, long long v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

// Formats an offset as sign, hours and minutes. For example, 28800 gives "+0800", or "+08:00" when
// colon is true.
std::string offsetText(std::int64_t offset, bool colon) {
  const char sign = offset < 0 ? '-' : '+';
  const std::int64_t a = offset < 0 ? -offset : offset;
  char buf[16];
  std::snprintf(buf, sizeof buf, colon ? "%c%02d:%02d" : "%c%02d%02d", sign,
                static_cast<int>(a / 3600), static_cast<int>((a % 3600) / 60));
  return buf;
}

// Pads the magnitude to at least four digits and puts any minus sign in front. Year 5 gives "0005"
// and year -5 gives "-0005".
std::string yearText(std::int64_t y) {
  return std::string(y < 0 ? "-" : "") + fmt("%04lld", static_cast<long long>(y < 0 ? -y : y));
}

}  // namespace

// Shifts the timestamp into zone time once, then builds the output one format character at a time.
// Characters with no meaning here are copied as they are. A backslash copies the next character
// literally, and a backslash at the very end outputs nothing.
std::string phpDate(std::string_view format, std::int64_t timestamp, bool local,
                    const PhpContext& ctx) {
  const Zone z = zoneFor(local, ctx);
  const Fields f = fieldsOf(timestamp + z.offset);
  std::string out;
  for (std::size_t k = 0; k < format.size(); ++k) {
    const char c = format[k];
    switch (c) {
      case 'd':
        out += fmt("%02lld", f.d);
        break;
      case 'D':
        out += kDayShort[f.dow];
        break;
      case 'j':
        out += fmt("%lld", f.d);
        break;
      case 'l':
        out += kDayLong[f.dow];
        break;
      case 'N':
        out += fmt("%lld", f.dow == 0 ? 7 : f.dow);
        break;
      case 'S': {
        const int n = f.d;
        // Days 10 to 19 take "th" before the last-digit rules apply, so 11, 12 and 13 become
        // "11th", "12th" and "13th".
        if (n >= 10 && n <= 19) {
          out += "th";
        } else if (n % 10 == 1) {
          out += "st";
        } else if (n % 10 == 2) {
          out += "nd";
        } else if (n % 10 == 3) {
          out += "rd";
        } else {
          out += "th";
        }
        break;
      }
      case 'w':
        out += fmt("%lld", f.dow);
        break;
      case 'z':
        out += fmt("%lld", f.doy);
        break;
      case 'W': {
        std::int64_t w = 0;
        std::int64_t y = 0;
        isoWeek(f, w, y);
        out += fmt("%02lld", static_cast<long long>(w));
        break;
      }
      case 'o': {
        std::int64_t w = 0;
        std::int64_t y = 0;
        isoWeek(f, w, y);
        out += fmt("%lld", static_cast<long long>(y));
        break;
      }
      case 'F':
        out += kMonLong[f.m - 1];
        break;
      case 'm':
        out += fmt("%02lld", f.m);
        break;
      case 'M':
        out += kMonShort[f.m - 1];
        break;
      case 'n':
        out += fmt("%lld", f.m);
        break;
      case 't':
        out += fmt("%lld", daysInMonth(f.y, f.m));
        break;
      case 'L':
        out += isLeap(f.y) ? "1" : "0";
        break;
      case 'X':
      case 'x': {
        const std::int64_t y = f.y;
        std::string sign;
        if (y < 0) {
          sign = "-";
        } else if (c == 'X' || y >= 10000) {
          sign = "+";
        }
        out += sign + fmt("%04lld", static_cast<long long>(y < 0 ? -y : y));
        break;
      }
      case 'Y':
        out += yearText(f.y);
        break;
      case 'y':
        out += fmt("%02lld", static_cast<long long>(f.y % 100));
        break;
      case 'a':
        out += f.h >= 12 ? "pm" : "am";
        break;
      case 'A':
        out += f.h >= 12 ? "PM" : "AM";
        break;
      case 'B': {
        const std::int64_t sse = timestamp;
        // Swatch beats count from UTC+1 and ignore the zone, so the raw timestamp is used here.
        // For timestamp 0: (0+3600)*10 = 36000, and 36000/864 gives 41, printed as "041".
        std::int64_t retval = ((sse % 86400) + 3600) * 10;
        if (retval < 0) retval += 864000;
        retval = (retval / 864) % 1000;
        out += fmt("%03lld", static_cast<long long>(retval));
        break;
      }
      case 'g':
        out += fmt("%lld", (f.h % 12) ? f.h % 12 : 12);
        break;
      case 'G':
        out += fmt("%lld", f.h);
        break;
      case 'h':
        out += fmt("%02lld", (f.h % 12) ? f.h % 12 : 12);
        break;
      case 'H':
        out += fmt("%02lld", f.h);
        break;
      case 'i':
        out += fmt("%02lld", f.i);
        break;
      case 's':
        out += fmt("%02lld", f.s);
        break;
      case 'u':
        // Timestamps here are whole seconds, so the microsecond and millisecond fields are always
        // zero.
        out += "000000";
        break;
      case 'v':
        out += "000";
        break;
      case 'e':
        out += z.name;
        break;
      case 'I':
        // The zones used here have fixed offsets and no daylight saving time.
        out += "0";
        break;
      case 'O':
        out += offsetText(z.offset, false);
        break;
      case 'P':
        out += offsetText(z.offset, true);
        break;
      case 'p':
        // Prints "Z" for gmdate and for the UTC fallback. Etc/GMT0 has the abbreviation "GMT", so
        // it prints "+00:00" instead.
        if (!z.local || z.abbr == "UTC") {
          out += "Z";
        } else {
          out += offsetText(z.offset, true);
        }
        break;
      case 'T':
        out += z.abbr;
        break;
      case 'Z':
        out += fmt("%lld", static_cast<long long>(z.offset));
        break;
      case 'c':
        out += yearText(f.y) + fmt("-%02lld", f.m) + fmt("-%02lld", f.d) + fmt("T%02lld", f.h) +
               fmt(":%02lld", f.i) + fmt(":%02lld", f.s) + offsetText(z.offset, true);
        break;
      case 'r':
        // Unlike 'c', the year here goes through %04lld directly and not through yearText.
        out += std::string(kDayShort[f.dow]) + ", " + fmt("%02lld", f.d) + " " +
               kMonShort[f.m - 1] + " " + fmt("%04lld", static_cast<long long>(f.y)) + " " +
               fmt("%02lld", f.h) + fmt(":%02lld", f.i) + fmt(":%02lld", f.s) + " " +
               offsetText(z.offset, false);
        break;
      case 'U':
        out += fmt("%lld", static_cast<long long>(timestamp));
        break;
      case '\\':
        if (k + 1 < format.size()) {
          ++k;
          out += format[k];
        }
        break;
      default:
        out += c;
        break;
    }
  }
  return out;
}

namespace {

std::int64_t timestampArg(Call& c, std::size_t i) {
  // A null timestamp argument falls back to the context's current time.
  if (c.isNull(i)) return c.ctx.now;
  return c.integer(i, "timestamp");
}

PhpValue fnDate(Call& c) {
  const std::string format = c.str(0, "format");
  // Charges the step budget in proportion to the format length before formatting begins.
  c.budget.bytes(format.size() * 8);
  return PhpValue::string(phpDate(format, timestampArg(c, 1), true, c.ctx));
}

PhpValue fnGmdate(Call& c) {
  const std::string format = c.str(0, "format");
  c.budget.bytes(format.size() * 8);
  return PhpValue::string(phpDate(format, timestampArg(c, 1), false, c.ctx));
}

PhpValue fnTime(Call& c) {
  return PhpValue::integer(c.ctx.now);
}

// Any part that is null takes the current value in the same zone. A given year of 0-69 becomes
// 20xx and one of 70-100 becomes 19xx. Months and days outside their ranges roll over: month 13 of
// 2023 becomes January 2024, and day 0 becomes the last day of the previous month. Subtracting the
// offset turns local wall time back into a UTC timestamp.
PhpValue makeTime(Call& c, bool local) {
  const Zone z = zoneFor(local, c.ctx);
  const Fields now = fieldsOf(c.ctx.now + z.offset);
  auto part = [&](std::size_t i, const char* name, std::int64_t fallback) {
    return c.isNull(i) ? fallback : c.integer(i, name);
  };
  const std::int64_t h = part(0, "hour", now.h);
  const std::int64_t mi = part(1, "minute", now.i);
  const std::int64_t s = part(2, "second", now.s);
  const std::int64_t mo = part(3, "month", now.m);
  const std::int64_t d = part(4, "day", now.d);
  std::int64_t y = part(5, "year", now.y);
  if (!c.isNull(5)) {
    if (y >= 0 && y < 70) {
      y += 2000;
    } else if (y >= 70 && y <= 100) {
      y += 1900;
    }
  }
  // Capping each part at one billion keeps days*86400 and the other products well inside int64.
  const auto big = [](std::int64_t v) { return v > 1000000000LL || v < -1000000000LL; };
  if (big(h) || big(mi) || big(s) || big(mo) || big(d) || big(y))
    throwUnsupported("mktime() far out of range");
  const std::int64_t m0 = mo - 1;
  // Splits the zero-based month into whole years and a month in 1..12. For example, mo = -1 gives
  // m0 = -2, yy = y - 1 and mm = 11.
  const std::int64_t yy = y + floorDiv(m0, 12);
  const std::int64_t mm = m0 - floorDiv(m0, 12) * 12 + 1;
  const std::int64_t days = daysFromCivil(yy, mm, 1) + (d - 1);
  return PhpValue::integer(days * 86400 + h * 3600 + mi * 60 + s - z.offset);
}

PhpValue fnMktime(Call& c) {
  return makeTime(c, true);
}
PhpValue fnGmmktime(Call& c) {
  return makeTime(c, false);
}

PhpValue fnCheckdate(Call& c) {
  const std::int64_t m = c.integer(0, "month");
  const std::int64_t d = c.integer(1, "day");
  const std::int64_t y = c.integer(2, "year");
  // Only years 1 to 32767 are accepted. The month is checked before it indexes daysInMonth.
  if (y < 1 || y > 32767 || m < 1 || m > 12 || d < 1) return PhpValue::boolean(false);
  return PhpValue::boolean(d <= daysInMonth(y, static_cast<int>(m)));
}

const BuiltinInfo kDateBuiltins[] = {
    {"date", fnDate, 1, 2},     {"gmdate", fnGmdate, 1, 2},     {"time", fnTime, 0, 0},
    {"mktime", fnMktime, 1, 6}, {"gmmktime", fnGmmktime, 1, 6}, {"checkdate", fnCheckdate, 3, 3},
};

}  // namespace

const BuiltinInfo* dateBuiltins(std::size_t& count) {
  // The count comes from the array size, so adding a row to the table updates it.
  count = sizeof kDateBuiltins / sizeof kDateBuiltins[0];
  return kDateBuiltins;
}

}  // namespace tagwright::preview::php
