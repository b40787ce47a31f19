// A recursive-descent parser for the PHP that eval runs, with PHP 8's
// precedence and its compile-time errors (non-associative comparisons,
// unparenthesised nested ternaries, [] for reading, break outside a loop,
// writes to temporaries). Constructs the evaluator does not model are parsed
// through (so that a later syntax error is still seen) into `unsupported`
// nodes, which stop the run only when reached.
#include <algorithm>
#include <cstring>

#include "preview/php_ast.h"
#include "preview/php_lexer.h"

namespace tagwright::preview::php {

std::string lowerName(std::string_view name) {
  // Lowers ASCII letters only; bytes from 0x80 up pass through unchanged, which is enough for
  // keyword and function-name matching.
  std::string out(name);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

namespace {

// Limit on DepthGuard nesting across statement(), binary(), unary() and postfixExpression();
// deeper code is unsupported rather than letting the recursion grow.
constexpr int kMaxNesting = 300;       // parser recursion
// Limit on the height that finish() records, checked as each node is built.
constexpr std::size_t kMaxTree = 256;  // height of an expression tree

// Precedence levels, low to high.
enum Prec : int {
  // Higher values bind tighter. binaryPrec() returns 0 for a token that is no binary operator, so
  // 0 also ends the operator loop in binary().
  kOr = 1,
  kXor,
  kAnd,
  kAssign,
  kTernary,
  kCoalesce,
  kBoolOr,
  kBoolAnd,
  kBitOr,
  kBitXor,
  kBitAnd,
  kEquality,
  kCompare,
  kConcat,
  kShift,
  kAdditive,
  kMultiplicative,
  kNot,
  kInstanceof,
  kUnary,
  kPow,
};

// Reserved words that cannot name a constant or a function.
const char* const kReserved[] = {
    "abstract",     "and",          "array",     "as",         "break",
    "callable",     "case",         "catch",     "class",      "clone",
    "const",        "continue",     "declare",   "default",    "do",
    "echo",         "else",         "elseif",    "empty",      "enddeclare",
    "endfor",       "endforeach",   "endif",     "endswitch",  "endwhile",
    "eval",         "exit",         "die",       "extends",    "final",
    "finally",      "fn",           "for",       "foreach",    "function",
    "global",       "goto",         "if",        "implements", "include",
    "include_once", "instanceof",   "insteadof", "interface",  "isset",
    "list",         "match",        "namespace", "new",        "or",
    "print",        "private",      "protected", "public",     "readonly",
    "require",      "require_once", "return",    "static",     "switch",
    "throw",        "trait",        "try",       "unset",      "use",
    "var",          "while",        "xor",       "yield",      "__halt_compiler",
};

// Takes an already lowered word. true, false and null are not in the list, so namePrimary() can
// treat them as literals.
bool isReserved(std::string_view lowered) {
  return std::any_of(std::begin(kReserved), std::end(kReserved),
                     [&](const char* w) { return lowered == w; });
}

// Holds the token list and a cursor into it. depth_ bounds recursion, and loops_ counts enclosing
// loops and switches so that break and continue can be checked while parsing.
class Parser {
 public:
  explicit Parser(std::vector<PhpToken> tokens) : toks_(std::move(tokens)) {}

  // Statements are read until the end token.
  Program program() {
    Program prog;
    while (!at(PhpTok::end)) prog.statements.push_back(statement());
    return prog;
  }

 private:
  std::vector<PhpToken> toks_;
  std::size_t p_ = 0;
  int depth_ = 0;
  int loops_ = 0;  // enclosing loops and switches

  struct DepthGuard {
    Parser& parser;
    // Used as a scope guard: the count goes up on entry to each recursive method and down again
    // when the method returns or throws.
    explicit DepthGuard(Parser& p) : parser(p) {
      if (++parser.depth_ > kMaxNesting) throwUnsupported("code nested too deeply");
    }
    ~DepthGuard() { --parser.depth_; }
  };

  // ---- tokens ----

  const PhpToken& peek(std::size_t k = 0) const {
    // Lookahead past the end is clamped to the last token, which lexPhp always makes the end
    // token, so peek(k) never reads out of range.
    const std::size_t i = std::min(p_ + k, toks_.size() - 1);
    return toks_[i];
  }
  bool at(PhpTok kind, std::size_t k = 0) const { return peek(k).kind == kind; }
  bool isOp(std::string_view op, std::size_t k = 0) const {
    const PhpToken& t = peek(k);
    return t.kind == PhpTok::op && t.text == op;
  }
  bool isWord(std::string_view word, std::size_t k = 0) const {
    // `word` must be lower case; the token is lowered byte by byte, so "ELSE" and "Else" both
    // match "else".
    const PhpToken& t = peek(k);
    if (t.kind != PhpTok::name || t.text.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      char c = t.text[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != word[i]) return false;
    }
    return true;
  }
  const PhpToken& next() {
    // The cursor never moves past the end token, so repeated next() calls at the end keep
    // returning it. The returned reference stays valid because the token vector is never changed.
    const PhpToken& t = peek();
    if (p_ < toks_.size() - 1) ++p_;
    return t;
  }
  [[noreturn]] void unexpected() const {
    throwFatal("PHP Parse error: syntax error, unexpected " + describeToken(peek()));
  }
  void expectOp(std::string_view op) {
    if (!isOp(op)) unexpected();
    next();
  }
  void expectWord(std::string_view word) {
    if (!isWord(word)) unexpected();
    next();
  }
  void endOfStatement() {
    // Only ';' ends a statement here; a closing "?>" has already been turned into ';' by the
    // lexer.
    if (isOp(";")) {
      next();
      return;
    }
    unexpected();
  }

  // ---- nodes ----

  ExprPtr node(ExprKind kind, std::size_t offset, std::string name = std::string()) {
    // `name` carries the operator, variable, function or constant name, or for unsupported nodes
    // the reason shown to the user.
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    e->offset = offset;
    e->name = std::move(name);
    return e;
  }
  ExprPtr unsupportedNode(std::size_t offset, std::string why) {
    auto e = node(ExprKind::unsupported, offset, std::move(why));
    return e;
  }
  // Checks the height of a finished node (bounds evaluation and destruction).
  static ExprPtr finish(ExprPtr e) {
    // The height is one more than the tallest child's recorded height, with null children skipped.
    // A node over kMaxTree stops the parse, which also bounds recursion when the tree is later
    // evaluated or destroyed.
    std::size_t h = 0;
    for (const auto& k : e->kids) {
      if (k) h = std::max(h, k->height);
    }
    e->height = h + 1;
    if (e->height > kMaxTree) throwUnsupported("an expression nested too deeply");
    return e;
  }

  static bool isVariableLike(const Expr& e) {
    // A parenthesized variable is not variable-like, so "($a) = 1" and "isset(($a))" are rejected
    // as PHP rejects them.
    return (e.kind == ExprKind::variable || e.kind == ExprKind::index ||
            e.kind == ExprKind::property) &&
           !e.parenthesized;
  }
  // The root of an index chain.
  static const Expr& rootOf(const Expr& e) {
    // Walks the base of nested index nodes: for $a[1][2] it returns $a.
    const Expr* r = &e;
    while (r->kind == ExprKind::index) r = r->kids[0].get();
    return *r;
  }

  // Checks a write target as PHP's compiler does.
  void checkWritable(const Expr& target) {
    // An index chain is writable when its root is a variable, a property or an unsupported node. A
    // root that is a method or function call gets PHP's matching fatal error, and any other root,
    // such as "abc"[0] or an array literal, is a temporary expression. A bare call gets the
    // function-return error, and anything else is a syntax error at the current token.
    if (target.parenthesized) unexpected();
    if (target.kind == ExprKind::variable) {
      if (target.name == "this") throwFatal("PHP Fatal error: Cannot re-assign $this");
      return;
    }
    if (target.kind == ExprKind::property) {
      if (target.nullsafe)
        throwFatal("PHP Fatal error: Can't use nullsafe operator in write context");
      return;
    }
    if (target.kind == ExprKind::index) {
      const Expr& root = rootOf(target);
      if (root.kind == ExprKind::variable || root.kind == ExprKind::unsupported) return;
      if (root.kind == ExprKind::property) return;
      if (root.kind == ExprKind::methodCall)
        throwFatal("PHP Fatal error: Can't use method return value in write context");
      if (root.kind == ExprKind::call)
        throwFatal("PHP Fatal error: Can't use function return value in write context");
      throwFatal("PHP Fatal error: Cannot use temporary expression in write context");
    }
    if (target.kind == ExprKind::call)
      throwFatal("PHP Fatal error: Can't use function return value in write context");
    if (target.kind == ExprKind::unsupported) return;
    unexpected();
  }

  // ---- statements ----

  StmtPtr stmt(StmtKind kind, std::size_t offset) {
    auto s = std::make_unique<Stmt>();
    s->kind = kind;
    s->offset = offset;
    return s;
  }

  // A statement list up to one of the words in `enders` (alternative syntax)
  // or a closing brace.
  StmtPtr blockUntilWords(std::initializer_list<std::string_view> enders) {
    // Stops only at one of `enders` and does not consume it; the caller checks which word it is.
    // Reaching the end of the code first is a syntax error.
    auto block = stmt(StmtKind::block, peek().offset);
    while (true) {
      if (at(PhpTok::end)) unexpected();
      bool stop = false;
      for (std::string_view w : enders) {
        if (isWord(w)) stop = true;
      }
      if (stop) break;
      block->body.push_back(statement());
    }
    return block;
  }

  StmtPtr statement() {
    // Dispatches on the first token. Keyword statements are recognised case-insensitively,
    // declarations the evaluator cannot run stop the parse at once, and everything else is an
    // expression followed by ';'.
    DepthGuard guard(*this);
    const PhpToken& t = peek();
    const std::size_t offset = t.offset;
    if (isOp("{")) {
      next();
      auto block = stmt(StmtKind::block, offset);
      while (!isOp("}")) {
        if (at(PhpTok::end)) unexpected();
        block->body.push_back(statement());
      }
      next();
      return block;
    }
    if (isOp(";")) {
      next();
      return stmt(StmtKind::nop, offset);
    }
    if (t.kind == PhpTok::name && !isOp("(", 1) && !isOp("::", 1) && !isOp("\\", 1)) {
      // A label "name:" (goto target).
      if (isOp(":", 1) && !isReserved(lowerName(t.text))) throwUnsupported("a goto label");
    }
    if (t.kind == PhpTok::name) {
      const std::string w = lowerName(t.text);
      if (w == "if") return ifStatement();
      if (w == "while") return whileStatement();
      if (w == "do") return doStatement();
      if (w == "for") return forStatement();
      if (w == "foreach") return foreachStatement();
      if (w == "switch") return switchStatement();
      if (w == "break" || w == "continue") return breakStatement(w == "break");
      if (w == "return") {
        next();
        auto s = stmt(StmtKind::returnStmt, offset);
        if (!isOp(";")) s->exprs.push_back(expression());
        endOfStatement();
        return s;
      }
      if (w == "global") {
        next();
        auto s = stmt(StmtKind::global, offset);
        while (true) {
          if (at(PhpTok::variable)) {
            if (peek().text == "this")
              throwFatal("PHP Fatal error: Cannot use $this as global variable");
            // Plain names are collected; a variable variable is still parsed, so later syntax
            // errors are seen, but it turns the whole statement unsupported.
            s->names.push_back(next().text);
          } else if (isOp("$")) {
            // global $$name / ${expr}
            expression();
            s->kind = StmtKind::unsupported;
            s->why = "a variable variable in global";
          } else {
            unexpected();
          }
          if (isOp(",")) {
            next();
            continue;
          }
          break;
        }
        endOfStatement();
        return s;
      }
      if (w == "echo") {
        next();
        // Parsed fully, so errors in its arguments are still reported, but kept as an unsupported
        // statement because the evaluator produces no page output.
        auto s = stmt(StmtKind::unsupported, offset);
        s->why = "echo (page output)";
        s->exprs.push_back(expression());
        while (isOp(",")) {
          next();
          s->exprs.push_back(expression());
        }
        endOfStatement();
        return s;
      }
      if (w == "unset" && isOp("(", 1)) {
        next();
        next();
        auto s = stmt(StmtKind::unsupported, offset);
        s->why = "unset()";
        while (!isOp(")")) {
          ExprPtr target = postfixExpression();
          // Only variables, index chains and unsupported nodes are accepted; a property or call
          // inside unset() is a syntax error here.
          if (target->kind != ExprKind::variable && target->kind != ExprKind::index &&
              target->kind != ExprKind::unsupported) {
            unexpected();
          }
          s->exprs.push_back(std::move(target));
          if (isOp(",")) {
            next();
            continue;
          }
          if (!isOp(")")) unexpected();
        }
        next();
        endOfStatement();
        return s;
      }
      // Only "static $x" is a declaration; "static::" and "static function" fall through to
      // expression parsing.
      if (w == "static" && at(PhpTok::variable, 1)) throwUnsupported("a static variable");
      // Only a named function is a declaration; "function (" is a closure and parses as an
      // expression.
      if (w == "function" && (at(PhpTok::name, 1) || (isOp("&", 1) && at(PhpTok::name, 2)))) {
        throwUnsupported("a function declared in the code");
      }
      if (w == "class" || w == "interface" || w == "trait" || w == "abstract" || w == "final" ||
          (w == "enum" && at(PhpTok::name, 1)) || (w == "readonly" && isWord("class", 1))) {
        throwUnsupported("a class declared in the code");
      }
      // "namespace\name" is a relative name, not a declaration, and falls through to the
      // expression path.
      if (w == "namespace" && !isOp("\\", 1)) throwUnsupported("a namespace declaration");
      if (w == "use") throwUnsupported("a use declaration");
      if (w == "const") throwUnsupported("a constant declared in the code");
      if (w == "declare") throwUnsupported("declare()");
      if (w == "goto") throwUnsupported("goto");
      if (w == "try") throwUnsupported("try/catch");
      if (w == "__halt_compiler") throwUnsupported("__halt_compiler()");
      // These words are consumed by the statements that own them, so meeting one here means it is
      // out of place.
      if (w == "else" || w == "elseif" || w == "endif" || w == "endwhile" || w == "endfor" ||
          w == "endforeach" || w == "endswitch" || w == "case" || w == "default") {
        unexpected();
      }
    }
    auto s = stmt(StmtKind::expression, offset);
    s->exprs.push_back(expression());
    endOfStatement();
    return s;
  }

  ExprPtr parenthesizedCondition() {
    expectOp("(");
    ExprPtr e = expression();
    expectOp(")");
    return e;
  }

  StmtPtr ifStatement() {
    // Conditions go into exprs and branches into body in the same order; an else adds one more
    // body than conditions. Example: "if ($a): x(); elseif ($b): y(); else: z(); endif;" gives
    // exprs [$a, $b] and three blocks in body.
    const std::size_t offset = next().offset;
    auto s = stmt(StmtKind::ifElse, offset);
    s->exprs.push_back(parenthesizedCondition());
    if (isOp(":")) {
      next();
      s->body.push_back(blockUntilWords({"elseif", "else", "endif"}));
      while (true) {
        if (isWord("elseif")) {
          next();
          s->exprs.push_back(parenthesizedCondition());
          expectOp(":");
          s->body.push_back(blockUntilWords({"elseif", "else", "endif"}));
          continue;
        }
        if (isWord("else")) {
          next();
          // In the colon form, "else if" is rejected with PHP's message; only "elseif" may
          // continue the chain.
          if (isWord("if"))
            throwFatal("PHP Parse error: syntax error, unexpected token \"if\", expecting \":\"");
          expectOp(":");
          s->body.push_back(blockUntilWords({"endif"}));
        }
        break;
      }
      expectWord("endif");
      endOfStatement();
      return s;
    }
    s->body.push_back(statement());
    while (true) {
      if (isWord("elseif")) {
        next();
        s->exprs.push_back(parenthesizedCondition());
        // The brace form may not switch to the colon form partway through a chain.
        if (isOp(":")) unexpected();
        s->body.push_back(statement());
        continue;
      }
      if (isWord("else")) {
        next();
        if (isOp(":")) unexpected();
        s->body.push_back(statement());
      }
      break;
    }
    return s;
  }

  StmtPtr loopBody(std::string_view ender) {
    // loops_ is raised only while the body is parsed, so break and continue inside it are counted.
    // In the colon form, next() skips the ender, which blockUntilWords() has left as the current
    // token, and then ';' is required.
    ++loops_;
    StmtPtr body;
    if (isOp(":")) {
      next();
      body = blockUntilWords({ender});
      next();
      endOfStatement();
    } else {
      body = statement();
    }
    --loops_;
    return body;
  }

  StmtPtr whileStatement() {
    const std::size_t offset = next().offset;
    auto s = stmt(StmtKind::whileLoop, offset);
    s->exprs.push_back(parenthesizedCondition());
    s->body.push_back(loopBody("endwhile"));
    return s;
  }

  StmtPtr doStatement() {
    // There is no alternative syntax for do-while; the body is one statement, followed by while
    // (cond) and ';'.
    const std::size_t offset = next().offset;
    auto s = stmt(StmtKind::doWhile, offset);
    ++loops_;
    s->body.push_back(statement());
    --loops_;
    expectWord("while");
    s->exprs.push_back(parenthesizedCondition());
    endOfStatement();
    return s;
  }

  std::vector<ExprPtr> expressionList(std::string_view closer) {
    // Comma-separated expressions; empty when `closer` follows at once. The closer is left for the
    // caller to consume.
    std::vector<ExprPtr> list;
    if (isOp(closer)) return list;
    while (true) {
      list.push_back(expression());
      if (isOp(",")) {
        next();
        continue;
      }
      break;
    }
    return list;
  }

  StmtPtr forStatement() {
    // Init expressions go into exprs, conditions into conds and step expressions into steps; each
    // list may be empty.
    const std::size_t offset = next().offset;
    auto s = stmt(StmtKind::forLoop, offset);
    expectOp("(");
    s->exprs = expressionList(";");
    expectOp(";");
    s->conds = expressionList(";");
    expectOp(";");
    s->steps = expressionList(")");
    expectOp(")");
    s->body.push_back(loopBody("endfor"));
    return s;
  }

  StmtPtr foreachStatement() {
    // The stored layout is always subject, key and value, with nullptr for a missing key.
    // validateStatement() relies on those three slots.
    const std::size_t offset = next().offset;
    auto s = stmt(StmtKind::foreachLoop, offset);
    expectOp("(");
    s->exprs.push_back(expression());
    expectWord("as");
    ExprPtr first = foreachTarget();
    ExprPtr second;
    if (isOp("=>")) {
      next();
      second = foreachTarget();
      // A by-reference target is an unsupported node named "&", which is how a by-reference key is
      // detected.
      if (first->kind == ExprKind::unsupported && first->name == "&") {
        throwFatal("PHP Fatal error: Key element cannot be a reference");
      }
    }
    expectOp(")");
    if (second) {
      s->exprs.push_back(std::move(first));
      s->exprs.push_back(std::move(second));
    } else {
      s->exprs.push_back(nullptr);
      s->exprs.push_back(std::move(first));
    }
    s->body.push_back(loopBody("endforeach"));
    return s;
  }

  ExprPtr foreachTarget() {
    // By-reference and list() targets are parsed through into unsupported nodes. A list may leave
    // slots empty, and for "list(" the '(' is the opener that arrayLiteralItems consumes. Plain
    // targets are checked as write targets.
    const std::size_t offset = peek().offset;
    if (isOp("&")) {
      next();
      postfixExpression();
      return unsupportedNode(offset, "&");
    }
    if (isWord("list") || isOp("[")) {
      if (isWord("list")) next();
      arrayLiteralItems(isOp("[") ? "]" : ")", true);
      return unsupportedNode(offset, "list() in foreach");
    }
    ExprPtr target = postfixExpression();
    if (target->kind == ExprKind::unsupported) return target;
    checkWritable(*target);
    return target;
  }

  StmtPtr switchStatement() {
    // exprs[0] is the subject, then one entry per clause (the case expression, or nullptr for
    // default). body holds one block per clause, so exprs has exactly one more entry than body.
    const std::size_t offset = next().offset;
    auto s = stmt(StmtKind::switchStmt, offset);
    s->exprs.push_back(parenthesizedCondition());
    bool alt = false;
    if (isOp(":")) {
      alt = true;
      next();
    } else {
      expectOp("{");
    }
    // PHP allows a ';' right after the opening brace or colon.
    if (isOp(";")) next();
    ++loops_;
    bool sawDefault = false;
    while (true) {
      if (alt ? isWord("endswitch") : isOp("}")) break;
      if (isWord("case")) {
        next();
        s->exprs.push_back(expression());
      } else if (isWord("default")) {
        next();
        if (sawDefault)
          throwFatal("PHP Fatal error: Switch statements may only contain one default clause");
        sawDefault = true;
        s->exprs.push_back(nullptr);
      } else {
        unexpected();
      }
      // PHP accepts ';' as well as ':' after a case label.
      if (isOp(":") || isOp(";")) {
        next();
      } else {
        unexpected();
      }
      auto body = stmt(StmtKind::block, peek().offset);
      while (!isWord("case") && !isWord("default") && !(alt ? isWord("endswitch") : isOp("}"))) {
        if (at(PhpTok::end)) unexpected();
        body->body.push_back(statement());
      }
      s->body.push_back(std::move(body));
    }
    --loops_;
    next();
    if (alt) endOfStatement();
    return s;
  }

  StmtPtr breakStatement(bool isBreak) {
    // The level comes only from an integer literal and is capped at 1000. The operand is checked
    // before the loop context. Example: "break 2;" inside a single loop fails with "Cannot 'break'
    // 2 levels", and "break $n;" fails as a non-integer operand.
    const std::size_t offset = next().offset;
    auto s = stmt(isBreak ? StmtKind::breakStmt : StmtKind::continueStmt, offset);
    const char* word = isBreak ? "break" : "continue";
    if (at(PhpTok::intLiteral)) {
      const std::int64_t n = next().i;
      if (n < 1)
        throwFatal(std::string("PHP Fatal error: '") + word +
                   "' operator accepts only positive integers");
      s->level = n > 1000 ? 1000 : static_cast<int>(n);
    } else if (!isOp(";")) {
      throwFatal(std::string("PHP Fatal error: '") + word +
                 "' operator with non-integer operand is no longer supported");
    }
    if (loops_ == 0)
      throwFatal(std::string("PHP Fatal error: '") + word +
                 "' not in the 'loop' or 'switch' context");
    if (s->level > loops_) {
      throwFatal(std::string("PHP Fatal error: Cannot '") + word + "' " + std::to_string(s->level) +
                 " levels");
    }
    endOfStatement();
    return s;
  }

  // ---- expressions ----

 public:
  // The lowest level, so the whole expression is read, including and/or/xor.
  ExprPtr expression() { return binary(kOr); }

 private:
  static int binaryPrec(const PhpToken& t, std::string& op) {
    // "or" and "and" become "||" and "&&", so they build the same logical nodes as the symbols at
    // a looser precedence. Assignment operators are absent here; unary() handles them.
    if (t.kind == PhpTok::name) {
      const std::string w = lowerName(t.text);
      if (w == "or") {
        op = "||";
        return kOr;
      }
      if (w == "xor") {
        op = "xor";
        return kXor;
      }
      if (w == "and") {
        op = "&&";
        return kAnd;
      }
      if (w == "instanceof") {
        op = "instanceof";
        return kInstanceof;
      }
      return 0;
    }
    if (t.kind != PhpTok::op) return 0;
    op = t.text;
    static const std::pair<std::string_view, int> kTable[] = {
        {"||", kBoolOr},        {"&&", kBoolAnd},       {"|", kBitOr},     {"^", kBitXor},
        {"&", kBitAnd},         {"==", kEquality},      {"!=", kEquality}, {"===", kEquality},
        {"!==", kEquality},     {"<=>", kEquality},     {"<", kCompare},   {"<=", kCompare},
        {">", kCompare},        {">=", kCompare},       {".", kConcat},    {"<<", kShift},
        {">>", kShift},         {"+", kAdditive},       {"-", kAdditive},  {"*", kMultiplicative},
        {"/", kMultiplicative}, {"%", kMultiplicative}, {"**", kPow},      {"??", kCoalesce},
        {"?", kTernary},
    };
    for (const auto& [o, prec] : kTable) {
      if (o == t.text) return prec;
    }
    return 0;
  }

  ExprPtr binary(int minPrec) {
    DepthGuard guard(*this);
    ExprPtr lhs = unary();
    int lastNonAssoc = 0;
    while (true) {
      std::string op;
      const PhpToken& t = peek();
      const int prec = binaryPrec(t, op);
      if (prec == 0 || prec < minPrec) break;
      const std::size_t offset = t.offset;
      if (prec == kTernary) {
        next();
        // PHP 8 refuses "1 ? 2 : 3 ? 4 : 5" without parentheses. Only a chain of short forms, "$a
        // ?: $b ?: $c", may nest.
        if (lhs->kind == ExprKind::ternary && !lhs->parenthesized) {
          const bool innerShort = lhs->kids[1] == nullptr;
          const bool outerShort = isOp(":");
          if (!(innerShort && outerShort)) {
            throwFatal(
                "PHP Fatal error: Unparenthesized nested ternary expression is not supported");
          }
        }
        auto e = node(ExprKind::ternary, offset);
        e->kids.push_back(std::move(lhs));
        if (isOp(":")) {
          next();
          e->kids.push_back(nullptr);
        } else {
          // The middle operand is read at kAssign, so it may hold assignments but stops at
          // and/or/xor. The else operand is read at kTernary + 1, so a following '?' comes back to
          // this loop and meets the nesting check.
          e->kids.push_back(binary(kOr + 3));  // any expression but and/or/xor
          expectOp(":");
        }
        e->kids.push_back(binary(kTernary + 1));
        lhs = finish(std::move(e));
        continue;
      }
      if (prec == kEquality || prec == kCompare) {
        // Comparisons do not chain in PHP: "1 < 2 < 3" and "$a == $b == $c" are syntax errors, but
        // mixing the two levels, as in "1 < 2 == true", is allowed.
        if (lastNonAssoc == prec) unexpected();
      }
      next();
      if (op == "instanceof") {
        // The class name or expression; objects are outside the evaluator.
        if (at(PhpTok::name)) {
          next();
        } else {
          unary();
        }
        auto e = unsupportedNode(offset, "instanceof");
        e->kids.push_back(std::move(lhs));
        lhs = finish(std::move(e));
        continue;
      }
      ExprPtr rhs;
      if (prec == kPow || prec == kCoalesce) {
        rhs = binary(prec);  // right associative
      } else {
        rhs = binary(prec + 1);
      }
      ExprKind kind = ExprKind::binary;
      if (op == "&&" || op == "||" || op == "xor") kind = ExprKind::logical;
      if (op == "??") kind = ExprKind::coalesce;
      auto e = node(kind, offset, op);
      e->kids.push_back(std::move(lhs));
      e->kids.push_back(std::move(rhs));
      lhs = finish(std::move(e));
      lastNonAssoc = (prec == kEquality || prec == kCompare) ? prec : 0;
      if (lastNonAssoc) {
        std::string nextOp;
        // Catches "$a == $b == $c" as soon as the first comparison is built.
        if (binaryPrec(peek(), nextOp) == prec) unexpected();
      }
    }
    return lhs;
  }

  static bool isAssignOp(const PhpToken& t) {
    if (t.kind != PhpTok::op) return false;
    static const char* const kOps[] = {
        "=", "+=", "-=", "*=", "/=", ".=", "%=", "**=", "&=", "|=", "^=", "<<=", ">>=", "?\?="};
    return std::any_of(std::begin(kOps), std::end(kOps),
                       [&](const char* o) { return t.text == o; });
  }

  // Prefix operators, then a postfix expression, and an assignment when a
  // variable is followed by an assignment operator (PHP's grammar takes
  // `!$a = f()` as `!($a = f())`).
  ExprPtr unary() {
    // Unary operators read their operand at kPow, so "-2 ** 2" is -(2 ** 2) = -4, while '!' reads
    // down to instanceof. Because unary() also handles the assignment that follows a variable,
    // "!$a = f()" parses as !($a = f()).
    DepthGuard guard(*this);
    const PhpToken& t = peek();
    const std::size_t offset = t.offset;
    if (t.kind == PhpTok::op) {
      if (t.text == "!") {
        next();
        auto e = node(ExprKind::unary, offset, "!");
        e->kids.push_back(binary(kInstanceof));
        return finish(std::move(e));
      }
      if (t.text == "-" || t.text == "+" || t.text == "~" || t.text == "@") {
        const std::string op = t.text;
        next();
        auto e = node(ExprKind::unary, offset, op);
        e->kids.push_back(binary(kPow));
        return finish(std::move(e));
      }
      if (t.text == "++" || t.text == "--") {
        // The node name records position as well as operator, such as "++pre", to tell it from the
        // "post++" built below.
        const std::string op = t.text + "pre";
        next();
        ExprPtr target = postfixExpression();
        if (!isVariableLike(*target) && target->kind != ExprKind::unsupported) {
          if (target->kind == ExprKind::call) {
            throwFatal("PHP Fatal error: Can't use function return value in write context");
          }
          unexpected();
        }
        checkWritable(*target);
        auto e = node(ExprKind::incDec, offset, op);
        e->kids.push_back(std::move(target));
        return finish(std::move(e));
      }
      // A leading '&' appears only in by-reference forms parsed elsewhere, so here it is a syntax
      // error.
      if (t.text == "&") unexpected();
    }
    if (t.kind == PhpTok::cast) {
      const std::string type = t.text;
      next();
      // An object cast is parsed through but becomes unsupported, since objects are outside the
      // evaluator.
      auto e = node(type == "object" ? ExprKind::unsupported : ExprKind::cast, offset,
                    type == "object" ? "(object) cast" : type);
      e->kids.push_back(binary(kPow));
      return finish(std::move(e));
    }
    if (t.kind == PhpTok::name) {
      const std::string w = lowerName(t.text);
      if (w == "new") return newExpression();
      if (w == "clone") {
        next();
        auto e = unsupportedNode(offset, "clone");
        e->kids.push_back(binary(kPow));
        return finish(std::move(e));
      }
      if (w == "print") {
        next();
        auto e = unsupportedNode(offset, "print (page output)");
        // print, throw and include take an operand at kAssign, as in PHP's grammar: assignments
        // are included, and/or/xor are not.
        e->kids.push_back(binary(kAssign));
        return finish(std::move(e));
      }
      if (w == "throw") {
        next();
        auto e = unsupportedNode(offset, "throw");
        e->kids.push_back(binary(kAssign));
        return finish(std::move(e));
      }
      if (w == "yield") throwUnsupported("yield");
      if (w == "include" || w == "include_once" || w == "require" || w == "require_once") {
        next();
        auto e = unsupportedNode(offset, w + " (a file)");
        e->kids.push_back(binary(kAssign));
        return finish(std::move(e));
      }
    }
    ExprPtr e = postfixExpression();
    // Assignment to a variable.
    const PhpToken& a = peek();
    if (isAssignOp(a)) {
      // A call is allowed through so that checkWritable() gives PHP's write-context error rather
      // than a syntax error. An array literal is accepted only with plain '=', as a list
      // assignment.
      if (!isVariableLike(*e) && e->kind != ExprKind::unsupported && e->kind != ExprKind::call &&
          !(e->kind == ExprKind::arrayLiteral && a.text == "=")) {
        unexpected();
      }
      if (e->kind == ExprKind::arrayLiteral) {
        // [$a, $b] = ... (list assignment)
        bool any = false;
        for (const auto& k : e->kids) any = any || k != nullptr;
        // Every slot of the list is empty, e.g. "[] = $x" or "[,] = $x".
        if (!any) throwFatal("PHP Fatal error: Cannot use empty list");
        next();
        auto u = unsupportedNode(offset, "list assignment");
        u->kids.push_back(binary(kAssign));
        return finish(std::move(u));
      }
      checkWritable(*e);
      const std::string op = a.text;
      next();
      // "$a = &$b" is parsed through as unsupported.
      if (op == "=" && isOp("&")) {
        next();
        auto u = unsupportedNode(offset, "assignment by reference");
        u->kids.push_back(binary(kAssign));
        return finish(std::move(u));
      }
      ExprKind kind = ExprKind::assign;
      std::string name;
      if (op == "?\?=") {
        kind = ExprKind::coalesceAssign;
      } else if (op != "=") {
        kind = ExprKind::compoundAssign;
        // The compound operator name drops the trailing '=': ".=" becomes "." and "<<=" becomes
        // "<<".
        name = op.substr(0, op.size() - 1);
      }
      auto n = node(kind, offset, name);
      n->kids.push_back(std::move(e));
      // The right side is read at kAssign, so "$a = $b = 1" nests to the right through unary().
      n->kids.push_back(binary(kAssign));
      return finish(std::move(n));
    }
    // A postfix ++ or -- is taken only after something that could be written; anything else leaves
    // the operator for the caller to reject.
    if ((isOp("++") || isOp("--")) &&
        (isVariableLike(*e) || e->kind == ExprKind::unsupported || e->kind == ExprKind::call)) {
      checkWritable(*e);
      const std::string op = "post" + next().text;
      auto n = node(ExprKind::incDec, offset, op);
      n->kids.push_back(std::move(e));
      return finish(std::move(n));
    }
    return e;
  }

  ExprPtr newExpression() {
    // The class is a name, a variable or a parenthesized expression, and the argument list is
    // optional. The node is unsupported either way.
    const std::size_t offset = next().offset;
    auto e = unsupportedNode(offset, "new (an object)");
    if (at(PhpTok::name)) {
      const std::string w = lowerName(peek().text);
      if (w == "class") throwUnsupported("an anonymous class");
      next();
    } else if (at(PhpTok::variable)) {
      next();
    } else if (isOp("(")) {
      next();
      expression();
      expectOp(")");
    } else {
      unexpected();
    }
    if (isOp("(")) arguments(*e);
    return finish(std::move(e));
  }

  // Arguments of a call into `call.kids`; named arguments and spreads make
  // the call unsupported.
  void arguments(Expr& call) {
    // Plain arguments go into kids in order, and a trailing comma before ')' is allowed. Spreads
    // and named arguments are still parsed, so later errors surface, but they turn the call
    // unsupported. A named argument is a name followed by a lone ':'; the lexer makes "::" a
    // separate token.
    expectOp("(");
    if (isOp("...") && isOp(")", 1)) {
      // first-class callable syntax f(...)
      next();
      next();
      call.kind = ExprKind::unsupported;
      call.name = "a first-class callable";
      return;
    }
    while (!isOp(")")) {
      if (isOp("...")) {
        next();
        call.kids.push_back(expression());
        call.kind = ExprKind::unsupported;
        call.name = "argument unpacking (...)";
      } else if (at(PhpTok::name) && isOp(":", 1) && !isOp("::", 1)) {
        next();
        next();
        call.kids.push_back(expression());
        call.kind = ExprKind::unsupported;
        call.name = "named arguments";
      } else {
        call.kids.push_back(expression());
      }
      if (isOp(",")) {
        next();
        continue;
      }
      if (!isOp(")")) unexpected();
    }
    next();
  }

  // Array items up to `closer` into `arr.kids` (key or null, value).
  void arrayLiteralItems(std::string_view closer, bool forList, Expr* arr = nullptr) {
    // Consumes the opener and the closer, and stores kids in key/value pairs, with nullptr where
    // no key was given. Example: "['a' => 1, 2]" gives ['a', 1, nullptr, 2]. An empty slot pushes
    // two nullptrs and is allowed only for list forms. With no `arr` the items are parsed and
    // dropped.
    next();  // the opener
    std::vector<ExprPtr> kids;
    bool unsupported = false;
    while (!isOp(closer)) {
      if (isOp(",")) {
        if (!forList) throwFatal("PHP Fatal error: Cannot use empty array elements in arrays");
        next();
        kids.push_back(nullptr);
        kids.push_back(nullptr);
        continue;
      }
      ExprPtr key;
      ExprPtr value;
      if (isOp("...")) {
        next();
        value = expression();
        unsupported = true;
      } else if (isOp("&")) {
        next();
        value = postfixExpression();
        unsupported = true;
      } else {
        value = expression();
        if (isOp("=>")) {
          next();
          key = std::move(value);
          if (isOp("&")) {
            next();
            value = postfixExpression();
            unsupported = true;
          } else {
            value = expression();
          }
        }
      }
      kids.push_back(std::move(key));
      kids.push_back(std::move(value));
      if (isOp(",")) {
        next();
        continue;
      }
      if (!isOp(closer)) unexpected();
    }
    next();
    if (arr) {
      arr->kids = std::move(kids);
      if (unsupported) {
        arr->kind = ExprKind::unsupported;
        arr->name = "a spread or reference in an array";
      }
    }
  }

  // A closure or arrow function (parsed through, never run).
  ExprPtr closure() {
    // The parameter and use lists are skipped by counting tokens, not parsed. An arrow body is one
    // expression at kAssign. A block body is parsed with loops_ set to 0, so a break in it cannot
    // count the loops around the closure, and the count is restored afterwards.
    const std::size_t offset = peek().offset;
    if (isWord("static")) next();
    const bool arrow = isWord("fn");
    next();
    if (isOp("&")) next();
    expectOp("(");
    int depth = 1;
    while (depth > 0) {
      if (at(PhpTok::end)) unexpected();
      if (isOp("(")) ++depth;
      if (isOp(")")) --depth;
      next();
    }
    if (!arrow && isWord("use")) {
      next();
      expectOp("(");
      while (!isOp(")")) {
        if (at(PhpTok::end)) unexpected();
        next();
      }
      next();
    }
    if (isOp(":")) {
      next();
      if (isOp("?")) next();
      while (at(PhpTok::name) || isOp("|")) next();
    }
    if (arrow) {
      expectOp("=>");
      binary(kAssign);
    } else {
      if (!isOp("{")) unexpected();
      const int saved = loops_;
      loops_ = 0;
      statement();
      loops_ = saved;
    }
    return unsupportedNode(offset, "a closure");
  }

  ExprPtr matchExpression() {
    // The subject and every arm are parsed and dropped, so syntax errors are still reported; an
    // optional comma before "=>" is skipped.
    const std::size_t offset = next().offset;
    parenthesizedCondition();
    expectOp("{");
    while (!isOp("}")) {
      if (at(PhpTok::end)) unexpected();
      if (isWord("default")) {
        next();
      } else {
        expressionList("=>");
      }
      if (isOp(",")) next();
      expectOp("=>");
      expression();
      if (isOp(",")) {
        next();
      } else if (!isOp("}")) {
        unexpected();
      }
    }
    next();
    return unsupportedNode(offset, "match");
  }

  // An interpolating string, from quoteStart.
  ExprPtr interpolated() {
    // Kids keep the string's order: literal pieces, plain variables, one index or one property for
    // simple syntax, or whole expressions for "{$...}". The closing '}' of "{$...}" is the op
    // token that the lexer's scriptUntilBrace emitted.
    const std::size_t offset = next().offset;
    auto e = node(ExprKind::interpolated, offset);
    while (!at(PhpTok::quoteEnd)) {
      const PhpToken& t = peek();
      if (t.kind == PhpTok::encapsed) {
        auto lit = node(ExprKind::literal, t.offset);
        lit->value = PhpValue::string(t.text);
        e->kids.push_back(std::move(lit));
        next();
        continue;
      }
      if (t.kind == PhpTok::variable) {
        auto var = node(ExprKind::variable, t.offset, t.text);
        next();
        if (isOp("[")) {
          next();
          auto idx = node(ExprKind::index, var->offset);
          idx->kids.push_back(std::move(var));
          // A simple "$a[key]" key comes from offsetKey(), not from expression(), because the
          // lexer gives that key its own token kinds.
          idx->kids.push_back(offsetKey());
          expectOp("]");
          e->kids.push_back(finish(std::move(idx)));
        } else if (isOp("->") || isOp("?->")) {
          const bool nullsafe = isOp("?->");
          next();
          auto prop = node(ExprKind::property, var->offset, next().text);
          prop->nullsafe = nullsafe;
          prop->kids.push_back(std::move(var));
          e->kids.push_back(finish(std::move(prop)));
        } else {
          e->kids.push_back(std::move(var));
        }
        continue;
      }
      if (t.kind == PhpTok::curlyOpen) {
        next();
        if (!at(PhpTok::variable) && !isOp("$")) unexpected();
        ExprPtr inner = postfixExpression();
        expectOp("}");
        e->kids.push_back(std::move(inner));
        continue;
      }
      if (t.kind == PhpTok::dollarOpenCurly) {
        next();
        if (at(PhpTok::stringVarname)) {
          auto var = node(ExprKind::variable, peek().offset, peek().text);
          next();
          if (isOp("[")) {
            next();
            auto idx = node(ExprKind::index, var->offset);
            idx->kids.push_back(std::move(var));
            // In "${name[...]}" the key is ordinary script, so it is a full expression.
            idx->kids.push_back(expression());
            expectOp("]");
            e->kids.push_back(finish(std::move(idx)));
          } else {
            e->kids.push_back(std::move(var));
          }
          expectOp("}");
        } else {
          expression();
          expectOp("}");
          e->kids.push_back(unsupportedNode(t.offset, "a variable variable (${expr})"));
        }
        continue;
      }
      unexpected();
    }
    next();
    return finish(std::move(e));
  }

  // The key of "$a[key]".
  ExprPtr offsetKey() {
    // A bare word is a string key, not a constant: "$a[key]" reads $a['key']. An optional '-' may
    // precede a number.
    const PhpToken& t = peek();
    auto lit = node(ExprKind::literal, t.offset);
    if (t.kind == PhpTok::offsetName) {
      lit->value = PhpValue::string(t.text);
      next();
      return lit;
    }
    if (t.kind == PhpTok::variable) {
      auto var = node(ExprKind::variable, t.offset, t.text);
      next();
      return var;
    }
    bool negative = false;
    if (isOp("-")) {
      negative = true;
      next();
    }
    const PhpToken& n = peek();
    if (n.kind != PhpTok::numString) unexpected();
    const std::string& text = n.text;
    // [0] or [1-9][0-9]* is an integer key when it fits; other numbers
    // (012, 0x1A, 1_000) are string keys; anything else is no token PHP makes.
    bool decimal = !text.empty() && (text == "0" || text[0] != '0');
    for (char c : text) {
      if (c < '0' || c > '9') decimal = false;
    }
    bool other = false;
    if (!decimal) {
      std::size_t i = 0;
      // Accepts a digit run with single underscores between digits. Together with the check that
      // the run reached the end of the text, forms like "012", "0x1A" and "1_000" become string
      // keys kept as written, and "12abc" is a syntax error.
      auto run = [&](auto ok) {
        const std::size_t s = i;
        while (i < text.size() && ok(text[i])) {
          ++i;
          if (i < text.size() && text[i] == '_' && i + 1 < text.size() && ok(text[i + 1])) ++i;
        }
        return i > s;
      };
      if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        i = 2;
        other = run([](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }) &&
                i == text.size();
      } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'b' || text[1] == 'B')) {
        i = 2;
        other = run([](char c) { return c == '0' || c == '1'; }) && i == text.size();
      } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'o' || text[1] == 'O')) {
        i = 2;
        other = run([](char c) { return c >= '0' && c <= '7'; }) && i == text.size();
      } else {
        other = run([](char c) { return c >= '0' && c <= '9'; }) && i == text.size();
      }
      if (!other) {
        throwFatal("PHP Parse error: syntax error, unexpected identifier, expecting \"]\"");
      }
    }
    next();
    if (decimal) {
      // A canonical decimal becomes an integer key when PhpKey takes it as one, e.g. "12" gives 12
      // and "-5" gives -5. A decimal that does not, such as one too large for int, stays a string.
      // "-0" is handled separately and gives integer 0.
      const PhpKey key = PhpKey::fromString(negative ? "-" + text : text);
      if (key.isInt()) {
        lit->value = PhpValue::integer(key.intValue());
        return lit;
      }
      if (negative && text == "0") {
        lit->value = PhpValue::integer(0);
        return lit;
      }
    }
    lit->value = PhpValue::string(negative ? "-" + text : text);
    return lit;
  }

  ExprPtr primary() {
    // Literals, variables, parenthesized expressions, array literals, names and variable
    // variables. Everything else is a syntax error at the current token.
    const PhpToken& t = peek();
    const std::size_t offset = t.offset;
    switch (t.kind) {
      case PhpTok::variable: {
        next();
        return node(ExprKind::variable, offset, t.text);
      }
      case PhpTok::intLiteral: {
        auto e = node(ExprKind::literal, offset);
        e->value = PhpValue::integer(t.i);
        next();
        return e;
      }
      case PhpTok::floatLiteral: {
        auto e = node(ExprKind::literal, offset);
        e->value = PhpValue::floating(t.d);
        next();
        return e;
      }
      case PhpTok::constString: {
        auto e = node(ExprKind::literal, offset);
        e->value = PhpValue::string(t.text);
        next();
        return e;
      }
      case PhpTok::quoteStart:
        return interpolated();
      case PhpTok::name:
        return namePrimary();
      case PhpTok::op:
        break;
      default:
        unexpected();
    }
    if (t.text == "(") {
      next();
      ExprPtr e = expression();
      expectOp(")");
      // The parenthesized flag is what isVariableLike(), checkWritable(), dereferenceable() and
      // the nested-ternary check look at.
      e->parenthesized = true;
      return e;
    }
    if (t.text == "[") {
      auto e = node(ExprKind::arrayLiteral, offset);
      // Parsed with empty slots allowed because a '=' may follow. That case is returned unfinished
      // for unary() to report as a list assignment; otherwise checkArrayItems() rejects the empty
      // slots.
      arrayLiteralItems("]", true, e.get());
      if (isOp("=")) return e;  // list assignment, reported by unary()
      checkArrayItems(*e);
      return finish(std::move(e));
    }
    if (t.text == "$") {
      // $$name, ${expr}
      next();
      if (isOp("{")) {
        next();
        expression();
        expectOp("}");
      } else {
        primary();
      }
      return unsupportedNode(offset, "a variable variable");
    }
    if (t.text == "\\") unexpected();
    unexpected();
  }

  void checkArrayItems(const Expr& e) {
    // Values sit at odd positions in kids; a null value can only come from an empty slot.
    if (e.kind != ExprKind::arrayLiteral) return;
    for (std::size_t i = 1; i < e.kids.size(); i += 2) {
      if (!e.kids[i]) throwFatal("PHP Fatal error: Cannot use empty array elements in arrays");
    }
  }

  ExprPtr namePrimary() {
    const PhpToken& t = peek();
    const std::size_t offset = t.offset;
    const std::string w = lowerName(t.text);
    if (w == "true" || w == "false" || w == "null") {
      // true, false and null followed by '(' or '::' are a function or class name, not a literal.
      // constantLiteral makes the literal dereferenceable.
      if (!isOp("(", 1) && !isOp("::", 1)) {
        next();
        auto e = node(ExprKind::literal, offset);
        if (w == "true") e->value = PhpValue::boolean(true);
        if (w == "false") e->value = PhpValue::boolean(false);
        e->constantLiteral = true;
        return e;
      }
    }
    if (w == "array" && isOp("(", 1)) {
      next();
      auto e = node(ExprKind::arrayLiteral, offset);
      arrayLiteralItems(")", false, e.get());
      return finish(std::move(e));
    }
    if (w == "list" && isOp("(", 1)) {
      next();
      auto e = node(ExprKind::arrayLiteral, offset);
      arrayLiteralItems(")", true, e.get());
      // list() is only valid as an assignment target.
      if (!isOp("=")) unexpected();
      return e;
    }
    if (w == "isset") {
      next();
      expectOp("(");
      auto e = node(ExprKind::isset, offset);
      while (!isOp(")")) {
        ExprPtr v = expression();
        // Each operand must be variable-like (not parenthesized) or unsupported, and at least one
        // is required; a trailing comma is allowed.
        if (v->parenthesized || (!isVariableLike(*v) && v->kind != ExprKind::unsupported)) {
          throwFatal("PHP Fatal error: Cannot use isset() on the result of an expression");
        }
        e->kids.push_back(std::move(v));
        if (isOp(",")) {
          next();
          continue;
        }
        if (!isOp(")")) unexpected();
      }
      if (e->kids.empty()) unexpected();
      next();
      return finish(std::move(e));
    }
    if (w == "empty") {
      next();
      expectOp("(");
      auto e = node(ExprKind::empty, offset);
      e->kids.push_back(expression());
      if (isOp(",")) next();
      expectOp(")");
      return finish(std::move(e));
    }
    if (w == "exit" || w == "die") {
      next();
      // The name keeps which word was written; the argument is optional.
      auto e = node(ExprKind::exitCall, offset, w);
      if (isOp("(")) {
        next();
        if (!isOp(")")) e->kids.push_back(expression());
        expectOp(")");
      }
      return finish(std::move(e));
    }
    if (w == "eval" && isOp("(", 1)) {
      next();
      auto e = unsupportedNode(offset, "eval()");
      arguments(*e);
      e->kind = ExprKind::unsupported;
      e->name = "eval()";
      return finish(std::move(e));
    }
    if (w == "function" || w == "fn" ||
        (w == "static" && (isWord("function", 1) || isWord("fn", 1)))) {
      return closure();
    }
    if (w == "match" && isOp("(", 1)) return matchExpression();
    if (w == "new") return newExpression();
    if (w == "static" || w == "self" || w == "parent") {
      if (isOp("::", 1)) {
        next();
        return staticAccess(offset);
      }
    }
    next();
    if (isOp("::")) return staticAccess(offset);
    if (isOp("(")) {
      if (isReserved(w)) {
        // The cursor steps back so the message names the reserved word rather than the '(' after
        // it.
        p_--;
        unexpected();
      }
      std::string name = t.text;
      if (!name.empty() && name[0] == '\\') name.erase(0, 1);
      // Leading "\" and a case-insensitive "namespace\" prefix are dropped, so "\strlen" and
      // "namespace\strlen" both call "strlen". Constants below drop only the leading backslash.
      if (lowerName(name).rfind("namespace\\", 0) == 0) name.erase(0, 10);
      auto e = node(ExprKind::call, offset, name);
      arguments(*e);
      return finish(std::move(e));
    }
    if (isReserved(w)) {
      p_--;
      unexpected();
    }
    std::string name = t.text;
    if (!name.empty() && name[0] == '\\') name.erase(0, 1);
    return node(ExprKind::constant, offset, name);
  }

  ExprPtr staticAccess(std::size_t offset) {
    // The member is a variable, a name or a variable-variable form, and it is parsed and dropped.
    // Kind and name are set again after arguments() because that call may have changed them.
    next();  // ::
    if (at(PhpTok::variable)) {
      next();
    } else if (at(PhpTok::name)) {
      next();
    } else if (isOp("$") || isOp("{")) {
      primary();
    } else {
      unexpected();
    }
    auto e = unsupportedNode(offset, "a class member (::)");
    if (isOp("(")) arguments(*e);
    e->kind = ExprKind::unsupported;
    e->name = "a class member (::)";
    return finish(std::move(e));
  }

  static bool dereferenceable(const Expr& e) {
    // Decides whether '[', '->' or '::' may follow. A literal qualifies only as a string,
    // true/false/null, or when parenthesized: "abc"[0] indexes, but after 1 the '[' is left for
    // the caller to reject. Other kinds qualify only when parenthesized, e.g. ($a + $b)[0].
    switch (e.kind) {
      case ExprKind::variable:
      case ExprKind::index:
      case ExprKind::call:
      case ExprKind::constant:
      case ExprKind::interpolated:
      case ExprKind::arrayLiteral:
      case ExprKind::unsupported:
        return true;
      case ExprKind::property:
      case ExprKind::methodCall:
        return true;
      case ExprKind::literal:
        return e.value.isString() || e.constantLiteral || e.parenthesized;
      default:
        return e.parenthesized;
    }
  }

  ExprPtr postfixExpression() {
    // Applies '[', '->', '?->', '::' and '(' repeatedly to the primary expression, and stops at
    // the first token that cannot continue it.
    DepthGuard guard(*this);
    ExprPtr e = primary();
    while (true) {
      const PhpToken& t = peek();
      if (t.kind != PhpTok::op) break;
      if (t.text == "[") {
        if (!dereferenceable(*e)) break;
        const std::size_t offset = t.offset;
        next();
        auto idx = node(ExprKind::index, offset);
        idx->kids.push_back(std::move(e));
        if (isOp("]")) {
          // "[]" stores a null key (append); validate() later rejects it where it is read.
          idx->kids.push_back(nullptr);
        } else {
          idx->kids.push_back(expression());
        }
        expectOp("]");
        e = finish(std::move(idx));
        continue;
      }
      if (t.text == "{") {
        // "$a{0}" is the curly offset syntax removed in PHP 8; after other expressions a '{'
        // simply ends the expression.
        if (e->kind == ExprKind::variable || e->kind == ExprKind::index ||
            e->kind == ExprKind::call) {
          throwFatal(
              "PHP Fatal error: Array and string offset access syntax with curly braces is no longer supported");
        }
        break;
      }
      if (t.text == "->" || t.text == "?->") {
        if (!dereferenceable(*e)) break;
        const std::size_t offset = t.offset;
        const bool nullsafe = t.text == "?->";
        next();
        std::string member;
        if (at(PhpTok::name)) {
          member = next().text;
        } else if (at(PhpTok::variable)) {
          next();
        } else if (isOp("{")) {
          next();
          expression();
          expectOp("}");
        } else {
          unexpected();
        }
        // Only a plain name gives a property node; a member named by a variable or by {expr} is
        // unsupported. A following '(' turns a property into a method call.
        ExprPtr u = member.empty()
                        ? unsupportedNode(offset, "an object member named by an expression")
                        : node(ExprKind::property, offset, member);
        u->nullsafe = nullsafe;
        u->kids.push_back(std::move(e));
        if (isOp("(")) {
          arguments(*u);
          if (u->kind == ExprKind::property) u->kind = ExprKind::methodCall;
        }
        e = finish(std::move(u));
        continue;
      }
      if (t.text == "::") {
        if (!dereferenceable(*e)) break;
        e = staticAccess(t.offset);
        continue;
      }
      if (t.text == "(") {
        // Calling the value of an expression: $f(), foo()().
        if (e->kind == ExprKind::variable || e->kind == ExprKind::index ||
            e->kind == ExprKind::call || e->kind == ExprKind::unsupported || e->parenthesized ||
            (e->kind == ExprKind::literal && e->value.isString())) {
          // The callee is appended after the arguments, so it is the last kid.
          const std::size_t offset = t.offset;
          auto u = unsupportedNode(offset, "a call of a computed function name");
          arguments(*u);
          u->kind = ExprKind::unsupported;
          u->name = "a call of a computed function name";
          u->kids.push_back(std::move(e));
          e = finish(std::move(u));
          continue;
        }
        break;
      }
      break;
    }
    return e;
  }
};

