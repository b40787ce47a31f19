// The page engine's door to the evaluator of the PHP templates hold:
// function= values and runphp bodies, with the page's globals and clock.
#pragma once

#include <string>
#include <string_view>

#include "preview/tag_value.h"

namespace tagwright::preview {

class Page;

struct PhpRun {
  enum class Kind { value, fatal, unsupported } kind = Kind::value;
  TagValue value;
  std::string why;
};

// DedeTagParse::EvalFunc: `$DedeFieldValue = FUNCTION;` with @me the value,
// and '' for an empty result.
PhpRun evalFieldFunction(Page& page, std::string_view function, const TagValue& me);
// DedeTagParse::RunPHP: the body run with @me the value; the final @me.
PhpRun runPhpCode(Page& page, std::string_view code, const TagValue& me);

}  // namespace tagwright::preview
