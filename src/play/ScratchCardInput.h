#pragma once
// Samples the pointer once per frame while the card's input is on and turns the samples into dots
// and segments. OnScratch gives the sample's scratch position from the pointer's screen point (the
// card maps a followed object there instead), so this sampler knows nothing of the card. One hold with samples p1, p2, p3, ... stamps the dot
// p1, then the segments p1-p2, p3-p1, p3-p4, p5-p3, ...: each frame stamps from the current sample
// to an anchor that moves to the current sample every second frame.
#include <array>
#include <functional>

#include "engine/core/Math.h"

class ScratchCardInput {
 public:
  static constexpr int MaxTouchCount = 10;

  ScratchCardInput();

  std::function<engine::Vec2(engine::Vec2)> OnScratch;  // the pointer's screen point -> scratch position
  std::function<void()> OnScratchStart;
  std::function<void(engine::Vec2, engine::Vec2)> OnScratchLine;
  std::function<void(engine::Vec2)> OnScratchHole;

  std::array<engine::Vec2, MaxTouchCount> eraseStartPositions{}, eraseEndPositions{};
  engine::Vec2 erasePosition;
  std::array<bool, MaxTouchCount> isScratching{}, isStartPosition{};

  bool IsScratching() const;
  // This frame's sample: press, hold and release of the primary pointer, only while enabled.
  void Update(bool enabled);
  // Takes one sample, already a scratch position, into entry `index`.
  void TryScratch(int index, engine::Vec2 scratchPosition);
  // Raises a dot or a segment for every entry being scratched.
  void Scratch();

 private:
  engine::Vec2 SamplePosition() const;
};
