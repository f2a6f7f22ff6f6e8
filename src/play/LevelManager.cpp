/*
 * Plays a level of traced outlines followed by filled regions, and undoes it step by step. Start
 * sets the counters and brings the first outline into view; the end of each focus move, or of a
 * fill step's pen drop, leads to ResetTurn, which prepares the surface for whatever then stands at
 * the front of the content lists. Closing a step moves those front entries to the histories, and
 * RollBackAction either restarts the open step or moves the entries back. The pens, the surface
 * and the play flags are reached through the shared PlayState, so methods look it up afresh and
 * most do without it when it is absent.
 */
#include "play/LevelManager.h"

#include <string>
#include <type_traits>
#include <utility>

#include "common/tween/TweenManager.h"
#include "common/util/RefUtil.h"
#include "data/DataStatusGame.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Text.h"
#include "play/EraseProgress.h"
#include "play/PenOutline.h"
#include "play/PlayEvents.h"
#include "play/PlayPanels.h"
#include "play/PlayState.h"
#include "play/ColliderStep.h"
#include "play/DrawOutLine.h"
#include "play/PenControl.h"
#include "play/PenFillAuto.h"
#include "play/ScratchCard.h"
#include "play/ScratchCardManager.h"

using VXO::SetActive;
using VXO::WhileAlive;

ENGINE_COMPONENT(LevelManager);

using engine::Vec3;
using VXO::Animation::TweenManager;

namespace {

// Taking from the front and appending at the back makes MoveBackToFront the exact inverse: from
// {A, B, C} with no history this leaves {B, C} and {A}, and the other restores both.
template <class T>
void MoveFrontToBack(std::vector<T>& content, std::vector<T>& history) {
  // Lists differ in length, since guides cover outline steps alone and colours fill steps alone,
  // so an exhausted list is normal and leaves both vectors as they were.
  if (content.empty()) return;
  history.push_back(std::move(content.front()));
  content.erase(content.begin());
}

// Null without a pen object, so callers test the result before moving the pen.
engine::Transform* TracingPen(PlayState& gm) {
  engine::Object* o = VXO::ObjectOf(gm.PenDrawOutline);
  return o ? o->transform() : nullptr;
}

// Undo's move: the history's most recent entry goes back to the front of the content.
template <class T>
bool MoveBackToFront(std::vector<T>& history, std::vector<T>& content) {
  // The result tells the caller whether content.front() is now certain to exist; BackIntoFillStep
  // relies on it before touching the restored entry.
  if (history.empty()) return false;
  content.insert(content.begin(), std::move(history.back()));
  history.pop_back();
  return true;
}

// Acts on whichever card is at the front at the time of the call, so it must run before the lists
// shift to reach the old step's marker and after it to reach the new one's.
void SetMarkerBelowCardParent(const std::vector<engine::Ref<engine::Object>>& cards, bool on) {
  if (!cards.empty()) ColliderStep::SetActiveBeside(cards.front().get(), on);
}

// A finished outline may have grown a connector line below its guide; undo takes it away.
void DestroyLineBelow(const std::vector<engine::Ref<engine::Object>>& guides) {
  if (guides.empty() || !guides.back()) return;
  if (engine::LineRenderer* line = guides.back()->GetComponentInChildren<engine::LineRenderer>(true))
    engine::Destroy(line->gameObject());
}

void HideProgressLabel() {
  if (PlayPanels* panels = PlayPanels::Current()) panels->SetProgressFillColorTxtActive(false);
}

}  // namespace

