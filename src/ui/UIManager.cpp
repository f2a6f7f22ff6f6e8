/*
 * Runs the level scene's panels, prompts and overlays: it fades, scales and moves them, arms and
 * disarms their buttons, and sets the drawing and filling flags in PlayState and GameManager to
 * match. Awake registers the manager and subscribes to the album's and the bonus screens'
 * callbacks; Start records rest positions and then hides the panels, so it has to run before the
 * fan or a panel is opened. Closing mostly works by starting a tween whose completion switches the
 * object off, with Ref captures checked there because the object may be gone by then.
 * gameUIHidden_ links the complete panels to the settings fan: while it is set, a fan move that
 * ends leaves the buttons disarmed.
 */
#include "ui/UIManager.h"

#include <string>

#include "album/AlbumScreen.h"
#include "album/SaveImageLevelManager.h"
#include "bonus/LevelBonusBtn.h"
#include "bonus/LevelBonusManger.h"
#include "common/tween/TweenManager.h"
#include "common/util/RefUtil.h"
#include "data/DataStatusGame.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/render/LineRenderer.h"
#include "game/GameManager.h"
#include "game/TrackingHooks.h"
#include "loading/LoadingScreens.h"
#include "play/DrawOutLine.h"
#include "play/LevelManager.h"
#include "play/PlayState.h"
#include "tutorial/TutorialManager.h"
#include "ui/PalettePresenter.h"

using VXO::SetActive;

using VXO::Animation::TweenManager;
using engine::Ease;
using engine::Object;
using engine::Tween;
using engine::Vec3;

ENGINE_COMPONENT(UIManager);

namespace {

// Null both without a PlayState and when it has no current level, so callers check the result
// before they touch the picture.
LevelManager* CurrentLevel() {
  PlayState* play = PlayState::Current();
  return play ? play->IDCurrentLevel() : nullptr;
}

constexpr float kHideFade = 0.1f;
// The bonus gallery uses these timings too. kPanelRestScale is both the size a panel opens from
// and the size it closes to.
constexpr float kPenSkinOpenFade = 0.2f, kPenSkinCloseFade = 0.3f, kPanelScaleSeconds = 0.5f, kPanelRestScale = 0.7f;
constexpr float kPanelOpenAlpha = 0.5f;
// The two complete panels shrink the picture differently, V1 to 0.8 and V2 to 0.4; OnLevelShrunk
// reads the resulting scale back from the transform.
constexpr float kShrinkSeconds = 0.3f, kShrinkV1 = 0.8f, kShrinkV2 = 0.4f;
constexpr float kOverlayAlpha = 0.7f, kOverlaySeconds = 0.5f, kPulseScale = 1.1f;

// A null group is accepted, so callers can pass a GetComponent result straight in and a panel
// without a CanvasGroup just goes without the fade.
void FadeGroup(engine::CanvasGroup* g, float to, float seconds) {
  if (g) TweenManager::TweenChangeAlphaGroup(g, to, seconds);
}

UIButton* ButtonOn(const engine::Ref<Object>& o) { return o ? o->GetComponent<UIButton>() : nullptr; }

// Removes before it adds, so a button that is still armed does not get its events registered a
// second time. Callers may therefore re-arm without knowing the button's state.
void Rearm(VXO::UIExtend::CustomButton* b) {
  if (!b) return;
  b->RemoveEvent();
  b->InitEvent();
}

// The panel shows from a smaller, half-faded state; a close still running must not end it.
void OpenPanel(Object* panel, float fadeSeconds) {
  if (!panel) return;
  Tween::KillTweensOf(panel);
  auto* group = panel->GetComponent<engine::CanvasGroup>();
  // Alpha 0.5 and scale 0.7 are set before the activation below, so the panel does not appear for
  // a moment in the state its last showing left.
  if (group) group->alpha = kPanelOpenAlpha;
  panel->transform()->SetLocalScale(Vec3::One() * kPanelRestScale);
  panel->SetActive(true);
  FadeGroup(group, 1, fadeSeconds);
  TweenManager::TweenScale(panel->transform(), 1, kPanelScaleSeconds).SetEase(Ease::OutQuart);
}

// Destroys the pen-receive displays an offer placed under the panel.
void DestroyPenReceive(engine::CanvasGroup* panel) {
  if (!panel) return;
  // The search takes in inactive children, and the match is by type name as text: if the
  // PenReceive component were renamed, this would still build but destroy nothing.
  for (auto* c : panel->gameObject()->GetComponentsInChildren<engine::Component>(true))
    if (c->TypeName() == "PenReceive") panel->world().Destroy(c->gameObject());
}

void FadeOutThenHide(engine::CanvasGroup* g) {
  if (!g) return;
  // The completion runs 0.1 s later, so it holds a Ref to the object and not the group's raw
  // pointer, which may be dangling by then.
  engine::Ref<Object> o(g->gameObject());
  TweenManager::TweenChangeAlphaGroup(g, 0, kHideFade).OnComplete([o] { SetActive(o, false); });
}

}  // namespace

