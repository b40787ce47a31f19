// Applying the fixes of findings to the template they were found in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "check/finding.h"

namespace tagwright::check {

// `text` with the first safe fix of each finding applied (with
// `suggestions`, the first fix of any kind). A fix whose edits overlap an
// edit already taken is left out whole. Bytes outside the edits are kept as
// they are. `applied` (when given) counts the fixes applied.
std::string applyFixes(std::string_view text, const std::vector<Finding>& findings,
                       bool suggestions = false, std::size_t* applied = nullptr);

// The edits applyFixes makes, sorted by start, offsets in `text`.
std::vector<Edit> fixEdits(std::string_view text, const std::vector<Finding>& findings,
                           bool suggestions = false, std::size_t* applied = nullptr);

// `text` with `edits` (sorted, not overlapping) made.
std::string applyEdits(std::string_view text, const std::vector<Edit>& edits);

// `later` (edits of applyEdits(text, earlier)) as edits of `text` that give
// the same text in one step; both sorted, not overlapping. Edits of the two
// that touch become one, so the result is sorted and not overlapping too.
std::vector<Edit> composeEdits(std::string_view text, const std::vector<Edit>& earlier,
                               const std::vector<Edit>& later);

}  // namespace tagwright::check
