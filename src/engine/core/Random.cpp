/*
 * Draws random numbers from one shared generator with a fixed start seed.
 */
#include "engine/core/Time.h"

#include <random>

namespace engine {
namespace {
std::mt19937_64& Engine() {
  static std::mt19937_64 rng(0x7ace7172u);
  return rng;
}
}  // namespace

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

float Random::value() {
  // 2^24 + 1 evenly spaced values so that both 0 and 1 can come out.
  constexpr uint64_t kSteps = (1u << 24);
  uint64_t n = Engine()() % (kSteps + 1);
  return float(double(n) / double(kSteps));
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened to 64 bits because max - min can exceed int. Range(3, 7) has span 4, so remainders 0
  // to 3 give 3 to 6.
  uint64_t span = uint64_t(int64_t(max) - int64_t(min));
  return int(int64_t(min) + int64_t(Engine()() % span));
}

}  // namespace engine
