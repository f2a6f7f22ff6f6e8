/*
 * Checks the frame clock and the random source. Time reads come from the World that last stepped,
 * with the time scale applied to deltaTime but not to unscaledDeltaTime.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

TEST(Time, ScaledAndRealTimeAndFixedSteps) {
  World w;
  w.SetTimeScale(0.5f);
  w.Step(0.1f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
  EXPECT_EQ(Time::frameCount(), 1);
  EXPECT_EQ(w.fixedStepsThisFrame(), 2);  // 0.05 s of game time at 0.02 s a step, remainder kept
  w.Step(0.02f);
  EXPECT_EQ(w.fixedStepsThisFrame(), 1);  // 0.01 + 0.01
  w.Step(10.0f);                          // a stall is capped
  EXPECT_LE(Time::unscaledDeltaTime(), World::kMaxDeltaTime);
}

TEST(Random, ValuesStayInRangeAndSeedRepeats) {
  Random::Seed(42);
  std::vector<int> first;
  for (int i = 0; i < 1000; ++i) {
    float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    int n = Random::Range(3, 7);
    ASSERT_GE(n, 3);
    ASSERT_LT(n, 7);
    first.push_back(n);
  }
  // The upper bound is normally left out, but an empty range gives back its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
  Random::Seed(42);
  for (int i = 0; i < 1000; ++i) {
    // Both calls draw from one sequence, so this unused draw must be repeated to keep the integers
    // in step with the first pass.
    Random::value();
    ASSERT_EQ(Random::Range(3, 7), first[size_t(i)]);
  }
}
