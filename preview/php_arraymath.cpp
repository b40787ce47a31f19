// PHP's array, math and type functions as PHP 8.2 has them.
#include <algorithm>
#include <cmath>

#include "preview/php_functions.h"

namespace tagwright::preview::php {

namespace {

// PHP returns keys as values: integer keys become integers and string keys become strings.
PhpValue keyValue(const PhpKey& k) {
  return k.isInt() ? PhpValue::integer(k.intValue()) : PhpValue::string(k.stringValue());
}

// ---- types ----

PhpValue fnIntval(Call& c) {
  // Base 10, or any argument that is not a string, uses the plain integer conversion and ignores
  // the base.
  const PhpValue& v = c.arg(0);
  const std::int64_t base = c.has(1) ? c.integer(1, "base") : 10;
  if (base == 10 || !v.isString()) return PhpValue::integer(v.toInt());
  // strtol with the base (0: from the prefix), as PHP does for strings.
  std::string s = v.stringValue();
  // Leading whitespace is skipped and one sign is read before the prefix check, so " -0x1A" in
  // base 16 gives -26.
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' ||
                          s[i] == '\v' || s[i] == '\f'))
    ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
    neg = s[i] == '-';
    ++i;
  }
  int b = static_cast<int>(base);
  auto prefixed = [&](char lower) {
    return i + 1 < s.size() && s[i] == '0' && (s[i + 1] == lower || s[i + 1] == lower - 32);
  };
  // A prefix is skipped only when it matches the base: intval("0x1A", 16) gives 26, while in base
  // 8 parsing stops at the x and gives 0.
  if (b == 16 && prefixed('x')) i += 2;
  if (b == 8 && prefixed('o')) i += 2;
  if (b == 2 && prefixed('b')) i += 2;
  // Base 0 takes the base from the text. "0x1A" is read in base 16, "0b11" in base 2 and "0o17" in
  // base 8. A lone leading 0 means base 8 and is itself read as a digit, so "012" gives 10;
  // anything else is read in base 10.
  if (b == 0) {
    if (prefixed('x')) {
      b = 16;
      i += 2;
    } else if (prefixed('b')) {
      b = 2;
      i += 2;
    } else if (prefixed('o')) {
      b = 8;
      i += 2;
    } else if (i < s.size() && s[i] == '0') {
      b = 8;
    } else {
      b = 10;
    }
  }
  // Any base outside 2..36 gives 0.
  if (b < 2 || b > 36) return PhpValue::integer(0);
  std::uint64_t acc = 0;
  bool overflow = false;
  for (; i < s.size(); ++i) {
    int d = -1;
    const char ch = s[i];
    if (ch >= '0' && ch <= '9') d = ch - '0';
    if (ch >= 'a' && ch <= 'z') d = ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'Z') d = ch - 'A' + 10;
    // Parsing stops at the first character that is not a digit of the base: "12z" in base 16 gives
    // 18.
    if (d < 0 || d >= b) break;
    // Overflow is only flagged here; acc may wrap, but the flag decides the clamp below.
    if (acc > (UINT64_MAX - static_cast<std::uint64_t>(d)) / static_cast<std::uint64_t>(b))
      overflow = true;
    acc = acc * static_cast<std::uint64_t>(b) + static_cast<std::uint64_t>(d);
  }
  // Values out of range clamp to the int64 limits. "-9223372036854775808" still fits, because 0 -
  // acc wraps to INT64_MIN in unsigned arithmetic.
  if (!neg && (overflow || acc > static_cast<std::uint64_t>(INT64_MAX)))
    return PhpValue::integer(INT64_MAX);
  if (neg && (overflow || acc > static_cast<std::uint64_t>(INT64_MAX) + 1))
    return PhpValue::integer(INT64_MIN);
  return PhpValue::integer(neg ? static_cast<std::int64_t>(0 - acc)
                               : static_cast<std::int64_t>(acc));
}

