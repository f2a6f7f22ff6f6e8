#pragma once
// A level state machine in a headless world: the game controller (never started, so no level
// loads) with the tracing pen, the fill pen, both markers, the done button and a working reveal
// surface; and a small level built in code, outlines first, then fill steps. Each outline is a
// straight path across the picture, traced by the level's own tracing pen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PlayScene.h"
#include "../support/GlobalsGuard.h"
#include "data/DataStatusGame.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/platform/Storage.h"
#include "engine/render/Camera.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "game/GameManager.h"
#include "play/ColliderStep.h"
#include "play/CustomPath.h"
#include "play/DrawOutLine.h"
#include "play/PlayPanels.h"
#include "play/EraseProgress.h"
#include "play/LevelManager.h"
#include "play/PenOutline.h"
#include "play/ScratchCard.h"
#include "play/ScratchCardManager.h"
#include "ui/DoneButton.h"

namespace levelmanager_test {

using engine::Vec3;
using VXO::ActionLib::CustomPath;

inline engine::SpriteRef Solid(int size, engine::Color c) {
  return engine::Sprite::Create(std::make_shared<engine::Texture>(size, size, c));
}

class LevelFixture : public ::testing::Test {
 protected:
  static constexpr float kBrushOutline = 2;
  static constexpr float kBrushFill = 3;

  void SetUp() override {
    storage_ = std::filesystem::temp_directory_path() / ("tracetint-level-" + std::to_string(::getpid()));
    std::filesystem::remove_all(storage_);
    engine::Storage::SetFolder(storage_.string());
    engine::AudioDevice::UseNull();
    h = std::make_unique<engine::testing::Harness>();
    auto& w = h->world();

    play_test::AddMainCamera(w);
    gm = play_test::AddIdleController(w);
    gm->BrushDrawPenScale = kBrushOutline;
    gm->BrushPenFillColorScale = kBrushFill;

    auto* penObj = w.CreateObject("PenDrawOutline");
    tracingPen = penObj->transform();
    gm->PenDrawOutline = penObj->AddComponent<PenOutline>();
    auto* fillParent = w.CreateObject("FillPenParent");
    fillPen = w.CreateObject("PenFillColor", fillParent->transform())->transform();
    fillPen->SetLocalPosition({5, 2, 0});
    gm->PenFillColor = fillPen;
    gm->StartDrawLine = Marker("StartDrawLine");
    gm->EndDrawLine = Marker("EndDrawLine");
    auto* done = w.CreateObject("DoneBtn", nullptr, true);
    gm->DoneBtn = done->AddComponent<DoneButton>();
    done->SetActive(false);

    card = w.CreateObject("Card")->AddComponent<ScratchCard>();
    meter = w.CreateObject("EraseProgress")->AddComponent<EraseProgress>();
    meter->Card = card;
    auto* scratchObj = w.CreateObject("Scratch");
    scratch = scratchObj->AddComponent<ScratchCardManager>();
    scratch->Card = card;
    scratch->Progress = meter;
    scratch->EraseTexture = Solid(4, engine::Color::White());
    scratchObj->SetActive(false);
    gm->Card = card;
    gm->Scratch = scratch;
    gm->Eraseprocess = meter;
  }

  void TearDown() override {
    GameManager::Ins.reset();
    h.reset();
    test_support::GlobalsGuard::ForgetProcess();
    std::filesystem::remove_all(storage_);
  }

  engine::Ref<engine::Transform> Marker(const std::string& name) {
    auto* o = h->world().CreateObject(name);
    o->AddComponent<engine::Image>();
    o->SetActive(false);
    return o->transform();
  }

  // A straight path along y from x0 to x1 (handles at the thirds), stored 14 units per piece.
  CustomPath* StraightPath(engine::Transform* parent, float y, float x0, float x1, int pieces) {
    auto& w = h->world();
    auto* obj = w.CreateObject("Path", parent);
    const float third = (x1 - x0) / 3;
    const float xs[] = {x0, x1};
    for (int i = 0; i < 2; ++i) {
      auto* a = w.CreateObject("Anchor_" + std::to_string(i), obj->transform());
      a->transform()->SetLocalPosition({xs[i], y, 0});
      w.CreateObject("HandleIn", a->transform())->transform()->SetLocalPosition({i == 1 ? -third : 0, 0, 0});
      w.CreateObject("HandleOut", a->transform())->transform()->SetLocalPosition({i == 0 ? third : 0, 0, 0});
    }
    auto* p = obj->AddComponent<CustomPath>();
    p->pathLengths = {14.0f * float(pieces)};
    p->totalLength = p->pathLengths[0];
    return p;
  }

