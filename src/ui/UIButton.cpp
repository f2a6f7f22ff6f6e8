/*
 * Turns a click on a panel button into a game action chosen by the text in IDButton. The base
 * callback leads to Action(), which tries a table of methods and then a chain of panel and album
 * calls. The handlers share the controller, the panels and the saved record, so level ids are read
 * before the level changes and retry flags are cleared after their last use. A skin offer spans
 * several clicks: Next() calls OfferSkin(), and TakeSkin(), Loseit() or the advert callbacks later
 * move on to the next level.
 */
#include "ui/UIButton.h"

#include <algorithm>
#include <unordered_map>

#include "album/SaveImageLevelManager.h"
#include "audio/AudioManager.h"
#include "common/observer/EventDispatcher.h"
#include "common/tween/TweenManager.h"
#include "common/util/RefUtil.h"
#include "data/DataLevel.h"
#include "data/DataManager.h"
#include "data/DataStatusGame.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/CanvasGroup.h"
#include "game/GameManager.h"
#include "game/TrackingHooks.h"
#include "game/TutorialHints.h"
#include "play/PenReceive.h"
#include "ui/AdvertHandOver.h"
#include "ui/SettingHoldRing.h"
#include "ui/UIManager.h"

using VXO::UIExtend::PressStyle;
using Step = PressStyle::Step;
using VXO::Animation::TweenManager;

namespace {
// The press flag set on the way down is taken back on the way up, after the listeners. On a click
// the designer's listeners run before Action, so they still see the panels and level as they were.
const PressStyle kStyle{
    .registration = PressStyle::Registration::AtFirstActivation,
    .restScaleIsOne = true,
    .down = {Step::ClickSound, Step::PressTween, Step::StopTutorial, Step::PressFlagOn},
    .up = {Step::ReleaseTween, Step::Listeners, Step::PressFlagOff},
    .click = {Step::Observer, Step::Listeners, Step::Action},
};
}  // namespace

ENGINE_COMPONENT(UIButton);

UIButton::UIButton() : CustomButton(kStyle) {}

void UIButton::OnEnable() {
  // The base OnEnable() does not run for this button, so anything added there will not reach it.
  if (IDButton == "GetSkin") ScaleBtnLoop();
  else CustomButton::OnEnable();
}

void UIButton::Callback_OnPointerClick(const PointerEventData& data) {
  const engine::LifeToken life = this->life();
  // Cleared before the base callback, because that call may run Setting(), which sets it for the
  // test below.
  holdRefusedTap_ = false;
  CustomButton::Callback_OnPointerClick(data);
  // The toggle waits for its fan to finish moving; a tap the hold ring turned away moved nothing.
  if (life->alive && (IDButton == "RollBack" || (IDButton == "Setting" && !holdRefusedTap_))) RemoveEvent();
}

void UIButton::Callback_OnPointerUp(const PointerEventData& data) {
  const engine::LifeToken life = this->life();
  CustomButton::Callback_OnPointerUp(data);
  if (!life->alive || IDButton != "RollBack") return;
  // Bound to the button, so it still re-arms when the button is hidden meanwhile and never calls
  // into one that is gone; a second release restarts the wait rather than arming twice.
  rearm_.Kill();
  // Removing first makes the re-arm harmless when the events are still registered: they end up
  // registered once, not twice.
  rearm_ = engine::Tween::Delay(kRollBackRearmSeconds, [this] {
    RemoveEvent();
    InitEvent();
  }, true, life);
}

