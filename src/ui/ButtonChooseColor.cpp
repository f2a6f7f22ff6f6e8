/*
 * Applies one palette colour to the fill step that is waiting in the running level. Action decides
 * how a click gets there: directly, or through reward listeners placed on the advert hub.
 * ChooseColor then works on the front entries of the level's lists and on the controller's shared
 * pen, card and flags. Its last part is delayed, because the pen's glide has to finish before its
 * callback hands control back to the child.
 */
#include "ui/ButtonChooseColor.h"

#include "common/util/RefUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "play/ColliderStep.h"
#include "play/LevelManager.h"
#include "play/PenControl.h"
#include "play/ScratchCard.h"
#include "play/ScratchCardManager.h"
#include "ui/ProgressFillColor.h"
#include "ui/UIManager.h"

using VXO::UIExtend::CustomButton;
using VXO::UIExtend::PressStyle;
using VXO::UIExtend::Rearm;
using Step = PressStyle::Step;

namespace {
const PressStyle kStyle{
    .registration = PressStyle::Registration::ByOwner,
    .down = {Step::StopTutorial, Step::PressTween, Step::Listeners},
    .up = {Step::ReleaseTween, Step::Listeners},
    .click = {Step::Observer, Step::Listeners, Step::PickColorSound, Step::Action},
};

// A missing UI manager or panel counts as not showing, so a scene without the undo tutorial does
// not hold filling back.
bool UndoTutorialShowing() {
  UIManager* ui = UIManager::Ins.get();
  return ui && ui->BlurRollbackTutorial && ui->BlurRollbackTutorial->activeSelf();
}

void ShowProgressLabel(engine::Color color) {
  UIManager* ui = UIManager::Ins.get();
  if (!ui) return;
  VXO::SetActive(ui->progressFillColorTxt, true);
  if (auto* label = ui->progressFillColorTxt.get()) label->InitColor(color);
}

// The pen skin's tinted parts are its third and sixth UI image, in hierarchy order.
void TintPen(engine::Transform* pen, engine::Color color) {
  std::vector<engine::Image*> images = pen->gameObject()->GetComponentsInChildren<engine::Image>(true);
  // Each index is checked by itself: a skin with four images gets its third one tinted and nothing
  // else, one with two images stays as it is.
  for (size_t i : {size_t(2), size_t(5)})
    if (i < images.size()) images[i]->color = color;
}
}  // namespace

ENGINE_COMPONENT(ButtonChooseColor);

ButtonChooseColor::ButtonChooseColor() : CustomButton(kStyle) {}

void ButtonChooseColor::Start() {
  CustomButton::Start();
  // With an image present, a colour stored in the scene is overwritten here; without one the
  // stored colour stays in use.
  if (image) color = image->color;
  if (IconRewardAds) IconRewardAds->SetActive(false);
}

void ButtonChooseColor::SetColor(engine::Color col) {
  if (image) image->color = col;
  color = col;
}

void ButtonChooseColor::SkipAdsReward() {
  if (GameManager* gm = GameManager::Ins.get(); gm && gm->isSuccessReward) gm->isSuccessReward = false;
}

void ButtonChooseColor::Action() {
  GameManager* gm = GameManager::Ins.get();
  EventManager* ads = EventManager::Ins.get();
  if (!IsButtonColorReward) {
    // The listeners passed here are empty, so the choice does not depend on the advert and follows
    // whether or not one was handed over.
    if (gm && gm->CanShowAds() && ads) ads->HandOverInter([] {}, [] {});
    ChooseColor();
    return;
  }
  engine::Ref<ButtonChooseColor> self(this);
  if (!ads) {
    // No advert hub in the scene: the reward is granted as the placement would grant it.
    if (gm && gm->InternetAvailable()) ChooseColor();
    return;
  }
  // The three arguments are the displayed, received and hidden listeners. They stay in the hub
  // after this call, so those that need the button hold a Ref and test it first.
  ads->ReplaceRewardListeners([] {}, [self] { if (self) self->ChooseColor(); },
                              [self] { if (self) self->SkipAdsReward(); });
  // Offline, the listeners are in place but nothing is raised, so no colour is chosen. Hidden is
  // not raised here either: its listener, SkipAdsReward, would clear the isSuccessReward flag that
  // ChooseColor has just set.
  if (gm && gm->InternetAvailable()) {
    ads->Raise(ads->OnADReceiveReward);
    ads->Raise(ads->OnADRewardDisplayed);
  }
}

