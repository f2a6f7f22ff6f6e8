#include "play/LevelManager.h"

#include <string>
#include <type_traits>
#include <utility>

#include "common/tween/TweenManager.h"
#include "data/DataStatusGame.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Text.h"
#include "game/ColliderStep.h"
#include "game/ControllerSeams.h"
#include "game/GameManager.h"
#include "play/DrawOutLine.h"

ENGINE_COMPONENT(LevelManager);

using engine::Vec3;
using VXO::Animation::TweenManager;

namespace {

GameManager* Game() { return GameManager::Ins.get(); }

template <class T>
void SetActive(const engine::Ref<T>& r, bool on) {
  if (!r) return;
  if constexpr (std::is_same_v<T, engine::Object>) r->SetActive(on);
  else r->gameObject()->SetActive(on);
}

template <class T>
void MoveFrontToBack(std::vector<T>& content, std::vector<T>& history) {
  if (content.empty()) return;
  history.push_back(std::move(content.front()));
  content.erase(content.begin());
}

engine::Transform* TracingPen(GameManager& gm) {
  engine::Object* o = gm.PenDrawOutline.gameObject();
  return o ? o->transform() : nullptr;
}

void SetBrushScale(GameManager& gm, float s) {
  if (gm.Card) gm.Card->BrushScale = {s, s};
}

// Tween callbacks outlive a frame; they act only while the level is alive.
template <class F>
std::function<void()> WhileAlive(const engine::LifeToken& life, F f) {
  return [alive = life, f = std::move(f)]() mutable {
    if (alive && alive->alive) f();
  };
}

}  // namespace

void LevelManager::Start() {
  GameManager* gm = Game();
  if (gm) gm->IsAutoPenFillColor = false;
  isThefirstInit = false;
  DefaultPos = transform()->position();
  CompleteLevel = false;
  isCompleAction = true;
  CurrentStep = 1;
  NumberOfOutLine = CountOutLine;
  _isTheFirstCompleteDrawAllOutLine = false;
  if (gm) {
    gm->_isDrawOutline = true;
    gm->CanFillColor = false;
  }

  for (const engine::Ref<engine::Object>& card : LevelContent.ImageCard) {
    if (!card) continue;
    if (engine::Transform* parent = card->transform()->parent())
      if (ColliderStep* marker = parent->gameObject()->GetComponentInChildren<ColliderStep>(true))
        marker->gameObject()->SetActive(false);
    card->SetActive(false);
  }

  ShowCaptionAndHintPicture();

  for (const engine::Ref<engine::Transform>& p : PointFocus) PointFocusTemp.push_back(p ? p->position() : DefaultPos);
  Init();
}

void LevelManager::ShowCaptionAndHintPicture() {
  const ControllerSeams& seams = ControllerSeams::Get();
  if (engine::Text* caption = seams.NameLevel ? seams.NameLevel() : nullptr) {
    caption->text = "Level " + std::to_string(IDLevel + 1);
    caption->color.a = 1;
  }
  if (engine::Image* frame = seams.ImageLevel ? seams.ImageLevel() : nullptr) frame->sprite = ImageLevel;
  if (engine::Transform* picture = seams.Picture ? seams.Picture() : nullptr) {
    std::vector<engine::Image*> images = picture->gameObject()->GetComponentsInChildren<engine::Image>(true);
    if (!images.empty()) {
      images.back()->color.a = 1;
      images.front()->color.a = 1;
    }
  }

  DataStatusGame* data = DataStatusGame::Instance();
  const bool v2 = data && data->LocalData().IdAvatar() != 0;
  const auto& source = v2 ? seams.HintsV2 : seams.Hints;
  engine::Image* hint = seams.Hint ? seams.Hint() : nullptr;
  if (hint && source) {
    std::vector<engine::SpriteRef> pictures = source();
    if (!pictures.empty()) hint->sprite = pictures[size_t(engine::Random::Range(0, int(pictures.size())))];
  }
}

