// A small reader of the PHP expressions written in function= attributes,
// which the CMS runs as `$DedeFieldValue = EXPRESSION;` after replacing '@me',
// "@me" and @me (any case) with $DedeFieldValue, `{"` with `["` and `"}` with
// `"]`. It tells what PHP's parser would refuse (an open string, unbalanced
// brackets, two operands in a row, an expression ending in an operator) and
// which functions the expression calls. It is no full PHP parser: it errs on
// the side of accepting.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tagwright::check {

enum class PhpError {
  none,
  openString,      // a quote that no later quote closes
  openBracket,     // ( [ { without its closer
  strayBracket,    // a closer without its opener, or of another kind
  unexpected,      // an operand right after another (e.g. a quote after ')')
  endsInOperator,  // the expression ends with an operator or a comma
};

struct PhpCall {
  std::string name;        // as written, without a leading backslash
  std::size_t offset = 0;  // byte offset of the name in the value
};

struct PhpExpression {
  PhpError error = PhpError::none;
  std::size_t errorOffset = 0;  // byte offset in the value
  std::vector<PhpCall> calls;   // calls of named functions, in order
};

// Reads `value` (a function= value as the CMS stores it).
PhpExpression readPhpExpression(std::string_view value);

// True for the names PHP reads as language constructs rather than functions
// (isset, empty, array, list, eval, exit, die, unset, print, echo, include...).
bool isPhpConstruct(std::string_view name);

}  // namespace tagwright::check
