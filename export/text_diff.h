// Where two texts differ: a small character diff (longest common subsequence
// over UTF-8 characters) for texts that differ in a few places.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tagwright::exporting {

// A run of `before` (bytes [beforeBegin, beforeEnd)) that `after` replaces by
// [afterBegin, afterEnd).
struct Hunk {
  std::size_t beforeBegin, beforeEnd;
  std::size_t afterBegin, afterEnd;
};

// The hunks that turn `before` into `after`, in order. Hunks closer than
// `joinGap` equal characters are joined into one.
std::vector<Hunk> diffTexts(const std::string& before, const std::string& after,
                            std::size_t joinGap = 2);

}  // namespace tagwright::exporting
