#pragma once
// Shared by the drawing tests: a small screen, a main camera, solid-colour sprites and a pixel probe.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/Harness.h"

namespace engine::test {

// 180 x 320 pixels: 16 pixels per world unit with the camera at size 10.
class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(180, 320);
    Object* cam = h.world().CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    camera->backgroundColor = Color::Black();
    render = &h.world().GetSystem<RenderSystem>();
  }
  void TearDown() override { Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight); }

  static std::shared_ptr<Sprite> Solid(int w, int hgt, Color c, float ppu = 16) {
    return Sprite::Create(std::make_shared<Texture>(w, hgt, c), {0.5f, 0.5f}, ppu);
  }
  // Pixel at (x, y) with y counted from the bottom, as screen points are.
  static Color At(const PixelImage& img, int x, int y) {
    const uint8_t* p = &img.rgba[(size_t(img.height - 1 - y) * size_t(img.width) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }
  static bool Near(Color a, Color b, float tol = 0.05f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
  }
  PixelImage Frame() {
    h.Step();
    return render->Capture();
  }

  testing::Harness h;
  Camera* camera = nullptr;
  RenderSystem* render = nullptr;
};

}  // namespace engine::test

// Prints colours in failure messages.
namespace engine {
inline std::ostream& operator<<(std::ostream& o, const Color& c) {
  return o << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
}  // namespace engine
