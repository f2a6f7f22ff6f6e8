#pragma once
// A tracing pen in a headless world: the game controller (never started, so no level loads) with
// a pen, both markers, a bare reveal surface and the two limit corners; a level with its tracing
// component and straight paths along y = 0 whose handles sit at the thirds, so a fraction f of a
// path from x0 to x1 is the point x0 + f (x1 - x0). The level runs its own state machine on one
// step of content per outline and one fill step after them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PlayScene.h"
#include "../support/GlobalsGuard.h"
#include "audio/AudioManager.h"
#include "data/DataStatusGame.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/platform/Storage.h"
#include "engine/platform/Vibration.h"
#include "engine/render/Camera.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "game/GameManager.h"
#include "play/CustomPath.h"
#include "play/DrawOutLine.h"
#include "play/PlayPanels.h"
#include "play/LevelManager.h"
#include "play/PenOutline.h"
#include "play/ScratchCard.h"

namespace drawoutline_test {

using engine::Vec3;
using VXO::ActionLib::CustomPath;

class TracingFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = engine::testing::Harness::kFrame;

  void SetUp() override {
    storage_ = std::filesystem::temp_directory_path() / ("tracetint-trace-" + std::to_string(::getpid()));
    std::filesystem::remove_all(storage_);
    engine::Storage::SetFolder(storage_.string());
    device = &engine::AudioDevice::UseNull();
    h = std::make_unique<engine::testing::Harness>();
    auto& w = h->world();

    play_test::AddMainCamera(w);
    gm = play_test::AddIdleController(w);

    auto* penObj = w.CreateObject("Pen");
    pen = penObj->transform();
    gm->PenDrawOutline = penObj->AddComponent<PenOutline>();
    gm->StartDrawLine = Marker("StartDrawLine");
    gm->EndDrawLine = Marker("EndDrawLine");
    gm->Card = play_test::AddReadyCard(w);
    auto* l1 = w.CreateObject("Limit1");
    l1->transform()->SetPosition({-3, 8, 0});
    gm->LimitPosPressPenDrawOutLine = l1->transform();
    auto* l2 = w.CreateObject("Limit2");
    l2->transform()->SetPosition({3, 8, 0});
    gm->LimitPosPressPenDrawOutLine2 = l2->transform();

    auto* audioObj = w.CreateObject("Audio");
    auto* sfx = w.CreateObject("SourceSFX", audioObj->transform())->AddComponent<engine::AudioSource>();
    audio = audioObj->AddComponent<AudioManager>();
    audio->SourceSFX = sfx;
    audio->DrawLine = engine::AudioClipRef(std::make_shared<engine::AudioClip>("Sounds/draw_line.wav", 1.0f));
    audio->Draw_StepComplete = engine::AudioClipRef(std::make_shared<engine::AudioClip>("Sounds/draw_done.wav", 1.0f));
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
    return o->transform();
  }

  // A straight path from (x0, 0) to (x1, 0) with the given stored length.
  CustomPath* StraightPath(engine::Transform* parent, float x0, float x1, float storedLength) {
    auto& w = h->world();
    auto* obj = w.CreateObject("Path", parent);
    const float third = (x1 - x0) / 3;
    const float xs[] = {x0, x1};
    for (int i = 0; i < 2; ++i) {
      auto* a = w.CreateObject("Anchor_" + std::to_string(i), obj->transform());
      a->transform()->SetLocalPosition({xs[i], 0, 0});
      w.CreateObject("HandleIn", a->transform())->transform()->SetLocalPosition({i == 1 ? -third : 0, 0, 0});
      w.CreateObject("HandleOut", a->transform())->transform()->SetLocalPosition({i == 0 ? third : 0, 0, 0});
    }
    auto* p = obj->AddComponent<CustomPath>();
    p->pathLengths = {storedLength};
    p->totalLength = storedLength;
    return p;
  }

  // A level with one straight path per entry (x0, x1, stored length), all traced by one pen, and
  // one fill step after them. With focus points (all at the level's rest position, scale 1) the
  // level zooms to each outline before it can be traced; the first zoom is waited out here.
  struct PathSpec {
    float x0, x1, length;
  };
  void MakeLevel(const std::vector<PathSpec>& paths, bool withManager = true, bool withFocus = false) {
    auto& w = h->world();
    levelObj = w.CreateObject("Level");
    level = nullptr;
    if (withManager) {
      level = levelObj->AddComponent<LevelManager>();
      level->CountOutLine = int32_t(paths.size());
      level->TotalStep = level->CountOutLine + 1;
      for (int32_t k = 0; k < level->TotalStep; ++k) {
        level->LevelContent.SpriteFillColor.emplace_back();
        level->LevelContent.ImageCard.push_back(w.CreateObject("Card_" + std::to_string(k + 1), levelObj->transform()));
      }
      if (withFocus)
        for (size_t k = 0; k < paths.size(); ++k) {
          level->PointFocus.push_back(w.CreateObject("Focus", levelObj->transform())->transform());
          level->ScaleLevel.push_back(1);
        }
    }
    auto* drawObj = w.CreateObject("DrawOutLine", levelObj->transform());
    draw = drawObj->AddComponent<DrawOutLine>();
    draw->LevelManagers = level;
    for (auto& p : paths) draw->path.push_back(StraightPath(levelObj->transform(), p.x0, p.x1, p.length));
    h->Step();  // Start
    h->StepSeconds(0.15f);  // presses count 0.1 s after start
    if (withFocus) {
      ASSERT_TRUE(h->StepUntil([&] { return !level->IsZoomAndMoveLevel(); }, 1));
    }
  }

  void PressAt(Vec3 world) {
    h->PressWorld(world);
    h->Step();
  }
  void Release() {
    h->Release();
    h->Step();
  }
  // Holds (already pressed) until the pen has completed `pieces` pieces of the current path.
  bool HoldUntilOrder(int pieces, float maxSeconds = 5) {
    return h->StepUntil([&] { return draw->Order >= pieces; }, maxSeconds);
  }
  std::vector<float> DrawLineTimes() const {
    std::vector<float> out;
    for (auto& e : device->Find(engine::NullAudioDevice::Kind::Play, "draw_line")) out.push_back(e.time);
    return out;
  }
  size_t LogCount(std::string_view text) const {
    size_t n = 0;
    for (auto& l : engine::Log::Lines()) n += l.text.find(text) != std::string::npos;
    return n;
  }
  static void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
  }

  test_support::GlobalsGuard globals_;
  std::unique_ptr<engine::testing::Harness> h;
  engine::NullAudioDevice* device = nullptr;
  GameManager* gm = nullptr;
  AudioManager* audio = nullptr;
  engine::Transform* pen = nullptr;
  engine::Object* levelObj = nullptr;
  LevelManager* level = nullptr;
  DrawOutLine* draw = nullptr;

  // Steps handed to the level: each finished outline moves its card to the level's history.
  int nextSteps() const { return level ? int(level->ImageCard.size()) : 0; }
  // The level prepared its fill stage (which leaves the tracing stage).
  bool FillStageBegun() const { return !gm->_isDrawOutline; }

 private:
  std::filesystem::path storage_;
};

}  // namespace drawoutline_test
