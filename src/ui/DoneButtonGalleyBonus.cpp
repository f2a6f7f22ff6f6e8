#include "ui/DoneButtonGalleyBonus.h"

#include "bonus/GalleryLevelBonusManager.h"
#include "bonus/LevelBonusBtn.h"
#include "bonus/LevelBonusManger.h"
#include "common/tween/TweenManager.h"
#include "data/LocalData.h"
#include "engine/core/Object.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "play/ColliderStep.h"

using VXO::UIExtend::PressStyle;
using VXO::Animation::TweenManager;
using Step = PressStyle::Step;

namespace {
const PressStyle kStyle{
    .registration = PressStyle::Registration::AtCreation,
    .down = {Step::PressTween, Step::Listeners},
    .up = {Step::ReleaseTween, Step::Listeners},
    .click = {Step::Observer, Step::Listeners, Step::Action, Step::RecycleDots},
};
}  // namespace

ENGINE_COMPONENT(DoneButtonGalleyBonus);

DoneButtonGalleyBonus::DoneButtonGalleyBonus() : CustomButton(kStyle) {}

void DoneButtonGalleyBonus::Done() {
  // Every finished region counts as a full-screen placement, however few levels were played.
  if (EventManager* hub = EventManager::Ins.get()) hub->HandOverInter([] {}, [] {});

  GameManager* gm = GameManager::Ins.get();
  LevelBonusManger* bonus = gm ? dynamic_cast<LevelBonusManger*>(gm->_idCurrentLevelBonus.get()) : nullptr;
  LevelBonusProperties* record = bonus ? GalleryLevelBonusManager::FindRecord(bonus->IDLevel) : nullptr;
  if (!record) return;
  record->StepDone().push_back(0);

  if (GalleryLevelBonusManager* gallery = GalleryLevelBonusManager::Ins.get())
    if (LevelBonusBtn* button = gallery->Button(gallery->CurrentIdButton)) button->SetupAddColorPicture();

  LevelPrefs& content = bonus->LevelContent;
  if (!content.ImageCard.empty()) ColliderStep::SetActiveBeside(content.ImageCard[0].get(), false);
  bonus->NextStep();

  if (gm->Scratch) gm->Scratch->gameObject()->SetActive(false);
  if (ScratchCard* card = gm->Card.get()) {
    card->InputEnabled = false;
    card->ClearInstantly();
  }
  gm->CanFillColor = false;
  // The press belonged to the region just closed. Left set, the clear above would let the next
  // progress report show this button again at once, and a second tap would skip a region unrubbed.
  gm->HadPenfillColorPress = false;
  bonus->DropClosedRegion();

  if (engine::Transform* pen = gm->PenFillColor.get()) {
    engine::Ref<engine::Transform> penRef(pen);
    engine::Tween::LocalMoveY(pen, kPenDropY, kPenDropSeconds).OnComplete([penRef] {
      if (penRef) penRef->gameObject()->SetActive(false);
    });
  }

  if (!content.SpriteFillColor.empty()) {
    if (gm->Eraseprocess) gm->Eraseprocess->isCompleted = false;
    bonus->GoToNextStep();
    gameObject()->SetActive(false);
    return;
  }
  gameObject()->SetActive(false);
  gm->PlayEffectComplete();
  // The picture is seen whole and cheered first; it steps back once the pen has gone.
  engine::Ref<engine::Transform> root(bonus->transform());
  const engine::Vec3 rest = bonus->DefaultPos;
  engine::Tween::Delay(kPenDropSeconds, [root, rest] {
    if (!root) return;
    TweenManager::TweenMoveTime(root.get(), rest, kFinishSeconds, false).SetEase(engine::Ease::OutQuad);
    TweenManager::TweenScale(root.get(), kFinishedScale, kFinishSeconds).SetEase(engine::Ease::OutQuad);
  }, false, bonus->life());
}

void DoneButtonGalleyBonus::Fields(engine::FieldVisitor& v) {
  PatternFields(v);
  v("setting", setting);
  v("rollback", rollback);
  v("penskins", penskins);
}