void UIManager::Awake() {
  Ins = this;
  PlayPanels::Register(*this);
  GamePanels::Register(*this);
  // A PalettePresenter already placed on the object is kept, with its settings; one is added just
  // where there is none.
  if (!GetComponent<PalettePresenter>()) gameObject()->AddComponent<PalettePresenter>();
  ListenToScreens(true);
}

// The callback lists are static and outlive this component, so leaving them here is what keeps
// them from calling a destroyed manager. Ins is cleared only while it still points here, because
// the next manager's Awake may already have replaced it.
void UIManager::OnDestroy() {
  ListenToScreens(false);
  if (Ins.get() == this) Ins.reset();
}

// One table serves both directions, so a handler added in Awake cannot be forgotten in OnDestroy.
// A new screen callback belongs in this list and not in either caller.
void UIManager::ListenToScreens(bool on) {
  auto listen = [this, on](VXO::CallbackList<void()>& list, void (UIManager::*handler)()) {
    // Removal binds a fresh callback, so it depends on two callbacks with the same object and
    // method comparing equal.
    auto callback = VXO::Callback<void()>::Bind(this, handler);
    if (on) list.Add(callback);
    else list.Remove(callback);
  };
  listen(SaveImageLevelManager::OnFinishCapture, &UIManager::ShowNavigationAfterCapture);
  listen(LevelBonusBtn::OnEnterLevel, &UIManager::HideUIForBonus);
  listen(LevelBonusBtn::OnOpeningLevel, &UIManager::ShowBonusControls);
  listen(LevelBonusBtn::OnLevelOpened, &UIManager::CloseScreensForBonus);
  listen(LevelBonusBtn::OnOpenFailed, &UIManager::ShowUIAfterFailedBonus);
  listen(LevelBonusManger::OnStartLevel, &UIManager::HideTapToStartForBonus);
}

// Switches the objects off outright, where HideGameUI fades them and removes their events.
// gameUIHidden_ stays as it is, so the fan's re-arming is not affected.
void UIManager::HideUIForBonus() {
  for (const engine::Ref<engine::CanvasGroup>& group : HideUI)
    if (group) group->gameObject()->SetActive(false);
}

// No earlier state is recorded, so each listed group comes on, even one that was off before
// HideUIForBonus; HideUI should hold just groups that normal play shows.
void UIManager::ShowUIAfterFailedBonus() {
  for (const engine::Ref<engine::CanvasGroup>& group : HideUI)
    if (group) group->gameObject()->SetActive(true);
}

void UIManager::ShowBonusControls() {
  if (BackGalleyBonusLevel) BackGalleyBonusLevel->SetActive(true);
  VXO::SetActive(progressFillColorTxt, false);
}

void UIManager::CloseScreensForBonus() {
  CloseGalleyBonusLevel();
  // After the last level the picture opens from the end of the game; leaving it goes back there.
  HideCommingSoonPanel();
  CloseGalley();
}

void UIManager::HideTapToStartForBonus() {
  if (TapToStart) TapToStart->SetActive(false);
}

void UIManager::SetTapToStartActive(bool on) { SetActive(TapToStart, on); }
void UIManager::SetNavigationPanelActive(bool on) { SetActive(NavigationPanel, on); }

// Without a canvas the result is (1, 1, 1), the neutral scale to multiply or divide by.
engine::Vec3 UIManager::MainCanvasScale() const { return MainCanvas ? MainCanvas->localScale() : Vec3::One(); }

void UIManager::SetProgressFillColorTxtActive(bool on) { VXO::SetActive(progressFillColorTxt, on); }

