// The tokens of PHP code as PHP 8's scanner cuts them (code run by eval, so
// it starts in PHP mode). Double-quoted strings that interpolate come out as
// PHP's own token sequence: quoteStart, pieces of text, variables, `[`
// offsets, `{$` and `${`, quoteEnd.
//
// A scanner error (an invalid numeric literal, an unterminated string, a
// removed cast) throws PhpError fatal, as PHP's ParseError; what the
// evaluator does not model (heredoc, backticks, text after `?>`) throws
// unsupported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tagwright::preview {

enum class PhpTok {
  end,
  variable,      // $name (text: name)
  name,          // identifier or keyword, may hold backslashes (text as written)
  intLiteral,    // i
  floatLiteral,  // d
  constString,   // a string without interpolation (text: its bytes)
  quoteStart,    // " of an interpolating string
  quoteEnd,
  encapsed,         // literal text inside an interpolating string (escapes done)
  curlyOpen,        // {$ inside a string (the $ starts the next token)
  dollarOpenCurly,  // ${ inside a string
  stringVarname,    // the name in "${name}" / "${name[...]}"
  numString,        // a number in "$a[12]" (text as written)
  offsetName,       // a bare word in "$a[key]"
  cast,             // (int) and friends; text: int, float, string, bool, array, object
  op,               // punctuation and operators; text: the operator
};

struct PhpToken {
  PhpTok kind = PhpTok::end;
  std::string text;
  std::int64_t i = 0;
  double d = 0.0;
  std::size_t offset = 0;  // byte offset in the code
};

// The tokens of `code`, ending with an `end` token.
std::vector<PhpToken> lexPhp(std::string_view code);

// How PHP names a token in "syntax error, unexpected ..." messages.
std::string describeToken(const PhpToken& token);

}  // namespace tagwright::preview
