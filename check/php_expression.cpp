/*
 * Reads a function= value the way the CMS will run it. evaluatedText first rewrites the value as
 * the CMS does, turning `{"` and `"}` into brackets and each @me form into $DedeFieldValue, and
 * records for each rewritten byte its offset in the original value. Reader then walks that text
 * once, one token per step, keeping only the kind of the last token, a stack of open brackets and
 * the calls found so far. It stops at the first error, and fail maps the error's offset back
 * through the origin table so it points into the value as written. isPhpConstruct shares
 * kConstructs with the call filter in Reader::name.
 */
#include "check/php_expression.h"

#include <algorithm>

namespace tagwright::check {
namespace {

// Names never recorded as calls. among compares case-insensitively by lowering only the word, so
// every entry must be lower case.
constexpr std::string_view kConstructs[] = {
    "array", "die",          "echo",  "empty",  "eval",    "exit",         "include",
    "isset", "include_once", "list",  "print",  "require", "require_once", "unset",
    "fn",    "function",     "match", "static", "self",    "parent",
};

// Keywords that stand where an operator does: an operand may follow them.
constexpr std::string_view kWordOperators[] = {
    "and",   "or",    "xor", "new", "clone", "instanceof", "print",
    "yield", "throw", "as",  "use", "fn",    "function",   "static",
};

// Words that make `( word )` a cast in Reader::cast; lower case for the same reason as
// kConstructs.
constexpr std::string_view kCasts[] = {"int",  "integer", "bool",  "boolean", "float", "double",
                                       "real", "string",  "array", "object",  "unset", "binary"};

// Lowers ASCII only: bytes of 0x80 and above pass unchanged, so multibyte names keep their bytes.
std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

char lowerByte(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when `a` equals the lower-case `b`, ignoring the case of `a`.
bool equalsNoCase(std::string_view a, std::string_view b) {
  // The size check comes first so the loop can index `b` with the indexes of `a`.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowerByte(a[i]) != b[i]) return false;
  }
  return true;
}

// N is deduced from the array, so a table of any length can be searched without passing its size.
template <std::size_t N>
bool among(const std::string_view (&list)[N], std::string_view word) {
  for (std::string_view entry : list) {
    if (equalsNoCase(word, entry)) return true;
  }
  return false;
}

// Every byte of 0x80 and above counts as a name byte, so each byte of a multibyte character
// continues a name.
bool isNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}
bool isNameChar(char c) {
  return isNameStart(c) || (c >= '0' && c <= '9');
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// `text.size() - at` assumes `at <= text.size()`; evaluatedText only calls it with `i < size`.
bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view word) {
  return text.size() - at >= word.size() && equalsNoCase(text.substr(at, word.size()), word);
}

// The text the CMS evaluates, with the offset in `value` of each byte.
struct Evaluated {
  std::string text;
  // One entry per byte of `text`, plus one final entry added after the loop.
  std::vector<std::size_t> origin;
};

Evaluated evaluatedText(std::string_view value) {
  // str_replace('{"', '["') and str_replace('"}', '"]'), then @me.
  std::string braces(value);
  // Both passes keep the length, so indexes in `braces` are still offsets in `value`. The first
  // pass changes the '{' of `{"` and the second the '}' of `"}`: `{"a"}` becomes `["a"]`.
  for (std::size_t i = 0; i + 1 < braces.size(); ++i) {
    if (braces[i] == '{' && braces[i + 1] == '"') braces[i] = '[';
  }
  for (std::size_t i = 0; i + 1 < braces.size(); ++i) {
    if (braces[i] == '"' && braces[i + 1] == '}') braces[i + 1] = ']';
  }
  Evaluated out;
  out.text.reserve(braces.size());
  out.origin.reserve(braces.size());
  static constexpr std::string_view kField = "$DedeFieldValue";
  for (std::size_t i = 0; i < braces.size();) {
    std::size_t length = 0;
    // The quoted forms are tried first, so `'@me'` is replaced with its quotes (5 bytes) and
    // yields a bare variable; an unquoted @me replaces 3 bytes. Case is ignored, so `"@ME"`
    // matches too.
    if (startsWithNoCase(braces, i, "'@me'") || startsWithNoCase(braces, i, "\"@me\"")) {
      length = 5;
    } else if (startsWithNoCase(braces, i, "@me")) {
      length = 3;
    }
    if (length > 0) {
      out.text += kField;
      // Every byte of the inserted name maps to where the @me form began, so an error inside it
      // points there.
      out.origin.insert(out.origin.end(), kField.size(), i);
      i += length;
    } else {
      out.text.push_back(braces[i]);
      out.origin.push_back(i);
      ++i;
    }
  }
  // This final entry maps the end of `text` to `value.size()`, so errors found at the end still
  // have an offset.
  out.origin.push_back(value.size());
  return out;
}

// The kind of the last token read. Only after `operand` is a further operand an error; `start`,
// `opener`, `comma`, `op`, `separator` and `arrow` all let one follow.
enum class Last { start, operand, opener, comma, op, separator, arrow };

// Holds references into an Evaluated, which must outlive the Reader; result_ is filled in place
// and returned by value from run.
class Reader {
 public:
  explicit Reader(const Evaluated& e) : text_(e.text), origin_(e.origin) {}

