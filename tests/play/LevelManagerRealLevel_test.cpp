// The first level of the game played by a held finger: the level zooms to its outline, the pen
// traces it while the reveal surface uncovers the line behind the pen, and the release opens the
// first fill step with the region hidden under a full mask. Screenshots of the first press, the
// middle of the outline and the fill stage are written to <build>/level_trace_*.png.
#include <cstdio>
#include <filesystem>

#include "engine/assets/Template.h"
#include "engine/core/Paths.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "LevelFixture.h"
#include "../support/TestOutput.h"

namespace levelmanager_test {
namespace {

namespace fs = std::filesystem;

class RealLevel : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    engine::Paths::SetAssetsRoot(TRACETINT_BINARY_DIR "/assets");
  }
  void Shot(const char* name) {
    auto& render = h->world().GetSystem<engine::RenderSystem>();
    render.RenderFrame();
    const std::string path = test_support::OutputPath(std::string("level_trace_") + name + ".png").string();
    EXPECT_TRUE(render.SaveScreenshot(path));
    std::printf("level screenshot: %s\n", path.c_str());
  }
};

TEST_F(RealLevel, HeldFingerTracesLevelZeroAndReachesItsFirstFillStep) {
  ASSERT_TRUE(fs::exists(TRACETINT_BINARY_DIR "/assets/Resources/Levels/level_01.prefab.json"))
      << "level content is not baked in " << TRACETINT_BINARY_DIR;
  auto& w = h->world();
  auto* canvasObj = w.CreateObject("MainCanvas", nullptr, true);
  auto* canvas = canvasObj->AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = engine::Camera::main();
  canvas->planeDistance = 10;
  canvas->UpdateLayout();
  gm->BrushDrawPenScale = 6;
  scratch->EraseTexture = Solid(8, engine::Color::White());

  auto tmpl = engine::Template::Read("Levels/level_01");
  ASSERT_TRUE(tmpl);
  levelObj = tmpl->Instantiate(w, canvasObj->transform());
  ASSERT_TRUE(levelObj);
  level = levelObj->GetComponent<LevelManager>();
  ASSERT_TRUE(level);
  draw = level->DrawOutline.get();
  ASSERT_TRUE(draw);
  ASSERT_EQ(level->IDLevel, 0);
  const int outlines = level->CountOutLine;
  ASSERT_GE(outlines, 1);
  const std::vector<engine::Ref<engine::Object>> cards = level->LevelContent.ImageCard;

  // The tracing pen, drawn above the picture.
  auto* penObj = w.CreateObject("PenDrawOutline", canvasObj->transform(), true);
  penObj->rectTransform()->SetSizeDelta({48, 48});
  penObj->AddComponent<engine::Image>()->sprite = Solid(8, {0.9f, 0.1f, 0.3f, 1});
  gm->PenDrawOutline = penObj->AddComponent<PenOutline>();
  tracingPen = penObj->transform();

  for (int k = 0; k < outlines; ++k) {
    SCOPED_TRACE("outline " + std::to_string(k + 1));
    ASSERT_TRUE(h->StepUntil([&] { return !level->IsZoomAndMoveLevel() && draw->canMove; }, 2));
    h->Step(3);  // the line layer shows once its mask holds
    ASSERT_EQ(scratch->ImageCard, cards[size_t(k)]);
    ASSERT_TRUE(card->RenderTexture);
    EXPECT_EQ(Hidden(), Texels()) << "the line starts hidden";
    EXPECT_TRUE(cards[size_t(k)]->activeSelf());

    h->PressWorld({0, -6, 0});
    ASSERT_TRUE(h->StepUntil([&] { return draw->Order >= 1; }, 2));
    if (k == 0) Shot("first_press");
    const int half = draw->totalPoint / 2;
    ASSERT_TRUE(h->StepUntil([&] { return draw->Order >= half; }, 20));
    const int hidden = Hidden();
    EXPECT_LT(hidden, Texels()) << "the line shows where the pen has passed";
    EXPECT_GT(hidden, Texels() / 2) << "and only there";
    if (k == 0) Shot("mid_outline");
    ASSERT_TRUE(h->StepUntil([&] { return level->CurrentStep == k + 2; }, 30));
    EXPECT_EQ(Hidden(), 0) << "a finished outline shows whole";
    h->Release();
    h->Step();
  }

  ASSERT_TRUE(h->StepUntil([&] { return !gm->_isDrawOutline; }, 2)) << "the fill stage begins";
  EXPECT_EQ(level->CurrentStep, outlines + 1);
  EXPECT_EQ(level->CountOutLine, 0);
  EXPECT_EQ(level->ImageCard.size(), size_t(outlines));
  for (int k = 0; k < outlines; ++k) EXPECT_TRUE(cards[size_t(k)]->activeInHierarchy()) << "the traced line stays";
  EXPECT_EQ(scratch->ImageCard, cards[size_t(outlines)]);
  EXPECT_EQ(Hidden(), Texels()) << "the first region starts hidden";
  EXPECT_TRUE(level->FillTutorial.front()->gameObject()->activeInHierarchy());
  EXPECT_NEAR(levelObj->transform()->localScale().x, 1, 1e-4f);
  h->StepSeconds(0.6f);
  Shot("fill_stage");
}

}  // namespace
}  // namespace levelmanager_test