// Rejects [] where it is read (a compile error in PHP).
void validate(const Expr* e, bool write) {
  // Walks the tree carrying whether the current node is written. An index passes the flag to its
  // base and always reads its key, so "$a[] = 1" and "$a[][0] = 1" pass, while "$x = $a[]" fails.
  if (!e) return;
  switch (e->kind) {
    case ExprKind::index:
      if (!e->kids[1] && !write) throwFatal("PHP Fatal error: Cannot use [] for reading");
      validate(e->kids[0].get(), write);
      validate(e->kids[1].get(), false);
      return;
    case ExprKind::assign:
    case ExprKind::compoundAssign:
    case ExprKind::coalesceAssign:
      validate(e->kids[0].get(), true);
      validate(e->kids[1].get(), false);
      return;
    case ExprKind::incDec:
      validate(e->kids[0].get(), true);
      return;
    case ExprKind::call:
      // An argument may be passed by reference: any variable is fine.
      for (const auto& k : e->kids) validate(k.get(), k && k->kind == ExprKind::index);
      return;
    default:
      for (const auto& k : e->kids) validate(k.get(), false);
      return;
  }
}

void validateStatements(const std::vector<StmtPtr>& list);

void validateStatement(const Stmt& s) {
  // The foreach key and value slots are written targets; the key may be nullptr, which validate()
  // accepts.
  if (s.kind == StmtKind::foreachLoop) {
    validate(s.exprs[0].get(), false);
    validate(s.exprs[1].get(), true);
    validate(s.exprs[2].get(), true);
  } else {
    for (const auto& e : s.exprs) validate(e.get(), false);
  }
  for (const auto& e : s.conds) validate(e.get(), false);
  for (const auto& e : s.steps) validate(e.get(), false);
  validateStatements(s.body);
}

void validateStatements(const std::vector<StmtPtr>& list) {
  for (const auto& s : list) {
    if (s) validateStatement(*s);
  }
}

}  // namespace

Program parseProgram(std::string_view code) {
  // Validation runs only after the whole program has parsed, so a syntax error anywhere is
  // reported before "Cannot use [] for reading".
  Parser parser(lexPhp(code));
  Program prog = parser.program();
  validateStatements(prog.statements);
  return prog;
}

}  // namespace tagwright::preview::php
