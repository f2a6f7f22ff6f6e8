// Every baked level's outlines traced start to end with the finger held, the level under a
// canvas-sized parent as in the game scene.
#include "TracingFixture.h"

#include <cmath>
#include <filesystem>

#include "engine/assets/Template.h"
#include "engine/core/Paths.h"

namespace drawoutline_test {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(TRACETINT_BINARY_DIR) / "assets";

class TracingRealLevels : public TracingFixture {
 protected:
  void SetUp() override {
    TracingFixture::SetUp();
    engine::Paths::SetAssetsRoot(kAssets.string());
  }
};

TEST_F(TracingRealLevels, HeldFingerTracesEveryOutlineOfEveryLevel) {
  ASSERT_TRUE(fs::is_directory(kAssets / "Resources/Levels")) << "content not baked under " << kAssets;
  std::vector<fs::path> files;
  for (auto& e : fs::directory_iterator(kAssets / "Resources/Levels"))
    if (e.path().string().ends_with(".prefab.json")) files.push_back(e.path());
  // Directory order is unspecified; sorting keeps the order of levels the same from run to run.
  std::sort(files.begin(), files.end());
  // Without a minimum, an empty folder would skip the loop and pass.
  ASSERT_GE(files.size(), 12u) << "content not baked under " << kAssets;

  // One canvas unit is 20/1920 world units, as under the game's main canvas.
  auto* canvas = h->world().CreateObject("Canvas");
  canvas->transform()->SetLocalScale(Vec3::One() * (20.0f / 1920.0f));
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    // Two stems strip the double extension: "a.prefab.json" becomes "a.prefab", then "a".
    auto tmpl = engine::Template::Read("Levels/" + file.stem().stem().string());
    ASSERT_TRUE(tmpl);
    engine::Object* root = tmpl->Instantiate(h->world(), canvas->transform());
    ASSERT_TRUE(root);
    level = root->GetComponent<LevelManager>();
    ASSERT_TRUE(level);
    draw = root->GetComponentInChildren<DrawOutLine>();
    ASSERT_TRUE(draw);
    // Copied now because CountOutLine falls to 0 as the outlines are finished.
    const int outlines = level->CountOutLine;
    ASSERT_EQ(int(draw->path.size()), outlines);
    engine::Vibration::ResetCount();
    pen->gameObject()->SetActive(true);
    h->StepSeconds(0.2f);

    for (int k = 0; k < outlines; ++k) {
      SCOPED_TRACE("outline " + std::to_string(k + 1));
      ASSERT_TRUE(h->StepUntil([&] { return !level->IsZoomAndMoveLevel(); }, 1)) << "the zoom to the outline ends";
      // A finished path leaves the list, so the one to trace next is at the front each round.
      CustomPath* p = draw->path.at(0).get();
      ASSERT_TRUE(p);
      // The division is cut to a whole number: a length of 100 gives 7 points.
      EXPECT_EQ(draw->totalPoint, int(p->TotalLength() / 14));
      const Vec3 end = p->GetPos(1.0f);
      PressAt({0, -5, 0});
      bool finite = true;
      ASSERT_TRUE(h->StepUntil(
          [&] {
            // Gathered over every frame, so a bad position midway is not hidden by a good end.
            finite = finite && std::isfinite(pen->position().x) && std::isfinite(pen->position().y);
            // The count runs on through the level: the second outline (k = 1) must bring it to 2.
            return nextSteps() == k + 1;
          },
          30));
      EXPECT_TRUE(finite);
      ExpectNear(draw->currentPosInLine, end, 1e-3f);
      Release();
    }
    EXPECT_EQ(level->CountOutLine, 0);
    EXPECT_EQ(int(level->Path.size()), outlines);
    // Two pulses per outline, counted from the reset above, so three outlines give 6.
    EXPECT_EQ(engine::Vibration::popCount(), 2 * outlines);
    h->StepSeconds(0.6f);
    EXPECT_TRUE(FillStageBegun()) << "the fill stage begins";
    h->world().Destroy(root);
    // Steps a frame after the removal, before the next level goes under the same canvas.
    h->Step();
  }
}

}  // namespace
}  // namespace drawoutline_test
