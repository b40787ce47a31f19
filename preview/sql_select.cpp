/*
 * Evaluates one SELECT statement over a site's in-memory tables. tokenize turns the text into
 * tokens ending in an end token, and Parser reads them with one cursor, at_. run reads FROM first
 * and skips over the column list, because a column can only be resolved once table_ is known. It
 * then parses WHERE into a Condition tree, then ORDER BY and LIMIT, and only then goes back to the
 * column list. Finally it filters rows with test, stable-sorts them, slices them and copies fields
 * out. The parser keeps only the first error, in error_, and fills numeric_, its per-column
 * integer cache, lazily during evaluation.
 */
#include "preview/sql_select.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <optional>

#include "preview/lib_text.h"

namespace tagwright::preview {

namespace {

// The end kind marks the token that tokenize appends after the last real token.
enum class TokenKind { word, number, text, symbol, end };

struct Token {
  TokenKind kind = TokenKind::end;
  std::string text;  // a word as written, a text unescaped, a symbol
};

// '#' and '@' count as name bytes so that a placeholder such as "#@__t" reads as one word. Bytes
// from 0x80 up let UTF-8 names through.
bool wordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '#' || c == '@' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// ASCII case-insensitive equality, so "WHERE" matches "where". Views of different lengths never
// match.
bool sameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (std::tolower(static_cast<unsigned char>(a[k])) !=
        std::tolower(static_cast<unsigned char>(b[k]))) {
      return false;
    }
  }
  return true;
}

// Splits a statement into tokens; false with `error` set on a byte the
// grammar has no place for.
bool tokenize(std::string_view sql, std::vector<Token>& tokens, std::string& error) {
  std::size_t at = 0;
  while (at < sql.size()) {
    const char c = sql[at];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++at;
      continue;
    }
    Token token;
    // Both quote kinds make a text token. A backslash maps n, t, r and 0 to control bytes and
    // passes any other following byte through. A doubled quote stands for one quote. For example,
    // 'it''s' gives it's and "a\"b" gives a"b.
    if (c == '\'' || c == '"') {
      token.kind = TokenKind::text;
      std::size_t k = at + 1;
      bool closed = false;
      while (k < sql.size()) {
        if (sql[k] == '\\' && k + 1 < sql.size()) {
          const char e = sql[k + 1];
          token.text += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e == '0' ? '\0' : e;
          k += 2;
        } else if (sql[k] == c && k + 1 < sql.size() && sql[k + 1] == c) {
          token.text += c;
          k += 2;
        } else if (sql[k] == c) {
          closed = true;
          ++k;
          break;
        } else {
          token.text += sql[k++];
        }
      }
      if (!closed) {
        error = "a quoted text is not closed";
        return false;
      }
      at = k;
    } else if (c == '`') {
      const std::size_t close = sql.find('`', at + 1);
      if (close == std::string_view::npos) {
        error = "a quoted name is not closed";
        return false;
      }
      token.kind = TokenKind::word;
      token.text = std::string(sql.substr(at + 1, close - at - 1));
      at = close + 1;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      std::size_t k = at;
      while (k < sql.size() &&
             (std::isdigit(static_cast<unsigned char>(sql[k])) || sql[k] == '.')) {
        ++k;
      }
      if (k < sql.size() && wordChar(sql[k])) {
        error = "a number runs into a name";
        return false;
      }
      token.kind = TokenKind::number;
      token.text = std::string(sql.substr(at, k - at));
      at = k;
    } else if (wordChar(c)) {
      std::size_t k = at;
      while (k < sql.size() && wordChar(sql[k])) ++k;
      token.kind = TokenKind::word;
      token.text = std::string(sql.substr(at, k - at));
      at = k;
    } else {
      // The two-byte operators are tried before single bytes, so "<=" becomes one symbol and not
      // "<" followed by "=". The cursor then moves on by the symbol's length.
      static constexpr std::string_view kTwo[] = {"<>", "!=", "<=", ">=", "&&", "||"};
      token.kind = TokenKind::symbol;
      for (std::string_view two : kTwo) {
        if (sql.substr(at, 2) == two) token.text = std::string(two);
      }
      if (token.text.empty()) {
        static constexpr std::string_view kOne = "=<>(),*.;-";
        if (kOne.find(c) == std::string_view::npos) {
          error = std::string("the character '") + c + "' is not understood";
          return false;
        }
        token.text = std::string(1, c);
      }
      at += token.text.size();
    }
    tokens.push_back(std::move(token));
  }
  // peek clamps to this end token, so looking ahead past the statement never indexes out of range.
  tokens.push_back(Token{});
  return true;
}

