// Applying the fixes of findings to the template they were found in.
#pragma once

#include <cstddef>
#include <functional>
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

// What making the safe fixes in passes gives.
struct FixedText {
  std::string text;               // the text after the passes kept
  std::vector<Edit> edits;        // every pass kept, as edits of the first text
  std::vector<Finding> findings;  // the findings of `text`
  bool passLeftOut = false;       // a pass would have given more findings
};

// The safe fixes of `findings` (the findings of `text`) made pass after pass
// as linters make them: a fix can bring a fault to light (a mended closer, a
// fault inside its block) whose fix is safe in turn. `check` gives the
// findings of a text; a pass whose text would give more findings than the
// text before it is left out and ends the passes.
FixedText fixInPasses(std::string_view text, std::vector<Finding> findings,
                      const std::function<std::vector<Finding>(std::string_view)>& check);

// `text` with `edits` (sorted, not overlapping) made.
std::string applyEdits(std::string_view text, const std::vector<Edit>& edits);

// `later` (edits of applyEdits(text, earlier)) as edits of `text` that give
// the same text in one step; both sorted, not overlapping. Edits of the two
// that touch become one, so the result is sorted and not overlapping too.
std::vector<Edit> composeEdits(std::string_view text, const std::vector<Edit>& earlier,
                               const std::vector<Edit>& later);

}  // namespace tagwright::check