namespace {

UIManager* Panels() { return UIManager::Ins.get(); }
LocalData& Record() { return DataStatusGame::Instance()->LocalData(); }
void Click(const char* name) { TrackingHooks::TrackingUserClickButton("SampleScene", name); }

// Returns 0 when no level is loaded, which is also the first level's id, so a caller cannot tell
// the two apart.
int32_t CurrentLevelId() {
  GameManager* gm = Game();
  LevelManager* level = gm ? gm->IDCurrentLevel() : nullptr;
  return level ? level->IDLevel : 0;
}

// The full-screen placement of "Next" and "Replay".
void RaiseNavigationInter(const char* place) {
  const int32_t id = CurrentLevelId();
  AdvertHandOver::RaiseInter([] {}, [place, id] {
    TrackingHooks::TrackingShowInter(place, true, id);
    TrackingHooks::TrackingUserSuccessInter(place, id);
    TrackingHooks::TrackingUserPropertiesLastPlacemetnAds(place);
  });
}

// Equips skin s: its tracing pen and fill pen become the ones in use.
void Equip(int32_t s) {
  GameManager* gm = Game();
  Record().IDCurrentPenSkin() = s;
  if (!gm) return;
  // The skin id is the index into both pen lists, so both must reach it; checking them together
  // avoids equipping one pen of a pair.
  if (s < 0 || size_t(s) >= gm->SkinPenOutline.size() || size_t(s) >= gm->SkinPenFillColor.size()) {
    engine::Log::Warningf("UIButton: pen skin {} is not among the scene's skins; the pens stay as they are", s);
    return;
  }
  gm->PenFillColor = gm->SkinPenFillColor[size_t(s)];
  gm->PenDrawOutline = gm->SkinPenOutline[size_t(s)];
}

// The number goes up before the change of level; Replay() calls ChangeLevels() without the
// increment to stay on the same level.
void ToNextLevel() {
  if (GameManager* gm = Game()) {
    gm->Level() += 1;
    gm->ChangeLevels();
  }
}

void CloseGetNewSkinAndComplete() {
  if (UIManager* ui = Panels()) {
    ui->ClosePanel(ui->PanelGetNewSkin.get());
    ui->HideCompletePanel();
  }
}

}  // namespace

void UIButton::Action() {
  using Fn = void (UIButton::*)();
  // Built once, on the first click of any button. An id found neither here nor in the chain below
  // does nothing and is not reported.
  static const std::unordered_map<std::string, Fn> kActions = {
      {"Next", &UIButton::Next},
      {"Replay", &UIButton::Replay},
      {"Sound", &UIButton::Sound},
      {"Music", &UIButton::Music},
      {"Vibrate", &UIButton::Vibrate},
      {"RollBack", &UIButton::RollBack},
      {"PenSkin", &UIButton::PenSkin},
      {"Setting", &UIButton::Setting},
      {"GetSkin", &UIButton::TakeSkin},
      {"Loseit", &UIButton::Loseit},
      {"BackGalleyBonusLevel", &UIButton::BackGalleyBonusLevel},
  };
  if (auto it = kActions.find(IDButton); it != kActions.end()) return (this->*it->second)();

  UIManager* ui = Panels();
  SaveImageLevelManager* album = SaveImageLevelManager::instance.get();
  if (IDButton == "GalleyBonus") {
    if (ui) ui->ShowGalleyBonusLevel();
  } else if (IDButton == "ClosePenSkin") {
    if (ui) ui->ClosePanelPenSkin();
  } else if (IDButton == "CloseGalleyBonus") {
    if (ui) ui->CloseGalleyBonusLevel();
  } else if (IDButton == "Galley1") {
    if (ui) ui->ShowGalley();
  } else if (IDButton == "CloseGalley1") {
    if (ui) ui->CloseGalley();
  } else if (IDButton == "NextGalley1") {
    if (album) album->NextPage();
  } else if (IDButton == "PreviousGalley1") {
    if (album) album->PreviousPage();
  }
}

void UIButton::ClosePanels() {
  // A press tween may still be shrinking or growing this button. Ending it and setting the scale
  // to one in zero seconds leaves the button at full size for the next time its panel opens.
  TweenManager::KillTween(currentTweener);
  currentTweener = TweenManager::TweenScaleTime(transform(), engine::Vec3::One(), 0);
  if (UIManager* ui = Panels()) {
    ui->ClosePanel(ui->NavigationPanel.get());
    ui->HideCompletePanel();
  }
}

bool UIButton::OffersSkin(int32_t id, const std::vector<int32_t>& levelsThatOffered, bool skinsLeft) {
  // Ids count from 0, hence the + 1. Were kSkinOfferEvery 5 and kGiftLevel 4, ids 4, 9 and 14
  // would qualify and id 3 would not; the + 1 in the second test is what lets the gift level
  // itself through.
  const bool fifth = (id + 1) % kSkinOfferEvery == 0 && id + 1 > kGiftLevel;
  // A level that has already offered a skin is refused, so replaying it does not hand out another.
  return fifth && skinsLeft && std::find(levelsThatOffered.begin(), levelsThatOffered.end(), id) == levelsThatOffered.end();
}

