/*
 * Runs ENGINE_CHECK and ENGINE_ASSERT through both build modes. Guarded uses the check as a caller
 * would, with an early return as its fallback, and the tests pass it a good pointer and a null
 * one. The expected outcome follows engine::kChecksOn: death of the process when it is on, an
 * error line in engine::Log when it is off.
 */
#include "engine/core/Check.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

bool Guarded(const int* p) {
  if (!ENGINE_CHECK(p != nullptr, "Guarded: needs a value, got null (slot {})", 7)) return false;
  return true;
}

TEST(Check, HoldingConditionPassesWithoutLogging) {
  engine::Log::Clear();
  int v = 1;
  EXPECT_TRUE(Guarded(&v));
  ENGINE_ASSERT(v == 1, "never shown");
  EXPECT_TRUE(engine::Log::Lines().empty());
}

TEST(Check, ReleaseArgumentsOfAnAssertAreNotEvaluated) {
  int calls = 0;
  auto count = [&] { return ++calls > 0; };
  // The lambda counts its own calls, so calls stays 0 where the assert drops its condition. A side
  // effect the program needs must therefore not sit inside an assert.
  ENGINE_ASSERT(count(), "counted {}", calls);
  EXPECT_EQ(calls, engine::kChecksOn ? 1 : 0);
}

// A mistake stops a checked build with the caller's message; elsewhere it is logged and the
// caller's fallback runs.
TEST(CheckDeathTest, MistakeStopsCheckedBuildsAndIsLoggedWithItsFallbackElsewhere) {
  if constexpr (engine::kChecksOn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Guarded(nullptr), "check failed \\(p != nullptr\\): Guarded: needs a value, got null \\(slot 7\\)");
    EXPECT_DEATH(ENGINE_ASSERT(1 + 1 == 3, "sum {}", 2), "Check_test.cpp:[0-9]+: check failed .*: sum 2");
  } else {
    engine::Log::Clear();
    EXPECT_FALSE(Guarded(nullptr));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Guarded: needs a value, got null (slot 7)"));
  }
}

}  // namespace
