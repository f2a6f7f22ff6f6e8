#pragma once
// The one presenter of the game scene's panels, reached through Ins: the settings fan, the pen-skin
// chooser, the two level-complete panels and the navigation panel after them, the pen-receive and
// get-new-skin panels, the bonus gallery, the album screen, the tap-to-start prompt, the undo
// tutorial's dimming overlay and the coming-soon panel. It only shows, hides and animates them;
// what their buttons do belongs to the buttons.
//
// When created it also answers, as GamePanels, the game controller's calls for panels and, as
// PlayPanels, the level's and the tracing pen's questions, and adds the palette presenter to its
// object; a destroyed presenter answers nothing.
//
// Animations run in game time, except the navigation panel's pop-in, which runs in real time so
// the end-of-level buttons come in while the game is paused.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GamePanels.h"
#include "play/PlayPanels.h"
#include "ui/ButtonPenSkin.h"
#include "ui/ProgressFillColor.h"
#include "ui/UIButton.h"

class UIManager : public engine::Component, public PlayPanels, public GamePanels {
 public:
  static constexpr float kHiddenGalleyBonusDrop = 250;  // the gallery button's slide while the fan is open
  static constexpr float kPopInDelay = 0.3f, kPopInSeconds = 0.5f;

  static inline engine::Ref<UIManager> Ins;

  // Designer fields, in declared order.
  engine::Ref<engine::Object> GalleyBonusBtn;
  engine::Ref<engine::Object> BackGalleyBonusLevel;
  engine::Ref<engine::Object> GalleyLevelBonus;
  engine::Ref<engine::Object> BlockTouchGalleyBonus;
  engine::Ref<engine::RectTransform> MainCanvas;
  engine::Ref<engine::Object> NavigationPanel;
  engine::Ref<engine::Object> PanelGetNewSkin;
  engine::Ref<engine::Object> PanelSetting;
  engine::Ref<engine::Object> PanelPenSkin;
  engine::Ref<engine::Object> BlockTouchPanelPenSkin;
  engine::Ref<engine::CanvasGroup> CommingSoonPanel;
  engine::Ref<engine::Image> LoseItBtn;
  engine::Ref<engine::Object> TapToStart;
  engine::Ref<engine::Object> BlurRollbackTutorial;
  std::vector<engine::Ref<UIButton>> buttonSetting = std::vector<engine::Ref<UIButton>>(4);
  engine::Ref<engine::Object> SettingButton;
  engine::Ref<engine::Image> GetSkinButton;
  std::vector<engine::Ref<ButtonPenSkin>> ButtonPenSkinList;
  engine::Ref<ProgressFillColor> progressFillColorTxt;
  engine::Ref<engine::Image> PanelComplete;
  engine::Ref<engine::CanvasGroup> PanelReciveNewPen;
  std::vector<engine::Ref<engine::CanvasGroup>> HideUI;
  std::vector<engine::SpriteRef> Hints, HintsV2;
  engine::Ref<engine::Image> Hint;
  engine::Ref<engine::Object> Picture;
  engine::Ref<engine::Text> NameLevel;
  engine::Ref<engine::Image> ImageLevel;
  engine::Ref<engine::CanvasGroup> PanelCompleteV2;
  engine::Ref<engine::CanvasGroup> PanelReciveNewPenV2;
  std::vector<engine::Ref<engine::Image>> FrameStatus;
  engine::Ref<engine::Image> _currentFrame;
  engine::Ref<engine::Object> Loading;
  engine::Ref<engine::Object> LoadingV2;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;

  void ShowPanelNavigation(engine::Object* panel);
  void ClosePanel(engine::Object* panel);
  void ShowSetting();
  void CloseSetting();
  void ShowPanelPenSkin();
  void ClosePanelPenSkin();
  void ShowCompletePanel();
  void ShowCompletePanelV1();
  void ShowCompletePanelV2();
  void HideCompletePanel() override;
  void HideCompletePanelV1();
  void HideCompletePanelV2();
  // Clears the screen for what follows the complete panel (the pen-skin offer): the panel and its
  // frame fade out and the finished picture shrinks away, then `then` runs. The in-game controls
  // stay hidden; HideCompletePanel brings them back.
  void PutAwayCompletePanel(std::function<void()> then);
  static constexpr float kPutAwaySeconds = 0.2f;
  void ShowTapToStart() override;
  void OffTapToStart() override;

  // What the level and the tracing pen ask of the panels.
  bool IsTapToStartShowing() const override { return TapToStart && TapToStart->activeSelf(); }
  engine::Vec3 MainCanvasScale() const override;
  bool IsBlurRollbackTutorialShowing() const override {
    return BlurRollbackTutorial && BlurRollbackTutorial->activeSelf();
  }
  void SetProgressFillColorTxtActive(bool on) override;
  engine::Text* LevelCaption() const override { return NameLevel.get(); }
  engine::Image* LevelFrame() const override { return ImageLevel.get(); }
  engine::Transform* LevelPicture() const override;
  engine::Image* HintImage() const override { return Hint.get(); }
  std::vector<engine::SpriteRef> HintPictures(bool v2) const override { return v2 ? HintsV2 : Hints; }
  void ShowBlurRollBackTutorial();
  void CloseBlurRollBackTutorial() override;
  // Open and close the scene's album screen, when it has one.
  void ShowGalley() override;
  void CloseGalley() override;
  void ShowGalleyBonusLevel();
  void CloseGalleyBonusLevel();
  void ShowCommingSoonPanel() override;
  void HideCommingSoonPanel() override;
  void SetTapToStartActive(bool on) override;
  void SetNavigationPanelActive(bool on) override;

  // The complete panel has hidden the in-game controls: nothing of them, the settings fan
  // included, answers until they show again.
  bool GameUIHidden() const { return gameUIHidden_; }

  // The complete panel's variant for a uniform draw in [0, 1]: variant 1 up to and with 0.5.
  static bool PicksVariant1(float draw) { return draw <= 0.5f; }

 private:
  // The album and the bonus pictures announce what they do; the presenter answers with its panels.
  void ListenToScreens(bool on);
  void ShowNavigationAfterCapture() { ShowPanelNavigation(NavigationPanel.get()); }
  void HideUIForBonus();
  void ShowUIAfterFailedBonus();
  void ShowBonusControls();
  void CloseScreensForBonus();
  void HideTapToStartForBonus();
  void HideGameUI();
  void ShowGameUI();
  void FadeOutCaptionPicture();
  // The picture's shrink (or turn) has ended: outlines keep their width on screen, then the album
  // captures the level.
  void OnLevelShrunk(engine::Transform* level);
  void FinishSettingMove();
  void FoldToToggle(UIButton* button, float seconds);
  engine::Tween navigationPopIn_;
  bool gameUIHidden_ = false;
};
