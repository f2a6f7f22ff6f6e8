// Undo: restarting the step in progress, stepping back into an outline step or a fill step with
// its colours and hints, and the presses that have nothing to undo.
#include "LevelFixture.h"

#include "engine/render/LineRenderer.h"
#include "play/PenFillAuto.h"

namespace levelmanager_test {
namespace {

// Adds the player's moves around a fill step to the level fixture, plus copies of the level's
// lists taken at build time. As steps pass, the level moves items from the front of its content
// lists to the end of its history lists, and an undo moves them back. The tests therefore name
// items through the copies, where index k belongs to the same item whichever list now holds it.
class RollBack : public LevelFixture {
 protected:
  // Compares x and y only; a difference in z goes unnoticed.
  void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
  }

  void WaitForFocus() { ASSERT_TRUE(h->StepUntil([&] { return !level->IsZoomAndMoveLevel(); }, 1)); }

  // The palette's colour assignment for a fill step being entered: the step's true colour moves
  // to the history while two or more remain. Done here only while the controller's own
  // assignment does not move colours yet.
  void AssignColours() {
    // With three colours, entering step 1 leaves history {1} and content {2, 3}, and entering step
    // 2 leaves {1, 2} and {3}. Entering step 3 moves nothing, so the last colour stays in the
    // content.
    if (paletteMovesColours_ || level->LevelContent.TrueColor.size() < 2) return;
    level->TrueColor.push_back(level->LevelContent.TrueColor.front());
    level->LevelContent.TrueColor.erase(level->LevelContent.TrueColor.begin());
  }
  // Call this once the fill stage is open and before any colour is moved by hand: a history that
  // already holds a colour is the sign that the controller does the assignment, and AssignColours
  // then does nothing for the rest of the test.
  void EnterFirstFillStep() {
    paletteMovesColours_ = !level->TrueColor.empty();
    AssignColours();
  }
  // A colour chosen: the hint stops and moves to its history, the step's marker and the pen show.
  void ChooseColour() {
    level->StopHintFillColor();
    level->FillTutorialRollback.push_back(level->FillTutorial.front());
    level->FillTutorial.erase(level->FillTutorial.begin());
    // ImageCard holds the cards of finished steps, so its size less the outline count is the
    // current fill step counted from 0. With no outlines and two steps finished, the third fill
    // step uses colliders[2].
    colliders[level->ImageCard.size() - size_t(level->NumberOfOutLine1())]->SetActive(true);
    fillPen->gameObject()->SetActive(true);
  }
  // The done button's close of a fill step, its colour shown in full, then the next step entered.
  void FinishFillStep() {
    level->FillBlurColor.front()->color.a = 1;
    // The index has to be worked out before CloseFillStep, which adds this step's card to
    // ImageCard and would shift it to the next step's marker. The blur colour above is also set
    // first, while this step's image is still at the front.
    colliders[level->ImageCard.size() - size_t(level->NumberOfOutLine1())]->SetActive(false);
    fillPen->gameObject()->SetActive(false);
    CloseFillStep();
    // Runs after the close, so the colour moved is the one for the step just entered.
    AssignColours();
    h->Step();
  }

  // Takes step numbers counted from 1, so Colours({1, 2}) gives the first two colours the level
  // was built with.
  std::vector<engine::Color> Colours(std::initializer_list<int> steps) const {
    std::vector<engine::Color> out;
    for (int k : steps) out.push_back(trueColours_[size_t(k - 1)]);
    return out;
  }
  // Must run before the first frame, so that the copies show every list as built, before any step
  // has moved an item.
  void Build(int outlines, int fills) {
    BuildLevel(outlines, fills);
    gm->_idCurrentLevel = level;  // the undo button reaches the level through the controller
    trueColours_ = level->LevelContent.TrueColor;
    hints_ = level->FillTutorial;
    blurs_ = level->FillBlurColor;
    cards_ = level->LevelContent.ImageCard;
    guides_ = level->LevelContent.OutLineShow;
    paths_ = draw->path;
    starts_ = level->LevelContent.PointFirstPressPen;
  }

