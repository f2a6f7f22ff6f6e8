/*
 * Sends pointer and touch events to a World's InputSystem and reads them back through the static
 * Input functions. Each test sends its events between frames, calls Step, then checks what that
 * one frame shows. Button down and up are edges that last a single frame, while the held state
 * lasts from press to release.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using namespace engine;

TEST(Input, DownHeldUpAcrossFrames) {
  World w;
  auto& in = w.GetSystem<InputSystem>();
  in.PointerDown({100, 200});
  w.Step(1 / 60.f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // With no new event, the press edge is gone but the button is still held, and the touch goes
  // from Began to Stationary.
  w.Step(1 / 60.f);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  in.PointerMove({110, 200});
  w.Step(1 / 60.f);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 10);
  // The touch can still be read in the frame of its release, as Ended, and is dropped one frame
  // later.
  in.PointerUp({110, 200});
  w.Step(1 / 60.f);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  w.Step(1 / 60.f);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST(Input, PressAndReleaseBetweenTwoFramesAreBothSeen) {
  World w;
  auto& in = w.GetSystem<InputSystem>();
  in.PointerDown({1, 1});
  in.PointerUp({1, 1});
  w.Step(1 / 60.f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  w.Step(1 / 60.f);
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST(Input, MultiTouchOffSeesOnlyTheFirstFinger) {
  World w;
  auto& in = w.GetSystem<InputSystem>();
  in.touchSupported = true;
  in.multiTouchEnabled = false;
  in.TouchEvent(0, {1, 1}, TouchPhase::Began);
  in.TouchEvent(1, {5, 5}, TouchPhase::Began);
  w.Step(1 / 60.f);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
}
