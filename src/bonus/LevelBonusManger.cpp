/*
 * Takes a bonus picture from opening to its last region. Start resets the visit and calls Init,
 * which trims the content lists by the saved progress and sends the first open region to
 * MoveAndZoomLine. When that move ends, OnFocusMoveDone prepares the region, tints the pen and
 * glides it in. To advance, NextStep and DropClosedRegion pop the finished region's content, then
 * GoToNextStep repeats the move. Popped lists hold the current region at their front, while
 * PointFocusTemp and ScaleLevel keep their entries after Init and are indexed by CurrentStep.
 */
#include "bonus/LevelBonusManger.h"

#include <type_traits>
#include <utility>

#include "bonus/GalleryLevelBonusManager.h"
#include "common/tween/TweenManager.h"
#include "common/util/RefUtil.h"
#include "data/DataStatusGame.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "game/GameManager.h"
#include "play/ColliderStep.h"
#include "play/PenControl.h"
#include "play/PlayState.h"
#include "play/ScratchCard.h"
#include "play/ScratchCardManager.h"

using VXO::SetActive;
using VXO::WhileAlive;

ENGINE_COMPONENT(LevelBonusManger);

using engine::Vec3;
using VXO::Animation::TweenManager;

namespace {

// Erasing the front keeps the order of the rest; an empty list is left alone.
template <class T>
void PopFront(std::vector<T>& list) {
  if (!list.empty()) list.erase(list.begin());
}


}  // namespace

void LevelBonusManger::Start() {
  OnStartLevel.Invoke();
  isThefirstInit = false;
  // The rest position must be taken before the first move, since FocusTarget mirrors each focus
  // point about it.
  DefaultPos = transform()->position();
  CurrentStep = 1;
  CompleteLevel = false;
  _isTheFirstCompleteDrawAllOutLine = false;
  HideLayersAndKeepFocus();
  Init();
}

void LevelBonusManger::Init() {
  LevelBonusProperties* record = GalleryLevelBonusManager::FindRecord(IDLevel);
  if (!record) {
    // The gallery creates the record before it opens a picture; one opened any other way starts
    // with no progress rather than not at all.
    engine::Log::Warningf("LevelBonusManger: bonus picture {} has no progress record; starting one", IDLevel);
    if (DataStatusGame* data = DataStatusGame::Instance()) {
      auto& records = data->LocalData().LevelBonusProperties();
      records.emplace_back().Id() = IDLevel;
      // Points at the stored entry, not a copy, so clearing StepDone below changes the player's
      // data. Without a DataStatusGame the record stays null and the picture opens at its first
      // region.
      record = &records.back();
    }
  }
  if (record) {
    std::vector<int32_t>& done = record->StepDone();
    // The lists are still untrimmed here, so ImageCard's size is the full region count. With 5
    // regions, 5 done entries empty the record and all are coloured again; 2 done entries pop two
    // regions and leave the third in front.
    if (done.size() >= LevelContent.ImageCard.size()) {
      done.clear();
    } else {
      // Only the number of entries counts, not their values, so regions must be finished in list
      // order.
      for (size_t k = 0; k < done.size(); ++k) {
        // All lists are popped together or not at all, which keeps their fronts on the same
        // region; once one runs out, the remaining rounds change nothing.
        if (LevelContent.ImageCard.empty() || LevelContent.SpriteFillColor.empty() ||
            LevelContent.PointFirstPressPen.empty() || FillBlurColor.empty() || LevelContent.TrueColor.empty() ||
            FillTutorial.empty() || PointFocus.empty() || PointFocusTemp.empty() || ScaleLevel.empty())
          continue;
        PopFront(LevelContent.ImageCard);
        PopFront(LevelContent.SpriteFillColor);
        PopFront(LevelContent.PointFirstPressPen);
        // The finished region gets its colour before both fronts are popped, as this is the last
        // use of either.
        if (engine::Image* coloured = FillBlurColor.front().get()) coloured->color = LevelContent.TrueColor.front();
        PopFront(LevelContent.TrueColor);
        PopFront(FillBlurColor);
        PopFront(FillTutorial);
        PopFront(PointFocus);
        PopFront(PointFocusTemp);
        PopFront(ScaleLevel);
      }
    }
  }

  if (!HasStepContent()) {
    engine::Log::Errorf("LevelBonusManger: bonus picture {} has no region to colour", IDLevel);
    return;
  }
  PlayState* gm = PlayState::Current();
  // Runs even without a play state, then with a null pen; the move to the region is skipped in
  // that case.
  AttachFirstStep(gm, gm ? gm->PenFillColor.get() : nullptr);
  if (!gm) return;
  VXO::SetActive(gm->PenDrawOutline, false);
  // The controller keeps the picture being coloured for the bonus done button.
  if (GameManager* controller = Game()) controller->_idCurrentLevelBonus = this;
  // Step 1 is the first region left after trimming: with two regions done it is the picture's
  // third.
  MoveAndZoomLine(1);
}

