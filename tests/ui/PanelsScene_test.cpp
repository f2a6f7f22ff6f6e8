// The panels in the real game scene on the real baked content: the presenter's wiring, the
// tap-to-start prompt, the settings fan and its switches, and level 0 finished through the done
// button into the complete panel, the navigation panel and "Next" into level 1, with undo on the
// way. Screenshots go to <build>/panels_*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "audio/AudioManager.h"
#include "bonus/GalleryLevelBonusManager.h"
#include "bonus/LevelBonusBtn.h"
#include "common/util/RefUtil.h"
#include "data/DataStatusGame.h"
#include "engine/audio/AudioDevice.h"
#include "engine/platform/Reachability.h"
#include "engine/render/Png.h"
#include "engine/render/SpriteCache.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/GameManager.h"
#include "play/DrawOutLine.h"
#include "play/PlayPanels.h"
#include "play/LevelManager.h"
#include "play/PenReceive.h"
#include "tutorial/TutorialManager.h"
#include "ui/ButtonPenSkin.h"
#include "ui/DoneButton.h"
#include "ui/SettingHoldRing.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"
#include "../support/GameProcess.h"

namespace {

namespace fs = std::filesystem;

class PanelsScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Network::Force(online_ ? engine::Reachability::LocalNetwork : engine::Reachability::None);
    engine::AudioDevice::UseNull();
    engine::Screen::SetSize(540, 960);
    h = std::make_unique<engine::testing::Harness>();
    ASSERT_TRUE(h->LoadScene("SampleScene"));
    gm = GameManager::Ins.get();
    ui = UIManager::Ins.get();
    ASSERT_TRUE(gm && ui) << "the scene has no game controller or panel presenter";
    canvas = h->Find("Canvas")->GetComponent<engine::Canvas>();
    ASSERT_TRUE(canvas);
    ASSERT_TRUE(StepUntilLoaded([&] { return gm->IsGameStart && gm->IDCurrentLevel(); })) << "level 0 never starts";
    level = gm->IDCurrentLevel();
  }
  void TearDown() override {
    h.reset();
  }

  bool StepUntilLoaded(const std::function<bool()>& done) { return game_test::StepUntilLoaded(*h, done); }

  std::string Shot(const char* name) { return game_test::Shot(*h, std::string("panels_") + name); }
  engine::Vec2 At(const engine::Object* o) const {
    engine::Vec3 p = canvas->ToPixels().MultiplyPoint(o->transform()->position());
    return {p.x, p.y};
  }
  void Tap(const engine::Object* o) {
    h->Tap(At(o));
    h->Step();
  }
  static LocalData& Record() { return DataStatusGame::Instance()->LocalData(); }
  // Holds the gear past its two seconds and lets go: the fan is open.
  void OpenSettingsFan() {
    h->StepSeconds(0.5f);
    h->Press(At(ui->SettingButton.get()));
    h->StepSeconds(2.1f);
    h->Release();
    h->StepSeconds(0.5f);
    ASSERT_TRUE(gm->IsShowSetting);
  }

  // Holds a finger on the drawing area until every outline of the level is traced.
  void TraceOutlines() {
    DrawOutLine* draw = level->DrawOutline.get();
    ASSERT_TRUE(draw);
    while (level->CurrentStep <= level->NumberOfOutLine) {
      const int32_t step = level->CurrentStep;
      ASSERT_TRUE(h->StepUntil([&] { return !level->IsZoomAndMoveLevel() && draw->canMove; }, 3));
      h->Step(3);
      const PlayPanels* panels = PlayPanels::Current();
      if (panels && panels->IsTapToStartShowing()) {
        h->Tap(h->worldToScreen(gm->StartDrawLine->position()));
        h->StepSeconds(0.4f);
      }
      h->PressWorld(gm->StartDrawLine->position());
      ASSERT_TRUE(h->StepUntil([&] { return level->CurrentStep == step + 1; }, 40)) << "outline " << step;
      h->Release();
      h->Step();
    }
    ASSERT_TRUE(h->StepUntil([&] { return !gm->IsDrawOutline(); }, 3)) << "the fill stage begins";
  }
  // The done button of the fill step in progress, shown as the level would once the region is
  // rubbed far enough, and tapped.
  void TapDone() {
    engine::Object* done = VXO::ObjectOf(gm->DoneBtn);
    ASSERT_TRUE(done);
    gm->HidePanelChooseColor();  // as the child's colour choice does
    done->SetActive(true);
    h->Step(2);
    Tap(done);
  }

  // Every fill step closed by its done button; the complete panel follows the last.
  void FinishFillSteps() {
    const int32_t fills = level->TotalStep - level->NumberOfOutLine;
    ASSERT_GE(fills, 1);
    for (int k = 1; k <= fills; ++k) {
      h->StepSeconds(0.6f);
      ASSERT_NO_FATAL_FAILURE(TapDone());
    }
    h->StepSeconds(0.6f);
    ASSERT_TRUE(level->CompleteLevel);
  }
  // Swings between rest size and 1.2 times over the next second.
  bool Pulsing(engine::Transform* t) {
    float lo = 10, hi = 0;
    for (int i = 0; i < 60; ++i) {
      h->Step();
      lo = std::min(lo, t->localScale().x);
      hi = std::max(hi, t->localScale().x);
    }
    return lo < 1.03f && lo > 0.97f && hi > 1.17f && hi < 1.23f;
  }
  // The tutorial hand as it shows now; null when hidden.
  static engine::Transform* Hand() {
    auto* hand = VXO::Tutorial::TutorialManager::Existing();
    engine::RectTransform* t = hand ? hand->pointerTrans.get() : nullptr;
    return t && t->gameObject()->activeInHierarchy() ? t : nullptr;
  }
  // The hand comes to the object after three quiet seconds, not before.
  void ExpectHandAfterThreeQuietSeconds(const engine::Object* o) {
    h->StepSeconds(2.5f);
    EXPECT_EQ(Hand(), nullptr) << "the hand came early";
    h->StepSeconds(0.8f);
    engine::Transform* hand = Hand();
    ASSERT_NE(hand, nullptr) << "no hand at " << o->name();
    EXPECT_LT((hand->position() - o->transform()->position()).xy().Length(), 0.01f);
  }
  UIButton* NavigationButton(const char* id) const {
    for (UIButton* b : ui->NavigationPanel->GetComponentsInChildren<UIButton>())
      if (b->IDButton == id) return b;
    return nullptr;
  }

  game_test::GameFolders folders_{"panels-scene"};
  std::unique_ptr<engine::testing::Harness> h;
  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
  engine::Canvas* canvas = nullptr;
  LevelManager* level = nullptr;
  bool online_ = true;
};

