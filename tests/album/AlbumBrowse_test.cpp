// Turning the album's pages (with the first visit loading a page's pictures), the page-turn
// area, and replaying a level from its picture.
#include <gtest/gtest.h>

#include "AlbumFixture.h"

namespace album_test {
namespace {

class AlbumBrowse : public AlbumFixture {};

TEST_F(AlbumBrowse, TheFirstVisitToAPageLoadsItsPicturesOnce) {
  Played(12);
  WritePicture(4, Picture(40));
  WritePicture(6, Picture(60));
  Start();
  ASSERT_EQ(album->CurrentIDPictureLoaded, 4);
  Turn(true);
  EXPECT_EQ(album->CurrentPageShow(), 1);
  EXPECT_TRUE(HasPicture(4));
  EXPECT_FALSE(HasPicture(5));
  EXPECT_TRUE(HasPicture(6));
  EXPECT_FALSE(HasPicture(7));
  EXPECT_EQ(Label(5), "Complete level 6 to show");
  EXPECT_EQ(album->CurrentIDPictureLoaded, 8);
  EXPECT_TRUE(album->PageGalleys[1]->IsloadedPicture);
  EXPECT_FLOAT_EQ(album->PageGalleys[1]->Group()->alpha, 1);
  EXPECT_FALSE(album->PageGalleys[0]->gameObject()->activeSelf());

  // Back and forth again: the page shows as it was; a slot found without a picture stays so.
  WritePicture(5, Picture(50));
  Turn(false);
  Turn(true);
  EXPECT_TRUE(HasPicture(4));
  EXPECT_FALSE(HasPicture(5));
  EXPECT_TRUE(HasPicture(6));
  EXPECT_EQ(album->CurrentIDPictureLoaded, 8);
}

// Memory does not grow with the album: only the page on screen holds its cards, each the size of
// its slot, and a page turned away or closed lets its textures go (and shows them again later).
TEST_F(AlbumBrowse, OnlyThePageOnScreenHoldsItsPicturesAtTheirSlotsSize) {
  Played(12);
  for (int id = 0; id < 12; ++id) WritePicture(id, id == 0 ? Picture(10, 1080, 1920) : Picture(uint8_t(20 * id)));
  Start();
  std::vector<std::weak_ptr<engine::Texture>> held(12);
  auto note = [&] {
    for (int id = 0; id < 12; ++id)
      if (const engine::SpriteRef& s = Slot(id)->Picture->sprite) held[size_t(id)] = s->texture;
  };
  auto alive = [&] {
    std::vector<int> ids;
    for (int id = 0; id < 12; ++id)
      if (!held[size_t(id)].expired()) ids.push_back(id);
    return ids;
  };
  note();
  EXPECT_EQ(alive(), (std::vector<int>{0, 1, 2, 3}));
  const engine::Texture& big = *held[0].lock();
  EXPECT_LE(big.width(), 300) << "a screen-sized picture is kept at the slot's size";
  EXPECT_LE(big.height(), 500);
  EXPECT_GE(big.height(), 480);

  Turn(true);
  note();
  EXPECT_EQ(alive(), (std::vector<int>{4, 5, 6, 7})) << "the first page's textures went as it was turned away";
  Turn(true);
  note();
  EXPECT_EQ(alive(), (std::vector<int>{8, 9, 10, 11}));
  Turn(false);
  note();
  EXPECT_EQ(alive(), (std::vector<int>{4, 5, 6, 7})) << "a page shown again reads its pictures again";
  for (int id = 4; id < 8; ++id) EXPECT_TRUE(HasPicture(id)) << id;

  album->Album->gameObject()->SetActive(false);  // the album closes
  h->Step(1);
  EXPECT_TRUE(alive().empty());
  album->Album->gameObject()->SetActive(true);
  h->Step(1);
  note();
  EXPECT_EQ(alive(), (std::vector<int>{4, 5, 6, 7}));
}

TEST_F(AlbumBrowse, APictureFileBeyondTheAlbumEntriesStopsTheLoading) {
  Played(5);  // page 1 holds slot 4 only
  WritePicture(4, Picture(40));
  WritePicture(5, Picture(50));
  Start();
  Turn(true);
  EXPECT_TRUE(HasPicture(4));
  EXPECT_EQ(album->CurrentIDPictureLoaded, 5) << "sample5 exists but no entry is there for it";
}

TEST_F(AlbumBrowse, PageButtonsFollowThePageOnShowAcrossThreePages) {
  Played(12);
  Start();
  struct Step {
    bool forward;
    int page;
    bool left, right;
  };
  for (const Step& s : {Step{true, 1, true, true}, Step{true, 2, true, false}, Step{false, 1, true, true},
                        Step{false, 0, false, true}}) {
    SCOPED_TRACE(s.page);
    Turn(s.forward);
    EXPECT_EQ(album->CurrentPageShow(), s.page);
    EXPECT_EQ(Shown(album->LeftBtn), s.left);
    EXPECT_EQ(Shown(album->RightBtn), s.right);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(album->PageGalleys[size_t(p)]->gameObject()->activeSelf(), p == s.page);
  }
}

TEST_F(AlbumBrowse, NoTurnPastEitherEnd) {
  Played(8);
  Start();
  Turn(false);
  EXPECT_EQ(album->CurrentPageShow(), 0);
  EXPECT_TRUE(album->PageGalleys[0]->gameObject()->activeSelf());
  Turn(true);
  Turn(true);
  EXPECT_EQ(album->CurrentPageShow(), 1);
  EXPECT_TRUE(album->PageGalleys[1]->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(album->PageGalleys[1]->Group()->alpha, 1);
}

TEST_F(AlbumBrowse, ThePageOnShowChangesOnlyWhenTheLastFadeEnds) {
  Played(8);
  Start();
  album->NextPage();
  h->StepSeconds(0.3f);  // out in 0.2 s, in over 0.5 s on a first visit
  EXPECT_EQ(album->CurrentPageShow(), 0);
  EXPECT_TRUE(album->PageGalleys[1]->gameObject()->activeSelf());
  h->StepSeconds(0.5f);
  EXPECT_EQ(album->CurrentPageShow(), 1);
}

// Two quick taps count one page: the second turn comes while the first one's fades run.
TEST_F(AlbumBrowse, ATurnAskedForDuringATurnIsIgnored) {
  Played(12);
  Start();
  album->NextPage();
  h->StepSeconds(0.1f);
  album->NextPage();
  h->StepSeconds(1.0f);
  EXPECT_EQ(album->CurrentPageShow(), 1);
  EXPECT_TRUE(album->PageGalleys[1]->gameObject()->activeSelf());
  EXPECT_FALSE(album->PageGalleys[2]->gameObject()->activeSelf());
  Turn(false);
  EXPECT_EQ(album->CurrentPageShow(), 0);
  EXPECT_TRUE(album->PageGalleys[0]->gameObject()->activeSelf());
}

TEST_F(AlbumBrowse, ATurnCutShortByStoppedTweensLeavesTheNextTurnFree) {
  Played(8);
  Start();
  album->NextPage();
  h->StepSeconds(0.1f);
  engine::Tween::KillAll();  // a level change stops every tween
  EXPECT_FALSE(album->IsTurning());
  Turn(true);
  EXPECT_EQ(album->CurrentPageShow(), 1);
}

// The turn is decided by where the press began, in world x of the main camera.
TEST_F(AlbumBrowse, TheSwipeAreaTurnsByWhereThePressBegan) {
  struct Case {
    float pressX, releaseX;
    int page;
  };
  Played(12);
  Start();
  Turn(true);
  for (const Case& c : {Case{2.5f, 2.5f, 2}, Case{-2.5f, -2.5f, 1}, Case{1.5f, 1.5f, 1}, Case{-1.5f, -3.0f, 1},
                        Case{2.5f, -2.5f, 2}, Case{-2.5f, 2.5f, 1}}) {
    SCOPED_TRACE(c.pressX);
    const int before = album->CurrentPageShow();
    h->PressWorld({c.pressX, -6.5f, 0});  // beside the pictures, above the page buttons
    h->Step(2);
    h->MoveToWorld({c.releaseX, -6.5f, 0});
    h->Step();
    h->Release();
    h->StepSeconds(0.8f);
    EXPECT_FLOAT_EQ(swipe->StartPoint.x, c.pressX);
    const int expected = c.page == before ? before : c.page;
    EXPECT_EQ(album->CurrentPageShow(), expected);
  }
}

// With at most one completed level a slot always replays; from two on it needs the network.
struct ReplayCase {
  int played;
  bool online;
  bool replays;
};

class AlbumReplay : public AlbumFixture, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(AlbumReplay, ASlotReplaysItsLevelWithoutChangingTheCurrentLevel) {
  const ReplayCase& c = GetParam();
  Played(c.played);
  Record().IDCurrentLevel() = c.played;
  engine::Network::Force(c.online ? engine::Reachability::LocalNetwork : engine::Reachability::None);
  Start();
  ButtonLevelImageGalley* slot = Slot(c.played - 1);
  h->Tap(At(slot));
  h->Step();
  EXPECT_EQ(Replays(), c.replays ? 1 : 0);
  EXPECT_EQ(Record().IDCurrentLevel(), c.played);
}

INSTANTIATE_TEST_SUITE_P(Network, AlbumReplay,
                         ::testing::Values(ReplayCase{1, false, true}, ReplayCase{1, true, true},
                                           ReplayCase{3, false, false}, ReplayCase{3, true, true}),
                         [](const auto& info) {
                           return "Played" + std::to_string(info.param.played) +
                                  (info.param.online ? "Online" : "Offline");
                         });

TEST_F(AlbumBrowse, ASlotWithoutItsPictureStillReplays) {
  Played(1);
  Start();
  ASSERT_FALSE(HasPicture(0));
  Slot(0)->InvokeClickManual();
  EXPECT_EQ(Replays(), 1);
  Slot(0)->IsLoadedArt = false;
  Slot(0)->InvokeClickManual();
  EXPECT_EQ(Replays(), 1) << "a slot that may not replay only gives its feedback";
}

}  // namespace
}  // namespace album_test
