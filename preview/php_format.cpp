// sprintf(), number_format() and round() as PHP 8.2 has them
// (ext/standard/formatted_print.c, ext/standard/math.c, main/snprintf.c).
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "preview/php_functions.h"

namespace tagwright::preview::php {

namespace {

// Powers of ten from 1e0 to 1e22 are all exactly representable as doubles, so the table gives
// exact factors; any power outside that range falls back to std::pow.
double intpow10(int power) {
  static const double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (power < 0 || power > 22) return std::pow(10.0, static_cast<double>(power));
  return kPowers[power];
}

// Rounds half away from zero: 2.5 gives 3, -2.5 gives -3, 2.4 gives 2.
double roundHelper(double value) {
  return value >= 0.0 ? std::floor(value + 0.5) : std::ceil(value - 0.5);
}

// Scales by 10^|places| without rounding, multiplying for non-negative places and dividing for
// negative ones.
double roundBasic(double value, int places) {
  const double f1 = intpow10(std::abs(places));
  return places >= 0 ? value * f1 : value / f1;
}

}  // namespace

// Rounds to placesIn decimals (negative places round to tens, hundreds and so on) after first
// pre-rounding to 15 significant digits, so decimal-looking inputs round as they are written.
// round(1.955, 2): the floor of log10 is 0, so precisionPlaces is 14; 1.955e14 rounds to
// 195500000000000, dividing by 1e12 gives 195.5, which rounds to 196 and divides by 100 to 1.96.
// Infinities, NaN and zero come back unchanged.
double phpRound(double value, std::int64_t placesIn) {
  if (!std::isfinite(value) || value == 0.0) return value;
  // Clamps the 64-bit places argument into int range so that the std::abs calls below cannot
  // overflow.
  int places = placesIn < INT_MIN + 1 ? INT_MIN + 1
                                      : (placesIn > INT_MAX ? INT_MAX : static_cast<int>(placesIn));
  // The number of decimals that keeps 15 significant digits of the value: for 123.456 the floor of
  // log10 is 2, giving 12.
  const int precisionPlaces = 14 - static_cast<int>(std::floor(std::log10(std::fabs(value))));
  const double f1 = intpow10(std::abs(places));
  double tmp = 0.0;
  // Pre-rounding runs only when the value still has digits between the wanted places and 15
  // significant digits; otherwise the value is scaled directly.
  if (precisionPlaces > places && precisionPlaces - 15 < places) {
    std::int64_t usePrecision = precisionPlaces < INT_MIN + 1 ? INT_MIN + 1 : precisionPlaces;
    tmp = roundHelper(roundBasic(value, static_cast<int>(usePrecision)));
    usePrecision = places - usePrecision;
    if (usePrecision < INT_MIN + 1) usePrecision = INT_MIN + 1;
    tmp = tmp / intpow10(std::abs(static_cast<int>(usePrecision)));
  } else {
    tmp = places >= 0 ? value * f1 : value / f1;
    // A scaled value of 1e15 or more has no fractional digit left to round, so the input is
    // returned as it is.
    if (std::fabs(tmp) >= 1e15) return value;
  }
  tmp = roundHelper(tmp);
  // Within the exact table the scale is undone by the same factor f1. Beyond it, the result is
  // written as the text "digits e -places" and parsed back, and the input is returned if that
  // parse is not finite.
  if (std::abs(places) < 23) {
    tmp = places > 0 ? tmp / f1 : tmp * f1;
  } else {
    char buf[40];
    std::snprintf(buf, 39, "%15fe%d", tmp, -places);
    buf[39] = '\0';
    tmp = std::strtod(buf, nullptr);
    if (!std::isfinite(tmp)) return value;
  }
  return tmp;
}

namespace {

// php_conv_fp for 'F' (fixed) and 'e'/'E': the digits glibc prints are the
// correctly rounded ones dtoa gives; only the exponent is written PHP's way.
std::string convFp(char format, double num, int precision, bool& negative) {
  // Precision is capped at 318. The digits are made from the absolute value and negative reports
  // the sign, so the caller decides where the sign goes.
  if (precision >= 318) precision = 318;
  negative = num < 0;
  num = std::fabs(num);
  char buf[512];
  if (format == 'F') {
    std::snprintf(buf, sizeof buf, "%.*f", precision, num);
    return buf;
  }
  // For 'e' and 'E', glibc prints the exponent with a sign and at least two digits; it is
  // rewritten without leading zeros. 1500 with precision 1 prints "1.5e+03" and becomes "1.5e+3",
  // or "1.5E+3" for 'E'.
  std::snprintf(buf, sizeof buf, "%.*e", precision, num);
  std::string s = buf;
  const std::size_t e = s.find('e');
  const int exp = std::atoi(s.c_str() + e + 1);
  std::string out = s.substr(0, e);
  out += format;
  out += exp < 0 ? '-' : '+';
  out += std::to_string(exp < 0 ? -exp : exp);
  return out;
}

// The flags of one conversion: '-' sets left-justify, '+' forces a sign, and padding is a space,
// '0' or the byte after a quote. Precision -1 means none was given.
struct Conversion {
  bool left = false;
  bool alwaysSign = false;
  char padding = ' ';
  int width = 0;
  int precision = -1;
};

// php_sprintf_appendstring.
void appendString(std::string& out, const std::string& add, const Conversion& conversion, bool neg,
                  bool expprec) {
  // With a precision on %s, only the first precision bytes are copied; padding then fills the
  // width up to the copied length.
  std::size_t copyLen =
      expprec ? std::min<std::size_t>(static_cast<std::size_t>(conversion.precision), add.size())
              : add.size();
  const std::size_t minWidth = static_cast<std::size_t>(conversion.width);
  std::size_t npad = minWidth < copyLen ? 0 : minWidth - copyLen;
  std::size_t start = 0;
  if (!conversion.left) {
    // Zero padding of a signed number writes the sign first, then the zeros, then the text after
    // its own sign byte. "%05d" of -42 gives "-", then "00", then "42", which is "-0042".
    if ((neg || conversion.alwaysSign) && conversion.padding == '0') {
      out += neg ? '-' : '+';
      start = 1;
      --copyLen;
    }
    out.append(npad, conversion.padding);
  }
  out.append(add, start, copyLen);
  // A left-justified conversion pads on the right, after the text.
  if (conversion.left) out.append(npad, conversion.padding);
  checkStringSize(out.size());
}

}  // namespace

// Walks the format once. Literal bytes and "%%" are written directly; each conversion reads an
// optional "n$" position, then flags, width, precision and the specifier. Arguments are used in
// order unless a position is given, and positional conversions do not advance the running count.
std::string phpSprintf(Call& c, std::size_t formatIndex) {
  const std::string format = c.str(formatIndex, "format");
  std::string out;
  std::size_t argnum = 0;  // next argument (counted after the format)
  // Counts only the arguments after the format, so sprintf's format at index 0 leaves count-1.
  const std::size_t nargs = c.count() - formatIndex - 1;
  std::size_t maxMissing = 0;
  bool missing = false;
  std::size_t i = 0;
  // Charges the budget for the format's length before scanning it.
  c.budget.bytes(format.size());
  auto argAt = [&](std::size_t n) -> const PhpValue& { return c.args[formatIndex + 1 + n]; };
  while (i < format.size()) {
    const char ch = format[i];
    if (ch != '%') {
      out += ch;
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      i += 2;
      continue;
    }
    ++i;
    Conversion conversion;
    std::size_t currentArg = argnum;
    bool positional = false;
    // argnum$
    {
      std::size_t j = i;
      while (j < format.size() && format[j] >= '0' && format[j] <= '9') ++j;
      if (j > i && j < format.size() && format[j] == '$') {
        // Positions count from 1: "%2$s" takes the second argument after the format, which is
        // index 1.
        const long long n = std::atoll(format.substr(i, j - i).c_str());
        if (n <= 0 || n > INT_MAX)
          throwFatal("Argument number specifier must be greater than zero and less than " +
                     std::to_string(INT_MAX));
        currentArg = static_cast<std::size_t>(n - 1);
        positional = true;
        i = j + 1;
      }
    }
    // flags
    while (i < format.size()) {
      const char f = format[i];
      if (f == ' ' || f == '0') {
        conversion.padding = f;
      } else if (f == '-') {
        conversion.left = true;
      } else if (f == '+') {
        conversion.alwaysSign = true;
      } else if (f == '\'') {
        if (i + 1 < format.size()) {
          ++i;
          conversion.padding = format[i];
        } else {
          throwFatal("Missing padding character");
        }
      } else {
        break;
      }
      ++i;
    }
    // width
    if (i < format.size() && format[i] == '*') throwUnsupported("sprintf() with * width");
    {
      std::size_t j = i;
      while (j < format.size() && format[j] >= '0' && format[j] <= '9') ++j;
      if (j > i) {
        const long long w = std::atoll(format.substr(i, j - i).c_str());
        // A width of more than nine digits is fatal; a width above a million is unsupported, which
        // caps the padding one conversion can produce.
        if (j - i > 9 || w > INT_MAX)
          throwFatal("Width must be greater than zero and less than " + std::to_string(INT_MAX));
        conversion.width = static_cast<int>(w);
        if (conversion.width > 1000000) throwUnsupported("sprintf() with a huge width");
        i = j;
      }
    }
    if (i < format.size() && format[i] == '.') {
      ++i;
      if (i < format.size() && format[i] == '*') throwUnsupported("sprintf() with * precision");
      std::size_t j = i;
      while (j < format.size() && format[j] >= '0' && format[j] <= '9') ++j;
      // A '.' with no digits after it sets precision 0.
      const long long p = j > i ? std::atoll(format.substr(i, j - i).c_str()) : 0;
      if (j - i > 9 || p > INT_MAX)
        throwFatal("Precision must be greater than zero and less than " + std::to_string(INT_MAX));
      conversion.precision = static_cast<int>(p);
      i = j;
    }
    if (i >= format.size()) throwFatal("Missing format specifier at end of string");
    const char conv = format[i];
    ++i;
    if (conv == 'l') {
      // PHP skips an 'l' modifier.
      if (i >= format.size()) throwFatal("Missing format specifier at end of string");
    }
    if (!positional) ++argnum;
    // A conversion with no argument does not stop the scan. Later conversions are still parsed so
    // the largest missing index is known, and nothing more is formatted once one is missing.
    if (currentArg >= nargs) {
      missing = true;
      maxMissing = std::max(maxMissing, currentArg);
      continue;
    }
    if (missing) continue;
    const PhpValue& arg = argAt(currentArg);
    switch (conv) {
      case 's': {
        const std::string s = arg.toString();
        appendString(out, s, conversion, false, conversion.precision >= 0);
        break;
      }
      case 'd': {
        const std::int64_t v = arg.toInt();
        // std::to_string already writes '-' for negatives; '+' is added only to non-negative
        // values when the '+' flag is set.
        std::string digits = std::to_string(v);
        const bool neg = v < 0;
        if (!neg && conversion.alwaysSign) digits.insert(digits.begin(), '+');
        Conversion intSpec = conversion;
        // A left-justified integer never pads with zeros on its right: '0' padding becomes spaces.
        if (intSpec.left && intSpec.padding == '0') intSpec.padding = ' ';
        appendString(out, digits, intSpec, neg, false);
        break;
      }
      case 'u': {
        // %u prints the 64-bit two's complement of a negative value, so -1 prints
        // 18446744073709551615.
        const std::uint64_t v = static_cast<std::uint64_t>(arg.toInt());
        Conversion intSpec = conversion;
        if (intSpec.left && intSpec.padding == '0') intSpec.padding = ' ';
        appendString(out, std::to_string(v), intSpec, false, false);
        break;
      }
      case 'e':
      case 'E':
      case 'f':
      case 'F':
      case 'g':
      case 'G': {
        const double d = arg.toFloat();
        // Float conversions default to 6 decimals, and precision is capped at 53.
        int precision = conversion.precision < 0 ? 6 : conversion.precision;
        if (precision > 53) precision = 53;
        std::string s;
        bool neg = false;
        // NaN and infinities skip digit formatting. NaN never carries a sign, and "+Inf" appears
        // only with the '+' flag.
        if (std::isnan(d)) {
          appendString(out, "NaN", conversion, false, false);
          break;
        }
        if (std::isinf(d)) {
          neg = d < 0;
          s = neg ? "-Inf" : (conversion.alwaysSign ? "+Inf" : "Inf");
          appendString(out, s, conversion, neg, false);
          break;
        }
        if (conv == 'g' || conv == 'G') {
          // %g treats precision 0 as 1. The sign of formatFloat's text sets neg, which
          // appendString needs to place the sign before zero padding.
          if (precision == 0) precision = 1;
          s = formatFloat(d, precision, conv == 'G' ? 'E' : 'e');
          if (!s.empty() && s[0] == '-') {
            neg = true;
          } else if (conversion.alwaysSign) {
            s.insert(s.begin(), '+');
          }
        } else {
          // 'f' and 'F' both take convFp's fixed path; 'e' and 'E' pass their own letter for the
          // exponent.
          s = convFp(conv == 'f' ? 'F' : conv, d, precision, neg);
          if (neg) {
            s.insert(s.begin(), '-');
          } else if (conversion.alwaysSign) {
            s.insert(s.begin(), '+');
          }
        }
        appendString(out, s, conversion, neg, false);
        break;
      }
      case 'c': {
        // %c writes the low byte of the integer, with no width or padding.
        out += static_cast<char>(arg.toInt());
        break;
      }
      case 'o':
      case 'x':
      case 'X':
      case 'b': {
        // The value is read as unsigned 64-bit and emitted shift bits per digit, from the lowest
        // digit up: 3 for octal, 1 for binary, 4 for hex. -1 with %x prints sixteen 'f'.
        std::uint64_t v = static_cast<std::uint64_t>(arg.toInt());
        const int shift = conv == 'o' ? 3 : (conv == 'b' ? 1 : 4);
        const char* digits = conv == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
        std::string s;
        do {
          s.insert(s.begin(), digits[v & ((1u << shift) - 1)]);
          v >>= shift;
        } while (v);
        appendString(out, s, conversion, false, false);
        break;
      }
      default:
        throwFatal(std::string("Unknown format specifier \"") + conv + "\"");
    }
  }
  if (missing) {
    // Both counts include the format and any arguments before it. sprintf("%s %s", "a") has nargs
    // 1 and maxMissing 1, so it reports "3 arguments are required, 2 given".
    throwFatal(std::to_string(maxMissing + formatIndex + 2) + " arguments are required, " +
               std::to_string(nargs + formatIndex + 1) + " given");
  }
  return out;
}

// Rounds with phpRound, prints the absolute value with fixed decimals, then puts the separator
// after every third integer digit counted from the right. 1234567.891 with 2 decimals gives
// "1,234,567.89".
std::string phpNumberFormat(double d, std::int64_t decIn, std::string_view decPoint,
                            std::string_view thousandsSep) {
  if (decIn > 1000) throwUnsupported("number_format() with more than 1000 decimals");
  // PHP 8.2 takes negative decimals as 0 (8.3 rounds to tens with them).
  const int decimals = decIn < 0 ? 0 : static_cast<int>(decIn);
  // Rounding before printing makes the digits follow phpRound's pre-rounding rather than printf's
  // rounding of the binary value.
  d = phpRound(d, decimals);
  bool negative = false;
  if (d < 0) negative = true;
  d = std::fabs(d);
  char buf[1400];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, d);
  std::string tmp = buf;
  // A negative value that rounds to zero prints without '-': -0.001 with 0 decimals gives "0".
  if (negative && d == 0) negative = false;
  // Text that does not start with a digit, such as printf's words for infinity or NaN, is returned
  // without separators.
  if (tmp.empty() || !(tmp[0] >= '0' && tmp[0] <= '9')) return tmp;
  // The integer part and the decimals.
  std::string intPart = tmp;
  std::string fraction;
  const std::size_t dot = tmp.find('.');
  if (dot != std::string::npos) {
    intPart = tmp.substr(0, dot);
    fraction = tmp.substr(dot + 1);
  }
  std::string out;
  if (negative) out += '-';
  const std::size_t n = intPart.size();
  for (std::size_t k = 0; k < n; ++k) {
    out += intPart[k];
    const std::size_t left = n - k - 1;
    // left counts the integer digits still to come; a separator follows a digit when that count is
    // a positive multiple of three.
    if (left > 0 && left % 3 == 0) out.append(thousandsSep);
  }
  if (decimals > 0) {
    out.append(decPoint);
    out += fraction;
  }
  return out;
}