void LevelManager::Start() {
  PlayState* gm = PlayState::Current();
  if (gm) gm->IsAutoPenFillColor = false;
  isThefirstInit = false;
  // Taken before Init, whose focus move shifts the root; every later focus target is worked out
  // from this resting place.
  DefaultPos = transform()->position();
  CompleteLevel = false;
  isCompleAction = true;
  CurrentStep = 1;
  // CountOutLine falls as outlines are closed, while this copy keeps the total that
  // MoveAndZoomLine and RollBackAction compare steps with.
  NumberOfOutLine = CountOutLine;
  _isTheFirstCompleteDrawAllOutLine = false;
  if (gm) {
    gm->_isDrawOutline = true;
    gm->CanFillColor = false;
  }
  HideLayersAndKeepFocus();
  ShowCaptionAndHintPicture();
  Init();
}

// The order of the tests decides between flags that overlap. Completion outranks everything, and
// the done button is tested before CanFillColor because OnRegionRubbed shows the button without
// clearing that flag. Without a play state an unfinished level that is not zooming counts as
// tracing.
LevelManager::Stage LevelManager::CurrentStage() const {
  const PlayState* gm = PlayState::Current();
  if (CompleteLevel) return Stage::Complete;
  if (isZoomAndMoveLevel) return Stage::Zooming;
  if (!gm || gm->_isDrawOutline) return Stage::Tracing;
  if (gm->Events().DoneButtonShown()) return Stage::Closing;
  return gm->CanFillColor ? Stage::Filling : Stage::ChoosingColour;
}

const char* LevelManager::StageName(Stage s) {
  switch (s) {
    case Stage::Zooming: return "zooming";
    case Stage::Tracing: return "tracing";
    case Stage::ChoosingColour: return "choosing a colour";
    case Stage::Filling: return "filling";
    case Stage::Closing: return "closing";
    case Stage::Complete: return "complete";
  }
  return "?";
}

void LevelManager::LateUpdate() {
  const Stage now = CurrentStage();
  // loggedStage_ starts as Zooming, so without the separate flag a level whose first stage is
  // zooming would never log it. A new step in the same stage is not logged by itself.
  if (stageLogged_ && now == loggedStage_) return;
  engine::Log::Debugf("LevelManager: level {} step {}: {}", IDLevel, CurrentStep, StageName(now));
  loggedStage_ = now;
  stageLogged_ = true;
}

void LevelManager::ShowCaptionAndHintPicture() {
  PlayPanels* panels = PlayPanels::Current();
  if (!panels) return;
  if (engine::Text* caption = panels->LevelCaption()) {
    // IDLevel counts from zero: 0 is shown as "Level 1".
    caption->text = "Level " + std::to_string(IDLevel + 1);
    caption->color.a = 1;
  }
  if (engine::Image* frame = panels->LevelFrame()) frame->sprite = ImageLevel;
  if (engine::Transform* picture = panels->LevelPicture()) {
    std::vector<engine::Image*> images = picture->gameObject()->GetComponentsInChildren<engine::Image>(true);
    if (!images.empty()) {
      // Only the first and last images found are made opaque; with a single image both lines set
      // the same one.
      images.back()->color.a = 1;
      images.front()->color.a = 1;
    }
  }

  DataStatusGame* data = DataStatusGame::Instance();
  // Missing save data counts as avatar 0 and so selects the first set of hint pictures.
  const bool v2 = data && data->LocalData().IdAvatar() != 0;
  if (engine::Image* hint = panels->HintImage()) {
    std::vector<engine::SpriteRef> pictures = panels->HintPictures(v2);
    if (!pictures.empty()) hint->sprite = pictures[size_t(engine::Random::Range(0, int(pictures.size())))];
  }
}

// A level without sprites or layers stops here with an error, before the surface is attached or a
// focus move begins.
void LevelManager::Init() {
  PlayState* gm = PlayState::Current();
  if (!HasStepContent()) {
    engine::Log::Errorf("LevelManager: level {} has no step content; nothing to play", IDLevel);
    return;
  }
  AttachFirstStep(gm, gm ? TracingPen(*gm) : nullptr);
  if (gm) {
    SetActive(gm->PenFillColor, false);
    VXO::SetActive(gm->PenDrawOutline, true);
  }
  // With no outlines, 1 is already past NumberOfOutLine (0), so this goes straight to ResetTurn
  // and the fill stage without a zoom.
  MoveAndZoomLine(1);
}

