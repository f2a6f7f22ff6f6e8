/*
 * Handles a tap on a pen skin. Action sorts the tap into ignored, refused, equipped, or equipped
 * with a reward, and both equipping paths end in ChangePen. That method replaces the controller's
 * outline and fill pens through Swapper, starting with the pen of the current phase, and then
 * saves the choice. The controller's two pen references are the shared state: whatever is needed
 * from an old pen must be read while it is still in place.
 */
#include "ui/ButtonPenSkin.h"

#include <algorithm>

#include "audio/AudioGlobal.h"
#include "common/tween/TweenManager.h"
#include "common/util/RefUtil.h"
#include "data/DataManager.h"
#include "data/DataStatusGame.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "game/TrackingHooks.h"
#include "play/PenControl.h"
#include "play/PenOutline.h"
#include "ui/UIManager.h"

using VXO::SetActive;

using VXO::UIExtend::PressStyle;
using Step = PressStyle::Step;
using VXO::Animation::TweenManager;

namespace {
const PressStyle kStyle{
    .registration = PressStyle::Registration::AtFirstActivation,
    .pressFactor = 0.8f,
    .down = {Step::PressTween, Step::PressFlagOn, Step::Listeners},
    .up = {Step::ReleaseTween, Step::Listeners, Step::PressFlagOff},
    .click = {Step::Observer, Step::ActionSoundIfSet, Step::Listeners, Step::Action},
};

// Hands out the record itself, not a copy: ChangePen edits it in place and then calls
// SaveLocalData.
LocalData& Record() { return DataStatusGame::Instance()->LocalData(); }

// Asks for the state in the hierarchy, so a pen that is active itself but sits under an inactive
// parent counts as not showing.
bool Showing(const engine::Object* o) { return o && o->activeInHierarchy(); }

// Hidden pens wait below the screen.
void HideBelow(engine::Transform* pen) {
  if (!pen) return;
  pen->gameObject()->SetActive(false);
  const engine::Vec3 p = pen->localPosition();
  // Only the height changes: a pen at local (40, 300, 0) goes to (40, -1200, 0), in a move of zero
  // duration.
  TweenManager::TweenMoveTime(pen, {p.x, ButtonPenSkin::kHiddenPenY, p.z}, 0, true);
}

PenControl* ControlOf(engine::Transform* pen) { return pen ? pen->gameObject()->GetComponent<PenControl>() : nullptr; }

void Follow(GameManager& gm, engine::Transform* pen) {
  if (gm.Card) gm.Card->followTrans = pen;
}

void CloseChooser() {
  if (UIManager* ui = UIManager::Ins.get()) ui->ClosePanelPenSkin();
}

// Works on one index into both skin lists. ChangePen has already checked that index for range and
// for null entries, so outline() and fill() look it up without tests.
struct Swapper {
  GameManager& gm;
  size_t s;
  engine::Transform* outline() const { return VXO::ObjectOf(gm.SkinPenOutline[s])->transform(); }
  engine::Transform* fill() const { return gm.SkinPenFillColor[s].get(); }

  // The old pen has to be hidden first, because the assignment after it replaces the reference
  // through which it is reached. SwapFill keeps the same order.
  void SwapOutline() {
    HideBelow(VXO::ObjectOf(gm.PenDrawOutline) ? VXO::ObjectOf(gm.PenDrawOutline)->transform() : nullptr);
    gm.PenDrawOutline = gm.SkinPenOutline[s];
  }
  void SwapFill() {
    HideBelow(gm.PenFillColor.get());
    gm.PenFillColor = fill();
    if (PenControl* c = ControlOf(fill())) c->ResetValue();
  }
};

// Returns -1 when there is no pen. ChangePen has refused negative IDs by then, so -1 cannot match
// and the swap goes ahead. FillId works the same way.
int32_t OutlineId(const GameManager& gm) {
  auto* pen = gm.PenDrawOutline.get();
  return pen ? pen->ID : -1;
}
int32_t FillId(const GameManager& gm) {
  PenControl* c = ControlOf(gm.PenFillColor.get());
  return c ? c->ID : -1;
}

}  // namespace

ENGINE_COMPONENT(ButtonPenSkin);

ButtonPenSkin::ButtonPenSkin() : CustomButton(kStyle) {}

void ButtonPenSkin::Action() {
  GameManager* gm = GameManager::Ins.get();
  LevelManager* level = gm ? gm->IDCurrentLevel() : nullptr;
  if (level && level->CompleteLevel) return;
  // The lock is tested before the offer, so a skin showing both markers is refused.
  if (Lock && Lock->activeSelf()) return RefuseLocked();
  // A missing Get marker counts as no offer: the skin is equipped without touching the reward
  // lists.
  if (!(Get && Get->activeSelf())) {
    ChangePenNoReward();
    return;
  }
  // The rewarded placement: no advert can come, so the reward is granted at once.
  EventManager* events = EventManager::Ins.get();
  if (!events) {
    ChangePenHadReward();
    return;
  }
  engine::Ref<ButtonPenSkin> self(this);
  // The received listener does the equipping. The hidden one is installed but not raised below,
  // since it would clear the isSuccessReward flag that ChangePen sets.
  events->ReplaceRewardListeners(
      [] { TrackingHooks::TrackingShowReward("Button_pen_skin", true, 0); },
      [self] {
        if (self) self->ChangePenHadReward();
      },
      [] {
        if (GameManager* g = GameManager::Ins.get()) g->isSuccessReward = false;
      });
  events->Raise(events->OnADReceiveReward);
  events->Raise(events->OnADRewardDisplayed);
}

