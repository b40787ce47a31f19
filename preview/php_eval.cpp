// The evaluator over the parsed tree, and the CMS's two ways of running
// template PHP (EvalFunc and RunPHP of include/dedetag.class.php, V5.7.88).
#include "preview/php_eval.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "check/php_function_table.h"
#include "preview/php_ast.h"
#include "preview/php_functions.h"

namespace tagwright::preview {

namespace php {
namespace {

enum class Flow { normal, breakLoop, continueLoop, returned };

const char* const kSuperglobals[] = {"_GET",    "_POST",    "_COOKIE",
                                     "_SERVER", "_REQUEST", "_FILES",
                                     "_ENV",    "_SESSION", "http_response_header",
                                     "argv",    "argc"};

bool isSuperglobal(std::string_view name) {
  return std::any_of(std::begin(kSuperglobals), std::end(kSuperglobals),
                     [&](const char* s) { return name == s; });
}

// Constants PHP defines that the evaluator gives values to.
bool knownConstant(std::string_view name, PhpValue& out) {
  struct Entry {
    std::string_view name;
    std::int64_t value;
  };
  static const Entry kInts[] = {
      {"PHP_INT_MAX", INT64_MAX}, {"PHP_INT_MIN", INT64_MIN},
      {"PHP_INT_SIZE", 8},        {"ENT_COMPAT", 2},
      {"ENT_QUOTES", 3},          {"ENT_NOQUOTES", 0},
      {"ENT_HTML401", 0},         {"ENT_XML1", 16},
      {"ENT_XHTML", 32},          {"ENT_HTML5", 48},
      {"ENT_IGNORE", 4},          {"ENT_SUBSTITUTE", 8},
      {"ENT_DISALLOWED", 128},    {"STR_PAD_LEFT", 0},
      {"STR_PAD_RIGHT", 1},       {"STR_PAD_BOTH", 2},
      {"PHP_ROUND_HALF_UP", 1},   {"PHP_ROUND_HALF_DOWN", 2},
      {"PHP_ROUND_HALF_EVEN", 3}, {"PHP_ROUND_HALF_ODD", 4},
      {"COUNT_RECURSIVE", 1},     {"COUNT_NORMAL", 0},
      {"E_ALL", 32767},           {"E_ERROR", 1},
      {"E_WARNING", 2},           {"E_NOTICE", 8},
      {"E_STRICT", 2048},         {"E_DEPRECATED", 8192},
      {"SORT_REGULAR", 0},        {"SORT_NUMERIC", 1},
      {"SORT_STRING", 2},         {"SORT_FLAG_CASE", 8},
      {"SORT_NATURAL", 6},        {"PREG_SPLIT_NO_EMPTY", 1},
      {"PHP_FLOAT_DIG", 15},
  };
  for (const Entry& e : kInts) {
    if (e.name == name) {
      out = PhpValue::integer(e.value);
      return true;
    }
  }
  if (name == "PHP_EOL") {
    out = PhpValue::string("\n");
    return true;
  }
  if (name == "M_PI") {
    out = PhpValue::floating(3.14159265358979323846);
    return true;
  }
  if (name == "M_E") {
    out = PhpValue::floating(2.7182818284590452354);
    return true;
  }
  if (name == "PHP_FLOAT_EPSILON") {
    out = PhpValue::floating(2.220446049250313e-16);
    return true;
  }
  if (name == "PHP_FLOAT_MAX") {
    out = PhpValue::floating(1.7976931348623157e308);
    return true;
  }
  if (name == "PHP_FLOAT_MIN") {
    out = PhpValue::floating(2.2250738585072014e-308);
    return true;
  }
  if (name == "INF") {
    out = PhpValue::floating(HUGE_VAL);
    return true;
  }
  if (name == "NAN") {
    out = PhpValue::floating(std::nan(""));
    return true;
  }
  if (name == "DIRECTORY_SEPARATOR") {
    out = PhpValue::string("/");
    return true;
  }
  return false;
}

// Constants without an underscore that PHP 8.2 or the CMS define.
const char* const kPlainConstants[] = {
    "TRUE",        "FALSE",      "NULL",      "INF",         "NAN",          "ERA",
    "CRNCYSTR",    "RADIXCHAR",  "THOUSEP",   "GROUPING",    "YESEXPR",      "NOEXPR",
    "YESSTR",      "NOSTR",      "CODESET",   "SOMAXCONN",   "STDIN",        "STDOUT",
    "STDERR",      "WNOHANG",    "WUNTRACED", "WCONTINUED",  "DEDEINC",      "DEDEROOT",
    "DEDEDATA",    "DEDEMEMBER", "DEDEMODEL", "DEDEREQUEST", "DEDETEMPLATE", "DEDEAPPTPL",
    "DEDECONTROL", "DEDEADMIN",  "N1",        "N2",          "N3",           "N4",
    "UCS2",
};

struct Quiet {
  bool exists = false;
  PhpValue value;
};

struct Path {
  const Expr* root = nullptr;                 // the variable
  std::vector<std::optional<PhpValue>> keys;  // nullopt: []
  std::string propertyError;  // a write into a property of a value that is no object
};

class Interpreter {
 public:
  explicit Interpreter(const PhpContext& ctx) : ctx_(ctx) { budget_.limit = ctx.stepBudget; }

