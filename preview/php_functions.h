// The functions the evaluator runs: PHP's own (with PHP 8's argument rules)
// and the CMS's helpers, each ported from its source (internal to the page
// engine's PHP evaluator).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "preview/php_eval.h"
#include "preview/php_value.h"

namespace tagwright::preview::php {

// Work done so far; past the budget the evaluation is unsupported.
struct Budget {
  std::uint64_t steps = 0;
  std::uint64_t limit = 0;
  void step(std::uint64_t n = 1) {
    steps += n;
    if (steps > limit) throwUnsupported("too much work for one evaluation");
  }
  // Work proportional to `bytes` handled.
  void bytes(std::size_t n) { step(1 + n / 1024); }
};

struct Call {
  std::string_view name;  // the function's name as PHP spells it (for messages)
  std::vector<PhpValue>& args;
  const PhpContext& ctx;
  Budget& budget;

  std::size_t count() const { return args.size(); }
  bool has(std::size_t i) const { return i < args.size(); }
  const PhpValue& arg(std::size_t i) const { return args[i]; }

  // Arguments as PHP 8 coerces them for an internal function's typed
  // parameter (non-strict mode); a value of the wrong type throws PHP's
  // TypeError as fatal. `param` is the parameter's name, for the message.
  std::string str(std::size_t i, std::string_view param) const;
  std::int64_t integer(std::size_t i, std::string_view param) const;
  double number(std::size_t i, std::string_view param) const;  // float parameter
  bool boolean(std::size_t i, std::string_view param) const;
  const PhpArray& array(std::size_t i, std::string_view param) const;
  // int|float parameter (abs, round...): the number, int or float.
  PhpValue intOrFloat(std::size_t i, std::string_view param) const;
  // An argument for a nullable parameter: true when null.
  bool isNull(std::size_t i) const { return !has(i) || args[i].isNull(); }

  [[noreturn]] void typeError(std::size_t i, std::string_view param,
                              std::string_view expected) const;
  [[noreturn]] void valueError(std::size_t i, std::string_view param, std::string_view what) const;
};

using Builtin = PhpValue (*)(Call&);

struct BuiltinInfo {
  std::string_view name;  // lower case
  Builtin fn;
  int minArgs;
  int maxArgs;            // -1: any number
  unsigned byRef = 0;     // bit i: argument i is passed by reference
  bool userland = false;  // a CMS function (PHP's rules for user functions)
};

// The function `lowerName` (lower case), nullptr when the evaluator has none.
const BuiltinInfo* findBuiltin(std::string_view lowerName);

// Registration tables of each file (php_functions.cpp gathers them).
const BuiltinInfo* stringBuiltins(std::size_t& count);
const BuiltinInfo* arrayMathBuiltins(std::size_t& count);
const BuiltinInfo* dateBuiltins(std::size_t& count);
const BuiltinInfo* formatBuiltins(std::size_t& count);
const BuiltinInfo* cmsBuiltins(std::size_t& count);

// Pieces the CMS helpers share with PHP's own functions.
std::string phpDate(std::string_view format, std::int64_t timestamp, bool local,
                    const PhpContext& ctx);
std::string phpAddslashes(std::string_view s);
std::string phpStripslashes(std::string_view s);
std::string phpHtmlspecialchars(std::string_view s, std::int64_t flags, bool utf8Check,
                                bool doubleEncode);
std::string phpNl2br(std::string_view s, bool xhtml);
std::string phpStrReplace(std::string_view search, std::string_view replace,
                          std::string_view subject, bool caseInsensitive, std::int64_t& count);
std::string phpTrim(std::string_view s, std::string_view chars,
                    int mode);  // mode: 1 left, 2 right, 3 both
std::string phpSprintf(Call& call, std::size_t formatIndex);
double phpRound(double value, std::int64_t places);
std::string phpNumberFormat(double d, std::int64_t dec, std::string_view decPoint,
                            std::string_view thousandsSep);

}  // namespace tagwright::preview::php
