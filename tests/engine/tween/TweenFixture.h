#pragma once
// A world stepped at 1/60 s with one object to animate.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace tweentest {

constexpr float kFrame = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
 protected:
  engine::World world;
  engine::Object* obj = world.CreateObject("obj");
  engine::Transform* tr = obj->transform();

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kFrame);
  }
  float X() const { return tr->localPosition().x; }
  engine::TweenSystem& tweens() { return world.GetSystem<engine::TweenSystem>(); }

  // A caller's mistake: checked builds stop with the reason; release builds log it as an error
  // and carry on.
  static void ExpectMistake(const char* reason, const std::function<void()>& act) {
    SCOPED_TRACE(reason);
    if (engine::kChecksOn) {
      GTEST_FLAG_SET(death_test_style, "threadsafe");
      EXPECT_DEATH(act(), reason);
      return;
    }
    engine::Log::Clear();
    act();
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, reason));
  }
};

}  // namespace tweentest
