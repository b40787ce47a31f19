/*
 * Models PHP values (null, bool, int, float, string and an array held by shared pointer) and PHP's
 * rules for converting, comparing, doing arithmetic on and indexing them. PhpArray keeps entries
 * in insertion order in a vector, with a hash index from key to position. numericString classifies
 * strings as int, float or non-numeric, and toInt, the comparisons, operand coercion, increment
 * and string offsets all build on it. Floats are printed through formatFloat or formatFloatRepr,
 * which share gcvtLayout. Arrays are shared between copies of a PhpValue until mutableArray clones
 * them, and errors leave as PhpError exceptions.
 */
#include "preview/php_value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>

namespace tagwright::preview {

namespace {

constexpr std::int64_t kIntMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kIntMin = std::numeric_limits<std::int64_t>::min();
// 2^63 written out exactly; a double at or above it does not fit in int64.
constexpr double kTwoPow63 = 9223372036854775808.0;
// 2^64, the modulus for wrapping out-of-range doubles into int64.
constexpr double kTwoPow64 = 18446744073709551616.0;

bool isWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Sign of a double as -1, 0 or 1; NaN gives 0 because both tests fail.
int normalise(double d) {
  return d > 0 ? 1 : (d < 0 ? -1 : 0);
}
// NaN against anything gives 1, since it is neither equal nor less.
int threeWay(double a, double b) {
  return a == b ? 0 : (a < b ? -1 : 1);
}

// zend_strtod over s[pos..]: sign, digits, '.', digits, exponent. Returns the
// value and sets `end` to the first byte not used.
double readDouble(std::string_view s, std::size_t pos, std::size_t& end) {
  std::size_t i = pos;
  bool neg = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
    neg = s[i] == '-';
    ++i;
  }
  const std::size_t start = i;
  while (i < s.size() && isDigit(s[i])) ++i;
  // A '.' counts only when digits stand on at least one side: "5." and ".5" parse, but a lone "."
  // leaves digits false.
  bool digits = i > start;
  if (i < s.size() && s[i] == '.') {
    std::size_t j = i + 1;
    while (j < s.size() && isDigit(s[j])) ++j;
    if (j > i + 1 || digits) {
      digits = digits || j > i + 1;
      i = j;
    }
  }
  // With nothing parsed, end is reset to pos so callers can tell that no byte was used.
  if (!digits) {
    end = pos;
    return 0.0;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
    // The exponent is taken only if a digit follows it, so "1e" and "1e+" stop before the 'e'.
    if (j < s.size() && isDigit(s[j])) {
      while (j < s.size() && isDigit(s[j])) ++j;
      i = j;
    }
  }
  end = i;
  double value = 0.0;
  // The sign is left out of the text and applied at the end, which is how "-0" gives -0.0.
  std::string text(s.substr(start, i - start));
  // ".5" becomes "0.5" before it is parsed.
  if (!text.empty() && text[0] == '.') text.insert(text.begin(), '0');
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone: tell overflow from underflow.
    std::size_t e = text.find_first_of("eE");
    // A non-negative exponent means overflow (to infinity); a negative one means underflow (to 0).
    // For example, "1e400" gives inf and "1e-400" gives 0.
    const bool big = e != std::string::npos && text[e + 1] != '-';
    value = big ? std::numeric_limits<double>::infinity() : 0.0;
    // Out of range with no exponent can only be a digit string too long for a double, so it is
    // overflow.
    if (e == std::string::npos) value = std::numeric_limits<double>::infinity();
  }
  return neg ? -value : value;
}

std::string intToString(std::int64_t i) {
  return std::to_string(i);
}

// The message names a then b, so callers whose operand is on the right pass the two operands
// swapped to keep the order in which they appeared.
[[noreturn]] void unsupportedOperands(const PhpValue& a, std::string_view op, const PhpValue& b) {
  throwFatal("Unsupported operand types: " + std::string(a.typeName()) + " " + std::string(op) +
             " " + std::string(b.typeName()));
}

}  // namespace

void throwFatal(std::string why) {
  throw PhpError(PhpError::Kind::fatal, std::move(why));
}
void throwUnsupported(std::string why) {
  throw PhpError(PhpError::Kind::unsupported, std::move(why));
}

void checkStringSize(std::size_t size) {
  // Going over the limit is reported as unsupported, not as a PHP fatal error.
  if (size > kMaxPhpString) throwUnsupported("a string of more than 32 MiB");
}

// ---- PhpKey -------------------------------------------------------------------

PhpKey PhpKey::fromString(std::string s) {
  // ZEND_HANDLE_NUMERIC_STR: an optional '-', then digits without a leading 0
  // (or the single digit 0), fitting in int64; "-0" stays a string.
  const std::size_t n = s.size();
  // 20 bytes is the length of "-9223372036854775808", the longest int64 text.
  if (n > 0 && n <= 20) {
    std::size_t i = s[0] == '-' ? 1 : 0;
    // Rejects "01", "-0" and "-01" but keeps "0"; such strings stay string keys.
    if (i < n && isDigit(s[i]) && !(s[i] == '0' && n - i > 1) && !(i == 1 && s[1] == '0')) {
      std::size_t j = i;
      while (j < n && isDigit(s[j])) ++j;
      if (j == n) {
        std::int64_t value = 0;
        const auto r = std::from_chars(s.data(), s.data() + n, value);
        // A digit string past the int64 range, such as "9999999999999999999", fails here and stays
        // a string key.
        if (r.ec == std::errc() && r.ptr == s.data() + n) return PhpKey(value);
      }
    }
  }
  PhpKey key;
  key.str_ = std::move(s);
  return key;
}

std::size_t PhpKey::hash() const {
  return isInt_ ? std::hash<std::int64_t>()(int_) : std::hash<std::string>()(str_) * 31 + 7;
}

// ---- PhpArray ------------------------------------------------------------------