void LevelBonusManger::MoveAndZoomLine(int step) {
  if (PointFocus.empty()) return;
  // Steps count from 1. Testing for values below 1 first keeps a negative step from turning into a
  // huge size_t.
  if (step < 1 || size_t(step) > PointFocusTemp.size() || size_t(step) > ScaleLevel.size()) {
    engine::Log::Errorf("LevelBonusManger: bonus picture {} has no focus point or zoom for region {}", IDLevel, step);
    return;
  }
  const float s = ScaleLevel[size_t(step - 1)];
  // With the rest position at 0, a focus point at x = 100 and zoom 2, the picture goes to x =
  // -200, which brings the enlarged point back to the rest position.
  MoveFocus(FocusTarget(DefaultPos, PointFocusTemp[size_t(step - 1)], s), s, [this, step] { OnFocusMoveDone(step); });
}

void LevelBonusManger::OnFocusMoveDone(int step) {
  PlayState* gm = PlayState::Current();
  if (!gm) return;
  // The first arrival builds the surface and starts FillImageStart; later arrivals only reset the
  // turn.
  if (!isThefirstInit) {
    isThefirstInit = true;
    InitSurface(*gm);
    PrepareRegion(step);
    StartRoutine("FillImageStart", FillImageStart());
    TintPen();
    if (gm->Scratch) gm->Scratch->gameObject()->SetActive(true);
  } else {
    // ResetTurn puts the brush back to its unzoomed scale, so PrepareRegion has to follow it.
    ResetTurn();
    PrepareRegion(step);
    TintPen();
  }
  StartHintFillColor();
  GlidePenIn();
  isZoomAndMoveLevel = false;
}

// After the surface is built: building its materials resets the brush to the brush image's scale.
void LevelBonusManger::PrepareRegion(int step) {
  // Relies on earlier checks: OnFocusMoveDone has tested the play state, and MoveAndZoomLine the
  // range of step.
  PlayState& gm = *PlayState::Current();
  // A base scale of 1 at zoom 2 gives 1 / 2 * 1.1 = 0.55; zoom entries must not be 0.
  SetBrushScale(gm, BrushScaleAt(gm.BrushPenFillColorScale, ScaleLevel[size_t(step - 1)]));
  if (LevelContent.ImageCard.empty() || !LevelContent.ImageCard[0]) return;
  engine::Object* layer = LevelContent.ImageCard[0].get();
  if (engine::Image* image = layer->GetComponent<engine::Image>(); image && !LevelContent.TrueColor.empty())
    image->color = LevelContent.TrueColor[0];
  ColliderStep::SetActiveBeside(layer, true);
}

// The pen's third and sixth images are its tip and cap, which carry the colour.
void LevelBonusManger::TintPen() {
  PlayState* gm = PlayState::Current();
  engine::Transform* pen = gm->PenFillColor.get();
  if (!pen || LevelContent.ImageCard.empty() || !LevelContent.ImageCard[0]) return;
  // The colour is read from the layer, so PrepareRegion must have tinted it first.
  const engine::Image* layer = LevelContent.ImageCard[0]->GetComponent<engine::Image>();
  if (!layer) return;
  std::vector<engine::Image*> images = pen->gameObject()->GetComponentsInChildren<engine::Image>(true);
  for (size_t i : {size_t(2), size_t(5)})
    if (i < images.size()) images[i]->color = layer->color;
}