  // A picture layer of 10 x 10 world units (a 100 x 100 mask) inside its own step object.
  engine::Object* Layer(const std::string& name, bool withColliders) {
    auto& w = h->world();
    auto* step = w.CreateObject("Step_" + name, levelObj->transform(), true);
    auto* o = w.CreateObject(name, step->transform(), true);
    o->rectTransform()->SetSizeDelta({100, 100});
    o->transform()->SetLocalScale({0.1f, 0.1f, 1});
    o->AddComponent<engine::Image>()->sprite = Solid(100, {0.3f, 0.5f, 0.7f, 1});
    if (withColliders) {
      auto* marker = w.CreateObject("Colliders", step->transform());
      marker->AddComponent<ColliderStep>();
      colliders.push_back(marker);
    }
    return o;
  }

  // Builds a level of `outlines` outline steps and `fills` fill steps; it starts at the next frame.
  // With focus, outline k is brought into view around the point (k, 1) at scale 1 + 0.25 k.
  void BuildLevel(int outlines, int fills, bool focus = true, int32_t id = 0) {
    auto& w = h->world();
    levelObj = w.CreateObject("Level", nullptr, true);
    level = levelObj->AddComponent<LevelManager>();
    level->IDLevel = id;
    level->CountOutLine = outlines;
    level->TotalStep = outlines + fills;
    auto* drawObj = w.CreateObject("DrawOutLine", levelObj->transform());
    draw = drawObj->AddComponent<DrawOutLine>();
    draw->LevelManagers = level;
    level->DrawOutline = draw;
    LevelPrefs& c = level->LevelContent;
    for (int k = 1; k <= outlines; ++k) {
      draw->path.push_back(StraightPath(levelObj->transform(), -2.0f + float(k), -4, 4, 8));
      c.SpriteFillColor.push_back(Solid(100, engine::Color::White()));
      c.ImageCard.push_back(Layer("Line_" + std::to_string(k), false));
      auto* guide = w.CreateObject("Guide_" + std::to_string(k), levelObj->transform(), true);
      guide->AddComponent<engine::Image>();
      guide->SetActive(false);
      c.OutLineShow.push_back(guide);
    }
    for (int k = 1; k <= std::max(outlines, 1) && focus; ++k) {
      auto* p = w.CreateObject("Focus_" + std::to_string(k), levelObj->transform());
      p->transform()->SetLocalPosition({float(k), 1, 0});
      level->PointFocus.push_back(p->transform());
      level->ScaleLevel.push_back(1 + 0.25f * float(k));
    }
    for (int k = 1; k <= fills; ++k) {
      c.SpriteFillColor.push_back(Solid(100, {0.9f, 0.2f, 0.2f, 1}));
      c.ImageCard.push_back(Layer("Region_" + std::to_string(k), true));
      c.PointFirstPressPen.push_back(w.CreateObject("PenStart_" + std::to_string(k), levelObj->transform())->transform());
      c.TrueColor.push_back({0.1f * float(k), 0.5f, 0.5f, 1});
      for (auto* list : {&level->FillBlurColor, &level->FillTutorial}) {
        auto* img = w.CreateObject("Img", levelObj->transform(), true);
        img->SetActive(false);
        list->push_back(img->AddComponent<engine::Image>());
      }
    }
    c.RandomColors = {{1, 0, 0, 1}, {0, 1, 0, 1}};
  }

  // The done button's close of a fill step, run to its end (the fill pen off the screen).
  void CloseFillStep() {
    auto ended = std::make_shared<bool>(false);
    level->CloseFillStep([ended](bool) { *ended = true; });
    ASSERT_TRUE(h->StepUntil([ended] { return *ended; }, 1));
  }

  // Mask texels still hiding the layer (255) and those uncovered.
  int Hidden() const {
    int n = 0;
    for (uint8_t v : card->RenderTexture->texels()) n += v == 255;
    return n;
  }
  int Texels() const { return int(card->RenderTexture->texels().size()); }

  bool TraceCurrentOutline() {
    const int32_t step = level->CurrentStep;
    h->PressWorld({0, -5, 0});
    const bool done = h->StepUntil([&] { return level->CurrentStep == step + 1; }, 5);
    h->Release();
    h->Step();
    return done;
  }

  test_support::GlobalsGuard globals_;
  std::unique_ptr<engine::testing::Harness> h;
  GameManager* gm = nullptr;
  engine::Transform* tracingPen = nullptr;
  engine::Transform* fillPen = nullptr;
  ScratchCard* card = nullptr;
  EraseProgress* meter = nullptr;
  ScratchCardManager* scratch = nullptr;
  engine::Object* levelObj = nullptr;
  LevelManager* level = nullptr;
  DrawOutLine* draw = nullptr;
  std::vector<engine::Object*> colliders;

 private:
  std::filesystem::path storage_;
};

}  // namespace levelmanager_test