  std::unordered_map<std::string, PhpValue> locals;
  std::unordered_set<std::string> opaque;  // locals the engine cannot know ($this, $refObj, $i)
  std::unordered_set<std::string> globalBound;
  std::map<std::string, PhpValue, std::less<>> globalWrites;

  void run(const Program& prog) {
    for (const auto& s : prog.statements) {
      const Flow f = exec(*s);
      if (f == Flow::returned) return;
    }
  }

  PhpValue read(const std::string& name) { return readVariable(name); }

  void bindGlobal(const std::string& name) {
    globalBound.insert(name);
    locals.erase(name);
    opaque.erase(name);
  }

  void publishGlobals() {
    if (!ctx_.pageGlobals) return;
    for (auto& [name, value] : globalWrites) (*ctx_.pageGlobals)[name] = value;
  }

 private:
  const PhpContext& ctx_;
  Budget budget_;
  int pendingLevels_ = 0;
  int depth_ = 0;

  struct Depth {
    Interpreter& in;
    explicit Depth(Interpreter& i) : in(i) {
      if (++in.depth_ > 1000) throwUnsupported("code nested too deeply");
    }
    ~Depth() { --in.depth_; }
  };

  // ---- variables ----

  std::optional<PhpValue> lookupGlobal(std::string_view name) {
    if (auto it = globalWrites.find(name); it != globalWrites.end()) return it->second;
    if (ctx_.pageGlobals) {
      if (auto it = ctx_.pageGlobals->find(name); it != ctx_.pageGlobals->end()) return it->second;
    }
    if (ctx_.globals) {
      if (auto it = ctx_.globals->find(name); it != ctx_.globals->end())
        return PhpValue::string(it->second);
    }
    return std::nullopt;
  }

  PhpValue readGlobal(std::string_view name) {
    if (auto v = lookupGlobal(name)) return *v;
    if (name.rfind("cfg_", 0) == 0) return PhpValue();
    throwUnsupported("the global $" + std::string(name) + " is not known offline");
  }

  Quiet readGlobalQuiet(std::string_view name) {
    if (auto v = lookupGlobal(name)) return {true, *v};
    if (name.rfind("cfg_", 0) == 0) return {false, PhpValue()};
    throwUnsupported("the global $" + std::string(name) + " is not known offline");
  }

  PhpValue& globalSlot(const std::string& name, bool needOld) {
    auto it = globalWrites.find(name);
    if (it != globalWrites.end()) return it->second;
    PhpValue old;
    if (needOld) old = readGlobal(name);
    return globalWrites.emplace(name, std::move(old)).first->second;
  }

  void checkSpecialVariable(const std::string& name) {
    if (name == "this") throwUnsupported("$this (an object)");
    if (name == "GLOBALS") throwUnsupported("$GLOBALS as a whole");
    if (isSuperglobal(name)) throwUnsupported("the request variable $" + name);
  }

  PhpValue readVariable(const std::string& name) {
    checkSpecialVariable(name);
    if (globalBound.count(name)) return readGlobal(name);
    if (opaque.count(name)) throwUnsupported("$" + name + " (the CMS's own variable)");
    const auto it = locals.find(name);
    return it == locals.end() ? PhpValue() : it->second;
  }

  const PhpValue* variableRef(const std::string& name) {
    checkSpecialVariable(name);
    if (globalBound.count(name) || opaque.count(name)) return nullptr;
    const auto it = locals.find(name);
    return it == locals.end() ? nullptr : &it->second;
  }

  PhpValue& variableSlot(const std::string& name, bool needOld) {
    if (name == "this") throwFatal("Cannot re-assign $this");
    if (name == "GLOBALS") throwUnsupported("$GLOBALS as a whole");
    if (isSuperglobal(name)) throwUnsupported("the request variable $" + name);
    if (globalBound.count(name)) return globalSlot(name, needOld);
    if (opaque.count(name)) {
      if (needOld) throwUnsupported("$" + name + " (the CMS's own variable)");
      opaque.erase(name);
    }
    return locals[name];
  }

  // ---- statements ----

  Flow loopControl(Flow f, bool& stop) {
    stop = false;
    if (f == Flow::breakLoop) {
      if (--pendingLevels_ > 0) return f;
      stop = true;
      return Flow::normal;
    }
    if (f == Flow::continueLoop) {
      if (--pendingLevels_ > 0) return f;
      return Flow::normal;
    }
    return f;
  }