PhpValue fnFloatval(Call& c) {
  return PhpValue::floating(c.arg(0).toFloat());
}
PhpValue fnStrval(Call& c) {
  return PhpValue::string(c.arg(0).toString());
}
PhpValue fnBoolval(Call& c) {
  return PhpValue::boolean(c.arg(0).toBool());
}
PhpValue fnIsString(Call& c) {
  return PhpValue::boolean(c.arg(0).isString());
}
PhpValue fnIsInt(Call& c) {
  return PhpValue::boolean(c.arg(0).isInt());
}
PhpValue fnIsFloat(Call& c) {
  return PhpValue::boolean(c.arg(0).isFloat());
}
PhpValue fnIsBool(Call& c) {
  return PhpValue::boolean(c.arg(0).isBool());
}
PhpValue fnIsArray(Call& c) {
  return PhpValue::boolean(c.arg(0).isArray());
}
PhpValue fnIsNull(Call& c) {
  return PhpValue::boolean(c.arg(0).isNull());
}
// Null and arrays are not scalar; every other type in the switch below is.
PhpValue fnIsScalar(Call& c) {
  const PhpValue& v = c.arg(0);
  return PhpValue::boolean(v.isBool() || v.isInt() || v.isFloat() || v.isString());
}
PhpValue fnGettype(Call& c) {
  switch (c.arg(0).type()) {
    case PhpValue::Type::null:
      return PhpValue::string("NULL");
    case PhpValue::Type::boolean:
      return PhpValue::string("boolean");
    case PhpValue::Type::integer:
      return PhpValue::string("integer");
    // Floats are reported as "double".
    case PhpValue::Type::floating:
      return PhpValue::string("double");
    case PhpValue::Type::string:
      return PhpValue::string("string");
    case PhpValue::Type::array:
      return PhpValue::string("array");
  }
  // Reached only if the type falls outside every case above.
  return PhpValue::string("NULL");
}

// ---- math ----

PhpValue fnAbs(Call& c) {
  const PhpValue v = c.intOrFloat(0, "num");
  if (v.isInt()) {
    // abs(PHP_INT_MIN) has no int64 result, so it comes back as the float 2^63.
    if (v.intValue() == INT64_MIN) return PhpValue::floating(-static_cast<double>(INT64_MIN));
    return PhpValue::integer(v.intValue() < 0 ? -v.intValue() : v.intValue());
  }
  return PhpValue::floating(std::fabs(v.floatValue()));
}

// ceil and floor always return a float; an integer passes through unchanged, so ceil(5) gives 5.0.
PhpValue fnCeil(Call& c) {
  const PhpValue v = c.intOrFloat(0, "num");
  return PhpValue::floating(v.isInt() ? static_cast<double>(v.intValue())
                                      : std::ceil(v.floatValue()));
}

PhpValue fnFloor(Call& c) {
  const PhpValue v = c.intOrFloat(0, "num");
  return PhpValue::floating(v.isInt() ? static_cast<double>(v.intValue())
                                      : std::floor(v.floatValue()));
}

PhpValue fnRound(Call& c) {
  const PhpValue v = c.intOrFloat(0, "num");
  const std::int64_t places = c.has(1) ? c.integer(1, "precision") : 0;
  const std::int64_t mode = c.has(2) ? c.integer(2, "mode") : 1;
  if (mode != 1) throwUnsupported("round() with a mode other than PHP_ROUND_HALF_UP");
  if (v.isInt()) {
    // Integers with non-negative precision come back as floats unchanged. A negative precision
    // goes through phpRound, so round(1250, -2) gives 1300.0 under half-up rounding.
    if (places >= 0) return PhpValue::floating(static_cast<double>(v.intValue()));
    return PhpValue::floating(phpRound(static_cast<double>(v.intValue()), places));
  }
  return PhpValue::floating(phpRound(v.floatValue(), places));
}

PhpValue fnIntdiv(Call& c) {
  const std::int64_t a = c.integer(0, "num1");
  const std::int64_t b = c.integer(1, "num2");
  if (b == 0) throwFatal("Division by zero");
  if (b == -1 && a == INT64_MIN) throwFatal("Division of PHP_INT_MIN by -1 is not an integer");
  // C++ division truncates toward zero, so intdiv(-7, 2) gives -3; the two checks above rule out
  // the cases with no integer result.
  return PhpValue::integer(a / b);
}

PhpValue fnFmod(Call& c) {
  // std::fmod takes the sign of the dividend: fmod(-7, 3) gives -1.0.
  return PhpValue::floating(std::fmod(c.number(0, "num1"), c.number(1, "num2")));
}
PhpValue fnSqrt(Call& c) {
  return PhpValue::floating(std::sqrt(c.number(0, "num")));
}
PhpValue fnPi(Call&) {
  return PhpValue::floating(3.14159265358979323846);
}
PhpValue fnPow(Call& c) {
  return power(c.arg(0), c.arg(1));
}

