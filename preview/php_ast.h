// The tree the PHP parser makes and the evaluator walks (internal to the
// page engine's PHP evaluator).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "preview/php_value.h"

namespace tagwright::preview::php {

enum class ExprKind {
  literal,         // value
  interpolated,    // kids: parts (each a literal or an expression), concatenated
  variable,        // name
  arrayLiteral,    // kids: key (may be null), value, key, value, ...
  index,           // kids[0] base, kids[1] index (null for $a[])
  call,            // name (as written), kids: arguments
  unary,           // op: "!", "-", "+", "~", "@"
  binary,          // op: "+", "-", "*", "/", "%", "**", ".", "==", ...
  logical,         // op: "&&", "||", "xor"
  coalesce,        // kids[0] ?? kids[1]
  ternary,         // kids[0] ? kids[1] (null for ?:) : kids[2]
  assign,          // kids[0] = kids[1]
  compoundAssign,  // kids[0] op= kids[1] (op without '=')
  coalesceAssign,  // kids[0] ??= kids[1]
  incDec,          // op: "++pre", "--pre", "post++", "post--"; kids[0] target
  cast,            // op: int, float, string, bool, array; kids[0]
  isset,           // kids: the variables
  empty,           // kids[0]
  constant,        // name
  unsupported,     // why: evaluated, it stops the run as unsupported
  exitCall,        // exit/die (kids: optional argument)
  property,        // kids[0]->name (nullsafe for ?->); no value of ours is an object
  methodCall,      // kids[0]->name(kids[1..])
};

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

struct Expr {
  ExprKind kind = ExprKind::literal;
  std::string name;  // variable / function / constant name, or the operator
  PhpValue value;    // literal
  std::vector<ExprPtr> kids;
  std::size_t offset = 0;
  std::size_t height = 1;  // of the tree under this node
  bool parenthesized = false;
  bool nullsafe = false;         // ?->
  bool constantLiteral = false;  // true, false, null (a constant PHP can index)
};

enum class StmtKind {
  expression,   // exprs[0]
  block,        // body
  ifElse,       // exprs: conditions; body: one per condition, then an else branch when longer
  global,       // names
  returnStmt,   // exprs: optional value
  foreachLoop,  // exprs[0] subject, exprs[1] key target (may be null), exprs[2] value target;
                // body[0]
  forLoop,      // init: exprs; cond: conds; step: steps; body[0]
  whileLoop,    // exprs[0] condition, body[0]
  doWhile,      // body[0], exprs[0] condition
  switchStmt,   // exprs[0] subject; cases: exprs[1..] (null for default); bodies: body[i] blocks
  breakStmt,    // level
  continueStmt,
  unsupported,  // why
  nop,
};

struct Stmt;
using StmtPtr = std::unique_ptr<Stmt>;

struct Stmt {
  StmtKind kind = StmtKind::nop;
  std::vector<ExprPtr> exprs;
  std::vector<ExprPtr> conds;  // forLoop
  std::vector<ExprPtr> steps;  // forLoop
  std::vector<StmtPtr> body;
  std::vector<std::string> names;  // global
  int level = 1;                   // break/continue
  std::string why;                 // unsupported
  std::size_t offset = 0;
};

struct Program {
  std::vector<StmtPtr> statements;
};

// Parses eval'd code. Throws PhpError: fatal for what PHP refuses to compile
// (syntax errors and compile-time errors), unsupported for what the evaluator
// cannot model and must not run (functions or classes declared, nesting too
// deep).
Program parseProgram(std::string_view code);

// Lower case of an ASCII name (PHP's function and keyword names).
std::string lowerName(std::string_view name);

}  // namespace tagwright::preview::php