  Flow exec(const Stmt& s) {
    Depth depth(*this);
    budget_.step();
    switch (s.kind) {
      case StmtKind::nop:
        return Flow::normal;
      case StmtKind::expression:
        eval(*s.exprs[0]);
        return Flow::normal;
      case StmtKind::block:
        for (const auto& b : s.body) {
          const Flow f = exec(*b);
          if (f != Flow::normal) return f;
        }
        return Flow::normal;
      case StmtKind::ifElse:
        for (std::size_t i = 0; i < s.exprs.size(); ++i) {
          if (eval(*s.exprs[i]).toBool()) return exec(*s.body[i]);
        }
        if (s.body.size() > s.exprs.size()) return exec(*s.body.back());
        return Flow::normal;
      case StmtKind::global:
        for (const auto& name : s.names) {
          if (isSuperglobal(name) || name == "GLOBALS") throwUnsupported("global $" + name);
          bindGlobal(name);
        }
        return Flow::normal;
      case StmtKind::returnStmt:
        if (!s.exprs.empty()) eval(*s.exprs[0]);
        return Flow::returned;
      case StmtKind::breakStmt:
        pendingLevels_ = s.level;
        return Flow::breakLoop;
      case StmtKind::continueStmt:
        pendingLevels_ = s.level;
        return Flow::continueLoop;
      case StmtKind::unsupported:
        for (const auto& e : s.exprs) eval(*e);
        throwUnsupported(s.why);
      case StmtKind::foreachLoop:
        return execForeach(s);
      case StmtKind::whileLoop:
        while (true) {
          budget_.step();
          if (!eval(*s.exprs[0]).toBool()) break;
          bool stop = false;
          const Flow f = loopControl(exec(*s.body[0]), stop);
          if (f != Flow::normal) return f;
          if (stop) break;
        }
        return Flow::normal;
      case StmtKind::doWhile:
        while (true) {
          budget_.step();
          bool stop = false;
          const Flow f = loopControl(exec(*s.body[0]), stop);
          if (f != Flow::normal) return f;
          if (stop) break;
          if (!eval(*s.exprs[0]).toBool()) break;
        }
        return Flow::normal;
      case StmtKind::forLoop: {
        for (const auto& e : s.exprs) eval(*e);
        while (true) {
          budget_.step();
          bool go = true;
          for (const auto& c : s.conds) go = eval(*c).toBool();
          if (!go) break;
          bool stop = false;
          const Flow f = loopControl(exec(*s.body[0]), stop);
          if (f != Flow::normal) return f;
          if (stop) break;
          for (const auto& e : s.steps) eval(*e);
        }
        return Flow::normal;
      }
      case StmtKind::switchStmt: {
        const PhpValue subject = eval(*s.exprs[0]);
        std::size_t start = s.body.size();
        std::size_t defaultAt = s.body.size();
        for (std::size_t i = 1; i < s.exprs.size(); ++i) {
          if (!s.exprs[i]) {
            defaultAt = i - 1;
            continue;
          }
          if (looseEquals(subject, eval(*s.exprs[i]))) {
            start = i - 1;
            break;
          }
        }
        if (start == s.body.size()) start = defaultAt;
        for (std::size_t i = start; i < s.body.size(); ++i) {
          const Flow f = exec(*s.body[i]);
          if (f == Flow::breakLoop || f == Flow::continueLoop) {
            // continue acts as break on a switch.
            if (--pendingLevels_ > 0) return f;
            return Flow::normal;
          }
          if (f != Flow::normal) return f;
        }
        return Flow::normal;
      }
    }
    return Flow::normal;
  }

  Flow execForeach(const Stmt& s) {
    const PhpValue subject = eval(*s.exprs[0]);
    if (!subject.isArray()) return Flow::normal;  // a warning, the loop is skipped
    if (s.exprs[2]->kind == ExprKind::unsupported) throwUnsupported(s.exprs[2]->name);
    if (s.exprs[1] && s.exprs[1]->kind == ExprKind::unsupported) throwUnsupported(s.exprs[1]->name);
    const auto& entries = subject.arrayValue().entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      budget_.step();
      const auto& [key, value] = entries[i];
      {
        Path vp = evalPath(*s.exprs[2]);
        store(vp, value);
      }
      if (s.exprs[1]) {
        Path kp = evalPath(*s.exprs[1]);
        store(kp, key.isInt() ? PhpValue::integer(key.intValue())
                              : PhpValue::string(key.stringValue()));
      }
      bool stop = false;
      const Flow f = loopControl(exec(*s.body[0]), stop);
      if (f != Flow::normal) return f;
      if (stop) break;
    }
    return Flow::normal;
  }

  // ---- paths (write targets) ----

  Path evalPath(const Expr& target) {
    Path path;
    std::vector<const Expr*> chain;
    const Expr* e = &target;
    while (e->kind == ExprKind::index) {
      chain.push_back(e);
      e = e->kids[0].get();
    }
    if (e->kind == ExprKind::unsupported) throwUnsupported(e->name);
    if (e->kind == ExprKind::property) {
      // No value here is an object: PHP 8 refuses the write (after the value is computed).
      const PhpValue object = eval(*e->kids[0]);
      path.root = e;
      path.propertyError =
          "Attempt to assign property \"" + e->name + "\" on " + std::string(object.typeName());
      return path;
    }
    if (e->kind != ExprKind::variable)
      throwFatal("Cannot use temporary expression in write context");
    path.root = e;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      const Expr* idx = (*it)->kids[1].get();
      if (idx) {
        path.keys.emplace_back(eval(*idx));
      } else {
        path.keys.emplace_back(std::nullopt);
      }
    }
    return path;
  }

  PhpValue& rootSlot(const Path& path, std::size_t& firstKey, bool needOld) {
    const std::string& name = path.root->name;
    firstKey = 0;
    if (name == "GLOBALS") {
      if (path.keys.empty() || !path.keys[0]) throwUnsupported("$GLOBALS as a whole");
      const PhpKey key = keyFromValue(*path.keys[0]);
      const std::string gname = key.isInt() ? std::to_string(key.intValue()) : key.stringValue();
      firstKey = 1;
      return globalSlot(gname, needOld || path.keys.size() > 1);
    }
    return variableSlot(name, needOld || !path.keys.empty());
  }

