/*
 * Connects the page engine's tag values to the PHP evaluator. Both entry points convert @me to a
 * PhpValue and build a PhpContext from the page's settings, PHP globals, clock and cached
 * programs. They then call the evaluator and map its outcome kind, value and reason into a PhpRun.
 */
#include "preview/php_bridge.h"

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "preview/page.h"
#include "preview/php_eval.h"

namespace tagwright::preview {

namespace {

PhpValue toPhp(const TagValue& value) {
  // A plain value becomes a PHP string; a row becomes a PHP array built from its key/value string
  // pairs, in the row's iteration order.
  if (!value.isArray()) return PhpValue::string(value.text);
  std::vector<std::pair<std::string, std::string>> pairs(value.row->begin(), value.row->end());
  return PhpValue::fromPairs(pairs);
}

TagValue fromPhp(const PhpValue& value) {
  // Coming back, integer keys become decimal strings (key 3 becomes the row key "3"), and an array
  // nested inside an array flattens to the text Array.
  if (!value.isArray()) return TagValue(value.toString());
  auto row = std::make_shared<Row>();
  for (const auto& [key, item] : value.arrayValue().entries()) {
    (*row)[key.isInt() ? std::to_string(key.intValue()) : key.stringValue()] =
        item.isArray() ? "Array" : item.toString();
  }
  return TagValue(std::shared_ptr<const Row>(std::move(row)));
}

PhpContext contextOf(Page& page) {
  PhpContext context;
  context.globals = &page.site.settings;
  context.pageGlobals = &page.phpGlobals;
  context.now = page.options.now;
  context.programs = &page.phpPrograms;
  context.utf8 = page.utf8();
  const std::string zone(page.setting("cfg_cli_time"));
  // An empty cfg_cli_time setting means 8 hours; otherwise atoi reads the leading integer, which
  // gives 0 for non-numeric text.
  context.cliTimeHours = zone.empty() ? 8 : std::atoi(zone.c_str());
  return context;
}

PhpRun converted(PhpOutcome outcome) {
  PhpRun run;
  switch (outcome.kind) {
    case PhpOutcome::Kind::value:
      run.kind = PhpRun::Kind::value;
      run.value = fromPhp(outcome.value);
      break;
    case PhpOutcome::Kind::fatal:
      run.kind = PhpRun::Kind::fatal;
      break;
    case PhpOutcome::Kind::unsupported:
      run.kind = PhpRun::Kind::unsupported;
      break;
  }
  // The reason is copied whatever the kind, so a value outcome keeps whatever reason the evaluator
  // gave.
  run.why = std::move(outcome.why);
  return run;
}

}  // namespace

PhpRun evalFieldFunction(Page& page, std::string_view function, const TagValue& me) {
  return converted(evalFunctionAttribute(function, toPhp(me), contextOf(page)));
}

PhpRun runPhpCode(Page& page, std::string_view code, const TagValue& me) {
  return converted(runPhpBody(code, toPhp(me), contextOf(page)));
}

}  // namespace tagwright::preview