void LevelManager::MoveAndZoomLine(int step) {
  if (PointFocus.empty()) return;
  if (step > NumberOfOutLine) {
    ResetTurn();
    return;
  }
  // The points and the scales are separate lists that may differ in length, so both are checked
  // before either is indexed with step - 1.
  if (step < 1 || size_t(step) > PointFocusTemp.size() || size_t(step) > ScaleLevel.size()) {
    engine::Log::Errorf("LevelManager: level {} has no focus point or scale for outline {}", IDLevel, step);
    return;
  }
  const Vec3 f = PointFocusTemp[size_t(step - 1)];
  // The root moves as far from rest as the focus point lies, in the opposite direction. With rest
  // x at 10 and the point at 13 the target is 10 + (10 - 13) = 7, which at scale 1 brings the
  // point to 10.
  MoveFocus(DefaultPos + (DefaultPos - f), ScaleLevel[size_t(step - 1)], [this] { OnFocusMoveDone(); });
}

// Runs when a focus move ends. The first arrival creates the surface's materials and lets
// FillImageStart show the layer, as Init has already attached the first step; later arrivals
// prepare the turn through ResetTurn.
void LevelManager::OnFocusMoveDone() {
  if (DrawOutLine* pen = DrawOutline.get()) pen->ShowStartPoint();
  if (!isThefirstInit) {
    isThefirstInit = true;
    if (PlayState* gm = PlayState::Current()) {
      InitSurface(*gm);
      SetBrushScale(*gm, gm->BrushDrawPenScale);
      StartRoutine("FillImageStart", FillImageStart());
      if (gm->Scratch) gm->Scratch->gameObject()->SetActive(true);
    }
  } else {
    ResetTurn();
  }
  // Cleared last, so CurrentStage keeps reporting zooming until the surface for the step is ready.
  isZoomAndMoveLevel = false;
}

// Chooses between tracing and filling by CountOutLine, not CurrentStep, so whoever changes the
// count must do so before this runs. When OpenTurn finds no step left, nothing further is
// prepared.
void LevelManager::ResetTurn() {
  PlayState* gm = PlayState::Current();
  if (!gm || !OpenTurn(*gm)) return;

  if (CountOutLine <= 0) {
    if (gm->Card) gm->Card->followTrans = gm->PenFillColor;
    PenControl::ResetOn(gm->PenFillColor.get());
    if (engine::Transform* pen = gm->PenFillColor.get()) {
      const Vec3 p = pen->localPosition();
      // Only the height changes: the pen waits far below the picture, keeping its x and depth.
      pen->SetLocalPosition({p.x, -1500, p.z});
    }
    // From here CurrentStage reports choosing a colour, until CanFillColor is set.
    gm->_isDrawOutline = false;
    BuildSurface();
    // After the build: building the materials resets the brush to the brush image's own scale.
    SetBrushScale(*gm, gm->BrushPenFillColorScale);
    // Asked for only when the step is entered afresh and a correct colour is still in the content.
    if (isCompleAction && !LevelContent.TrueColor.empty()) gm->Events().FillColoursNeeded();
    if (gm->Scratch) gm->Scratch->gameObject()->SetActive(true);
    if (gm->Card) gm->Card->gameObject()->SetActive(true);
    StartHintFillColor();
    return;
  }

  BuildSurface();
  if (gm->Scratch) gm->Scratch->gameObject()->SetActive(true);
  SetBrushScale(*gm, gm->BrushDrawPenScale);
}

// Builds the surface for the step the scratch manager now points at and hides the whole layer
// under a full mask.
void LevelManager::BuildSurface() {
  PlayState* gm = PlayState::Current();
  if (!gm) return;
  RebuildSurface(*gm);
  // A card that has never updated clears its mask at its first update, which would show the
  // whole region at once (a level without outlines starts here on a fresh card).
  if (gm->Card && gm->Card->isFirstFrame) StartRoutine("RefillMask", RefillMaskAfterFirstFrame());
}

