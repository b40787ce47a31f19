// The values of the PHP that templates run (function= and runphp='yes'), with
// PHP 8's rules: loose and strict comparison, string <-> number conversion,
// arithmetic with integer overflow into floats, float printing at precision
// 14, truthiness and array keys ("5" is the key 5).
//
// Operations that PHP 8 answers with an Error exception (a TypeError, a
// DivisionByZeroError, ...) throw PhpError of kind fatal here; warnings,
// notices and deprecations are silent, as the CMS runs the code under @.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace tagwright::preview {

// What stops an evaluation: PHP would die (fatal) or the engine cannot tell
// what PHP does (unsupported).
class PhpError {
 public:
  enum class Kind { fatal, unsupported };
  PhpError(Kind kind, std::string why, std::string output = std::string())
      : kind_(kind), why_(std::move(why)), output_(std::move(output)) {}
  Kind kind() const { return kind_; }
  const std::string& why() const { return why_; }
  // What PHP prints as it stops (exit("text")), else empty.
  const std::string& output() const { return output_; }

 private:
  Kind kind_;
  std::string why_;
  std::string output_;
};

[[noreturn]] void throwFatal(std::string why);
[[noreturn]] void throwUnsupported(std::string why);

class PhpArray;

// An array key as PHP keeps it: an integer or a string that is no canonical
// decimal integer.
class PhpKey {
 public:
  PhpKey() = default;
  explicit PhpKey(std::int64_t i) : isInt_(true), int_(i) {}
  // Normalises: "5" and "-5" become integer keys; "05", "5.0", " 5" stay strings.
  static PhpKey fromString(std::string s);
  bool isInt() const { return isInt_; }
  std::int64_t intValue() const { return int_; }
  const std::string& stringValue() const { return str_; }
  bool operator==(const PhpKey& o) const {
    return isInt_ == o.isInt_ && (isInt_ ? int_ == o.int_ : str_ == o.str_);
  }
  std::size_t hash() const;

 private:
  bool isInt_ = false;
  std::int64_t int_ = 0;
  std::string str_;
};

struct PhpKeyHash {
  std::size_t operator()(const PhpKey& k) const { return k.hash(); }
};

class PhpValue {
 public:
  enum class Type { null, boolean, integer, floating, string, array };

  PhpValue() = default;
  static PhpValue null() { return PhpValue(); }
  static PhpValue boolean(bool b);
  static PhpValue integer(std::int64_t i);
  static PhpValue floating(double d);
  static PhpValue string(std::string s);
  static PhpValue array(PhpArray a);
  static PhpValue emptyArray();
  // A one-level array of string values (a database row, field:array).
  static PhpValue fromPairs(const std::vector<std::pair<std::string, std::string>>& pairs);

  Type type() const { return static_cast<Type>(data_.index()); }
  bool isNull() const { return type() == Type::null; }
  bool isBool() const { return type() == Type::boolean; }
  bool isInt() const { return type() == Type::integer; }
  bool isFloat() const { return type() == Type::floating; }
  bool isString() const { return type() == Type::string; }
  bool isArray() const { return type() == Type::array; }

  bool boolValue() const { return std::get<bool>(data_); }
  std::int64_t intValue() const { return std::get<std::int64_t>(data_); }
  double floatValue() const { return std::get<double>(data_); }
  const std::string& stringValue() const { return std::get<std::string>(data_); }
  const PhpArray& arrayValue() const { return *std::get<std::shared_ptr<PhpArray>>(data_); }
  // The array for writing; copies it first when it is shared (PHP arrays are values).
  PhpArray& mutableArray();
  std::string& mutableString() { return std::get<std::string>(data_); }

  // PHP's type name as error messages give it: null, bool, int, float, string, array.
  std::string_view typeName() const;

  // Conversions as PHP 8 makes them (never fatal).
  bool toBool() const;           // (bool), if(), empty() is !toBool()
  std::string toString() const;  // (string), "."; an array is "Array"
  std::int64_t toInt() const;    // (int), intval()
  double toFloat() const;        // (float), floatval()

 private:
  std::variant<std::monostate, bool, std::int64_t, double, std::string, std::shared_ptr<PhpArray>>
      data_;
};

// An ordered map with PHP's keys, as a PHP array.
class PhpArray {
 public:
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const PhpValue* find(const PhpKey& key) const;
  PhpValue* find(const PhpKey& key);
  // The slot of `key`, made (null) at the end when missing.
  PhpValue& at(const PhpKey& key);
  void set(const PhpKey& key, PhpValue value);
  // $a[] = value. False when the next integer key would overflow.
  bool append(PhpValue value);
  bool erase(const PhpKey& key);
  const std::vector<std::pair<PhpKey, PhpValue>>& entries() const { return entries_; }
  std::int64_t nextIndex() const { return nextIndex_; }

