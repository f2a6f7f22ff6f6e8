#pragma once
// A careless player for soak runs: seeded random presses, drags and releases at random times,
// anywhere on the screen (now and then past its edges, as a mouse dragged out of the window is)
// and on every button it can see, the least pressed first. It drives the pointer only; the UI is
// read only to find where its buttons are. Same seed, same run.
//
// It acts once per frame, after the frame (a PostFrame hook), so what it feeds is seen by the next
// frame exactly as the platform's events would be.
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace tracetint {

class Monkey {
 public:
  struct Counts {
    long long frames = 0, presses = 0, releases = 0, buttonPresses = 0, sameFrameTaps = 0, offScreen = 0;
  };

  Monkey(engine::World& world, uint64_t seed);
  ~Monkey();
  Monkey(const Monkey&) = delete;
  Monkey& operator=(const Monkey&) = delete;

  const Counts& counts() const { return counts_; }
  // Presses per button (the pressed object's name), over the run.
  const std::map<std::string, int>& buttonsPressed() const { return buttonsPressed_; }
  // One line: frames, presses, releases, presses on buttons and how many distinct buttons.
  std::string Summary() const;

  struct Button {
    std::string name;
    engine::Vec2 centre;  // screen pixels, origin bottom-left
  };
  // The buttons that take the pointer now: visible, ray-cast graphics under a pointer relay.
  std::vector<Button> VisibleButtons() const;

 private:
  void OnFrameEnd();
  void StartGesture();
  engine::Vec2 RandomPoint(bool mayLeaveScreen);
  int RandomInt(int lo, int hi);
  bool Chance(double p);
  void Press(engine::Vec2 p);
  void MoveTo(engine::Vec2 p);
  void Release();

  engine::World& world_;
  engine::World::HookId hook_ = 0;
  std::mt19937_64 rng_;
  Counts counts_;
  std::map<std::string, int> buttonsPressed_;

  // The gesture under way: wait, then press at from, move towards to over holdFrames, release.
  int waitFrames_ = 0;
  int holdFrames_ = 0, heldFor_ = 0;
  bool held_ = false;
  engine::Vec2 from_, to_, pointer_;
};

}  // namespace tracetint