engine::Routine LevelManager::RefillMaskAfterFirstFrame() {
  // Waiting until the frame ends lets the card's first update do its clearing; a refill made at
  // once would be wiped by it.
  co_await engine::EndOfFrame{};
  // The play state is looked up again, since it or its card may have gone during the wait.
  if (PlayState* gm = PlayState::Current(); gm && gm->Card) gm->Card->FillInstantly();
}

// By the first fill step the guides are used up, so the third move then does nothing and the same
// method serves both kinds of step.
void LevelManager::NextStep() {
  MoveFrontToBack(LevelContent.SpriteFillColor, SpriteFillColor);
  MoveFrontToBack(LevelContent.ImageCard, ImageCard);
  MoveFrontToBack(LevelContent.OutLineShow, OutLineShow);
  if (PlayState* gm = PlayState::Current()) {
    SetActive(gm->StartDrawLine, false);
    SetActive(gm->EndDrawLine, false);
  }
}

// While outlines remain, CurrentStep + CountOutLine stays at NumberOfOutLine + 1. Three outlines
// run 1/3, 2/2, 3/1 and then 4/0, where the zero makes the next ResetTurn open the fill stage.
void LevelManager::CloseOutlineStep() {
  isCompleAction = true;
  CurrentStep += 1;
  CountOutLine -= 1;
}

// Afterwards the front of the pen's list is the next outline's path, whose first point RestartStep
// uses as the pen's start.
void LevelManager::KeepTracedPath(std::vector<engine::Ref<VXO::ActionLib::CustomPath>>& penPath) {
  MoveFrontToBack(penPath, Path);
}

// The first half works on the fronts of the lists, so the fade, the auto-fill path and the marker
// are dealt with before the matching lists move on.
void LevelManager::CloseFillStep(std::function<void(bool stepLeft)> then) {
  if (!FillBlurColor.empty())
    if (engine::Image* colour = FillBlurColor.front().get()) TweenManager::TweenChangeAlphaImage(colour, 1, kColourFadeSeconds);
  if (PenFillAuto* autoPen = Penfillauto.get()) MoveFrontToBack(autoPen->path, PathAutoFill);
  // Keyed by the step being closed, hence before CurrentStep advances. A step filled again after
  // an undo keeps its one entry.
  _stepFillColorCompleted.try_emplace(CurrentStep, 0);
  MoveFrontToBack(FillBlurColor, FillBlurColorRollback);
  if (!LevelContent.ImageCard.empty()) ColliderStep::SetActiveBeside(LevelContent.ImageCard.front().get(), false);
  NextStep();

  PlayState* gm = PlayState::Current();
  if (gm) {
    if (gm->Scratch) gm->Scratch->gameObject()->SetActive(false);
    if (gm->Card) gm->Card->InputEnabled = false;
    gm->CanFillColor = false;
  }
  // Runs kPenDropSeconds later, when the lists and CurrentStep already stand at the next step, and
  // is dropped if the level has gone by then.
  auto end = WhileAlive(life(), [this, then = std::move(then)] {
    const bool stepLeft = EndFillStep();
    if (then) then(stepLeft);
  });
  if (engine::Transform* pen = gm ? gm->PenFillColor.get() : nullptr) {
    engine::Tween::LocalMoveY(pen, kPenHiddenY, kPenDropSeconds).OnComplete(std::move(end));
  } else {
    // Without a fill pen there is no move to wait for; the step still ends on time.
    engine::Tween::Delay(kPenDropSeconds, std::move(end), false, life());
  }
  if (gm && gm->Eraseprocess) gm->Eraseprocess->isCompleted = false;
  MoveFrontToBack(LevelContent.PointFirstPressPen, PointFirstPressPen);
  CurrentStep += 1;
}

