#pragma once
// Draws the items of a list in random order without repeats: each cycle hands out every item once,
// and a new cycle begins when the last one is used up (its first item may equal the previous
// cycle's last).
#include <algorithm>
#include <utility>
#include <vector>

#include "audio/RandomMaster.h"
#include "engine/core/Log.h"

namespace VXO::Common {

template <class T>
class RandomNoRepeat {
 public:
  RandomNoRepeat() = default;
  explicit RandomNoRepeat(std::vector<T> items) : listRandom(items), listTemp_(std::move(items)) {}

  // The next item; a default value (none), logged, when there are no items at all.
  T Random() {
    if (listTemp_.empty()) listTemp_ = listRandom;
    if (listTemp_.empty()) {
      engine::Log::Error("RandomNoRepeat: no items to choose from");
      return T{};
    }
    T item = RandomMaster::RandomInList(listTemp_);
    listTemp_.erase(std::find(listTemp_.begin(), listTemp_.end(), item));
    return item;
  }

  // The items not yet drawn in the current cycle.
  std::vector<T>& ListTemp() { return listTemp_; }

  std::vector<T> listRandom;

 private:
  std::vector<T> listTemp_;
};

}  // namespace VXO::Common