  void store(const Path& path, PhpValue value) {
    if (!path.propertyError.empty()) throwFatal(path.propertyError);
    std::size_t k = 0;
    PhpValue* cur = &rootSlot(path, k, false);
    for (; k < path.keys.size(); ++k) {
      budget_.step();
      if (cur->isNull() || (cur->isBool() && !cur->boolValue())) {
        *cur = PhpValue::emptyArray();
      } else if (cur->isString()) {
        if (!path.keys[k]) throwFatal("[] operator not supported for strings");
        const PhpValue& key = *path.keys[k];
        if (key.isArray()) throwFatal("Cannot access offset of type array on string");
        if (key.isString()) {
          const auto n = numericString(key.stringValue(), true);
          if (!n || n->isFloat) throwFatal("Cannot access offset of type string on string");
        }
        if (k + 1 < path.keys.size()) throwFatal("Cannot use string offset as an array");
        throwUnsupported("a write into a string offset");
      } else if (!cur->isArray()) {
        throwFatal("Cannot use a scalar value as an array");
      }
      PhpArray& arr = cur->mutableArray();
      if (!path.keys[k]) {
        if (!arr.append(PhpValue())) {
          throwFatal("Cannot add element to the array as the next element is already occupied");
        }
        cur = &arr.at(arr.entries().back().first);
      } else {
        if (path.keys[k]->isArray()) throwFatal("Illegal offset type");
        cur = &arr.at(keyFromValue(*path.keys[k]));
      }
    }
    *cur = std::move(value);
  }

  PhpValue readPath(const Path& path) {
    if (!path.propertyError.empty()) throwFatal(path.propertyError);
    const std::string& name = path.root->name;
    PhpValue cur;
    std::size_t k = 0;
    if (name == "GLOBALS") {
      if (path.keys.empty() || !path.keys[0]) throwUnsupported("$GLOBALS as a whole");
      const PhpKey key = keyFromValue(*path.keys[0]);
      cur = readGlobal(key.isInt() ? std::to_string(key.intValue()) : key.stringValue());
      k = 1;
    } else {
      cur = readVariable(name);
    }
    for (; k < path.keys.size(); ++k) {
      if (!path.keys[k]) throwFatal("Cannot use [] for reading");
      if (cur.isString() && k + 1 == path.keys.size()) {
        throwFatal("Cannot use assign-op operators with string offsets");
      }
      cur = readIndex(cur, *path.keys[k]);
    }
    return cur;
  }

  Quiet readPathQuiet(const Path& path) {
    if (!path.propertyError.empty()) return {};
    const std::string& name = path.root->name;
    Quiet cur;
    std::size_t k = 0;
    if (name == "GLOBALS") {
      if (path.keys.empty() || !path.keys[0]) throwUnsupported("$GLOBALS as a whole");
      const PhpKey key = keyFromValue(*path.keys[0]);
      cur = readGlobalQuiet(key.isInt() ? std::to_string(key.intValue()) : key.stringValue());
      k = 1;
    } else {
      cur = variableQuiet(name);
    }
    for (; k < path.keys.size() && cur.exists; ++k) {
      if (!path.keys[k]) throwFatal("Cannot use [] for reading");
      cur = indexQuiet(cur.value, *path.keys[k]);
    }
    return cur;
  }

  // ---- quiet reads (isset, empty, ??) ----

  Quiet variableQuiet(const std::string& name) {
    checkSpecialVariable(name);
    if (globalBound.count(name)) return readGlobalQuiet(name);
    if (opaque.count(name)) throwUnsupported("$" + name + " (the CMS's own variable)");
    const auto it = locals.find(name);
    if (it == locals.end()) return {};
    return {true, it->second};
  }

  static Quiet indexQuiet(const PhpValue& base, const PhpValue& index) {
    if (base.isArray()) {
      if (index.isArray()) throwFatal("Illegal offset type in isset or empty");
      const PhpValue* v = base.arrayValue().find(keyFromValue(index));
      if (!v) return {};
      return {true, *v};
    }
    if (base.isString()) {
      const std::string& s = base.stringValue();
      std::int64_t offset = 0;
      if (index.isInt()) {
        offset = index.intValue();
      } else if (index.isString()) {
        const auto n = numericString(index.stringValue(), false);
        if (!n || n->isFloat) return {};
        offset = n->i;
      } else if (index.isArray()) {
        return {};
      } else {
        offset = index.toInt();
      }
      if (offset < 0) offset += static_cast<std::int64_t>(s.size());
      if (offset < 0 || offset >= static_cast<std::int64_t>(s.size())) return {};
      return {true, PhpValue::string(std::string(1, s[static_cast<std::size_t>(offset)]))};
    }
    return {};
  }

  Quiet evalQuiet(const Expr& e) {
    Depth depth(*this);
    budget_.step();
    if (e.kind == ExprKind::variable) return variableQuiet(e.name);
    if (e.kind == ExprKind::property) {
      evalQuiet(*e.kids[0]);
      return {};
    }
    if (e.kind == ExprKind::index) {
      if (!e.kids[1]) throwFatal("Cannot use [] for reading");
      const Expr& baseExpr = *e.kids[0];
      if (baseExpr.kind == ExprKind::variable && baseExpr.name == "GLOBALS") {
        const PhpValue idx = eval(*e.kids[1]);
        if (idx.isArray()) throwFatal("Illegal offset type in isset or empty");
        const PhpKey key = keyFromValue(idx);
        return readGlobalQuiet(key.isInt() ? std::to_string(key.intValue()) : key.stringValue());
      }
      const Quiet base = evalQuiet(baseExpr);
      const PhpValue idx = eval(*e.kids[1]);
      if (!base.exists) return {};
      return indexQuiet(base.value, idx);
    }
    return {true, eval(e)};
  }

