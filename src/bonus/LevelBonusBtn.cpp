/*
 * Turns touches on a gallery card into press feedback and into opening its picture. A click runs
 * SpawnLevelBonus, which goes straight to EnterLevel when the picture has a record and otherwise
 * gets there through the reward listener. EnterLevel makes sure the record exists, then the
 * template is loaded or reused and Open swaps it in for the running level. Open checks and builds
 * the new picture before it destroys anything, so a failure leaves the running level in place. The
 * thumbnail is driven by the number of finished steps in the record, and one request counter is
 * shared by all buttons.
 */
#include "bonus/LevelBonusBtn.h"

#include <string>

#include "audio/AudioManager.h"
#include "bonus/GalleryLevelBonusManager.h"
#include "bonus/LevelBonusManger.h"
#include "bonus/PictureLevelBonusBtn.h"
#include "common/observer/EventDispatcher.h"
#include "common/tween/TweenManager.h"
#include "common/util/RefUtil.h"
#include "data/DataStatusGame.h"
#include "data/LocalData.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "game/EventManager.h"
#include "game/GameManager.h"

ENGINE_COMPONENT(LevelBonusBtn);

using engine::PointerEventType;
using VXO::Animation::TweenManager;

namespace {

// Only the latest tap opens a picture: a slow load that finishes after another tap builds nothing.
uint64_t gOpenRequest = 0;

void Hide(const engine::Ref<engine::Transform>& t) {
  if (t) t->gameObject()->SetActive(false);
}

void RecycleDots() { VXO::Observer::EventDispatcher::Instance().Dispatch<VXO::Observer::EventKey::RecycleDots>(); }

}  // namespace

void LevelBonusBtn::Awake() {
  // The button hears its own object's pointer events; a template without a relay gets one.
  relay_ = GetComponent<engine::PointerEventRelay>();
  if (!relay_) relay_ = gameObject()->AddComponent<engine::PointerEventRelay>();
  // The token is captured by copy and tested before this is used, so an event that arrives after
  // the button's end does nothing.
  const engine::LifeToken life = this->life();
  auto on = [&](PointerEventType type, void (LevelBonusBtn::*handler)(const engine::PointerEventData&)) {
    listeners_.push_back(relay_->AddListener(type, [this, life, handler](const engine::PointerEventData& d) {
      if (life->alive) (this->*handler)(d);
    }));
  };
  // OnDestroy pairs listener ids with event types by position, so the order of these calls must
  // stay the same as in its kTypes array.
  on(PointerEventType::PointerDown, &LevelBonusBtn::OnPointerDown);
  on(PointerEventType::PointerUp, &LevelBonusBtn::OnPointerUp);
  on(PointerEventType::Move, &LevelBonusBtn::OnPointerUp);
  on(PointerEventType::PointerClick, &LevelBonusBtn::OnPointerClick);
  // A finger that slides off the card while still down has given up on it.
  on(PointerEventType::PointerExit, &LevelBonusBtn::OnPointerUp);
}

void LevelBonusBtn::OnDestroy() {
  static constexpr PointerEventType kTypes[] = {PointerEventType::PointerDown, PointerEventType::PointerUp,
                                                PointerEventType::Move, PointerEventType::PointerClick,
                                                PointerEventType::PointerExit};
  // The relay may already be gone, and the list is empty if Awake never ran; both cases remove
  // nothing.
  if (engine::PointerEventRelay* relay = relay_.get())
    for (size_t i = 0; i < listeners_.size() && i < std::size(kTypes); ++i) relay->RemoveListener(kTypes[i], listeners_[i]);
  listeners_.clear();
}

void LevelBonusBtn::Start() {
  // The full list is copied before the next call, which erases pieces from PieceImage as it
  // colours them. Open needs the complete list to tell a finished picture and to whiten it.
  if (PictureLevelBonusBtn* picture = Picture.get()) pic = picture->PieceImage;
  SetupColorPictureFirstTime();
  if (GalleryLevelBonusManager::FindRecord(IDBtn) && AdsIcon) AdsIcon->SetActive(false);
}

void LevelBonusBtn::SetupColorPictureFirstTime() {
  const LevelBonusProperties* record = GalleryLevelBonusManager::FindRecord(IDBtn);
  if (!record) return;
  // Only the number of steps counts, not which they are: 3 steps done colour the first 3 pieces.
  for (size_t k = 0; k < record->StepDone().size(); ++k) SetupAddColorPicture();
}