// NextStep has already taken the closed step's sprite away, so any sprite left belongs to a step
// still to play. isCompleAction is set before ResetTurn, which otherwise would not ask for that
// step's colours.
bool LevelManager::EndFillStep() {
  if (PlayState* gm = PlayState::Current(); gm && gm->PenFillColor) gm->PenFillColor->gameObject()->SetActive(false);
  if (!LevelContent.SpriteFillColor.empty()) {
    isCompleAction = true;
    ResetTurn();
    return true;
  }
  CompleteLevel = true;
  return false;
}

// The step stays open: CloseFillStep ends it, while RestartStep takes the button down again.
void LevelManager::OnRegionRubbed() {
  HideProgressLabel();
  if (PlayState* gm = PlayState::Current()) gm->Events().SetDoneButtonShown(true);
}

// The routine is stopped before the tweens are killed, so it cannot start another pulse. Only the
// front hint is reached; callers that shift FillTutorial must hide the others themselves.
void LevelManager::StopHintFillColor() {
  StopRoutine("HintColorFill");
  if (!FillTutorial.empty() && FillTutorial.front()) {
    engine::Tween::KillTweensOf(FillTutorial.front().get());
    FillTutorial.front()->gameObject()->SetActive(false);
  }
}

void LevelManager::RollBackAction() {
  if (CompleteLevel) return;
  // Zero or less in the outline stage, 1 at the first fill step. With three outlines, step 2 gives
  // -1, step 4 gives 1 and step 5 gives 2.
  const int32_t d = CurrentStep - NumberOfOutLine;
  if (!isCompleAction) {
    RestartStep(d);
    return;
  }
  if (CurrentStep < 2) {
    engine::Log::Debug("roll back");
    return;
  }
  StepBack(d);
}

// What was drawn or rubbed in the step is discarded and the pen goes back to where it began.
// isCompleAction is still false during ResetTurn, so the step's palette colours stay as chosen.
void LevelManager::RestartStep(int32_t d) {
  PlayState* gm = PlayState::Current();
  if (!gm) return;
  if (gm->Card) gm->Card->InputEnabled = false;
  if (gm->Scratch) gm->Scratch->gameObject()->SetActive(false);
  gm->ResetCard();
  if (d >= 1) {
    HideProgressLabel();
    gm->Events().SetDoneButtonShown(false);
    gm->CanFillColor = false;
    if (engine::Transform* pen = gm->PenFillColor.get()) {
      engine::Ref<engine::Transform> penRef(pen);
      engine::Tween::LocalMoveY(pen, -1500, 0).OnComplete(WhileAlive(life(), [penRef] {
        if (PlayState* g = PlayState::Current()) g->Events().FillStepReady();
        if (penRef) penRef->gameObject()->SetActive(false);
      }));
    }
    // Returned before ResetTurn, which starts the pulsing hint again.
    MoveBackToFront(FillTutorialRollback, FillTutorial);
  }
  ResetTurn();

  DrawOutLine* draw = DrawOutline.get();
  if (draw) {
    draw->StopMove();
    draw->Order = 0;
  }
  engine::Transform* pen = TracingPen(*gm);
  if (CountOutLine > 0 && draw && pen && !draw->path.empty() && draw->path.front()) {
    const Vec3 start = draw->path.front()->GetPos(0);
    if (engine::Transform* marker = gm->StartDrawLine.get()) {
      marker->SetPosition(start);
      if (engine::Image* img = marker->gameObject()->GetComponent<engine::Image>()) img->color.a = 1;
      marker->gameObject()->SetActive(true);
    }
    SetActive(gm->EndDrawLine, false);
    // Tracing stays blocked until the pen has glided back to the start of the path, 0.2 s later;
    // otherwise it could be driven while the tween moves it.
    draw->CanMove() = false;
    pen->gameObject()->SetActive(true);
    // Ends any earlier move or turn, which would compete with the two tweens started next.
    engine::Tween::KillTweensOf(pen->gameObject());
    TweenManager::TweenRotate(pen, {0, 0, engine::Random::Range(-110.0f, -35.0f)}, 0.2f, 0, false);
    engine::Ref<DrawOutLine> drawRef(draw);
    TweenManager::TweenMoveTime(pen, start, 0.2f, false).OnComplete(WhileAlive(life(), [drawRef] {
      if (drawRef) drawRef->CanMove() = true;
    }));
  }
  if (draw) draw->isCompleteLine = false;
  // From now on a further undo steps back instead of restarting, until a step is in progress
  // again.
  isCompleAction = true;
}