// With one argument, that argument must be a non-empty array, and its values are compared. With
// several, the arguments themselves are compared. On ties the earlier value is kept, since neither
// test replaces on equality.
PhpValue extreme(Call& c, bool wantMax) {
  const PhpValue* best = nullptr;
  std::vector<PhpValue> pool;
  if (c.count() == 1) {
    if (!c.arg(0).isArray()) c.typeError(0, "value", "array");
    if (c.arg(0).arrayValue().empty())
      c.valueError(0, "value", "must contain at least one element");
    for (const auto& [k, v] : c.arg(0).arrayValue().entries()) pool.push_back(v);
  } else {
    pool = c.args;
  }
  const bool fromArray = c.count() == 1;
  for (const PhpValue& v : pool) {
    if (!best) {
      best = &v;
      continue;
    }
    // The arguments: max replaces when !(v <= best), min when v < best;
    // an array: zend_hash_minmax compares the best so far with v.
    bool replace = false;
    if (fromArray) {
      replace = wantMax ? compareLoose(*best, v) < 0 : compareLoose(*best, v) > 0;
    } else {
      replace = wantMax ? !(compareLoose(v, *best) <= 0) : compareLoose(v, *best) < 0;
    }
    if (replace) best = &v;
  }
  // best points into pool, which lives until the value is copied out here.
  return *best;
}

PhpValue fnMax(Call& c) {
  return extreme(c, true);
}
PhpValue fnMin(Call& c) {
  return extreme(c, false);
}

// ---- arrays ----

PhpValue fnCount(Call& c) {
  if (!c.arg(0).isArray()) c.typeError(0, "value", "Countable|array");
  const std::int64_t mode = c.has(1) ? c.integer(1, "mode") : 0;
  if (mode != 0 && mode != 1)
    c.valueError(1, "mode", "must be either COUNT_NORMAL or COUNT_RECURSIVE");
  if (mode == 0) return PhpValue::integer(static_cast<std::int64_t>(c.arg(0).arrayValue().size()));
  // COUNT_RECURSIVE counts every element plus the elements of nested arrays, using an explicit
  // stack rather than recursion: [1, [2, 3]] gives 4. Each element charges one budget step.
  std::int64_t n = 0;
  std::vector<const PhpArray*> stack{&c.arg(0).arrayValue()};
  while (!stack.empty()) {
    const PhpArray* a = stack.back();
    stack.pop_back();
    for (const auto& [k, v] : a->entries()) {
      ++n;
      c.budget.step();
      if (v.isArray()) stack.push_back(&v.arrayValue());
    }
  }
  return PhpValue::integer(n);
}

PhpValue fnInArray(Call& c) {
  const PhpArray& a = c.array(1, "haystack");
  const bool strict = c.has(2) ? c.boolean(2, "strict") : false;
  for (const auto& [k, v] : a.entries()) {
    c.budget.step();
    // The first match ends the scan; strict uses identity, and otherwise PHP's loose equality is
    // used.
    if (strict ? strictEquals(c.arg(0), v) : looseEquals(c.arg(0), v))
      return PhpValue::boolean(true);
  }
  return PhpValue::boolean(false);
}

PhpValue fnArraySearch(Call& c) {
  const PhpArray& a = c.array(1, "haystack");
  const bool strict = c.has(2) ? c.boolean(2, "strict") : false;
  for (const auto& [k, v] : a.entries()) {
    c.budget.step();
    // Returns the first matching key, or false when nothing matches, so key 0 and false stay
    // distinct results.
    if (strict ? strictEquals(c.arg(0), v) : looseEquals(c.arg(0), v)) return keyValue(k);
  }
  return PhpValue::boolean(false);
}

PhpValue fnArrayKeyExists(Call& c) {
  const PhpArray& a = c.array(1, "array");
  const PhpValue& key = c.arg(0);
  if (key.isArray()) throwFatal("Illegal offset type");
  if (key.isFloat() || key.isBool())
    throwUnsupported("array_key_exists() with a float or bool key");
  return PhpValue::boolean(a.find(keyFromValue(key)) != nullptr);
}