// Consumes both lists from the front in step, so piece and colour must be stored in the same
// order. A null piece still uses up its colour, which keeps the rest aligned, and calls after the
// last piece do nothing.
void LevelBonusBtn::SetupAddColorPicture() {
  PictureLevelBonusBtn* picture = Picture.get();
  if (!picture || picture->PieceImage.empty() || picture->ColorPieceImage.empty()) return;
  if (engine::Image* piece = picture->PieceImage.front().get()) piece->color = picture->ColorPieceImage.front();
  picture->PieceImage.erase(picture->PieceImage.begin());
  picture->ColorPieceImage.erase(picture->ColorPieceImage.begin());
}

void LevelBonusBtn::ScaleTo(float s, float seconds) {
  // A quick tap starts the release while the press is still shrinking; without this both tweens
  // would drive the same scale.
  engine::Tween::KillTweensOf(transform());
  TweenManager::TweenScale(transform(), s, seconds);
}

void LevelBonusBtn::OnPointerDown(const engine::PointerEventData&) {
  ScaleTo(kPressScale, kPressSeconds);
  if (AudioManager* am = AudioManager::Ins()) am->PlaySoundSFX(am->ButtonClick);
}

void LevelBonusBtn::OnPointerUp(const engine::PointerEventData&) { ScaleTo(1, kReleaseSeconds); }

void LevelBonusBtn::OnPointerClick(const engine::PointerEventData&) {
  ScaleTo(1, kReleaseSeconds);
  SpawnLevelBonus();
}

void LevelBonusBtn::SpawnLevelBonus() {
  GameManager* gm = GameManager::Ins.get();
  if (!gm || !gm->InternetAvailable()) return;
  if (GalleryLevelBonusManager* gallery = GalleryLevelBonusManager::Ins.get()) gallery->CurrentIdButton = IDBtn;
  if (GalleryLevelBonusManager::FindRecord(IDBtn)) {
    EnterLevel();
    RecycleDots();
    return;
  }
  // A picture never opened goes through the rewarded placement, which grants at once.
  EventManager* hub = EventManager::Ins.get();
  // Without a hub there is no reward step, and the picture opens directly.
  if (!hub) {
    RecycleDots();
    EnterLevel();
    return;
  }
  engine::Ref<LevelBonusBtn> self(this);
  // The listener must be in place before the raise below, which grants the reward. It holds a Ref,
  // so it does nothing if the button has gone by then.
  hub->ReplaceRewardListeners(nullptr, [self] { if (self) self->EnterLevel(); }, nullptr);
  RecycleDots();
  hub->Raise(hub->OnADReceiveReward);
}

void LevelBonusBtn::EnterLevel() {
  // Set here as well because this method is also entered from the reward listener and does not
  // rely on its caller for the id.
  if (GalleryLevelBonusManager* gallery = GalleryLevelBonusManager::Ins.get()) gallery->CurrentIdButton = IDBtn;
  // The check keeps one record per picture. It is saved before the template is loaded, so even
  // after a failed load the next tap finds it and skips the reward step.
  if (!GalleryLevelBonusManager::FindRecord(IDBtn)) {
    if (DataStatusGame* data = DataStatusGame::Instance()) {
      LevelBonusProperties record;
      record.Id() = IDBtn;
      engine::Log::Debug(std::to_string(IDBtn));
      data->LocalData().LevelBonusProperties().push_back(record);
      data->SaveLocalData();
    }
  }
  // Raised before the load starts, because a template already in memory is opened within the call
  // below and OnOpeningLevel has to come after this.
  OnEnterLevel.Invoke();
  SpawnLevelBonus(levelBonus);
}

void LevelBonusBtn::SpawnLevelBonus(engine::AssetReference& level) {
  // Counted even when the template is at hand, so that a load still pending from an earlier tap
  // finds its number outdated and is dropped.
  const uint64_t request = ++gOpenRequest;
  const engine::AssetLoadHandle& loaded = level.OperationHandle();
  // A template that is loaded and has the right root opens at once; anything else takes the
  // asynchronous way, where Open checks the root again.
  if (loaded.valid())
    if (auto result = loaded.result(); result && result->RootHasComponent("LevelBonusManger")) return Open(*result);
  engine::Ref<LevelBonusBtn> self(this);
  level.LoadAssetAsync().OnCompleted([self, request](const engine::AssetLoadHandle& h) {
    // An outdated request ends silently, without OnOpenFailed, since the later tap reports its own
    // outcome.
    if (!self || request != gOpenRequest) return;
    if (h.status() != engine::AsyncStatus::Succeeded || !h.result()) {
      engine::Log::Warningf("LevelBonusBtn: bonus picture {} could not be loaded; the gallery stays open", self->IDBtn);
      OnOpenFailed.Invoke();
      return;
    }
    self->Open(*h.result());
  });
}