// Finishing the game is checked first, then a skin offer, and only a plain advance raises the
// full-screen placement.
void UIButton::Next() {
  Click("Next");
  GameManager* gm = Game();
  LevelManager* level = gm ? gm->IDCurrentLevel() : nullptr;
  if (!level) {
    engine::Log::Warning("UIButton: \"Next\" with no level loaded; nothing to go on from");
    return;
  }
  const int32_t id = level->IDLevel;
  const DataLevel* catalogue = DataLevel::Ins();
  const int32_t n = catalogue ? int32_t(catalogue->Level.size()) : 0;
  LocalData& data = Record();
  // Has to run last on the plain path: clearing the retry flag earlier would make an album replay
  // advance the player's own level number.
  auto cleanUp = [gm] {
    gm->ColorUnlockRewardAds.clear();
    gm->IsLevelRetryFromGalley() = false;
  };
  // In a catalogue of 30 levels the last id is 29. The flag is stored in the record, so from then
  // on "Next" leads to the game's end whichever level was just played.
  if (id >= n - 1) data.CompleteAllLevel() = true;
  if (data.CompleteAllLevel()) {
    ClosePanels();
    cleanUp();
    gm->FinishGame();
    return;
  }
  // The level does not advance on this path; that is left to the buttons of the offer panel.
  if (OffersSkin(id, data.IDLevelHadUnlockSkin(), !gm->PenSkinCanReceive.empty())) return OfferSkin(id);

  RaiseNavigationInter("next_button");
  if (!gm->IsLevelRetryFromGalley()) gm->Level() += 1;
  gm->ChangeLevels();
  ClosePanels();
  cleanUp();
}

// Relies on Next() having checked that PenSkinCanReceive is not empty, since its front entry is
// read without a test. The skin is entered in the record here, before the player answers; the
// answer decides whether a waiting skin is unlocked now or stays waiting.
void UIButton::OfferSkin(int32_t id) {
  GameManager* gm = Game();
  UIManager* ui = Panels();
  LocalData& data = Record();
  if (!ui) return;
  ui->ClosePanel(ui->NavigationPanel.get());
  const int32_t art = data.IdArtUITest();
  // Art 1 picks the first panel and any other value the V2 one; the panel not picked is switched
  // off below.
  engine::CanvasGroup* shown = art == 1 ? ui->PanelReciveNewPen.get() : ui->PanelReciveNewPenV2.get();
  engine::CanvasGroup* other = art == 1 ? ui->PanelReciveNewPenV2.get() : ui->PanelReciveNewPen.get();

  const auto& entry = gm->PenSkinCanReceive.front();
  if (engine::Object* display = VXO::ObjectOf(entry); display && shown) {
    engine::Object* copy = engine::Instantiate(display, shown->transform());
    if (copy) copy->SetActive(true);
  }
  if (ui->LoseItBtn) ui->LoseItBtn->gameObject()->SetActive(false);
  const PenReceive* receive = entry.get();
  if (!receive) engine::Log::Warning("UIButton: the first skin to give has no PenReceive; skin 0 is offered");
  // The gift level's skin goes straight to the unlocked list and any other one waits for its
  // advert. Adding at the end matters: TakeSkin() and GetSkin() both take the last entry of the
  // list concerned.
  const int32_t skin = receive ? receive->ID : 0;
  (id == kGiftLevel ? data.IDPenSkinHasUnlock() : data.IDPenSkinWaitUnlock()).push_back(skin);

  if (other) other->gameObject()->SetActive(false);
  // This entry is what OffersSkin() looks up to refuse a second offer for the same level.
  data.IDLevelHadUnlockSkin().push_back(id);
  if (!shown) return;
  // The new pen comes on its own, once the complete panel has gone, not stacked on it.
  engine::Ref<UIManager> uiRef(ui);
  // Both callbacks run after this method has returned, so they hold Refs and stop if the panels
  // have been destroyed.
  engine::Ref<engine::CanvasGroup> shownRef(shown);
  ui->PutAwayCompletePanel([uiRef, shownRef, art, id] {
    UIManager* u = uiRef.get();
    if (!u || !shownRef) return;
    shownRef->gameObject()->SetActive(true);
    TweenManager::TweenChangeAlphaGroup(shownRef.get(), 1, 0.2f).OnComplete([uiRef, art, id] {
      UIManager* panels = uiRef.get();
      if (!panels) return;
      if (art == 2 && id != kGiftLevel && panels->LoseItBtn) panels->LoseItBtn->gameObject()->SetActive(false);
      if (panels->PanelGetNewSkin) panels->PanelGetNewSkin->SetActive(true);
    });
  });
}

