// The PHP that templates carry, run as DedeCMS V5.7.88 runs it under PHP 8:
// function= values (DedeTagParse::EvalFunc) and runphp='yes' bodies
// (DedeTagParse::RunPHP), over PHP 8's values, a subset of its statements
// and the functions templates call (PHP's own and the CMS's helpers).
//
// The answer is a value, or `fatal` where PHP would kill the page (a parse
// error, a call to an undefined function, a TypeError, the CMS refusing a
// disabled function), or `unsupported` where the engine cannot tell what PHP
// does (objects, $dsql, files, output, a function not modelled, a global the
// engine does not know, too much work). Nothing here guesses.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "preview/php_value.h"

namespace tagwright::preview {

namespace php {
struct Program;
}

// Parsed function= values by their text, kept by a page so that a list's
// rows parse each once.
using PhpPrograms = std::map<std::string, std::shared_ptr<const php::Program>, std::less<>>;

struct PhpContext {
  // $GLOBALS as the page sees them: the site's settings (cfg_*) by name, in
  // the site's charset. A cfg_ name missing here is null; any other global
  // missing here (and from pageGlobals) makes the code unsupported.
  const std::map<std::string, std::string, std::less<>>* globals = nullptr;
  // Globals the page's code has written so far (global $x; $x = ...), looked
  // up before `globals` and updated by every evaluation; may be null. The
  // engine may also put arrays here (e.g. _sys_globals).
  std::map<std::string, PhpValue, std::less<>>* pageGlobals = nullptr;
  // Functions the site's own include/ defines (lower case): calling one of
  // these is unsupported rather than a fatal undefined function.
  const std::set<std::string, std::less<>>* siteFunctions = nullptr;
  std::int64_t now = 0;             // time(): Unix seconds (TAGWRIGHT_NOW or the clock)
  PhpPrograms* programs = nullptr;  // may be null: every value is parsed anew
  bool utf8 = true;                 // cfg_soft_lang is utf-8 (else gb2312: GBK bytes)
  int cliTimeHours = 8;             // cfg_cli_time: the CMS's time zone offset (MyDate, date())
  // Work allowed for one evaluation (each expression evaluated, each loop
  // turn and each kilobyte a function handles counts one step).
  std::uint64_t stepBudget = 2'000'000;
};

struct PhpOutcome {
  enum class Kind { value, fatal, unsupported } kind = Kind::value;
  // The value; for a fatal end that prints (the CMS's message for a disabled
  // function, exit("text")), the text PHP prints, in the site's charset.
  PhpValue value;
  std::string why;  // for fatal/unsupported: a short English reason
};

// EvalFunc: `function` as written in the attribute (the reader's value), run
// with @me = `me`; an empty() result is "" (the CMS's rule).
PhpOutcome evalFunctionAttribute(std::string_view function, const PhpValue& me,
                                 const PhpContext& ctx);

// RunPHP: `code` (the tag's inner text, or with source='value' its value and
// then `me` must be ""), run with @me = `me`; the result is the final
// $DedeMeValue. The CMS's cfg_disable_funs check comes first (fatal: the CMS
// dies printing "DedeCMS提示：当前页面中存在恶意代码！<pre>CODE</pre>", which
// `value` holds). A body that sets $i is unsupported: RunPHP stores the
// result in $this->CTags[$i] after the eval, so it would land in another tag.
PhpOutcome runPhpBody(std::string_view code, const PhpValue& me, const PhpContext& ctx);

// The CMS's @me replacement (preg_replace("/'@me'|\"@me\"|@me/i", $name, ...)).
std::string replaceAtMe(std::string_view code, std::string_view variable);

}  // namespace tagwright::preview