PhpValue fnArrayKeys(Call& c) {
  const PhpArray& a = c.array(0, "array");
  if (c.has(1)) throwUnsupported("array_keys() with a filter value");
  PhpArray out;
  for (const auto& [k, v] : a.entries()) out.append(keyValue(k));
  return PhpValue::array(std::move(out));
}

PhpValue fnArrayValues(Call& c) {
  const PhpArray& a = c.array(0, "array");
  PhpArray out;
  for (const auto& [k, v] : a.entries()) out.append(v);
  return PhpValue::array(std::move(out));
}

PhpValue fnArrayMerge(Call& c) {
  PhpArray out;
  for (std::size_t i = 0; i < c.count(); ++i) {
    const PhpArray& a = c.array(i, "arrays");
    for (const auto& [k, v] : a.entries()) {
      c.budget.step();
      // Integer keys are renumbered in order, and string keys overwrite earlier ones: ['a'=>1,
      // 5=>'x'] merged with ['a'=>2, 9=>'y'] gives ['a'=>2, 0=>'x', 1=>'y'].
      if (k.isInt()) {
        out.append(v);
      } else {
        out.set(k, v);
      }
    }
  }
  return PhpValue::array(std::move(out));
}

PhpValue fnArraySlice(Call& c) {
  const PhpArray& a = c.array(0, "array");
  std::int64_t offset = c.integer(1, "offset");
  const std::int64_t n = static_cast<std::int64_t>(a.size());
  std::int64_t length = n;
  // length stays n unless a non-null length is given.
  if (!c.isNull(2)) length = c.integer(2, "length");
  const bool preserve = c.has(3) ? c.boolean(3, "preserve_keys") : false;
  if (offset > n) return PhpValue::emptyArray();
  // A negative offset counts from the end and clamps at 0, and a negative length stops that many
  // before the end. With 5 entries, offset -2 becomes 3 and length is cut to 2, giving entries 3
  // and 4. Offset 1 with length -1 gives length 3, entries 1 to 3.
  if (offset < 0 && (offset = n + offset) < 0) offset = 0;
  if (length < 0) {
    length = n - offset + length;
  } else if (offset + length > n) {
    length = n - offset;
  }
  PhpArray out;
  // An offset equal to the size, or a length that ends up 0 or below, gives an empty array.
  if (length <= 0) return PhpValue::array(std::move(out));
  const auto& e = a.entries();
  for (std::int64_t i = offset; i < offset + length; ++i) {
    const auto& [k, v] = e[static_cast<std::size_t>(i)];
    if (k.isInt() && !preserve) {
      out.append(v);
    } else {
      out.set(k, v);
    }
  }
  return PhpValue::array(std::move(out));
}

PhpValue fnArrayReverse(Call& c) {
  const PhpArray& a = c.array(0, "array");
  const bool preserve = c.has(1) ? c.boolean(1, "preserve_keys") : false;
  PhpArray out;
  const auto& e = a.entries();
  for (auto it = e.rbegin(); it != e.rend(); ++it) {
    // Walking backwards, integer keys are renumbered from 0 unless preserve_keys is set; string
    // keys keep theirs.
    if (it->first.isInt() && !preserve) {
      out.append(it->second);
    } else {
      out.set(it->first, it->second);
    }
  }
  return PhpValue::array(std::move(out));
}

PhpValue fnArraySum(Call& c) {
  const PhpArray& a = c.array(0, "array");
  PhpValue sum = PhpValue::integer(0);
  for (const auto& [k, v] : a.entries()) {
    // Nested arrays are skipped. Strings add the value numericString finds, or 0 when it finds
    // none; null and bools add 0 or 1, and other values are added as they are.
    if (v.isArray()) continue;
    PhpValue n;
    if (v.isString()) {
      const auto num = numericString(v.stringValue(), true);
      n = !num ? PhpValue::integer(0)
               : (num->isFloat ? PhpValue::floating(num->d) : PhpValue::integer(num->i));
    } else if (v.isNull() || v.isBool()) {
      n = PhpValue::integer(v.toInt());
    } else {
      n = v;
    }
    sum = add(sum, n);
  }
  return sum;
}

PhpValue fnArrayFlip(Call& c) {
  const PhpArray& a = c.array(0, "array");
  PhpArray out;
  for (const auto& [k, v] : a.entries()) {
    // Only integer and string values can become keys, and others are dropped. A repeated value
    // keeps the last key: ['a'=>1, 'b'=>1] gives [1=>'b'].
    if (v.isInt() || v.isString()) out.set(keyFromValue(v), keyValue(k));
  }
  return PhpValue::array(std::move(out));
}

