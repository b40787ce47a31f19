/*
 * Maps names to numbers by open addressing with linear probing. insert grows the table before it
 * would become more than half full, so a probe always meets a free slot and stops. grow rehashes
 * every filled slot into a table twice the size. Slots hold pointers to the callers' bytes.
 */
#include "reader/name_index.h"

#include <cstring>

namespace tagwright::reader {

namespace {

constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ull;

}  // namespace

void NameIndex::clear() {
  // Only the slots listed in used_ are reset, so clearing costs one step per name and slots_ keeps
  // its size.
  for (const std::uint32_t k : used_) slots_[k] = Slot();
  used_.clear();
}

std::uint64_t NameIndex::hash(std::string_view name) {
  // The tail word is padded with zero bytes, so the length seed keeps "a" and "a\0" apart.
  std::uint64_t h = name.size() * kMix;
  std::size_t i = 0;
  for (; name.size() - i >= 8; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, name.data() + i, 8);
    h = (h ^ word) * kMix;
    h ^= h >> 29;
  }
  if (i < name.size()) {
    // The last bytes, as one word, without reading past the name.
    std::uint64_t word = 0;
    for (std::size_t k = 0; i + k < name.size(); ++k) {
      word |= static_cast<std::uint64_t>(static_cast<unsigned char>(name[i + k])) << (8 * k);
    }
    h = (h ^ word) * kMix;
    h ^= h >> 29;
  }
  return h;
}

std::size_t NameIndex::probe(std::string_view name, std::uint64_t hashed) const {
  const std::size_t mask = slots_.size() - 1;
  // The high bits of the product are the best mixed.
  for (std::size_t k = static_cast<std::size_t>(hashed >> 32) & mask;; k = (k + 1) & mask) {
    const Slot& slot = slots_[k];
    if (slot.number == kAbsent) return k;
    if (slot.size == name.size() && std::memcmp(slot.data, name.data(), name.size()) == 0) {
      return k;
    }
  }
}

std::uint32_t NameIndex::insert(std::string_view name, std::uint32_t number) {
  // With 64 slots, the 33rd name makes 66 > 64 and doubles the table to 128 first.
  if (2 * (used_.size() + 1) > slots_.size()) grow();
  const std::size_t k = probe(name, hash(name));
  Slot& slot = slots_[k];
  if (slot.number != kAbsent) return slot.number;
  slot = {name.data(), static_cast<std::uint32_t>(name.size()), number};
  used_.push_back(static_cast<std::uint32_t>(k));
  return number;
}

std::uint32_t NameIndex::find(std::string_view name) const {
  // A never-grown index has no slots, and probe's mask would then be meaningless.
  if (used_.empty()) return kAbsent;
  return slots_[probe(name, hash(name))].number;
}

void NameIndex::grow() {
  std::vector<Slot> old(slots_.empty() ? 64 : 2 * slots_.size());
  old.swap(slots_);
  std::vector<std::uint32_t> filled;
  filled.swap(used_);
  used_.reserve(filled.size());
  for (const std::uint32_t k : filled) {
    const Slot& slot = old[k];
    const std::string_view name(slot.data, slot.size);
    const std::size_t at = probe(name, hash(name));
    slots_[at] = slot;
    used_.push_back(static_cast<std::uint32_t>(at));
  }
}

}  // namespace tagwright::reader