  // After the walk, an unclosed bracket is reported at the innermost opener still on the stack;
  // then an ending comma or operator is reported at that token. A trailing ';' is accepted.
  PhpExpression run() {
    while (i_ < text_.size() && result_.error == PhpError::none) step();
    if (result_.error != PhpError::none) return result_;
    if (!brackets_.empty()) return fail(PhpError::openBracket, brackets_.back().second);
    if (last_ == Last::op || last_ == Last::comma) return fail(PhpError::endsInOperator, lastAt_);
    return result_;
  }

 private:
  PhpExpression& fail(PhpError error, std::size_t at) {
    result_.error = error;
    // The clamp sends any offset at or past the end to the last origin entry, which is
    // value.size().
    result_.errorOffset = origin_[std::min(at, origin_.size() - 1)];
    return result_;
  }

  bool afterOperand() const { return last_ == Last::operand; }

  // An operand starts at `at`: two in a row are a parse error.
  bool operand(std::size_t at) {
    if (afterOperand()) {
      fail(PhpError::unexpected, at);
      return false;
    }
    last_ = Last::operand;
    lastAt_ = at;
    return true;
  }

  void setLast(Last last, std::size_t at) {
    last_ = last;
    lastAt_ = at;
  }

  // Each branch either moves i_ forward or records an error, so the loop in run always ends.
  void step() {
    const char c = text_[i_];
    const std::size_t at = i_;
    if (isBlank(c)) {
      ++i_;
      return;
    }
    // A backslash skips the byte after it, so `\'` does not end the string. The whole string,
    // interpolation included, is one operand; j can step one past the end, which the `>=` test
    // catches.
    if (c == '\'' || c == '"') {
      std::size_t j = i_ + 1;
      while (j < text_.size() && text_[j] != c) j += text_[j] == '\\' ? 2 : 1;
      if (j >= text_.size()) {
        fail(PhpError::openString, at);
        return;
      }
      i_ = j + 1;
      operand(at);
      return;
    }
    // Digits and dots with any name bytes are one operand, so `1.5`, `.5`, `0x1F` and `1e3` are
    // each read whole.
    if (isDigit(c) || (c == '.' && i_ + 1 < text_.size() && isDigit(text_[i_ + 1]))) {
      while (i_ < text_.size() && (isNameChar(text_[i_]) || text_[i_] == '.')) ++i_;
      operand(at);
      return;
    }
    // Extra dollar signs are taken as part of the variable, so `$$name` is one operand; a bare `$`
    // also counts as one.
    if (c == '$') {
      ++i_;
      while (i_ < text_.size() && text_[i_] == '$') ++i_;
      while (i_ < text_.size() && isNameChar(text_[i_])) ++i_;
      operand(at);
      return;
    }
    if (isNameStart(c) || (c == '\\' && i_ + 1 < text_.size() && isNameStart(text_[i_ + 1]))) {
      name(at);
      return;
    }
    // A '(' not after an operand may be a cast; cast returns false without moving i_, and the '('
    // is then pushed as a bracket.
    if (c == '(' || c == '[' || c == '{') {
      if (c == '(' && !afterOperand() && cast()) return;
      brackets_.emplace_back(c, at);
      ++i_;
      setLast(Last::opener, at);
      return;
    }
    if (c == ')' || c == ']' || c == '}') {
      const char open = c == ')' ? '(' : (c == ']' ? '[' : '{');
      // A closer must match the innermost opener: `(]` fails here.
      if (brackets_.empty() || brackets_.back().first != open) {
        fail(PhpError::strayBracket, at);
        return;
      }
      // Only a closer right after an operator fails, as in `(1+)`; after an opener or a comma it
      // is accepted, so `f()` and `f(a,)` pass.
      if (last_ == Last::op) {
        fail(PhpError::unexpected, at);
        return;
      }
      // The closed group counts as an operand, so `(a) 'b'` fails as two operands in a row.
      brackets_.pop_back();
      ++i_;
      setLast(Last::operand, at);
      return;
    }
    if (c == ',') {
      // A comma needs an operand before it, so `f(,a)` and `f(a,,b)` fail.
      if (last_ != Last::operand) {
        fail(PhpError::unexpected, at);
        return;
      }
      ++i_;
      setLast(Last::comma, at);
      return;
    }
    // A ';' resets the sequence, so `a; b` is not two operands in a row.
    if (c == ';') {
      ++i_;
      setLast(Last::separator, at);
      return;
    }
    if (text_.compare(i_, 2, "->") == 0 || text_.compare(i_, 3, "?->") == 0 ||
        text_.compare(i_, 2, "::") == 0) {
      // After `->`, `?->` or `::`, the next name is a member: name() neither reads it as a word
      // operator nor records it as a call.
      i_ += text_[i_] == '?' ? 3 : 2;
      setLast(Last::arrow, at);
      return;
    }
    if ((text_.compare(i_, 2, "++") == 0 || text_.compare(i_, 2, "--") == 0)) {
      i_ += 2;
      // After an operand, `++` or `--` is postfix and leaves last_ as an operand; otherwise it is
      // prefix and awaits one.
      if (!afterOperand()) setLast(Last::op, at);
      return;
    }
    // Any other operator: prefix ones where an operand is awaited, infix after one.
    ++i_;
    // A run of operator bytes is one operator, so `=-` in `$a=-1` is read once. '@' never
    // continues a run, so it is always read on its own. Bytes matched by no earlier branch, such
    // as '#', also land here as one-byte operators.
    while (i_ < text_.size() &&
           std::string_view("=!<>&|+-*/%.^?:~@").find(text_[i_]) != std::string_view::npos &&
           text_[i_] != '@') {
      ++i_;
    }
    setLast(Last::op, at);
  }

