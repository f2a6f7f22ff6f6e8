#pragma once
// Random choices on the engine's seedable generator: an element of a list, a percentage chance,
// a bucket of a list of percentages, an integer outside a set of exclusions.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/Time.h"

namespace VXO::Common {

class RandomMaster {
 public:
  // A uniformly chosen element of a list or array; a default value (none) when it is empty.
  template <class C> static auto RandomInList(const C& items) {
    using T = std::decay_t<decltype(items[0])>;
    if (items.size() == 0) return T{};
    return T(items[size_t(engine::Random::Range(0, int(items.size())))]);
  }
  // True when a draw uniform in 0..100 is below rate (a percentage).
  static bool RandomRate(float rate);
  // The bucket of rates (percentages laid end to end from 0) that a draw uniform in 0..100 falls
  // into; rates.size() when it lies beyond the last.
  static int32_t RandomRate(const std::vector<float>& rates);
  // The bucket of rates that the value v falls into, as above.
  static int32_t RateIndex(const std::vector<float>& rates, float v);
  // A uniform integer in start .. end - 1 that is not in excepts. When every value there is
  // excluded (or the range is empty) there is nothing to draw: logged, and start is returned.
  static int32_t RandomRangeExcept(int32_t start, int32_t end, const std::vector<int32_t>& excepts);
};

}  // namespace VXO::Common