void LevelManager::Init() {
  GameManager* gm = Game();
  if (LevelContent.SpriteFillColor.empty() || LevelContent.ImageCard.empty()) {
    engine::Log::Errorf("LevelManager: level {} has no step content; nothing to play", IDLevel);
    return;
  }
  if (gm && gm->Scratch) {
    gm->Scratch->ScratchSurfaceSprite = LevelContent.SpriteFillColor[0];
    gm->Scratch->ImageCard = LevelContent.ImageCard[0];
  }
  SetActive(LevelContent.ImageCard[0], false);
  if (gm && gm->Eraseprocess)
    gm->Eraseprocess->OnProgress.Add(VXO::Callback<void(float)>::Bind(this, &LevelManager::CheckDone));
  if (gm) {
    if (gm->Card) {
      gm->Card->InputEnabled = false;
      gm->Card->followTrans = TracingPen(*gm);
    }
    SetActive(gm->PenFillColor, false);
    gm->PenDrawOutline.SetActive(true);
  }
  MoveAndZoomLine(1);
}

void LevelManager::MoveAndZoomLine(int step) {
  if (PointFocus.empty()) return;
  if (step > NumberOfOutLine) {
    ResetTurn();
    return;
  }
  if (step < 1 || size_t(step) > PointFocusTemp.size() || size_t(step) > ScaleLevel.size()) {
    engine::Log::Errorf("LevelManager: level {} has no focus point or scale for outline {}", IDLevel, step);
    return;
  }
  isZoomAndMoveLevel = true;
  const Vec3 f = PointFocusTemp[size_t(step - 1)];
  engine::Transform* root = transform();
  // A focus move started while another runs (undo) takes over from it.
  TweenManager::KillTween(focusScale_);
  TweenManager::KillTween(focusMove_);
  focusScale_ = TweenManager::TweenScale(root, ScaleLevel[size_t(step - 1)], kFocusMoveSeconds)
                    .SetEase(engine::Ease::OutQuad);
  focusMove_ = TweenManager::TweenMoveTime(root, DefaultPos + (DefaultPos - f), kFocusMoveSeconds, false)
                   .SetEase(engine::Ease::OutQuad)
                   .OnComplete(WhileAlive(life(), [this] { OnFocusMoveDone(); }));
}

void LevelManager::OnFocusMoveDone() {
  if (DrawOutLine* pen = DrawOutline.get()) pen->ShowStartPoint();
  if (!isThefirstInit) {
    isThefirstInit = true;
    if (GameManager* gm = Game()) {
      if (gm->Scratch) gm->Scratch->InitValue();
      if (ScratchCard* card = gm->Card.get()) {
        card->Init();
        card->SetMode(ScratchCard::ScratchMode::Restore);
      }
      SetBrushScale(*gm, gm->BrushDrawPenScale);
      StartRoutine("FillImageStart", FillImageStart());
      if (gm->Scratch) gm->Scratch->gameObject()->SetActive(true);
    }
  } else {
    ResetTurn();
  }
  isZoomAndMoveLevel = false;
}

engine::Routine LevelManager::FillImageStart() {
  auto layer = [this]() -> engine::Object* {
    return LevelContent.ImageCard.empty() ? nullptr : LevelContent.ImageCard.front().get();
  };
  if (engine::Object* o = layer()) o->SetActive(false);
  // The card's first update clears its mask, so the fill is repeated a frame later; the layer
  // shows only once the mask has held over two frames.
  for (int i = 0; i < 2; ++i) {
    co_await engine::EndOfFrame{};
    if (GameManager* gm = Game(); gm && gm->Card) gm->Card->FillInstantly();
  }
  co_await engine::EndOfFrame{};
  if (engine::Object* o = layer()) o->SetActive(true);
}