PhpValue fnArrayFilter(Call& c) {
  const PhpArray& a = c.array(0, "array");
  // Only the form without a callback: truthy entries keep their original keys, so integer keys may
  // have gaps.
  if (c.has(1) && !c.arg(1).isNull()) throwUnsupported("array_filter() with a callback");
  PhpArray out;
  for (const auto& [k, v] : a.entries()) {
    if (v.toBool()) out.set(k, v);
  }
  return PhpValue::array(std::move(out));
}

PhpValue fnArrayKeyFirst(Call& c) {
  const PhpArray& a = c.array(0, "array");
  // An empty array gives null, here and in array_key_last.
  if (a.empty()) return PhpValue();
  return keyValue(a.entries().front().first);
}

PhpValue fnArrayKeyLast(Call& c) {
  const PhpArray& a = c.array(0, "array");
  if (a.empty()) return PhpValue();
  return keyValue(a.entries().back().first);
}

PhpValue fnEnd(Call& c) {
  if (!c.arg(0).isArray()) c.typeError(0, "array", "array|object");
  const PhpArray& a = c.arg(0).arrayValue();
  // Only the value is read, and the array is not changed; an empty array gives false.
  if (a.empty()) return PhpValue::boolean(false);
  return a.entries().back().second;
}

PhpValue fnReset(Call& c) {
  if (!c.arg(0).isArray()) c.typeError(0, "array", "array|object");
  const PhpArray& a = c.arg(0).arrayValue();
  if (a.empty()) return PhpValue::boolean(false);
  return a.entries().front().second;
}

PhpValue fnArrayPush(Call& c) {
  if (!c.arg(0).isArray()) c.typeError(0, "array", "array");
  // The array in the first argument is changed in place. A failed append means no next integer key
  // is free, which is fatal; the new size is returned.
  PhpArray& a = c.args[0].mutableArray();
  for (std::size_t i = 1; i < c.count(); ++i) {
    if (!a.append(c.args[i]))
      throwFatal("Cannot add element to the array as the next element is already occupied");
  }
  return PhpValue::integer(static_cast<std::int64_t>(a.size()));
}

PhpValue fnArrayPop(Call& c) {
  if (!c.arg(0).isArray()) c.typeError(0, "array", "array");
  if (c.arg(0).arrayValue().empty()) return PhpValue();
  PhpArray& a = c.args[0].mutableArray();
  const PhpKey key = a.entries().back().first;
  PhpValue v = a.entries().back().second;
  // Erasing and rebuilding through set lets the next free index follow the keys that remain: after
  // popping [0=>'a', 1=>'b', 2=>'c'], a push stores at 2, not 3.
  a.erase(key);
  // PHP resets the next free index to the largest integer key + 1.
  PhpArray rebuilt;
  for (const auto& [k, val] : a.entries()) rebuilt.set(k, val);
  a = std::move(rebuilt);
  return v;
}

PhpValue fnArrayShift(Call& c) {
  if (!c.arg(0).isArray()) c.typeError(0, "array", "array");
  if (c.arg(0).arrayValue().empty()) return PhpValue();
  const PhpArray& old = c.arg(0).arrayValue();
  // The first value is returned, and the rest replace the first argument with integer keys
  // renumbered from 0 and string keys kept. An empty array gives null and stays as it is.
  PhpValue first = old.entries().front().second;
  PhpArray out;
  for (std::size_t i = 1; i < old.entries().size(); ++i) {
    const auto& [k, v] = old.entries()[i];
    if (k.isInt()) {
      out.append(v);
    } else {
      out.set(k, v);
    }
  }
  c.args[0] = PhpValue::array(std::move(out));
  return first;
}

PhpValue fnArrayUnshift(Call& c) {
  if (!c.arg(0).isArray()) c.typeError(0, "array", "array");
  PhpArray out;
  // The new values come first with keys from 0, then the old entries with their integer keys
  // renumbered after them; the count returned is the new size.
  for (std::size_t i = 1; i < c.count(); ++i) out.append(c.args[i]);
  for (const auto& [k, v] : c.arg(0).arrayValue().entries()) {
    if (k.isInt()) {
      out.append(v);
    } else {
      out.set(k, v);
    }
  }
  const std::int64_t n = static_cast<std::int64_t>(out.size());
  c.args[0] = PhpValue::array(std::move(out));
  return PhpValue::integer(n);
}

