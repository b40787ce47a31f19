// Storage that hands out runs of items which never move: runs are copied
// into chunks, and a chunk is never grown or copied, so views of earlier
// runs stay valid while later ones are added. clear() keeps the chunks for
// the next use.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "reader/list_view.h"

namespace tagwright::reader {

template <typename T>
class ChunkPool {
 public:
  // Copies items[0, count) into the pool; the view stays valid until clear().
  ListView<T> append(const T* items, std::size_t count) {
    if (count == 0) return {};
    T* room = allocate(count);
    std::copy(items, items + count, room);
    return ListView<T>(room, count);
  }

  // Room for `count` items in a row, valid until clear().
  T* allocate(std::size_t count) {
    if (current_ < chunks_.size() && chunks_[current_].capacity - used_ >= count) {
      T* room = chunks_[current_].items.get() + used_;
      used_ += count;
      return room;
    }
    // The next chunk: the first one on a fresh pool, else the one after the
    // current (a kept one when it is large enough).
    if (current_ < chunks_.size() && used_ > 0) ++current_;
    // Most texts read are short (a list's inner text), so the first chunk is
    // small and each next one twice the last, up to kChunkItems: a pool
    // costs what its text needs, not a whole chunk made and zeroed.
    const std::size_t grown =
        chunks_.empty() ? kFirstItems : std::min(kChunkItems, chunks_.back().capacity * 2);
    const std::size_t capacity = std::max(grown, count);
    if (current_ == chunks_.size()) {
      chunks_.push_back({std::unique_ptr<T[]>(new T[capacity]), capacity});
    } else if (chunks_[current_].capacity < count) {
      chunks_[current_] = {std::unique_ptr<T[]>(new T[capacity]), capacity};
    }
    used_ = count;
    return chunks_[current_].items.get();
  }

  // Returns the last `count` items of the latest allocate() to the pool.
  void giveBack(std::size_t count) { used_ -= std::min(count, used_); }

  // Forgets every run; the chunks are kept for later runs.
  void clear() {
    current_ = 0;
    used_ = 0;
  }

 private:
  // About this many bytes a chunk; a longer run gets a chunk of its own size.
  static constexpr std::size_t kChunkBytes = 64 * 1024;
  static constexpr std::size_t kChunkItems = std::max<std::size_t>(1, kChunkBytes / sizeof(T));
  static constexpr std::size_t kFirstItems = std::max<std::size_t>(1, 1024 / sizeof(T));

  struct Chunk {
    std::unique_ptr<T[]> items;
    std::size_t capacity = 0;
  };

  std::vector<Chunk> chunks_;
  std::size_t current_ = 0;  // the chunk being filled
  std::size_t used_ = 0;     // items used in it
};

}  // namespace tagwright::reader
