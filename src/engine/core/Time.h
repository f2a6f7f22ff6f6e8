#pragma once
// Frame time of the running world and the engine's seedable random numbers.
#include <cstdint>

namespace engine {

class Time {
 public:
  static float deltaTime();           // scaled, this frame
  static float unscaledDeltaTime();   // real, this frame
  static float time();                // scaled seconds since the world started
  static float unscaledTime();        // real seconds since the world started
  static float realtimeSinceStartup() { return unscaledTime(); }
  static float timeScale();
  static void SetTimeScale(float s);
  static float fixedDeltaTime() { return 0.02f; }
  static int64_t frameCount();
};

class Random {
 public:
  static void Seed(uint64_t seed);
  // Uniform in [0, 1], both ends included.
  static float value();
  // Uniform float in [min, max], both ends included.
  static float Range(float min, float max);
  // Uniform integer in [min, max), max excluded; min when the range is empty.
  static int Range(int min, int max);
};

}  // namespace engine