engine::Transform* UIManager::LevelPicture() const { return Picture ? Picture->transform() : nullptr; }

void UIManager::Start() {
  const int32_t art = DataStatusGame::Instance()->LocalData().IdArtUITest();
  engine::Log::Debugf("UIManager: art variant {}", art);
  ShowLoadingScreen(art, Loading.get(), LoadingV2.get());

  SetActive(NavigationPanel, false);
  SetActive(PanelPenSkin, false);
  SetActive(PanelGetNewSkin, false);

  buttonSetting.clear();
  // The order found here becomes the fan's order: a button's index sets how long its move takes,
  // and the last entry is the one that ends the whole move.
  if (PanelSetting)
    for (UIButton* b : PanelSetting->GetComponentsInChildren<UIButton>()) buttonSetting.emplace_back(b);
  SetActive(PanelSetting, false);

  // The rest position is stored once, so ShowSetting and CloseSetting both move to absolute
  // heights and repeated toggling cannot make the button drift.
  if (UIButton* galley = ButtonOn(GalleyBonusBtn)) galley->StartPos = galley->transform()->localPosition();

  for (auto& ref : buttonSetting) {
    UIButton* b = ref.get();
    // Has to be read before FoldToToggle moves the button; afterwards the fan would open onto its
    // own folded place.
    b->ShowPositon = b->transform()->localPosition();
    FoldToToggle(b, 0);
    // A folded button lies on the toggle and must not answer taps. ShowSetting arms it once its
    // move out has ended.
    b->RemoveEvent();
    if (b->image) b->image->sprite = b->IconOn;
  }
  for (auto& frame : FrameStatus)
    if (frame) frame->gameObject()->SetActive(false);
}

// Moves a fan button onto the toggle's height (keeping its own x and z) and fades it out.
void UIManager::FoldToToggle(UIButton* b, float seconds) {
  FadeGroup(b->GetComponent<engine::CanvasGroup>(), 0, seconds);
  const Vec3 p = b->transform()->position();
  // World coordinates, so the toggle and the fan need not share a parent. Without a toggle the
  // button keeps its own height and just fades.
  const Vec3 to{p.x, SettingButton ? SettingButton->transform()->position().y : p.y, p.z};
  // Start folds with 0 seconds: the button is placed at once and the completion below is skipped,
  // so neither the panel nor the press flag is touched.
  if (seconds <= 0) {
    b->transform()->SetPosition(to);
    return;
  }
  // Just the last button closes the panel. CloseSetting gives button i a time of 0.1 * (i + 1) s,
  // so with four buttons the moves end at 0.1, 0.2, 0.3 and 0.4 s, and the others have arrived by
  // then.
  const bool last = !buttonSetting.empty() && buttonSetting.back() == b;
  engine::Ref<UIManager> ui(this);
  TweenManager::TweenMoveTime(b->transform(), to, seconds, false).OnComplete([ui, last] {
    if (!ui || !last) return;
    SetActive(ui->PanelSetting, false);
    ui->FinishSettingMove();
  });
}

// Ends a fan move in either direction. The toggle disarms itself when tapped, so this is what lets
// it answer again, unless a complete panel has hidden the game's UI in the meantime; ShowGameUI
// re-arms it later if it is in HideUI.
void UIManager::FinishSettingMove() {
  if (PlayState* play = PlayState::Current()) play->IsPressUIButton = false;
  if (!gameUIHidden_) Rearm(ButtonOn(SettingButton));
}

