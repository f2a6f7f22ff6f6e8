// A headless software frame at 1080 x 1920: a full-screen background, 200 UI images with an
// alpha sprite (drawn at 120 of its 128 pixels, 90 % opaque) and 20 text labels on an overlay
// canvas. Steady: nothing changes between frames. Animated: every image changes size each frame
// (twenty different sizes), so no prepared picture from the last frame can be reused. Rotated
// picture: the steady frame under a turned level picture.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {
using namespace engine;

std::shared_ptr<Sprite> RoundSprite() {
  const int n = 128;
  std::vector<uint8_t> px(size_t(n) * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      uint8_t* p = &px[(size_t(y) * n + size_t(x)) * 4];
      float dx = x - n / 2.0f, dy = y - n / 2.0f;
      p[0] = uint8_t(x * 2);
      p[1] = uint8_t(y * 2);
      p[2] = 200;
      p[3] = dx * dx + dy * dy < (n / 2.0f) * (n / 2.0f) ? 255 : 0;
    }
  return Sprite::Create(std::make_shared<Texture>(n, n, std::move(px)));
}

std::vector<Image*> BuildScene(World& w) {
  Object* cam = w.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->SetPosition({0, 0, -10});
  cam->AddComponent<Camera>();
  Object* root = w.CreateObject("Canvas", nullptr, true);
  root->AddComponent<Canvas>();
  Object* bg = w.CreateObject("Background", root->transform(), true);
  bg->rectTransform()->SetAnchors({0, 0}, {1, 1});
  bg->rectTransform()->SetSizeDelta({0, 0});
  bg->AddComponent<Image>()->color = {0.95f, 0.9f, 0.8f, 1};
  auto sprite = RoundSprite();
  std::vector<Image*> images;
  for (int i = 0; i < 200; ++i) {
    Object* o = w.CreateObject("Image", root->transform(), true);
    o->rectTransform()->SetSizeDelta({120, 120});
    o->rectTransform()->SetAnchoredPosition({-480.0f + float(i % 10) * 106, -900.0f + float(i / 10) * 90});
    auto* img = o->AddComponent<Image>();
    img->sprite = sprite;
    img->color = {1, 1, 1, 0.9f};
    images.push_back(img);
  }
  for (int i = 0; i < 20; ++i) {
    Object* o = w.CreateObject("Label", root->transform(), true);
    o->rectTransform()->SetSizeDelta({500, 80});
    o->rectTransform()->SetAnchoredPosition({i % 2 ? 260.0f : -260.0f, -900.0f + float(i / 2) * 180});
    auto* t = o->AddComponent<Text>();
    t->text = fmt::format("Level {}", i + 1);
    t->fontSize = 60;
    t->color = {0.1f, 0.2f, 0.5f, 1};
  }
  return images;
}

void Report(benchmark::State& state, const char* what) {
  double ms = state.iterations() ? 1000.0 * double(state.counters["seconds"]) / double(state.iterations()) : 0;
  state.counters.erase("seconds");
  state.counters["ms_per_frame"] = ms;
  state.SetLabel(what);
}

// Times the drawing of each frame only; `change` moves the scene between frames, off the clock.
template <class Change>
void TimeFrames(benchmark::State& state, RenderSystem& render, const char* what, Change change) {
  double seconds = 0;
  for (auto _ : state) {
    change();
    auto t0 = std::chrono::steady_clock::now();
    render.RenderFrame();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["seconds"] = seconds;
  Report(state, what);
}

void BM_RenderFrameSteady(benchmark::State& state) {
  Screen::SetSize(1080, 1920);
  World w;
  BuildScene(w);
  auto& render = w.GetSystem<RenderSystem>();
  render.RenderFrame();  // builds the text pictures once
  TimeFrames(state, render, "steady", [] {});
}
BENCHMARK(BM_RenderFrameSteady)->Unit(benchmark::kMillisecond);

void BM_RenderFrameAnimated(benchmark::State& state) {
  Screen::SetSize(1080, 1920);
  World w;
  auto images = BuildScene(w);
  auto& render = w.GetSystem<RenderSystem>();
  render.RenderFrame();
  int frame = 0;
  TimeFrames(state, render, "animated", [&] {
    ++frame;
    for (size_t i = 0; i < images.size(); ++i) {
      float s = 110.0f + float((frame + int(i)) % 20);
      images[i]->rectTransform()->SetSizeDelta({s, s});
    }
  });
}
BENCHMARK(BM_RenderFrameAnimated)->Unit(benchmark::kMillisecond);

// A level picture (832 pixels, mostly opaque) turned a little and drawn 780 pixels wide, as the
// zoom and the completion card show it: the textured-triangle path rather than the upright blit.
void BM_RenderFrameRotatedPicture(benchmark::State& state) {
  Screen::SetSize(1080, 1920);
  World w;
  BuildScene(w);
  Object* root = w.CreateObject("Picture Canvas", nullptr, true);
  root->AddComponent<Canvas>();
  Object* o = w.CreateObject("Picture", root->transform(), true);
  o->rectTransform()->SetSizeDelta({780, 780});
  o->transform()->SetEulerAngles({0, 0, 3});
  o->AddComponent<Image>()->sprite = Sprite::Create(std::make_shared<Texture>(832, 832, Color{0.9f, 0.5f, 0.2f, 1}));
  auto& render = w.GetSystem<RenderSystem>();
  render.RenderFrame();
  TimeFrames(state, render, "rotated picture", [] {});
}
BENCHMARK(BM_RenderFrameRotatedPicture)->Unit(benchmark::kMillisecond);

// A layer of a level picture: opaque paper, or a shape of radius r (an outline ring when thin).
std::shared_ptr<Texture> Layer(int n, float r, bool thin, uint8_t shade) {
  std::vector<uint8_t> px(size_t(n) * size_t(n) * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      uint8_t* p = &px[(size_t(y) * size_t(n) + size_t(x)) * 4];
      const float d = std::hypot(float(x) - n / 2.0f, float(y) - n / 2.0f);
      const bool in = r <= 0 || (thin ? std::fabs(d - r) < 6 : d < r);
      p[0] = shade, p[1] = uint8_t(x / 4), p[2] = uint8_t(y / 4), p[3] = in ? 255 : 0;
    }
  return std::make_shared<Texture>(n, n, std::move(px));
}

void BM_RenderFrameTurnedPictureShrinking(benchmark::State& state) {
  Screen::SetSize(1080, 1920);
  World w;
  BuildScene(w);
  Object* root = w.CreateObject("Picture Canvas", nullptr, true);
  root->AddComponent<Canvas>();
  Object* picture = w.CreateObject("Picture", root->transform(), true);
  picture->transform()->SetEulerAngles({0, 0, 6});
  const struct {
    float r;
    bool thin;
  } layers[] = {{0, false}, {380, false}, {250, false}, {150, false}, {390, true}, {250, true}};
  for (const auto& l : layers) {
    Object* o = w.CreateObject("Layer", picture->transform(), true);
    o->rectTransform()->SetSizeDelta({1000, 1000});
    o->AddComponent<Image>()->sprite = Sprite::Create(Layer(812, l.r, l.thin, uint8_t(40 + l.r / 2)));
  }
  auto& render = w.GetSystem<RenderSystem>();
  render.RenderFrame();
  int frame = 0;
  TimeFrames(state, render, "turned picture shrinking", [&] {
    const float s = 1.0f - 0.6f * float(frame++ % 60) / 60;
    picture->transform()->SetLocalScale({s, s, 1});
  });
}
BENCHMARK(BM_RenderFrameTurnedPictureShrinking)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