void UIButton::Replay() {
  Click("Replay");
  GameManager* gm = Game();
  if (!gm) return;
  RaiseNavigationInter("replay_button");
  // An album replay loads its own level id and leaves the player's level number alone.
  if (gm->IsLevelRetryFromGalley()) gm->LoadLevelFromGalley(gm->IdLevelFromGalley());
  else gm->ChangeLevels();
  ClosePanels();
  // The level spawned from a loaded template is in place by now; one still loading records
  // itself as current when it arrives.
  const int32_t id = gm->IDCurrentLevel() ? gm->IDCurrentLevel()->IDLevel : gm->Level();
  if (DataManager* data = DataManager::Ins.get()) data->SaveLevelComplete(id, id);
}

void UIButton::ShowIcon(bool on) {
  if (image) image->sprite = on ? IconOn : IconOff;
}

void UIButton::Sound() {
  Click("sound");
  AudioManager* audio = AudioManager::Ins();
  if (!audio) return;
  audio->CanPlaySound = !audio->CanPlaySound;
  // Turning sound off also cuts effects already playing; the flag alone is not relied on for
  // those.
  if (!audio->CanPlaySound) audio->StopPlayVfx();
  ShowIcon(audio->CanPlaySound);
}

void UIButton::Music() {
  Click("music");
  AudioManager* audio = AudioManager::Ins();
  if (!audio) return;
  audio->CanPlayMusic = !audio->CanPlayMusic;
  // Music is muted by volume and the source is not stopped here, so turning it on again needs no
  // restart.
  if (auto* source = audio->SourceBGM.get()) source->SetVolume(audio->CanPlayMusic ? kMusicOnVolume : 0.0f);
  ShowIcon(audio->CanPlayMusic);
}

void UIButton::Vibrate() {
  Click("Vibrate");
  GameManager* gm = Game();
  if (!gm) return;
  gm->CanVibrate = !gm->CanVibrate;
  ShowIcon(gm->CanVibrate);
}

void UIButton::RollBack() {
  Click("rollback_button");
  if (TutorialHints* hand = TutorialHints::Current()) hand->StopHints();
  GameManager* gm = Game();
  LevelManager* level = gm ? gm->IDCurrentLevel() : nullptr;
  if (!level) {
    engine::Log::Warning("UIButton: \"RollBack\" with no level loaded; nothing to undo");
    return;
  }
  // Levels of this kind have no undo, so they leave before the advert is raised.
  if (level->IsZoomAndMoveLevel()) return;
  const int32_t id = level->IDLevel;
  AdvertHandOver::RaiseInterKeepingHidden([id] {
    TrackingHooks::TrackingShowInterInRollBack("Roll_Back_btn", true, id);
    TrackingHooks::TrackingUserPropertiesLastPlacemetnAds("Roll_Back");
  });
  UIManager* ui = Panels();
  if (ui && ui->BlurRollbackTutorial && ui->BlurRollbackTutorial->activeSelf()) ui->CloseBlurRollBackTutorial();
  gm->RollBack();
  // Sent after the controller's undo, to return the paint dots of the undone step to their pool.
  VXO::Observer::EventDispatcher::Instance().Dispatch<VXO::Observer::EventKey::RecycleDots>();
}

void UIButton::PenSkin() {
  Click("penskin_button");
  GameManager* gm = Game();
  LevelManager* level = gm ? gm->IDCurrentLevel() : nullptr;
  // The end of the game has no level, but its replays and bonus pictures are drawn with the pen
  // chosen there; a button shown over it that did nothing would be a dead end.
  const bool gameEnd = gm && !level && !gm->IdCurrentLevelBonus() && Record().CompleteAllLevel();
  if ((level && !level->CompleteLevel) || gameEnd)
    if (UIManager* ui = Panels()) ui->ShowPanelPenSkin();
}

