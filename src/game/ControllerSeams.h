#pragma once
// The game controller's calls into classes that are not written yet: the panel presenter
// (UIManager), the album (SaveImageLevelManager) and the tutorial pointer (TutorialManager). Each
// entry stands at the place the controller makes that call; the class that arrives later sets its
// entry (or the call site is pointed at the class itself). An unset entry does nothing, and an
// unset album flag reports nothing to wait for, since no album exists to load.
#include <functional>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {
class Component;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace VXO::ActionLib {
class CustomPath;
}

namespace VXO::Tutorial {
void StopPresenter();  // tutorial/TutorialManager.h
}
bool BonusFirstFillHintShowing();   // bonus/LevelBonusManger.h
void StopBonusHintFillColorInUse();  // bonus/LevelBonusManger.h

struct ControllerSeams {
  // UIManager
  std::function<void(bool)> SetTapToStartActive;            // UIManager.Ins.TapToStart
  std::function<void()> ShowTapToStart;                     // UIManager.ShowTapToStart
  std::function<void(bool)> SetProgressFillColorTxtActive;  // UIManager.Ins.progressFillColorTxt
  std::function<void(bool)> SetNavigationPanelActive;       // UIManager.Ins.NavigationPanel
  std::function<void()> ShowCommingSoonPanel;  // activate CommingSoonPanel, fade its group to 1 in 0.3 s
  std::function<void()> HideCommingSoonPanel;
  std::function<void()> HideCompletePanel;
  std::function<void()> ShowGalley;
  std::function<void()> CloseGalley;
  std::function<void()> CloseBlurRollBackTutorial;
  // UIManager's level caption and hint picture, for the level as it starts; unset: none.
  std::function<engine::Text*()> NameLevel;
  std::function<engine::Image*()> ImageLevel;
  std::function<engine::Transform*()> Picture;
  std::function<engine::Image*()> Hint;
  std::function<std::vector<engine::SpriteRef>()> Hints;
  std::function<std::vector<engine::SpriteRef>()> HintsV2;
  // The fill pen's calls into the bonus level (LevelBonusManger)
  std::function<bool()> IsBonusFirstFillHintShowing = BonusFirstFillHintShowing;  // FillTutorial[0] active
  std::function<void()> StopBonusHintFillColor = StopBonusHintFillColorInUse;    // LevelBonusManger.StopHintFillColor
  // SaveImageLevelManager
  std::function<bool()> IsLoadGalleyComplete;      // SaveImageLevelManager.instance.isLoadGalleyComplete
  std::function<void(bool)> SetAlbumLeftBtnActive;  // SaveImageLevelManager.instance.LeftBtn
  // TutorialManager
  std::function<void()> StopTutorial = VXO::Tutorial::StopPresenter;  // TutorialManager.Stop

  static ControllerSeams& Get() {
    static ControllerSeams seams;
    return seams;
  }
  // Every entry unset again.
  static void Reset() { Get() = ControllerSeams{}; }
};