  // ---- expressions ----

  // The value of `e` without copying a stored variable.
  const PhpValue& evalRef(const Expr& e, PhpValue& temp) {
    if (e.kind == ExprKind::variable) {
      if (const PhpValue* v = variableRef(e.name)) {
        budget_.step();
        return *v;
      }
    }
    temp = eval(e);
    return temp;
  }

  PhpValue evalConstant(const Expr& e) {
    std::string name = e.name;
    const std::size_t slash = name.rfind('\\');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    PhpValue v;
    if (knownConstant(name, v)) return v;
    // PHP's and the CMS's constants hold capitals: a name without one, a
    // name of other bytes, or a bare capital letter ("Y" of Y-m-d) is
    // undefined; other names may be some extension's or the site's.
    const bool plain = name.find('_') == std::string::npos;
    bool upper = true;
    bool anyCapital = false;
    for (char c : name) {
      if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) upper = false;
      if (c >= 'A' && c <= 'Z') anyCapital = true;
    }
    const bool listed = std::any_of(std::begin(kPlainConstants), std::end(kPlainConstants),
                                    [&](const char* c) { return name == c; });
    if (!anyCapital || (plain && !listed && (!upper || name.size() == 1))) {
      throwFatal("Undefined constant \"" + e.name + "\"");
    }
    throwUnsupported("the constant " + e.name);
  }

  PhpValue evalCall(const Expr& e) {
    const std::string lname = lowerName(e.name);
    const BuiltinInfo* info = findBuiltin(lname);
    if (!info) {
      const bool known = check::isPhpFunction(lname) ||
                         (check::cmsFunctionVersions(lname) & check::kV588) != 0 ||
                         (ctx_.siteFunctions && ctx_.siteFunctions->count(lname) != 0);
      if (known) throwUnsupported("the function " + e.name + "() is not evaluated offline");
      throwFatal("Call to undefined function " + e.name + "()");
    }
    std::vector<PhpValue> args;
    std::vector<std::optional<Path>> refs;
    args.reserve(e.kids.size());
    for (std::size_t i = 0; i < e.kids.size(); ++i) {
      const Expr& a = *e.kids[i];
      if (i < 32 && (info->byRef >> i) & 1u) {
        if (a.kind == ExprKind::variable || (a.kind == ExprKind::index && !a.parenthesized)) {
          refs.resize(i + 1);
          refs[i] = evalPath(a);
          const Quiet q = readPathQuiet(*refs[i]);
          args.push_back(q.exists ? q.value : PhpValue());
          continue;
        }
        if (a.kind == ExprKind::literal || a.kind == ExprKind::arrayLiteral ||
            a.kind == ExprKind::binary) {
          throwFatal(std::string(info->name) + "(): Argument #" + std::to_string(i + 1) +
                     " could not be passed by reference");
        }
      }
      args.push_back(eval(a));
    }
    const int n = static_cast<int>(args.size());
    if (n < info->minArgs) {
      if (info->userland) {
        throwFatal("Too few arguments to function " + e.name + "(), " + std::to_string(n) +
                   " passed and " + (info->maxArgs == info->minArgs ? "exactly " : "at least ") +
                   std::to_string(info->minArgs) + " expected");
      }
      throwFatal(std::string(info->name) + "() expects " +
                 (info->maxArgs == info->minArgs ? "exactly " : "at least ") +
                 std::to_string(info->minArgs) + " argument" + (info->minArgs == 1 ? "" : "s") +
                 ", " + std::to_string(n) + " given");
    }
    if (!info->userland && info->maxArgs >= 0 && n > info->maxArgs) {
      throwFatal(std::string(info->name) + "() expects " +
                 (info->maxArgs == info->minArgs ? "exactly " : "at most ") +
                 std::to_string(info->maxArgs) + " argument" + (info->maxArgs == 1 ? "" : "s") +
                 ", " + std::to_string(n) + " given");
    }
    budget_.step();
    Call call{info->name, args, ctx_, budget_};
    PhpValue result = info->fn(call);
    for (std::size_t i = 0; i < refs.size(); ++i) {
      if (refs[i]) store(*refs[i], args[i]);
    }
    return result;
  }

