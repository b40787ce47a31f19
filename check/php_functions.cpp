// Look-ups in the generated tables of php_function_table.cpp.
#include <algorithm>
#include <string>

#include "check/php_function_table.h"

namespace tagwright::check {
namespace {

// ASCII lowering only; the tables are searched by this lower-cased key.
std::string lowered(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

bool isPhpFunction(std::string_view name) {
  const std::string key = lowered(name);
  // binary_search assumes kPhpFunctions is sorted. Failing an exact match, a name counts as PHP's
  // when it begins with any listed prefix.
  if (std::binary_search(kPhpFunctions, kPhpFunctions + kPhpFunctionCount, std::string_view(key))) {
    return true;
  }
  return std::any_of(kPhpFunctionPrefixes, kPhpFunctionPrefixes + kPhpFunctionPrefixCount,
                     [&](std::string_view prefix) { return key.rfind(prefix, 0) == 0; });
}

unsigned cmsFunctionVersions(std::string_view name) {
  const std::string key = lowered(name);
  const CmsFunction* end = kCmsFunctions + kCmsFunctionCount;
  // lower_bound with `f.name < k` assumes kCmsFunctions is sorted by name; the result is that
  // entry's versions, or 0 for a name not in the table.
  const CmsFunction* it =
      std::lower_bound(kCmsFunctions, end, key,
                       [](const CmsFunction& f, const std::string& k) { return f.name < k; });
  return it != end && it->name == key ? it->versions : 0u;
}

}  // namespace tagwright::check
