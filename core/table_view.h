// A read-only view of a constant table: what the table functions return, so
// callers can loop over a table without knowing where it lives.
#pragma once

#include <cstddef>
#include <iterator>

namespace tagwright {

template <typename Row>
class TableView {
 public:
  constexpr TableView(const Row* first, const Row* last) : first_(first), last_(last) {}
  template <std::size_t N>
  constexpr TableView(const Row (&rows)[N]) : first_(rows), last_(rows + N) {}

  constexpr const Row* begin() const { return first_; }
  constexpr const Row* end() const { return last_; }
  constexpr std::size_t size() const { return static_cast<std::size_t>(last_ - first_); }

 private:
  const Row* first_;
  const Row* last_;
};

}  // namespace tagwright