// A column operand and a length operand read the current row's cell at index. Number and text
// operands carry their literal in value.
struct Operand {
  enum Kind { column, number, text, length } kind = text;
  std::string value;      // a literal
  std::size_t index = 0;  // a column
};

// all and any hold two or more parts, and negate holds exactly one. compare and like keep their
// single right side in list, while in keeps one entry per listed item.
struct Condition {
  enum Kind { compare, in, like, all, any, negate } kind = compare;
  std::string op;        // for compare
  bool negated = false;  // NOT IN, NOT LIKE
  Operand left;
  std::vector<Operand> list;                      // the right side (one for compare and like)
  std::vector<std::unique_ptr<Condition>> parts;  // all, any, negate
};

struct OrderItem {
  std::size_t index = 0;
  bool descending = false;
};

// Parses and evaluates at once. run sets table_, alias_ and the size of numeric_ before any
// condition is read or tested, because columnName and numericColumn depend on them.
class Parser {
 public:
  Parser(const SiteData& site, std::vector<Token> tokens)
      : site_(site), tokens_(std::move(tokens)) {}

  SelectResult run();

 private:
  const Token& peek(std::size_t ahead = 0) const {
    // Indexing is clamped to the last token, which is always the end token.
    return tokens_[std::min(at_ + ahead, tokens_.size() - 1)];
  }
  bool isWord(std::string_view word, std::size_t ahead = 0) const {
    return peek(ahead).kind == TokenKind::word && sameWord(peek(ahead).text, word);
  }
  bool isSymbol(std::string_view symbol, std::size_t ahead = 0) const {
    return peek(ahead).kind == TokenKind::symbol && peek(ahead).text == symbol;
  }
  // Only the first reason is kept. Generic reasons added later while the parse unwinds, such as
  // run's "the ORDER BY is not understood", do not hide it.
  bool fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
    return false;
  }
  bool columnName(std::size_t& index);
  bool operand(Operand& out);
  std::unique_ptr<Condition> anyOf();
  std::unique_ptr<Condition> allOf();
  std::unique_ptr<Condition> single();
  bool numericColumn(std::size_t index) const;
  bool test(const Condition& condition, std::size_t row) const;
  std::string valueOf(const Operand& operand, std::size_t row) const;
  int compare(const Operand& a, const Operand& b, std::size_t row) const;

  const SiteData& site_;
  std::vector<Token> tokens_;
  std::size_t at_ = 0;
  std::string error_;
  const Table* table_ = nullptr;
  std::string alias_;
  // This is mutable so that const evaluation (test, compare and the sort) can fill the cache on
  // first use.
  mutable std::vector<int> numeric_;  // per column: -1 unknown, 0 text, 1 integer
};

// Words that end a clause, so that after "FROM t" a following WHERE is not taken as an alias and
// is not read as a column.
bool isKeyword(std::string_view word) {
  static constexpr std::string_view kWords[] = {"where", "order", "limit", "group", "having",
                                                "join",  "left",  "right", "inner", "union",
                                                "on",    "as",    "from"};
  for (std::string_view keyword : kWords) {
    if (sameWord(word, keyword)) return true;
  }
  return false;
}