void LevelManager::ResetTurn() {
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

  if (CountOutLine <= 0) {
    if (gm->Card) gm->Card->followTrans = gm->PenFillColor;
    if (const auto& reset = ControllerSeams::Get().ResetFillPen) reset();
    if (engine::Transform* pen = gm->PenFillColor.get()) {
      const Vec3 p = pen->localPosition();
      pen->SetLocalPosition({p.x, -1500, p.z});
    }
    gm->_isDrawOutline = false;
    BuildSurface();
    // After the build: building the materials resets the brush to the brush image's own scale.
    SetBrushScale(*gm, gm->BrushPenFillColorScale);
    if (isCompleAction && !LevelContent.TrueColor.empty()) gm->SetButtonColor();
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
  GameManager* gm = Game();
  if (!gm) return;
  if (gm->Eraseprocess) gm->Eraseprocess->isCompleted = false;
  if (gm->Scratch) gm->Scratch->InitValue();
  if (ScratchCard* card = gm->Card.get()) {
    card->Init();
    card->SetMode(ScratchCard::ScratchMode::Restore);
    card->FillInstantly();
    // A card that has never updated clears its mask at its first update, which would show the
    // whole region at once (a level without outlines starts here on a fresh card).
    if (card->isFirstFrame) StartRoutine("RefillMask", RefillMaskAfterFirstFrame());
  }
}

engine::Routine LevelManager::RefillMaskAfterFirstFrame() {
  co_await engine::EndOfFrame{};
  if (GameManager* gm = Game(); gm && gm->Card) gm->Card->FillInstantly();
}

void LevelManager::NextStep() {
  MoveFrontToBack(LevelContent.SpriteFillColor, SpriteFillColor);
  MoveFrontToBack(LevelContent.ImageCard, ImageCard);
  MoveFrontToBack(LevelContent.OutLineShow, OutLineShow);
  if (GameManager* gm = Game()) {
    SetActive(gm->StartDrawLine, false);
    SetActive(gm->EndDrawLine, false);
  }
}

void LevelManager::CheckDone(float /*i*/) {
  GameManager* gm = Game();
  if (!gm || gm->_isDrawOutline || !gm->Eraseprocess) return;
  if (gm->Eraseprocess->currentProgress > kDoneShare) return;
  if (LevelContent.ImageCard.empty() || !gm->HadPenfillColorPress) return;
  if (const auto& label = ControllerSeams::Get().SetProgressFillColorTxtActive) label(false);
  gm->DoneBtn.SetActive(true);
}

void LevelManager::StartHintFillColor() { StartRoutine("HintColorFill", HintColorFill()); }

void LevelManager::StopHintFillColor() {
  StopRoutine("HintColorFill");
  if (!FillTutorial.empty() && FillTutorial.front()) {
    engine::Tween::KillTweensOf(FillTutorial.front().get());
    FillTutorial.front()->gameObject()->SetActive(false);
  }
}

engine::Routine LevelManager::HintColorFill() {
  if (FillTutorial.empty() || !FillTutorial.front()) co_return;
  engine::Ref<engine::Image> hint = FillTutorial.front();
  hint->color.a = 0;
  hint->gameObject()->SetActive(true);
  while (hint) {
    TweenManager::TweenChangeAlphaImage(hint.get(), 1, 0.5f).OnComplete([hint] {
      if (hint) TweenManager::TweenChangeAlphaImage(hint.get(), 0, 0.5f);
    });
    co_await engine::SecondsRealtime{1.1f};
  }
}

void LevelManager::UnsubscribeCheckDone() {
  if (GameManager* gm = Game(); gm && gm->Eraseprocess)
    gm->Eraseprocess->OnProgress.Remove(VXO::Callback<void(float)>::Bind(this, &LevelManager::CheckDone));
}

void LevelManager::OnDisable() { UnsubscribeCheckDone(); }
void LevelManager::OnDestroy() { UnsubscribeCheckDone(); }

void LevelManager::RollBackAction() {}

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