namespace {

PhpValue fnSprintf(Call& c) {
  return PhpValue::string(phpSprintf(c, 0));
}

PhpValue fnVsprintf(Call& c) {
  // The keys of values are ignored; its values become the arguments after the format, in iteration
  // order.
  const PhpArray& values = c.array(1, "values");
  std::vector<PhpValue> args;
  args.push_back(c.arg(0));
  for (const auto& [k, v] : values.entries()) args.push_back(v);
  Call inner{c.name, args, c.ctx, c.budget};
  try {
    return PhpValue::string(phpSprintf(inner, 0));
  } catch (const PhpError& e) {
    // phpSprintf's missing-argument fatal counts arguments that vsprintf() does not have, so it is
    // replaced by vsprintf's own message; every other error is rethrown unchanged.
    if (e.kind() == PhpError::Kind::fatal &&
        e.why().find("arguments are required") != std::string::npos) {
      throwFatal("The arguments array must contain " + std::string("enough items"));
    }
    throw;
  }
}

PhpValue fnNumberFormat(Call& c) {
  const double d = c.number(0, "num");
  // Missing decimals means 0. A null separator falls back to "." or ",", but an empty string given
  // explicitly stays empty.
  const std::int64_t dec = c.has(1) ? c.integer(1, "decimals") : 0;
  const std::string point = c.isNull(2) ? std::string(".") : c.str(2, "decimal_separator");
  const std::string sep = c.isNull(3) ? std::string(",") : c.str(3, "thousands_separator");
  return PhpValue::string(phpNumberFormat(d, dec, point, sep));
}

const BuiltinInfo kFormatBuiltins[] = {
    {"sprintf", fnSprintf, 1, -1},
    {"vsprintf", fnVsprintf, 2, 2},
    {"number_format", fnNumberFormat, 1, 4},
};

}  // namespace

// Hands out the table and its length through count; findBuiltin merges it with the other lists.
const BuiltinInfo* formatBuiltins(std::size_t& count) {
  count = sizeof kFormatBuiltins / sizeof kFormatBuiltins[0];
  return kFormatBuiltins;
}

}  // namespace tagwright::preview::php
