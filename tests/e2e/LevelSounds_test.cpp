// The sounds a child hears through a whole first level, played by the automatic player: the
// drawing loop and the outline chime while tracing, the pick, the colouring rub and the step chime
// for each region, the level's fanfare, and the click of "Next".
#include <algorithm>
#include <string>
#include <vector>

#include "AutoPlayFixture.h"

namespace autoplay_test {
namespace {

using Kind = engine::NullAudioDevice::Kind;

TEST_F(AutoPlay, LevelZeroSoundsEveryActionInOrder) {
  Launch({.levels = 1, .seed = 11, .albumChance = 0, .bonusChance = 0});
  auto& device = static_cast<engine::NullAudioDevice&>(engine::AudioDevice::Get());
  ASSERT_TRUE(PlayUntilDone(240)) << Where();

  const std::vector<std::string> actions = {"draw_line", "outline_complete", "colour_pick", "fill_color",
                                            "fill_step_complete", "level_complete", "button_click"};
  std::vector<std::string> heard;
  for (const auto& e : device.Find(Kind::Play))
    if (std::find(actions.begin(), actions.end(), e.clip) != actions.end()) heard.push_back(e.clip);
  auto first = [&](const std::string& clip) { return std::find(heard.begin(), heard.end(), clip) - heard.begin(); };
  auto count = [&](const std::string& clip) { return std::count(heard.begin(), heard.end(), clip); };
  for (const auto& clip : actions) EXPECT_GE(count(clip), 1) << clip << " never played";
  EXPECT_LT(first("draw_line"), first("outline_complete"));
  EXPECT_LT(first("outline_complete"), first("colour_pick"));
  EXPECT_LT(first("colour_pick"), first("fill_color"));
  EXPECT_LT(first("fill_color"), first("fill_step_complete"));
  EXPECT_LT(first("fill_step_complete"), first("level_complete"));
  EXPECT_GE(count("colour_pick"), 2) << "a pick for each of the sun's two regions";
  EXPECT_GE(count("fill_step_complete"), 1);
  // "Next" is the last tap of the level, after the fanfare.
  auto lastClick = std::find(heard.rbegin(), heard.rend(), "button_click");
  EXPECT_GT(heard.rend() - lastClick - 1, first("level_complete"));
}

}  // namespace
}  // namespace autoplay_test
