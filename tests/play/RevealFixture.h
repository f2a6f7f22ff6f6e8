#pragma once
// A small reveal surface in a headless world: a 100 x 100 UI rectangle scaled so one screen pixel
// is one image pixel, seen by an orthographic camera; a 4 x 4 opaque brush; mask at full quality.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "play/EraseProgress.h"
#include "play/ScratchCard.h"
#include "play/ScratchCardManager.h"

namespace reveal_test {

inline std::shared_ptr<engine::Texture> SolidTexture(int w, int h, engine::Color c) {
  return std::make_shared<engine::Texture>(w, h, c);
}

class RevealFixture : public ::testing::Test {
 protected:
  static constexpr float kPixelsPerUnit = 96;  // 1920 px over 20 world units

  void SetUp() override {
    engine::Screen::SetSize(1080, 1920);
    auto& w = h.world();
    auto* camObj = w.CreateObject("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform()->SetPosition({0, 0, -10});
    camera = camObj->AddComponent<engine::Camera>();

    surfaceObj = w.CreateObject("ImageCard", nullptr, true);
    auto* rt = surfaceObj->rectTransform();
    rt->SetSizeDelta({100, 100});
    rt->SetLocalScale({1 / kPixelsPerUnit, 1 / kPixelsPerUnit, 1});
    image = surfaceObj->AddComponent<engine::Image>();

    card = w.CreateObject("Card")->AddComponent<ScratchCard>();
    meter = w.CreateObject("EraseProgress")->AddComponent<EraseProgress>();
    meter->Card = card;
    manager = w.CreateObject("Scratch")->AddComponent<ScratchCardManager>();
    manager->Card = card;
    manager->Progress = meter;
    manager->ImageCard = surfaceObj;
    manager->EraseTexture = engine::Sprite::Create(SolidTexture(4, 4, engine::Color::White()));
    picture = engine::Sprite::Create(SolidTexture(100, 100, {0.2f, 0.4f, 0.6f, 1}));
    manager->ScratchSurfaceSprite = picture;
    meter->OnProgress.Add([this](float v) { progressSeen.push_back(v); });
    meter->OnCompleted.Add([this](float v) { completedSeen.push_back(v); });
  }

  // The game's order for a step: reset, build, init, restore mode, a frame for the first-frame
  // clear, then fill (the mask hides the whole picture).
  void PrepareStep(ScratchCard::Quality q = ScratchCard::Quality::High) {
    card->InputEnabled = false;
    card->Eraser.reset();
    card->Progress.reset();
    card->ScratchSurface.reset();
    card->RenderTexture.reset();
    meter->ResetProgress();
    card->RenderTextureQuality = q;
    manager->InitValue();
    card->Init();
    card->SetMode(ScratchCard::ScratchMode::Restore);
    h.Step();
    card->FillInstantly();
    h.Step();
    card->InputEnabled = true;
    progressSeen.clear();
    completedSeen.clear();
  }

  // Screen point over image pixel p (image origin at the lower left).
  static engine::Vec2 Screen(engine::Vec2 p) { return {540 + p.x - 50, 960 + p.y - 50}; }

  int Set(int x, int y) const { return card->RenderTexture->At(x, y); }
  // Texels with a value other than the fill's 255.
  int Uncovered() const {
    int n = 0;
    for (uint8_t v : card->RenderTexture->texels()) n += v != 255;
    return n;
  }

  engine::testing::Harness h;
  engine::Camera* camera = nullptr;
  engine::Object* surfaceObj = nullptr;
  engine::Image* image = nullptr;
  ScratchCard* card = nullptr;
  EraseProgress* meter = nullptr;
  ScratchCardManager* manager = nullptr;
  std::shared_ptr<engine::Sprite> picture;
  std::vector<float> progressSeen, completedSeen;
};

}  // namespace reveal_test