void UIButton::Setting() {
  Click("setting");
  GameManager* gm = Game();
  if (!gm) return;
  // With a hold ring on the toggle, a tap can only close the fan. SwallowClick() stands first in
  // the test so that its flag is used up on each click, even one the second half would refuse
  // anyway.
  if (auto* hold = gameObject()->GetComponent<SettingHoldRing>()) {
    // The release of the hold that opened the fan is no tap, and opening takes the hold.
    holdRefusedTap_ = hold->SwallowClick() || !gm->IsShowSetting;
    if (holdRefusedTap_) return;
  }
  if (!gm->IsShowSetting) OpenSettingFan();
  else CloseSettingFan();
}

// Null when the toggle has no child; the fan then opens and closes without turning an icon.
engine::Transform* UIButton::ToggleIcon() const { return transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr; }

// Reached from a tap and also straight from SettingHoldRing, which skips the click path; the
// IsShowSetting test keeps a second call from replaying the opening. Setting that flag is also
// what stops the ring from starting another hold.
void UIButton::OpenSettingFan() {
  GameManager* gm = Game();
  UIManager* ui = Panels();
  if (!gm || !ui || gm->IsShowSetting) return;
  if (engine::Transform* icon = ToggleIcon()) engine::Tween::LocalRotate(icon, {0, 0, kToggleTurnDegrees}, kToggleTurnSeconds);
  if (ui->PanelSetting) ui->PanelSetting->SetActive(true);
  ui->ShowSetting();
  gm->IsShowSetting = true;
  AnimateHeight(kToggleClosedHeight, kToggleOpenHeight);
}

void UIButton::CloseSettingFan() {
  GameManager* gm = Game();
  UIManager* ui = Panels();
  if (!gm || !ui) return;
  if (engine::Transform* icon = ToggleIcon()) engine::Tween::LocalRotate(icon, {0, 0, 0}, kToggleTurnSeconds);
  ui->CloseSetting();
  gm->IsShowSetting = false;
  // The closing starts from its own fixed height, not from the current one, so closing in
  // mid-opening jumps there first.
  AnimateHeight(kToggleClosingFrom, kToggleClosedHeight);
}

void UIButton::AnimateHeight(float from, float to) {
  // Two height tweens at once would write the same size in turn, so the earlier one ends first.
  // The lambda holds a bare this, which is why the tween is tied to the button's life.
  height_.Kill();
  height_ = engine::Tween::Value(from, to, kToggleHeightSeconds, [this](float h) { ScaleHeight(h); }, life())
                .SetEase(engine::Ease::Flash);
}

void UIButton::ScaleHeight(float value) {
  engine::RectTransform* rect = gameObject()->rectTransform();
  if (!rect) return;
  rect->SetSizeDelta({rect->sizeDelta().x, value});
  // This walk up the parents, starting at the button itself, serves only the debug line; the size
  // is already set.
  const engine::Object* pictured = nullptr;
  for (engine::Transform* t = transform(); t && !pictured; t = t->parent())
    if (t->GetComponent<engine::Image>()) pictured = t->gameObject();
  engine::Log::Debugf("UIButton: height {} on {}", value, pictured ? pictured->name() : std::string("(no picture)"));
}

// The gift level gives its skin without an advert, as OfferSkin() has already unlocked it.
// Elsewhere the reward callback runs GetSkin() and the last callback runs SkipAdReward(), which is
// the one that advances the level.
void UIButton::TakeSkin() {
  Click("getskin");
  GameManager* gm = Game();
  if (!gm) return;
  // Read before ToNextLevel(), after which the current level may be a different one.
  const int32_t id = CurrentLevelId();
  if (id == kGiftLevel) {
    auto& unlocked = Record().IDPenSkinHasUnlock();
    if (!unlocked.empty()) Equip(unlocked.back());
    else engine::Log::Warning("UIButton: the gift skin is not in the unlocked list; the pens stay as they are");
    gm->LoadDataSkin();
    ToNextLevel();
    CloseGetNewSkinAndComplete();
    return;
  }
  TrackingHooks::TrackingShowReward("getskin_button", true, id);
  TrackingHooks::TrackingUserPropertiesLastPlacemetnAds("get_skin");
  engine::Ref<UIButton> self(this);
  AdvertHandOver::RaiseReward([] {}, [self] { if (self) self->GetSkin(); }, [self] { if (self) self->SkipAdReward(); });
}

