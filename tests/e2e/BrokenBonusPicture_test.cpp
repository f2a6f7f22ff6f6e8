// A bonus picture that cannot be loaded, or is no bonus picture, leaves the child where they were:
// the gallery open over their level, and once it is closed the level with every control of the
// game still there.
#include "AutoPlayFixture.h"
#include "bonus/GalleryLevelBonusManager.h"
#include "bonus/LevelBonusBtn.h"
#include "common/util/RefUtil.h"
#include "play/LevelManager.h"
#include "ui/UIManager.h"

namespace autoplay_test {
namespace {

using BrokenBonusPicture = AutoPlay;

TEST_F(BrokenBonusPicture, LeavesTheChildInTheirLevelWithItsControls) {
  const struct {
    const char* what;
    bool notABonus;  // the reference names a level, else nothing at all
  } cases[] = {{"a missing template", false}, {"a template that is no bonus picture", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetSaves();
    StoreFinished(3);
    Launch();
    player.reset();
    ASSERT_TRUE(game_test::StepUntilLoaded(*h, [&] { return gm() && gm()->IsGameStart && level(); }));
    h->StepSeconds(1.0f);
    LevelBonusBtn* button = GalleryLevelBonusManager::Ins->Button(0);
    ASSERT_NE(button, nullptr);
    button->levelBonus = engine::AssetReference(c.notABonus ? DataLevel::Ins()->Level.at(1).path() : "Bonus/none_such");
    h->Tap(At(Button("GalleyBonus")));
    h->StepSeconds(0.8f);
    h->Tap(At(button));
    ASSERT_TRUE(game_test::StepUntilLoaded(*h, [] {
      return engine::Log::Contains("could not be loaded") || engine::Log::Contains("has no LevelBonusManger");
    })) << "the picture was never asked for";
    h->StepSeconds(0.5f);
    EXPECT_EQ(gm()->IdCurrentLevelBonus(), nullptr);
    ASSERT_NE(level(), nullptr) << "the child's level is gone";
    EXPECT_EQ(level()->IDLevel, 3);
    EXPECT_TRUE(Shown(UIManager::Ins->GalleyLevelBonus.get())) << "the gallery stays open";

    h->Tap(At(Button("CloseGalleyBonus")));
    h->StepSeconds(0.8f);
    EXPECT_FALSE(Shown(UIManager::Ins->GalleyLevelBonus.get()));
    for (const char* id : {"Galley1", "GalleyBonus", "PenSkin", "RollBack"})
      EXPECT_NE(Button(id), nullptr) << id << " is gone from the level";
    EXPECT_TRUE(Shown(VXO::ObjectOf(gm()->PenDrawOutline)));
    game_test::Shot(*h, "broken_bonus_back_in_level");
    Quit();
  }
}

}  // namespace
}  // namespace autoplay_test