const PhpValue* PhpArray::find(const PhpKey& key) const {
  // The pointer points into entries_, so a later set, append or erase that grows or shifts the
  // vector invalidates it.
  const auto it = index_.find(key);
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

PhpValue* PhpArray::find(const PhpKey& key) {
  const auto it = index_.find(key);
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

PhpValue& PhpArray::at(const PhpKey& key) {
  // When the key is missing, a null is inserted. It sits at the back because set appends new keys.
  if (PhpValue* v = find(key)) return *v;
  set(key, PhpValue());
  return entries_.back().second;
}

void PhpArray::set(const PhpKey& key, PhpValue value) {
  if (PhpValue* v = find(key)) {
    *v = std::move(value);
    return;
  }
  // The position is recorded before emplace_back, so it equals the new entry's slot.
  index_.emplace(key, entries_.size());
  entries_.emplace_back(key, std::move(value));
  if (key.isInt()) {
    const std::int64_t h = key.intValue();
    // nextIndex_ stays one past the largest int key ever inserted, and erase never lowers it. For
    // example, keys 5 then 2 leave it at 6, and a first key of -5 gives -4. At kIntMax it stays
    // capped instead of overflowing.
    if (!nextIndexUsed_ || h >= nextIndex_) {
      nextIndex_ = h < kIntMax ? h + 1 : kIntMax;
      nextIndexUsed_ = true;
    }
  }
}

bool PhpArray::append(PhpValue value) {
  // With no int key yet, appends start at 0.
  const PhpKey key(nextIndexUsed_ ? nextIndex_ : 0);
  // The slot is only taken once key kIntMax exists, because the cap stops nextIndex_ from moving
  // past it.
  if (find(key)) return false;
  set(key, std::move(value));
  return true;
}

bool PhpArray::erase(const PhpKey& key) {
  const auto it = index_.find(key);
  if (it == index_.end()) return false;
  // Every entry after the removed one shifts down, so the whole index is rebuilt, a pass over all
  // entries.
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
  index_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
  return true;
}

// ---- PhpValue ------------------------------------------------------------------

PhpValue PhpValue::boolean(bool b) {
  // A default PhpValue is null, and each factory only replaces its variant.
  PhpValue v;
  v.data_ = b;
  return v;
}
PhpValue PhpValue::integer(std::int64_t i) {
  PhpValue v;
  v.data_ = i;
  return v;
}
PhpValue PhpValue::floating(double d) {
  PhpValue v;
  v.data_ = d;
  return v;
}
PhpValue PhpValue::string(std::string s) {
  PhpValue v;
  v.data_ = std::move(s);
  return v;
}
PhpValue PhpValue::array(PhpArray a) {
  PhpValue v;
  v.data_ = std::make_shared<PhpArray>(std::move(a));
  return v;
}
PhpValue PhpValue::emptyArray() {
  return array(PhpArray());
}

PhpValue PhpValue::fromPairs(const std::vector<std::pair<std::string, std::string>>& pairs) {
  PhpArray a;
  // Keys go through fromString, so the pair ("7", x) gets int key 7 and a later duplicate key
  // overwrites the earlier value in place.
  for (const auto& [k, v] : pairs) a.set(PhpKey::fromString(k), PhpValue::string(v));
  return array(std::move(a));
}

PhpArray& PhpValue::mutableArray() {
  auto& ptr = std::get<std::shared_ptr<PhpArray>>(data_);
  // Copy-on-write: while other PhpValues share this array it is cloned first, so writes do not
  // show through those copies. The value must hold an array, or std::get throws.
  if (ptr.use_count() > 1) ptr = std::make_shared<PhpArray>(*ptr);
  return *ptr;
}

std::string_view PhpValue::typeName() const {
  switch (type()) {
    case Type::null:
      return "null";
    case Type::boolean:
      return "bool";
    case Type::integer:
      return "int";
    case Type::floating:
      return "float";
    case Type::string:
      return "string";
    case Type::array:
      return "array";
  }
  return "null";
}

bool PhpValue::toBool() const {
  switch (type()) {
    case Type::null:
      return false;
    case Type::boolean:
      return boolValue();
    case Type::integer:
      return intValue() != 0;
    case Type::floating:
      return floatValue() != 0.0;  // NAN is true
    // Only "" and "0" are false, so "0.0" and " " are true.
    case Type::string: {
      const std::string& s = stringValue();
      return !(s.empty() || s == "0");
    }
    case Type::array:
      return !arrayValue().empty();
  }
  return false;
}

std::string PhpValue::toString() const {
  switch (type()) {
    case Type::null:
      return std::string();
    case Type::boolean:
      return boolValue() ? "1" : "";
    case Type::integer:
      return intToString(intValue());
    // Uses formatFloat's default precision and exponent character from the header.
    case Type::floating:
      return formatFloat(floatValue());
    case Type::string:
      return stringValue();
    case Type::array:
      return "Array";
  }
  return std::string();
}

std::int64_t PhpValue::toInt() const {
  switch (type()) {
    case Type::null:
      return 0;
    case Type::boolean:
      return boolValue() ? 1 : 0;
    case Type::integer:
      return intValue();
    case Type::floating:
      // Floats wrap modulo 2^64 while float-like strings saturate: "1e30" gives INT64_MAX.
      return floatToIntModular(floatValue());
    case Type::string: {
      // A leading numeric prefix is enough, so "12abc" gives 12, and a string with no numeric
      // start gives 0.
      const auto n = numericString(stringValue(), true);
      if (!n) return 0;
      return n->isFloat ? floatToIntSaturating(n->d) : n->i;
    }
    case Type::array:
      return arrayValue().empty() ? 0 : 1;
  }
  return 0;
}

double PhpValue::toFloat() const {
  switch (type()) {
    case Type::null:
      return 0.0;
    case Type::boolean:
      return boolValue() ? 1.0 : 0.0;
    case Type::integer:
      return static_cast<double>(intValue());
    case Type::floating:
      return floatValue();
    case Type::string: {
      // zval_get_double: zend_strtod over the string (so "-0" is -0.0).
      const std::string& s = stringValue();
      // Only leading whitespace is skipped, then the longest numeric prefix is read. "abc" reads
      // nothing, and readDouble returns 0.0 for it.
      std::size_t i = 0;
      while (i < s.size() && isWhite(s[i])) ++i;
      std::size_t end = i;
      return readDouble(s, i, end);
    }
    case Type::array:
      return arrayValue().empty() ? 0.0 : 1.0;
  }
  return 0.0;
}

// ---- Numbers -------------------------------------------------------------------

std::optional<NumericString> numericString(std::string_view s, bool allowTrailing) {
  // _is_numeric_string_ex of PHP 8.2, always asked for the double value.
  std::size_t p = 0;
  const std::size_t n = s.size();
  // Reads past the end give '\0', so lookahead needs no bounds checks.
  auto at = [&](std::size_t i) -> char { return i < n ? s[i] : '\0'; };
  // An empty or all-whitespace string has no number; the latter fails at the digit test below.
  if (n == 0) return std::nullopt;
  while (p < n && isWhite(s[p])) ++p;
  const std::size_t str = p;
  std::size_t ptr = p;
  bool neg = false;
  if (at(ptr) == '-') {
    neg = true;
    ++ptr;
  } else if (at(ptr) == '+') {
    ++ptr;
  }
  NumericString out;
  bool isDouble = false;
  int digits = 0;
  std::uint64_t tmp = 0;
  // Leading zeros are skipped before counting, so "000000000000000000001" is not counted as 21
  // digits.
  if (isDigit(at(ptr))) {
    while (at(ptr) == '0') ++ptr;
    bool toDouble = false;
    for (;; ++digits, ++ptr) {
      // 20 significant digits cannot fit in int64, so the scan stops and the number is treated as
      // an overflowing float.
      if (digits >= 20) break;
      const char c = at(ptr);
      if (isDigit(c)) {
        tmp = tmp * 10 + static_cast<std::uint64_t>(c - '0');
        continue;
      }
      if (c == '.') {
        toDouble = true;
        break;
      }
      // 'e' turns the number into a float only when (signed) digits follow; "1e" stays int 1 with
      // trailing text.
      if (c == 'e' || c == 'E') {
        std::size_t e = ptr + 1;
        if (at(e) == '-' || at(e) == '+') ptr = e++;
        if (isDigit(at(e))) {
          toDouble = true;
          break;
        }
      }
      break;
    }
    // The overflow direction comes from the sign at the start of the number.
    if (!toDouble && digits >= 20) {
      out.overflow = at(str) == '-' ? -1 : 1;
      toDouble = true;
    }
    if (toDouble) isDouble = true;
  } else if (at(ptr) == '.' && isDigit(at(ptr + 1))) {
    isDouble = true;
  } else {
    return std::nullopt;
  }
  if (isDouble) {
    // Floats are parsed again from the start, sign included, and ptr moves to where readDouble
    // stopped.
    std::size_t end = str;
    out.d = readDouble(s, str, end);
    ptr = end;
  }
  // Trailing whitespace is allowed. Other trailing text rejects the string unless allowTrailing is
  // set, in which case it is flagged: "12 " gives int 12, and "12abc" gives 12 with trailing set.
  if (ptr != n) {
    std::size_t e = ptr;
    while (e < n && isWhite(s[e])) ++e;
    if (e != n) {
      if (!allowTrailing) return std::nullopt;
      out.trailing = true;
    }
  }
  if (!isDouble) {
    // Only a 19-digit run can exceed int64 without tripping the 20-digit stop. A run below
    // 9223372036854775808 fits, and exactly that run fits only when negative (INT64_MIN). Anything
    // else becomes a float with the overflow sign.
    if (digits == 19) {
      // Compare with the digits of -INT64_MIN.
      const std::string_view dig = s.substr(ptr - 19, 19);
      const int cmp = dig.compare("9223372036854775808");
      if (!(cmp < 0 || (cmp == 0 && at(str) == '-'))) {
        std::size_t end = str;
        out.d = readDouble(s, str, end);
        out.overflow = at(str) == '-' ? -1 : 1;
        out.isFloat = true;
        return out;
      }
    }
    out.isFloat = false;
    // Negating in unsigned arithmetic keeps "-9223372036854775808" exact, because the cast gives
    // INT64_MIN.
    out.i = neg ? static_cast<std::int64_t>(0 - tmp) : static_cast<std::int64_t>(tmp);
    return out;
  }
  out.isFloat = true;
  return out;
}

// The accepted range is [-2^63, 2^63); NaN and the infinities fail.
bool floatFitsInt(double d) {
  return std::isfinite(d) && d < kTwoPow63 && d >= -kTwoPow63;
}

// Wraps like a 64-bit two's-complement cast: NaN and inf give 0, 2^64 + 4096 gives 4096, and 2^63
// gives INT64_MIN.
std::int64_t floatToIntModular(double d) {
  if (!std::isfinite(d)) return 0;
  if (floatFitsInt(d)) return static_cast<std::int64_t>(d);
  // fmod keeps the sign of d, so negative remainders are moved into [0, 2^64) before the signed
  // fold below.
  double dmod = std::fmod(d, kTwoPow64);
  if (dmod < 0) {
    // -2^63 maps straight to INT64_MIN.
    if (dmod == -kTwoPow63) return kIntMin;
    dmod += kTwoPow64;
  }
  if (dmod >= kTwoPow63) dmod -= kTwoPow64;
  return static_cast<std::int64_t>(dmod);
}

// Out-of-range finite values clamp to INT64_MAX or INT64_MIN, while NaN and inf give 0.
std::int64_t floatToIntSaturating(double d) {
  if (!std::isfinite(d)) return 0;
  if (!floatFitsInt(d)) return d > 0 ? kIntMax : kIntMin;
  return static_cast<std::int64_t>(d);
}

namespace {

// php_gcvt over digits and a decimal point position.
std::string gcvtLayout(bool negative, const std::string& digits, int decpt, int ndigit,
                       char expChar = 'E') {
  // digits holds significant digits without trailing zeros (callers strip them), and decpt is
  // where the decimal point falls after the first decpt digits.
  std::string out;
  if (negative) out += '-';
  // Switches to scientific form when the value is below 0.0001 (decpt < -3) or has more integer
  // digits than the precision. For example, digits "1" with decpt -4 gives "1.0E-5", while decpt
  // -3 gives "0.0001".
  if (decpt < 0 ? decpt < -3 : decpt > ndigit) {
    int e = decpt - 1;
    bool eneg = e < 0;
    if (eneg) e = -e;
    out += digits[0];
    out += '.';
    // A single digit still gets ".0", as in "1.0E+25".
    if (digits.size() == 1) {
      out += '0';
    } else {
      out.append(digits, 1, std::string::npos);
    }
    out += expChar;
    out += eneg ? '-' : '+';
    out += std::to_string(e);
  } else if (decpt < 0) {
    // Pads -decpt zeros after "0.": digits "1" with decpt -3 gives "0.0001".
    out += "0.";
    for (int i = decpt; i < 0; ++i) out += '0';
    out += digits;
  } else {
    // The integer part is padded with zeros past the digits: digits "15" with decpt 4 gives
    // "1500".
    std::size_t i = 0;
    for (int k = 0; k < decpt; ++k) {
      if (i < digits.size()) {
        out += digits[i++];
      } else {
        out += '0';
      }
    }
    if (i < digits.size()) {
      // With decpt 0, a "0" goes before the point: digits "5" gives "0.5".
      if (decpt == 0) out += '0';
      out += '.';
      out.append(digits, i, std::string::npos);
    }
  }
  return out;
}

}  // namespace

std::string formatFloat(double d, int precision, char exponentChar) {
  if (std::isnan(d)) return "NAN";
  if (std::isinf(d)) return d > 0 ? "INF" : "-INF";
  // Precision is clamped to 1..40 significant digits.
  if (precision < 1) precision = 1;
  if (precision > 40) precision = 40;
  const bool negative = std::signbit(d);
  // Zero returns early, keeping the sign of -0.0 as "-0".
  if (d == 0.0) return negative ? "-0" : "0";
  char buf[96];
  // %e rounds to precision significant digits. At precision 17, 0.1 prints as
  // 1.0000000000000001e-01, which gives digits "10000000000000001" and decpt 0, so
  // "0.10000000000000001".
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(d));
  // buf: D.DDDDe[+-]XX
  std::string digits;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p) {
    if (*p != '.') digits += *p;
  }
  // The exponent after 'e' is parsed, and decpt is one more than it.
  const int exp = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return gcvtLayout(negative, digits, exp + 1, precision, exponentChar);
}