// CurrentStep still names the step being left until the very end, so both helpers aim at
// CurrentStep - 1.
void LevelManager::StepBack(int32_t d) {
  PlayState* gm = PlayState::Current();
  if (!gm) return;
  gm->Events().StepUndone();
  if (gm->Card) gm->Card->InputEnabled = false;
  // A colour chosen for the step being left showed its "0%"; the step re-entered has none yet.
  if (d >= 1)
    HideProgressLabel();
  // Must precede the moves below, after which the front card is the one being re-entered.
  SetMarkerBelowCardParent(LevelContent.ImageCard, false);

  MoveBackToFront(SpriteFillColor, LevelContent.SpriteFillColor);
  MoveBackToFront(ImageCard, LevelContent.ImageCard);
  if (d <= 0) DestroyLineBelow(OutLineShow);
  if (d >= 1 && !PathAutoFill.empty()) {
    // Without an auto-fill pen to take it, the path stays in the history.
    if (PenFillAuto* autoPen = Penfillauto.get()) MoveBackToFront(PathAutoFill, autoPen->path);
    else engine::Log::Warning("LevelManager: an undone fill step's path has no auto-fill pen to go back to");
  }

  // With three outlines, undo at step 4 (d = 1) re-enters outline 3, and at step 5 (d = 2) it
  // re-enters fill step 4.
  if (d <= 1) BackIntoOutlineStep(d);
  else BackIntoFillStep();

  CurrentStep -= 1;
  if (DrawOutLine* draw = DrawOutline.get()) draw->isCompleteLine = false;
}