// A child taps a locked pen to find out what it does: it answers, it does not stay silent.
void ButtonPenSkin::RefuseLocked() {
  if (auto* sounds = VXO::Audio::AudioGlobal::Instance()) sounds->PlayActionSound(VXO::Audio::ActionOp::Wrong);
  // A shake starts from the rotation it finds; one cut short must not leave the next one tilted.
  shake_.Kill();
  transform()->SetLocalRotation(engine::Quat::Identity());
  engine::ShakeSettings wobble;
  // Strength lies on the z axis alone, so the button rocks in its own plane.
  wobble.strength = {0, 0, kLockedShakeDegrees};
  wobble.vibrato = 14;
  shake_ = engine::Tween::ShakeRotation(transform(), kLockedShakeSeconds, wobble);
}

void ButtonPenSkin::ChangePenNoReward() { ChangePen(false); }
void ButtonPenSkin::ChangePenHadReward() { ChangePen(true); }

void ButtonPenSkin::ChangePen(bool rewarded) {
  GameManager* game = GameManager::Ins.get();
  if (!game) return;
  GameManager& gm = *game;
  // Both lists need a pen for this ID: with four outline pens and three fill pens, ID 3 is
  // refused. The test stands before the first change, so a refusal leaves the old pair complete.
  if (ID < 0 || size_t(ID) >= gm.SkinPenOutline.size() || size_t(ID) >= gm.SkinPenFillColor.size() ||
      !gm.SkinPenOutline[size_t(ID)] || !gm.SkinPenFillColor[size_t(ID)]) {
    engine::Log::Warningf("ButtonPenSkin: skin {} has no pens in the scene; nothing changed", ID);
    return;
  }
  Swapper swap{gm, size_t(ID)};
  if (gm.IsDrawOutline()) {
    // Tapping the skin already in use skips the swap, which would otherwise hide the very pen it
    // then stores. The same test guards each swap below.
    if (ID != OutlineId(gm)) {
      engine::Object* old = VXO::ObjectOf(gm.PenDrawOutline);
      if (Showing(old)) {
        // The place is copied before SwapOutline, which sends the old pen below the screen.
        swap.outline()->SetPosition(old->transform()->position());
        swap.SwapOutline();
        Follow(gm, swap.outline());
        swap.outline()->gameObject()->SetActive(true);
      } else {
        // With no outline pen on screen only the reference changes; the new pen is not shown and
        // the reveal surface keeps its target.
        swap.SwapOutline();
      }
    }
    CloseChooser();
    // During outlining the fill pen is exchanged unseen: it is neither shown nor followed.
    if (ID != FillId(gm)) swap.SwapFill();
  } else {
    if (ID != FillId(gm)) {
      engine::Transform* old = gm.PenFillColor.get();
      if (old && Showing(old->gameObject())) {
        engine::Transform* pen = swap.fill();
        pen->SetPosition(old->position());
        HideBelow(old);
        // The fill pen's third and sixth pictures are its two tinted parts.
        const auto parts = old->gameObject()->GetComponentsInChildren<engine::Image>(true);
        // Colours pass over only where the old pen has the picture and the new one has the part.
        // An old pen with four pictures hands on Color1 and leaves Color2 alone.
        if (PenControl* c = ControlOf(pen)) {
          if (parts.size() > 2 && c->Color1) c->Color1->color = parts[2]->color;
          if (parts.size() > 5 && c->Color2) c->Color2->color = parts[5]->color;
        }
        gm.PenFillColor = pen;
        if (PenControl* c = ControlOf(pen)) c->ResetValue();
        Follow(gm, pen);
        pen->gameObject()->SetActive(true);
      } else {
        // Unlike the outline case, the surface is pointed at the new fill pen even though that pen
        // is not shown yet.
        swap.SwapFill();
        Follow(gm, gm.PenFillColor.get());
      }
    }
    CloseChooser();
    if (ID != OutlineId(gm)) {
      swap.SwapOutline();
      // In this phase the surface belongs to the fill pen, so it is aimed there again after the
      // outline swap.
      Follow(gm, gm.PenFillColor.get());
    }
  }
  CloseChooser();
  if (DataManager* data = DataManager::Ins.get()) data->SaveCurrentPenSkin(ID);
  else Record().IDCurrentPenSkin() = ID;
  SetActive(IsChoose.get(), true);
  if (rewarded) {
    LocalData& record = Record();
    auto& waiting = record.IDPenSkinWaitUnlock();
    // The ID enters the unlocked list only if it was waiting, so a repeated reward does not add it
    // twice. With [3, 5] waiting and ID 5, [3] remains and 5 is appended to the unlocked ones.
    if (auto it = std::find(waiting.begin(), waiting.end(), ID); it != waiting.end()) {
      record.IDPenSkinHasUnlock().push_back(ID);
      waiting.erase(it);
    }
    // Raised before the save and the tracking call, so both see the new total: 41 becomes 42 and
    // 42 is reported.
    record.Total_rewardReceive() += 1;
    gm.LoadDataSkin();
    DataStatusGame::Instance()->SaveLocalData();
    TrackingHooks::TrackingUserSuccessReward("Button_pen_skin", "success", ID);
    TrackingHooks::TrackingTotalReward(record.Total_rewardReceive());
    gm.isSuccessReward = true;
  }
  gm.LoadDataSkin();
  DataStatusGame::Instance()->SaveLocalData();
}

void ButtonPenSkin::Fields(engine::FieldVisitor& v) {
  v("ID", ID);
  v("Lock", Lock);
  v("Get", Get);
  v("IsChoose", IsChoose);
  PatternFields(v);
}