std::string formatFloatRepr(double d) {
  if (std::isnan(d)) return "NAN";
  if (std::isinf(d)) return d > 0 ? "INF" : "-INF";
  const bool negative = std::signbit(d);
  if (d == 0.0) return negative ? "-0" : "0";
  char buf[64];
  // Scientific to_chars with no precision gives the shortest digits that read back to the same
  // double: 0.1 gives "1e-01", so "0.1".
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(d), std::chars_format::scientific);
  std::string text(buf, r.ptr);
  const std::size_t e = text.find('e');
  std::string digits;
  for (std::size_t i = 0; i < e; ++i) {
    if (text[i] != '.') digits += text[i];
  }
  const int exp = std::atoi(text.c_str() + e + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // 17 only sets the switch to scientific form: 1e16 prints as "10000000000000000" and 1e17 as
  // "1.0E+17".
  return gcvtLayout(negative, digits, exp + 1, 17);
}

// Coerces an arithmetic operand to an int or float PhpValue. left says which side v came from, so
// the error message keeps the written order. Numeric strings with trailing text are accepted, and
// arrays and non-numeric strings throw.
PhpValue arithmeticNumber(const PhpValue& v, std::string_view op, const PhpValue& other,
                          bool left) {
  switch (v.type()) {
    case PhpValue::Type::null:
      return PhpValue::integer(0);
    case PhpValue::Type::boolean:
      return PhpValue::integer(v.boolValue() ? 1 : 0);
    case PhpValue::Type::integer:
    case PhpValue::Type::floating:
      return v;
    case PhpValue::Type::string: {
      const auto n = numericString(v.stringValue(), true);
      if (!n) {
        if (left) unsupportedOperands(v, op, other);
        unsupportedOperands(other, op, v);
      }
      return n->isFloat ? PhpValue::floating(n->d) : PhpValue::integer(n->i);
    }
    case PhpValue::Type::array:
      break;
  }
  if (left) unsupportedOperands(v, op, other);
  unsupportedOperands(other, op, v);
}