TEST_F(PanelsScene, ThePresenterIsWiredAndAnswersTheGamesCalls) {
  for (const auto* o : {ui->NavigationPanel.get(), ui->PanelGetNewSkin.get(), ui->PanelSetting.get(),
                        ui->PanelPenSkin.get(), ui->BlockTouchPanelPenSkin.get(), ui->TapToStart.get(),
                        ui->BlurRollbackTutorial.get(), ui->SettingButton.get(), ui->Picture.get(),
                        ui->GalleyBonusBtn.get(), ui->BackGalleyBonusLevel.get(), ui->GalleyLevelBonus.get(),
                        ui->BlockTouchGalleyBonus.get(), ui->Loading.get(), ui->LoadingV2.get()})
    EXPECT_TRUE(o);
  EXPECT_TRUE(ui->MainCanvas && ui->CommingSoonPanel && ui->LoseItBtn && ui->GetSkinButton && ui->PanelComplete &&
              ui->PanelReciveNewPen && ui->PanelReciveNewPenV2 && ui->PanelCompleteV2 && ui->NameLevel &&
              ui->ImageLevel && ui->Hint);
  EXPECT_TRUE(ui->progressFillColorTxt);
  ASSERT_EQ(ui->ButtonPenSkinList.size(), 8u);
  for (auto& b : ui->ButtonPenSkinList) EXPECT_TRUE(b);
  ASSERT_EQ(ui->FrameStatus.size(), 2u);
  for (auto& f : ui->FrameStatus) EXPECT_TRUE(f && !f->gameObject()->activeSelf());
  ASSERT_FALSE(ui->HideUI.empty());
  for (auto& g : ui->HideUI) EXPECT_TRUE(g);
  EXPECT_EQ(ui->buttonSetting.size(), 3u) << "sound, music and vibration";
  EXPECT_FALSE(ui->PanelSetting->activeSelf());

  auto* done = dynamic_cast<DoneButton*>(gm->DoneBtn.get());
  ASSERT_TRUE(done);
  EXPECT_TRUE(done->setting && done->rollback && done->penskins);
  EXPECT_EQ(done->setting.get(), gm->SettingBtn.get());
  EXPECT_EQ(done->rollback.get(), gm->RollBackBtn.get());

  EXPECT_EQ(ui->NameLevel->text, "Level 1");
  EXPECT_EQ(ui->ImageLevel->sprite.sprite, level->ImageLevel.sprite);
  ASSERT_EQ(PlayPanels::Current(), static_cast<PlayPanels*>(ui));
  EXPECT_TRUE(PlayPanels::Current()->IsTapToStartShowing()) << "level 0 asks for the first tap";
  EXPECT_EQ(PlayPanels::Current()->MainCanvasScale(), ui->MainCanvas->localScale());
}