// Accepts col or q.col, where q must be the alias, the bare table name or the prefixed table name.
// The column is matched without regard to ASCII case, and the first match wins. index is written
// only on success.
bool Parser::columnName(std::size_t& index) {
  if (peek().kind != TokenKind::word || isKeyword(peek().text))
    return fail("a column name was expected");
  std::string name = peek().text;
  ++at_;
  if (isSymbol(".")) {
    if (!sameWord(name, alias_) && !sameWord(name, table_->name) &&
        !sameWord(name, site_.prefix + table_->name)) {
      return fail("the name '" + name + "' is not the table's");
    }
    ++at_;
    if (peek().kind != TokenKind::word) return fail("a column name was expected");
    name = peek().text;
    ++at_;
  }
  for (std::size_t k = 0; k < table_->columns.size(); ++k) {
    if (sameWord(table_->columns[k], name)) {
      index = k;
      return true;
    }
  }
  return fail("the table " + table_->name + " has no column '" + name + "'");
}

// The checks run in this order: number, '-' followed by a number (merged into a literal such as
// "-5"), text, LENGTH or OCTET_LENGTH of a column, any other call (refused), and finally a column
// name.
bool Parser::operand(Operand& out) {
  const Token& token = peek();
  if (token.kind == TokenKind::number) {
    out.kind = Operand::number;
    out.value = token.text;
    ++at_;
    return true;
  }
  if (isSymbol("-") && peek(1).kind == TokenKind::number) {
    out.kind = Operand::number;
    out.value = "-" + peek(1).text;
    at_ += 2;
    return true;
  }
  if (token.kind == TokenKind::text) {
    out.kind = Operand::text;
    out.value = token.text;
    ++at_;
    return true;
  }
  if ((isWord("length") || isWord("octet_length")) && isSymbol("(", 1)) {
    at_ += 2;
    out.kind = Operand::length;
    if (!columnName(out.index)) return false;
    if (!isSymbol(")")) return fail("')' was expected");
    ++at_;
    return true;
  }
  if (token.kind == TokenKind::word && isSymbol("(", 1)) {
    return fail("the function " + token.text + "() is not evaluated");
  }
  out.kind = Operand::column;
  return columnName(out.index);
}

// OR has lower precedence than AND. "a=1 OR b=2 AND c=3" becomes any[a=1, all[b=2, c=3]]. A lone
// part is returned without a wrapper.
std::unique_ptr<Condition> Parser::anyOf() {
  auto first = allOf();
  if (!first) return nullptr;
  if (!isWord("or") && !isSymbol("||")) return first;
  auto group = std::make_unique<Condition>();
  group->kind = Condition::any;
  group->parts.push_back(std::move(first));
  while (isWord("or") || isSymbol("||")) {
    ++at_;
    auto next = allOf();
    if (!next) return nullptr;
    group->parts.push_back(std::move(next));
  }
  return group;
}

std::unique_ptr<Condition> Parser::allOf() {
  auto first = single();
  if (!first) return nullptr;
  if (!isWord("and") && !isSymbol("&&")) return first;
  auto group = std::make_unique<Condition>();
  group->kind = Condition::all;
  group->parts.push_back(std::move(first));
  while (isWord("and") || isSymbol("&&")) {
    ++at_;
    auto next = single();
    if (!next) return nullptr;
    group->parts.push_back(std::move(next));
  }
  return group;
}