 private:
  std::vector<std::pair<PhpKey, PhpValue>> entries_;
  std::unordered_map<PhpKey, std::size_t, PhpKeyHash> index_;
  std::int64_t nextIndex_ = 0;
  bool nextIndexUsed_ = false;  // PHP 8.2: the first append after only negative keys uses 0
};

// ---- Numbers in strings ----------------------------------------------------

// PHP's _is_numeric_string_ex: a number, with leading whitespace and (PHP 8)
// trailing whitespace allowed. `prefixOnly` accepts "12abc" (as arithmetic
// does, with a warning) and sets *trailing. Returns nullopt when no number.
// An integer too large for int64 becomes a float with *overflow set to +1/-1.
struct NumericString {
  bool isFloat = false;
  std::int64_t i = 0;
  double d = 0.0;
  int overflow = 0;
  bool trailing = false;  // leading-numeric: data after the number
};
std::optional<NumericString> numericString(std::string_view s, bool allowTrailing);

// The number a value stands for in arithmetic (+, -, *, /, **): null and false
// are 0, true 1, numeric strings their number ("12abc" is 12); a non-numeric
// string or an array throws PHP 8's TypeError "Unsupported operand types".
PhpValue arithmeticNumber(const PhpValue& v, std::string_view op, const PhpValue& other, bool left);

// Float as PHP prints it at precision `precision` (14 for echo, (string), ".");
// `exponentChar` 'E' as there, 'e' for sprintf's %g.
std::string formatFloat(double d, int precision = 14, char exponentChar = 'E');
// The shortest repr that reads back exactly (serialize_precision -1, var_export).
std::string formatFloatRepr(double d);
// Float to int as PHP 8 converts it: modular for finite values out of range, 0 for INF/NAN.
std::int64_t floatToIntModular(double d);
// As (int)"1e30" converts: saturating, 0 for INF/NAN.
std::int64_t floatToIntSaturating(double d);
// True when `d` is finite and fits an int64 (ZEND_DOUBLE_FITS_LONG).
bool floatFitsInt(double d);

// ---- Operators --------------------------------------------------------------

// zend_compare: -1, 0, 1 (loose comparison, PHP 8).
int compareLoose(const PhpValue& a, const PhpValue& b);
bool looseEquals(const PhpValue& a, const PhpValue& b);
bool strictEquals(const PhpValue& a, const PhpValue& b);
// a < b and a <= b as PHP evaluates them (a > b is b < a).
bool lessThan(const PhpValue& a, const PhpValue& b);
bool lessOrEqual(const PhpValue& a, const PhpValue& b);

PhpValue add(const PhpValue& a, const PhpValue& b);
PhpValue subtract(const PhpValue& a, const PhpValue& b);
PhpValue multiply(const PhpValue& a, const PhpValue& b);
PhpValue divide(const PhpValue& a, const PhpValue& b);
PhpValue modulo(const PhpValue& a, const PhpValue& b);
PhpValue power(const PhpValue& a, const PhpValue& b);
PhpValue concat(const PhpValue& a, const PhpValue& b);
PhpValue bitAnd(const PhpValue& a, const PhpValue& b);
PhpValue bitOr(const PhpValue& a, const PhpValue& b);
PhpValue bitXor(const PhpValue& a, const PhpValue& b);
PhpValue shiftLeft(const PhpValue& a, const PhpValue& b);
PhpValue shiftRight(const PhpValue& a, const PhpValue& b);
PhpValue bitNot(const PhpValue& a);
PhpValue negate(const PhpValue& a);     // -a (PHP: a * -1)
PhpValue unaryPlus(const PhpValue& a);  // +a (PHP: a * 1)
// ++ and -- on a value (strings count up as PHP's "a" -> "b", "Az" -> "Ba").
PhpValue increment(const PhpValue& a);
PhpValue decrement(const PhpValue& a);

// The key a value stands for in $a[value]: throws fatal for an array key
// ("Illegal offset type"); null is "", bools and floats become integers.
PhpKey keyFromValue(const PhpValue& v);

// Reading $base[index] (a missing key, null['x'] and 5['x'] give null;
// a string offset out of range gives ""; "abc"['x'] is a fatal TypeError).
PhpValue readIndex(const PhpValue& base, const PhpValue& index);

// The byte length limit of one string (past it: unsupported, as PHP's memory
// limit may or may not allow it).
inline constexpr std::size_t kMaxPhpString = 32u << 20;
void checkStringSize(std::size_t size);

}  // namespace tagwright::preview
