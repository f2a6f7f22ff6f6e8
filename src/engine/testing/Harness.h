#pragma once
// Headless test driver: owns a world, builds scenes from object files, steps frames at a fixed
// 1/60 s and drives the primary pointer.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine::testing {

class Harness {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  Harness();
  ~Harness();
  World& world() { return *world_; }

  // Builds the objects of an object file at the root of the active scene.
  bool LoadObjectFile(const std::string& path);
  // Loads a scene by name through the world's scene reader.
  bool LoadScene(const std::string& name);

  void Step(int frames = 1);
  void StepSeconds(float seconds);
  // Steps until pred holds or maxSeconds of game frames pass; returns whether it held.
  bool StepUntil(const std::function<bool()>& pred, float maxSeconds = 10.0f);

  // Pointer in screen pixels (origin bottom-left); the event is seen on the next Step.
  void Press(Vec2 screen);
  void MoveTo(Vec2 screen);
  void Release();
  // Press, hold for a number of frames, release.
  void Tap(Vec2 screen, int holdFrames = 2);
  // Moves in a straight line over the frames, stepping each one.
  void Drag(Vec2 from, Vec2 to, int frames);
  // World-space variants through worldToScreen (the main camera once rendering is set up).
  void PressWorld(Vec3 p) { Press(worldToScreen(p)); }
  void MoveToWorld(Vec3 p) { MoveTo(worldToScreen(p)); }
  std::function<Vec2(Vec3)> worldToScreen;

  Object* Find(std::string_view name) const { return world_->Find(name); }
  bool LogContains(std::string_view text) const { return Log::Contains(text); }
  InputSystem& input() { return world_->GetSystem<InputSystem>(); }

 private:
  std::unique_ptr<World> world_;
  Vec2 pointer_;
};

// Default world-to-screen mapping: an orthographic camera of size 10 at the origin.
Vec2 DefaultWorldToScreen(Vec3 p);

}  // namespace engine::testing
