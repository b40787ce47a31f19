#include "export/text_diff.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace tagwright::exporting {
namespace {

// The byte offsets where the UTF-8 characters of `text` begin, and its size.
std::vector<std::size_t> characterStarts(const std::string& text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  }
  starts.push_back(text.size());
  return starts;
}

struct Characters {
  const std::string& text;
  std::vector<std::size_t> starts;
  std::size_t count() const { return starts.size() - 1; }
  std::string_view at(std::size_t i) const {
    return std::string_view(text).substr(starts[i], starts[i + 1] - starts[i]);
  }
};

}  // namespace

std::vector<Hunk> diffTexts(const std::string& before, const std::string& after,
                            std::size_t joinGap) {
  const Characters a{before, characterStarts(before)};
  const Characters b{after, characterStarts(after)};
  // Common head and tail first; the table covers only the middle.
  std::size_t head = 0;
  while (head < a.count() && head < b.count() && a.at(head) == b.at(head)) ++head;
  std::size_t tail = 0;
  while (tail < a.count() - head && tail < b.count() - head &&
         a.at(a.count() - 1 - tail) == b.at(b.count() - 1 - tail)) {
    ++tail;
  }
  const std::size_t n = a.count() - head - tail;
  const std::size_t m = b.count() - head - tail;
  // lcs[i][j]: common subsequence length of a[head+i..] and b[head+j..].
  std::vector<std::uint32_t> lcs((n + 1) * (m + 1), 0);
  auto cell = [&](std::size_t i, std::size_t j) -> std::uint32_t& { return lcs[i * (m + 1) + j]; };
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = m; j-- > 0;) {
      cell(i, j) = a.at(head + i) == b.at(head + j) ? cell(i + 1, j + 1) + 1
                                                    : std::max(cell(i + 1, j), cell(i, j + 1));
    }
  }
  // Walk the table; each run of unmatched characters becomes a hunk (in
  // character indices first).
  struct Run {
    std::size_t a0, a1, b0, b1;
  };
  std::vector<Run> runs;
  std::size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && a.at(head + i) == b.at(head + j)) {
      ++i, ++j;
      continue;
    }
    Run run{i, i, j, j};
    while ((i < n || j < m) && !(i < n && j < m && a.at(head + i) == b.at(head + j))) {
      if (j >= m || (i < n && cell(i + 1, j) >= cell(i, j + 1))) {
        ++i;
      } else {
        ++j;
      }
    }
    run.a1 = i, run.b1 = j;
    if (!runs.empty() && run.a0 - runs.back().a1 <= joinGap && run.b0 - runs.back().b1 <= joinGap) {
      runs.back().a1 = run.a1, runs.back().b1 = run.b1;
    } else {
      runs.push_back(run);
    }
  }
  // An insertion may stand at several places ("x y" into "x y y"); slide
  // each to the leftmost, so that it begins where its neighbour ends.
  std::vector<Hunk> hunks;
  std::size_t previousEnd = 0;
  for (const Run& run : runs) {
    std::size_t a0 = head + run.a0, b0 = head + run.b0, b1 = head + run.b1;
    if (run.a0 == run.a1) {
      while (a0 > previousEnd && b0 > 0 && a.at(a0 - 1) == b.at(b1 - 1)) --a0, --b0, --b1;
    }
    const std::size_t a1 = run.a0 == run.a1 ? a0 : head + run.a1;
    hunks.push_back({a.starts[a0], a.starts[a1], b.starts[b0], b.starts[b1]});
    previousEnd = a1;
  }
  return hunks;
}

}  // namespace tagwright::exporting
