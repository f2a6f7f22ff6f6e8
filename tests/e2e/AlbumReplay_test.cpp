// Replaying a picture of the album as a careless child does it: a replay whose level cannot be
// loaded, or is no level at all, brings the child back to the album over their own level (or over
// the end of the game), with a log line; and a picture tapped twice fast still opens its level.
#include "AutoPlayFixture.h"
#include "album/AlbumScreen.h"
#include "album/SaveImageLevelManager.h"
#include "common/util/RefUtil.h"
#include "play/LevelManager.h"
#include "ui/UIManager.h"

namespace autoplay_test {
namespace {

class AlbumReplay : public AutoPlay {
 protected:
  AlbumScreen* Album() const { return AlbumScreen::Ins.get(); }
  bool Loaded(const std::function<bool()>& done) { return game_test::StepUntilLoaded(*h, done); }
  // The game of a player who finished levels 0 to 2 (or every level), on screen with no one at the pointer.
  void Start(bool finishedAll) {
    StoreFinished(finishedAll ? LevelCount() : 3);
    if (finishedAll) {
      Record().CompleteAllLevel() = true;
      DataStatusGame::Instance()->SaveLocalData();
    }
    Launch();
    player.reset();
    ASSERT_TRUE(h->StepUntil([&] { return gm() && gm()->IsGameStart; }, 10));
    h->StepSeconds(1.0f);
  }
  void OpenAlbum() {
    if (Album()->IsShowing()) return;
    UIButton* open = Button("Galley1");
    ASSERT_NE(open, nullptr);
    h->Tap(At(open));
    h->StepSeconds(0.5f);
    ASSERT_TRUE(Album()->IsShowing());
  }
  engine::Component* Slot(int id) const { return SaveImageLevelManager::instance->PictureInGalleys.at(size_t(id)).get(); }
};

TEST_F(AlbumReplay, AReplayThatCannotOpenComesBackToTheAlbum) {
  struct Case {
    const char* what;
    bool finishedAll;
    bool notALevel;  // the reference names a template without a level, else nothing at all
  } cases[] = {
      {"a template that is missing, from a level", false, false},
      {"a template that is no level, from a level", false, true},
      {"a template that is missing, at the end of the game", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetSaves();
    Start(c.finishedAll);
    const int own = c.finishedAll ? -1 : 3;
    if (!c.finishedAll) {
      ASSERT_TRUE(Loaded([&] { return level() && level()->IDLevel == own; }));
    }
    DataLevel::Ins()->Level[1] =
        engine::AssetReference(c.notALevel ? DataLevel::Ins()->LevelBonus.at(0).path() : "Levels/none_such");
    OpenAlbum();
    h->Tap(At(Slot(1)));
    h->StepSeconds(0.3f);
    ASSERT_TRUE(Loaded([&] { return Album()->IsShowing(); })) << "the child is left with an empty screen";
    EXPECT_TRUE(engine::Log::Contains("album level 1 cannot be opened"));
    EXPECT_FALSE(gm()->isLevelRetryFromGalley);
    if (c.finishedAll) {
      EXPECT_EQ(level(), nullptr);
      EXPECT_TRUE(Shown(UIManager::Ins->CommingSoonPanel->gameObject())) << "the end of the game is under the album";
    } else {
      ASSERT_NE(level(), nullptr) << "the child's own level is under the album";
      EXPECT_EQ(level()->IDLevel, own);
    }
    game_test::Shot(*h, std::string("album_replay_failed_") + (c.finishedAll ? "end" : "level"));

    // Closing the album leaves something to play, and the album still replays a good picture.
    h->Tap(At(Button("CloseGalley1")));
    h->StepSeconds(0.5f);
    EXPECT_FALSE(Album()->IsShowing());
    if (!c.finishedAll) {
      EXPECT_TRUE(Shown(VXO::ObjectOf(gm()->PenDrawOutline))) << "the tracing pen waits";
    }
    OpenAlbum();
    h->Tap(At(Slot(2)));
    ASSERT_TRUE(Loaded([&] { return level() && level()->IDLevel == 2 && gm()->isLevelRetryFromGalley; }));
    Quit();
  }
}

// The second tap of a double tap lands while the first one's level is still being read.
TEST_F(AlbumReplay, APictureTappedTwiceFastOpensItsLevel) {
  ForgetSaves();
  Start(false);
  ASSERT_TRUE(Loaded([&] { return level() && level()->IDLevel == 3; }));
  OpenAlbum();
  SaveImageLevelManager* album = SaveImageLevelManager::instance.get();
  album->PictureInGalleys[1]->IsLoadedArt = true;
  // Both taps reach the slot: the replay is asked for twice before its template is read.
  gm()->LoadLevelFromGalley(1);
  gm()->LoadLevelFromGalley(1);
  ASSERT_TRUE(Loaded([&] { return level() && level()->IDLevel == 1; })) << "no level after a double tap";
  EXPECT_TRUE(gm()->isLevelRetryFromGalley);
  h->StepSeconds(1.0f);
  EXPECT_TRUE(Shown(VXO::ObjectOf(gm()->PenDrawOutline)));
}

}  // namespace
}  // namespace autoplay_test