// The fan opens only for a grown-up's two-second hold on the gear, with a ring filling round it;
// a toddler's tap or a short press changes nothing. A tap folds the open fan away.
TEST_F(PanelsScene, TheSettingsFanOpensOnATwoSecondHoldItsSwitchesAnswerAndATapFoldsIt) {
  EXPECT_TRUE(ui->TapToStart->activeSelf());
  Shot("tap_to_start");
  AudioManager* audio = AudioManager::Ins();
  ASSERT_TRUE(audio);
  auto* hold = ui->SettingButton->GetComponent<SettingHoldRing>();
  ASSERT_TRUE(hold && hold->Ring) << "the gear carries its hold ring";

  Tap(ui->SettingButton.get());
  h->StepSeconds(0.5f);
  EXPECT_FALSE(gm->IsShowSetting) << "a tap does not open the settings";
  EXPECT_FALSE(ui->PanelSetting->activeSelf());

  h->Press(At(ui->SettingButton.get()));
  h->StepSeconds(1.0f);
  EXPECT_TRUE(hold->Ring->gameObject()->activeInHierarchy());
  EXPECT_NEAR(hold->Ring->fillAmount, 0.5f, 0.05f) << "the ring is half full after one second";
  Shot("settings_hold");
  h->Release();
  h->StepSeconds(0.5f);
  EXPECT_FALSE(gm->IsShowSetting) << "a press let go after one second opens nothing";
  EXPECT_FALSE(hold->Ring->gameObject()->activeInHierarchy()) << "the ring empties on release";

  h->Press(At(ui->SettingButton.get()));
  h->StepSeconds(2.1f);
  EXPECT_TRUE(gm->IsShowSetting) << "two seconds open the fan while the finger is still down";
  h->Release();
  h->StepSeconds(0.5f);
  ASSERT_TRUE(gm->IsShowSetting) << "letting go of the hold is not a tap that closes it";
  for (auto& b : ui->buttonSetting) {
    EXPECT_FLOAT_EQ(b->GetComponent<engine::CanvasGroup>()->alpha, 1) << b->name();
    EXPECT_GE(b->gameObject()->rectTransform()->sizeDelta().x, 120) << b->name() << " is big enough for a finger";
  }
  Shot("settings_open");

  UIButton* music = ui->buttonSetting[1].get();
  ASSERT_EQ(music->IDButton, "Music");
  Tap(music->gameObject());
  EXPECT_FALSE(audio->CanPlayMusic);
  EXPECT_EQ(music->image->sprite.sprite, music->IconOff.sprite);
  h->StepSeconds(0.3f);
  Tap(music->gameObject());
  EXPECT_TRUE(audio->CanPlayMusic);
  EXPECT_FLOAT_EQ(audio->SourceBGM->volume(), 0.4f);

  Tap(ui->SettingButton.get());
  h->StepSeconds(0.5f);
  EXPECT_FALSE(gm->IsShowSetting);
  EXPECT_FALSE(ui->PanelSetting->activeSelf());
}