// d is 0 or less from an outline step, 1 from the first fill step into the last outline.
void LevelManager::BackIntoOutlineStep(int32_t d) {
  // Used without a null check here because StepBack returns early when there is no play state.
  PlayState* gm = PlayState::Current();
  DrawOutLine* draw = DrawOutline.get();
  SetActive(gm->StartDrawLine, false);
  // Reverses CloseOutlineStep's count before the focus move starts: that move ends in ResetTurn,
  // which at 0 would open the fill stage instead of the outline.
  CountOutLine += 1;
  if (!FillTutorialRollback.empty()) {
    // Hidden before the move, since afterwards another hint is at the front and StopHintFillColor
    // would miss this one.
    if (!FillTutorial.empty()) SetActive(FillTutorial.front(), false);
    MoveBackToFront(FillTutorialRollback, FillTutorial);
  }
  DestroyLineBelow(OutLineShow);

  StopHintFillColor();
  if (!LevelContent.ImageCard.empty()) SetActive(LevelContent.ImageCard.front(), false);
  if (gm->Card) gm->Card->InputEnabled = false;
  if (gm->Scratch) gm->Scratch->gameObject()->SetActive(false);
  // The picture may still be returning to rest after the last outline; that move would end by
  // opening the fill stage, so the focus move replaces it.
  engine::Tween::KillTweensOf(transform());
  // With d at most 1 the target step is never past the last outline, so this zooms rather than
  // opening the fill stage.
  MoveAndZoomLine(CurrentStep - 1);
  gm->_isDrawOutline = true;

  if (!OutLineShow.empty()) {
    // No guides left in the content means the outlines had all been traced, so the restored guide
    // has to be shown again. Otherwise the guide of the step being left is hidden before the older
    // one takes the front.
    const bool showGuide = LevelContent.OutLineShow.empty();
    if (!showGuide) SetActive(LevelContent.OutLineShow.front(), false);
    MoveBackToFront(OutLineShow, LevelContent.OutLineShow);
    if (showGuide) SetActive(LevelContent.OutLineShow.front(), true);
  }
  MoveBackToFront(TrueColor, LevelContent.TrueColor);
  // Comes before the pen's target is chosen below, so that path.front() is the outline being
  // re-entered.
  if (draw) MoveBackToFront(Path, draw->path);

  gm->CanFillColor = false;
  if (draw) draw->CanMove() = false;

  engine::Transform* pen = TracingPen(*gm);
  if (pen) pen->gameObject()->SetActive(true);
  if (engine::Transform* fill = gm->PenFillColor.get()) {
    engine::Ref<engine::Transform> fillRef(fill);
    // Captures only the pen's reference, not the level, so it needs no WhileAlive and can finish
    // after the level is gone.
    engine::Tween::LocalMoveY(fill, -1500, 0.5f).OnComplete([fillRef] {
      if (fillRef) fillRef->gameObject()->SetActive(false);
    });
  }
  if (!pen) return;
  engine::Tween::KillTweensOf(pen->gameObject());
  // The whole && chain is the condition: coming from the first fill step, or without a path, the
  // pen goes to the zero vector.
  const Vec3 to = d <= 0 && draw && !draw->path.empty() && draw->path.front() ? draw->path.front()->GetPos(0) : Vec3{};
  // Tracing and the card's input are given back only once the pen has arrived, with the card
  // following the tracing pen again.
  TweenManager::TweenMoveTime(pen, to, 0.2f, false).OnComplete(WhileAlive(life(), [this] {
    PlayState* g = PlayState::Current();
    DrawOutLine* line = DrawOutline.get();
    if (line) {
      line->SetTotalPoint();
      line->SetEnabled(true);
      line->CanMove() = true;
    }
    if (!g) return;
    SetBrushScale(*g, g->BrushDrawPenScale);
    if (g->Card) {
      g->Card->InputEnabled = true;
      g->Card->followTrans = TracingPen(*g);
    }
  }));
}

