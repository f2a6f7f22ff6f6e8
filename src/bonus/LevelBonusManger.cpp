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

using VXO::SetActive;
using VXO::WhileAlive;

ENGINE_COMPONENT(LevelBonusManger);

using engine::Vec3;
using VXO::Animation::TweenManager;

namespace {

template <class T>
void PopFront(std::vector<T>& list) {
  if (!list.empty()) list.erase(list.begin());
}


}  // namespace

void LevelBonusManger::Start() {
  OnStartLevel.Invoke();
  isThefirstInit = false;
  DefaultPos = transform()->position();
  CurrentStep = 1;
  CompleteLevel = false;
  _isTheFirstCompleteDrawAllOutLine = false;
  for (const engine::Ref<engine::Object>& card : LevelContent.ImageCard) {
    if (!card) continue;
    ColliderStep::SetActiveBeside(card.get(), false);
    card->SetActive(false);
  }
  for (const engine::Ref<engine::Transform>& p : PointFocus) PointFocusTemp.push_back(p ? p->position() : DefaultPos);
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
      record = &records.back();
    }
  }
  if (record) {
    std::vector<int32_t>& done = record->StepDone();
    if (done.size() >= LevelContent.ImageCard.size()) {
      done.clear();
    } else {
      for (size_t k = 0; k < done.size(); ++k) {
        if (LevelContent.ImageCard.empty() || LevelContent.SpriteFillColor.empty() ||
            LevelContent.PointFirstPressPen.empty() || FillBlurColor.empty() || LevelContent.TrueColor.empty() ||
            FillTutorial.empty() || PointFocus.empty() || PointFocusTemp.empty() || ScaleLevel.empty())
          continue;
        PopFront(LevelContent.ImageCard);
        PopFront(LevelContent.SpriteFillColor);
        PopFront(LevelContent.PointFirstPressPen);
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

  GameManager* gm = Game();
  if (LevelContent.SpriteFillColor.empty() || LevelContent.ImageCard.empty()) {
    engine::Log::Errorf("LevelBonusManger: bonus picture {} has no region to colour", IDLevel);
    return;
  }
  if (gm && gm->Scratch) {
    gm->Scratch->ScratchSurfaceSprite = LevelContent.SpriteFillColor[0];
    gm->Scratch->ImageCard = LevelContent.ImageCard[0];
  }
  SetActive(LevelContent.ImageCard[0], false);
  if (!gm) return;
  if (gm->Eraseprocess)
    gm->Eraseprocess->OnProgress.Add(VXO::Callback<void(float)>::Bind(this, &LevelBonusManger::CheckDone));
  if (gm->Card) {
    gm->Card->InputEnabled = false;
    gm->Card->followTrans = gm->PenFillColor;
  }
  VXO::SetActive(gm->PenDrawOutline, false);
  gm->_idCurrentLevelBonus.Set(this);
  MoveAndZoomLine(1);
}

void LevelBonusManger::MoveAndZoomLine(int step) {
  if (PointFocus.empty()) return;
  if (step < 1 || size_t(step) > PointFocusTemp.size() || size_t(step) > ScaleLevel.size()) {
    engine::Log::Errorf("LevelBonusManger: bonus picture {} has no focus point or zoom for region {}", IDLevel, step);
    return;
  }
  isZoomAndMoveLevel = true;
  const float s = ScaleLevel[size_t(step - 1)];
  const Vec3 to = FocusTarget(DefaultPos, PointFocusTemp[size_t(step - 1)], s);
  engine::Transform* root = transform();
  TweenManager::KillTween(focusScale_);
  TweenManager::KillTween(focusMove_);
  focusScale_ = TweenManager::TweenScale(root, s, kFocusMoveSeconds).SetEase(engine::Ease::OutQuad);
  focusMove_ = TweenManager::TweenMoveTime(root, to, kFocusMoveSeconds, false)
                   .SetEase(engine::Ease::OutQuad)
                   .OnComplete(WhileAlive(life(), [this, step] { OnFocusMoveDone(step); }));
}

void LevelBonusManger::OnFocusMoveDone(int step) {
  GameManager* gm = Game();
  if (!gm) return;
  if (!isThefirstInit) {
    isThefirstInit = true;
    if (gm->Scratch) gm->Scratch->InitValue();
    if (ScratchCard* card = gm->Card.get()) {
      card->Init();
      card->SetMode(ScratchCard::ScratchMode::Restore);
    }
    PrepareRegion(step);
    StartRoutine("FillImageStart", FillImageStart());
    TintPen();
    if (gm->Scratch) gm->Scratch->gameObject()->SetActive(true);
  } else {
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
  GameManager* gm = Game();
  if (gm->Card) {
    const float b = BrushScaleAt(gm->BrushPenFillColorScale, ScaleLevel[size_t(step - 1)]);
    gm->Card->BrushScale = {b, b};
  }
  if (LevelContent.ImageCard.empty() || !LevelContent.ImageCard[0]) return;
  engine::Object* layer = LevelContent.ImageCard[0].get();
  if (engine::Image* image = layer->GetComponent<engine::Image>(); image && !LevelContent.TrueColor.empty())
    image->color = LevelContent.TrueColor[0];
  ColliderStep::SetActiveBeside(layer, true);
}

// The pen's third and sixth images are its tip and cap, which carry the colour.
void LevelBonusManger::TintPen() {
  GameManager* gm = Game();
  engine::Transform* pen = gm->PenFillColor.get();
  if (!pen || LevelContent.ImageCard.empty() || !LevelContent.ImageCard[0]) return;
  const engine::Image* layer = LevelContent.ImageCard[0]->GetComponent<engine::Image>();
  if (!layer) return;
  std::vector<engine::Image*> images = pen->gameObject()->GetComponentsInChildren<engine::Image>(true);
  for (size_t i : {size_t(2), size_t(5)})
    if (i < images.size()) images[i]->color = layer->color;
}

void LevelBonusManger::GlidePenIn() {
  GameManager* gm = Game();
  engine::Transform* pen = gm->PenFillColor.get();
  if (!pen) return;
  // The pen may still be dropping away from the last region; it comes in afresh, and it stays
  // still until it has arrived.
  gm->CanFillColor = false;
  engine::Tween::KillTweensOf(pen);
  pen->gameObject()->SetActive(false);
  pen->SetLocalPosition({0, kPenStartY, 0});
  pen->gameObject()->SetActive(true);
  if (LevelContent.PointFirstPressPen.empty() || !LevelContent.PointFirstPressPen[0]) {
    engine::Log::Errorf("LevelBonusManger: bonus picture {} has no start point for its pen", IDLevel);
    return;
  }
  engine::Ref<engine::Transform> penRef(pen);
  TweenManager::KillTween(penGlide_);
  penGlide_ = TweenManager::TweenMoveTime(pen, LevelContent.PointFirstPressPen[0]->position(), kPenGlideSeconds, false)
                  .OnComplete(WhileAlive(life(), [penRef] {
                    if (!penRef) return;
                    if (auto* control = penRef->gameObject()->GetComponent<PenControl>())
                      control->SetStartPos(penRef->position());
                    if (GameManager* g = Game()) g->CanFillColor = true;
                  }));
}

engine::Routine LevelBonusManger::FillImageStart() {
  auto layer = [this]() -> engine::Object* {
    return LevelContent.ImageCard.empty() ? nullptr : LevelContent.ImageCard.front().get();
  };
  if (engine::Object* o = layer()) o->SetActive(false);
  // The card clears its mask at its first update, so the fill is repeated a frame later; the
  // layer shows only once the mask has held over two frames.
  for (int i = 0; i < 2; ++i) {
    co_await engine::EndOfFrame{};
    if (GameManager* gm = Game(); gm && gm->Card) gm->Card->FillInstantly();
  }
  co_await engine::EndOfFrame{};
  if (engine::Object* o = layer()) o->SetActive(true);
}

void LevelBonusManger::ResetTurn() {
  GameManager* gm = Game();
  if (!gm) return;
  if (LevelContent.SpriteFillColor.empty() || LevelContent.ImageCard.empty()) {
    gm->ResetCard();
    SetActive(gm->PenFillColor, false);
    return;
  }
  gm->ResetCard();
  if (gm->Scratch) {
    gm->Scratch->ScratchSurfaceSprite = LevelContent.SpriteFillColor[0];
    gm->Scratch->ImageCard = LevelContent.ImageCard[0];
  }
  if (gm->Card) {
    gm->Card->BrushScale = {gm->BrushPenFillColorScale, gm->BrushPenFillColorScale};
    gm->Card->followTrans = gm->PenFillColor;
  }
  PenControl::ResetOn(gm->PenFillColor.get());
  gm->_isDrawOutline = false;
  if (gm->Eraseprocess) gm->Eraseprocess->isCompleted = false;
  if (gm->Scratch) gm->Scratch->InitValue();
  if (ScratchCard* card = gm->Card.get()) {
    card->Init();
    card->SetMode(ScratchCard::ScratchMode::Restore);
    card->FillInstantly();
  }
  SetActive(gm->Scratch, true);
  SetActive(gm->Card, true);
}

void LevelBonusManger::NextStep() {
  PopFront(LevelContent.SpriteFillColor);
  PopFront(LevelContent.ImageCard);
}

void LevelBonusManger::DropClosedRegion() {
  PopFront(LevelContent.PointFirstPressPen);
  PopFront(LevelContent.TrueColor);
}

void LevelBonusManger::GoToNextStep() {
  CurrentStep += 1;
  MoveAndZoomLine(CurrentStep);
}

void LevelBonusManger::CheckDone(float /*i*/) {
  GameManager* gm = Game();
  if (!gm || gm->_isDrawOutline || !gm->Eraseprocess) return;
  if (gm->Eraseprocess->currentProgress > kDoneShare) return;
  if (LevelContent.ImageCard.empty() || !gm->HadPenfillColorPress) return;
  gm->DoneBtnGalleyBonus.SetActive(true);
}

void LevelBonusManger::StartHintFillColor() { StartRoutine("HintColorFill", HintColorFill()); }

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

engine::Routine LevelBonusManger::HintColorFill() {
  if (FillTutorial.empty() || !FillTutorial.front()) co_return;
  engine::Ref<engine::Image> hint = FillTutorial.front();
  hint->color.a = 0;
  hint->gameObject()->SetActive(true);
  while (hint) {
    TweenManager::TweenChangeAlphaImage(hint.get(), 1, kHintFadeSeconds).OnComplete([hint] {
      if (hint) TweenManager::TweenChangeAlphaImage(hint.get(), 0, kHintFadeSeconds);
    });
    co_await engine::SecondsRealtime{kHintCycleSeconds};
  }
}

void LevelBonusManger::UnsubscribeCheckDone() {
  if (GameManager* gm = Game(); gm && gm->Eraseprocess)
    gm->Eraseprocess->OnProgress.Remove(VXO::Callback<void(float)>::Bind(this, &LevelBonusManger::CheckDone));
}

void LevelBonusManger::OnDisable() { UnsubscribeCheckDone(); }
void LevelBonusManger::OnDestroy() { UnsubscribeCheckDone(); }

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
