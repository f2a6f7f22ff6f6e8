#pragma once
// What the game controller asks of the panels drawn over the game as it starts, switches and ends
// levels. The panel presenter registers itself while it lives; with none, nothing is shown or hidden.
#include "common/util/Registered.h"

class GamePanels : public VXO::Registered<GamePanels> {
 public:
  virtual void SetTapToStartActive(bool on) = 0;
  virtual void ShowTapToStart() = 0;
  virtual void SetNavigationPanelActive(bool on) = 0;
  virtual void ShowCommingSoonPanel() = 0;
  virtual void HideCommingSoonPanel() = 0;
  virtual void HideCompletePanel() = 0;
  virtual void ShowGalley() = 0;
  virtual void CloseGalley() = 0;
  virtual void CloseBlurRollBackTutorial() = 0;

 protected:
  ~GamePanels() = default;
};