// ---- Comparison ------------------------------------------------------------------

namespace {

// Compares bytes with memcmp, so they compare as unsigned; a proper prefix is smaller. The result
// is reduced to -1, 0 or 1.
int binaryStrcmp(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  const int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
  if (c != 0) return c < 0 ? -1 : 1;
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Two strings are compared as numbers when both are numeric (whitespace allowed around them), and
// otherwise bytewise. For example, "10" against "9.5" gives 1, while "abc" against "10" compares
// bytes. n2 is parsed only when n1 succeeded.
int smartStrcmp(const std::string& s1, const std::string& s2) {
  const auto n1 = numericString(s1, false);
  const auto n2 = n1 ? numericString(s2, false) : std::nullopt;
  if (n1 && n2) {
    // Two strings that overflow the same way to equal doubles fall back to bytes, so distinct huge
    // integers still order.
    if (n1->overflow != 0 && n1->overflow == n2->overflow && n1->d - n2->d == 0.0) {
      return binaryStrcmp(s1, s2);
    }
    if (n1->isFloat || n2->isFloat) {
      double d1 = n1->d;
      double d2 = n2->d;
      if (!n1->isFloat) {
        // An int against an overflowing float is decided by the overflow sign alone.
        if (n2->overflow) return -1 * n2->overflow;
        d1 = static_cast<double>(n1->i);
      } else if (!n2->isFloat) {
        if (n1->overflow) return n1->overflow;
        d2 = static_cast<double>(n2->i);
      } else if (d1 == d2 && !std::isfinite(d1)) {
        return binaryStrcmp(s1, s2);
      }
      return normalise(d1 - d2);
    }
    return n1->i > n2->i ? 1 : (n1->i < n2->i ? -1 : 0);
  }
  return binaryStrcmp(s1, s2);
}

bool smartStreq(const std::string& s1, const std::string& s2) {
  // Identical strings return early, so every later fallback means the strings differ and can
  // answer false.
  if (s1 == s2) return true;
  const auto n1 = numericString(s1, false);
  const auto n2 = n1 ? numericString(s2, false) : std::nullopt;
  if (n1 && n2) {
    // Same-direction overflows with equal doubles count as unequal, because the texts differ.
    if (n1->overflow != 0 && n1->overflow == n2->overflow && n1->d - n2->d == 0.0) return false;
    if (n1->isFloat || n2->isFloat) {
      double d1 = n1->d;
      double d2 = n2->d;
      if (!n1->isFloat) {
        if (n2->overflow) return false;
        d1 = static_cast<double>(n1->i);
      } else if (!n2->isFloat) {
        if (n1->overflow) return false;
        d2 = static_cast<double>(n2->i);
      } else if (d1 == d2 && !std::isfinite(d1)) {
        return false;  // the strings differ
      }
      return d1 == d2;
    }
    return n1->i == n2->i;
  }
  return false;
}

// A numeric string compares by value. Otherwise the int is formatted and compared bytewise: 10
// against "abc" compares "10" with "abc" and gives -1.
int compareLongToString(std::int64_t l, const std::string& s) {
  const auto n = numericString(s, false);
  if (n && !n->isFloat) return l > n->i ? 1 : (l < n->i ? -1 : 0);
  if (n) return normalise(static_cast<double>(l) - n->d);
  return binaryStrcmp(intToString(l), s);
}

int compareDoubleToString(double d, const std::string& s) {
  const auto n = numericString(s, false);
  if (n && !n->isFloat) return normalise(d - static_cast<double>(n->i));
  if (n) {
    if (d == n->d) return 0;
    return normalise(d - n->d);
  }
  // Non-numeric strings are compared with the float's formatFloat text.
  return binaryStrcmp(formatFloat(d), s);
}

int compareArrays(const PhpArray& a, const PhpArray& b) {
  // The array with fewer entries is smaller. Same-sized arrays are walked in a's order, and the
  // first non-zero element comparison decides.
  if (a.size() != b.size()) return a.size() > b.size() ? 1 : -1;
  for (const auto& [key, value] : a.entries()) {
    const PhpValue* other = b.find(key);
    // A key of a that is missing from b makes a greater, whichever side it is on.
    if (!other) return 1;
    const int r = compareLoose(value, *other);
    if (r != 0) return r;
  }
  return 0;
}

}  // namespace

// The type pairs are tested in order, so the bool-style fallback is reached only after every
// number, string and array pairing above it.
int compareLoose(const PhpValue& a, const PhpValue& b) {
  using T = PhpValue::Type;
  const T ta = a.type();
  const T tb = b.type();
  if (ta == T::integer && tb == T::integer) {
    return a.intValue() > b.intValue() ? 1 : (a.intValue() < b.intValue() ? -1 : 0);
  }
  if (ta == T::floating && tb == T::integer)
    return threeWay(a.floatValue(), static_cast<double>(b.intValue()));
  if (ta == T::integer && tb == T::floating)
    return threeWay(static_cast<double>(a.intValue()), b.floatValue());
  if (ta == T::floating && tb == T::floating) {
    // Unequal values, including a NaN, go to threeWay, which returns 1 for NaN.
    if (a.floatValue() == b.floatValue()) return 0;
    return threeWay(a.floatValue(), b.floatValue());
  }
  if (ta == T::array && tb == T::array) return compareArrays(a.arrayValue(), b.arrayValue());
  if (ta == T::string && tb == T::string) {
    if (a.stringValue() == b.stringValue()) return 0;
    return smartStrcmp(a.stringValue(), b.stringValue());
  }
  // null against a string checks only emptiness: null against "" is 0, but null against "0" is -1.
  if (ta == T::null && tb == T::string) return b.stringValue().empty() ? 0 : -1;
  if (ta == T::string && tb == T::null) return a.stringValue().empty() ? 0 : 1;
  if (ta == T::integer && tb == T::string)
    return compareLongToString(a.intValue(), b.stringValue());
  if (ta == T::string && tb == T::integer)
    return -compareLongToString(b.intValue(), a.stringValue());
  if (ta == T::floating && tb == T::string) {
    // NaN against any string is reported as greater.
    if (std::isnan(a.floatValue())) return 1;
    return compareDoubleToString(a.floatValue(), b.stringValue());
  }
  if (ta == T::string && tb == T::floating) {
    if (std::isnan(b.floatValue())) return 1;
    return -compareDoubleToString(b.floatValue(), a.stringValue());
  }
  // null and bools against anything: as bools.
  const bool aFalsy = ta == T::null || (ta == T::boolean && !a.boolValue());
  const bool aTrue = ta == T::boolean && a.boolValue();
  const bool bFalsy = tb == T::null || (tb == T::boolean && !b.boolValue());
  const bool bTrue = tb == T::boolean && b.boolValue();
  // Both sides are reduced to truthiness: true against "abc" is 0, and null against [] is 0.
  if (aFalsy) return b.toBool() ? -1 : 0;
  if (aTrue) return b.toBool() ? 0 : 1;
  if (bFalsy) return a.toBool() ? 1 : 0;
  if (bTrue) return a.toBool() ? 0 : -1;
  // An array against a number or string: the array is greater.
  if (ta == T::array) return 1;
  if (tb == T::array) return -1;
  return 0;
}

bool looseEquals(const PhpValue& a, const PhpValue& b) {
  using T = PhpValue::Type;
  // String pairs use smartStreq, not compareLoose, so same-direction overflowing numbers and equal
  // infinities from different texts are unequal.
  if (a.type() == T::string && b.type() == T::string)
    return smartStreq(a.stringValue(), b.stringValue());
  if (a.type() == T::floating && b.type() == T::floating) return a.floatValue() == b.floatValue();
  if (a.type() == T::integer && b.type() == T::floating)
    return static_cast<double>(a.intValue()) == b.floatValue();
  if (a.type() == T::floating && b.type() == T::integer)
    return a.floatValue() == static_cast<double>(b.intValue());
  // Loose array equality needs the same size and each key of x to be present in y with a loosely
  // equal value; key order is ignored.
  if (a.type() == T::array && b.type() == T::array) {
    const PhpArray& x = a.arrayValue();
    const PhpArray& y = b.arrayValue();
    if (x.size() != y.size()) return false;
    for (const auto& [key, value] : x.entries()) {
      const PhpValue* other = y.find(key);
      if (!other || !looseEquals(value, *other)) return false;
    }
    return true;
  }
  return compareLoose(a, b) == 0;
}

bool strictEquals(const PhpValue& a, const PhpValue& b) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case PhpValue::Type::null:
      return true;
    case PhpValue::Type::boolean:
      return a.boolValue() == b.boolValue();
    case PhpValue::Type::integer:
      return a.intValue() == b.intValue();
    case PhpValue::Type::floating:
      // Compared as doubles: NaN is never strictly equal, and 0.0 equals -0.0.
      return a.floatValue() == b.floatValue();
    case PhpValue::Type::string:
      return a.stringValue() == b.stringValue();
    // Strict array equality also needs the same key order, because entries are compared position
    // by position.
    case PhpValue::Type::array: {
      const auto& x = a.arrayValue().entries();
      const auto& y = b.arrayValue().entries();
      if (x.size() != y.size()) return false;
      for (std::size_t i = 0; i < x.size(); ++i) {
        if (!(x[i].first == y[i].first) || !strictEquals(x[i].second, y[i].second)) return false;
      }
      return true;
    }
  }
  return false;
}

