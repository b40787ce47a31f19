// A read-only view of items stored one after another elsewhere (in a
// ChunkPool of the read result): what a tag's attribute table and a block's
// [field:] tags are.
#pragma once

#include <cstddef>

namespace tagwright::reader {

template <typename T>
class ListView {
 public:
  ListView() = default;
  ListView(const T* items, std::size_t size) : items_(items), size_(size) {}

  const T* begin() const { return items_; }
  const T* end() const { return items_ + size_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T& operator[](std::size_t i) const { return items_[i]; }
  const T& front() const { return items_[0]; }
  const T& back() const { return items_[size_ - 1]; }

 private:
  const T* items_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace tagwright::reader