PhpValue fnRange(Call& c) {
  const PhpValue& a = c.arg(0);
  const PhpValue& b = c.arg(1);
  if (c.has(2) && !c.arg(2).isInt()) throwUnsupported("range() with a non-integer step");
  std::int64_t step = c.has(2) ? c.arg(2).intValue() : 1;
  // The step's sign is dropped; the direction comes from the two ends.
  if (step < 0) step = -step;
  auto isIntLike = [](const PhpValue& v) {
    if (v.isInt()) return true;
    if (v.isString()) {
      const auto n = numericString(v.stringValue(), false);
      return n && !n->isFloat;
    }
    return false;
  };
  PhpArray out;
  // Two non-empty, non-numeric strings give a range of single bytes from their first characters:
  // range('a', 'e', 2) gives a, c, e. Here a step of 0 counts as 1, while for integers it is an
  // error.
  if (a.isString() && b.isString() && a.stringValue().size() >= 1 && b.stringValue().size() >= 1 &&
      !numericString(a.stringValue(), false) && !numericString(b.stringValue(), false)) {
    int lo = static_cast<unsigned char>(a.stringValue()[0]);
    int hi = static_cast<unsigned char>(b.stringValue()[0]);
    if (step == 0) step = 1;
    if (lo <= hi) {
      for (int x = lo; x <= hi; x += static_cast<int>(step))
        out.append(PhpValue::string(std::string(1, static_cast<char>(x))));
    } else {
      for (int x = lo; x >= hi; x -= static_cast<int>(step))
        out.append(PhpValue::string(std::string(1, static_cast<char>(x))));
    }
    return PhpValue::array(std::move(out));
  }
  if (!isIntLike(a) || !isIntLike(b)) throwUnsupported("range() over floats or mixed values");
  const std::int64_t lo = a.toInt();
  const std::int64_t hi = b.toInt();
  if (step == 0) c.valueError(2, "step", "cannot be 0");
  // The span is taken in unsigned arithmetic so that ends far apart do not overflow: range(10, 1,
  // 3) has span 9 and n 3, and gives 10, 7, 4, 1.
  const std::uint64_t span = lo <= hi
                                 ? static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo)
                                 : static_cast<std::uint64_t>(lo) - static_cast<std::uint64_t>(hi);
  // More than a million steps is refused before anything is built.
  if (span / static_cast<std::uint64_t>(step) > 1000000)
    throwUnsupported("range() of more than a million values");
  const std::uint64_t n = span / static_cast<std::uint64_t>(step);
  for (std::uint64_t i = 0; i <= n; ++i) {
    c.budget.step();
    const std::int64_t x = lo <= hi ? lo + static_cast<std::int64_t>(i) * step
                                    : lo - static_cast<std::int64_t>(i) * step;
    out.append(PhpValue::integer(x));
  }
  return PhpValue::array(std::move(out));
}

// sort() family, SORT_REGULAR (PHP 8 sorts are stable).
PhpValue sortArray(Call& c, bool byKey, bool reverse, bool keepKeys) {
  if (!c.arg(0).isArray()) c.typeError(0, "array", "array");
  if (c.has(1) && c.integer(1, "flags") != 0) throwUnsupported("sorting with flags");
  // The entries are copied, sorted stably by PHP's loose comparison of values or keys, and written
  // back into the first argument; the budget is charged up front for the whole sort.
  std::vector<std::pair<PhpKey, PhpValue>> e = c.arg(0).arrayValue().entries();
  c.budget.step(e.size() * 4 + 1);
  std::stable_sort(e.begin(), e.end(), [&](const auto& x, const auto& y) {
    const int r = byKey ? compareLoose(keyValue(x.first), keyValue(y.first))
                        : compareLoose(x.second, y.second);
    return reverse ? r > 0 : r < 0;
  });
  PhpArray out;
  for (auto& [k, v] : e) {
    // keepKeys keeps each key with its value, and otherwise values are renumbered from 0:
    // asort(['b'=>2, 'a'=>1]) gives ['a'=>1, 'b'=>2], and sort gives [1, 2].
    if (keepKeys) {
      out.set(k, std::move(v));
    } else {
      out.append(std::move(v));
    }
  }
  c.args[0] = PhpValue::array(std::move(out));
  return PhpValue::boolean(true);
}