bool lessThan(const PhpValue& a, const PhpValue& b) {
  using T = PhpValue::Type;
  const bool an = a.type() == T::integer || a.type() == T::floating;
  const bool bn = b.type() == T::integer || b.type() == T::floating;
  // When a float is involved, the pair is compared directly as doubles, so a NaN makes the result
  // false.
  if (an && bn && (a.type() == T::floating || b.type() == T::floating))
    return a.toFloat() < b.toFloat();
  return compareLoose(a, b) < 0;
}

bool lessOrEqual(const PhpValue& a, const PhpValue& b) {
  using T = PhpValue::Type;
  const bool an = a.type() == T::integer || a.type() == T::floating;
  const bool bn = b.type() == T::integer || b.type() == T::floating;
  if (an && bn && (a.type() == T::floating || b.type() == T::floating))
    return a.toFloat() <= b.toFloat();
  return compareLoose(a, b) <= 0;
}

// ---- Arithmetic --------------------------------------------------------------------

namespace {

// Shared body of +, - and *. intOp reports whether the int result fit, and on overflow the
// operation is done again in doubles: INT64_MAX + 1 gives the float 2^63.
template <typename IntOp, typename FloatOp>
PhpValue arith(const PhpValue& a, const PhpValue& b, std::string_view op, IntOp intOp,
               FloatOp floatOp) {
  if (a.isArray() || b.isArray()) unsupportedOperands(a, op, b);
  const PhpValue x = arithmeticNumber(a, op, b, true);
  const PhpValue y = arithmeticNumber(b, op, a, false);
  if (x.isInt() && y.isInt()) {
    std::int64_t r = 0;
    if (intOp(x.intValue(), y.intValue(), r)) return PhpValue::integer(r);
  }
  return PhpValue::floating(floatOp(x.toFloat(), y.toFloat()));
}

}  // namespace

