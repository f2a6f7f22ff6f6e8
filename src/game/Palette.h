#pragma once
// What the game controller and the buttons ask of the colour palette and the pen-skin buttons.
// The palette presenter registers itself while it lives; with none, nothing rises, falls or is
// coloured.
#include "common/util/Registered.h"

class Palette : public VXO::Registered<Palette> {
 public:
  virtual void ShowPanelChooseColor() = 0;
  virtual void HidePanelChooseColor() = 0;
  virtual void SetButtonColor() = 0;
  virtual void LoadDataSkin() = 0;

 protected:
  ~Palette() = default;
};
