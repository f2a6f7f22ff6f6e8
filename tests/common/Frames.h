#pragma once
// A plain world stepped at 1/60 s with one host component to run routines on.
#include "engine/core/World.h"

namespace common_test {

constexpr float kDt = 1.0f / 60.0f;

struct Host : engine::Component {};

struct Frames {
  engine::World world;
  Host* host = world.CreateObject("host")->AddComponent<Host>();
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) world.Step(kDt);
  }
  void StepSeconds(float s) { Step(int(s / kDt + 0.5f)); }
};

}  // namespace common_test