void UIButton::GetSkin() {
  GameManager* gm = Game();
  if (!gm) return;
  // Tells SkipAdReward() that the reward was earned, so it does not report a skip.
  gm->IsSuccessReward() = true;
  LocalData& data = Record();
  auto& waiting = data.IDPenSkinWaitUnlock();
  if (waiting.empty()) {
    engine::Log::Warning("UIButton: no pen skin is waiting; nothing to grant");
  } else {
    // With {2, 3} waiting, 3 moves to the unlocked list and is equipped, and 2 goes on waiting.
    // The id is copied out before the pop.
    const int32_t s = waiting.back();
    data.IDPenSkinHasUnlock().push_back(s);
    Equip(s);
    waiting.pop_back();
  }
  // Refreshed after the lists have changed, so the button loses its Get mark and shows as chosen.
  gm->LoadDataSkin();
  CloseGetNewSkinAndComplete();
  data.Total_rewardReceive() += 1;
  DataStatusGame::Instance()->SaveLocalData();
  TrackingHooks::TrackingUserSuccessReward("button_get_panel_win", "success", CurrentLevelId());
  TrackingHooks::TrackingTotalReward(data.Total_rewardReceive());
}

void UIButton::SkipAdReward() {
  GameManager* gm = Game();
  if (!gm) return;
  // Tested before the flag is reset for the next advert. An unearned skin stays in the waiting
  // list, where its button still offers it.
  if (!gm->IsSuccessReward()) TrackingHooks::TrackingUserSuccessReward("button_get_panel_win", "skip", CurrentLevelId());
  gm->IsSuccessReward() = false;
  ToNextLevel();
  if (UIManager* ui = Panels()) ui->ClosePanel(ui->PanelGetNewSkin.get());
  gm->LoadDataSkin();
  if (UIManager* ui = Panels()) ui->HideCompletePanel();
}

// Declining grants nothing: the offered skin keeps its place in the waiting list and the game
// moves on.
void UIButton::Loseit() {
  Click("loseit");
  ToNextLevel();
  TweenManager::KillTween(currentTweener);
  currentTweener = TweenManager::TweenScaleTime(transform(), engine::Vec3::One(), 0);
  CloseGetNewSkinAndComplete();
  if (GameManager* gm = Game()) gm->LoadDataSkin();
  // Comes last because it hides the group this button belongs to.
  if (engine::Transform* parent = transform()->parent()) parent->gameObject()->SetActive(false);
}

// Leaves a bonus picture. The picture, its card and its pen are cleared before the next screen is
// chosen, so nothing of it remains on top of that screen.
void UIButton::BackGalleyBonusLevel() {
  GameManager* gm = GameManager::Ins.get();
  UIManager* ui = UIManager::Ins.get();
  DataStatusGame* data = DataStatusGame::Instance();
  const bool allLevelsDone = data && data->LocalData().CompleteAllLevel();
  if (gm) {
    // The object has to be fetched before the reference is reset, or there would be nothing left
    // to destroy.
    if (engine::Object* bonus = VXO::ObjectOf(gm->_idCurrentLevelBonus)) world().Destroy(bonus);
    gm->_idCurrentLevelBonus.reset();
    gm->ResetCard();
    if (gm->PenFillColor) gm->PenFillColor->gameObject()->SetActive(false);
  }
  // With every level done there is no level to return to, so the end screen shows; otherwise the
  // saved current level is spawned again and the bonus gallery opens over it.
  if (allLevelsDone) {
    if (gm) gm->ShowGameEnd();
  } else {
    if (gm && data) gm->SpawnLevel(data->LocalData().IDCurrentLevel());
    if (gm) VXO::SetActive(gm->DoneBtnGalleyBonus, false);
    if (ui) ui->ShowGalleyBonusLevel();
  }
  if (ui)
    for (const engine::Ref<engine::CanvasGroup>& group : ui->HideUI)
      if (group) group->gameObject()->SetActive(true);
  // The button hides itself once the interface groups are back, whichever way was taken.
  gameObject()->SetActive(false);
}

void UIButton::Fields(engine::FieldVisitor& v) {
  v("IDButton", IDButton);
  v("IconOff", IconOff);
  v("IconOn", IconOn);
  PatternFields(v);
  v("StartPos", StartPos);
  v("ShowPositon", ShowPositon);
}