// NOT applies only to the next single condition, so "NOT a=1 AND b=2" means (NOT a=1) AND b=2. A
// parenthesis starts again at anyOf.
std::unique_ptr<Condition> Parser::single() {
  if (isWord("not")) {
    ++at_;
    auto inner = single();
    if (!inner) return nullptr;
    auto negation = std::make_unique<Condition>();
    negation->kind = Condition::negate;
    negation->parts.push_back(std::move(inner));
    return negation;
  }
  if (isSymbol("(")) {
    ++at_;
    auto inner = anyOf();
    if (!inner) return nullptr;
    if (!isSymbol(")")) {
      fail("')' was expected");
      return nullptr;
    }
    ++at_;
    return inner;
  }
  auto condition = std::make_unique<Condition>();
  if (!operand(condition->left)) return nullptr;
  // NOT after the left operand is taken only as part of NOT IN or NOT LIKE. In any other place it
  // falls through to "a comparison was expected".
  if (isWord("not") && (isWord("in", 1) || isWord("like", 1))) {
    condition->negated = true;
    ++at_;
  }
  if (isWord("in")) {
    ++at_;
    condition->kind = Condition::in;
    if (!isSymbol("(")) {
      fail("'(' was expected after IN");
      return nullptr;
    }
    ++at_;
    // The list needs at least one operand, with commas between operands and ')' at the end. "(1,)"
    // fails because operand cannot read ')'.
    while (true) {
      Operand item;
      if (!operand(item)) return nullptr;
      condition->list.push_back(std::move(item));
      if (isSymbol(",")) {
        ++at_;
        continue;
      }
      if (isSymbol(")")) break;
      fail("')' was expected");
      return nullptr;
    }
    ++at_;
    return condition;
  }
  if (isWord("like")) {
    ++at_;
    condition->kind = Condition::like;
    Operand pattern;
    if (!operand(pattern)) return nullptr;
    condition->list.push_back(std::move(pattern));
    // The LIKE pattern is a full operand, so it can also be a column or a number.
    return condition;
  }
  static constexpr std::string_view kOps[] = {"=", "<>", "!=", "<", ">", "<=", ">="};
  for (std::string_view op : kOps) {
    if (isSymbol(op)) {
      ++at_;
      condition->op = std::string(op);
      Operand right;
      if (!operand(right)) return nullptr;
      condition->list.push_back(std::move(right));
      return condition;
    }
  }
  fail("a comparison was expected");
  return nullptr;
}

// A column counts as integer when every cell is an optional '-' followed by at least one digit.
// "12" and "-3" qualify, while "1.5", "" or "-" make the column text. An empty table counts as
// text. The result is cached per column.
bool Parser::numericColumn(std::size_t index) const {
  if (numeric_[index] < 0) {
    bool all = !table_->rows.empty();
    for (const auto& row : table_->rows) {
      std::string_view value = row[index];
      if (!value.empty() && value.front() == '-') value.remove_prefix(1);
      if (value.empty() ||
          !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        all = false;
        break;
      }
    }
    numeric_[index] = all ? 1 : 0;
  }
  return numeric_[index] == 1;
}

// LENGTH gives the cell's byte count as decimal text.
std::string Parser::valueOf(const Operand& operand, std::size_t row) const {
  switch (operand.kind) {
    case Operand::column:
      return table_->rows[row][operand.index];
    case Operand::length:
      return std::to_string(table_->rows[row][operand.index].size());
    default:
      return operand.value;
  }
}