PhpValue add(const PhpValue& a, const PhpValue& b) {
  // Array plus array is a union: all of a's entries are kept, and b's entries whose keys are
  // missing are appended in b's order.
  if (a.isArray() && b.isArray()) {
    PhpValue out = a;
    // An empty b returns a copy that still shares a's storage, so nothing is cloned.
    if (b.arrayValue().empty()) return out;
    // out shares storage with a here, so mutableArray clones it and a stays unchanged.
    PhpArray& arr = out.mutableArray();
    for (const auto& [key, value] : b.arrayValue().entries()) {
      if (!arr.find(key)) arr.set(key, value);
    }
    return out;
  }
  return arith(
      a, b, "+",
      [](std::int64_t x, std::int64_t y, std::int64_t& r) {
        return !__builtin_add_overflow(x, y, &r);
      },
      [](double x, double y) { return x + y; });
}

PhpValue subtract(const PhpValue& a, const PhpValue& b) {
  return arith(
      a, b, "-",
      [](std::int64_t x, std::int64_t y, std::int64_t& r) {
        return !__builtin_sub_overflow(x, y, &r);
      },
      [](double x, double y) { return x - y; });
}

PhpValue multiply(const PhpValue& a, const PhpValue& b) {
  return arith(
      a, b, "*",
      [](std::int64_t x, std::int64_t y, std::int64_t& r) {
        return !__builtin_mul_overflow(x, y, &r);
      },
      [](double x, double y) { return x * y; });
}

// Both operands are converted first, so the divide-by-zero check also catches "0", false and null
// divisors.
PhpValue divide(const PhpValue& a, const PhpValue& b) {
  if (a.isArray() || b.isArray()) unsupportedOperands(a, "/", b);
  const PhpValue x = arithmeticNumber(a, "/", b, true);
  const PhpValue y = arithmeticNumber(b, "/", a, false);
  if ((y.isInt() && y.intValue() == 0) || (y.isFloat() && y.floatValue() == 0.0)) {
    throw PhpError(PhpError::Kind::fatal, "Division by zero");
  }
  if (x.isInt() && y.isInt()) {
    const std::int64_t p = x.intValue();
    const std::int64_t q = y.intValue();
    // INT64_MIN / -1 does not fit in int64, so it is computed as a float (2^63). This also keeps p
    // % q below from overflowing.
    if (q == -1 && p == kIntMin) return PhpValue::floating(static_cast<double>(p) / -1.0);
    // Exact quotients stay ints (6/3 gives 2), and the rest become floats (7/2 gives 3.5).
    if (p % q == 0) return PhpValue::integer(p / q);
    return PhpValue::floating(static_cast<double>(p) / static_cast<double>(q));
  }
  return PhpValue::floating(x.toFloat() / y.toFloat());
}

namespace {

// The integer an operand of %, <<, >>, &, |, ^ stands for (zendi_try_get_long).
std::int64_t integerOperand(const PhpValue& v, std::string_view op, const PhpValue& other,
                            bool left) {
  // Floats in range truncate toward zero and out-of-range floats wrap, while float-like strings
  // saturate. Arrays and non-numeric strings throw.
  switch (v.type()) {
    case PhpValue::Type::null:
      return 0;
    case PhpValue::Type::boolean:
      return v.boolValue() ? 1 : 0;
    case PhpValue::Type::integer:
      return v.intValue();
    case PhpValue::Type::floating: {
      const double d = v.floatValue();
      if (!floatFitsInt(d)) {
        // PHP 8.1+: an out-of-range float here is no error but is converted modularly.
        return floatToIntModular(d);
      }
      return static_cast<std::int64_t>(d);
    }
    case PhpValue::Type::string: {
      const auto n = numericString(v.stringValue(), true);
      if (!n) {
        if (left) unsupportedOperands(v, op, other);
        unsupportedOperands(other, op, v);
      }
      if (!n->isFloat) return n->i;
      return floatToIntSaturating(n->d);  // as strtol did
    }
    case PhpValue::Type::array:
      break;
  }
  if (left) unsupportedOperands(v, op, other);
  unsupportedOperands(other, op, v);
}

}  // namespace

PhpValue modulo(const PhpValue& a, const PhpValue& b) {
  if (a.isArray() || b.isArray()) unsupportedOperands(a, "%", b);
  const std::int64_t x = integerOperand(a, "%", b, true);
  const std::int64_t y = integerOperand(b, "%", a, false);
  if (y == 0) throwFatal("Modulo by zero");
  // Any x % -1 is 0, and answering early keeps INT64_MIN % -1 from overflowing.
  if (y == -1) return PhpValue::integer(0);
  // The sign follows the dividend: -7 % 3 gives -1.
  return PhpValue::integer(x % y);
}

