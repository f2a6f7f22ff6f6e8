#pragma once
// The colour palette and the pen-skin buttons as the controller shows them: the palette panel
// and its buttons are the controller's designer fields (ChooseColorPanel, ButtonColors), the
// pen-skin buttons the panel presenter's. The panel presenter adds one to its object; it answers
// the controller's Palette calls while it lives.
#include <cstddef>
#include <functional>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/GameManager.h"
#include "game/Palette.h"

struct ColorHash {
  size_t operator()(const engine::Color& c) const {
    size_t h = 0;
    for (float f : {c.r, c.g, c.b, c.a}) h = h * 1000003u ^ std::hash<float>()(f);
    return h;
  }
};

class PalettePresenter : public engine::Component, public Palette {
 public:
  void Awake() override { Register(*this); }

  // Raises the palette; its buttons (and undo, settings and pen skins) answer once it is up, and
  // in the first level the hand points at the step's true colour.
  void ShowPanelChooseColor() override;
  // Disarms the palette's buttons at once and lowers it.
  void HidePanelChooseColor() override;
  // Gives the coming fill step's true colour to one button at random and pool colours, not
  // repeating each other, to the rest. A pool with too few distinct colours repeats them (and
  // says so once per level) rather than drawing forever.
  void SetButtonColor() override;
  // Marks each pen-skin button as locked, ready to take or chosen, from the record, and drops the
  // skins already unlocked or waiting from those still to be offered.
  void LoadDataSkin() override;

  std::unordered_map<engine::Ref<engine::Component>, engine::Ref<engine::Object>> checkDuplicateSetButtonColor;
  std::unordered_map<engine::Color, engine::Ref<engine::Object>, ColorHash> checkDuplicateColor;

 private:
  engine::Ref<LevelManager> poolWarnedFor_;  // the level whose too-small colour pool was reported
};