void UIManager::Fields(engine::FieldVisitor& v) {
  v("GalleyBonusBtn", GalleyBonusBtn);
  v("BackGalleyBonusLevel", BackGalleyBonusLevel);
  v("GalleyLevelBonus", GalleyLevelBonus);
  v("BlockTouchGalleyBonus", BlockTouchGalleyBonus);
  v("MainCanvas", MainCanvas);
  v("NavigationPanel", NavigationPanel);
  v("PanelGetNewSkin", PanelGetNewSkin);
  v("PanelSetting", PanelSetting);
  v("PanelPenSkin", PanelPenSkin);
  v("BlockTouchPanelPenSkin", BlockTouchPanelPenSkin);
  v("CommingSoonPanel", CommingSoonPanel);
  v("LoseItBtn", LoseItBtn);
  v("TapToStart", TapToStart);
  v("BlurRollbackTutorial", BlurRollbackTutorial);
  // Start clears this list and refills it from PanelSetting's children, so what is loaded here
  // does not last beyond Start.
  v("buttonSetting", buttonSetting);
  v("SettingButton", SettingButton);
  v("GetSkinButton", GetSkinButton);
  v("ButtonPenSkinList", ButtonPenSkinList);
  v("progressFillColorTxt", progressFillColorTxt);
  v("PanelComplete", PanelComplete);
  v("PanelReciveNewPen", PanelReciveNewPen);
  v("HideUI", HideUI);
  v("Hints", Hints);
  v("HintsV2", HintsV2);
  v("Hint", Hint);
  v("Picture", Picture);
  v("NameLevel", NameLevel);
  v("ImageLevel", ImageLevel);
  v("PanelCompleteV2", PanelCompleteV2);
  v("PanelReciveNewPenV2", PanelReciveNewPenV2);
  v("FrameStatus", FrameStatus);
  v("_currentFrame", _currentFrame);
  v("Loading", Loading);
  v("LoadingV2", LoadingV2);
}

// Navigation ----------------------------------------------------------------------------------

void UIManager::ShowPanelNavigation(Object* panel) {
  if (!panel) return;
  std::vector<engine::Ref<UIButton>> buttons;
  // The test is on the button's own flag because the panel itself may still be off. Buttons
  // switched off individually are left out and stay hidden.
  for (UIButton* b : panel->GetComponentsInChildren<UIButton>(true))
    if (b->gameObject()->activeSelf()) buttons.emplace_back(b);
  panel->SetActive(true);
  // After the activation: a pulsing button starts its pulse when shown, and waits for its pop-in.
  for (auto& b : buttons) {
    TweenManager::KillTween(b->currentTweener);
    b->transform()->SetLocalScale(Vec3{});
  }
  // A pop-in still waiting from an earlier showing would bring the buttons in too early.
  navigationPopIn_.Kill();
  // The list is captured by value as Refs, since a button may be destroyed during the delay. The
  // pop-in uses unscaled time, so it plays even while the game's time is stopped.
  navigationPopIn_ = Tween::Delay(kPopInDelay, [buttons] {
    for (auto& b : buttons)
      if (b)
        Tween::LocalScale(b->transform(), Vec3::One(), kPopInSeconds)
            .SetEase(Ease::OutBack)
            .SetUnscaledTime()
            .OnComplete([b] {
              // The pulse and the pop-in both drive the scale, so the pulse waits until the button
              // has reached full size.
              if (b && b->ScaleLoop()) b->ScaleBtnLoop();
            });
  }, true, life());
}

void UIManager::ClosePanel(Object* panel) {
  if (panel) panel->SetActive(false);
}

// Settings fan --------------------------------------------------------------------------------

void UIManager::ShowSetting() {
  // Leaves PanelSetting's active state alone, so the panel has to be on already for the fan to be
  // seen.
  engine::Ref<UIManager> ui(this);
  for (size_t i = 0; i < buttonSetting.size(); ++i) {
    UIButton* b = buttonSetting[i].get();
    if (!b) continue;
    // Later buttons take longer: three of them arrive after 0.1, 0.2 and 0.3 s. The last entry is
    // thus the last to arrive and can end the move for all.
    const float d = 0.1f * float(i + 1);
    FadeGroup(b->GetComponent<engine::CanvasGroup>(), 1, d);
    const bool last = i + 1 == buttonSetting.size();
    engine::Ref<UIButton> self(b);
    Tween::LocalMoveY(b->transform(), b->ShowPositon.y, d).OnComplete([ui, self, last] {
      // The flag is read when the move ends, not when it starts: a level completed while the fan
      // opens must not leave its switches live under the complete panel.
      if (ui && !ui->gameUIHidden_) Rearm(self.get());
      if (last && ui) ui->FinishSettingMove();
    });
  }
  // Without fan buttons no move ends, and the toggle would never answer again.
  if (buttonSetting.empty()) FinishSettingMove();
  if (UIButton* galley = ButtonOn(GalleyBonusBtn))
    Tween::LocalMoveY(galley->transform(), galley->StartPos.y - kHiddenGalleyBonusDrop, 0.3f);
}