void ButtonChooseColor::ChooseColor() {
  GameManager* gm = GameManager::Ins.get();
  LevelManager* level = gm ? gm->IDCurrentLevel() : nullptr;
  // Nothing is changed before this test passes, so a click with no step waiting leaves the palette
  // and the pen alone. A level can only come from a controller, which is why gm is used without a
  // test further down.
  if (!level || level->LevelContent.ImageCard.empty() || !level->LevelContent.ImageCard[0]) {
    engine::Log::Warningf("ButtonChooseColor on '{}': no fill step is waiting for a colour; nothing chosen",
                          gameObject()->name());
    return;
  }
  LevelPrefs& content = level->LevelContent;
  engine::Object* region = content.ImageCard[0].get();

  ShowProgressLabel(color);
  gm->isSuccessReward = true;
  gm->HidePanelChooseColor();
  if (CustomButton* undo = gm->RollBackBtn.get()) undo->RemoveEvent();  // until the pen has arrived

  if (auto* layer = region->GetComponent<engine::Image>()) layer->color = color;
  ColliderStep::SetActiveBeside(region, true);
  // The finished layer gets the chosen tint with alpha 0: (1, 0.5, 0, 1) is stored as (1, 0.5, 0,
  // 0).
  if (!level->FillBlurColor.empty() && level->FillBlurColor[0])
    level->FillBlurColor[0]->color = {color.r, color.g, color.b, 0};  // the done button fades it in

  if (gm->Scratch) gm->Scratch->gameObject()->SetActive(true);
  if (ScratchCard* card = gm->Card.get()) {
    const float s = gm->BrushPenFillColorScale;
    card->BrushScale = {s, s};
    card->FillInstantly();
  }
  if (gm->Scratch) gm->Scratch->gameObject()->SetActive(true);

  if (engine::Transform* pen = gm->PenFillColor.get()) {
    TintPen(pen, color);
    pen->gameObject()->SetActive(true);
    engine::Transform* start = content.PointFirstPressPen.empty() ? nullptr : content.PointFirstPressPen[0].get();
    if (start) {
      // The callback runs when the 0.2 s glide ends, by which time the scene may have changed. It
      // therefore holds Refs to the controller and the pen and does nothing unless both still
      // exist.
      engine::Ref<GameManager> game(gm);
      engine::Ref<engine::Transform> penRef(pen);
      engine::Tween::Move(pen, start->position(), kPenGlideSeconds).OnComplete([game, penRef] {
        if (!game || !penRef) return;
        PenControl* control = penRef->gameObject()->GetComponent<PenControl>();
        if (control) control->SetStartPos(penRef->position());
        // While the undo tutorial is on screen CanFillColor is left as it was, so the pen's
        // arrival alone does not start filling.
        if (!UndoTutorialShowing()) game->CanFillColor = true;
        // Undo is re-armed now and again once the first press on the placed pen has landed.
        if (control) control->SetIsFirstTouch(true, [game] {
            if (game) Rearm(game->RollBackBtn);
          });
        Rearm(game->RollBackBtn);
      });
    } else {
      engine::Log::Warningf("ButtonChooseColor: level {} has no start point for the fill pen; filling stays off",
                            level->IDLevel);
    }
  }

  level->StopHintFillColor();
  // The used hint moves from the front of one list to the back of the other: [A, B] becomes [B]
  // and A is kept for undo, so the next choice finds B at index 0. A null entry moves as well,
  // which keeps the list in step.
  if (!level->FillTutorial.empty()) {
    if (engine::Image* hint = level->FillTutorial[0].get()) hint->gameObject()->SetActive(false);
    level->FillTutorialRollback.push_back(level->FillTutorial[0]);
    level->FillTutorial.erase(level->FillTutorial.begin());
  }
  // The reward flag must be read before it is cleared below. Once cleared, later clicks on this
  // button choose the colour directly, without a reward placement.
  if (IsButtonColorReward) gm->ColorUnlockRewardAds.push_back(color);
  if (IconRewardAds) IconRewardAds->SetActive(false);
  IsButtonColorReward = false;
}

void ButtonChooseColor::Fields(engine::FieldVisitor& v) {
  PatternFields(v);
  v("color", color);
  v("IconRewardAds", IconRewardAds);
  v("IsButtonColorReward", IsButtonColorReward);
}