  // (int) and the other casts: a prefix operator.
  bool cast() {
    // i_ still points at '('. Blanks are allowed on both sides of the word, so `( int )` is a
    // cast, while `(foo)` fails the table check and leaves i_ where it was.
    std::size_t j = i_ + 1;
    while (j < text_.size() && isBlank(text_[j])) ++j;
    std::size_t begin = j;
    while (j < text_.size() && isNameChar(text_[j])) ++j;
    std::string_view word = std::string_view(text_).substr(begin, j - begin);
    while (j < text_.size() && isBlank(text_[j])) ++j;
    if (word.empty() || j >= text_.size() || text_[j] != ')' || !among(kCasts, word)) return false;
    setLast(Last::op, i_);
    // The cast is a prefix operator, so an operand must follow it.
    i_ = j + 1;
    return true;
  }

  void name(std::size_t at) {
    std::size_t begin = i_;
    // `begin` skips a leading backslash, so a recorded name never has one; inner backslashes, as
    // in `\Foo\bar`, stay part of the word.
    if (text_[i_] == '\\') ++begin;
    i_ = begin;
    while (i_ < text_.size() &&
           (isNameChar(text_[i_]) ||
            (text_[i_] == '\\' && i_ + 1 < text_.size() && isNameStart(text_[i_ + 1])))) {
      ++i_;
    }
    std::string_view word = std::string_view(text_).substr(begin, i_ - begin);
    // Both flags read the previous token before lastWord_ is overwritten; afterNew keeps `new
    // Foo()` out of the calls.
    const bool member = last_ == Last::arrow;
    const bool afterNew = last_ == Last::op && lastWord_ == "new";
    lastWord_ = lowered(word);
    // After an arrow, even a keyword such as `and` is a member name and so an operand.
    if (!member && among(kWordOperators, word)) {
      setLast(Last::op, at);
      return;
    }
    std::size_t j = i_;
    while (j < text_.size() && isBlank(text_[j])) ++j;
    // Blanks may separate a name from its '(': `strlen (@me)` is still a call.
    const bool call = j < text_.size() && text_[j] == '(';
    // The operand check comes first, so a name that follows an operand fails and is never
    // recorded.
    if (!operand(at)) return;
    if (call && !member && !afterNew && word.find('\\') == std::string_view::npos &&
        !isPhpConstruct(word)) {
      // A name with an inner backslash is namespaced and is skipped, so only plain names are
      // recorded, at their offset in the original value.
      result_.calls.push_back({std::string(word), origin_[begin]});
    }
  }

  const std::string& text_;
  const std::vector<std::size_t>& origin_;
  std::size_t i_ = 0;
  Last last_ = Last::start;
  std::size_t lastAt_ = 0;
  // The lower-cased latest name, read only to tell a name after `new`.
  std::string lastWord_;
  // Each open bracket with its offset in text_; the back is the innermost.
  std::vector<std::pair<char, std::size_t>> brackets_;
  PhpExpression result_;
};

}  // namespace

bool isPhpConstruct(std::string_view name) {
  return among(kConstructs, name);
}

PhpExpression readPhpExpression(std::string_view value) {
  const Evaluated evaluated = evaluatedText(value);
  // `evaluated` is a named local so the text the Reader refers to lives until run returns.
  return Reader(evaluated).run();
}

}  // namespace tagwright::check
