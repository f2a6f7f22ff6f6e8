#pragma once
// A headless world with a main camera and the real "Tutorial Canvas" and "Tutorial setting" from
// the baked resources; the presenter is made on first use as the game makes it.
#include <gtest/gtest.h>

#include <memory>

#include "../support/GlobalsGuard.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/testing/Harness.h"
#include "tutorial/SkeletonAnimController.h"
#include "tutorial/TutorialManager.h"

class TutorialFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Paths::SetAssetsRoot(TRACETINT_BINARY_DIR "/assets");
    engine::Screen::SetSize(540, 960);
    auto* cam = h.world().CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>();
    h.Step();
    tut = VXO::Tutorial::TutorialManager::Instance();
    ASSERT_NE(tut, nullptr) << "the tutorial resources are not baked in " << TRACETINT_BINARY_DIR;
  }

  // Cached sprites must go before the program's statics do: the software blitter's picture cache
  // is gone by then, and a texture dying after it reaches into it.
  void TearDown() override {
    tut = nullptr;
    world.reset();
    test_support::GlobalsGuard::ForgetProcess();
  }

  bool HandShown() const { return tut->pointerTrans->gameObject()->activeSelf(); }
  engine::Vec3 Hand() const { return tut->pointerTrans->position(); }
  // A finger touching down for one frame and lifting on the next.
  void Touch() {
    h.input().TouchEvent(1, {100, 100}, engine::TouchPhase::Began);
    h.Step();
    h.input().TouchEvent(1, {100, 100}, engine::TouchPhase::Ended);
    h.Step();
  }
  // Seconds until the hand shows (or -1 within the limit).
  float SecondsUntilShown(float limit = 12) {
    float t0 = engine::Time::unscaledTime();
    if (!h.StepUntil([&] { return HandShown(); }, limit)) return -1;
    return engine::Time::unscaledTime() - t0;
  }

  test_support::GlobalsGuard globals_;
  std::unique_ptr<engine::testing::Harness> world = std::make_unique<engine::testing::Harness>();
  engine::testing::Harness& h = *world;
  VXO::Tutorial::TutorialManager* tut = nullptr;
};
