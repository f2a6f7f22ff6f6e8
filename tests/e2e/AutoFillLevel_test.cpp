// A baked level with auto-fill paths, switched to automatic filling: the child's held finger
// carries the fill pen along each region's path and done closes every step.
#include "AutoPlayFixture.h"

#include <algorithm>

#include "play/PenFillAuto.h"

namespace autoplay_test {
namespace {

TEST_F(AutoPlay, HeldPressesFillEveryRegionOfTheFirstLevelAlongItsPaths) {
  Launch({.levels = 1, .seed = 5});
  ASSERT_TRUE(h->StepUntil([&] { return level() != nullptr; }, 10)) << Where();
  LevelManager* first = level();
  auto* pen = first->GetComponentInChildren<PenFillAuto>(true);
  ASSERT_NE(pen, nullptr) << "the first level is baked with its auto-fill pen";
  const size_t regions = pen->path.size();
  ASSERT_EQ(regions, 2u);
  gm()->IsAutoPenFillColor = true;

  int furthestPiece = 0;  // only the auto-fill pen moves on through the pieces of a path
  ASSERT_TRUE(h->StepUntil(
      [&] {
        if (level() != first) return true;
        furthestPiece = std::max(furthestPiece, int(pen->Order));
        return first->PathAutoFill.size() == regions;
      },
      120))
      << "paths closed: " << first->PathAutoFill.size() << "; " << Where();
  ASSERT_EQ(level(), first) << "the level was left before its last step closed";
  EXPECT_TRUE(pen->path.empty()) << "every path was handed to the level's history by done";
  EXPECT_GE(player->counts().dones, int(regions));
  EXPECT_GE(furthestPiece, 3) << "the pen was carried along the path";
}

}  // namespace
}  // namespace autoplay_test
