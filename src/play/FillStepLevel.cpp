/*
 * Runs the colouring stage of a level on the shared scratch card. AttachFirstStep and OpenTurn
 * give the card the first region's sprite and layer, RebuildSurface refills its mask, and rubbing
 * then lowers the progress that CheckDone receives from the meter. Once little enough is left,
 * CheckDone calls OnRegionRubbed. The step lists are read from the front, so the region in work is
 * entry 0.
 */
#include "play/FillStepLevel.h"

#include <utility>

#include "common/events/Callback.h"
#include "common/tween/TweenManager.h"
#include "common/util/RefUtil.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "play/ColliderStep.h"
#include "play/EraseProgress.h"
#include "play/PlayState.h"
#include "play/ScratchCard.h"
#include "play/ScratchCardManager.h"

using VXO::Animation::TweenManager;

void FillStepLevel::HideLayersAndKeepFocus() {
  for (const engine::Ref<engine::Object>& card : LevelContent.ImageCard) {
    if (!card) continue;
    ColliderStep::SetActiveBeside(card.get(), false);
    card->SetActive(false);
  }
  // Saves where each focus point stands now. A missing point still adds an entry, DefaultPos, so
  // the saved list keeps the order and count of PointFocus.
  for (const engine::Ref<engine::Transform>& p : PointFocus) PointFocusTemp.push_back(p ? p->position() : DefaultPos);
}

// Needs a non-empty ImageCard, and a non-empty SpriteFillColor when there is a Scratch, since
// entry 0 is read without a check.
void FillStepLevel::AttachFirstStep(PlayState* gm, engine::Transform* follow) {
  if (gm && gm->Scratch) {
    gm->Scratch->ScratchSurfaceSprite = LevelContent.SpriteFillColor[0];
    gm->Scratch->ImageCard = LevelContent.ImageCard[0];
  }
  VXO::SetActive(LevelContent.ImageCard[0], false);
  if (!gm) return;
  if (gm->Eraseprocess)
    gm->Eraseprocess->OnProgress.Add(VXO::Callback<void(float)>::Bind(this, &FillStepLevel::CheckDone));
  if (gm->Card) {
    gm->Card->InputEnabled = false;
    gm->Card->followTrans = follow;
  }
}

bool FillStepLevel::OpenTurn(PlayState& gm) {
  gm.ResetCard();
  // Tested before entry 0 is read below; with no content left the fill pen is hidden and false is
  // returned.
  if (!HasStepContent()) {
    VXO::SetActive(gm.PenFillColor, false);
    return false;
  }
  if (gm.Scratch) {
    gm.Scratch->ScratchSurfaceSprite = LevelContent.SpriteFillColor[0];
    gm.Scratch->ImageCard = LevelContent.ImageCard[0];
  }
  return true;
}

void FillStepLevel::InitSurface(PlayState& gm) {
  if (gm.Scratch) gm.Scratch->InitValue();
  if (ScratchCard* card = gm.Card.get()) {
    card->Init();
    card->SetMode(ScratchCard::ScratchMode::Restore);
  }
}

// The fill comes last, after the card has been initialised and set to Restore, so the region
// starts fully masked with completion re-armed.
void FillStepLevel::RebuildSurface(PlayState& gm) {
  if (gm.Eraseprocess) gm.Eraseprocess->isCompleted = false;
  InitSurface(gm);
  if (gm.Card) gm.Card->FillInstantly();
}

void FillStepLevel::SetBrushScale(PlayState& gm, float s) {
  if (gm.Card) gm.Card->BrushScale = {s, s};
}

// Only raises isZoomAndMoveLevel; lowering it is not done here. `done` hangs on the move tween
// alone, and both tweens last equally long.
void FillStepLevel::MoveFocus(engine::Vec3 to, float scale, std::function<void()> done) {
  isZoomAndMoveLevel = true;
  engine::Transform* root = transform();
  // A focus move started while another runs (undo) takes over from it.
  TweenManager::KillTween(focusScale_);
  TweenManager::KillTween(focusMove_);
  focusScale_ = TweenManager::TweenScale(root, scale, kFocusMoveSeconds).SetEase(engine::Ease::OutQuad);
  focusMove_ = TweenManager::TweenMoveTime(root, to, kFocusMoveSeconds, false)
                   .SetEase(engine::Ease::OutQuad)
                   .OnComplete(VXO::WhileAlive(life(), std::move(done)));
}

engine::Routine FillStepLevel::FillImageStart() {
  auto layer = [this]() -> engine::Object* {
    return LevelContent.ImageCard.empty() ? nullptr : LevelContent.ImageCard.front().get();
  };
  if (engine::Object* o = layer()) o->SetActive(false);
  // The card clears its mask at its first update, so the fill is repeated a frame later; the
  // layer shows only once the mask has held over two frames.
  for (int i = 0; i < 2; ++i) {
    co_await engine::EndOfFrame{};
    if (PlayState* gm = PlayState::Current(); gm && gm->Card) gm->Card->FillInstantly();
  }
  co_await engine::EndOfFrame{};
  if (engine::Object* o = layer()) o->SetActive(true);
}

void FillStepLevel::CheckDone(float /*i*/) {
  PlayState* gm = PlayState::Current();
  if (!gm || gm->_isDrawOutline || !gm->Eraseprocess) return;
  // Progress is the share still masked, so it falls as the player rubs; anything above kDoneShare
  // means the region is not finished.
  if (gm->Eraseprocess->currentProgress > kDoneShare) return;
  if (LevelContent.ImageCard.empty() || !gm->HadPenfillColorPress) return;
  OnRegionRubbed();
}

void FillStepLevel::StartHintFillColor() { StartRoutine("HintColorFill", HintColorFill()); }

engine::Routine FillStepLevel::HintColorFill() {
  if (FillTutorial.empty() || !FillTutorial.front()) co_return;
  engine::Ref<engine::Image> hint = FillTutorial.front();
  // Transparent before activation, so the hint does not flash. The loop ends once the image is
  // gone.
  hint->color.a = 0;
  hint->gameObject()->SetActive(true);
  while (hint) {
    TweenManager::TweenChangeAlphaImage(hint.get(), 1, kHintFadeSeconds).OnComplete([hint] {
      if (hint) TweenManager::TweenChangeAlphaImage(hint.get(), 0, kHintFadeSeconds);
    });
    co_await engine::SecondsRealtime{kHintCycleSeconds};
  }
}

// Binding the same object and method again gives Remove the callback that AttachFirstStep added.
// Both OnDisable and OnDestroy call this, so the meter does not keep calling a level that has
// gone.
void FillStepLevel::UnsubscribeCheckDone() {
  if (PlayState* gm = PlayState::Current(); gm && gm->Eraseprocess)
    gm->Eraseprocess->OnProgress.Remove(VXO::Callback<void(float)>::Bind(this, &FillStepLevel::CheckDone));
}

void FillStepLevel::OnDisable() { UnsubscribeCheckDone(); }
void FillStepLevel::OnDestroy() { UnsubscribeCheckDone(); }