// Only the picture on screen keeps its template, as with the levels: the gallery's buttons would
// otherwise hold every picture once opened, and the next FreeRam could never unload them.
void LevelBonusBtn::ReleaseOtherPictures(const engine::Template& kept) {
  GalleryLevelBonusManager* gallery = GalleryLevelBonusManager::Ins.get();
  if (!gallery) return;
  for (const engine::Ref<LevelBonusBtn>& button : gallery->LevelBonusBtns()) {
    if (!button) continue;
    const engine::AssetLoadHandle& handle = button->levelBonus.OperationHandle();
    // Loads still running are left alone. Comparing templates rather than buttons also spares
    // another button that holds the same template as the one on screen.
    if (handle.valid() && handle.isDone() && handle.result().get() != &kept) button->levelBonus.ReleaseAsset();
  }
}

void LevelBonusBtn::Open(const engine::Template& level) {
  GameManager* gm = GameManager::Ins.get();
  GalleryLevelBonusManager* gallery = GalleryLevelBonusManager::Ins.get();
  engine::Transform* spawn = gallery ? gallery->PosSpawnLevelBonus.get() : nullptr;
  if (!gm) return;
  // Checked before the running level goes, so a broken picture leaves the child where they were.
  if (!level.RootHasComponent("LevelBonusManger")) {
    engine::Log::Errorf("LevelBonusBtn: template '{}' has no LevelBonusManger at its root; not opened", level.path());
    OnOpenFailed.Invoke();
    return;
  }
  // The picture is built before anything of the running level goes, so one that builds no
  // picture leaves the child where they were.
  engine::Object* instance = level.Instantiate(world(), spawn);
  LevelBonusManger* bonus = instance ? instance->GetComponent<LevelBonusManger>() : nullptr;
  if (!bonus) {
    engine::Log::Errorf("LevelBonusBtn: template '{}' built no LevelBonusManger at its root; not opened", level.path());
    if (instance) world().Destroy(instance);
    OnOpenFailed.Invoke();
    return;
  }
  // No early return follows, so listeners may count on the swap being carried through.
  OnOpeningLevel.Invoke();
  VXO::SetActive(gm->DoneBtn, false);

  // These settings live in the GameManager, not in the level, so they would outlast the level
  // destroyed below.
  gm->_isDrawOutline = false;
  gm->CanFillColor = true;
  gm->IsAutoPenFillColor = false;
  VXO::SetActive(gm->PenDrawOutline, false);
  Hide(gm->PenFillColor);
  Hide(gm->StartDrawLine);
  Hide(gm->EndDrawLine);
  gm->ResetCard();

  if (LevelManager* normal = gm->IDCurrentLevel()) world().Destroy(normal->gameObject());
  // A picture is never opened over another one.
  if (engine::Object* running = VXO::ObjectOf(gm->_idCurrentLevelBonus)) world().Destroy(running);

  if (spawn) instance->transform()->SetPosition(spawn->position());
  instance->transform()->SetRotation(engine::Quat{});

  // A finished picture starts over: its thumbnail turns white again (its record empties when the
  // picture starts). The instance has not started yet, so its colours are the template's.
  const LevelBonusProperties* record = GalleryLevelBonusManager::FindRecord(IDBtn);
  // With 8 pieces, 8 or more finished steps reset the thumbnail and 7 leave it alone. Both lists
  // are refilled because SetupAddColorPicture has emptied them, and it will consume them again
  // from the front.
  if (PictureLevelBonusBtn* picture = Picture.get(); picture && record && record->StepDone().size() >= pic.size()) {
    picture->PieceImage = pic;
    picture->ColorPieceImage = bonus->LevelContent.TrueColor;
    for (const engine::Ref<engine::Image>& piece : pic)
      if (piece) piece->color = engine::Color::White();
  }
  // Assigned only after the old picture is destroyed: until here the field still referred to that
  // one.
  gm->_idCurrentLevelBonus = bonus;
  ReleaseOtherPictures(level);

  gm->HidePanelChooseColor();
  OnLevelOpened.Invoke();
  if (AdsIcon) AdsIcon->SetActive(false);
  gm->isSuccessReward = true;
}

void LevelBonusBtn::Fields(engine::FieldVisitor& v) {
  v("IDBtn", IDBtn);
  v("levelBonus", levelBonus);
  v("Picture", Picture);
  v("AdsIcon", AdsIcon);
  // Start overwrites this list whenever Picture is set, so a stored value lasts only without one.
  v("pic", pic);
}
