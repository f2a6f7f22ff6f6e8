// The level's steps from start to the last fill step: the zoom to each outline, the reveal surface
// prepared for every step, the history lists, and the levels that start without a zoom or
// without outlines.
#include "LevelFixture.h"

namespace levelmanager_test {
namespace {

using LevelSteps = LevelFixture;

// Compares x and y only, so a difference in z goes unnoticed.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

// Steps are numbered through both stages: outlines take 1 and 2, fills take 3 to 5, and closing
// the last fill leaves CurrentStep at 6. Each step is checked for its own card, a full mask and
// the brush of its stage.
TEST_F(LevelSteps, TwoOutlinesAndThreeFillsRunStepsOneToFive) {
  BuildLevel(2, 3);
  // A copy taken before the first frame, so the checks by step index below do not depend on what
  // the level does to its own list.
  const std::vector<engine::Ref<engine::Object>> cards = level->LevelContent.ImageCard;
  h->Step();
  EXPECT_EQ(level->CurrentStep, 1);
  EXPECT_EQ(level->NumberOfOutLine1(), 2);
  EXPECT_TRUE(gm->_isDrawOutline);
  EXPECT_TRUE(level->IsZoomAndMoveLevel());
  for (auto* c : colliders) EXPECT_FALSE(c->activeSelf()) << "the region markers wait for a colour";
  EXPECT_EQ(card->followTrans.get(), tracingPen);
  EXPECT_FALSE(card->InputEnabled);

  // Outline 1 comes into view around its focus point (1, 1): twice the rest position minus it.
  ASSERT_TRUE(h->StepUntil([&] { return !level->IsZoomAndMoveLevel(); }, 1));
  EXPECT_NEAR(levelObj->transform()->localScale().x, 1.25f, 1e-4f);
  ExpectNear(levelObj->transform()->position(), {-1, -1, 0});
  EXPECT_TRUE(level->isThefirstInit);
  EXPECT_TRUE(gm->StartDrawLine->gameObject()->activeSelf());
  EXPECT_TRUE(scratch->gameObject()->activeSelf());
  EXPECT_EQ(scratch->ImageCard, cards[0]);
  EXPECT_EQ(card->BrushScale, (engine::Vec2{kBrushOutline, kBrushOutline}));
  // The layer shows again only once the mask has been filled over two frames.
  EXPECT_FALSE(cards[0]->activeSelf());
  h->Step(3);
  EXPECT_TRUE(cards[0]->activeSelf());
  ASSERT_TRUE(card->RenderTexture);
  EXPECT_EQ(Hidden(), Texels());

  // Collects CurrentStep as each step opens: 1 here, 2 after the first trace, then 3, 4 and 5 at
  // the top of the fill loop.
  std::vector<int32_t> steps{level->CurrentStep};
  ASSERT_TRUE(TraceCurrentOutline());
  steps.push_back(level->CurrentStep);
  // One finished outline adds one entry to each history list, while CountOutLine drops from 2 to
  // 1.
  EXPECT_EQ(level->SpriteFillColor.size(), 1u);
  EXPECT_EQ(level->ImageCard.back(), cards[0]);
  EXPECT_EQ(level->OutLineShow.size(), 1u);
  EXPECT_EQ(level->Path.size(), 1u);
  EXPECT_EQ(level->CountOutLine, 1);
  EXPECT_TRUE(level->isCompleAction);

  // The release moves on to outline 2: its zoom, then the surface for its line.
  EXPECT_TRUE(level->IsZoomAndMoveLevel());
  ASSERT_TRUE(h->StepUntil([&] { return !level->IsZoomAndMoveLevel(); }, 1));
  EXPECT_NEAR(levelObj->transform()->localScale().x, 1.5f, 1e-4f);
  // The move is worked out from the rest position, not from where outline 1 left the level. With
  // rest at the origin, a focus point of (2, 1) gives (-2, -1); starting from (-1, -1) it would
  // give (-4, -3).
  ExpectNear(levelObj->transform()->position(), {-2, -1, 0});
  EXPECT_EQ(scratch->ImageCard, cards[1]);
  EXPECT_EQ(Hidden(), Texels());
  EXPECT_EQ(card->BrushScale, (engine::Vec2{kBrushOutline, kBrushOutline}));

  ASSERT_TRUE(TraceCurrentOutline());
  // After the last outline the picture returns to rest and the fill stage begins.
  ASSERT_TRUE(h->StepUntil([&] { return !gm->_isDrawOutline; }, 1));
  EXPECT_EQ(level->CurrentStep, 3) << "the fill stage begins at step 3";
  EXPECT_TRUE(level->_isTheFirstCompleteDrawAllOutLine);
  ExpectNear(levelObj->transform()->position(), {0, 0, 0});
  EXPECT_EQ(card->followTrans.get(), fillPen);
  EXPECT_FLOAT_EQ(fillPen->localPosition().y, -1500);
  EXPECT_FLOAT_EQ(fillPen->localPosition().x, 5) << "only moved down, off the screen";
  EXPECT_EQ(card->BrushScale, (engine::Vec2{kBrushFill, kBrushFill}));

  for (int fill = 0; fill < 3; ++fill) {
    SCOPED_TRACE("fill step " + std::to_string(fill + 1));
    steps.push_back(level->CurrentStep);
    // The two outlines hold cards 0 and 1, so the fills use cards 2 to 4.
    EXPECT_EQ(scratch->ImageCard, cards[size_t(2 + fill)]);
    EXPECT_TRUE(scratch->gameObject()->activeSelf());
    EXPECT_EQ(Hidden(), Texels()) << "the region starts hidden";
    EXPECT_TRUE(level->FillTutorial.front()->gameObject()->activeSelf()) << "the hint pulses";
    level->StopHintFillColor();
    EXPECT_FALSE(level->FillTutorial.front()->gameObject()->activeSelf());
    // The palette's colour choice moves the hint to its history.
    level->FillTutorialRollback.push_back(level->FillTutorial.front());
    // Erasing comes after the push because front() must still be this step's hint when it is
    // saved; the next pass then finds the following hint in front.
    level->FillTutorial.erase(level->FillTutorial.begin());
    CloseFillStep();
    h->Step();
  }
  EXPECT_EQ(steps, (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(level->CurrentStep, 6);
  EXPECT_TRUE(level->LevelContent.SpriteFillColor.empty());
  // Five entries cover every step, whereas OutLineShow grows only with the 2 outlines and
  // FillBlurColorRollback only with the 3 fills.
  EXPECT_EQ(level->SpriteFillColor.size(), 5u);
  EXPECT_EQ(level->ImageCard, cards) << "the history holds every step, the most recent last";
  EXPECT_EQ(level->OutLineShow.size(), 2u);
  EXPECT_EQ(level->FillBlurColorRollback.size(), 3u);
  EXPECT_EQ(level->PointFirstPressPen.size(), 3u);
}

TEST_F(LevelSteps, WithoutFocusPointsTheLevelNeitherMovesNorBuildsTheSurface) {
  BuildLevel(1, 1, /*focus=*/false);
  // A position away from the origin makes an unwanted move to the origin visible.
  levelObj->transform()->SetPosition({1, 2, 0});
  h->Step();
  h->StepSeconds(1);
  EXPECT_FALSE(level->IsZoomAndMoveLevel());
  EXPECT_FALSE(level->isThefirstInit);
  ExpectNear(levelObj->transform()->position(), {1, 2, 0});
  EXPECT_FALSE(gm->StartDrawLine->gameObject()->activeSelf()) << "no start marker";
  EXPECT_FALSE(scratch->gameObject()->activeSelf());
  EXPECT_FALSE(card->RenderTexture) << "the surface is not built";
  EXPECT_TRUE(gm->_isDrawOutline);
}

TEST_F(LevelSteps, WithoutOutlinesTheFirstFillStepStartsAtOnce) {
  BuildLevel(0, 2);
  // Read before the first frame, because that frame already opens the fill step.
  const auto firstRegion = level->LevelContent.ImageCard.front();
  h->Step();
  EXPECT_FALSE(gm->_isDrawOutline);
  EXPECT_FALSE(level->IsZoomAndMoveLevel());
  EXPECT_FALSE(level->isThefirstInit) << "the outline stage's surface set-up never runs";
  EXPECT_EQ(level->CurrentStep, 1);
  EXPECT_EQ(scratch->ImageCard, firstRegion);
  EXPECT_EQ(card->followTrans.get(), fillPen);
  EXPECT_FLOAT_EQ(fillPen->localPosition().y, -1500);
  EXPECT_EQ(card->BrushScale, (engine::Vec2{kBrushFill, kBrushFill}));
  EXPECT_TRUE(level->FillTutorial.front()->gameObject()->activeSelf());
  // The mask takes two frames to fill, so it is read only after three.
  h->Step(3);
  ASSERT_TRUE(card->RenderTexture);
  EXPECT_EQ(Hidden(), Texels()) << "the region's mask holds";
}

// Closing the only fill step leaves CurrentStep at 2, past the end of the content, so ResetTurn
// has no step to prepare again.
TEST_F(LevelSteps, ResetTurnWithNoStepsLeftOnlyDetachesTheSurface) {
  BuildLevel(0, 1);
  h->Step();
  CloseFillStep();
  EXPECT_EQ(level->CurrentStep, 2);
  // Switched on first, so that finding the pen inactive afterwards proves ResetTurn hid it.
  fillPen->gameObject()->SetActive(true);
  level->ResetTurn();
  EXPECT_FALSE(fillPen->gameObject()->activeSelf());
  EXPECT_FALSE(scratch->gameObject()->activeSelf());
  EXPECT_FALSE(card->Surface);
  EXPECT_FALSE(card->RenderTexture);
}

TEST_F(LevelSteps, LevelWithoutContentLogsAndStaysStill) {
  BuildLevel(0, 0);
  h->Step();
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "no step content"));
  EXPECT_FALSE(card->RenderTexture);
  // Both calls meet empty step lists and have to return without reading a first entry; the history
  // staying empty shows that no step was recorded.
  level->NextStep();
  level->ResetTurn();
  EXPECT_TRUE(level->SpriteFillColor.empty());
}

}  // namespace
}  // namespace levelmanager_test