void LevelManager::BackIntoFillStep() {
  PlayState* gm = PlayState::Current();
  // StepBack has already restored the card, so the front one belongs to the step being re-entered.
  SetMarkerBelowCardParent(LevelContent.ImageCard, true);

  // During a fill step that is not the last, its colour is the history's last entry; the last
  // fill step's colour never left the content.
  const size_t n = TrueColor.size();
  // Two moves return both the left step's colour and the re-entered one's. With colours A, B, C
  // and undo during B, the history {A, B} and content {C} become {} and {A, B, C}.
  if (n >= 2 && CurrentStep < TotalStep) {
    MoveBackToFront(TrueColor, LevelContent.TrueColor);
    MoveBackToFront(TrueColor, LevelContent.TrueColor);
    if (FillTutorial.empty()) {
      MoveBackToFront(FillTutorialRollback, FillTutorial);
      if (!FillTutorial.empty()) SetActive(FillTutorial.front(), false);
    } else {
      // A shown fill pen means the step's colour had been chosen, so its hint went to the history too.
      const bool chosen = gm->PenFillColor && gm->PenFillColor->gameObject()->activeSelf();
      SetActive(FillTutorial.front(), false);
      // A chosen step has put its own hint in the history on top of the previous one, so two come
      // back; an unchosen step still holds its own and needs just one.
      if (chosen && FillTutorialRollback.size() >= 2) {
        MoveBackToFront(FillTutorialRollback, FillTutorial);
        MoveBackToFront(FillTutorialRollback, FillTutorial);
      } else if (!chosen) {
        MoveBackToFront(FillTutorialRollback, FillTutorial);
      }
    }
  } else if (CurrentStep == TotalStep) {
    // In the last step C the history is {A, B} and the content {C}; one move gives {B, C}, with B
    // in front for the step re-entered.
    MoveBackToFront(TrueColor, LevelContent.TrueColor);
    if (FillTutorial.empty()) {
      MoveBackToFront(FillTutorialRollback, FillTutorial);
      MoveBackToFront(FillTutorialRollback, FillTutorial);
    } else {
      MoveBackToFront(FillTutorialRollback, FillTutorial);
    }
    // The second entry is the hint of the step being left, which StopHintFillColor, acting on the
    // front alone, would leave visible.
    if (FillTutorial.size() >= 2) SetActive(FillTutorial[1], false);
  }

  StopHintFillColor();
  if (gm->Card) gm->Card->InputEnabled = false;
  if (gm->Scratch) gm->Scratch->gameObject()->SetActive(false);
  // Here d is at least 2, so the target is past the outlines and this calls ResetTurn at once,
  // without a zoom. The sprite and layer must already be back in the content.
  MoveAndZoomLine(CurrentStep - 1);

  if (MoveBackToFront(FillBlurColorRollback, FillBlurColor) && FillBlurColor.front()) {
    // The fade begun by CloseFillStep may still be running and would make the colour visible again
    // after it is set to 0.
    engine::Tween::KillTweensOf(FillBlurColor.front().get());
    FillBlurColor.front()->color.a = 0;
  }

  SetBrushScale(*gm, gm->BrushPenFillColorScale);
  PenControl::ResetOn(gm->PenFillColor.get());
  SetActive(gm->PenFillColor, false);
  VXO::SetActive(gm->PenDrawOutline, false);
  gm->Events().FillStepReady();

  // Placed after ResetTurn, which parks the pen below the picture; an earlier placement would be
  // undone by it.
  if (MoveBackToFront(PointFirstPressPen, LevelContent.PointFirstPressPen))
    if (engine::Transform* fill = gm->PenFillColor.get(); fill && LevelContent.PointFirstPressPen.front())
      fill->SetPosition(LevelContent.PointFirstPressPen.front()->position());
  gm->Events().SetDoneButtonShown(false);
}

// Visits the inherited fields along with its own. The completed-step map and the two fields that
// track stage logging are not visited.
void LevelManager::Fields(engine::FieldVisitor& v) {
  v("IDLevel", IDLevel);
  v("ID", ID);
  v("LevelContent", LevelContent);
  v("DrawOutline", DrawOutline);
  v("Penfillauto", Penfillauto);
  v("FillBlurColor", FillBlurColor);
  v("FillTutorial", FillTutorial);
  v("PointFocus", PointFocus);
  v("ScaleLevel", ScaleLevel);
  v("ImageLevel", ImageLevel);
  v("CountOutLine", CountOutLine);
  v("TotalStep", TotalStep);
  v("PointFocusTemp", PointFocusTemp);
  v("NumberOfOutLine", NumberOfOutLine);
  v("isCompleAction", isCompleAction);
  v("CurrentStep", CurrentStep);
  v("SpriteFillColor", SpriteFillColor);
  v("ImageCard", ImageCard);
  v("OutLineShow", OutLineShow);
  v("PointFirstPressPen", PointFirstPressPen);
  v("FillBlurColorRollback", FillBlurColorRollback);
  v("FillTutorialRollback", FillTutorialRollback);
  v("Path", Path);
  v("PathAutoFill", PathAutoFill);
  v("TrueColor", TrueColor);
  v("_isTheFirstCompleteDrawAllOutLine", _isTheFirstCompleteDrawAllOutLine);
  v("CompleteLevel", CompleteLevel);
  v("DefaultPos", DefaultPos);
  v("isThefirstInit", isThefirstInit);
  v("isZoomAndMoveLevel", isZoomAndMoveLevel);
}