PhpValue power(const PhpValue& a, const PhpValue& b) {
  if (a.isArray() || b.isArray()) unsupportedOperands(a, "**", b);
  const PhpValue x = arithmeticNumber(a, "**", b, true);
  const PhpValue y = arithmeticNumber(b, "**", a, false);
  // Int base with non-negative int exponent stays integral while it can. A negative exponent or
  // any float goes through pow: 2 ** -1 gives 0.5.
  if (x.isInt() && y.isInt() && y.intValue() >= 0) {
    std::int64_t l1 = 1;
    std::int64_t l2 = x.intValue();
    std::int64_t i = y.intValue();
    if (i == 0) return PhpValue::integer(1);
    if (l2 == 0) return PhpValue::integer(0);
    // pow_function_base: square and multiply, falling back to floats on overflow.
    while (i >= 1) {
      std::int64_t overflowed = 0;
      if (i % 2) {
        // On overflow, the rest of the product, l1 * l2^i, is finished in doubles. A trace of
        // 3**5: l1 becomes 3 with i 4, l2 becomes 9 with i 2, l2 becomes 81 with i 1, and l1
        // becomes 243 with i 0.
        if (__builtin_mul_overflow(l1, l2, &overflowed)) {
          return PhpValue::floating(static_cast<double>(l1) *
                                    std::pow(static_cast<double>(l2), static_cast<double>(i)));
        }
        l1 = overflowed;
        --i;
      } else {
        if (__builtin_mul_overflow(l2, l2, &overflowed)) {
          return PhpValue::floating(static_cast<double>(l1) *
                                    std::pow(static_cast<double>(l2), static_cast<double>(i)));
        }
        l2 = overflowed;
        i /= 2;
      }
    }
    return PhpValue::integer(l1);
  }
  return PhpValue::floating(std::pow(x.toFloat(), y.toFloat()));
}

PhpValue concat(const PhpValue& a, const PhpValue& b) {
  std::string s = a.toString();
  const std::string t = b.toString();
  // The combined size is checked before appending, so an oversized result is never built.
  checkStringSize(s.size() + t.size());
  s += t;
  return PhpValue::string(std::move(s));
}

namespace {

template <typename Op>
PhpValue bitwise(const PhpValue& a, const PhpValue& b, std::string_view opName, Op op) {
  // Two strings combine byte by byte. '|' keeps the longer string's tail, while '&' and '^' cut
  // the result to the shorter length: "ab" | "a" has length 2.
  if (a.isString() && b.isString()) {
    const std::string& x = a.stringValue();
    const std::string& y = b.stringValue();
    const bool isOr = opName == "|";
    const std::string& longer = x.size() >= y.size() ? x : y;
    const std::string& shorter = x.size() >= y.size() ? y : x;
    std::string out = isOr ? longer : std::string(shorter.size(), '\0');
    for (std::size_t i = 0; i < shorter.size(); ++i) {
      out[i] =
          static_cast<char>(op(static_cast<unsigned char>(x[i]), static_cast<unsigned char>(y[i])));
    }
    return PhpValue::string(std::move(out));
  }
  // Mixed or non-string operands use integer semantics, with each operand coerced by
  // integerOperand.
  if (a.isArray() || b.isArray()) unsupportedOperands(a, opName, b);
  const std::int64_t x = integerOperand(a, opName, b, true);
  const std::int64_t y = integerOperand(b, opName, a, false);
  return PhpValue::integer(op(x, y));
}

}  // namespace

PhpValue bitAnd(const PhpValue& a, const PhpValue& b) {
  return bitwise(a, b, "&", [](auto x, auto y) { return x & y; });
}
PhpValue bitOr(const PhpValue& a, const PhpValue& b) {
  return bitwise(a, b, "|", [](auto x, auto y) { return x | y; });
}
PhpValue bitXor(const PhpValue& a, const PhpValue& b) {
  return bitwise(a, b, "^", [](auto x, auto y) { return x ^ y; });
}

PhpValue shiftLeft(const PhpValue& a, const PhpValue& b) {
  if (a.isArray() || b.isArray()) unsupportedOperands(a, "<<", b);
  const std::int64_t x = integerOperand(a, "<<", b, true);
  const std::int64_t y = integerOperand(b, "<<", a, false);
  if (y < 0) throwFatal("Bit shift by negative number");
  // Counts of 64 or more would be undefined in C++, and every bit is shifted out anyway.
  if (y >= 64) return PhpValue::integer(0);
  // Shifting as unsigned drops high bits without signed overflow.
  return PhpValue::integer(static_cast<std::int64_t>(static_cast<std::uint64_t>(x) << y));
}

PhpValue shiftRight(const PhpValue& a, const PhpValue& b) {
  if (a.isArray() || b.isArray()) unsupportedOperands(a, ">>", b);
  const std::int64_t x = integerOperand(a, ">>", b, true);
  const std::int64_t y = integerOperand(b, ">>", a, false);
  if (y < 0) throwFatal("Bit shift by negative number");
  // Counts of 64 or more leave only sign bits: -1 for negative values and 0 otherwise.
  if (y >= 64) return PhpValue::integer(x < 0 ? -1 : 0);
  return PhpValue::integer(x >> y);
}

PhpValue bitNot(const PhpValue& a) {
  switch (a.type()) {
    case PhpValue::Type::integer:
      return PhpValue::integer(~a.intValue());
    case PhpValue::Type::floating:
      // Floats are wrapped to int64 before the bits are inverted; null, bool and array operands
      // reach the throw below.
      return PhpValue::integer(~floatToIntModular(a.floatValue()));
    case PhpValue::Type::string: {
      std::string s = a.stringValue();
      // Strings are inverted byte by byte, keeping their length.
      for (char& c : s) c = static_cast<char>(~static_cast<unsigned char>(c));
      return PhpValue::string(std::move(s));
    }
    default:
      break;
  }
  throwFatal("Cannot perform bitwise not on " + std::string(a.typeName()));
}

// Goes through multiply, so strings are coerced, errors name "*", and -INT64_MIN overflows to a
// float.
PhpValue negate(const PhpValue& a) {
  return multiply(a, PhpValue::integer(-1));
}
PhpValue unaryPlus(const PhpValue& a) {
  return multiply(a, PhpValue::integer(1));
}