  PhpValue eval(const Expr& e) {
    Depth depth(*this);
    budget_.step();
    switch (e.kind) {
      case ExprKind::literal:
        return e.value;
      case ExprKind::interpolated: {
        std::string out;
        for (const auto& part : e.kids) {
          PhpValue temp;
          const PhpValue& v = evalRef(*part, temp);
          if (v.isString()) {
            out += v.stringValue();
          } else {
            out += v.toString();
          }
          checkStringSize(out.size());
        }
        return PhpValue::string(std::move(out));
      }
      case ExprKind::variable:
        return readVariable(e.name);
      case ExprKind::arrayLiteral: {
        PhpArray arr;
        for (std::size_t i = 0; i + 1 < e.kids.size(); i += 2) {
          if (!e.kids[i + 1]) throwFatal("Cannot use empty array elements in arrays");
          if (e.kids[i]) {
            const PhpValue key = eval(*e.kids[i]);
            PhpValue value = eval(*e.kids[i + 1]);
            if (key.isArray()) throwFatal("Illegal offset type");
            arr.set(keyFromValue(key), std::move(value));
          } else {
            if (!arr.append(eval(*e.kids[i + 1]))) {
              throwFatal("Cannot add element to the array as the next element is already occupied");
            }
          }
        }
        return PhpValue::array(std::move(arr));
      }
      case ExprKind::index: {
        if (!e.kids[1]) throwFatal("Cannot use [] for reading");
        const Expr& baseExpr = *e.kids[0];
        if (baseExpr.kind == ExprKind::variable && baseExpr.name == "GLOBALS") {
          const PhpValue idx = eval(*e.kids[1]);
          if (idx.isArray()) throwFatal("Illegal offset type");
          const PhpKey key = keyFromValue(idx);
          const std::string gname =
              key.isInt() ? std::to_string(key.intValue()) : key.stringValue();
          if (auto v = lookupGlobal(gname)) return *v;
          if (gname.rfind("cfg_", 0) == 0) return PhpValue();
          throwUnsupported("the global $" + gname + " is not known offline");
        }
        PhpValue temp;
        const PhpValue& base = evalRef(baseExpr, temp);
        const PhpValue idx = eval(*e.kids[1]);
        return readIndex(base, idx);
      }
      case ExprKind::call:
        return evalCall(e);
      case ExprKind::unary: {
        if (e.name == "@") return eval(*e.kids[0]);
        const PhpValue v = eval(*e.kids[0]);
        if (e.name == "!") return PhpValue::boolean(!v.toBool());
        if (e.name == "-") return negate(v);
        if (e.name == "+") return unaryPlus(v);
        return bitNot(v);
      }
      case ExprKind::binary: {
        const PhpValue a = eval(*e.kids[0]);
        const PhpValue b = eval(*e.kids[1]);
        return binaryOp(e.name, a, b);
      }
      case ExprKind::logical: {
        if (e.name == "&&") {
          if (!eval(*e.kids[0]).toBool()) return PhpValue::boolean(false);
          return PhpValue::boolean(eval(*e.kids[1]).toBool());
        }
        if (e.name == "||") {
          if (eval(*e.kids[0]).toBool()) return PhpValue::boolean(true);
          return PhpValue::boolean(eval(*e.kids[1]).toBool());
        }
        const bool a = eval(*e.kids[0]).toBool();
        const bool b = eval(*e.kids[1]).toBool();
        return PhpValue::boolean(a != b);
      }
      case ExprKind::coalesce: {
        Quiet q = evalQuiet(*e.kids[0]);
        if (q.exists && !q.value.isNull()) return q.value;
        return eval(*e.kids[1]);
      }
      case ExprKind::ternary: {
        PhpValue cond = eval(*e.kids[0]);
        if (!e.kids[1]) return cond.toBool() ? cond : eval(*e.kids[2]);
        return cond.toBool() ? eval(*e.kids[1]) : eval(*e.kids[2]);
      }
      case ExprKind::assign: {
        Path path = evalPath(*e.kids[0]);
        PhpValue v = eval(*e.kids[1]);
        store(path, v);
        return v;
      }
      case ExprKind::compoundAssign: {
        Path path = evalPath(*e.kids[0]);
        const PhpValue rhs = eval(*e.kids[1]);
        PhpValue result;
        if (e.name == "." && path.keys.empty() && path.root->name != "GLOBALS") {
          // $s .= x in place (no copy of a long string each time).
          PhpValue& slot = variableSlot(path.root->name, true);
          if (slot.isString()) {
            std::string add = rhs.toString();
            checkStringSize(slot.stringValue().size() + add.size());
            slot.mutableString() += add;
            budget_.bytes(add.size());
            return slot;
          }
        }
        const PhpValue old = readPath(path);
        result = binaryOp(e.name, old, rhs);
        store(path, result);
        return result;
      }
      case ExprKind::coalesceAssign: {
        Path path = evalPath(*e.kids[0]);
        Quiet q = readPathQuiet(path);
        if (q.exists && !q.value.isNull()) return q.value;
        PhpValue v = eval(*e.kids[1]);
        store(path, v);
        return v;
      }
      case ExprKind::incDec: {
        Path path = evalPath(*e.kids[0]);
        const PhpValue old = readPath(path);
        const bool inc = e.name.find("++") != std::string::npos;
        PhpValue now = inc ? increment(old) : decrement(old);
        store(path, now);
        return e.name.rfind("post", 0) == 0 ? old : now;
      }
      case ExprKind::cast: {
        const PhpValue v = eval(*e.kids[0]);
        if (e.name == "int") return PhpValue::integer(v.toInt());
        if (e.name == "float") return PhpValue::floating(v.toFloat());
        if (e.name == "string") return PhpValue::string(v.toString());
        if (e.name == "bool") return PhpValue::boolean(v.toBool());
        // array
        if (v.isArray()) return v;
        if (v.isNull()) return PhpValue::emptyArray();
        PhpArray arr;
        arr.set(PhpKey(0), v);
        return PhpValue::array(std::move(arr));
      }
      case ExprKind::isset: {
        for (const auto& k : e.kids) {
          if (k->kind == ExprKind::unsupported) throwUnsupported(k->name);
          const Quiet q = evalQuiet(*k);
          if (!q.exists || q.value.isNull()) return PhpValue::boolean(false);
        }
        return PhpValue::boolean(true);
      }
      case ExprKind::empty: {
        const Quiet q = evalQuiet(*e.kids[0]);
        return PhpValue::boolean(!q.exists || !q.value.toBool());
      }
      case ExprKind::constant:
        return evalConstant(e);
      case ExprKind::property:
        // Reading a property of a value that is no object: null (a warning).
        eval(*e.kids[0]);
        return PhpValue();
      case ExprKind::methodCall: {
        const PhpValue object = eval(*e.kids[0]);
        if (e.nullsafe && object.isNull()) return PhpValue();
        throwFatal("Call to a member function " + e.name + "() on " +
                   std::string(object.typeName()));
      }
      case ExprKind::unsupported:
        throwUnsupported(e.name);
      case ExprKind::exitCall: {
        // exit("text") prints the text and ends the page; exit(3) prints nothing.
        std::string message;
        if (!e.kids.empty()) {
          const PhpValue v = eval(*e.kids[0]);
          if (!v.isInt()) message = v.toString();
        }
        throw PhpError(PhpError::Kind::fatal, "exit/die ends the page here", message);
      }
    }
    return PhpValue();
  }

