#pragma once
// The real game scene on the baked bonus pictures, with the player record seeded before launch.
// Helpers open the gallery, tap a picture's button, wait for a region to be ready (the pen has
// glided in) and rub a share of the region the way the fill pen does (the press flag, then the
// reveal surface's mask cleared over that share).
//
// Until the scene carries them, the advert hub and the panel presenter are added here, wired to
// the bonus part's objects, so the flows under test run as they will in the game.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bonus/GalleryLevelBonusManager.h"
#include "bonus/LevelBonusBtn.h"
#include "bonus/LevelBonusManger.h"
#include "bonus/PictureLevelBonusBtn.h"
#include "data/BinaryDataManager.h"
#include "data/DataLevel.h"
#include "data/DataStatusGame.h"
#include "data/LocalData.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Reachability.h"
#include "engine/render/SpriteCache.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "play/ScratchMask.h"
#include "ui/DoneButtonGalleyBonus.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"
#include "../support/GameProcess.h"

namespace bonus_test {

namespace fs = std::filesystem;
using engine::Vec3;

class BonusScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::SetSize(1080, 1920);
    engine::Network::Force(engine::Reachability::LocalNetwork);
    ASSERT_TRUE(fs::exists(TRACETINT_BINARY_DIR "/assets/Resources/Bonus/bonus_01.prefab.json"))
        << "bonus pictures are not baked in " << TRACETINT_BINARY_DIR;
    ForgetProcess();
  }
  void TearDown() override {
    h.reset();
    ForgetProcess();
    engine::Network::Force(std::nullopt);
  }

  // What a new process would not have; the decoded pictures go too, so none is freed after the
  // renderer's caches at exit.
  static void ForgetProcess() {
    test_support::GlobalsGuard::ForgetProcess();
  }

  // The record as the next launch finds it (stored, then forgotten by the process).
  static LocalData& Record() { return DataStatusGame::Instance()->LocalData(); }
  static void SeedBonusRecord(int32_t id, size_t done) {
    LevelBonusProperties r;
    r.Id() = id;
    r.StepDone().assign(done, 0);
    Record().LevelBonusProperties().push_back(r);
  }
  static LocalData Stored() { return VXO::BinaryData::BinaryDataManager::LoadData<LocalData>("data.vxo"); }

  // A launch of the game: the scene loads, its current level is spawned and the game has started.
  void Launch() {
    if (DataStatusGame::Instance()) DataStatusGame::Instance()->SaveLocalData();
    h.reset();
    DataStatusGame::Unload();
    engine::Resources::Clear();
    device = &engine::AudioDevice::UseNull();
    engine::Log::Clear();
    h = std::make_unique<engine::testing::Harness>();
    ASSERT_TRUE(h->LoadScene("SampleScene"));
    gm = GameManager::Ins.get();
    ASSERT_TRUE(gm);
    WireStandIns();
    ASSERT_TRUE(Settle([&] { return gm->IDCurrentLevel() != nullptr && gm->IsGameStart; }))
        << "the normal level spawns and the loading screen goes";
    gallery = GalleryLevelBonusManager::Ins.get();
    ASSERT_TRUE(gallery);
    ASSERT_TRUE(DataLevel::Ins());
    ASSERT_EQ(gallery->LevelBonusBtns().size(), DataLevel::Ins()->LevelBonus.size()) << "a button per bonus picture";
    canvas = h->Find("Canvas")->GetComponent<engine::Canvas>();
  }

  // Steps frames until pred holds, waiting meanwhile for the asset loader's worker, which reads
  // templates in real time while these frames take next to none.
  bool Settle(const std::function<bool()>& pred, float maxSeconds = 10) {
    auto& loader = h->world().GetSystem<engine::AssetLoader>();
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<float>(maxSeconds);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > until) return false;
      if (loader.pending() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      h->Step();
    }
    return true;
  }

  void WireStandIns() {
    auto& w = h->world();
    if (!EventManager::Ins) w.CreateObject("EventManager")->AddComponent<EventManager>();
    if (!UIManager::Ins) {
      auto* ui = w.CreateObject("UIManager")->AddComponent<UIManager>();
      ui->GalleyLevelBonus = h->Find("GalleyLevelBonus");
      ui->GalleyBonusBtn = h->Find("GalleyBonusBtn");
      ui->BackGalleyBonusLevel = h->Find("BackGalleyBonusLevel");
      ui->BlockTouchGalleyBonus = h->Find("BlockTouchGalleyBonus");
      ui->HideUI.emplace_back(h->Find("GalleyBonusBtn")->GetComponent<engine::CanvasGroup>());
    }
  }

  LevelBonusBtn* Button(int id) const { return gallery->Button(id); }
  LevelBonusManger* Bonus() const { return dynamic_cast<LevelBonusManger*>(gm->_idCurrentLevelBonus.get()); }
  DoneButtonGalleyBonus* DoneButton() const { return dynamic_cast<DoneButtonGalleyBonus*>(gm->DoneBtnGalleyBonus.get()); }
  // The running picture's region layer ("Card") or colour layer ("Colour") of region k.
  engine::Image* Layer(const char* kind, int k) const {
    const std::string n = std::to_string(k);
    engine::Transform* t = Bonus()->transform()->Find("Regions/Region_" + n + "/" + kind + "_" + n);
    return t ? t->gameObject()->GetComponent<engine::Image>() : nullptr;
  }
  engine::Object* GalleryPanel() const { return UIManager::Ins->GalleyLevelBonus.get(); }

  engine::Vec2 At(const engine::Object* o) const {
    const Vec3 p = canvas->ToPixels().MultiplyPoint(o->transform()->position());
    return {p.x, p.y};
  }
  void Tap(const engine::Object* o) {
    h->Tap(At(o));
    h->Step();
  }

  // Through the gallery button of the game's controls.
  void OpenGallery() {
    Tap(UIManager::Ins->GalleyBonusBtn.get());
    h->StepSeconds(0.6f);
    ASSERT_TRUE(GalleryPanel()->activeSelf()) << "the gallery opens";
  }
  // Opens picture `id` from the gallery and waits until its first region is ready.
  void OpenPicture(int id) {
    ASSERT_NO_FATAL_FAILURE(OpenGallery());
    Tap(Button(id)->gameObject());
    ASSERT_TRUE(Settle([&] { return Bonus() != nullptr; })) << "picture " << id << " opens";
    WaitReady();
  }
  void WaitReady() {
    ASSERT_TRUE(Settle([&] { return Bonus() && !Bonus()->IsZoomAndMoveLevel() && gm->CanFillColor; }))
        << "the region is ready and the pen has arrived";
    h->Step(3);  // the region's layer shows once its mask has held
  }

  // What the fill pen's press does, then the mask cleared over the left `share` of the region.
  void Press() { gm->HadPenfillColorPress = true; }
  void Rub(float share) {
    ScratchCard* card = gm->Card.get();
    ASSERT_TRUE(card && card->RenderTexture);
    card->RenderTexture->StampRect({0, 0, share, 1}, BrushCoverage{1, 1, {255}}, StampBlend::Subtract);
    card->SetIsScratched(true);
    h->Step();
  }
  // Rubs the current region whole and taps the done button.
  void FinishRegion() {
    Press();
    Rub(1);
    ASSERT_TRUE(DoneButton()->gameObject()->activeSelf()) << "the done button shows";
    Tap(DoneButton()->gameObject());
  }

  void Shot(const std::string& name) { game_test::Shot(*h, "bonus_" + name); }

  static std::string LogText() {
    std::string out;
    for (const auto& l : engine::Log::Lines()) out += l.text + "\n";
    return out;
  }
  static bool Same(engine::Color a, engine::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

  game_test::GameFolders folders_{"bonus"};
  std::unique_ptr<engine::testing::Harness> h;
  engine::NullAudioDevice* device = nullptr;
  GameManager* gm = nullptr;
  GalleryLevelBonusManager* gallery = nullptr;
  engine::Canvas* canvas = nullptr;
};

}  // namespace bonus_test