void UIManager::CloseSetting() {
  for (size_t i = 0; i < buttonSetting.size(); ++i) {
    UIButton* b = buttonSetting[i].get();
    if (!b) continue;
    // Disarmed before the move starts, so a tap on a folding button does nothing.
    b->RemoveEvent();
    FoldToToggle(b, 0.1f * float(i + 1));
  }
  // With buttons, the last fold hides the panel and frees the toggle; with none, both have to
  // happen here.
  if (buttonSetting.empty()) {
    SetActive(PanelSetting, false);
    FinishSettingMove();
  }
  if (UIButton* galley = ButtonOn(GalleyBonusBtn))
    Tween::LocalMoveY(galley->transform(), galley->StartPos.y, 0.3f);
}

// Pen-skin chooser ----------------------------------------------------------------------------

void UIManager::ShowPanelPenSkin() {
  // The blocker is off while the chooser is open and comes on as it closes, covering the half
  // second in which the shrinking panel is still active.
  SetActive(BlockTouchPanelPenSkin, false);
  if (PlayState* play = PlayState::Current()) {
    // Filling and the outline pen are separate inputs, so both are stopped while the chooser is
    // up.
    play->CanFillColor = false;
    if (LevelManager* level = play->IDCurrentLevel(); level && level->DrawOutline) level->DrawOutline->canMove = false;
  }
  OpenPanel(PanelPenSkin.get(), kPenSkinOpenFade);
  TrackingHooks::TrackingShowPopup("Sample_scene", "panel_skin_pen");
}

void UIManager::ClosePanelPenSkin() {
  SetActive(BlockTouchPanelPenSkin, true);
  // Only a level on screen has a pen to let go again; the end of the game has none.
  if (PlayState* play = PlayState::Current(); play && play->IDCurrentLevel()) {
    // Gives back just the input that fits the stage: the pen while the outline is being drawn,
    // filling afterwards. Enabling both would let the player fill a picture whose outline is
    // unfinished.
    if (play->IsDrawOutline()) {
      play->CanFillColor = false;
      if (LevelManager* level = play->IDCurrentLevel(); level && level->DrawOutline) level->DrawOutline->canMove = true;
    } else {
      play->CanFillColor = true;
    }
  }
  Object* panel = PanelPenSkin.get();
  if (!panel) return;
  Tween::KillTweensOf(panel);
  FadeGroup(panel->GetComponent<engine::CanvasGroup>(), 0, kPenSkinCloseFade);
  engine::Ref<Object> o(panel);
  // The panel is switched off by the scale tween, the longer of the two: it is transparent after
  // 0.3 s and inactive after 0.5 s.
  TweenManager::TweenScale(panel->transform(), kPanelRestScale, kPanelScaleSeconds)
      .SetEase(Ease::OutQuart)
      .OnComplete([o] { SetActive(o, false); });
}

// Complete panels -----------------------------------------------------------------------------

void UIManager::ShowCompletePanel() {
  // The variant is drawn anew at each completion and not stored, which is why HideCompletePanel
  // puts both away.
  if (PicksVariant1(engine::Random::value())) ShowCompletePanelV1();
  else ShowCompletePanelV2();
}

void UIManager::HideGameUI() {
  gameUIHidden_ = true;
  for (auto& g : HideUI) {
    if (!g) continue;
    FadeGroup(g.get(), 0, 0);
    // The group is only made transparent and its object stays active, so its button would go on
    // taking taps unless its events were removed.
    if (auto* b = g->GetComponent<UIButton>()) b->RemoveEvent();
  }
  // An open fan goes with its group; its switches would otherwise answer under the panel.
  for (auto& b : buttonSetting)
    if (b) b->RemoveEvent();
  if (NameLevel) TweenManager::TweenChangeAlphaText(NameLevel.get(), 0, 0);
}

void UIManager::ShowGameUI() {
  gameUIHidden_ = false;
  for (auto& g : HideUI) {
    if (!g) continue;
    FadeGroup(g.get(), 1, kHideFade);
    Rearm(g->GetComponent<UIButton>());
  }
  // Fan buttons are re-armed just while the fan is open; folded ones must stay disarmed until
  // ShowSetting brings them out.
  if (GameManager* gm = Game(); gm && gm->IsShowSetting)
    for (auto& b : buttonSetting) Rearm(b.get());
}