  PhpValue binaryOp(const std::string& op, const PhpValue& a, const PhpValue& b) {
    if (op == ".") {
      PhpValue r = concat(a, b);
      budget_.bytes(r.stringValue().size());
      return r;
    }
    if (op == "+") return add(a, b);
    if (op == "-") return subtract(a, b);
    if (op == "*") return multiply(a, b);
    if (op == "/") return divide(a, b);
    if (op == "%") return modulo(a, b);
    if (op == "**") return power(a, b);
    if (op == "==") return PhpValue::boolean(looseEquals(a, b));
    if (op == "!=") return PhpValue::boolean(!looseEquals(a, b));
    if (op == "===") return PhpValue::boolean(strictEquals(a, b));
    if (op == "!==") return PhpValue::boolean(!strictEquals(a, b));
    if (op == "<") return PhpValue::boolean(lessThan(a, b));
    if (op == "<=") return PhpValue::boolean(lessOrEqual(a, b));
    if (op == ">") return PhpValue::boolean(lessThan(b, a));
    if (op == ">=") return PhpValue::boolean(lessOrEqual(b, a));
    if (op == "<=>") return PhpValue::integer(compareLoose(a, b));
    if (op == "&") return bitAnd(a, b);
    if (op == "|") return bitOr(a, b);
    if (op == "^") return bitXor(a, b);
    if (op == "<<") return shiftLeft(a, b);
    if (op == ">>") return shiftRight(a, b);
    throwUnsupported("the operator " + op);
  }
};

PhpOutcome failure(const PhpError& error) {
  PhpOutcome out;
  out.kind = error.kind() == PhpError::Kind::fatal ? PhpOutcome::Kind::fatal
                                                   : PhpOutcome::Kind::unsupported;
  out.why = error.why();
  if (!error.output().empty()) out.value = PhpValue::string(error.output());
  return out;
}

std::string replaceAll(std::string_view s, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t i = 0;
  while (true) {
    const std::size_t j = s.find(from, i);
    if (j == std::string_view::npos) break;
    out.append(s, i, j - i);
    out.append(to);
    i = j + from.size();
  }
  out.append(s, i, std::string_view::npos);
  return out;
}

const char kDefaultDisabled[] =
    "phpinfo,eval,assert,exec,passthru,shell_exec,system,proc_open,popen,curl_exec,curl_multi_exec,"
    "parse_ini_file,show_source,file_put_contents,fsockopen,fopen,fwrite";

bool isAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// preg_match("#[^a-z]+['\"]*{$value}['\"]*[\s]*[(]#i", " {$phpcode}") for a
// value of letters, digits and underscores.
bool callsDisabled(std::string_view code, std::string_view value) {
  const std::string padded = " " + std::string(code);
  const std::string v = lowerName(value);
  for (std::size_t q = 1; q + v.size() <= padded.size(); ++q) {
    if (isAsciiLetter(padded[q - 1])) continue;
    if (lowerName(std::string_view(padded).substr(q, v.size())) != v) continue;
    std::size_t i = q + v.size();
    while (i < padded.size() && (padded[i] == '\'' || padded[i] == '"')) ++i;
    while (i < padded.size() && (padded[i] == ' ' || padded[i] == '\t' || padded[i] == '\n' ||
                                 padded[i] == '\r' || padded[i] == '\f' || padded[i] == '\v')) {
      ++i;
    }
    if (i < padded.size() && padded[i] == '(') return true;
  }
  return false;
}

}  // namespace
}  // namespace php

