#include "preview/php_bridge.h"

#include "preview/page.h"

namespace tagwright::preview {

PhpRun evalFieldFunction(const Page&, std::string_view, const TagValue&) {
  PhpRun run;
  run.kind = PhpRun::Kind::unsupported;
  run.why = "no evaluator";
  return run;
}

PhpRun runPhpCode(const Page&, std::string_view, const TagValue&) {
  PhpRun run;
  run.kind = PhpRun::Kind::unsupported;
  run.why = "no evaluator";
  return run;
}

}  // namespace tagwright::preview