void UIManager::FadeOutCaptionPicture() {
  if (!Picture) return;
  std::vector<engine::Image*> images = Picture->GetComponentsInChildren<engine::Image>();
  if (images.empty()) return;
  // Takes the last and the first image and leaves those between: of four, indices 3 and 0 fade
  // while 1 and 2 stay. With a single image both calls reach the same one.
  TweenManager::TweenChangeAlphaImage(images.back(), 0, 0);
  TweenManager::TweenChangeAlphaImage(images.front(), 0, 0);
}

void UIManager::OnLevelShrunk(engine::Transform* level) {
  // A line's width does not follow its transform's scale, so it is set by hand: at scale 0.4 each
  // line gets 0.4 of WidthLineRender. Starting from that base width, not the current one, keeps
  // repeated calls from thinning the lines further.
  const float width = Game() ? Game()->WidthLineRender : 0;
  const float scale = level->localScale().x;
  for (auto* line : level->gameObject()->GetComponentsInChildren<engine::LineRenderer>(true)) {
    line->startWidth = width * scale;
    line->endWidth = width * scale;
  }
  const auto* manager = level->GetComponent<LevelManager>();
  // The capture comes after the widths are set, so the saved picture has lines in proportion to
  // its size.
  if (SaveImageLevelManager* album = SaveImageLevelManager::instance.get(); album && manager)
    album->CamCapture(manager->IDLevel);
}

void UIManager::ShowCompletePanelV1() {
  HideGameUI();
  if (PanelComplete) {
    PanelComplete->gameObject()->SetActive(true);
    FadeGroup(PanelComplete->GetComponent<engine::CanvasGroup>(), 1, 0);
  }
  FadeOutCaptionPicture();
  LevelManager* level = CurrentLevel();
  // The panel is already showing at this point; without a level the shrink is skipped, and with it
  // the capture that OnLevelShrunk would ask for.
  if (!level) {
    engine::Log::Warning("UIManager: no level is loaded; the complete panel shows without the picture");
    return;
  }
  engine::Ref<UIManager> ui(this);
  engine::Ref<engine::Transform> t(level->transform());
  TweenManager::TweenScale(t.get(), kShrinkV1, kShrinkSeconds).SetEase(Ease::Linear).OnComplete([ui, t] {
    if (ui && t) ui->OnLevelShrunk(t.get());
  });
}

void UIManager::ShowCompletePanelV2() {
  HideGameUI();
  if (PanelCompleteV2) {
    PanelCompleteV2->gameObject()->SetActive(true);
    FadeGroup(PanelCompleteV2.get(), 1, 0);
  }
  FadeOutCaptionPicture();

  std::vector<engine::Image*> frames;
  // Empty entries are dropped before the draw, so the random index cannot land on one. The index
  // relies on Range leaving out its upper bound: three frames give 0, 1 or 2.
  for (auto& f : FrameStatus)
    if (f) frames.push_back(f.get());
  engine::Image* frame = frames.empty() ? nullptr : frames[size_t(engine::Random::Range(0, int(frames.size())))];
  // Kept so that HideCompletePanelV2 and PutAwayCompletePanel can fade the same frame; null when
  // there is none.
  _currentFrame = frame;
  if (frame) {
    frame->gameObject()->SetActive(true);
    TweenManager::TweenChangeAlphaImage(frame, 1, kShrinkSeconds);
  } else {
    engine::Log::Warning("UIManager: FrameStatus lists no frame; the picture is not turned");
  }

  LevelManager* level = CurrentLevel();
  if (!level) {
    engine::Log::Warning("UIManager: no level is loaded; the complete panel shows without the picture");
    return;
  }
  engine::Transform* t = level->transform();
  if (frame) {
    float z = frame->transform()->eulerAngles().z;
    // Brings a negative angle into the positive range before it becomes the picture's target, so
    // -15 turns into 345, the same tilt as the frame's.
    if (z < 0) z += 360;
    Tween::Rotate(t, Vec3{0, 0, z}, kShrinkSeconds);
  }
  engine::Ref<UIManager> ui(this);
  engine::Ref<engine::Transform> tr(t);
  // Turn and shrink both take kShrinkSeconds, so when this completion asks for the capture the
  // picture has its final tilt as well as its final size.
  TweenManager::TweenScale(t, kShrinkV2, kShrinkSeconds).SetEase(Ease::Linear).OnComplete([ui, tr] {
    if (ui && tr) ui->OnLevelShrunk(tr.get());
  });
}