std::string replaceAtMe(std::string_view code, std::string_view variable) {
  std::string out;
  out.reserve(code.size() + 16);
  // "@me" at i, any case.
  auto atMe = [&](std::size_t i) {
    return i + 2 < code.size() && code[i] == '@' && (code[i + 1] == 'm' || code[i + 1] == 'M') &&
           (code[i + 2] == 'e' || code[i + 2] == 'E');
  };
  std::size_t i = 0;
  while (i < code.size()) {
    const char c = code[i];
    if ((c == '\'' || c == '"') && atMe(i + 1) && i + 4 < code.size() && code[i + 4] == c) {
      out.append(variable);
      i += 5;
      continue;
    }
    if (atMe(i)) {
      out.append(variable);
      i += 3;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

namespace {

// `code` parsed, from the page's programs when it has parsed it before.
// Throws PhpError as parseProgram does (a failed parse is not kept).
std::shared_ptr<const php::Program> parsedOnce(const std::string& code, const PhpContext& ctx) {
  if (ctx.programs != nullptr) {
    if (auto known = ctx.programs->find(code); known != ctx.programs->end()) return known->second;
  }
  auto parsed = std::make_shared<const php::Program>(php::parseProgram(code));
  if (ctx.programs != nullptr) ctx.programs->emplace(code, parsed);
  return parsed;
}

}  // namespace

PhpOutcome evalFunctionAttribute(std::string_view function, const PhpValue& me,
                                 const PhpContext& ctx) {
  std::string fn = php::replaceAll(function, "{\"", "[\"");
  fn = php::replaceAll(fn, "\"}", "\"]");
  fn = replaceAtMe(fn, "$DedeFieldValue");
  const std::string assignment = "$DedeFieldValue = " + fn;
  try {
    const std::shared_ptr<const php::Program> parsed = parsedOnce(assignment + ";", ctx);
    const php::Program& prog = *parsed;
    php::Interpreter in(ctx);
    in.locals["DedeFieldValue"] = me;
    in.locals["fieldvalue"] = me;
    in.locals["functionname"] = PhpValue::string(assignment);
    in.opaque.insert("refObj");
    in.run(prog);
    PhpValue result = in.read("DedeFieldValue");
    in.publishGlobals();
    PhpOutcome out;
    out.value = result.toBool() ? std::move(result) : PhpValue::string("");
    return out;
  } catch (const PhpError& error) {
    return php::failure(error);
  }
}

PhpOutcome runPhpBody(std::string_view code, const PhpValue& me, const PhpContext& ctx) {
  const std::string phpcode = replaceAtMe(code, "$DedeMeValue");
  std::string funs = php::kDefaultDisabled;
  bool funsSet = false;
  if (ctx.pageGlobals) {
    if (auto it = ctx.pageGlobals->find("cfg_disable_funs"); it != ctx.pageGlobals->end()) {
      funs = it->second.toString();
      funsSet = true;
    }
  }
  if (!funsSet && ctx.globals) {
    if (auto it = ctx.globals->find("cfg_disable_funs"); it != ctx.globals->end())
      funs = it->second;
  }
  std::string lastValue;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = funs.find(',', start);
    std::string value =
        funs.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    value.erase(std::remove(value.begin(), value.end(), ' '), value.end());
    lastValue = value;
    if (!value.empty() && value != "0") {
      const bool plain = std::all_of(value.begin(), value.end(), [](char c) {
        return php::isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_';
      });
      if (!plain) {
        PhpOutcome out;
        out.kind = PhpOutcome::Kind::unsupported;
        out.why = "cfg_disable_funs holds \"" + value + "\", which the CMS reads as a pattern";
        return out;
      }
      if (php::callsDisabled(phpcode, value)) {
        PhpOutcome out;
        out.kind = PhpOutcome::Kind::fatal;
        out.why = "the CMS stops the page: the code calls the disabled function " + value + "()";
        const std::int64_t flags = 3;  // ENT_QUOTES
        const std::string shown = php::phpHtmlspecialchars(phpcode, flags, ctx.utf8, true);
        std::string message =
            ctx.utf8 ? "DedeCMS\xe6\x8f\x90\xe7\xa4\xba\xef\xbc\x9a\xe5\xbd\x93\xe5\x89\x8d"
                       "\xe9\xa1\xb5\xe9\x9d\xa2\xe4\xb8\xad\xe5\xad\x98\xe5\x9c\xa8\xe6\x81\xb6"
                       "\xe6\x84\x8f\xe4\xbb\xa3\xe7\xa0\x81\xef\xbc\x81"
                     : "DedeCMS\xcc\xe1\xca\xbe\xa3\xba\xb5\xb1\xc7\xb0\xd2\xb3\xc3\xe6\xd6\xd0"
                       "\xb4\xe6\xd4\xda\xb6\xf1\xd2\xe2\xb4\xfa\xc2\xeb\xa3\xa1";
        message += "<pre>" + shown + "</pre>";
        out.value = PhpValue::string(std::move(message));
        return out;
      }
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  try {
    const std::shared_ptr<const php::Program> parsed = parsedOnce(phpcode, ctx);
    const php::Program& prog = *parsed;
    php::Interpreter in(ctx);
    in.locals["DedeMeValue"] = me;
    in.locals["phpcode"] = PhpValue::string(phpcode);
    in.locals["value"] = PhpValue::string(lastValue);
    in.opaque.insert("refObj");
    in.opaque.insert("i");
    in.bindGlobal("cfg_disable_funs");
    in.globalWrites["cfg_disable_funs"] = PhpValue::string(funs);
    in.run(prog);
    PhpValue result = in.read("DedeMeValue");
    if (!in.opaque.count("i")) {
      // RunPHP stores the result in $this->CTags[$i] after the eval: the code
      // changed $i, so the value goes to another tag or nowhere.
      throwUnsupported("the code sets $i, the CMS's index of the tag it stores the result in");
    }
    in.publishGlobals();
    PhpOutcome out;
    out.value = std::move(result);
    return out;
  } catch (const PhpError& error) {
    return php::failure(error);
  }
}

}  // namespace tagwright::preview
