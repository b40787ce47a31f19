#include "check/apply_fixes.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <map>

namespace tagwright::check {

std::vector<Edit> fixEdits(std::string_view text, const std::vector<Finding>& findings,
                           bool suggestions, std::size_t* applied) {
  std::vector<Edit> edits;
  // The ranges taken so far, by start (no two share one), for a look-up in
  // log time: a file with a fault on every line has as many fixes as lines.
  std::map<std::size_t, std::size_t> taken;
  const auto clashes = [&](const Edit& e) {
    if (e.end > text.size() || e.start > e.end) return true;
    const auto after = taken.upper_bound(e.start);
    if (after != taken.end() && after->first < e.end) return true;
    if (after == taken.begin()) return false;
    const auto before = std::prev(after);
    // Two insertions at one place count as touching.
    return before->first == e.start || e.start < before->second;
  };
  std::size_t count = 0;
  for (const Finding& finding : findings) {
    const auto fix = std::find_if(finding.fixes.begin(), finding.fixes.end(),
                                  [&](const Fix& f) { return f.safe || suggestions; });
    if (fix == finding.fixes.end() || fix->edits.empty()) continue;
    // Whole or not at all: a fix is taken when none of its edits touches one
    // taken before.
    if (std::any_of(fix->edits.begin(), fix->edits.end(), clashes)) continue;
    for (const Edit& e : fix->edits) {
      std::size_t& end = taken[e.start];
      end = std::max(end, e.end);
    }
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

std::vector<Edit> composeEdits(std::string_view text, const std::vector<Edit>& earlier,
                               const std::vector<Edit>& later) {
  // Where each earlier edit's text lies in the intermediate text.
  const auto growth = [](const Edit& e) {
    return static_cast<std::ptrdiff_t>(e.text.size()) -
           static_cast<std::ptrdiff_t>(e.end - e.start);
  };
  std::vector<std::size_t> placed;
  placed.reserve(earlier.size());
  std::ptrdiff_t shift = 0;  // intermediate offset minus the text's, so far
  for (const Edit& e : earlier) {
    placed.push_back(static_cast<std::size_t>(static_cast<std::ptrdiff_t>(e.start) + shift));
    shift += growth(e);
  }
  // An intermediate offset as an offset of `text`. Inside an earlier edit's
  // text it widens to that edit: its start for a start, its end for an end.
  const auto origin = [&](std::size_t at, bool isStart) {
    const auto next = std::upper_bound(placed.begin(), placed.end(), at);
    if (next == placed.begin()) return at;
    const std::size_t i = static_cast<std::size_t>(next - placed.begin()) - 1;
    const Edit& e = earlier[i];
    const std::size_t textEnd = placed[i] + e.text.size();
    if (at < textEnd) return isStart || at == placed[i] ? e.start : e.end;
    return e.end + (at - textEnd);
  };
  // Each edit of either list as a range of `text` with the change in length
  // it makes; ranges that overlap or touch are merged.
  struct Span {
    std::size_t start;
    std::size_t end;
    std::ptrdiff_t growth;
  };
  std::vector<Span> spans;
  spans.reserve(earlier.size() + later.size());
  for (const Edit& e : earlier) spans.push_back({e.start, e.end, growth(e)});
  for (const Edit& e : later)
    spans.push_back({origin(e.start, true), origin(e.end, false), growth(e)});
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
    return a.start != b.start ? a.start < b.start : a.end < b.end;
  });
  std::vector<Span> merged;
  for (const Span& s : spans) {
    if (!merged.empty() && s.start <= merged.back().end) {
      merged.back().end = std::max(merged.back().end, s.end);
      merged.back().growth += s.growth;
    } else {
      merged.push_back(s);
    }
  }
  // Each merged range takes its bytes from the final text.
  const std::string final = applyEdits(applyEdits(text, earlier), later);
  std::vector<Edit> edits;
  edits.reserve(merged.size());
  std::ptrdiff_t moved = 0;  // final offset minus the text's, before this range
  for (const Span& s : merged) {
    const std::size_t from = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(s.start) + moved);
    const std::size_t length =
        static_cast<std::size_t>(static_cast<std::ptrdiff_t>(s.end - s.start) + s.growth);
    edits.push_back({s.start, s.end, final.substr(from, length)});
    moved += s.growth;
  }
  return edits;
}

FixedText fixInPasses(std::string_view text, std::vector<Finding> findings,
                      const std::function<std::vector<Finding>(std::string_view)>& check) {
  // Fixes that undo each other stop here.
  constexpr int kMaxPasses = 10;
  FixedText out{std::string(text), {}, std::move(findings), false};
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    const std::vector<Edit> edits = fixEdits(out.text, out.findings);
    if (edits.empty()) break;
    std::string next = applyEdits(out.text, edits);
    std::vector<Finding> again = check(next);
    if (again.size() > out.findings.size()) {
      out.passLeftOut = true;
      break;
    }
    out.edits = out.edits.empty() ? edits : composeEdits(text, out.edits, edits);
    out.text = std::move(next);
    out.findings = std::move(again);
  }
  return out;
}

std::string applyFixes(std::string_view text, const std::vector<Finding>& findings,
                       bool suggestions, std::size_t* applied) {
  return applyEdits(text, fixEdits(text, findings, suggestions, applied));
}

}  // namespace tagwright::check