void UIManager::HideCompletePanel() {
  // Each half calls ShowGameUI, so it runs twice here; that does no harm because the fades aim at
  // fixed values and Rearm removes before it adds.
  HideCompletePanelV1();
  HideCompletePanelV2();
}

void UIManager::HideCompletePanelV1() {
  ShowGameUI();
  if (PanelComplete) FadeOutThenHide(PanelComplete->GetComponent<engine::CanvasGroup>());
  if (PanelReciveNewPen) {
    engine::Ref<engine::CanvasGroup> g(PanelReciveNewPen);
    // The displays go once the fade is over, so they do not vanish while still visible. The panel
    // itself stays active at alpha 0, ready for the next offer.
    TweenManager::TweenChangeAlphaGroup(g.get(), 0, kHideFade).OnComplete([g] { DestroyPenReceive(g.get()); });
  }
}

void UIManager::HideCompletePanelV2() {
  ShowGameUI();
  if (engine::Image* frame = _currentFrame.get()) {
    engine::Ref<UIManager> ui(this);
    engine::Ref<engine::Image> f(frame);
    TweenManager::TweenChangeAlphaImage(frame, 0, kHideFade).OnComplete([ui, f] {
      if (f) f->gameObject()->SetActive(false);
      // A panel shown again meanwhile has chosen its own frame.
      if (ui && ui->_currentFrame == f) ui->_currentFrame.reset();
    });
  }
  FadeOutThenHide(PanelCompleteV2.get());
  if (PanelReciveNewPenV2) {
    engine::Ref<engine::CanvasGroup> g(PanelReciveNewPenV2);
    TweenManager::TweenChangeAlphaGroup(g.get(), 0, kHideFade).OnComplete([g] { DestroyPenReceive(g.get()); });
  }
}

// Fades and shrinks what is on screen but switches nothing off, and leaves gameUIHidden_ and
// _currentFrame as they are; HideCompletePanel does that part.
void UIManager::PutAwayCompletePanel(std::function<void()> then) {
  if (PanelComplete) FadeGroup(PanelComplete->GetComponent<engine::CanvasGroup>(), 0, kPutAwaySeconds);
  FadeGroup(PanelCompleteV2.get(), 0, kPutAwaySeconds);
  if (engine::Image* frame = _currentFrame.get()) TweenManager::TweenChangeAlphaImage(frame, 0, kPutAwaySeconds);
  if (LevelManager* level = CurrentLevel())
    TweenManager::TweenScale(level->transform(), 0, kPutAwaySeconds).SetEase(Ease::InBack);
  // The delay equals the length of the tweens above, so the caller's next step starts as they end.
  Tween::Delay(kPutAwaySeconds, std::move(then), false, life());
}

// Prompts and overlays ------------------------------------------------------------------------

void UIManager::ShowTapToStart() {
  if (!TapToStart) return;
  // A loop still running from an earlier showing would fight the new one.
  Tween::KillTweensOf(TapToStart.get());
  TapToStart->SetActive(true);
  // The loop count of -1 repeats without end, one second each way, so OffTapToStart has to kill it
  // and not just hide the object.
  TweenManager::TweenScale(TapToStart->transform(), kPulseScale, 1).SetEase(Ease::Linear).SetLoops(-1, engine::LoopType::Yoyo);
}

void UIManager::OffTapToStart() {
  if (!TapToStart) return;
  Tween::KillTweensOf(TapToStart.get());
  TapToStart->SetActive(false);
}

