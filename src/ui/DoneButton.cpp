/*
 * Closes a fill step and decides what follows. Done starts the closing and gives the level a
 * callback; StepEnd receives its answer and either brings the palette back for the next step or
 * shows the complete panel and stores progress. StepEnd is handed the level's number and looks up
 * the managers anew, so it depends on neither this button nor the level object.
 */
#include "ui/DoneButton.h"

#include "audio/AudioManager.h"
#include "common/util/RefUtil.h"
#include "data/DataLevel.h"
#include "data/DataManager.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "game/GameManager.h"
#include "play/LevelManager.h"
#include "ui/AdvertHandOver.h"
#include "ui/UIManager.h"

using VXO::UIExtend::PressStyle;
using Step = PressStyle::Step;

namespace {
const PressStyle kStyle{
    .registration = PressStyle::Registration::AtCreation,
    .down = {Step::PressTween, Step::Listeners},
    .up = {Step::ReleaseTween, Step::Listeners},
    .click = {Step::Observer, Step::Listeners, Step::Action, Step::RecycleDots},
};

void Disarm(const engine::Ref<UIButton>& b) {
  if (b) b->RemoveEvent();
}

}  // namespace

ENGINE_COMPONENT(DoneButton);

DoneButton::DoneButton() : CustomButton(kStyle) {}

void DoneButton::Done() {
  GameManager* gm = GameManager::Ins.get();
  LevelManager* level = gm ? gm->IDCurrentLevel() : nullptr;
  if (!level) {
    engine::Log::Warning("DoneButton: no level is loaded; nothing to close");
    return;
  }

  if (AudioManager* audio = AudioManager::Ins()) audio->PlaySoundSFX(audio->Color_StepComplete);
  // These buttons are disarmed before the step begins to close, so that a tap on them cannot
  // interfere halfway.
  Disarm(setting);
  Disarm(rollback);
  Disarm(penskins);

  const int32_t id = level->IDLevel;
  level->CloseFillStep([id](bool stepLeft) { StepEnd(id, stepLeft); });
  // The result is ignored: the step closes the same way whether or not a placement was raised.
  AdvertHandOver::RaiseInter(nullptr, nullptr);
  gameObject()->SetActive(false);
  // Tested after CloseFillStep, so the list is seen as that call left it.
  if (!level->LevelContent.SpriteFillColor.empty()) SpawnPraiseWord(*level);
}

void DoneButton::SpawnPraiseWord(LevelManager& level) {
  GameManager* gm = GameManager::Ins.get();
  if (!gm || gm->EffectText.empty() || level.PointFirstPressPen.empty() || !level.PointFirstPressPen.back()) return;
  engine::AssetReference& word = *gm->NextEffectText();
  std::shared_ptr<const engine::Template> tmpl;
  // A finished preload is used when there is one; otherwise the word is loaded by path on the spot
  // instead of waiting for a pending load.
  if (auto loaded = word.OperationHandle(); loaded.valid() && loaded.isDone()) tmpl = loaded.result();
  if (!tmpl) tmpl = engine::Resources::Load<engine::Template>(word.path());
  if (!tmpl) {
    engine::Log::Warningf("DoneButton: the praise word '{}' cannot be loaded; none shown", word.path());
    return;
  }
  engine::Object* pen = VXO::ObjectOf(gm->PenDrawOutline);
  engine::Transform* parent = pen ? pen->transform()->parent() : nullptr;
  if (engine::Object* o = tmpl->Instantiate(gm->world(), parent)) {
    // Position and rotation are set after parenting, so the parent's own placement does not shift
    // or tilt the word.
    o->transform()->SetPosition(level.PointFirstPressPen.back()->position());
    o->transform()->SetRotation(engine::Quat::Identity());
  }
}

void DoneButton::StepEnd(int32_t id, bool stepLeft) {
  GameManager* gm = GameManager::Ins.get();
  if (!gm) return;
  if (stepLeft) {
    gm->ShowPanelChooseColor();
    return;
  }

  if (UIManager* ui = UIManager::Ins.get()) ui->ShowCompletePanel();
  else engine::Log::Warning("DoneButton: no UIManager in the scene; the complete panel is not shown");
  // Offline, or when the level was replayed from the album, the panel still shows but no progress
  // is stored.
  if (!gm->InternetAvailable() || gm->IsLevelRetryFromGalley()) return;
  DataManager* data = DataManager::Ins.get();
  const DataLevel* catalogue = DataLevel::Ins();
  if (!data || !catalogue) {
    engine::Log::Warning("DoneButton: no DataManager or level catalogue; the completed level is not stored");
    return;
  }
  const int32_t last = catalogue->LastLevelIndex();
  // With a last index of 9, level 4 saves (5, 4) and level 9 saves (9, 9), since no level follows
  // it; a higher number saves nothing.
  if (id < last) data->SaveLevelComplete(id + 1, id);
  else if (id == last) data->SaveLevelComplete(id, id);
}

void DoneButton::Fields(engine::FieldVisitor& v) {
  PatternFields(v);
  v("setting", setting);
  v("rollback", rollback);
  v("penskins", penskins);
}
