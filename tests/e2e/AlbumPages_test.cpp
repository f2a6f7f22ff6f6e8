// The album gains a page while the game runs: the fifth finished picture needs a second page, and
// the album's "next page" arrow is there to reach it, tapped with the pointer like a child would.
#include "AutoPlayFixture.h"
#include "album/AlbumScreen.h"
#include "album/SaveImageLevelManager.h"
#include "engine/render/RenderSystem.h"

namespace autoplay_test {
namespace {

TEST_F(AutoPlay, ALevelThatAddsAnAlbumPageShowsTheNextPageArrow) {
  StoreFinished(4);
  Launch({.levels = 1, .seed = 2, .albumChance = 0, .bonusChance = 0});
  ASSERT_TRUE(h->StepUntil([&] { return level() != nullptr; }, 20));
  ASSERT_EQ(level()->IDLevel, 4);
  SaveImageLevelManager* album = SaveImageLevelManager::instance.get();
  ASSERT_NE(album, nullptr);
  ASSERT_EQ(album->PageGalleys.size(), 1u);
  ASSERT_FALSE(Shown(album->RightBtn.get()));

  // Drawn from its completion on, so the finished picture is captured.
  ASSERT_TRUE(h->StepUntil([&] { return level() && level()->CompleteLevel; }, 900)) << Where();
  h->world().GetSystem<engine::RenderSystem>();
  ASSERT_TRUE(PlayUntilDone(120)) << Where();
  player.reset();
  ASSERT_EQ(album->PageGalleys.size(), 2u) << "the fifth picture opened a page";
  UIButton* open = Button("Galley1");
  ASSERT_NE(open, nullptr);
  h->Tap(At(open));
  h->StepSeconds(0.5f);
  ASSERT_TRUE(AlbumScreen::Ins && AlbumScreen::Ins->IsShowing());
  UIButton* next = Button("NextGalley1");
  ASSERT_NE(next, nullptr) << "the newest picture is out of reach";
  EXPECT_FALSE(Shown(album->LeftBtn.get()));
  h->Tap(At(next));
  h->StepSeconds(1.0f);
  EXPECT_EQ(album->CurrentPageShow(), 1);
  EXPECT_TRUE(Shown(album->PictureInGalleys.at(4)->gameObject()));
  EXPECT_TRUE(album->PictureInGalleys.at(4)->Picture->sprite) << "the fifth picture shows";
  EXPECT_FALSE(Shown(album->RightBtn.get())) << "no page follows the last";
  EXPECT_TRUE(Shown(album->LeftBtn.get()));
  game_test::Shot(*h, "album_after_level_5");
}

}  // namespace
}  // namespace autoplay_test