// The flags are byKey, reverse and keepKeys. sort and rsort renumber, the others keep keys, and
// ksort and krsort order by key.
PhpValue fnSort(Call& c) {
  return sortArray(c, false, false, false);
}
PhpValue fnRsort(Call& c) {
  return sortArray(c, false, true, false);
}
PhpValue fnAsort(Call& c) {
  return sortArray(c, false, false, true);
}
PhpValue fnArsort(Call& c) {
  return sortArray(c, false, true, true);
}
PhpValue fnKsort(Call& c) {
  return sortArray(c, true, false, true);
}
PhpValue fnKrsort(Call& c) {
  return sortArray(c, true, true, true);
}

// Several names share one handler as aliases, such as sizeof and count, or doubleval and floatval.
const BuiltinInfo kArrayMathBuiltins[] = {
    {"intval", fnIntval, 1, 2},
    {"floatval", fnFloatval, 1, 1},
    {"doubleval", fnFloatval, 1, 1},
    {"strval", fnStrval, 1, 1},
    {"boolval", fnBoolval, 1, 1},
    {"is_string", fnIsString, 1, 1},
    {"is_int", fnIsInt, 1, 1},
    {"is_integer", fnIsInt, 1, 1},
    {"is_long", fnIsInt, 1, 1},
    {"is_float", fnIsFloat, 1, 1},
    {"is_double", fnIsFloat, 1, 1},
    {"is_bool", fnIsBool, 1, 1},
    {"is_array", fnIsArray, 1, 1},
    {"is_null", fnIsNull, 1, 1},
    {"is_scalar", fnIsScalar, 1, 1},
    {"gettype", fnGettype, 1, 1},
    {"abs", fnAbs, 1, 1},
    {"ceil", fnCeil, 1, 1},
    {"floor", fnFloor, 1, 1},
    {"round", fnRound, 1, 3},
    {"intdiv", fnIntdiv, 2, 2},
    {"fmod", fnFmod, 2, 2},
    {"sqrt", fnSqrt, 1, 1},
    {"pi", fnPi, 0, 0},
    {"pow", fnPow, 2, 2},
    {"max", fnMax, 1, -1},
    {"min", fnMin, 1, -1},
    {"count", fnCount, 1, 2},
    {"sizeof", fnCount, 1, 2},
    {"in_array", fnInArray, 2, 3},
    {"array_search", fnArraySearch, 2, 3},
    {"array_key_exists", fnArrayKeyExists, 2, 2},
    {"key_exists", fnArrayKeyExists, 2, 2},
    {"array_keys", fnArrayKeys, 1, 3},
    {"array_values", fnArrayValues, 1, 1},
    {"array_merge", fnArrayMerge, 0, -1},
    {"array_slice", fnArraySlice, 2, 4},
    {"array_reverse", fnArrayReverse, 1, 2},
    {"array_sum", fnArraySum, 1, 1},
    {"array_flip", fnArrayFlip, 1, 1},
    {"array_filter", fnArrayFilter, 1, 3},
    {"array_key_first", fnArrayKeyFirst, 1, 1},
    {"array_key_last", fnArrayKeyLast, 1, 1},
    {"end", fnEnd, 1, 1, 1u},
    {"reset", fnReset, 1, 1, 1u},
    {"array_push", fnArrayPush, 1, -1, 1u},
    {"array_pop", fnArrayPop, 1, 1, 1u},
    {"array_shift", fnArrayShift, 1, 1, 1u},
    {"array_unshift", fnArrayUnshift, 1, -1, 1u},
    {"range", fnRange, 2, 3},
    {"sort", fnSort, 1, 2, 1u},
    {"rsort", fnRsort, 1, 2, 1u},
    {"asort", fnAsort, 1, 2, 1u},
    {"arsort", fnArsort, 1, 2, 1u},
    {"ksort", fnKsort, 1, 2, 1u},
    {"krsort", fnKrsort, 1, 2, 1u},
};

}  // namespace

const BuiltinInfo* arrayMathBuiltins(std::size_t& count) {
  // count receives the table's length; the returned pointer refers to a static table that lasts
  // for the program's run.
  count = sizeof kArrayMathBuiltins / sizeof kArrayMathBuiltins[0];
  return kArrayMathBuiltins;
}

}  // namespace tagwright::preview::php
