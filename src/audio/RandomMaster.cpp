/*
 * Turns draws from engine::Random into percentage hits, bucket indices and integers with
 * exclusions; RateIndex does the mapping without a draw, so equal input gives equal output.
 */
#include "audio/RandomMaster.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"

namespace VXO::Common {

bool RandomMaster::RandomRate(float rate) { return engine::Random::Range(0.0f, 100.0f) < rate; }

int32_t RandomMaster::RandomRate(const std::vector<float>& rates) {
  return RateIndex(rates, engine::Random::Range(0.0f, 100.0f));
}

int32_t RandomMaster::RateIndex(const std::vector<float>& rates, float v) {
  float low = 0;
  for (size_t i = 0; i < rates.size(); ++i) {
    // The upper edge belongs to the next bucket: rates {20, 30} send 20 to index 1 and 50 to 2.
    float high = low + rates[i];
    if (low <= v && v < high) return int32_t(i);
    low = high;
  }
  return int32_t(rates.size());
}

int32_t RandomMaster::RandomRangeExcept(int32_t start, int32_t end, const std::vector<int32_t>& excepts) {
  // Drawing until a value is allowed would never end when none is.
  std::set<int32_t> inRange;
  // The set drops duplicates and outsiders, which would make the range look fuller than it is.
  for (int32_t e : excepts)
    if (e >= start && e < end) inRange.insert(e);
  // Subtracted in 64 bits, as end - start can overflow int32_t.
  if (end <= start || int64_t(inRange.size()) >= int64_t(end) - int64_t(start)) {
    engine::Log::Errorf("RandomRangeExcept: every value from {} to {} is excluded", start, end - 1);
    return start;
  }
  for (;;) {
    int32_t v = engine::Random::Range(start, end);
    if (!inRange.contains(v)) return v;
  }
}

}  // namespace VXO::Common