namespace {

// increment_string of PHP 8.2.
std::string incrementString(std::string s) {
  // Characters are walked from the right: z, Z and 9 wrap to a, A and 0 and carry, and any other
  // character stops the walk without a carry. "a9" gives "b0", and "a-z" gives "a-a".
  if (s.empty()) return "1";
  // Remembers the kind of the leftmost character reached, which picks what to prepend when a carry
  // is still left.
  enum Last { none, lower, upper, digit } last = none;
  std::size_t pos = s.size();
  bool carry = false;
  while (pos > 0) {
    --pos;
    char& ch = s[pos];
    carry = false;
    if (ch >= 'a' && ch <= 'z') {
      if (ch == 'z') {
        ch = 'a';
        carry = true;
      } else {
        ++ch;
      }
      last = lower;
    } else if (ch >= 'A' && ch <= 'Z') {
      if (ch == 'Z') {
        ch = 'A';
        carry = true;
      } else {
        ++ch;
      }
      last = upper;
    } else if (ch >= '0' && ch <= '9') {
      if (ch == '9') {
        ch = '0';
        carry = true;
      } else {
        ++ch;
      }
      last = digit;
    } else {
      carry = false;
      break;
    }
    if (!carry) break;
  }
  if (carry) {
    // "zz" gives "aaa", "Zz" gives "AAa", and "99" gives "100".
    char first = last == upper ? 'A' : (last == lower ? 'a' : '1');
    s.insert(s.begin(), first);
  }
  return s;
}

}  // namespace

PhpValue increment(const PhpValue& a) {
  switch (a.type()) {
    case PhpValue::Type::null:
      // null becomes 1, but decrement below leaves null unchanged.
      return PhpValue::integer(1);
    case PhpValue::Type::boolean:
      // Bools are returned unchanged.
      return a;
    case PhpValue::Type::integer:
      // INT64_MAX + 1 becomes the float 2^63 instead of wrapping.
      if (a.intValue() == kIntMax) return PhpValue::floating(static_cast<double>(kIntMax) + 1.0);
      return PhpValue::integer(a.intValue() + 1);
    case PhpValue::Type::floating:
      return PhpValue::floating(a.floatValue() + 1.0);
    case PhpValue::Type::string: {
      // Only wholly numeric strings (trailing whitespace allowed) count as numbers: "5" gives 6
      // and "1.5" gives 2.5.
      const auto n = numericString(a.stringValue(), false);
      if (n) {
        if (n->isFloat) return PhpValue::floating(n->d + 1.0);
        return increment(PhpValue::integer(n->i));
      }
      // Other strings, including "", step through incrementString; "" gives "1".
      return PhpValue::string(incrementString(a.stringValue()));
    }
    case PhpValue::Type::array:
      break;
  }
  throwFatal("Cannot increment array");
}

PhpValue decrement(const PhpValue& a) {
  switch (a.type()) {
    case PhpValue::Type::null:
    case PhpValue::Type::boolean:
      return a;
    case PhpValue::Type::integer:
      if (a.intValue() == kIntMin) return PhpValue::floating(static_cast<double>(kIntMin) - 1.0);
      return PhpValue::integer(a.intValue() - 1);
    case PhpValue::Type::floating:
      return PhpValue::floating(a.floatValue() - 1.0);
    case PhpValue::Type::string: {
      // "" becomes -1 even though it is not numeric.
      if (a.stringValue().empty()) return PhpValue::integer(-1);
      const auto n = numericString(a.stringValue(), false);
      if (n) {
        if (n->isFloat) return PhpValue::floating(n->d - 1.0);
        return decrement(PhpValue::integer(n->i));
      }
      // Non-numeric strings are returned unchanged.
      return a;
    }
    case PhpValue::Type::array:
      break;
  }
  throwFatal("Cannot decrement array");
}

PhpKey keyFromValue(const PhpValue& v) {
  switch (v.type()) {
    case PhpValue::Type::null:
      // A null key becomes the empty string key.
      return PhpKey::fromString(std::string());
    case PhpValue::Type::boolean:
      return PhpKey(v.boolValue() ? 1 : 0);
    case PhpValue::Type::integer:
      return PhpKey(v.intValue());
    case PhpValue::Type::floating:
      // Floats truncate or wrap: 1.9 gives key 1.
      return PhpKey(floatToIntModular(v.floatValue()));
    case PhpValue::Type::string:
      // Canonical integer strings become int keys ("5" gives 5), while "05" stays a string.
      return PhpKey::fromString(v.stringValue());
    case PhpValue::Type::array:
      break;
  }
  throwFatal("Illegal offset type");
}

PhpValue readIndex(const PhpValue& base, const PhpValue& index) {
  switch (base.type()) {
    case PhpValue::Type::array: {
      // An array index would be rejected in keyFromValue anyway; the check comes first here.
      if (index.isArray()) throwFatal("Illegal offset type");
      const PhpValue* v = base.arrayValue().find(keyFromValue(index));
      // A missing key reads as null.
      return v ? *v : PhpValue();
    }
    case PhpValue::Type::string: {
      const std::string& s = base.stringValue();
      std::int64_t offset = 0;
      switch (index.type()) {
        case PhpValue::Type::integer:
          offset = index.intValue();
          break;
        case PhpValue::Type::null:
        case PhpValue::Type::boolean:
          // null gives offset 0 and true gives 1.
          offset = index.toInt();
          break;
        case PhpValue::Type::floating:
          offset = floatToIntModular(index.floatValue());
          break;
        case PhpValue::Type::string: {
          // "1.5" or "abc": PHP 8 refuses a non-integer string offset; "1x"
          // (leading-numeric) is used with a warning.
          const auto n = numericString(index.stringValue(), true);
          // With trailing text allowed, "1x" gives offset 1, while a float-like string throws.
          if (!n || n->isFloat) throwFatal("Cannot access offset of type string on string");
          offset = n->i;
          break;
        }
        case PhpValue::Type::array:
          throwFatal("Cannot access offset of type array on string");
      }
      // Negative offsets count from the end: "abc"[-1] is "c".
      if (offset < 0) offset += static_cast<std::int64_t>(s.size());
      // Offsets still out of range read as "", as in -4 on "abc".
      if (offset < 0 || offset >= static_cast<std::int64_t>(s.size())) return PhpValue::string("");
      return PhpValue::string(std::string(1, s[static_cast<std::size_t>(offset)]));
    }
    default:
      // null, bools, numbers: null (with a warning).
      return PhpValue();
  }
}

}  // namespace tagwright::preview