// Text as MySQL's case-insensitive collations order it, trailing blanks
// not counting.
int compareText(std::string_view a, std::string_view b) {
  while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
  while (!b.empty() && b.back() == ' ') b.remove_suffix(1);
  // The comparison lowercases bytes by ASCII. "abc " equals "ABC", and when one value is a prefix
  // of the other, the shorter one sorts first, so "ab" < "abc".
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t k = 0; k < common; ++k) {
    const int x = std::tolower(static_cast<unsigned char>(a[k]));
    const int y = std::tolower(static_cast<unsigned char>(b[k]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

int compareNumbers(double a, double b) {
  return a < b ? -1 : a > b ? 1 : 0;
}

// Values compare as numbers when either side is a number literal, a LENGTH or an integer column;
// otherwise they compare as text. For an integer column holding "10" against '9', both pass
// through libtext::leadingNumber and 10 > 9. As text, "10" < "9".
int Parser::compare(const Operand& a, const Operand& b, std::size_t row) const {
  const auto isNumber = [this](const Operand& o) {
    return o.kind == Operand::number || o.kind == Operand::length ||
           (o.kind == Operand::column && numericColumn(o.index));
  };
  const std::string x = valueOf(a, row);
  const std::string y = valueOf(b, row);
  if (isNumber(a) || isNumber(b)) {
    return compareNumbers(libtext::leadingNumber(x), libtext::leadingNumber(y));
  }
  return compareText(x, y);
}

// '%' matches any run of characters, '_' matches one UTF-8 character sized by its lead byte, and
// '\' takes the next pattern byte literally. Any other byte matches one text byte without regard
// to case. For "Hello" against "h%o", 'h' matches and then '%' records p=2, t=1. Each mismatch
// against 'o' retries one character later until t=4, after which both text and pattern are used
// up, so the result is true.
bool likeMatch(std::string_view text, std::string_view pattern) {
  // Iterative matcher with one backtrack point for the last '%'.
  std::size_t t = 0;
  std::size_t p = 0;
  std::size_t starP = std::string_view::npos;
  std::size_t starT = 0;
  // A lead byte below 0xC0 counts as one byte, which also covers a stray continuation byte. The
  // size is clamped so the step never passes the end of the text.
  const auto charSize = [](std::string_view s, std::size_t at) {
    const auto c = static_cast<unsigned char>(s[at]);
    std::size_t size = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return std::min(size, s.size() - at);
  };
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '%') {
      starP = ++p;
      starT = t;
      continue;
    }
    if (p < pattern.size() && pattern[p] == '_') {
      t += charSize(text, t);
      ++p;
      continue;
    }
    if (p < pattern.size()) {
      char want = pattern[p];
      std::size_t used = 1;
      if (want == '\\' && p + 1 < pattern.size()) want = pattern[p + 1], used = 2;
      if (std::tolower(static_cast<unsigned char>(want)) ==
          std::tolower(static_cast<unsigned char>(text[t]))) {
        p += used;
        ++t;
        continue;
      }
    }
    // On a mismatch with no earlier '%', the match fails. Otherwise the '%' absorbs one more
    // character and matching resumes just after it.
    if (starP == std::string_view::npos) return false;
    starT += charSize(text, starT);
    t = starT;
    p = starP;
  }
  while (p < pattern.size() && pattern[p] == '%') ++p;
  // Trailing '%' signs match an empty rest. Any other pattern left over means no match.
  return p == pattern.size();
}

bool Parser::test(const Condition& condition, std::size_t row) const {
  switch (condition.kind) {
    case Condition::all:
      for (const auto& part : condition.parts) {
        if (!test(*part, row)) return false;
      }
      return true;
    case Condition::any:
      for (const auto& part : condition.parts) {
        if (test(*part, row)) return true;
      }
      return false;
    case Condition::negate:
      return !test(*condition.parts.front(), row);
    // Every item is compared under the same numeric-or-text rule. The != flips the result for NOT
    // IN, and the LIKE case below uses the same flip.
    case Condition::in: {
      bool found = false;
      for (const Operand& item : condition.list) {
        if (compare(condition.left, item, row) == 0) found = true;
      }
      return found != condition.negated;
    }
    case Condition::like:
      return likeMatch(valueOf(condition.left, row), valueOf(condition.list.front(), row)) !=
             condition.negated;
    case Condition::compare:
      break;
  }
  // Only compare conditions reach this point.
  const int order = compare(condition.left, condition.list.front(), row);
  const std::string& op = condition.op;
  if (op == "=") return order == 0;
  if (op == "<>" || op == "!=") return order != 0;
  if (op == "<") return order < 0;
  if (op == ">") return order > 0;
  if (op == "<=") return order <= 0;
  return order >= 0;
}

// A LIMIT count must be a number without a dot. Counts of more than 18 digits are capped at half
// the size_t maximum, which keeps strtoull in range and still acts as unlimited.
std::optional<std::size_t> count(const Token& token) {
  if (token.kind != TokenKind::number || token.text.find('.') != std::string::npos)
    return std::nullopt;
  if (token.text.size() > 18) return static_cast<std::size_t>(-1) / 2;
  return static_cast<std::size_t>(std::strtoull(token.text.c_str(), nullptr, 10));
}

SelectResult Parser::run() {
  SelectResult result;
  // Clears any rows and prefers the parser's own first reason over the generic one passed in.
  const auto refuse = [&](std::string why) {
    result.ok = false;
    result.error = error_.empty() ? std::move(why) : error_;
    result.rows.clear();
    return result;
  };
  if (!isWord("select")) return refuse("only SELECT statements are evaluated");
  ++at_;
  // The column list is read after FROM names the table.
  const std::size_t listStart = at_;
  // Skips the column list up to the first FROM outside parentheses. Depth is counted so that a
  // parenthesised FROM does not end the list.
  int depth = 0;
  while (peek().kind != TokenKind::end && !(depth == 0 && isWord("from"))) {
    if (isSymbol("(")) ++depth;
    if (isSymbol(")")) --depth;
    ++at_;
  }
  if (!isWord("from")) return refuse("FROM was expected");
  ++at_;
  if (peek().kind != TokenKind::word) return refuse("a table name was expected");
  std::string tableName = peek().text;
  ++at_;
  // "#@__arctype" and, with the prefix "dede_", "dede_arctype" both name the table "arctype". A
  // name with neither prefix is refused.
  if (tableName.rfind("#@__", 0) == 0) {
    tableName.erase(0, 4);
  } else if (!site_.prefix.empty() && tableName.rfind(site_.prefix, 0) == 0) {
    tableName.erase(0, site_.prefix.size());
  } else {
    return refuse("the table '" + tableName + "' has no #@__ or " + site_.prefix + " prefix");
  }
  table_ = site_.table(tableName);
  if (!table_) return refuse("the content has no table " + tableName);
  numeric_.assign(table_->columns.size(), -1);
  if (isWord("as")) ++at_;
  // Takes an optional alias, with or without AS. A keyword is not taken as an alias.
  if (peek().kind == TokenKind::word && !isKeyword(peek().text)) {
    alias_ = peek().text;
    ++at_;
  }
  if (isSymbol(",") || isWord("join") || isWord("left") || isWord("right") || isWord("inner")) {
    return refuse("a query of more than one table is not evaluated");
  }
  std::unique_ptr<Condition> where;
  if (isWord("where")) {
    ++at_;
    where = anyOf();
    if (!where) return refuse("the WHERE condition is not understood");
  }
  if (isWord("group") || isWord("having")) return refuse("GROUP BY is not evaluated");
  std::vector<OrderItem> order;
  if (isWord("order") && isWord("by", 1)) {
    at_ += 2;
    while (true) {
      // RAND() or RANDOM() only sets randomOrder and adds no sort key. Other ORDER BY items in the
      // same list still sort.
      if ((isWord("rand") || isWord("random")) && isSymbol("(", 1) && isSymbol(")", 2)) {
        at_ += 3;
        result.randomOrder = true;
      } else {
        OrderItem item;
        if (!columnName(item.index)) return refuse("the ORDER BY is not understood");
        if (isWord("desc")) {
          item.descending = true;
          ++at_;
        } else if (isWord("asc")) {
          ++at_;
        }
        order.push_back(item);
      }
      if (!isSymbol(",")) break;
      ++at_;
    }
  }
  std::size_t offset = 0;
  std::size_t limit = static_cast<std::size_t>(-1);
  // "LIMIT 5" gives offset 0 and limit 5. "LIMIT 10,5" and "LIMIT 5 OFFSET 10" both give offset 10
  // and limit 5.
  if (isWord("limit")) {
    ++at_;
    const auto first = count(peek());
    if (!first) return refuse("the LIMIT is not understood");
    ++at_;
    limit = *first;
    if (isSymbol(",")) {
      ++at_;
      const auto second = count(peek());
      if (!second) return refuse("the LIMIT is not understood");
      ++at_;
      offset = *first;
      limit = *second;
    } else if (isWord("offset")) {
      ++at_;
      const auto second = count(peek());
      if (!second) return refuse("the LIMIT is not understood");
      ++at_;
      offset = *second;
    }
  }
  while (isSymbol(";")) ++at_;
  // Only trailing semicolons may follow the statement.
  if (peek().kind != TokenKind::end) return refuse("'" + peek().text + "' is not understood");
  const std::size_t afterAll = at_;

  // The column list: *, or columns with their names as given.
  std::vector<std::pair<std::string, std::size_t>> picked;
  bool star = false;
  // This second pass over the column list can resolve names now that table_ is set. The cursor is
  // put back at afterAll once the pass is done.
  at_ = listStart;
  while (!isWord("from")) {
    if (isSymbol("*") || (peek().kind == TokenKind::word && isSymbol(".", 1) && isSymbol("*", 2))) {
      at_ += isSymbol("*") ? 1 : 3;
      star = true;
    } else {
      if (peek().kind == TokenKind::word && isSymbol("(", 1)) {
        return refuse("the function " + peek().text + "() is not evaluated");
      }
      std::size_t index = 0;
      if (!columnName(index)) return refuse("the column list is not understood");
      std::string name = table_->columns[index];
      if (isWord("as")) ++at_;
      // A column's alias is an optional AS followed by any word other than FROM.
      if (peek().kind == TokenKind::word && !isWord("from")) {
        name = peek().text;
        ++at_;
      }
      picked.emplace_back(std::move(name), index);
    }
    if (isSymbol(",")) {
      ++at_;
      continue;
    }
    if (!isWord("from")) return refuse("the column list is not understood");
  }
  at_ = afterAll;

  std::vector<std::size_t> rows;
  // Matching rows are gathered in table order. The stable sort keeps that order for ties and when
  // there is no sort key at all, as with no ORDER BY or only RAND().
  for (std::size_t row = 0; row < table_->rows.size(); ++row) {
    if (!where || test(*where, row)) rows.push_back(row);
  }
  std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
    for (const OrderItem& item : order) {
      const std::string_view x = table_->rows[a][item.index];
      const std::string_view y = table_->rows[b][item.index];
      // The same numeric-or-text rule as compare applies, but here it is decided by the column
      // alone.
      const int c = numericColumn(item.index)
                        ? compareNumbers(libtext::leadingNumber(x), libtext::leadingNumber(y))
                        : compareText(x, y);
      if (c != 0) return item.descending ? c > 0 : c < 0;
    }
    return false;
  });
  // An offset at or past the number of matching rows yields no rows.
  for (std::size_t k = offset; k < rows.size() && k - offset < limit; ++k) {
    RowFields fields;
    // The star fields are copied first, then each picked column under its given name. An alias
    // therefore adds a key, and when two entries share a name the later one wins.
    if (star) fields = rowFields(*table_, rows[k]);
    for (const auto& [name, index] : picked) fields[name] = table_->rows[rows[k]][index];
    result.rows.push_back(std::move(fields));
  }
  result.ok = true;
  return result;
}

}  // namespace

// When tokenizing fails, the result has ok false, no rows, and the tokenizer's reason as its
// error.
SelectResult runSelect(const SiteData& site, std::string_view sql) {
  std::vector<Token> tokens;
  std::string error;
  if (!tokenize(sql, tokens, error)) {
    SelectResult result;
    result.error = error;
    return result;
  }
  return Parser(site, std::move(tokens)).run();
}

}  // namespace tagwright::preview