  // Stays false until EnterFirstFillStep decides it. Expectations that depend on who moves the
  // colours branch on it.
  bool paletteMovesColours_ = false;
  std::vector<engine::Color> trueColours_;
  std::vector<engine::Ref<engine::Image>> hints_, blurs_;
  std::vector<engine::Ref<engine::Object>> cards_, guides_;
  std::vector<engine::Ref<CustomPath>> paths_;
  std::vector<engine::Ref<engine::Transform>> starts_;
};

// Brings an angle from 0..360 to -180..180, so 325.5 becomes -34.5 and can be checked against a
// range of negative angles.
float SignedZ(engine::Transform* t) {
  const float z = t->rotation().EulerAngles().z;
  return z > 180 ? z - 360 : z;
}

TEST_F(RollBack, MidOutlineRestartsTheLineFromItsStart) {
  Build(2, 1);
  h->Step();
  WaitForFocus();
  h->Step(3);
  h->PressWorld({0, -5, 0});
  // Holding the press in one place is enough for Order to advance; the pointer does not have to
  // follow the line.
  ASSERT_TRUE(h->StepUntil([&] { return draw->Order >= 3; }, 2));
  h->Release();
  h->Step();
  // This flag decides what an undo does: while it is false the current step is restarted, and
  // while it is true the level goes back a step.
  ASSERT_FALSE(level->isCompleAction) << "the outline is in progress";
  ASSERT_LT(Hidden(), Texels()) << "part of the line is uncovered";

  gm->RollBack();
  EXPECT_EQ(level->CurrentStep, 1);
  EXPECT_EQ(draw->Order, 0);
  EXPECT_TRUE(level->isCompleAction);
  EXPECT_FALSE(draw->isCompleteLine);
  EXPECT_FALSE(draw->CanMove()) << "no tracing until the pen is back";
  EXPECT_EQ(Hidden(), Texels()) << "the surface is rebuilt with the line hidden again";
  EXPECT_EQ(scratch->ImageCard, cards_[0]);
  EXPECT_TRUE(gm->StartDrawLine->gameObject()->activeSelf());
  ExpectNear(gm->StartDrawLine->position(), paths_[0]->GetPos(0));
  EXPECT_FLOAT_EQ(gm->StartDrawLine->gameObject()->GetComponent<engine::Image>()->color.a, 1);
  EXPECT_FALSE(gm->EndDrawLine->gameObject()->activeSelf());

  // The pen travels back over several frames. CanMove turns true again only after it has arrived,
  // so a press during the trip cannot trace from the wrong place.
  h->StepSeconds(0.25f);
  ExpectNear(tracingPen->position(), paths_[0]->GetPos(0));
  const float z = SignedZ(tracingPen);
  EXPECT_GE(z, -110.5f);
  EXPECT_LE(z, -34.5f);
  EXPECT_TRUE(draw->CanMove());
  // All three cards, two outlines and one fill, are still in the content: a restart rebuilds the
  // step without touching the history.
  EXPECT_EQ(level->LevelContent.ImageCard.size(), 3u) << "nothing moved between the lists";
  EXPECT_TRUE(level->Path.empty());
}

TEST_F(RollBack, AfterOutlineTwoOfThreeReturnsToOutlineTwo) {
  Build(3, 1);
  h->Step();
  WaitForFocus();
  h->Step(3);
  ASSERT_TRUE(TraceCurrentOutline());
  WaitForFocus();
  ASSERT_TRUE(TraceCurrentOutline());
  WaitForFocus();
  ASSERT_EQ(level->CurrentStep, 3);
  // CountOutLine counts the outlines left including the current one, so at the third of three it
  // is 1, and the undo below must raise it to 2.
  ASSERT_EQ(level->CountOutLine, 1);
  guides_[2]->SetActive(true);  // shown by the pen for outline 3
  // A connector line drawn below outline 2's guide goes with the undo.
  auto* line = h->world().CreateObject("Line", guides_[1]->transform());
  line->AddComponent<engine::LineRenderer>();
  // A Ref turns false once its object is destroyed, so it can be tested after the undo, where the
  // raw pointer would dangle.
  const engine::Ref<engine::Object> lineRef(line);

  gm->RollBack();
  // The pen heads for where outline 2 starts as the undo begins.
  const Vec3 start = paths_[1]->GetPos(0);
  h->Step();
  EXPECT_FALSE(lineRef) << "the connector line is destroyed";
  EXPECT_TRUE(guides_[1]) << "the guide itself stays";
  EXPECT_EQ(level->CurrentStep, 2);
  EXPECT_EQ(level->CountOutLine, 2);
  EXPECT_TRUE(level->isCompleAction);
  // The undone outline's path returns to the front of the remaining ones, ahead of outline 3's, so
  // the order of play is kept.
  EXPECT_EQ(draw->path, (std::vector<engine::Ref<CustomPath>>{paths_[1], paths_[2]}));
  EXPECT_EQ(level->Path, (std::vector<engine::Ref<CustomPath>>{paths_[0]}));
  EXPECT_EQ(level->LevelContent.OutLineShow, (std::vector<engine::Ref<engine::Object>>{guides_[1], guides_[2]}));
  EXPECT_FALSE(guides_[2]->activeSelf()) << "outline 3's guide is hidden again";
  EXPECT_EQ(level->LevelContent.ImageCard.front(), cards_[1]);
  EXPECT_EQ(level->ImageCard, (std::vector<engine::Ref<engine::Object>>{cards_[0]}));
  // One finished and three remaining make up the level's four steps; an undo moves entries between
  // the lists without losing or doubling any.
  EXPECT_EQ(level->SpriteFillColor.size(), 1u);
  EXPECT_EQ(level->LevelContent.SpriteFillColor.size(), 3u);
  EXPECT_TRUE(gm->_isDrawOutline);
  EXPECT_TRUE(level->IsZoomAndMoveLevel());
  h->StepSeconds(0.25f);
  ExpectNear(tracingPen->position(), start);

  WaitForFocus();
  EXPECT_NEAR(levelObj->transform()->localScale().x, 1.5f, 1e-4f) << "outline 2's zoom";
  ExpectNear(levelObj->transform()->position(), {-2, -1, 0});
  EXPECT_TRUE(gm->StartDrawLine->gameObject()->activeSelf());
  EXPECT_EQ(scratch->ImageCard, cards_[1]);
  EXPECT_EQ(Hidden(), Texels());
  EXPECT_TRUE(draw->CanMove());

  // Outline 2 can be traced again and the level goes on from there.
  ASSERT_TRUE(TraceCurrentOutline());
  EXPECT_EQ(level->CurrentStep, 3);
  EXPECT_EQ(level->Path, (std::vector<engine::Ref<CustomPath>>{paths_[0], paths_[1]}));
}

TEST_F(RollBack, FromTheFirstFillStepReturnsToTheLastOutline) {
  Build(2, 2);
  h->Step();
  WaitForFocus();
  h->Step(3);
  ASSERT_TRUE(TraceCurrentOutline());
  WaitForFocus();
  ASSERT_TRUE(TraceCurrentOutline());
  // The fill stage opens only after the picture has returned to rest, and colours may be assigned
  // only from then on.
  ASSERT_TRUE(h->StepUntil([&] { return !gm->_isDrawOutline; }, 1));
  EnterFirstFillStep();
  ASSERT_TRUE(hints_[0]->gameObject()->activeSelf());
  EXPECT_FALSE(draw->enabled()) << "the outline stage switched the tracing off";

  gm->RollBack();
  EXPECT_EQ(level->CurrentStep, 2);
  EXPECT_EQ(level->CountOutLine, 1);
  EXPECT_TRUE(gm->_isDrawOutline);
  EXPECT_FALSE(gm->CanFillColor);
  EXPECT_FALSE(hints_[0]->gameObject()->activeSelf()) << "the hint stops";
  // The content gets its first colour back at the front, so both colours are there in order when
  // the fill stage is entered again.
  EXPECT_EQ(level->LevelContent.TrueColor, Colours({1, 2})) << "the first fill colour is back in the content";
  EXPECT_TRUE(level->TrueColor.empty());
  EXPECT_EQ(draw->path, (std::vector<engine::Ref<CustomPath>>{paths_[1]}));
  EXPECT_EQ(level->LevelContent.OutLineShow, (std::vector<engine::Ref<engine::Object>>{guides_[1]}));
  EXPECT_TRUE(guides_[1]->activeSelf()) << "the last outline's guide shows again";
  EXPECT_TRUE(tracingPen->gameObject()->activeSelf());
  EXPECT_FALSE(draw->CanMove());

  h->StepSeconds(0.25f);
  ExpectNear(tracingPen->position(), {0, 0, 0});
  EXPECT_TRUE(draw->enabled());
  EXPECT_TRUE(draw->CanMove()) << "tracing is enabled once the pen has arrived";
  // The surface uncovers where followTrans goes, so it has to be the tracing pen again before the
  // outline can be traced.
  EXPECT_EQ(card->followTrans.get(), tracingPen);
  WaitForFocus();
  EXPECT_NEAR(levelObj->transform()->localScale().x, 1.5f, 1e-4f);
  EXPECT_EQ(scratch->ImageCard, cards_[1]);
  EXPECT_EQ(card->BrushScale, (engine::Vec2{kBrushOutline, kBrushOutline}));
  EXPECT_FALSE(hints_[0]->gameObject()->activeSelf());
  // The fill pen leaves by a move of its own, so its resting place and hidden state are checked
  // only after some more time.
  h->StepSeconds(0.3f);
  EXPECT_FALSE(fillPen->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(fillPen->localPosition().y, -1500);

  ASSERT_TRUE(TraceCurrentOutline());
  ASSERT_TRUE(h->StepUntil([&] { return !gm->_isDrawOutline; }, 1)) << "the fill stage opens again";
  EXPECT_EQ(level->CurrentStep, 3);
  EXPECT_TRUE(hints_[0]->gameObject()->activeSelf());
}

// The picture's return to rest after the last outline ends by opening the fill stage; an undo
// during that return must not let it open behind the outline being traced again.
TEST_F(RollBack, DuringTheReturnToRestTheFillStageDoesNotOpen) {
  Build(2, 1);
  h->Step();
  WaitForFocus();
  h->Step(3);
  ASSERT_TRUE(TraceCurrentOutline());
  WaitForFocus();
  ASSERT_TRUE(TraceCurrentOutline());
  // Stops part-way through the return: the last outline is done but the fill stage has not opened
  // yet, which the next check confirms.
  h->StepSeconds(0.4f);
  ASSERT_TRUE(gm->_isDrawOutline) << "still returning to rest";

  gm->RollBack();
  EXPECT_EQ(level->CurrentStep, 2);
  h->StepSeconds(0.2f);
  EXPECT_TRUE(level->IsZoomAndMoveLevel());
  EXPECT_FALSE(scratch->gameObject()->activeSelf()) << "the surface waits for the focus move";
  WaitForFocus();
  EXPECT_NEAR(levelObj->transform()->localScale().x, 1.5f, 1e-4f);
  EXPECT_TRUE(gm->_isDrawOutline);
  EXPECT_EQ(scratch->ImageCard, cards_[1]);
  // The fill stage would have made the surface follow another pen, so this also shows that it
  // never opened.
  EXPECT_EQ(card->followTrans.get(), tracingPen);
}

TEST_F(RollBack, FromFillStepThreeOfFourAfterItsColourReturnsBothHintsAndColours) {
  Build(0, 4);
  h->Step();
  EnterFirstFillStep();
  for (int step = 1; step <= 2; ++step) {
    ChooseColour();
    FinishFillStep();
  }
  // Step 3's colour is chosen but its fill is not started, so isCompleAction is still true and the
  // undo steps back. The hint history now holds three hints for two finished steps, so two of them
  // have to return: step 3's own and step 2's.
  ChooseColour();
  ASSERT_EQ(level->CurrentStep, 3);
  ASSERT_EQ(level->TrueColor, Colours({1, 2, 3}));
  // Fill steps 1 and 2 left their auto-fill paths in the history; the pen takes step 2's back.
  CustomPath* autoPaths[] = {StraightPath(levelObj->transform(), 0, -1, 1, 2), StraightPath(levelObj->transform(), 1, -1, 1, 2)};
  CustomPath* step3Path = StraightPath(levelObj->transform(), 2, -1, 1, 2);
  level->PathAutoFill = {autoPaths[0], autoPaths[1]};
  auto* autoPen = h->world().CreateObject("AutoFillPen")->AddComponent<PenFillAuto>();
  autoPen->path = {step3Path};
  level->Penfillauto = autoPen;
  ASSERT_EQ(level->FillTutorialRollback.size(), 3u);

  gm->RollBack();
  EXPECT_EQ(level->CurrentStep, 2);
  EXPECT_TRUE(level->isCompleAction);
  // The last path in the history goes in front of step 3's, so the automatic pen meets step 2's
  // path first.
  EXPECT_EQ(autoPen->path, (std::vector<engine::Ref<CustomPath>>{autoPaths[1], step3Path}));
  EXPECT_EQ(level->PathAutoFill, (std::vector<engine::Ref<CustomPath>>{autoPaths[0]}));
  // Both branches undo the same step. If the controller assigns colours, re-entering step 2 has
  // already moved colour 2 into the history; otherwise the history is left at {1} until
  // AssignColours runs below.
  if (paletteMovesColours_) {
    EXPECT_EQ(level->TrueColor, Colours({1, 2}));
    EXPECT_EQ(level->LevelContent.TrueColor, Colours({3, 4}));
  } else {
    EXPECT_EQ(level->TrueColor, Colours({1}));
    EXPECT_EQ(level->LevelContent.TrueColor, Colours({2, 3, 4}));
  }
  EXPECT_EQ(level->FillTutorial, (std::vector<engine::Ref<engine::Image>>{hints_[1], hints_[2], hints_[3]}));
  EXPECT_EQ(level->FillTutorialRollback, (std::vector<engine::Ref<engine::Image>>{hints_[0]}));
  EXPECT_TRUE(hints_[1]->gameObject()->activeSelf()) << "fill step 2's hint pulses";
  EXPECT_FALSE(hints_[2]->gameObject()->activeSelf());
  EXPECT_EQ(level->FillBlurColor.front(), blurs_[1]);
  // The alpha was set to 1 when step 2 was finished; left there, the finished colour would show
  // behind the region being filled again.
  EXPECT_FLOAT_EQ(blurs_[1]->color.a, 0) << "fill step 2's finished colour is gone at once";
  EXPECT_EQ(level->FillBlurColorRollback.size(), 1u);
  EXPECT_EQ(level->LevelContent.PointFirstPressPen.front(), starts_[1]);
  EXPECT_EQ(level->PointFirstPressPen.size(), 1u);
  ExpectNear(fillPen->position(), starts_[1]->position());
  EXPECT_FALSE(fillPen->gameObject()->activeSelf());
  EXPECT_FALSE(tracingPen->gameObject()->activeSelf());
  EXPECT_FALSE(VXO::ObjectOf(gm->DoneBtn)->activeSelf());
  // With no outlines, the marker index is the fill step less one: colliders[1] is step 2's and
  // colliders[2] is step 3's.
  EXPECT_TRUE(colliders[1]->activeSelf()) << "fill step 2's region marker";
  EXPECT_FALSE(colliders[2]->activeSelf()) << "fill step 3's region marker";
  EXPECT_EQ(level->LevelContent.ImageCard.front(), cards_[1]);
  EXPECT_EQ(scratch->ImageCard, cards_[1]);
  EXPECT_EQ(card->BrushScale, (engine::Vec2{kBrushFill, kBrushFill}));
  h->Step(3);
  EXPECT_EQ(Hidden(), Texels()) << "fill step 2's region is hidden again";

  // Fill step 2 played again leads back to step 3 with its own colour and hint.
  AssignColours();
  EXPECT_EQ(level->TrueColor, Colours({1, 2}));
  ChooseColour();
  FinishFillStep();
  EXPECT_EQ(level->CurrentStep, 3);
  EXPECT_EQ(level->TrueColor, Colours({1, 2, 3}));
  EXPECT_EQ(level->FillTutorial.front(), hints_[2]);
}

// Undo from the last fill step, whose colour never left the content, moves one colour back,
// whether or not that step's colour had been chosen.
class RollBackLastFill : public RollBack, public ::testing::WithParamInterface<bool> {};

// On the last step the history holds {1, 2}, not {1, 2, 3}, because a single remaining colour is
// never moved. Going back must therefore return one colour, where an undo from an earlier step
// returns two; returning two here would lose step 1's colour from the history.
TEST_P(RollBackLastFill, MovesBackOneColour) {
  const bool chosen = GetParam();
  Build(0, 3);
  h->Step();
  EnterFirstFillStep();
  for (int step = 1; step <= 2; ++step) {
    ChooseColour();
    FinishFillStep();
  }
  if (chosen) ChooseColour();
  ASSERT_EQ(level->CurrentStep, 3);
  ASSERT_EQ(level->TrueColor, Colours({1, 2}));
  ASSERT_EQ(level->LevelContent.TrueColor, Colours({3}));

  gm->RollBack();
  EXPECT_EQ(level->CurrentStep, 2);
  EXPECT_EQ(level->TrueColor, paletteMovesColours_ ? Colours({1, 2}) : Colours({1}));
  EXPECT_EQ(level->LevelContent.TrueColor, paletteMovesColours_ ? Colours({3}) : Colours({2, 3}));
  // The hint history starts with three entries if the colour was chosen and two if not, yet the
  // lists must end up the same either way.
  EXPECT_EQ(level->FillTutorial, (std::vector<engine::Ref<engine::Image>>{hints_[1], hints_[2]}));
  EXPECT_EQ(level->FillTutorialRollback, (std::vector<engine::Ref<engine::Image>>{hints_[0]}));
  EXPECT_TRUE(hints_[1]->gameObject()->activeSelf());
  EXPECT_FALSE(hints_[2]->gameObject()->activeSelf()) << "the hint of the step left";
  EXPECT_FLOAT_EQ(blurs_[1]->color.a, 0);
}

// Runs the test twice, with the last step's colour not yet chosen and with it chosen.
INSTANTIATE_TEST_SUITE_P(ColourChosen, RollBackLastFill, ::testing::Bool());

TEST_F(RollBack, MidFillStepRestartsItWithItsColourKept) {
  Build(0, 2);
  h->Step();
  EnterFirstFillStep();
  ChooseColour();
  FinishFillStep();
  ChooseColour();
  // ChooseColour leaves the step not yet started, so the flag is cleared by hand to make the undo
  // restart step 2 instead of returning to step 1.
  level->isCompleAction = false;  // the fill pen's press
  gm->CanFillColor = true;
  VXO::SetActive(gm->DoneBtn, true);
  const auto colours = level->TrueColor;

  gm->RollBack();
  EXPECT_EQ(level->CurrentStep, 2);
  EXPECT_TRUE(level->isCompleAction);
  EXPECT_FALSE(gm->CanFillColor);
  EXPECT_FALSE(VXO::ObjectOf(gm->DoneBtn)->activeSelf());
  EXPECT_EQ(level->TrueColor, colours) << "the step's colours are not chosen again";
  // Only step 2's hint returns from the history; step 1's stays there because that step is not
  // undone.
  EXPECT_EQ(level->FillTutorial, (std::vector<engine::Ref<engine::Image>>{hints_[1]}));
  EXPECT_TRUE(hints_[1]->gameObject()->activeSelf()) << "the step's hint pulses again";
  EXPECT_EQ(level->ImageCard.size(), 1u) << "the finished step stays finished";
  h->Step(3);
  EXPECT_EQ(Hidden(), Texels());
  EXPECT_FLOAT_EQ(fillPen->localPosition().y, -1500);
  EXPECT_FALSE(fillPen->gameObject()->activeSelf());
}

TEST_F(RollBack, AtStepOneWithNothingInProgressOnlyLogs) {
  Build(1, 1);
  h->Step();
  WaitForFocus();
  // Copied before the undo, so the later comparison shows that the list is unchanged in content
  // and order, not just in size.
  const auto content = level->LevelContent.ImageCard;
  const Vec3 pos = levelObj->transform()->position();
  gm->RollBack();
  EXPECT_TRUE(engine::Log::Contains("roll back"));
  EXPECT_EQ(level->CurrentStep, 1);
  EXPECT_EQ(level->CountOutLine, 1);
  EXPECT_EQ(level->LevelContent.ImageCard, content);
  EXPECT_FALSE(level->IsZoomAndMoveLevel());
  ExpectNear(levelObj->transform()->position(), pos);
}

TEST_F(RollBack, CompleteLevelIsNotUndone) {
  Build(0, 2);
  h->Step();
  EnterFirstFillStep();
  for (int step = 1; step <= 2; ++step) {
    ChooseColour();
    FinishFillStep();
  }
  level->CompleteLevel = true;
  // Drops earlier messages, so the check in the loop sees only what these undos log.
  engine::Log::Clear();
  // Tries the flag both ways because each value leads to a different kind of undo, a restart or a
  // step back, and a complete level must refuse both without the message logged at step one.
  for (bool inProgress : {false, true}) {
    level->isCompleAction = !inProgress;
    gm->RollBack();
    // Finishing both fill steps leaves CurrentStep at 3, one past the last step, and the undo must
    // not pull it back.
    EXPECT_EQ(level->CurrentStep, 3);
    EXPECT_TRUE(level->LevelContent.ImageCard.empty());
    EXPECT_EQ(level->FillBlurColorRollback.size(), 2u);
    EXPECT_FALSE(engine::Log::Contains("roll back"));
  }
}

// An undo that arrives while the level is still moving to the next outline takes over that move.
TEST_F(RollBack, DuringAFocusMoveTheStepBackTakesOverTheMove) {
  Build(2, 1);
  h->Step();
  WaitForFocus();
  h->Step(3);
  ASSERT_TRUE(TraceCurrentOutline());
  ASSERT_TRUE(level->IsZoomAndMoveLevel()) << "moving to outline 2";
  h->StepSeconds(0.2f);

  gm->RollBack();
  EXPECT_EQ(level->CurrentStep, 1);
  EXPECT_EQ(level->CountOutLine, 2);
  WaitForFocus();
  // The extra time lets any remainder of the earlier move to outline 2 show itself: it would pull
  // the scale away from 1.25 towards 1.5.
  h->StepSeconds(0.6f);
  EXPECT_NEAR(levelObj->transform()->localScale().x, 1.25f, 1e-4f) << "outline 1's zoom, not outline 2's";
  ExpectNear(levelObj->transform()->position(), {-1, -1, 0});
  EXPECT_EQ(scratch->ImageCard, cards_[0]);
  EXPECT_EQ(Hidden(), Texels());
  ExpectNear(gm->StartDrawLine->position(), paths_[0]->GetPos(0));
  EXPECT_TRUE(draw->CanMove());
  ASSERT_TRUE(TraceCurrentOutline());
  EXPECT_EQ(level->CurrentStep, 2);
}

}  // namespace
}  // namespace levelmanager_test
