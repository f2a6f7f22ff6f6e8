// The end of the game as a child meets it: the last level finished through the pointer and "Next"
// tapped, the album opens over the coming-soon panel with no level left behind it; a picture of
// the album replays its level; closing the album leaves the coming-soon card, with the album
// button over it; and every later launch opens the album the same way, never an empty level. The
// pen-skin button over the card opens the chooser there.
#include <array>

#include "AutoPlayFixture.h"
#include "album/AlbumScreen.h"
#include "album/SaveImageLevelManager.h"
#include "bonus/LevelBonusBtn.h"
#include "common/util/RefUtil.h"
#include "engine/assets/AssetLoader.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "ui/UIManager.h"

namespace autoplay_test {
namespace {

class GameEnd : public AutoPlay {
 protected:
  AlbumScreen* Album() const { return AlbumScreen::Ins.get(); }
  bool ComingSoonShown() const {
    UIManager* ui = UIManager::Ins.get();
    return ui && ui->CommingSoonPanel && Shown(ui->CommingSoonPanel->gameObject()) && ui->CommingSoonPanel->alpha > 0.99f;
  }
  void ExpectTheEndOnScreen(const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(level(), nullptr) << "no level waits under the panels";
    ASSERT_NE(Album(), nullptr);
    EXPECT_TRUE(Album()->IsShowing());
    EXPECT_TRUE(ComingSoonShown());
    EXPECT_FALSE(Shown(VXO::ObjectOf(gm()->PenDrawOutline)));
    EXPECT_FALSE(Shown(VXO::ObjectOf(gm()->DoneBtn)));
    SaveImageLevelManager* album = SaveImageLevelManager::instance.get();
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(album->PictureInGalleys.size(), size_t(LevelCount())) << "a slot for every finished level";
  }
  // The coming-soon card covers the level's own controls and caption: none shows through it, and
  // a tap where one is lands on the card.
  void ExpectTheCardCoversTheLevelsControls() {
    engine::Object* card = UIManager::Ins->CommingSoonPanel->gameObject();
    auto& render = h->world().GetSystem<engine::RenderSystem>();
    render.RenderFrame();
    const engine::PixelImage shot = render.Capture();
    auto pixel = [&](engine::Vec2 p) {  // p in pointer coordinates, whose y runs up
      const size_t at = (size_t(float(shot.height - 1) - p.y) * size_t(shot.width) + size_t(p.x)) * 4;
      return std::array<int, 3>{shot.rgba[at], shot.rgba[at + 1], shot.rgba[at + 2]};
    };
    // The card's backdrop where nothing lies under it: the top middle of the screen.
    const std::array<int, 3> backdrop = pixel({float(shot.width) / 2, float(shot.height) - 20});
    int covered = 0;
    for (const char* name : {"RollBackButton", "SettingButton", "NameLevel", "Picture"}) {
      SCOPED_TRACE(name);
      engine::Object* o = h->Find(name);
      if (!Shown(o)) continue;
      ++covered;
      const engine::Vec2 at = At(o->transform());
      int worst = 0;  // over a few points across the control, which one pixel could miss
      for (float dx : {-30.0f, 0.0f, 30.0f})
        for (float dy : {-30.0f, 0.0f, 30.0f}) {
          const std::array<int, 3> seen = pixel(at + engine::Vec2{dx, dy});
          for (size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(seen[c] - backdrop[c]));
        }
      EXPECT_LE(worst, 1) << "shows through the card";
      auto hits = h->world().GetSystem<engine::EventSystem>().RaycastAll(at);
      ASSERT_FALSE(hits.empty());
      EXPECT_TRUE(hits.front().gameObject == card || hits.front().gameObject->transform()->IsChildOf(card->transform()))
          << "a tap reaches " << hits.front().gameObject->name();
    }
    EXPECT_GT(covered, 0) << "nothing of the level is left under the card to check";
  }
};

TEST_F(GameEnd, TheLastLevelEndsInTheAlbumWhichReplaysAndEveryLaunchOpensItAgain) {
  test_support::GlobalsGuard::ForgetProcess();
  const int levels = LevelCount();
  ASSERT_GE(levels, 3);
  StoreFinished(levels - 1);
  Launch({.levels = 1, .seed = 5, .albumChance = 0, .bonusChance = 0});
  ASSERT_TRUE(h->StepUntil([&] { return level() != nullptr; }, 20));
  ASSERT_EQ(level()->IDLevel, levels - 1);
  ASSERT_TRUE(PlayUntilDone(600)) << Where();
  h->StepSeconds(0.5f);
  ExpectTheEndOnScreen("after \"Next\" on the last level");
  EXPECT_TRUE(Stored().CompleteAllLevel()) << "the end of the game is stored at once";
  game_test::Shot(*h, "game_end_album");

  // The album's close button leaves the coming-soon card; the album button opens the album again.
  player.reset();
  UIButton* close = Button("CloseGalley1");
  ASSERT_NE(close, nullptr);
  h->Tap(At(close));
  h->StepSeconds(0.5f);
  EXPECT_FALSE(Album()->IsShowing());
  EXPECT_TRUE(ComingSoonShown());
  ExpectTheCardCoversTheLevelsControls();
  game_test::Shot(*h, "game_end_coming_soon");
  UIButton* reopen = Button("Galley1");
  ASSERT_NE(reopen, nullptr) << "no way back to the album";
  h->Tap(At(reopen));
  h->StepSeconds(0.5f);
  EXPECT_TRUE(Album()->IsShowing()) << "the album button is covered";

  // A bonus picture opened from the end of the game shows, and leaving it comes back to the end.
  h->Tap(At(Button("CloseGalley1")));
  h->StepSeconds(0.3f);
  UIButton* gallery = Button("GalleyBonus");
  ASSERT_NE(gallery, nullptr);
  h->Tap(At(gallery));
  h->StepSeconds(0.8f);
  auto buttons = h->world().FindObjectsOfType<LevelBonusBtn>(false);
  ASSERT_FALSE(buttons.empty());
  h->Tap(At(buttons.front()));
  ASSERT_TRUE(game_test::StepUntilLoaded(*h, [&] { return gm()->IdCurrentLevelBonus() != nullptr; }));
  h->StepSeconds(1.0f);
  EXPECT_FALSE(Shown(UIManager::Ins->CommingSoonPanel->gameObject())) << "the picture is hidden";
  EXPECT_FALSE(Album()->IsShowing());
  UIButton* back = Button("BackGalleyBonusLevel");
  ASSERT_NE(back, nullptr);
  h->Tap(At(back));
  h->StepSeconds(0.5f);
  ExpectTheEndOnScreen("after a bonus picture");

  // A picture of the first page replays its level, with the coming-soon panel gone.
  SaveImageLevelManager* album = SaveImageLevelManager::instance.get();
  h->Tap(At(album->PictureInGalleys[2].get()));
  ASSERT_TRUE(game_test::StepUntilLoaded(*h, [&] { return level() && Shown(VXO::ObjectOf(gm()->PenDrawOutline)); }))
      << "no replay started";
  EXPECT_EQ(level()->IDLevel, 2);
  EXPECT_TRUE(gm()->isLevelRetryFromGalley);
  EXPECT_FALSE(Album()->IsShowing());
  EXPECT_FALSE(Shown(UIManager::Ins->CommingSoonPanel->gameObject()));
  h->StepSeconds(1);
  game_test::Shot(*h, "game_end_replay");
  Quit();

  Launch();
  player.reset();
  ASSERT_TRUE(h->StepUntil([&] { return gm() && gm()->IsGameStart; }, 10)) << "the loading screen never went";
  h->StepSeconds(1.0f);
  ExpectTheEndOnScreen("after a relaunch");
  EXPECT_EQ(h->world().GetSystem<engine::AssetLoader>().pending(), 0u) << "a level template was asked for";
}

// The pen-skin button stays above the coming-soon card: it opens the chooser over the end of the
// game, a pen chosen there is the one the replays draw with, and the end comes back unchanged.
TEST_F(GameEnd, ThePenButtonOpensTheChooserOverTheEndAndComesBack) {
  StoreFinished(LevelCount());
  Record().CompleteAllLevel() = true;
  Record().IDPenSkinHasUnlock() = {0, 1};
  DataStatusGame::Instance()->SaveLocalData();
  Launch();
  player.reset();
  ASSERT_TRUE(h->StepUntil([&] { return gm() && gm()->IsGameStart; }, 10));
  h->StepSeconds(1.0f);
  h->Tap(At(Button("CloseGalley1")));
  h->StepSeconds(0.5f);
  UIManager* ui = UIManager::Ins.get();
  UIButton* pen = Button("PenSkin");
  ASSERT_NE(pen, nullptr) << "the button is shown at the end";

  // Closed without a choice, then opened again and a skin chosen.
  for (bool choose : {false, true}) {
    SCOPED_TRACE(choose ? "a skin chosen" : "closed without a choice");
    h->Tap(At(pen));
    h->StepSeconds(0.6f);
    ASSERT_TRUE(Shown(ui->PanelPenSkin.get())) << "the chooser does not open at the end";
    if (choose) {
      game_test::Shot(*h, "game_end_skin_chooser");
      h->Tap(At(ui->ButtonPenSkinList.at(1).get()));
    } else {
      h->Tap(At(Button("ClosePenSkin")));
    }
    h->StepSeconds(0.6f);
    EXPECT_FALSE(Shown(ui->PanelPenSkin.get()));
    EXPECT_EQ(level(), nullptr);
    EXPECT_TRUE(ComingSoonShown());
    EXPECT_TRUE(Button("Galley1")) << "the way to the album is there";
    if (choose) game_test::Shot(*h, "game_end_after_chooser");
    EXPECT_FALSE(gm()->CanFillColor) << "no fill pen is let go with nothing to fill";
    EXPECT_FALSE(Shown(gm()->PenFillColor ? gm()->PenFillColor->gameObject() : nullptr));
  }
  EXPECT_EQ(Record().IDCurrentPenSkin(), 1);

  h->Tap(At(Button("Galley1")));
  h->StepSeconds(0.5f);
  h->Tap(At(SaveImageLevelManager::instance->PictureInGalleys[0].get()));
  ASSERT_TRUE(game_test::StepUntilLoaded(*h, [&] { return level() && Shown(VXO::ObjectOf(gm()->PenDrawOutline)); }));
  EXPECT_EQ(VXO::ObjectOf(gm()->PenDrawOutline), VXO::ObjectOf(gm()->SkinPenOutline.at(1))) << "the replay draws with the new pen";
}

}  // namespace
}  // namespace autoplay_test