void UIManager::ShowBlurRollBackTutorial() {
  GameManager* gm = Game();
  UIButton* undo = gm ? dynamic_cast<UIButton*>(gm->RollBackBtn.get()) : nullptr;
  // Marked as shown before anything is displayed, even when there is no undo button to point at.
  if (gm) gm->HadShowTutorialRollBack = true;
  if (auto* hand = VXO::Tutorial::TutorialManager::Instance(); hand && undo)
    hand->StartPointer(undo->transform(), VXO::Tutorial::Gesture::Click, true);
  if (gm) gm->CanFillColor = false;
  if (BlurRollbackTutorial) {
    if (auto* overlay = BlurRollbackTutorial->GetComponent<engine::Image>()) {
      Tween::KillTweensOf(overlay);
      // Set to clear before the object is activated, so the overlay darkens from nothing to alpha
      // 0.7 instead of flashing its previous colour.
      overlay->color = engine::Color{0, 0, 0, 0};
      BlurRollbackTutorial->SetActive(true);
      TweenManager::TweenChangeAlphaImage(overlay, kOverlayAlpha, kOverlaySeconds);
    }
  }
  if (undo)
    TweenManager::TweenScale(undo->transform(), kPulseScale, kOverlaySeconds)
        .SetEase(Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void UIManager::CloseBlurRollBackTutorial() {
  if (BlurRollbackTutorial) {
    if (auto* overlay = BlurRollbackTutorial->GetComponent<engine::Image>()) {
      engine::Ref<Object> o(BlurRollbackTutorial);
      // An opening fade may still be running and would pull the alpha back towards 0.7 against
      // this one.
      Tween::KillTweensOf(overlay);
      TweenManager::TweenChangeAlphaImage(overlay, 0, kOverlaySeconds).OnComplete([o] {
        SetActive(o, false);
        // Filling comes back when the overlay has finished its half-second fade, not at the tap
        // that closes it.
        if (PlayState* play = PlayState::Current()) play->CanFillColor = true;
      });
    }
  }
  if (GameManager* gm = Game())
    if (UIButton* undo = dynamic_cast<UIButton*>(gm->RollBackBtn.get())) {
      // The pulse never ends by itself and can be stopped at a size other than rest, so the scale
      // is put back to 1 by hand after the kill.
      Tween::KillTweensOf(undo->gameObject());
      undo->transform()->SetLocalScale(Vec3::One());
    }
}

// Bonus gallery and coming-soon panel ---------------------------------------------------------

void UIManager::ShowGalleyBonusLevel() {
  SetActive(BlockTouchGalleyBonus, false);
  // Automatic filling is turned off as the gallery opens; CloseGalleyBonusLevel does not turn it
  // on again.
  if (PlayState* play = PlayState::Current()) play->IsAutoPenFillColor = false;
  OpenPanel(GalleyLevelBonus.get(), kPenSkinOpenFade);
}

void UIManager::CloseGalleyBonusLevel() {
  SetActive(BlockTouchGalleyBonus, true);
  Object* gallery = GalleyLevelBonus.get();
  if (!gallery) return;
  Tween::KillTweensOf(gallery);
  TweenManager::TweenScale(gallery->transform(), kPanelRestScale, kPanelScaleSeconds).SetEase(Ease::OutQuart);
  if (auto* group = gallery->GetComponent<engine::CanvasGroup>()) {
    engine::Ref<Object> o(gallery);
    // Here the fade ends the panel, so the gallery is off after 0.3 s, before its 0.5 s shrink has
    // run out. A gallery without a CanvasGroup has no fade to wait for and is hidden at once.
    TweenManager::TweenChangeAlphaGroup(group, 0, kPenSkinCloseFade).OnComplete([o] { SetActive(o, false); });
  } else {
    gallery->SetActive(false);
  }
}

void UIManager::ShowCommingSoonPanel() {
  if (!CommingSoonPanel) return;
  Tween::KillTweensOf(CommingSoonPanel.get());
  CommingSoonPanel->gameObject()->SetActive(true);
  FadeGroup(CommingSoonPanel.get(), 1, 0.3f);
}

void UIManager::HideCommingSoonPanel() {
  if (!CommingSoonPanel) return;
  // Hides at once, without a fade. A fade-in still running has to be killed first, or it would
  // raise the alpha again after the line below sets it to 0.
  Tween::KillTweensOf(CommingSoonPanel.get());
  CommingSoonPanel->alpha = 0;
  CommingSoonPanel->gameObject()->SetActive(false);
}

// Album screen --------------------------------------------------------------------------------

void UIManager::ShowGalley() {
  if (AlbumScreen* album = AlbumScreen::Ins.get()) album->Show();
  else engine::Log::Warning("UIManager: the scene has no album screen to open");
}

void UIManager::CloseGalley() { AlbumScreen::CloseAny(); }