void LevelBonusManger::GlidePenIn() {
  PlayState* gm = PlayState::Current();
  engine::Transform* pen = gm->PenFillColor.get();
  if (!pen) return;
  // The pen may still be dropping away from the last region; it comes in afresh, and it stays
  // still until it has arrived.
  gm->CanFillColor = false;
  engine::Tween::KillTweensOf(pen);
  pen->gameObject()->SetActive(false);
  pen->SetLocalPosition({0, kPenStartY, 0});
  pen->gameObject()->SetActive(true);
  // Without a start point the pen stays where the glide would begin and CanFillColor remains
  // false.
  if (LevelContent.PointFirstPressPen.empty() || !LevelContent.PointFirstPressPen[0]) {
    engine::Log::Errorf("LevelBonusManger: bonus picture {} has no start point for its pen", IDLevel);
    return;
  }
  engine::Ref<engine::Transform> penRef(pen);
  TweenManager::KillTween(penGlide_);
  // Filling is enabled only on arrival, after PenControl has been given the position reached. The
  // callback is tied to this controller's life and checks the pen again, as either may be gone by
  // then.
  penGlide_ = TweenManager::TweenMoveTime(pen, LevelContent.PointFirstPressPen[0]->position(), kPenGlideSeconds, false)
                  .OnComplete(WhileAlive(life(), [penRef] {
                    if (!penRef) return;
                    if (auto* control = penRef->gameObject()->GetComponent<PenControl>())
                      control->SetStartPos(penRef->position());
                    if (PlayState* g = PlayState::Current()) g->CanFillColor = true;
                  }));
}

void LevelBonusManger::ResetTurn() {
  PlayState* gm = PlayState::Current();
  // When OpenTurn returns false, the brush, pen and surface are left as they are.
  if (!gm || !OpenTurn(*gm)) return;
  SetBrushScale(*gm, gm->BrushPenFillColorScale);
  if (gm->Card) gm->Card->followTrans = gm->PenFillColor;
  PenControl::ResetOn(gm->PenFillColor.get());
  gm->_isDrawOutline = false;
  RebuildSurface(*gm);
  SetActive(gm->Scratch, true);
  SetActive(gm->Card, true);
}

// Colour and start point stay until DropClosedRegion. Both calls must precede GoToNextStep, or the
// second region's layer would be painted with the first region's colour.
void LevelBonusManger::NextStep() {
  PopFront(LevelContent.SpriteFillColor);
  PopFront(LevelContent.ImageCard);
}

void LevelBonusManger::DropClosedRegion() {
  PopFront(LevelContent.PointFirstPressPen);
  PopFront(LevelContent.TrueColor);
}

void LevelBonusManger::GoToNextStep() {
  // The focus and zoom lists are not popped, so the index advances instead. With three entries,
  // step 4 is refused by MoveAndZoomLine.
  CurrentStep += 1;
  MoveAndZoomLine(CurrentStep);
}

void LevelBonusManger::OnRegionRubbed() {
  if (GameManager* controller = Game()) VXO::SetActive(controller->DoneBtnGalleyBonus, true);
}

// Each call drops one hint while more than one is left, so calling it twice for a region would
// discard the next region's hint; IsFirstFillHintShowing lets the caller check first.
void LevelBonusManger::StopHintFillColor() {
  StopRoutine("HintColorFill");
  if (FillTutorial.empty()) return;
  if (engine::Image* hint = FillTutorial.front().get()) {
    engine::Tween::KillTweensOf(hint);
    hint->gameObject()->SetActive(false);
  }
  if (FillTutorial.size() > 1) PopFront(FillTutorial);
}

bool LevelBonusManger::IsFirstFillHintShowing() const {
  return !FillTutorial.empty() && FillTutorial.front() && FillTutorial.front()->gameObject()->activeSelf();
}

// Start overwrites CurrentStep, CompleteLevel, DefaultPos and both first-time flags, so values
// loaded for them do not last.
void LevelBonusManger::Fields(engine::FieldVisitor& v) {
  v("IDLevel", IDLevel);
  v("LevelContent", LevelContent);
  v("FillBlurColor", FillBlurColor);
  v("FillTutorial", FillTutorial);
  v("PointFocus", PointFocus);
  v("PointFocusTemp", PointFocusTemp);
  v("ScaleLevel", ScaleLevel);
  v("CurrentStep", CurrentStep);
  v("TotalStep", TotalStep);
  v("_isTheFirstCompleteDrawAllOutLine", _isTheFirstCompleteDrawAllOutLine);
  v("CompleteLevel", CompleteLevel);
  v("DefaultPos", DefaultPos);
  v("isThefirstInit", isThefirstInit);
  v("isZoomAndMoveLevel", isZoomAndMoveLevel);
}
