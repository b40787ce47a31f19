#include "check/apply_fixes.h"

#include <algorithm>

namespace tagwright::check {

std::vector<Edit> fixEdits(std::string_view text, const std::vector<Finding>& findings,
                           bool suggestions, std::size_t* applied) {
  std::vector<Edit> edits;
  std::size_t count = 0;
  for (const Finding& finding : findings) {
    const auto fix = std::find_if(finding.fixes.begin(), finding.fixes.end(),
                                  [&](const Fix& f) { return f.safe || suggestions; });
    if (fix == finding.fixes.end() || fix->edits.empty()) continue;
    // Whole or not at all: a fix is taken when none of its edits touches one
    // taken before (two insertions at one place count as touching).
    const bool clashes = std::any_of(fix->edits.begin(), fix->edits.end(), [&](const Edit& e) {
      if (e.end > text.size() || e.start > e.end) return true;
      return std::any_of(edits.begin(), edits.end(), [&](const Edit& taken) {
        return (e.start < taken.end && taken.start < e.end) || e.start == taken.start;
      });
    });
    if (clashes) continue;
    edits.insert(edits.end(), fix->edits.begin(), fix->edits.end());
    ++count;
  }
  std::sort(edits.begin(), edits.end(),
            [](const Edit& a, const Edit& b) { return a.start < b.start; });
  if (applied != nullptr) *applied = count;
  return edits;
}

std::string applyEdits(std::string_view text, const std::vector<Edit>& edits) {
  std::string out;
  out.reserve(text.size() + 16 * edits.size());
  std::size_t at = 0;
  for (const Edit& e : edits) {
    out.append(text.data() + at, e.start - at);
    out += e.text;
    at = e.end;
  }
  out.append(text.data() + at, text.size() - at);
  return out;
}

std::string applyFixes(std::string_view text, const std::vector<Finding>& findings,
                       bool suggestions, std::size_t* applied) {
  return applyEdits(text, fixEdits(text, findings, suggestions, applied));
}

}  // namespace tagwright::check
