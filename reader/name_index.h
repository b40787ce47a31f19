// Short names (closers' names, at most kMaxNameLength bytes) to small
// numbers, by open addressing. The reader fills one anew for every text it
// reads, so clearing costs only the slots used and, once grown, nothing is
// allocated; a name is hashed a word at a time rather than byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tagwright::reader {

class NameIndex {
 public:
  static constexpr std::uint32_t kAbsent = 0xFFFFFFFFu;

  // Forgets every name, keeping the room.
  void clear();
  bool empty() const { return used_.empty(); }

  // The number of `name`: the one it was given when first inserted, or
  // `number` for a name not met before, which it is given now. `name` must
  // not be empty, and its bytes must outlive the index's use of it.
  std::uint32_t insert(std::string_view name, std::uint32_t number);

  // The number of `name`, kAbsent when it was never inserted.
  std::uint32_t find(std::string_view name) const;

 private:
  struct Slot {
    const char* data = nullptr;
    std::uint32_t size = 0;
    std::uint32_t number = kAbsent;  // kAbsent: the slot is free
  };

  static std::uint64_t hash(std::string_view name);
  // The slot of `name`, or the free slot where the probe for it stops.
  std::size_t probe(std::string_view name, std::uint64_t hashed) const;
  void grow();

  std::vector<Slot> slots_;          // a power of two in size, at most half full
  std::vector<std::uint32_t> used_;  // the slots filled, to clear them
};

}  // namespace tagwright::reader
