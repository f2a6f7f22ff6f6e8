/*
 * Drives a world frame by frame and feeds it pointer input. The stepping helpers all go through
 * Step, which lets the asset loader catch up before it advances the world by kFrame. The pointer
 * helpers share a remembered position, and Tap and Drag mix events with steps so that frames pass
 * between them.
 */
#include "engine/testing/Harness.h"

#include "engine/assets/AssetLoader.h"
#include "engine/reflect/ObjectFile.h"
#include "engine/render/Camera.h"

namespace engine::testing {

Vec2 DefaultWorldToScreen(Vec3 p) {
  const float h = float(Screen::height()), w = float(Screen::width());
  // At a height of 1000 pixels one unit covers 50 pixels, so x = 1 lands 50 pixels right of the
  // centre.
  const float unitsPerPixel = 20.0f / h;
  return {w * 0.5f + p.x / unitsPerPixel, h * 0.5f + p.y / unitsPerPixel};
}

Harness::Harness()
    : worldToScreen([](Vec3 p) {
        // Through the main camera once the scene has one.
        if (Camera* cam = Camera::main()) return cam->WorldToScreenPoint(p).xy();
        return DefaultWorldToScreen(p);
      }),
      world_(std::make_unique<World>()) {
  world_->GetSystem<InputSystem>();
}

Harness::~Harness() = default;

bool Harness::LoadObjectFile(const std::string& path) { return ObjectFile::LoadFile(*world_, path).ok; }

bool Harness::LoadScene(const std::string& name) { return world_->LoadScene(name); }

void Harness::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    if (AssetLoader* loader = world_->FindSystem<AssetLoader>()) loader->WaitForReads();
    world_->Step(kFrame);
  }
}

void Harness::StepSeconds(float seconds) {
  // Rounds to the nearest frame, so 0.5 s is 30 frames; a time that rounds to none still steps
  // once.
  int frames = int(seconds / kFrame + 0.5f);
  Step(frames < 1 ? 1 : frames);
}

bool Harness::StepUntil(const std::function<bool()>& pred, float maxSeconds) {
  int frames = int(maxSeconds / kFrame + 0.5f);
  for (int i = 0; i < frames; ++i) {
    // Testing before the step means a condition that already holds costs no frames. The call after
    // the loop covers the last step.
    if (pred()) return true;
    Step();
  }
  return pred();
}

void Harness::Press(Vec2 screen) {
  pointer_ = screen;
  input().PointerDown(screen);
}

void Harness::MoveTo(Vec2 screen) {
  pointer_ = screen;
  input().PointerMove(screen);
}

// The pointer goes up where the last Press or MoveTo left it.
void Harness::Release() { input().PointerUp(pointer_); }

void Harness::Tap(Vec2 screen, int holdFrames) {
  Press(screen);
  Step(holdFrames);
  Release();
  Step();
}

void Harness::Drag(Vec2 from, Vec2 to, int frames) {
  if (frames < 1) frames = 1;
  // Counting from 1 skips the start point and ends on the target: 0 to 100 over 4 frames sends 25,
  // 50, 75, 100. No press or release is sent, so the caller adds them.
  for (int i = 1; i <= frames; ++i) {
    MoveTo(Vec2::Lerp(from, to, float(i) / float(frames)));
    Step();
  }
}

}  // namespace engine::testing
