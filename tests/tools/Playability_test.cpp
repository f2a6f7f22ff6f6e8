// The baker's proof that a picture can be finished: each refusal on a small picture that shows the
// fault, the figures behind them, the scene values they are taken from, and the zoom rule on a
// real level.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "LevelBaker.h"
#include "LevelSource.h"
#include "Playability.h"
#include "PlayScene.h"
#include "ZoomFit.h"

using namespace levelbake;
namespace fs = std::filesystem;

namespace {

const std::string kGameScene = std::string(TRACETINT_SOURCE_DIR) + "/content/scenes/SampleScene.scene.json";

// A scene by hand: a pen 16 across, a brush reaching 40, one button down the upper left of a
// 1080 x 1920 screen, pictures resting at the centre.
PlayScene SmallScene() {
  PlayScene s;
  s.file = "fixture";
  s.screen = {-540, -960, 540, 960};
  s.penRadius = 8;
  s.brushRadiusPixels = 10;
  s.brushScale = 4;
  s.markerHalfSize = 45;
  s.levelOverlay = {{"Button", {-540, 300, -340, 960}}};
  s.bonusOverlay = s.levelOverlay;
  return s;
}

// A 1000 x 1000 level with one outline around the regions given.
LevelSource Level(const std::string& regions, const std::string& extra = "", const std::string& outline = "") {
  std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1000 1000">)" +
                    (outline.empty() ? std::string(R"(<path id="outline-1" d="M 300 300 H 700 V 700 H 300 Z" stroke="#000" fill="none"/>)")
                                     : outline) +
                    "<g id=\"regions\">" + regions + "</g>" + extra +
                    R"(<rect id="pool-1" width="5" height="5" fill="#ff0000"/><rect id="pool-2" width="5" height="5" fill="#0000ff"/></svg>)";
  return ReadLevelSource(ParseSvgText(svg, "level_01_fixture.svg"), PictureKind::Level);
}

std::string Breaches(LevelSource src, const PlayScene& scene = SmallScene()) { return MeasurePlayable(src, scene).breaches; }

TEST(Playability, AcceptsARoomyRegionAndMeasuresIt) {
  LevelSource src = Level(R"(<rect id="region-1" x="300" y="300" width="400" height="400" fill="#ffd43b"/>)");
  PlayFigures f = MeasurePlayable(src, SmallScene());
  EXPECT_EQ(f.breaches, "");
  ASSERT_EQ(f.regions.size(), 1u);
  EXPECT_EQ(f.regions[0].reach.unreachableShare, 0);
  // 400 x 400 and 4 units of bleed all round, less the rounded corners' texels.
  EXPECT_NEAR(f.regions[0].reach.area, 408.0 * 408.0, 408.0 * 4);
  EXPECT_NEAR(f.regions[0].reach.pressClearance, 200, 2);
  // The brush (reach 40) uncovers a corner (rounded by the bleed, 4 units out) only from a pen
  // centre c from both walls with sqrt(2) (c + 4 / sqrt(2)) <= 40: c <= 25.4, a body of 50.9.
  EXPECT_NEAR(f.regions[0].reach.narrowestGap, 50.9, 1.0);
}

struct RefusalCase {
  const char* fault;
  const char* regions;
  const char* extra;
  const char* expected;  // part of the refusal
};

class PlayabilityRefuses : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(PlayabilityRefuses, NamesTheFaultAndTheElement) {
  const RefusalCase& c = GetParam();
  std::string why = Breaches(Level(c.regions, c.extra));
  EXPECT_NE(why.find(c.expected), std::string::npos) << c.fault << ": " << why;
  EXPECT_EQ(why.rfind("level_01_fixture.svg:", 0), 0u) << why;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PlayabilityRefuses,
    ::testing::Values(
        // Two rooms joined by a corridor 10 wide: the pen (16 across) cannot pass, and the far room
        // lies beyond the brush's reach.
        RefusalCase{"corridor narrower than the body",
                    R"(<path id="region-1" fill="#ffd43b" d="M 100 100 H 300 V 295 H 700 V 100 H 900 V 300 H 700 V 305 H 300 V 300 H 100 Z"/>)",
                    R"(<circle id="press-1" cx="200" cy="200" r="5"/>)",
                    "% of the region is out of the fill pen's reach from its first-press point: a gap it must pass is 4.7 units wide, narrower than its body (16.0)"},
        RefusalCase{"press point with no room for the body",
                    R"(<rect id="region-1" x="300" y="300" width="400" height="400" fill="#ffd43b"/>)",
                    R"(<circle id="press-1" cx="303" cy="500" r="2"/>)", "element 'press-1': the first-press point has"},
        RefusalCase{"region smaller than a fingertip",
                    R"(<rect id="region-1" x="480" y="480" width="40" height="40" fill="#ffd43b"/>)", "",
                    "element 'region-1': the region shows"},
        RefusalCase{"first-press point under a button",
                    R"(<rect id="region-1" x="20" y="20" width="400" height="400" fill="#ffd43b"/>)",
                    R"(<circle id="press-1" cx="60" cy="60" r="5"/>)",
                    "element 'press-1': the first-press point lies under 'Button'"}));

TEST(Playability, APartDrawnOverAnotherIsFencedWithItNotAsAHole) {
  // A tail drawn over the body, both the same way round: one part under the nonzero rule, so the
  // pen may cross from the body into the tail.
  LevelSource src = Level(R"(<g id="region-1" fill="#ffd43b"><rect x="200" y="300" width="400" height="300"/>
                             <path d="M 550 400 L 850 250 L 850 650 L 550 500 Z"/></g>)");
  EXPECT_EQ(FenceLoops(src.regions[0].shape).size(), 1u) << "one hull around both parts";
  PlayFigures f = MeasurePlayable(src, SmallScene());
  EXPECT_EQ(f.breaches, "");
  EXPECT_EQ(f.regions[0].reach.unreachableShare, 0);
  // A hole cut with the even-odd rule stays a hole.
  LevelSource holed = Level(R"(<path id="region-1" fill="#ffd43b" fill-rule="evenodd" d="M 200 200 H 800 V 800 H 200 Z M 400 400 H 600 V 600 H 400 Z"/>)");
  EXPECT_EQ(FenceLoops(holed.regions[0].shape).size(), 2u);
}

TEST(Playability, RefusesALevelWithoutAnOutline) {
  std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1000 1000">
    <rect id="region-1" x="300" y="300" width="400" height="400" fill="#ffd43b"/>
    <rect id="pool-1" width="5" height="5" fill="#ff0000"/><rect id="pool-2" width="5" height="5" fill="#0000ff"/></svg>)";
  std::string why = Breaches(ReadLevelSource(ParseSvgText(svg, "level_01_fixture.svg"), PictureKind::Level));
  EXPECT_NE(why.find("level_01_fixture.svg: a level needs an outline (outline-1)"), std::string::npos) << why;
}

TEST(Playability, RefusesAPictureThatCannotBeShownClearOfTheButtons) {
  // Drawn over the whole screen's width: no placement keeps it on the screen.
  LevelSource src = Level(R"(<rect id="region-1" x="300" y="300" width="400" height="400" fill="#ffd43b"/>)",
                          R"(<g id="decor"><rect x="-100" y="480" width="1200" height="40" fill="#000"/></g>)");
  std::string why = Breaches(src);
  EXPECT_NE(why.find("element 'outline-1': while outline-1 is traced the picture, its markers and the fill pen cannot be placed"),
            std::string::npos)
      << why;
}

TEST(Playability, ZoomsOntoASmallOutlineOnlyAsFarAsTheWholePictureFits) {
  // A picture 900 wide with a small outline at its left: at the outline's own zoom (1.6) the
  // picture would leave the screen, so the zoom stops where the picture still fits.
  LevelSource src = Level(R"(<rect id="region-1" x="50" y="400" width="900" height="200" fill="#ffd43b"/>)", "",
                          R"(<path id="outline-1" d="M 60 450 H 160 V 550 H 60 Z" stroke="#000" fill="none"/>)");
  ASSERT_EQ(src.outlines[0].focus.scale, 1.6);
  const PlayScene scene = SmallScene();
  ASSERT_EQ(MeasurePlayable(src, scene).breaches, "");
  const Focus& f = src.outlines[0].focus;
  EXPECT_GT(f.scale, 1.0);
  EXPECT_LT(f.scale, 1.6);
  const View v = LevelView(scene.levelRest, f);
  PictureCover cover(src);
  EXPECT_FALSE(Obstruction(cover, v, scene.levelOverlay, scene.screen));
  EXPECT_TRUE(Obstruction(cover, View{f.scale + 0.1, v.offset}, scene.levelOverlay, scene.screen))
      << "a larger zoom would not fit";
}

TEST(PlayScene, TakesThePenTheBrushAndTheButtonsFromTheGameScene) {
  PlayScene s = ReadPlayScene(kGameScene);
  EXPECT_GT(s.penRadius, 0);
  EXPECT_NE(s.penSource.find("PenFillColor"), std::string::npos);
  // The paint dot's solid part is 30 of its 32 pixels' radius.
  EXPECT_NEAR(s.brushRadiusPixels, 30, 1);
  EXPECT_GT(s.brushScale, 0);
  EXPECT_EQ(s.screen.Width(), 1080);
  EXPECT_EQ(s.screen.Height(), 1920);
  auto find = [&](const std::string& name) {
    for (auto& r : s.levelOverlay)
      if (r.name == name) return r.box;
    return Bounds{};
  };
  // The undo button: 200 x 210 at (-420, 820) from the canvas centre.
  Bounds undo = find("RollBackButton");
  EXPECT_NEAR(undo.minX, -520, 1e-9);
  EXPECT_NEAR(undo.maxY, 925, 1e-9);
  EXPECT_FALSE(s.bonusOverlay.empty());
}

TEST(PlayScene, RefusesASceneWithoutItsPieces) {
  EXPECT_THROW(ReadPlayScene("/nonexistent/scene.json"), BakeError);
  // A fill pen without a collider has no body to prove anything with.
  const fs::path file = fs::temp_directory_path() / ("playscene_test_" + std::to_string(::getpid()) + ".scene.json");
  std::ofstream(file) << R"({"objects": [
    {"id": 2, "name": "Canvas", "rect": true, "transform": {"sizeDelta": {"x": 1080, "y": 1920}},
     "components": [{"type": "Canvas", "fields": {}}]},
    {"id": 4, "name": "Parent_Level", "parent": 2, "rect": true, "transform": {"anchoredPosition": {"x": 0, "y": 150}}},
    {"id": 6, "name": "Spawn", "parent": 4, "rect": true, "transform": {}},
    {"id": 7, "name": "Gallery", "components": [{"type": "GalleryLevelBonusManager", "fields": {"PosSpawnLevelBonus": {"$ref": 6}}}]},
    {"id": 9, "name": "GameManager", "components": [{"type": "GameManager", "fields":
      {"Parent_Level": {"$ref": 4}, "SkinPenFillColor": [{"$ref": 21}]}}]},
    {"id": 21, "name": "PenWithoutBody", "parent": 2, "rect": true, "transform": {}, "components": []}]})";
  try {
    ReadPlayScene(file.string());
    ADD_FAILURE() << "a pen without a body was accepted";
  } catch (const BakeError& e) {
    EXPECT_NE(std::string(e.what()).find("the fill pen 'PenWithoutBody' has no circle, box or polygon collider"), std::string::npos)
        << e.what();
  }
  fs::remove(file);
}

}  // namespace
