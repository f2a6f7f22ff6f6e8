// The zoom of every outline step, played in the real game: the picture sits where the baker's
// model of the focus move puts it, and there the whole picture is on the screen and clear of the
// buttons. The levels are those whose leaf, wings, cloud and tail once went under the buttons.
#include <set>

#include "AutoPlayFixture.h"
#include "LevelSource.h"
#include "Playability.h"
#include "PlayScene.h"
#include "ZoomFit.h"
#include "engine/input/Input.h"
#include "play/LevelManager.h"

namespace autoplay_test {
namespace {

const std::string kContent = std::string(TRACETINT_SOURCE_DIR) + "/content";

TEST_F(AutoPlay, EveryOutlineZoomKeepsTheWholePictureOnScreenClearOfTheButtons) {
  const levelbake::PlayScene scene = levelbake::ReadPlayScene(kContent + "/scenes/SampleScene.scene.json");
  const std::pair<const char*, const char*> levels[] = {
      {"2", "level_02_apple.svg"}, {"7", "level_07_balloons.svg"}, {"9", "level_09_cat.svg"}, {"12", "level_12_butterfly.svg"}};
  for (auto [number, file] : levels) {
    SCOPED_TRACE(file);
    levelbake::LevelSource src =
        levelbake::ReadLevelSource(levelbake::ParseSvgFile(kContent + "/levels/" + file), levelbake::PictureKind::Level);
    levelbake::ProvePlayable(src, scene);  // chooses the zooms the bake wrote
    const levelbake::PictureCover cover(src);

    ForgetSaves();
    GameManager::JumpLevelOnStart = number;
    Launch({.levels = 1, .seed = 1, .albumChance = 0, .bonusChance = 0});
    std::set<int> seen;
    // Each outline once its focus move is over: the start marker shows until the outline is done.
    // It also shows while the finger that finished the outline before is still down, and the
    // move to the next outline begins only when that finger lifts.
    h->StepUntil(
        [&] {
          LevelManager* lm = level();
          if (!lm || lm->IDLevel != src.id || !gm()->_isDrawOutline || lm->IsZoomAndMoveLevel()) return false;
          if (engine::Input::GetMouseButton(0)) return false;
          const int step = lm->CurrentStep;
          if (step > lm->NumberOfOutLine1() || seen.count(step) || !gm()->StartDrawLine ||
              !gm()->StartDrawLine->gameObject()->activeInHierarchy())
            return false;
          seen.insert(step);
          engine::Transform* root = lm->transform();
          const engine::Vec3 at = gm()->Parent_Level->parent()->InverseTransformPoint(root->position());
          const levelbake::View shown{root->localScale().x, {at.x, at.y}};
          const levelbake::View expected = levelbake::LevelView(scene.levelRest, src.outlines[size_t(step - 1)].focus);
          EXPECT_NEAR(shown.scale, expected.scale, 1e-3) << "outline " << step;
          EXPECT_NEAR(shown.offset.x, expected.offset.x, 0.5) << "outline " << step;
          EXPECT_NEAR(shown.offset.y, expected.offset.y, 0.5) << "outline " << step;
          auto why = levelbake::Obstruction(cover, shown, scene.levelOverlay, scene.screen);
          EXPECT_FALSE(why) << "outline " << step << ": the picture " << why.value_or("");
          return seen.size() == src.outlines.size();
        },
        120);
    GameManager::JumpLevelOnStart.clear();
    EXPECT_EQ(seen.size(), src.outlines.size()) << Where();
  }
}

}  // namespace
}  // namespace autoplay_test
