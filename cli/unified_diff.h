// A unified diff of edits made to a text, as `diff -u` writes it (three lines
// of context, hunks merged when their context meets), for `check --diff`.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "charset/charset.h"
#include "check/finding.h"

namespace tagwright::cli {

// The diff between `before` and `before` with `edits` (sorted, not
// overlapping) made. Lines end at LF and keep any CR; lines are converted
// from `charset` to UTF-8. `path` names both sides ("a/PATH", "b/PATH").
// Empty when `edits` change nothing.
std::string unifiedDiff(const std::string& path, std::string_view before,
                        const std::vector<check::Edit>& edits, charset::Charset charset);

}  // namespace tagwright::cli
