#pragma once
// The game controller's calls up into the panel presenter (UIManager), the album
// (SaveImageLevelManager) and the tutorial pointer (TutorialManager), which sit above it: each of
// those sets its entries when it is created. An unset entry does nothing, and an unset album flag
// reports nothing to wait for, since no album exists to load.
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

struct ControllerSeams {
  // UIManager
  std::function<void(bool)> SetTapToStartActive;            // UIManager.Ins.TapToStart
  std::function<void()> ShowTapToStart;                     // UIManager.ShowTapToStart
  std::function<void(bool)> SetNavigationPanelActive;       // UIManager.Ins.NavigationPanel
  std::function<void()> ShowCommingSoonPanel;  // activate CommingSoonPanel, fade its group to 1 in 0.3 s
  std::function<void()> HideCommingSoonPanel;
  std::function<void()> HideCompletePanel;
  std::function<void()> ShowGalley;
  std::function<void()> CloseGalley;
  std::function<void()> CloseBlurRollBackTutorial;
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