// Nothing pale sits behind the gear: its box, beside the round icon, adds nothing to the pixels
// there (the same frame drawn without the box's picture looks the same).
TEST_F(PanelsScene, TheGearHasNoBoxBehindIt) {
  h->StepSeconds(0.5f);
  engine::RectTransform* rect = ui->SettingButton->rectTransform();
  auto* box = ui->SettingButton->GetComponent<engine::Image>();
  ASSERT_TRUE(rect && box);
  // The box's lower corner, inside the rectangle but below the round gear drawn at its top.
  const engine::Rect r = rect->rect();
  const engine::Vec2 px = h->worldToScreen(rect->TransformPoint({r.x + 6, r.y + 6, 0}));
  auto pixel = [&](const char* name) {
    std::ifstream in(Shot(name), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const engine::PixelImage shot = engine::Png::Decode(bytes.data(), bytes.size());
    EXPECT_FALSE(shot.empty());
    if (shot.empty()) return std::vector<uint8_t>{};
    const size_t x = size_t(px.x * float(shot.width) / float(engine::Screen::width()));
    const size_t y = size_t(px.y * float(shot.height) / float(engine::Screen::height()));
    const size_t at = (y * size_t(shot.width) + x) * 4;
    return std::vector<uint8_t>(shot.rgba.begin() + long(at), shot.rgba.begin() + long(at) + 4);
  };
  const auto with = pixel("gear_box");
  box->SetEnabled(false);
  const auto without = pixel("gear_box_hidden");
  box->SetEnabled(true);
  EXPECT_EQ(with, without);
}

TEST_F(PanelsScene, LevelZeroFinishesThroughTheDoneButtonAndNextOpensLevelOne) {
  ASSERT_NO_FATAL_FAILURE(TraceOutlines());
  const int32_t fills = level->TotalStep - level->NumberOfOutLine;
  ASSERT_GE(fills, 1);

  // Undo at the first fill step goes back into the last outline; tracing it again returns.
  h->StepSeconds(0.6f);
  Tap(VXO::ObjectOf(gm->RollBackBtn));
  ASSERT_TRUE(h->StepUntil([&] { return gm->IsDrawOutline(); }, 1)) << "undo returns to the outline";
  EXPECT_EQ(level->CurrentStep, level->NumberOfOutLine);
  ASSERT_NO_FATAL_FAILURE(TraceOutlines());

  for (int k = 1; k <= fills; ++k) {
    SCOPED_TRACE("fill step " + std::to_string(k));
    h->StepSeconds(0.6f);
    if (k == 1) {
      VXO::SetActive(gm->DoneBtn, true);
      h->Step();
      Shot("done_button");
    }
    ASSERT_NO_FATAL_FAILURE(TapDone());
    EXPECT_FALSE(VXO::ObjectOf(gm->DoneBtn)->activeSelf());
  }
  h->StepSeconds(0.6f);
  EXPECT_TRUE(level->CompleteLevel);
  EXPECT_TRUE(ui->PanelComplete->gameObject()->activeSelf() || ui->PanelCompleteV2->gameObject()->activeSelf());
  EXPECT_EQ(Record().IDCurrentLevel(), 1);
  EXPECT_EQ(Record().IDLevelHadPlayed(), (std::vector<int32_t>{0}));
  for (auto& g : ui->HideUI) EXPECT_FLOAT_EQ(g->alpha, 0) << g->name() << " still shows over the complete panel";

  // The album's capture step opens the navigation panel at 0.8 s; the buttons are in at 1.6 s.
  ASSERT_TRUE(h->StepUntil([&] { return ui->NavigationPanel->activeSelf(); }, 1)) << "no navigation panel";
  h->StepSeconds(1.0f);
  Shot("complete");

  engine::Object* next = nullptr;
  for (UIButton* b : ui->NavigationPanel->GetComponentsInChildren<UIButton>())
    if (b->IDButton == "Next") next = b->gameObject();
  ASSERT_TRUE(next);
  EXPECT_TRUE(Pulsing(next->transform())) << "\"Next\" is in and pulses";
  Tap(next);
  ASSERT_TRUE(StepUntilLoaded([&] { return gm->IDCurrentLevel() && gm->IDCurrentLevel()->IDLevel == 1; }));
  EXPECT_FALSE(ui->NavigationPanel->activeSelf());
  EXPECT_EQ(Record().IDCurrentLevel(), 1);
  EXPECT_EQ(Record().IDLevelHadPlayed(), (std::vector<int32_t>{0}));
  h->StepSeconds(1.0f);
  EXPECT_EQ(ui->NameLevel->text, "Level 2");
  for (auto& g : ui->HideUI) EXPECT_FLOAT_EQ(g->alpha, 1) << g->name() << " is back";
  Shot("level_1");
}

// What the child waits on calls them: the done button and "Next" pulse, and after three seconds
// without a touch the hand taps on them; tapping them puts the hand away.
TEST_F(PanelsScene, TheDoneButtonAndNextPulseAndTheHandPointsAtThemAfterThreeQuietSeconds) {
  ASSERT_NO_FATAL_FAILURE(TraceOutlines());
  const int32_t fills = level->TotalStep - level->NumberOfOutLine;
  for (int k = 1; k <= fills; ++k) {
    SCOPED_TRACE("fill step " + std::to_string(k));
    h->StepSeconds(0.6f);
    engine::Object* done = VXO::ObjectOf(gm->DoneBtn);
    gm->HidePanelChooseColor();
    done->SetActive(true);  // as the level shows it once the region is rubbed far enough
    ASSERT_NO_FATAL_FAILURE(ExpectHandAfterThreeQuietSeconds(done));
    EXPECT_TRUE(Pulsing(done->transform()));
    Tap(done);
    EXPECT_EQ(Hand(), nullptr) << "the hand stays after the tap";
  }
  ASSERT_TRUE(h->StepUntil([&] { return ui->NavigationPanel->activeSelf(); }, 2)) << "no navigation panel";
  engine::Object* next = NavigationButton("Next")->gameObject();
  ASSERT_NO_FATAL_FAILURE(ExpectHandAfterThreeQuietSeconds(next));
  EXPECT_TRUE(Pulsing(next->transform()));
  Shot("next_hand");
  Tap(next);
  EXPECT_EQ(Hand(), nullptr);
  ASSERT_TRUE(StepUntilLoaded([&] { return gm->IDCurrentLevel() && gm->IDCurrentLevel()->IDLevel == 1; }));
}

TEST_F(PanelsScene, BothCompletePanelsShowThePictureAndBringTheButtonsIn) {
  ui->OffTapToStart();
  // The picture's first zoom would fight the shrink; a finished level is at rest anyway.
  ASSERT_TRUE(h->StepUntil([&] { return !level->IsZoomAndMoveLevel(); }, 2));
  for (int variant = 1; variant <= 2; ++variant) {
    SCOPED_TRACE("variant " + std::to_string(variant));
    if (variant == 1) ui->ShowCompletePanelV1();
    else ui->ShowCompletePanelV2();
    ASSERT_TRUE(h->StepUntil([&] { return ui->NavigationPanel->activeSelf(); }, 1));
    h->StepSeconds(1.0f);
    const float scale = level->transform()->localScale().x;
    EXPECT_NEAR(scale, variant == 1 ? 0.8f : 0.4f, 1e-3f);
    EXPECT_TRUE(Pulsing(NavigationButton("Next")->transform()));
    EXPECT_EQ(NavigationButton("Replay")->transform()->localScale(), engine::Vec3::One());
    Shot(variant == 1 ? "complete_v1" : "complete_v2");
    ui->ClosePanel(ui->NavigationPanel.get());
    ui->HideCompletePanel();
    h->StepSeconds(0.3f);
    EXPECT_FALSE(ui->PanelComplete->gameObject()->activeSelf());
    EXPECT_FALSE(ui->PanelCompleteV2->gameObject()->activeSelf());
  }
}

class PanelsSceneOffline : public PanelsScene {
 protected:
  void SetUp() override {
    online_ = false;
    PanelsScene::SetUp();
  }
};

TEST_F(PanelsSceneOffline, ACompletionIsNotStoredButNextStillGoesOn) {
  ASSERT_NO_FATAL_FAILURE(TraceOutlines());
  ASSERT_NO_FATAL_FAILURE(FinishFillSteps());
  EXPECT_TRUE(Record().IDLevelHadPlayed().empty());
  EXPECT_EQ(Record().IDCurrentLevel(), 0);
  ASSERT_TRUE(h->StepUntil([&] { return ui->NavigationPanel->activeSelf(); }, 1));
  h->StepSeconds(1.0f);
  Tap(NavigationButton("Next")->gameObject());
  ASSERT_TRUE(StepUntilLoaded([&] { return gm->IDCurrentLevel() && gm->IDCurrentLevel()->IDLevel == 1; }));
  EXPECT_EQ(Record().IDCurrentLevel(), 1) << "the level loaded is still recorded as current";
  EXPECT_TRUE(Record().IDLevelHadPlayed().empty());
}

// Eight skins, each with its chooser button and the picture that offers it; the chooser's buttons
// lie on its board without overlapping. With forty levels a skin is offered after every fifth
// level up to level 35, in skin order, until every one has been offered.
TEST_F(PanelsScene, EachSkinHasItsChooserButtonAndIsOfferedAfterItsOwnFifthLevel) {
  constexpr int32_t kSkins = 8, kLevels = 40;
  ASSERT_EQ(ui->ButtonPenSkinList.size(), size_t(kSkins));
  engine::Transform* board = ui->PanelPenSkin->transform()->Find("Board");
  ASSERT_TRUE(board);
  auto box = [](engine::Transform* t) {
    engine::Vec3 c[4];
    t->gameObject()->rectTransform()->GetWorldCorners(c);
    return std::array<float, 4>{c[0].x, c[0].y, c[2].x, c[2].y};  // left, bottom, right, top
  };
  const auto b = box(board);
  std::vector<std::array<float, 4>> placed;
  for (int32_t s = 0; s < kSkins; ++s) {
    SCOPED_TRACE("skin " + std::to_string(s));
    ButtonPenSkin* button = ui->ButtonPenSkinList[size_t(s)].get();
    ASSERT_TRUE(button && button->Lock && button->Get && button->IsChoose);
    EXPECT_EQ(button->ID, s);
    auto* art = button->gameObject()->GetComponent<engine::Image>();
    ASSERT_TRUE(art && art->sprite);
    const auto r = box(button->transform());
    EXPECT_TRUE(r[0] >= b[0] && r[1] >= b[1] && r[2] <= b[2] && r[3] <= b[3]) << "the button lies on the board";
    for (const auto& o : placed) EXPECT_TRUE(r[2] <= o[0] || r[0] >= o[2] || r[3] <= o[1] || r[1] >= o[3]) << "buttons overlap";
    placed.push_back(r);
  }

  LocalData& data = Record();
  std::vector<int32_t> offeredAfter, offered;
  for (int32_t id = 0; id < kLevels; ++id) {
    if (!UIButton::OffersSkin(id, data.IDLevelHadUnlockSkin(), !gm->PenSkinCanReceive.empty())) continue;
    const auto* receive = gm->PenSkinCanReceive.front().get();
    ASSERT_TRUE(receive) << "level " << id;
    EXPECT_TRUE(receive->gameObject()->GetComponent<engine::Image>()->sprite);
    offeredAfter.push_back(id);
    offered.push_back(receive->ID);
    // What "Next" records of an offer the child leaves waiting.
    data.IDLevelHadUnlockSkin().push_back(id);
    data.IDPenSkinWaitUnlock().push_back(receive->ID);
    gm->LoadDataSkin();
  }
  EXPECT_EQ(offeredAfter, (std::vector<int32_t>{4, 9, 14, 19, 24, 29, 34}));
  EXPECT_EQ(offered, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_TRUE(gm->PenSkinCanReceive.empty());
  for (int32_t s = 1; s < kSkins; ++s) {
    EXPECT_FALSE(ui->ButtonPenSkinList[size_t(s)]->Lock->activeSelf()) << "skin " << s;
    EXPECT_TRUE(ui->ButtonPenSkinList[size_t(s)]->Get->activeSelf()) << "skin " << s;
  }
}

// Level n (1-based), opened with the level jump tool (which marks the ones before it played).
template <int n>
class PanelsSceneAtLevel : public PanelsScene {
 protected:
  void SetUp() override {
    GameManager::JumpLevelOnStart = std::to_string(n);
    PanelsScene::SetUp();
    ASSERT_TRUE(StepUntilLoaded([&] { return gm->IDCurrentLevel() && gm->IDCurrentLevel()->IDLevel == n - 1; }));
    level = gm->IDCurrentLevel();
  }
};
using PanelsSceneFifthLevel = PanelsSceneAtLevel<5>;
using PanelsSceneSecondLevel = PanelsSceneAtLevel<2>;  // two outlines

TEST_F(PanelsSceneFifthLevel, NextPresentsTheGiftPenAndGetSkinEquipsIt) {
  ASSERT_FALSE(gm->PenSkinCanReceive.empty());
  ASSERT_NO_FATAL_FAILURE(TraceOutlines());
  ASSERT_NO_FATAL_FAILURE(FinishFillSteps());
  ASSERT_TRUE(h->StepUntil([&] { return ui->NavigationPanel->activeSelf(); }, 1));
  h->StepSeconds(1.0f);
  Tap(NavigationButton("Next")->gameObject());
  EXPECT_FALSE(ui->NavigationPanel->activeSelf());
  EXPECT_FALSE(ui->PanelReciveNewPen->gameObject()->activeSelf() || ui->PanelReciveNewPenV2->gameObject()->activeSelf())
      << "the new pen is stacked on the complete panel";
  ASSERT_FALSE(Record().IDPenSkinHasUnlock().empty());
  const int32_t gift = Record().IDPenSkinHasUnlock().back();
  EXPECT_EQ(Record().IDLevelHadUnlockSkin(), (std::vector<int32_t>{4}));
  ASSERT_TRUE(h->StepUntil([&] { return ui->PanelGetNewSkin->activeSelf(); }, 1));
  EXPECT_FLOAT_EQ(ui->PanelComplete->GetComponent<engine::CanvasGroup>()->alpha, 0) << "one after the other";
  EXPECT_FLOAT_EQ(ui->PanelCompleteV2->alpha, 0);
  EXPECT_FLOAT_EQ(level->transform()->localScale().x, 0) << "the finished picture has gone";
  h->StepSeconds(0.5f);
  Shot("skin_offer");

  Tap(ui->GetSkinButton->gameObject());
  EXPECT_EQ(Record().IDCurrentPenSkin(), gift);
  ASSERT_TRUE(StepUntilLoaded([&] { return gm->IDCurrentLevel() && gm->IDCurrentLevel()->IDLevel == 5; }));
  EXPECT_FALSE(ui->PanelGetNewSkin->activeSelf());
  EXPECT_EQ(gm->PenDrawOutline, gm->SkinPenOutline[size_t(gift)]);
  EXPECT_TRUE(VXO::ObjectOf(gm->PenDrawOutline)->activeSelf());
  for (size_t s = 0; s < gm->SkinPenOutline.size(); ++s)
    EXPECT_EQ(VXO::ObjectOf(gm->SkinPenOutline[s])->activeSelf(), s == size_t(gift)) << "skin " << s << "'s pen";
}

// The step waits for the finger to lift before the next outline, but its start marker shows at
// once, and stays on that outline's start while the picture zooms to it.
TEST_F(PanelsSceneSecondLevel, WhenAnOutlineEndsUnderTheFingerTheNextStartMarkerShowsAtOnce) {
  DrawOutLine* draw = level->DrawOutline.get();
  ASSERT_TRUE(draw && level->NumberOfOutLine >= 2);
  ASSERT_TRUE(h->StepUntil([&] { return !level->IsZoomAndMoveLevel() && draw->canMove; }, 3));
  engine::Transform* marker = gm->StartDrawLine.get();
  auto* image = marker->gameObject()->GetComponent<engine::Image>();
  h->PressWorld(marker->position());
  ASSERT_TRUE(h->StepUntil([&] { return level->CurrentStep == 2; }, 40));
  h->Step();
  EXPECT_TRUE(marker->gameObject()->activeSelf()) << "the next start is not shown while the finger is down";
  EXPECT_LT((marker->position() - draw->path.front()->GetPos(0)).xy().Length(), 1e-3f);
  h->StepSeconds(0.4f);
  EXPECT_FLOAT_EQ(image->color.a, 1);
  EXPECT_EQ(level->CurrentStep, 2) << "the step still waits for the release";
  h->Release();
  ASSERT_TRUE(h->StepUntil([&] { return level->IsZoomAndMoveLevel(); }, 1));
  h->StepSeconds(0.25f);
  EXPECT_LT((marker->position() - draw->path.front()->GetPos(0)).xy().Length(), 1e-3f) << "left behind by the zoom";
  ASSERT_TRUE(h->StepUntil([&] { return !level->IsZoomAndMoveLevel() && draw->canMove; }, 2));
  h->StepSeconds(0.7f);
  EXPECT_TRUE(marker->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(image->color.a, 1);
  EXPECT_LT((marker->position() - draw->path.front()->GetPos(0)).xy().Length(), 1e-3f);
}

TEST_F(PanelsScene, UndoWithNothingDoneOnlySaysSoAndMidOutlineRestartsTheOutline) {
  DrawOutLine* draw = level->DrawOutline.get();
  ASSERT_TRUE(draw);
  ASSERT_TRUE(h->StepUntil([&] { return !level->IsZoomAndMoveLevel() && draw->canMove; }, 3));
  h->Step(3);
  engine::Object* undo = VXO::ObjectOf(gm->RollBackBtn);
  ASSERT_TRUE(undo);
  Tap(undo);
  EXPECT_TRUE(h->LogContains("roll back"));
  EXPECT_EQ(level->CurrentStep, 1);

  if (PlayPanels::Current()->IsTapToStartShowing()) {
    h->Tap(h->worldToScreen(gm->StartDrawLine->position()));
    h->StepSeconds(0.4f);
  }
  const engine::Vec3 start = gm->StartDrawLine->position();
  h->PressWorld(start);
  ASSERT_TRUE(h->StepUntil([&] { return draw->Order >= 4; }, 3)) << "the held pen does not move";
  h->Release();
  h->StepSeconds(0.3f);  // the undo button answers again 0.2 s after its last release
  Tap(undo);
  h->StepSeconds(0.4f);
  EXPECT_EQ(draw->Order, 0) << "the outline starts over";
  EXPECT_EQ(level->CurrentStep, 1);
  engine::Object* pen = VXO::ObjectOf(gm->PenDrawOutline);
  ASSERT_TRUE(pen);
  EXPECT_LT((pen->transform()->position() - start).xy().Length(), 0.05f) << "the pen is back at the start";
  Shot("undo_restart");
}

// The chooser's dimming covers the whole screen from its first frame, a locked pen answers with a
// wobble and the "wrong" sound and changes nothing, and a tap on the dimmed backdrop closes the
// chooser with the click.
TEST_F(PanelsScene, ThePenSkinChooserDimsAtOnceAnswersLockedPensAndClosesOnItsBackdrop) {
  auto* device = dynamic_cast<engine::NullAudioDevice*>(&engine::AudioDevice::Get());
  ASSERT_TRUE(device);
  h->StepSeconds(0.5f);
  Tap(h->Find("PenSkinButton"));
  ASSERT_TRUE(ui->PanelPenSkin->activeSelf());
  engine::RectTransform* panel = ui->PanelPenSkin->rectTransform();
  const engine::Rect r = panel->rect();
  const engine::Vec2 a = h->worldToScreen(panel->TransformPoint({r.x, r.y, 0}));
  const engine::Vec2 b = h->worldToScreen(panel->TransformPoint({r.x + r.width, r.y + r.height, 0}));
  EXPECT_LT(panel->localScale().x, 0.8f) << "the chooser is still growing";
  EXPECT_LE(std::min(a.x, b.x), 0.0f);
  EXPECT_LE(std::min(a.y, b.y), 0.0f);
  EXPECT_GE(std::max(a.x, b.x), float(engine::Screen::width()));
  EXPECT_GE(std::max(a.y, b.y), float(engine::Screen::height()));
  Shot("chooser_opening");
  h->StepSeconds(0.6f);
  Shot("chooser");

  ButtonPenSkin* locked = nullptr;
  for (auto& button : ui->ButtonPenSkinList)
    if (button && button->Lock && button->Lock->activeSelf()) locked = button.get();
  ASSERT_TRUE(locked) << "a new player has locked pens";
  const int32_t skin = Record().IDCurrentPenSkin();
  device->ClearEvents();
  Tap(locked->gameObject());
  float widest = 0;
  for (int f = 0; f < 20; ++f, h->Step()) {
    float z = locked->transform()->localEulerAngles().z;
    if (z > 180) z -= 360;
    widest = std::max(widest, std::abs(z));
  }
  EXPECT_GT(widest, 3.0f) << "the locked pen wobbles";
  EXPECT_FALSE(device->Find(engine::NullAudioDevice::Kind::Play, "wrong").empty());
  h->StepSeconds(0.5f);
  float z = locked->transform()->localEulerAngles().z;
  EXPECT_NEAR(z > 180 ? z - 360 : z, 0, 0.01f) << "and comes to rest upright";
  EXPECT_EQ(Record().IDCurrentPenSkin(), skin);
  EXPECT_TRUE(ui->PanelPenSkin->activeSelf());

  device->ClearEvents();
  h->Tap({4, 4});
  h->Step();
  EXPECT_FALSE(device->Find(engine::NullAudioDevice::Kind::Play, "button_click").empty());
  h->StepSeconds(0.6f);
  EXPECT_FALSE(ui->PanelPenSkin->activeSelf()) << "a tap on the backdrop closes the chooser";
  EXPECT_EQ(Record().IDCurrentPenSkin(), skin);
}

// The "0%" of a chosen colour leaves with the step undo goes back from: into the last outline,
// and from the second fill step into the first.
TEST_F(PanelsScene, UndoTakesTheChosenColoursZeroPercentAway) {
  ASSERT_NO_FATAL_FAILURE(TraceOutlines());
  engine::Object* label = VXO::ObjectOf(ui->progressFillColorTxt);
  ASSERT_TRUE(label);
  auto chooseColour = [&] {
    h->StepSeconds(0.6f);
    ASSERT_FALSE(gm->ButtonColors.empty());
    Tap(VXO::ObjectOf(gm->ButtonColors[0]));
    h->StepSeconds(0.5f);
    ASSERT_TRUE(label->activeInHierarchy());
    EXPECT_EQ(label->GetComponent<engine::Text>()->text, "0%");
  };
  ASSERT_NO_FATAL_FAILURE(chooseColour());
  Tap(VXO::ObjectOf(gm->RollBackBtn));
  h->StepSeconds(0.5f);
  EXPECT_TRUE(gm->IsDrawOutline()) << "back into the last outline";
  EXPECT_FALSE(label->activeInHierarchy());

  ASSERT_NO_FATAL_FAILURE(TraceOutlines());
  ASSERT_GE(level->TotalStep - level->NumberOfOutLine, 2) << "level 0 needs a second fill step to step back from";
  ASSERT_NO_FATAL_FAILURE(chooseColour());
  h->StepSeconds(0.3f);
  ASSERT_NO_FATAL_FAILURE(TapDone());
  ASSERT_NO_FATAL_FAILURE(chooseColour());
  const int32_t step = level->CurrentStep;
  h->StepSeconds(0.3f);
  Tap(VXO::ObjectOf(gm->RollBackBtn));
  h->StepSeconds(0.5f);
  EXPECT_EQ(level->CurrentStep, step - 1) << "back into the first fill step";
  EXPECT_FALSE(label->activeInHierarchy());
  Shot("undo_into_fill_step");
}

// An open settings fan goes with the other buttons while a bonus picture is on screen.
TEST_F(PanelsScene, TheOpenSettingsFanHidesOverABonusPicture) {
  ASSERT_NO_FATAL_FAILURE(OpenSettingsFan());
  Tap(ui->GalleyBonusBtn.get());
  h->StepSeconds(0.6f);
  ASSERT_TRUE(ui->GalleyLevelBonus->activeSelf());
  ASSERT_TRUE(GalleryLevelBonusManager::Ins && GalleryLevelBonusManager::Ins->Button(0));
  Tap(GalleryLevelBonusManager::Ins->Button(0)->gameObject());
  ASSERT_TRUE(StepUntilLoaded([&] { return gm->IdCurrentLevelBonus() != nullptr; })) << "the bonus picture opens";
  h->StepSeconds(0.5f);
  Shot("bonus_after_open_fan");
  for (auto& b : ui->buttonSetting) EXPECT_FALSE(b->gameObject()->activeInHierarchy()) << b->name();
  EXPECT_FALSE(ui->SettingButton->activeInHierarchy());
}

// The complete panel hides the in-game controls, an open settings fan with them: neither its
// switches nor the gear under the panel answer a tap or a hold, and the next level brings the fan
// back open and answering.
TEST_F(PanelsScene, AnOpenSettingsFanUnderTheCompletePanelDoesNotAnswer) {
  AudioManager* audio = AudioManager::Ins();
  ASSERT_TRUE(audio);
  ASSERT_NO_FATAL_FAILURE(OpenSettingsFan());
  ASSERT_NO_FATAL_FAILURE(TraceOutlines());
  ASSERT_NO_FATAL_FAILURE(FinishFillSteps());
  ASSERT_TRUE(h->StepUntil([&] { return ui->NavigationPanel->activeSelf(); }, 1));
  h->StepSeconds(1.0f);
  UIButton* music = ui->buttonSetting[1].get();
  ASSERT_EQ(music->IDButton, "Music");
  Tap(music->gameObject());
  h->StepSeconds(0.3f);
  EXPECT_TRUE(audio->CanPlayMusic) << "a switch hidden under the complete panel answered";
  Tap(ui->SettingButton.get());
  h->StepSeconds(0.5f);
  EXPECT_TRUE(gm->IsShowSetting) << "the hidden gear answered a tap";

  // The fan closed by hand before the end of the next level: a hold on the hidden gear opens nothing.
  Tap(NavigationButton("Next")->gameObject());
  ASSERT_TRUE(StepUntilLoaded([&] { return gm->IDCurrentLevel() && gm->IDCurrentLevel()->IDLevel == 1; }));
  level = gm->IDCurrentLevel();
  h->StepSeconds(1.0f);
  for (auto& g : ui->HideUI) EXPECT_FLOAT_EQ(g->alpha, 1) << g->name() << " is back";
  Tap(music->gameObject());
  EXPECT_FALSE(audio->CanPlayMusic) << "the fan came back open, and its switches answer";
  Tap(music->gameObject());
  h->StepSeconds(0.3f);
  Tap(ui->SettingButton.get());
  h->StepSeconds(0.5f);
  ASSERT_FALSE(gm->IsShowSetting);
  ASSERT_NO_FATAL_FAILURE(TraceOutlines());
  ASSERT_NO_FATAL_FAILURE(FinishFillSteps());
  h->StepSeconds(1.0f);
  h->Press(At(ui->SettingButton.get()));
  h->StepSeconds(2.5f);
  h->Release();
  h->StepSeconds(0.5f);
  EXPECT_FALSE(gm->IsShowSetting) << "a hold on the hidden gear opened the fan";
  EXPECT_FALSE(ui->PanelSetting->activeSelf());
}

// A card pressed and then left by the finger springs back to its size before the finger lifts,
// and lifting it off the card opens nothing.
TEST_F(PanelsScene, AGalleryCardPressedAndDraggedOffSpringsBack) {
  h->StepSeconds(0.5f);
  Tap(ui->GalleyBonusBtn.get());
  h->StepSeconds(0.6f);
  ASSERT_TRUE(GalleryLevelBonusManager::Ins && GalleryLevelBonusManager::Ins->Button(0));
  engine::Object* card = GalleryLevelBonusManager::Ins->Button(0)->gameObject();
  ASSERT_TRUE(card && card->activeInHierarchy());
  const engine::Vec2 on = At(card);
  h->Press(on);
  h->StepSeconds(0.2f);
  EXPECT_LT(card->transform()->localScale().x, 0.95f) << "pressed, the card shrinks";
  h->MoveTo({on.x, on.y + float(engine::Screen::height()) * 0.3f});
  h->StepSeconds(0.3f);
  EXPECT_NEAR(card->transform()->localScale().x, 1, 0.01f) << "off the card, it springs back";
  h->Release();
  h->StepSeconds(0.3f);
  EXPECT_NEAR(card->transform()->localScale().x, 1, 0.01f);
  EXPECT_EQ(gm->IdCurrentLevelBonus(), nullptr);
}

}  // namespace
