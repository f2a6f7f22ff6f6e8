// Every bonus picture of the catalogue, coloured by the automatic player through the pointer: half
// of its regions, then the game is closed and started again, and the picture opens at its first
// region not yet coloured and is finished.
#include "AutoPlayFixture.h"

#include "bonus/GalleryLevelBonusManager.h"
#include "bonus/LevelBonusBtn.h"
#include "bonus/LevelBonusManger.h"
#include "bonus/PictureLevelBonusBtn.h"

namespace autoplay_test {
namespace {

// The suite is instantiated before any content loads, so the count is fixed here; the test asserts
// that it equals the catalogue's size.
constexpr int kBonusPictures = 12;

class AutoPlayBonus : public AutoPlay, public ::testing::WithParamInterface<int> {
 protected:
  // A picture without a record counts as zero regions done.
  static size_t RegionsDone(int id) {
    const LevelBonusProperties* r = GalleryLevelBonusManager::FindRecord(id);
    return r ? r->StepDone().size() : 0;
  }
  // Null while there is no game manager, no open bonus picture or one of another type, so it can
  // be polled right after a launch.
  LevelBonusManger* Bonus() const { return gm() ? dynamic_cast<LevelBonusManger*>(gm()->_idCurrentLevelBonus.get()) : nullptr; }
};

TEST_P(AutoPlayBonus, IsColouredHalfWayThenAfterARestartToItsEnd) {
  const int id = GetParam();
  ForgetSaves();
  // Ids 0 to 11 give seeds 40 to 51 here and 80 to 91 after the restart, so no seed is used twice.
  Launch({.seed = uint64_t(40 + id), .bonusPicture = id, .bonusShare = 0.5f});
  ASSERT_TRUE(DataLevel::Ins());
  ASSERT_EQ(int(DataLevel::Ins()->LevelBonus.size()), kBonusPictures);
  ASSERT_TRUE(PlayUntilDone(300)) << Where();
  LevelBonusBtn* button = GalleryLevelBonusManager::Ins->Button(id);
  ASSERT_TRUE(button);
  const size_t regions = button->pic.size();
  const size_t half = RegionsDone(id);
  EXPECT_GE(half, 1u);
  EXPECT_LT(half, regions);
  EXPECT_NE(player->Summary().find(fmt::format(": {} of {} regions coloured,", half, regions)), std::string::npos)
      << player->Summary();
  // Quit has to come before Stored(), which reads data.vxo from disk rather than the live record.
  Quit();
  LocalData stored = Stored();
  ASSERT_EQ(stored.LevelBonusProperties().size(), 1u);
  EXPECT_EQ(stored.LevelBonusProperties()[0].StepDone().size(), half) << "the regions done are stored at quit";

  // The saves are kept this time, so the record alone carries the progress over. The first
  // launch's world is gone, and `button` with it, hence the fresh lookups below.
  Launch({.seed = uint64_t(80 + id), .bonusPicture = id});
  ASSERT_TRUE(h->StepUntil([&] { return Bonus() && !Bonus()->IsZoomAndMoveLevel(); }, 30)) << Where();
  // With 7 regions and 3 done, for example, 4 would be left to fill.
  EXPECT_EQ(Bonus()->LevelContent.SpriteFillColor.size(), regions - half) << "it opens at its first region left";
  EXPECT_EQ(GalleryLevelBonusManager::Ins->Button(id)->Picture->PieceImage.size(), regions - half)
      << "the thumbnail shows the regions done";
  ASSERT_TRUE(PlayUntilDone(300)) << Where();
  EXPECT_EQ(RegionsDone(id), regions);
  EXPECT_NE(player->Summary().find(fmt::format(": {} of {} regions coloured,", regions, regions)), std::string::npos);
  EXPECT_TRUE(GalleryLevelBonusManager::Ins->Button(id)->Picture->PieceImage.empty()) << "every piece coloured";
  // Launch clears the log, so this covers the second launch only.
  EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Error, "")) << "no error on the way";
}

// Range leaves out its end; id 0 is named bonus_1 and id 11 bonus_12.
INSTANTIATE_TEST_SUITE_P(EveryPicture, AutoPlayBonus, ::testing::Range(0, kBonusPictures),
                         [](const ::testing::TestParamInfo<int>& p) { return "bonus_" + std::to_string(p.param + 1); });

}  // namespace
}  // namespace autoplay_test
